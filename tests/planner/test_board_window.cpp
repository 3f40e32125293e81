// The departure board as the main window opens it, on a small network: the
// next departures across the stop's lines, renewed when the clock's minute
// changes, following the main window's stop.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "planner/board_window.h"
#include "planner/runs_loader.h"
#include "platform/clock.h"
#include "tests/support/glowna_fixture.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

namespace {

//   stops   1 Rynek, 2 Most, 3 Dworzec, 4 Las
//   line 5  route 1 2 3      A: 0 4 8    B: 0 4 (ends at Most)
//           working days 6:00 A (n), 6:20 B, 7:30 A; Saturdays 8:00 A
//   line 7  route 3 1 4      A: 0 5 9 (ends at Las)
//           working days 5:55 A, 6:50 A (n r), 24:10 A (after midnight)
//   marks: bit 0 n "kurs niskopodłogowy", bit 1 r "przewóz rowerów"
Network BoardNetwork()
{
    Network network;
    network.header.marks[0] = {'n', "kurs niskopod\xB3ogowy"};
    network.header.marks[1] = {'r', "przew\xF3z rower\xF3w"};
    network.stops = {MakeStop(1, "Rynek"), MakeStop(2, "Most"), MakeStop(3, "Dworzec"), MakeStop(4, "Las")};
    LineData l5 = MakeLine(5, {1, 2, 3}, {{0, 4, 8}, {0, 4}});
    l5.departures[0] = {At(6, 0, 0, 0b1), At(6, 20, 1), At(7, 30, 0)};
    l5.departures[1] = {At(8, 0, 0)};
    LineData l7 = MakeLine(7, {3, 1, 4}, {{0, 5, 9}});
    l7.departures[0] = {At(5, 55, 0), At(6, 50, 0, 0b11), At(24, 10, 0)};
    network.lines = {l5, l7};
    return network;
}

// 2024-09-02 is a Monday.
const QDate kMonday(2024, 9, 2);

class BoardWindowTest : public GlownaTest {
protected:
    BoardWindowTest() : GlownaTest(BoardNetwork()) {}
    ~BoardWindowTest() override
    {
        Clock::SetFixed(std::nullopt);
        Clock::SetFixedDate(std::nullopt);
    }

    // Opens the board with the main window's key and waits for its runs.
    BoardWindow* OpenBoard()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
        auto* board = window->findChild<BoardWindow*>();
        EXPECT_NE(board, nullptr);
        if (board == nullptr)
            return nullptr;
        W().JourneyRunsLoader().Wait();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(board));
        // The board is where the user works next.
        EXPECT_TRUE(QTest::qWaitForWindowActive(board));
        return board;
    }

    // Each row of the list: its cells joined by " | ".
    static QStringList Rows(const BoardWindow& board)
    {
        QStringList rows;
        for (int i = 0; i < board.departureList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = board.departureList->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < item->columnCount(); ++c)
                cells.append(item->text(c));
            rows.append(cells.join(u" | "_s));
        }
        return rows;
    }
};

}  // namespace

