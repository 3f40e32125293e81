// The main window on each city, on Qt's offscreen platform (its start-up is
// measured in fresh processes, bench/startup_benchmarks.cpp): each user
// action with its repaint, named
// Window.<action>/project/<stops> when what the action changed is repainted,
// Window.<action>/project_whole/<stops> when the whole window is. Beside
// each, Window.<action>/literal/<stops> is the core work of the same action
// through the literal reader alone (no window): what the action would cost
// before any drawing with a reader that scans the files.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/benchmarks.h"
#include "bench/city.h"
#include "bench/literal_linia.h"
#include "bench/literal_search.h"
#include "bench/window_support.h"
#include "main/glowna.h"
#include "platform/listbox.h"
#include "platform/longmenu.h"
#include "platform/namelistbox.h"
#include "platform/tabcontrol.h"
#include "search/szukaj.h"

namespace {

// How an action's repaint is forced: the regions that the action marked dirty
// (what the user sees repainted), or the whole window (an upper bound).
enum class Paint { Changed, Whole };

// Paints at once what the action changed, or the whole window, and handles
// whatever else the action left in the event queue.
void Repaint(TfrmGlowna& window, Paint paint)
{
    if (paint == Paint::Whole)
        window.repaint();
    QCoreApplication::processEvents();
}

int RowOfName(const NameListBox& list, const std::string& raw)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.Raw(row) == raw)
            return row;
    return -1;
}

struct ShownWindow {
    explicit ShownWindow(const City& c) : city(c), window(StartWindow(c))
    {
        hubStartRow = RowOfName(*window->lbPrzystanki, c.hubStartName);
        hubEndRow = RowOfName(*window->lbPrzystanki, c.hubEndName);
    }

    // A user's choice of a row of a list, then the list's click handler.
    template <class List>
    void Pick(List* list, int row, void (TfrmGlowna::*handler)())
    {
        list->SelectRow(row);
        (window.get()->*handler)();
    }

    // The hub, then line 1 there: the state that the line's actions start from.
    void AtHubOnFirstLine()
    {
        Pick(window->lbPrzystanki, hubStartRow, &TfrmGlowna::lbPrzystankiClick);
        Pick(window->lbLinie, 0, &TfrmGlowna::lbLinieClick);
        Repaint(*window, Paint::Whole);
    }

    const City& city;
    std::unique_ptr<TfrmGlowna> window;
    int hubStartRow = -1;
    int hubEndRow = -1;
};

std::map<int, std::unique_ptr<ShownWindow>>& Windows()
{
    static std::map<int, std::unique_ptr<ShownWindow>> windows;  // stop count -> its shown window
    return windows;
}

ShownWindow& WindowOf(int stops)
{
    std::unique_ptr<ShownWindow>& shown = Windows()[stops];
    if (!shown)
        shown = std::make_unique<ShownWindow>(CityOf(stops));
    return *shown;
}

// Reports how often the list that an action changes was painted per action,
// so that a figure without its repaint would show.
void ReportPaints(benchmark::State& state, const PaintCounter& painted)
{
    state.counters["list_paints"] =
        benchmark::Counter(static_cast<double>(painted.Paints()), benchmark::Counter::kAvgIterations);
}

void StopClick(benchmark::State& state, ShownWindow& w, Paint paint)
{
    if (w.hubStartRow < 0 || w.hubEndRow < 0)
        state.SkipWithError("the hubs are not in the stop list");
    bool end = false;
    const PaintCounter painted(w.window->lbLinie->viewport());
    for (auto _ : state) {
        w.Pick(w.window->lbPrzystanki, end ? w.hubEndRow : w.hubStartRow, &TfrmGlowna::lbPrzystankiClick);
        Repaint(*w.window, paint);
        end = !end;
    }
    if (w.window->lbLinie->count() != kMaxStopLines)
        state.SkipWithError("the hub does not show 99 lines");
    ReportPaints(state, painted);
}

void LineClick(benchmark::State& state, ShownWindow& w, Paint paint)
{
    w.AtHubOnFirstLine();
    int row = 1;
    const PaintCounter painted(w.window->lbTrasa->viewport());
    for (auto _ : state) {
        w.Pick(w.window->lbLinie, row, &TfrmGlowna::lbLinieClick);
        Repaint(*w.window, paint);
        row = 1 - row;
    }
    ReportPaints(state, painted);
}

void RouteStopClick(benchmark::State& state, ShownWindow& w, Paint paint)
{
    w.AtHubOnFirstLine();
    // Row 49 is the far hub, row 0 the terminus, in variant A.
    if (w.window->RouteEntries().size() < 50 || w.window->RouteEntries()[49].stopNumber != w.city.hubEnd)
        state.SkipWithError("the route does not turn at the far hub");
    int row = 49;
    const PaintCounter painted(w.window->lbTrasa->viewport());
    for (auto _ : state) {
        w.Pick(w.window->lbTrasa, row, &TfrmGlowna::lbTrasaClick);
        Repaint(*w.window, paint);
        row = 49 - row;
    }
    ReportPaints(state, painted);
}

