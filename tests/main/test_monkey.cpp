// A monkey test of the main window: thousands of random user actions (clicks
// and keys on every list, tab, button and menu item, the other windows opened
// and used, resizes, mouse moves for the hints) on the demo network and on
// hostile networks whose records hold random bytes behind valid headers.
// After every action a few invariants of the window must hold. Any dialog
// that an action opens is answered at random by a watcher.
//
// The seed is printed; set TRB_MONKEY_SEED to replay a run and
// TRB_MONKEY_ACTIONS to change its length.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "description/network_json.h"
#include "search/szukaj.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

Network DemoNetwork()
{
    std::ifstream in(TRB_DEMO_DESCRIPTION);
    std::stringstream text;
    text << in.rdbuf();
    return NetworkFromJsonText(text.str());
}

// Records of random bytes, most with their numbers, offsets and times drawn
// from small ranges so that lookups meet each other, some wholly random.
void WriteHostile(const std::filesystem::path& dir, std::mt19937& random)
{
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Network base;
    base.header.marks[0] = {'x', "kurs x"};
    base.header.marks[7] = {'w', "kurs w"};
    std::vector<std::uint8_t> lines = LineFileBytes(base);
    std::vector<std::uint8_t> stops = StopFileBytes(base);

    const int stopCount = pick(1, 40);
    for (int n = 0; n < stopCount; ++n) {
        StopRecord stop;
        for (auto& b : stop.bytes)
            b = static_cast<std::uint8_t>(random());
        if (pick(0, 4) > 0) {
            stop.SetStopNumber(pick(-2, 30));
            std::string name;
            for (int i = pick(0, 12); i > 0; --i)
                name += static_cast<char>(pick(0, 3) == 0 ? pick(1, 255) : pick('a', 'e'));
            if (pick(0, 9) > 0)
                stop.SetName(name);
            for (int i = 0; i < kStopLineSlots; ++i)
                stop.SetLine(i, pick(0, 6) == 0 ? -1 : pick(-2, 12));
        }
        stops.insert(stops.end(), stop.bytes.begin(), stop.bytes.end());
    }
    const int lineCount = pick(1, 12);
    for (int n = 0; n < lineCount; ++n) {
        LineRecord line;
        for (auto& b : line.bytes)
            b = static_cast<std::uint8_t>(random());
        if (pick(0, 4) > 0) {
            line.SetLineNumber(pick(-2, 12));
            for (int p = 0; p < kRouteSlots; ++p)
                line.SetRouteStop(p, pick(0, 15) == 0 ? -1 : pick(-2, 30));
            for (int v = 0; v < kVariantRows; ++v)
                for (int p = 0; p < kRouteSlots; ++p) {
                    const int kind = pick(0, 20);
                    line.SetCell(v, p, kind == 0 ? -1 : kind < 4 ? -2 : kind == 4 ? pick(-2000000000, 0) : pick(0, 90));
                }
            for (DayType d = 0; d < kDayTypeCount; ++d)
                for (int i = 0; i < DayTableCapacity(d); ++i)
                    line.SetHour(d, i,
                                 {static_cast<std::uint8_t>(pick(0, 40) == 0 ? 30 : pick(0, 35)),
                                  static_cast<std::uint8_t>(pick(0, 70)), static_cast<std::uint8_t>(pick(0, 12)),
                                  static_cast<std::uint8_t>(random())});
        }
        lines.insert(lines.end(), line.bytes.begin(), line.bytes.end());
    }
    // Sometimes a short last record.
    if (pick(0, 2) == 0)
        stops.resize(stops.size() - static_cast<std::size_t>(pick(1, kStopRecordSize - 1)));
    if (pick(0, 2) == 0)
        lines.resize(lines.size() - static_cast<std::size_t>(pick(1, kLineRecordSize - 1)));
    WriteBytes(dir / "l.dat", lines);
    WriteBytes(dir / "p.dat", stops);
}