TEST_F(BoardWindowTest, TheNextHourAcrossTheLinesOfTheStop)
{
    Clock::SetFixedDate(kMonday);
    Clock::SetFixed(QTime(6, 0, 30));
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->windowTitle(), u"Odjazdy z przystanku"_s);
    EXPECT_EQ(board->stopName->text(), u"Rynek"_s);
    EXPECT_EQ(board->heading->text(), u"Dni robocze, 6:00: odjazdy w najbliższej godzinie"_s);
    // 7:30 of line 5 is after the hour; line 7's 5:55 run passes at 6:00.
    EXPECT_EQ(Rows(*board), (QStringList{u"5 | Dworzec | 6:00 | teraz | n"_s, u"7 | Las | 6:00 | teraz | "_s,
                                         u"5 | Most | 6:20 | 20 min | "_s, u"7 | Las | 6:55 | 55 min | nr"_s}));

    // A screen reader hears each departure whole, and each mark by its meaning.
    const QTreeWidgetItem* last = board->departureList->topLevelItem(3);
    EXPECT_EQ(last->data(0, Qt::AccessibleTextRole).toString(),
              u"Linia 7, do: Las, 6:55, za 55 minut, n: kurs niskopodłogowy; r: przewóz rowerów"_s);
    EXPECT_EQ(last->data(4, Qt::AccessibleTextRole).toString(), u"n: kurs niskopodłogowy; r: przewóz rowerów"_s);
    EXPECT_EQ(board->departureList->topLevelItem(1)->data(4, Qt::AccessibleTextRole).toString(), u"bez oznaczeń"_s);

    // The keyboard moves through the departures; the info line says what the
    // selected one's marks mean.
    EXPECT_TRUE(board->departureList->hasFocus());
    EXPECT_EQ(board->infoLine->text(), u"n: kurs niskopodłogowy"_s);
    QTest::keyClick(board->departureList, Qt::Key_Down);
    EXPECT_EQ(board->infoLine->text(), u"Kurs bez oznaczeń."_s);
    QTest::keyClick(board->departureList, Qt::Key_End);
    EXPECT_EQ(board->infoLine->text(), u"n: kurs niskopodłogowy; r: przewóz rowerów"_s);

    // The next 20 reach past the hour, to the after-midnight run of the day.
    // (The mnemonic presses the button as a click that shows.)
    QTest::keyClick(board->departureList, Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([board] { return board->nextTwenty->isChecked(); }));
    EXPECT_EQ(board->heading->text(), u"Dni robocze, 6:00: najbliższe odjazdy"_s);
    EXPECT_EQ(Rows(*board).mid(4),
              (QStringList{u"5 | Dworzec | 7:30 | 90 min | "_s, u"7 | Las | 0:15 | 1095 min | "_s}));
    // The selected departure stays selected.
    EXPECT_EQ(board->departureList->indexOfTopLevelItem(board->departureList->currentItem()), 3);
}

TEST_F(BoardWindowTest, TheRunsAreBuiltWhenTheBoardFirstAsks)
{
    // Nothing of the journeys is built at start-up.
    EXPECT_FALSE(W().JourneyRunsLoader().Done());
    EXPECT_EQ(W().JourneyRunsLoader().Runs(), nullptr);
    // The build opens the files again: when they have gone meanwhile, the
    // board says why it has no departures.
    std::filesystem::remove(dir.Path() / "l.dat");
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(W().JourneyRunsLoader().Runs(), nullptr);
    EXPECT_EQ(board->departureList->topLevelItemCount(), 0);
    EXPECT_TRUE(board->infoLine->text().contains(u"l.dat"_s)) << board->infoLine->text().toStdString();
    EXPECT_EQ(board->infoLine->text(), W().JourneyRunsLoader().Failure());
}

TEST_F(BoardWindowTest, RenewedWhenTheClockPassesAMinute)
{
    Clock::SetFixedDate(kMonday);
    Clock::SetFixed(QTime(6, 0, 59));
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->departureList->topLevelItemCount(), 4);
    auto* timer = board->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), 1100);

    // The same minute: nothing changes.
    Clock::SetFixed(QTime(6, 0, 59, 900));
    board->ClockTick();
    EXPECT_EQ(board->departureList->topLevelItemCount(), 4);

    Clock::SetFixed(QTime(6, 1, 0));
    board->ClockTick();
    EXPECT_EQ(board->heading->text(), u"Dni robocze, 6:01: odjazdy w najbliższej godzinie"_s);
    EXPECT_EQ(Rows(*board), (QStringList{u"5 | Most | 6:20 | 19 min | "_s, u"7 | Las | 6:55 | 54 min | nr"_s}));
    EXPECT_TRUE(timer->isActive());
}

// A data file changed under the running program: at the next minute the
// board shows none of the runs read from it, and says why.
TEST_F(BoardWindowTest, AChangedDataFileEmptiesTheBoardAndSaysWhy)
{
    Clock::SetFixedDate(kMonday);
    Clock::SetFixed(QTime(6, 0, 59));
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->departureList->topLevelItemCount(), 4);
    ChangeDataFile(dir.Path() / "l.dat", true);
    Clock::SetFixed(QTime(6, 1, 0));
    board->ClockTick();
    EXPECT_EQ(board->departureList->topLevelItemCount(), 0);
    EXPECT_EQ(board->infoLine->text(), ChangedDataFilesText(true, false));
}