// The user picks tab 1 and tab 0 of a tab control in turn; `shown` is the list that the tab changes.
void PickTabs(benchmark::State& state, ShownWindow& w, Paint paint, TabControl* tabs, void (TfrmGlowna::*handler)(),
              ListBox* shown)
{
    w.AtHubOnFirstLine();
    int tab = 1;
    const PaintCounter painted(shown->viewport());
    for (auto _ : state) {
        tabs->SetCurrentIndex(tab);
        (w.window.get()->*handler)();
        Repaint(*w.window, paint);
        tab = 1 - tab;
    }
    ReportPaints(state, painted);
}

void DayTab(benchmark::State& state, ShownWindow& w, Paint paint)
{
    PickTabs(state, w, paint, w.window->tcGodziny, &TfrmGlowna::tcGodzinyChange, w.window->lbGodziny);
}

void VariantTab(benchmark::State& state, ShownWindow& w, Paint paint)
{
    PickTabs(state, w, paint, w.window->tcTrasa, &TfrmGlowna::tcTrasaChange, w.window->lbTrasa);
}

void ReverseDirection(benchmark::State& state, ShownWindow& w, Paint paint)
{
    w.AtHubOnFirstLine();
    if (!w.window->sbSpowrotem->isEnabled())
        state.SkipWithError("the hub is passed once");
    const PaintCounter painted(w.window->lbGodziny->viewport());
    for (auto _ : state) {
        w.window->sbSpowrotemClick();
        Repaint(*w.window, paint);
    }
    ReportPaints(state, painted);
}