// Answers every modal window as it comes up: presses one of its buttons at
// random (never one that prints or opens a file) or closes it.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::mt19937& random) : m_random(random)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Answer);
        m_timer.start(2);
    }

    int answered = 0;

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        ++answered;
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            const QString text = button->text().remove(u'&');
            if (button->isVisible() && button->isEnabled() && text != u"Drukuj"_s && text != u"Otwórz plik"_s)
                buttons.append(button);
        }
        // Dialogs of the desktop's own (colour, font) and nested windows are
        // closed; the program's windows get a few clicks first.
        const bool own = modal->inherits("QColorDialog") || modal->inherits("QFontDialog");
        // The answer is queued: a button that opens a window of its own runs
        // that window's event loop, which must not start inside this timer's slot.
        if (!own && !buttons.isEmpty() && m_random() % 4 != 0) {
            QAbstractButton* button =
                buttons[static_cast<qsizetype>(m_random() % static_cast<unsigned>(buttons.size()))];
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return;
        }
        QTimer::singleShot(0, modal, &QWidget::close);
    }

    std::mt19937& m_random;
    QTimer m_timer;
};

class Monkey {
public:
    Monkey(TfrmGlowna& window, std::mt19937& random) : m_w(window), m_random(random) {}

    // The last actions, for the message of a failure.
    std::string Trace() const
    {
        std::string text;
        for (const std::string& step : m_trace)
            text += "\n  " + step;
        return text;
    }

    void Act()
    {
        const int what = Pick(16);
        static const char* const kNames[] = {
            "click stop list", "click lines", "click route",       "click departures",
            "key on a list",   "day tab",     "variant tab",       "reverse button",
            "hour button",     "lines menu",  "favourites",        "search window",
            "other window",    "resize",      "mouse over a list", "mouse over a list"};
        m_trace.push_back(kNames[what]);
        if (m_trace.size() > 12)
            m_trace.erase(m_trace.begin());
        switch (what) {
        case 0: ClickList(m_w.lbPrzystanki); break;
        case 1: ClickList(m_w.lbLinie); break;
        case 2: ClickList(m_w.lbTrasa); break;
        case 3: ClickList(m_w.lbGodziny); break;
        case 4: KeyOn(RandomList()); break;
        case 5: ClickTab(m_w.tcGodziny); break;
        case 6: ClickTab(m_w.tcTrasa); break;
        case 7: m_w.sbSpowrotem->click(); break;
        case 8: m_w.sbGodzina->click(); break;
        case 9: ChooseFromMenu(m_w.miLinie); break;
        case 10: Favourites(); break;
        case 11: Search(); break;
        case 12: OtherWindow(); break;
        case 13: m_w.resize(300 + Pick(900), 300 + Pick(600)); break;
        default: MoveOver(RandomList()); break;
        }
        QApplication::processEvents();
    }

private:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    QListView* RandomList()
    {
        QListView* lists[] = {m_w.lbPrzystanki, m_w.lbLinie, m_w.lbTrasa, m_w.lbGodziny};
        return lists[Pick(4)];
    }

    void ClickList(QListView* list)
    {
        if (!list->isVisible() || !list->isEnabled())
            return;
        QPoint at;
        const int rows = list->model()->rowCount();
        if (rows > 0 && Pick(5) > 0) {
            const QModelIndex item = list->model()->index(Pick(rows), 0);
            list->scrollTo(item);
            at = list->visualRect(item).center();
        } else {
            at = QPoint(Pick(std::max(1, list->viewport()->width())), Pick(std::max(1, list->viewport()->height())));
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void KeyOn(QListView* list)
    {
        if (!list->isVisible() || !list->isEnabled())
            return;
        list->setFocus();
        const Qt::Key keys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_Home,  Qt::Key_End, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_A,   Qt::Key_L};
        QTest::keyClick(list, keys[Pick(10)]);
    }

    void MoveOver(QListView* list)
    {
        if (!list->isVisible())
            return;
        QTest::mouseMove(list->viewport(), QPoint(Pick(std::max(1, list->viewport()->width())),
                                                  Pick(std::max(1, list->viewport()->height()))));
    }

    void ClickTab(TabControl* tabs)
    {
        if (tabs->Count() == 0 || !tabs->isEnabled() || !tabs->isVisible())
            return;
        QTabBar* bar = tabs->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Pick(tabs->Count())).center());
    }

    void ChooseFromMenu(QMenu* menu)
    {
        QList<QAction*> items;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                items.append(item);
        if (!items.isEmpty())
            items[Pick(static_cast<int>(items.size()))]->trigger();
    }

    void Favourites() { ChooseFromMenu(m_w.miUlubione); }

    void Search()
    {
        const QList<TfrmSzukaj*> open = m_w.findChildren<TfrmSzukaj*>();
        if (open.isEmpty()) {
            m_w.sbSzukaj->click();
            return;
        }
        TfrmSzukaj* search = open.front();
        switch (Pick(5)) {
        case 0: ClickList(search->lbPrzystankiOd); break;
        case 1: ClickList(search->lbPrzystankiDo); break;
        case 2: search->btnSzukaj->click(); break;
        case 3: ClickList(search->lbZnalezione); break;
        default:
            if (Pick(3) == 0)
                search->close();
            break;
        }
    }

    void OtherWindow()
    {
        QToolButton* buttons[] = {m_w.sbDruk, m_w.sbKolory, m_w.sbInfo, m_w.sbPomoc};
        buttons[Pick(4)]->click();
        // Notes windows opened from the about box do not block; close them now and then.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == u"frmMemo"_s && Pick(2) == 0)
                top->close();
    }

    TfrmGlowna& m_w;
    std::mt19937& m_random;
    std::vector<std::string> m_trace;
};