TEST_F(BoardWindowTest, FollowsTheStopOfTheMainWindow)
{
    Clock::SetFixedDate(kMonday);
    Clock::SetFixed(QTime(6, 0));
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);

    ClickStop(u"Most"_s);
    EXPECT_EQ(board->Stop(), W().CurrentStop());
    EXPECT_EQ(board->stopName->text(), u"Most"_s);
    // Variant B ends at Most: only line 5's runs that go on leave from here.
    EXPECT_EQ(Rows(*board), (QStringList{u"5 | Dworzec | 6:04 | 4 min | n"_s}));

    // Where every run ends, nothing leaves.
    ClickStop(u"Las"_s);
    EXPECT_EQ(board->departureList->topLevelItemCount(), 0);
    EXPECT_EQ(board->infoLine->text(), u"W najbliższej godzinie nic stąd nie odjeżdża."_s);

    // The key brings the open board forward rather than opening another.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window->findChildren<BoardWindow*>().size(), 1);
}

TEST_F(BoardWindowTest, DayTypeOfTodayAndTheRunsAfterMidnightOfTheDayBefore)
{
    ClickStop(u"Rynek"_s);
    // Sunday: no line runs.
    Clock::SetFixedDate(kMonday.addDays(6));
    Clock::SetFixed(QTime(10, 0));
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->heading->text(), u"Niedziele, 10:00: odjazdy w najbliższej godzinie"_s);
    EXPECT_EQ(board->departureList->topLevelItemCount(), 0);
    EXPECT_EQ(board->infoLine->text(), u"W niedziele nie kursuje żadna linia."_s);
    EXPECT_EQ(board->departureList->accessibleDescription(), u"W niedziele nie kursuje żadna linia."_s);

    // Saturday 7:30.
    Clock::SetFixedDate(kMonday.addDays(5));
    Clock::SetFixed(QTime(7, 30));
    board->ClockTick();
    EXPECT_EQ(Rows(*board), (QStringList{u"5 | Dworzec | 8:00 | 30 min | "_s}));

    // Tuesday 0:10: Monday's run stored at 24:10 passes Rynek at 0:15.
    Clock::SetFixedDate(kMonday.addDays(1));
    Clock::SetFixed(QTime(0, 10));
    board->ClockTick();
    EXPECT_EQ(Rows(*board), (QStringList{u"7 | Las | 0:15 | 5 min | "_s}));
    EXPECT_TRUE(board->Departures()[0].previousDay);
    // Until 5:59 the day before's runs are asked for; from 6:00 they are over.
    Clock::SetFixed(QTime(5, 59));
    board->ClockTick();
    EXPECT_EQ(board->Query().previousDay, 0);
    Clock::SetFixed(QTime(6, 0));
    board->ClockTick();
    EXPECT_EQ(board->Query().previousDay, kNoPreviousDay);
}

TEST_F(BoardWindowTest, KeyboardHelpAndClose)
{
    Clock::SetFixedDate(kMonday);
    Clock::SetFixed(QTime(6, 0));
    ClickStop(u"Rynek"_s);
    BoardWindow* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // Every control has a name a screen reader can say.
    for (QWidget* control : std::initializer_list<QWidget*>{board->nextHour, board->nextTwenty, board->departureList,
                                                            board->helpButton, board->closeButton}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
        EXPECT_EQ(control->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << control->objectName().toStdString();
    }
    QTest::keyClick(board, Qt::Key_F1);
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/odjazdy.htm"_s});
    board->helpButton->click();
    EXPECT_EQ(desktop.topics.size(), 2);

    QPointer<BoardWindow> open(board);
    QTest::keyClick(board->departureList, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    // A new one opens at the key.
    EXPECT_NE(OpenBoard(), nullptr);
}