// The lines menu opened from the menu bar for the first time after
// start-up, as the user meets it: in a window started afresh, once the
// event loop has handled what the first paint left for it; opened, painted
// and closed.
void LinesMenu(benchmark::State& state, ShownWindow& w, Paint paint)
{
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TfrmGlowna> window = StartWindow(w.city);
        QCoreApplication::processEvents();
        QMenu* menu = window->miLinie;
        {
            const PaintCounter painted(menu);
            state.ResumeTiming();
            // From the menu bar, as the mouse or the key opens it.
            window->MainMenu1->setActiveAction(menu->menuAction());
            menu->repaint();
            QCoreApplication::processEvents();
            window->MainMenu1->setActiveAction(nullptr);
            menu->hide();
            Repaint(*window, paint);
            state.PauseTiming();
            paints += painted.Paints();
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["list_paints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

// The search window opened from the top bar; nullptr, with the benchmark
// skipped, when none opens.
TfrmSzukaj* OpenSearch(benchmark::State& state, TfrmGlowna& window)
{
    window.sbSzukajClick();
    auto* search = window.findChild<TfrmSzukaj*>();
    if (!search)
        state.SkipWithError("no search window");
    return search;
}

// The search window opened from the top bar, painted, and closed.
void SearchWindow(benchmark::State& state, ShownWindow& w, Paint paint)
{
    w.AtHubOnFirstLine();
    for (auto _ : state) {
        TfrmSzukaj* search = OpenSearch(state, *w.window);
        if (!search)
            break;
        search->repaint();
        QCoreApplication::processEvents();
        search->close();
        Repaint(*w.window, paint);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A search from one hub to the other and back, with the results listed.
void Search(benchmark::State& state, ShownWindow& w, Paint paint)
{
    w.AtHubOnFirstLine();
    TfrmSzukaj* search = OpenSearch(state, *w.window);
    if (!search)
        return;
    {
        bool back = false;
        const PaintCounter painted(search->lbZnalezione->viewport());
        for (auto _ : state) {
            search->lbPrzystankiOd->SelectRow(back ? w.hubEndRow : w.hubStartRow);
            search->lbPrzystankiDo->SelectRow(back ? w.hubStartRow : w.hubEndRow);
            search->btnSzukajClick();
            if (paint == Paint::Whole)
                search->repaint();
            QCoreApplication::processEvents();
            back = !back;
        }
        if (search->Results().size() != static_cast<std::size_t>(kMaxStopLines))
            state.SkipWithError("the search between the hubs does not find 99 lines");
        ReportPaints(state, painted);
    }
    search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- The same actions' core work through the literal reader ---

struct LiteralCore {
    explicit LiteralCore(const City& c) : city(c), plik(c.LineFile(), c.StopFile()), linia(plik) {}

    void AtHubOnFirstLine()
    {
        linia.LoadLine(city.firstLine);
        linia.SetStop(city.hubStart);
        int variant = -1;
        RouteListingInfo info;
        linia.RouteListing(variant, 1, info);
        linia.Departures(0);
    }

    const City& city;
    LiteralPlik plik;
    LiteralLinia linia;
};

std::map<int, std::unique_ptr<LiteralCore>>& LiteralCores()
{
    static std::map<int, std::unique_ptr<LiteralCore>> cores;  // stop count -> the literal reader on its city
    return cores;
}

LiteralCore& LiteralCoreOf(int stops)
{
    std::unique_ptr<LiteralCore>& core = LiteralCores()[stops];
    if (!core)
        core = std::make_unique<LiteralCore>(CityOf(stops));
    return *core;
}

void StopClickLiteral(benchmark::State& state, LiteralCore& core)
{
    bool end = false;
    for (auto _ : state) {
        StopRecord stop;
        core.plik.FindStopByName(end ? core.city.hubEndName : core.city.hubStartName, stop);
        std::vector<ElementListyLinii> lines;
        LiteralLinesAtStop(stop.StopNumber(), lines, core.plik);
        benchmark::DoNotOptimize(lines.data());
        end = !end;
    }
}

void LineClickLiteral(benchmark::State& state, LiteralCore& core)
{
    bool second = true;
    for (auto _ : state) {
        core.linia.LoadLine(second ? core.city.secondLine : core.city.firstLine);
        core.linia.SetStop(core.city.hubStart);
        int variant = -1;
        RouteListingInfo info;
        core.linia.RouteListing(variant, 1, info);
        benchmark::DoNotOptimize(core.linia.Departures(0).data());
        second = !second;
    }
}

void RouteStopClickLiteral(benchmark::State& state, LiteralCore& core)
{
    core.AtHubOnFirstLine();
    bool end = true;
    for (auto _ : state) {
        core.linia.SetStop(end ? core.city.hubEnd : core.city.hubStart);
        int variant = 0;
        RouteListingInfo info;
        core.linia.RouteListing(variant, 1, info);
        core.linia.Departures(0);
        std::vector<ElementListyLinii> lines;
        core.linia.LinesAtCurrentStop(lines);
        benchmark::DoNotOptimize(lines.data());
        end = !end;
    }
}

void DayTabLiteral(benchmark::State& state, LiteralCore& core)
{
    core.AtHubOnFirstLine();
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core.linia.Departures(day).data());
        day = 1 - day;
    }
}

void VariantTabLiteral(benchmark::State& state, LiteralCore& core)
{
    core.AtHubOnFirstLine();
    int next = 1;
    for (auto _ : state) {
        int variant = next;
        RouteListingInfo info;
        benchmark::DoNotOptimize(core.linia.RouteListing(variant, 1, info).data());
        next = 1 - next;
    }
}

void ReverseDirectionLiteral(benchmark::State& state, LiteralCore& core)
{
    core.AtHubOnFirstLine();
    int occurrence = 2;
    for (auto _ : state) {
        int variant = -1;
        RouteListingInfo info;
        core.linia.RouteListing(variant, occurrence, info);
        core.linia.Departures(0);
        std::vector<ElementListyLinii> lines;
        core.linia.LinesAtCurrentStop(lines);
        benchmark::DoNotOptimize(lines.data());
        occurrence = 3 - occurrence;
    }
}

void SearchLiteral(benchmark::State& state, LiteralCore& core)
{
    bool back = false;
    for (auto _ : state) {
        StopRecord from, to;
        core.plik.FindStopByName(back ? core.city.hubEndName : core.city.hubStartName, from);
        core.plik.FindStopByName(back ? core.city.hubStartName : core.city.hubEndName, to);
        benchmark::DoNotOptimize(LiteralFindDirectConnections(core.plik, from, to).data());
        back = !back;
    }
}

using Action = void (*)(benchmark::State&, ShownWindow&, Paint);
using LiteralAction = void (*)(benchmark::State&, LiteralCore&);

}  // namespace

void RegisterWindowBenchmarks(const std::vector<int>& sizes)
{
    const std::vector<std::tuple<const char*, Action, LiteralAction>> actions = {
        {"Window.StopClick", StopClick, StopClickLiteral},
        {"Window.LineClick", LineClick, LineClickLiteral},
        {"Window.RouteStopClick", RouteStopClick, RouteStopClickLiteral},
        {"Window.DayTab", DayTab, DayTabLiteral},
        {"Window.VariantTab", VariantTab, VariantTabLiteral},
        {"Window.ReverseDirection", ReverseDirection, ReverseDirectionLiteral},
        {"Window.LinesMenu", LinesMenu, nullptr},
        {"Window.SearchWindow", SearchWindow, nullptr},
        {"Window.Search", Search, SearchLiteral},
    };
    for (const auto& [name, action, literal] : actions)
        for (int stops : sizes) {
            for (const auto& [reader, paint] :
                 {std::pair{"project", Paint::Changed}, std::pair{"project_whole", Paint::Whole}})
                benchmark::RegisterBenchmark(BenchmarkName(name, reader, stops).c_str(), [stops, action = action,
                                                                                          paint = paint](
                                                                                             benchmark::State& state) {
                    action(state, WindowOf(stops), paint);
                })->Unit(benchmark::kMicrosecond);
            // The menu and the window are drawing alone.
            if (literal)
                benchmark::RegisterBenchmark(
                    BenchmarkName(name, "literal", stops).c_str(),
                    [stops, literal = literal](benchmark::State& state) { literal(state, LiteralCoreOf(stops)); })
                    ->Unit(benchmark::kMicrosecond);
        }
}

void ReleaseWindows()
{
    Windows().clear();
    LiteralCores().clear();
    QCoreApplication::processEvents();
}
