#pragma once
// The network and the helpers of the main window's tests: the window is
// started on a small network written into a directory of the test's own and
// driven through its real controls.
//
//   stops   1 Alfa, 2 Beta, 3 Gamma, 4 Delta, 5 Epsilon, 6 Żółwia, 7 Pętla;
//           42 stands on routes but is not in the stop file
//   line 10 route 1 2 3 4              A: 0 3 5 9        B: 0 3 -2 7
//   line 20 route 2 5 2 5 6 5          A: 0 2 4 -2 8 10  B: -2 0 2 4 6
//           (5 is passed three times: A serves passages 1 and 3, B passages 1 and 2)
//   line 30 "30 & N" route 7 42 1      A: 0 5 10
//   line 40 route 42 1                 A: 0 5            (no stop lists it)
//   line 50 route 1 2 3 4              A: 0 1 1 3        (Beta and Gamma at the same minute)
//   lines at the stops: 1: 10 30; 2: 10 20; 3: 10 50; 4: 10; 5: 20; 6: 20; 7: 30 99 (99 has no record)
//
//   departures of line 10: working days 6:00 A, 6:30 B (marks x, z), 7:00 A;
//                          Saturdays 8:00 A (marks x, w); Sundays 9:00 B; holidays none
//   departures of line 20: working days 5:00 A, 5:30 B, 23:40 A
//   marks: bit 0 x "kurs skrócony", bit 2 z "kurs do zajezdni", bit 7 w "w dni nauki szkolnej"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "main/glowna.h"
#include "planner/journeywindow.h"
#include "planner/stoppicker.h"
#include "platform/clock.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"
#include "platform/tabcontrol.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"

inline Network GlownaNetwork()
{
    Network network;
    network.header.marks[0] = {'x', "kurs skr\xF3"
                                    "cony"};
    network.header.marks[2] = {'z', "kurs do zajezdni"};
    network.header.marks[7] = {'w', "w dni nauki szkolnej"};
    network.stops = {MakeStop(1, "Alfa", {10, 30}),    MakeStop(2, "Beta", {10, 20}),
                     MakeStop(3, "Gamma", {10, 50}),   MakeStop(4, "Delta", {10}),
                     MakeStop(5, "Epsilon", {20}),     MakeStop(6, "\xAF\xF3\xB3wia", {20}),
                     MakeStop(7, "P\xEAtla", {30, 99})};

    LineData l10 = MakeLine(10, {1, 2, 3, 4}, {{0, 3, 5, 9}, {0, 3, -2, 7}});
    l10.routeDescription = "Alfa, Beta, Gamma";
    l10.notes = "Uwagi linii 10";
    l10.departures[0] = {At(6, 0, 0), At(6, 30, 1, 0b101), At(7, 0, 0)};
    l10.departures[1] = {At(8, 0, 0, 0b10000001)};
    l10.departures[2] = {At(9, 0, 1)};
    LineData l20 = MakeLine(20, {2, 5, 2, 5, 6, 5}, {{0, 2, 4, -2, 8, 10}, {-2, 0, 2, 4, 6}});
    l20.departures[0] = {At(5, 0, 0), At(5, 30, 1), At(23, 40, 0)};
    LineData l30 = MakeLine(30, {7, 42, 1}, {{0, 5, 10}});
    l30.name = "30 & N";
    l30.departures[0] = {At(12, 0, 0)};
    LineData l40 = MakeLine(40, {42, 1}, {{0, 5}});
    LineData l50 = MakeLine(50, {1, 2, 3, 4}, {{0, 1, 1, 3}});
    network.lines = {l10, l20, l30, l40, l50};
    return network;
}

// The texts of a list's entries.
inline QStringList Texts(const QAbstractItemView* list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts.append(list->model()->index(i, 0).data().toString());
    return texts;
}

inline QStringList TabTexts(const TabControl* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->Count(); ++i)
        texts.append(tabs->TabText(i));
    return texts;
}

// The stop numbers and position states of the shown route.
struct RouteRow {
    std::int32_t stop;
    int state;
    int minutes;
    friend bool operator==(const RouteRow&, const RouteRow&) = default;
};

inline void PrintTo(const RouteRow& row, std::ostream* out)
{
    *out << "{" << row.stop << ", " << row.state << ", " << row.minutes << "}";
}

inline std::vector<RouteRow> RouteOf(const TfrmGlowna& window)
{
    std::vector<RouteRow> rows;
    for (const ListaPrzys& row : window.RouteEntries())
        rows.push_back({row.stopNumber, row.positionState, row.minutes});
    return rows;
}

inline std::vector<std::string> DepartureTimes(const TfrmGlowna& window)
{
    std::vector<std::string> times;
    for (const HourEntry& d : window.DeparturesShown())
        times.push_back(TimeText(d.hour, d.minute));
    return times;
}

// Runs the main window on the network in a directory of its own.
class GlownaTest : public ::testing::Test {
protected:
    explicit GlownaTest(Network network = GlownaNetwork())
    {
        WriteNetwork(network, dir.Path());
        window = std::make_unique<TfrmGlowna>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TfrmGlowna& W() { return *window; }

    // A user's click on the entry of a list, with the mouse.
    static void ClickRow(QListView* list, int row)
    {
        ASSERT_GE(row, 0);
        ASSERT_LT(row, list->model()->rowCount());
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Clicks the stop of that name in lbPrzystanki.
    void ClickStop(const QString& name)
    {
        const int row = W().lbPrzystanki->FindPrefix(name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickRow(W().lbPrzystanki, row);
    }

    // Clicks the entry of that line in lbLinie.
    void ClickLine(std::int32_t line)
    {
        const auto& lines = W().LinesAtTheStop();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].lineNumber == line) {
                ClickRow(W().lbLinie, static_cast<int>(i));
                return;
            }
        FAIL() << "line " << line << " is not at the stop";
    }

    static void ClickTab(TabControl* tabs, int index)
    {
        QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(index).center());
    }

    QString SelectedStopText() const
    {
        const int row = window->lbPrzystanki->SelectedRow();
        return row < 0 ? QString() : window->lbPrzystanki->Text(row);
    }

    TempDir dir;
    ScopedCwd cwd{dir.Path()};
    DesktopRecorder desktop;
    std::unique_ptr<TfrmGlowna> window;
};

// Answers the next error report with OK and keeps its text.
inline void CatchErrorReport(QString& text)
{
    WhenModal([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->accept();
    });
}

// The journey window (the main window's stop Alfa chosen) to Delta at 5:50 on a
// working day, with its journeys found. The clock stays set.
inline JourneyWindow* OpenJourneysAlfaToDelta(TfrmGlowna& window)
{
    Clock::SetFixed(QTime(5, 50));
    Clock::SetFixedDate(QDate(2027, 1, 5));  // a Tuesday
    window.miPodroz->trigger();
    auto* journey = window.findChild<JourneyWindow*>();
    if (!journey) {
        ADD_FAILURE() << "no journey window";
        return nullptr;
    }
    QApplication::setActiveWindow(journey);
    journey->destinationFilter->setFocus();
    QTest::keyClicks(journey->destinationFilter, QStringLiteral("delta"));
    EXPECT_TRUE(QTest::qWaitFor([journey] { return journey->destinationList->Answered(); }));
    journey->search->click();
    EXPECT_TRUE(QTest::qWaitFor([journey] { return journey->RunsReady() && !journey->Journeys().empty(); }));
    return journey;
}
