// The journey window on each city, on Qt's offscreen platform: a key typed in
// its start field, answered by the word matching, with the repaint of the
// stop list below it, named JourneyWindow.<action>/project/<stops>; and its
// opening (the index of every word of every stop name is made then).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/benchmarks.h"
#include "bench/city.h"
#include "bench/window_support.h"
#include "main/glowna.h"
#include "planner/journeywindow.h"
#include "planner/stoppicker.h"
#include "platform/namelistbox.h"

namespace {

struct PlannerWindow {
    explicit PlannerWindow(const City& city) : main(StartWindow(city)) {}

    // Opens the journey window from the menu and returns it, shown and painted.
    JourneyWindow* Open()
    {
        main->miPodroz->trigger();
        auto* window = main->findChild<JourneyWindow*>();
        if (window) {
            QApplication::setActiveWindow(window);
            window->repaint();
            QCoreApplication::processEvents();
        }
        return window;
    }

    static void Close(JourneyWindow* window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TfrmGlowna> main;
};

std::map<int, std::unique_ptr<PlannerWindow>>& Windows()
{
    static std::map<int, std::unique_ptr<PlannerWindow>> windows;  // stop count -> its main window
    return windows;
}

PlannerWindow& WindowOf(int stops)
{
    std::unique_ptr<PlannerWindow>& shown = Windows()[stops];
    if (!shown)
        shown = std::make_unique<PlannerWindow>(CityOf(stops));
    return *shown;
}

// One key as the rider types it into the field, with what it changed painted.
void Key(QLineEdit* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    QCoreApplication::processEvents();
}

// Types the keys of `typed` one by one, then takes them back one by one with
// Backspace, a key per iteration; reports the entries shown on average.
void TypeAndTakeBack(benchmark::State& state, int stops, const QString& typed)
{
    PlannerWindow& w = WindowOf(stops);
    JourneyWindow* window = w.Open();
    if (!window) {
        state.SkipWithError("no journey window");
        return;
    }
    QLineEdit* field = window->startFilter;
    field->setFocus();
    // The index is made while the window comes up; the keys are timed once it is there.
    window->startList->Filter(QString());
    const QDeadlineTimer deadline(10000);
    while (!window->startList->Answered() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::int64_t shown = 0;
    qsizetype step = 0;
    {
        const PaintCounter painted(window->startList->viewport());
        for (auto _ : state) {
            const qsizetype at = step % (2 * typed.size());
            if (at < typed.size())
                Key(field, typed[at] == u' ' ? Qt::Key_Space : Qt::Key_A, typed.mid(at, 1));
            else
                Key(field, Qt::Key_Backspace, QString());
            shown += static_cast<std::int64_t>(window->startList->Shown().size());
            ++step;
        }
        state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        state.counters["list_paints"] =
            benchmark::Counter(static_cast<double>(painted.Paints()), benchmark::Counter::kAvgIterations);
    }
    if (field->text().size() > typed.size())
        state.SkipWithError("the field did not take the keys");
    PlannerWindow::Close(window);
}

// The journey window opened from the menu and painted (its stop index is
// made meanwhile on a thread of its own), and closed.
void Open(benchmark::State& state, int stops)
{
    PlannerWindow& w = WindowOf(stops);
    for (auto _ : state) {
        JourneyWindow* window = w.Open();
        if (!window) {
            state.SkipWithError("no journey window");
            break;
        }
        state.PauseTiming();
        PlannerWindow::Close(window);
        state.ResumeTiming();
    }
}

}  // namespace

void RegisterPlannerBenchmarks(const std::vector<int>& sizes)
{
    for (int stops : sizes) {
        // A name's words typed in turn: from every stop down to a few.
        benchmark::RegisterBenchmark(
            BenchmarkName("JourneyWindow.StopKey", "project", stops).c_str(),
            [stops](benchmark::State& state) { TypeAndTakeBack(state, stops, QStringLiteral("dworzec gl 12")); })
            ->Unit(benchmark::kMicrosecond);
        // The widest answers: one letter and back to every stop.
        benchmark::RegisterBenchmark(
            BenchmarkName("JourneyWindow.StopKeyWidest", "project", stops).c_str(),
            [stops](benchmark::State& state) { TypeAndTakeBack(state, stops, QStringLiteral("p")); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(BenchmarkName("JourneyWindow.Open", "project", stops).c_str(),
                                     [stops](benchmark::State& state) { Open(state, stops); })
            ->Unit(benchmark::kMicrosecond);
    }
}

void ReleasePlannerWindows()
{
    Windows().clear();
    QCoreApplication::processEvents();
}