// The invariants that every action must leave standing.
void CheckInvariants(const TfrmGlowna& w, const std::string& action)
{
    ASSERT_EQ(w.lbTrasa->count(), static_cast<int>(w.RouteEntries().size())) << "action " << action;
    if (w.lbGodziny->OwnerDrawn()) {
        ASSERT_EQ(w.lbGodziny->count(), static_cast<int>(w.DeparturesShown().size())) << "action " << action;
    } else {
        ASSERT_LE(w.lbGodziny->count(), 1) << "action " << action;
        if (w.lbGodziny->count() == 1) {
            ASSERT_EQ(w.lbGodziny->item(0)->text(), u"Nie kursuje !"_s) << "action " << action;
        }
    }
    ASSERT_LE(w.lbLinie->count(), kMaxStopLines) << "action " << action;
    // The three states: no stop, or a stop and no line (no departures, day
    // tabs off), or a line at the stop (departures listed, day tabs on). The
    // route panel is not bound to them: after an error report the steps done
    // before the error stay, and the reverse button works on the line that
    // the line timetable still holds after another stop was chosen.
    ASSERT_EQ(w.tcGodziny->isEnabled(), w.lbGodziny->count() > 0) << "action " << action;
    ASSERT_TRUE(w.lbGodziny->isVisible()) << "action " << action;
}

class MonkeyTest : public ::testing::Test {
protected:
    void Run(const std::filesystem::path& dir, unsigned count, std::mt19937& random)
    {
        ScopedCwd cwd(dir);
        ModalAnswerer answerer(random);
        TfrmGlowna window;
        if (window.StartupFailed())
            return;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Monkey monkey(window, random);
        int withDepartures = 0, withRoute = 0;
        for (unsigned i = 0; i < count; ++i) {
            monkey.Act();
            CheckInvariants(window, std::to_string(i) + monkey.Trace());
            if (HasFatalFailure())
                return;
            withDepartures += window.lbGodziny->count() > 0;
            withRoute += window.lbTrasa->count() > 0;
        }
        std::printf("%u actions: %d with departures listed, %d with a route shown, %d dialogs answered\n", count,
                    withDepartures, withRoute, answerer.answered);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible())
                top->close();
    }

    DesktopRecorder desktop;
    const unsigned seed = EnvNumber("TRB_MONKEY_SEED", 20261222);
    const unsigned actions = EnvNumber("TRB_MONKEY_ACTIONS", 1500);
};

}  // namespace

TEST_F(MonkeyTest, DemoNetwork)
{
    std::printf("monkey seed %u, %u actions (TRB_MONKEY_SEED, TRB_MONKEY_ACTIONS)\n", seed, actions);
    std::mt19937 random(seed);
    TempDir dir;
    WriteNetwork(DemoNetwork(), dir.Path());
    Run(dir.Path(), actions, random);
}

TEST_F(MonkeyTest, HostileNetworks)
{
    std::printf("monkey seed %u, %u actions (TRB_MONKEY_SEED, TRB_MONKEY_ACTIONS)\n", seed, actions);
    std::mt19937 random(seed + 1);
    // Several networks, each with its share of the actions.
    for (int network = 0; network < 6; ++network) {
        TempDir dir;
        WriteHostile(dir.Path(), random);
        Run(dir.Path(), actions / 6, random);
        if (HasFatalFailure())
            return;
    }
}
