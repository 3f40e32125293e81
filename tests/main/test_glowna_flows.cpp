// The main window's flows: what each user action recomputes, the window's
// three states, the lines menu, the route clicks, the reverse direction, the
// nearest departure and a connection shown by the search.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "platform/clock.h"
#include "platform/hints.h"
#include "platform/menutext.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The direction text that the lines in these tests share: it follows the line number in the lists
// and the menu, and stands alone in labKierunek.
const QString kEnds = u"Początek - Koniec"_s;

// Adds to the shared window fixture the steps that several flows start from.
class FlowTest : public GlownaTest {
protected:
    // The fixed time is static and outlives the window, so it is cleared here; otherwise a test
    // that sets it would pass its time on to the next one.
    ~FlowTest() override { Clock::SetFixed(std::nullopt); }

    // Beta, line 10: the state "line at stop".
    void BetaLine10()
    {
        ClickStop(u"Beta"_s);
        ClickLine(10);
    }

    // Fills the menu first, since it stays empty until it is opened, then finds the entry by the
    // line number kept in its data and not by its caption. Returns null if no entry has that
    // number.
    QAction* LinesMenuItem(std::int32_t line)
    {
        W().miLinie->Fill();
        for (QAction* item : W().miLinie->actions())
            if (item->data().toInt() == line)
                return item;
        return nullptr;
    }
};

}  // namespace

TEST_F(FlowTest, CreationLeavesTheNoStopState)
{
    EXPECT_EQ(W().lbPrzystanki->count(), 7);
    EXPECT_EQ(W().lbLinie->count(), 0);
    EXPECT_EQ(W().lbGodziny->count(), 0);
    EXPECT_EQ(W().lbTrasa->count(), 0);
    // Day tab 0 is already current, but the tabs cannot be used until a line is chosen.
    EXPECT_FALSE(W().tcGodziny->isEnabled());
    EXPECT_EQ(W().tcGodziny->CurrentIndex(), 0);
    EXPECT_EQ(W().tcTrasa->Count(), 0);
    for (const QLabel* label : {W().labInfo, W().labLinia, W().labOpis, W().labKierunek, W().labPrzystanek})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_FALSE(W().sbSpowrotem->isEnabled());
    EXPECT_FALSE(W().SearchWindowOpen());
    // Stop number 0 stands for no stop, while the indexes below use -1 for none, as 0 is a valid
    // row.
    EXPECT_EQ(W().CurrentStop(), 0);
    EXPECT_EQ(W().RememberedRouteSelection(), -1);
    EXPECT_EQ(W().NearestDepartureIndex(), -1);
    EXPECT_EQ(W().ColumnBaseWidth(), 30);
    EXPECT_EQ(Hints::HidePause(), 500000);
}

TEST_F(FlowTest, AStopShowsItsLinesAndNothingElse)
{
    ClickStop(u"Beta"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Beta"_s);
    EXPECT_EQ(W().CurrentStop(), 2);
    EXPECT_EQ(Texts(W().lbLinie), (QStringList{u"10 - "_s + kEnds, u"20 - "_s + kEnds}));
    // No line is chosen on the user's behalf, even when the stop has only one; everything below
    // the line list therefore stays empty.
    EXPECT_EQ(W().lbLinie->SelectedRow(), -1);
    EXPECT_EQ(W().lbTrasa->count(), 0);
    EXPECT_EQ(W().lbGodziny->count(), 0);
    EXPECT_EQ(W().tcTrasa->Count(), 0);
    EXPECT_FALSE(W().tcGodziny->isEnabled());
    EXPECT_TRUE(W().labLinia->text().isEmpty());

    // A stop whose list names a line without a record lists the others.
    ClickStop(u"Pętla"_s);
    EXPECT_EQ(Texts(W().lbLinie), QStringList{u"30 & N - "_s + kEnds});
}

TEST_F(FlowTest, ALineAtTheStopShowsEverything)
{
    BetaLine10();
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    EXPECT_EQ(W().labKierunek->text(), kEnds);
    EXPECT_EQ(W().labOpis->text(), u"Alfa, Beta, Gamma"_s);
    // Both labels start 10 pixels after the line number, so they shift with its width: a caption
    // such as "30 & N" pushes them further right.
    const int left = W().labLinia->x() + W().labLinia->width() + 10;
    EXPECT_EQ(W().labKierunek->pos(), QPoint(left, 8));
    EXPECT_EQ(W().labOpis->pos(), QPoint(left, 24));
    EXPECT_EQ(W().Memo->toPlainText(), u"Uwagi linii 10"_s);
    EXPECT_EQ(TabTexts(W().tcTrasa), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(W().tcTrasa->CurrentIndex(), 0);

    // Each row holds the stop number, its state and its minutes from the chosen stop. State 1 is
    // before the stop, 3 the stop itself, 2 after it. Variant A runs 0, 3, 5, 9 minutes from its
    // start; less Beta's 3 that gives -3, 0, 2, 6.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, -3}, {2, 3, 0}, {3, 2, 2}, {4, 2, 6}}));
    EXPECT_EQ(Texts(W().lbTrasa).size(), 4);
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 1);
    EXPECT_EQ(W().RememberedRouteSelection(), 1);
    EXPECT_TRUE(W().labInfo->text().isEmpty());
    // Passages are counted from 1, variants from 0.
    EXPECT_EQ(W().CurrentOccurrence(), 1);
    EXPECT_EQ(W().CurrentVariant(), 0);
    EXPECT_FALSE(W().sbSpowrotem->isEnabled());

    // Runs of both variants are listed together: A at 6:00 and 7:00 and B at 6:30, each plus the 3
    // minutes to Beta.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"6:03", "6:33", "7:03"}));
    EXPECT_TRUE(W().tcGodziny->isEnabled());
    EXPECT_EQ(W().lbGodziny->count(), 3);
    // The list draws its own rows only while it holds departures; the "Nie kursuje !" text is
    // shown as a plain entry.
    EXPECT_TRUE(W().lbGodziny->OwnerDrawn());

    // The lists of the stop and of its lines are not rebuilt.
    EXPECT_EQ(W().lbLinie->SelectedRow(), 0);
    EXPECT_EQ(SelectedStopText(), u"Beta"_s);
}

// Choosing another stop clears what belonged to the old pair of stop and line, but the line's
// number, direction, description and notes stay until another line is loaded.
TEST_F(FlowTest, ASecondStopEmptiesTheRouteButKeepsTheTopBar)
{
    BetaLine10();
    ClickStop(u"Gamma"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Gamma"_s);
    EXPECT_EQ(Texts(W().lbLinie), (QStringList{u"10 - "_s + kEnds, u"50 - "_s + kEnds}));
    EXPECT_EQ(W().lbLinie->SelectedRow(), -1);
    EXPECT_EQ(W().lbTrasa->count(), 0);
    EXPECT_EQ(W().lbGodziny->count(), 0);
    EXPECT_EQ(W().tcTrasa->Count(), 0);
    EXPECT_FALSE(W().tcGodziny->isEnabled());
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    EXPECT_EQ(W().labKierunek->text(), kEnds);
    EXPECT_EQ(W().labOpis->text(), u"Alfa, Beta, Gamma"_s);
    EXPECT_EQ(W().Memo->toPlainText(), u"Uwagi linii 10"_s);
    // The line timetable keeps its line and stop until a line is chosen.
    EXPECT_EQ(W().Linia()->CurrentStop(), 2);
    EXPECT_EQ(W().Linia()->CurrentLineNumber(), 10);
}

TEST_F(FlowTest, TheSameStopAgainRebuildsOnlyItsLines)
{
    BetaLine10();
    ClickStop(u"Beta"_s);
    EXPECT_EQ(Texts(W().lbLinie), (QStringList{u"10 - "_s + kEnds, u"20 - "_s + kEnds}));
    EXPECT_EQ(W().lbLinie->SelectedRow(), -1);
    // Only a change of stop empties the route, so it survives here with its departures and tabs.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, -3}, {2, 3, 0}, {3, 2, 2}, {4, 2, 6}}));
    EXPECT_EQ(W().lbTrasa->count(), 4);
    EXPECT_EQ(W().lbGodziny->count(), 3);
    EXPECT_EQ(W().tcTrasa->Count(), 2);
    EXPECT_TRUE(W().tcGodziny->isEnabled());
}

TEST_F(FlowTest, ALineChoiceStartsAtTheFirstPassage)
{
    ClickStop(u"Epsilon"_s);
    ClickLine(20);
    EXPECT_EQ(W().CurrentOccurrence(), 1);
    W().sbSpowrotem->click();
    // The reverse button has moved on to passage 2, so the click below has something to reset.
    ASSERT_EQ(W().CurrentOccurrence(), 2);
    ClickLine(20);
    // Choosing the line again, even the same one, goes back to passage 1 and variant 0.
    EXPECT_EQ(W().CurrentOccurrence(), 1);
    EXPECT_EQ(W().CurrentVariant(), 0);
}

TEST_F(FlowTest, TheLinesMenuListsEveryLineInFileOrderOnceFirstOpened)
{
    // Not made before it is first opened: the start-up does not wait for it.
    EXPECT_TRUE(W().miLinie->actions().isEmpty());
    // Opens the menu through the menu bar, as a user does, because it is the opening that fills
    // it.
    W().MainMenu1->setActiveAction(W().miLinie->menuAction());
    // The menu may appear only after some events have run, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().miLinie->isVisible(); }));
    W().miLinie->hide();
    QStringList captions;
    for (const QAction* item : W().miLinie->actions())
        captions.append(CaptionOfText(item->text()));
    EXPECT_EQ(captions, (QStringList{u"10 - "_s + kEnds, u"20 - "_s + kEnds, u"30 & N - "_s + kEnds, u"40 - "_s + kEnds,
                                     u"50 - "_s + kEnds}));
    // The ampersand is doubled in the action's text, because Qt would take a single one for a
    // mnemonic.
    EXPECT_EQ(LinesMenuItem(30)->text(), u"30 && N - "_s + kEnds);
}

TEST_F(FlowTest, ALineFromTheMenuIsShownAtItsFirstStop)
{
    ClickStop(u"Delta"_s);
    LinesMenuItem(20)->trigger();
    EXPECT_EQ(W().labLinia->text(), u"20"_s);
    EXPECT_EQ(W().CurrentStop(), 2);
    EXPECT_EQ(SelectedStopText(), u"Beta"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Beta"_s);
    EXPECT_EQ(W().lbLinie->SelectedRow(), 1);
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 0);
    EXPECT_EQ(W().CurrentOccurrence(), 1);
    // Only A's runs appear, at their own start times, because B does not serve the first passage
    // of Beta.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"5:00", "23:40"}));
    EXPECT_TRUE(W().tcGodziny->isEnabled());
}

TEST_F(FlowTest, AMenuLineWhoseFirstStopIsMissingIsReportedAndStopsThere)
{
    BetaLine10();
    QString report;
    // Set up before the trigger, since the report is raised while the menu action is still
    // running.
    CatchErrorReport(report);
    LinesMenuItem(40)->trigger();
    EXPECT_EQ(report, u"Brak danych przystanku w pliku !"_s);
    // The line was loaded before the stop failed; the rest was skipped.
    EXPECT_EQ(W().labLinia->text(), u"40"_s);
    EXPECT_EQ(W().lbTrasa->count(), 4);
    EXPECT_EQ(W().CurrentStop(), 2);
}

TEST_F(FlowTest, ARouteClickMovesToThatStop)
{
    BetaLine10();
    ClickRow(W().lbTrasa, 3);
    EXPECT_EQ(W().CurrentStop(), 4);
    // The same run of variant A, now counted from Delta: 0, 3, 5, 9 less 9 gives -9, -6, -4, 0,
    // and every stop before Delta has state 1.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, -9}, {2, 1, -6}, {3, 1, -4}, {4, 3, 0}}));
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 3);
    EXPECT_EQ(W().RememberedRouteSelection(), 3);
    // A needs 9 minutes to Delta but B only 7, so the run of 6:30 is there at 6:37.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"6:09", "6:37", "7:09"}));
    EXPECT_EQ(SelectedStopText(), u"Delta"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Delta"_s);
    EXPECT_EQ(Texts(W().lbLinie), QStringList{u"10 - "_s + kEnds});
    EXPECT_EQ(W().lbLinie->SelectedRow(), 0);
    EXPECT_EQ(W().tcTrasa->Count(), 2);
}

TEST_F(FlowTest, ARouteClickOnAStopMissingFromTheStopFileQuietlyRestoresTheSelection)
{
    ClickStop(u"Pętla"_s);
    ClickLine(30);
    ASSERT_EQ(W().lbTrasa->SelectedRow(), 0);
    // The route keeps a row for a stop without a record and puts the stop's number into the text.
    EXPECT_EQ(W().RouteEntries()[1].stopName, "Brak danych przystanku! (42)");
    // A box would open a loop of its own inside the click: the watch closes it and notes it.
    bool boxShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            boxShown = true;
            modal->close();
        }
    });
    watch.start(10);
    ClickRow(W().lbTrasa, 1);
    EXPECT_FALSE(boxShown);
    // The selection goes back to the row of the current stop, and unlike the menu this click
    // reports nothing.
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 0);
    EXPECT_EQ(W().CurrentStop(), 7);
    EXPECT_EQ(W().labPrzystanek->text(), u"Pętla"_s);
}

TEST_F(FlowTest, ARouteClickOnTheOtherPassageOfTheStopMovesThere)
{
    // Line 20 at Beta: Beta is route positions 0 and 2.
    BetaLine10();
    ClickLine(20);
    ASSERT_EQ(W().lbTrasa->SelectedRow(), 0);
    ASSERT_TRUE(W().sbSpowrotem->isEnabled());
    // The row clicked has the same stop number as the current stop, so a comparison of stop
    // numbers alone would miss the move; the passage must count as well.
    ClickRow(W().lbTrasa, 2);
    EXPECT_EQ(W().CurrentStop(), 2);
    EXPECT_EQ(W().CurrentOccurrence(), 2);
    // Variant A runs 0, 2, 4, 8, 10 minutes from its start, and 4 is taken off for the second
    // passage of Beta. The first Beta row is now just a stop before it, with state 1.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{2, 1, -4}, {5, 1, -2}, {2, 3, 0}, {6, 2, 4}, {5, 2, 6}}));
    // Passage 2 of Beta: A is 4 minutes in, B 2 minutes; the table's order stays.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"5:04", "5:32", "23:44"}));
}

TEST_F(FlowTest, TheReverseButtonCyclesThroughThePassages)
{
    ClickStop(u"Epsilon"_s);
    ClickLine(20);
    struct Step {
        int occurrence;
        int variant;
        std::vector<std::string> departures;
    };
    // Epsilon is passed three times; A serves passages 1 and 3, B passages 1 and 2.
    const std::vector<Step> steps{{1, 0, {"5:02", "5:30", "23:42"}},
                                  {2, 1, {"5:34"}},
                                  {3, 0, {"5:10", "23:50"}},
                                  {1, 0, {"5:02", "5:30", "23:42"}}};
    // Step 0 checks what the line click left; each later step presses the button once. The third
    // press goes from passage 3 back to passage 1.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            W().sbSpowrotem->click();
        EXPECT_EQ(W().CurrentOccurrence(), steps[i].occurrence) << i;
        // The variant changes along with the passage when the shown one does not serve it: A skips
        // passage 2, so the route switches to B and later back to A.
        EXPECT_EQ(W().CurrentVariant(), steps[i].variant) << i;
        EXPECT_EQ(W().tcTrasa->CurrentIndex(), steps[i].variant) << i;
        // A starts at 5:00 and reaches passage 3 after 10 minutes, at 5:10; B starts at 5:30 and
        // reaches passage 2 after 4, at 5:34.
        EXPECT_EQ(DepartureTimes(W()), steps[i].departures) << i;
        // Counted over the whole line, not just over the variant shown.
        EXPECT_EQ(W().OccurrenceCount(), 3);
        EXPECT_EQ(W().labPrzystanek->text(), u"Epsilon"_s);
        EXPECT_EQ(W().lbLinie->SelectedRow(), 0);
    }
    // A stop passed once leaves the button disabled.
    ClickStop(u"Alfa"_s);
    ClickLine(10);
    EXPECT_FALSE(W().sbSpowrotem->isEnabled());
}

TEST_F(FlowTest, TheReverseButtonAfterAnotherStopWorksOnThePreviousOne)
{
    ClickStop(u"Epsilon"_s);
    ClickLine(20);
    ClickStop(u"Alfa"_s);
    ASSERT_TRUE(W().sbSpowrotem->isEnabled());
    W().sbSpowrotem->click();
    // The last step finds Epsilon other than the window's stop and empties the route again.
    EXPECT_EQ(W().lbTrasa->count(), 0);
    EXPECT_EQ(W().lbGodziny->count(), 0);
    EXPECT_EQ(W().tcTrasa->Count(), 0);
    EXPECT_FALSE(W().tcGodziny->isEnabled());
    EXPECT_EQ(SelectedStopText(), u"Epsilon"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Epsilon"_s);
    EXPECT_EQ(Texts(W().lbLinie), QStringList{u"20 - "_s + kEnds});
    EXPECT_EQ(W().lbLinie->SelectedRow(), 0);
}

TEST_F(FlowTest, ADepartureClickSwitchesTheRouteToItsVariant)
{
    BetaLine10();
    ClickRow(W().lbGodziny, 1);  // 6:33, variant B
    EXPECT_EQ(W().CurrentVariant(), 1);
    EXPECT_EQ(W().tcTrasa->CurrentIndex(), 1);
    // B leaves out Gamma and takes 7 minutes to Delta, so from Beta the rows read -3, 0, 4.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, -3}, {2, 3, 0}, {4, 2, 4}}));
    // The departures are not rebuilt.
    EXPECT_EQ(W().lbGodziny->count(), 3);
    EXPECT_EQ(W().lbGodziny->SelectedRow(), 1);
}

TEST_F(FlowTest, AVariantTabShowsThatVariantAndKeepsTheDepartures)
{
    ClickStop(u"Gamma"_s);
    ClickLine(10);
    ClickRow(W().lbGodziny, 0);
    ClickTab(W().tcTrasa, 1);
    // B does not serve Gamma: every row before, its own offsets, nothing selected.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, 0}, {2, 1, 3}, {4, 1, 7}}));
    EXPECT_EQ(W().labInfo->text(), u"Nie występuje na tej trasie !"_s);
    EXPECT_EQ(W().lbTrasa->SelectedRow(), -1);
    EXPECT_EQ(W().RememberedRouteSelection(), -1);
    EXPECT_EQ(W().lbGodziny->SelectedRow(), 0);
    // The departures depend on the stop and the line and not on the variant shown, so A's runs at
    // Gamma stay, with the click on row 0 still marked.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"6:05", "7:05"}));

    ClickTab(W().tcTrasa, 0);
    EXPECT_TRUE(W().labInfo->text().isEmpty());
    // Back on A, Gamma is found again and its row selected without a further click.
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 2);
}

TEST_F(FlowTest, ADayTabShowsItsDepartures)
{
    BetaLine10();
    ClickTab(W().tcGodziny, 1);
    EXPECT_EQ(DepartureTimes(W()), std::vector<std::string>{"8:03"});
    EXPECT_EQ(W().DayTab(), 1);
    ClickTab(W().tcGodziny, 2);
    EXPECT_EQ(DepartureTimes(W()), std::vector<std::string>{"9:03"});

    // Sundays at Gamma: only a run of B, which does not stop there.
    ClickStop(u"Gamma"_s);
    ClickLine(10);
    // The chosen day survives a change of stop and line.
    EXPECT_EQ(W().DayTab(), 2);
    EXPECT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
    EXPECT_FALSE(W().lbGodziny->OwnerDrawn());
    // A click on it does nothing.
    ClickRow(W().lbGodziny, 0);
    // The list has one row here, but it is no departure and has no variant to switch to.
    EXPECT_EQ(W().CurrentVariant(), 0);
    ClickTab(W().tcGodziny, 3);
    EXPECT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
    ClickTab(W().tcGodziny, 0);
    EXPECT_TRUE(W().lbGodziny->OwnerDrawn());
    // Working days at Gamma have 6:05 and 7:05 only; the run of 6:30 is B's and does not call
    // there.
    EXPECT_EQ(W().lbGodziny->count(), 2);
}

TEST_F(FlowTest, KeyboardMovesInTheListsActAsClicks)
{
    ClickStop(u"Alfa"_s);
    W().lbPrzystanki->setFocus();
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Down);
    EXPECT_EQ(W().labPrzystanek->text(), u"Beta"_s);
    // A letter key jumps to the stop that starts with it, and the window follows as it does for a
    // click.
    QTest::keyClick(W().lbPrzystanki, Qt::Key_E);
    EXPECT_EQ(W().labPrzystanek->text(), u"Epsilon"_s);
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Home);
    EXPECT_EQ(W().labPrzystanek->text(), u"Alfa"_s);

    W().lbLinie->setFocus();
    QTest::keyClick(W().lbLinie, Qt::Key_Down);  // nothing selected: the first entry
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    QTest::keyClick(W().lbLinie, Qt::Key_Down);
    EXPECT_EQ(W().labLinia->text(), u"30 & N"_s);

    // Line 30 at Alfa: Pętla, 42 (missing from the stop file), Alfa.
    ASSERT_EQ(W().lbTrasa->SelectedRow(), 2);
    // The row above is stop 42, which has no record, so the selection returns to Alfa as after a
    // click with the mouse.
    QTest::keyClick(W().lbTrasa, Qt::Key_Up);
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 2);
    EXPECT_EQ(W().CurrentStop(), 1);
    // Home goes straight to row 0 and so gets past stop 42, which the arrow key cannot.
    QTest::keyClick(W().lbTrasa, Qt::Key_Home);
    EXPECT_EQ(W().CurrentStop(), 7);
    EXPECT_EQ(W().labPrzystanek->text(), u"Pętla"_s);
}

TEST_F(FlowTest, KeyboardMoveInTheDeparturesSwitchesTheVariant)
{
    BetaLine10();
    W().lbGodziny->SelectRow(0);
    // Moves to row 1, the 6:33 run of variant B, and the route follows.
    QTest::keyClick(W().lbGodziny, Qt::Key_Down);
    EXPECT_EQ(W().lbGodziny->SelectedRow(), 1);
    EXPECT_EQ(W().CurrentVariant(), 1);
}

// A time of day and the row of the 6:03, 6:33, 7:03 list that is then the nearest.
struct NearestCase {
    const char* name;
    int hour;
    int minute;
    int nearest;  // in 6:03, 6:33, 7:03
};

class NearestTest : public FlowTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestTest, TheHourButtonMarksTheNextDeparture)
{
    const NearestCase& c = GetParam();
    // The seconds are at 59 so that a departure in the current minute has already gone: at 6:03:59
    // the next one is 6:33, row 1.
    Clock::SetFixed(QTime(c.hour, c.minute, 59));
    BetaLine10();
    W().sbGodzina->click();
    EXPECT_TRUE(W().sbGodzina->isChecked());
    EXPECT_EQ(W().NearestDepartureIndex(), c.nearest);
    // Every rebuild of the list reads the clock again while the button is down.
    Clock::SetFixed(QTime(6, 40));
    ClickTab(W().tcGodziny, 0);
    // At 6:40 a rebuild would give row 2, so in the cases that expect another row the old value
    // proves that nothing was rebuilt.
    EXPECT_EQ(W().NearestDepartureIndex(), c.nearest);  // the tab was already selected: no rebuild
    // Going to another day and back forces the rebuild, and at 6:40 the next departure is 7:03,
    // row 2.
    ClickTab(W().tcGodziny, 1);
    ClickTab(W().tcGodziny, 0);
    EXPECT_EQ(W().NearestDepartureIndex(), 2);
    W().sbGodzina->click();
    EXPECT_FALSE(W().sbGodzina->isChecked());
    // Releasing the button removes the mark at once.
    EXPECT_EQ(W().NearestDepartureIndex(), -1);
}

// After the last departure the search wraps around: at 23:50 the nearest is row 0, the 6:03 of the
// list.
INSTANTIATE_TEST_SUITE_P(Clock, NearestTest,
                         ::testing::Values(NearestCase{"Early", 5, 0, 0}, NearestCase{"AtADeparture", 6, 3, 1},
                                           NearestCase{"Between", 6, 50, 2}, NearestCase{"AfterTheLast", 23, 50, 0}),
                         [](const ::testing::TestParamInfo<NearestCase>& p) { return std::string(p.param.name); });

namespace {

// Two variants whose runs interleave at the second stop, stored by their
// times at the route's start, variant after variant in places:
//   stops 1 Pętla, 2 Osiedle; line 1 route 1 2 3   A: 0 5 10   B: -2 0 5
//   working days 4:53 A, 5:13 A, 5:03 B, 5:33 A, 5:18 B
// At Osiedle they read 4:58a 5:03b 5:18a 5:18b 5:38a.
Network InterleavedNetwork()
{
    Network network;
    network.stops = {MakeStop(1, "P\xEAtla", {1}), MakeStop(2, "Osiedle", {1}), MakeStop(3, "Koniec", {1})};
    // B has minute 0 at the second stop, so its stored times are already those of Osiedle; A adds
    // 5 minutes there.
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 5, 10}, {-2, 0, 5}});
    // Stored out of time order on purpose: 5:13 of A stands before 5:03 of B, though at Osiedle
    // they read 5:18 and 5:03.
    line.departures[0] = {At(4, 53, 0), At(5, 13, 0), At(5, 3, 1), At(5, 33, 0), At(5, 18, 1)};
    network.lines = {line};
    return network;
}

// Opens the window on this network instead of the fixture's usual one. It does not derive from
// FlowTest, so it has to clear the fixed clock itself.
class InterleavedTest : public GlownaTest {
protected:
    InterleavedTest() : GlownaTest(InterleavedNetwork()) {}
    ~InterleavedTest() override { Clock::SetFixed(std::nullopt); }
};

}  // namespace

TEST_F(InterleavedTest, DeparturesReadInTimeOrderAndTheNearestIsTheNextInTime)
{
    Clock::SetFixed(QTime(5, 0));
    ClickStop(u"Osiedle"_s);
    ClickLine(1);
    // A's 4:53, 5:13, 5:33 become 4:58, 5:18, 5:38, and B's 5:03 and 5:18 stay. The list is sorted
    // by these times at the stop.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"4:58", "5:03", "5:18", "5:18", "5:38"}));
    W().sbGodzina->click();
    // A search at 5:00 through the stored order would meet A's 5:18 before B's 5:03; in the sorted
    // list the first later time is row 1.
    ASSERT_EQ(W().NearestDepartureIndex(), 1);
    EXPECT_EQ(W().DeparturesShown()[1].variant, 1);  // 5:03 b, not 5:18 a
}

TEST_F(FlowTest, TheHourButtonWithoutDeparturesOnlyChangesItsState)
{
    ClickStop(u"Beta"_s);
    W().sbGodzina->click();
    // The button keeps its state with no line chosen and nothing to mark.
    EXPECT_TRUE(W().sbGodzina->isChecked());
    EXPECT_EQ(W().lbGodziny->count(), 0);
    EXPECT_EQ(W().NearestDepartureIndex(), -1);
    W().sbGodzina->click();
    EXPECT_FALSE(W().sbGodzina->isChecked());

    // "Nie kursuje !" is rebuilt as it was.
    ClickLine(10);
    ClickTab(W().tcGodziny, 3);
    // Pressing the button rebuilds the departures, which must cope with a day that has none.
    W().sbGodzina->click();
    EXPECT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
}

struct ConnectionCase {
    const char* name;
    bool searchOpen;
    std::int32_t start;
    int variant;
    std::int32_t destination;
    std::vector<int> states;
    QString info;
};

class ConnectionTest : public FlowTest, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(ConnectionTest, TheSearchedStretchIsMarkedWhileTheSearchIsOpen)
{
    const ConnectionCase& c = GetParam();
    // Starts from a stop that is not on the route, so the call has to change both the stop and the
    // line.
    ClickStop(u"Pętla"_s);
    W().SetSearchWindowOpen(c.searchOpen);
    W().ShowConnection(10, c.start, c.variant, 1, c.destination);
    std::vector<int> states;
    for (const ListaPrzys& row : W().RouteEntries())
        states.push_back(row.positionState);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(W().labInfo->text(), c.info);
    EXPECT_EQ(W().CurrentStop(), c.start);
    EXPECT_EQ(W().CurrentVariant(), c.variant);
    // The label is compared with the selected row, which shows that the list moved together with
    // the current stop.
    EXPECT_EQ(W().labPrzystanek->text(), W().lbPrzystanki->Text(W().lbPrzystanki->SelectedRow()));
    EXPECT_EQ(W().LinesAtTheStop()[static_cast<std::size_t>(W().lbLinie->SelectedRow())].lineNumber, 10);
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    EXPECT_TRUE(W().tcGodziny->isEnabled());
}

// With the search open, state 3 covers every row from start to destination: 2 to 3 on route 1, 2,
// 3, 4 gives 1, 3, 3, 2. A destination before the start marks all rows to the end. If either stop
// is not on the variant, no stretch is marked and the text says which is absent. With the search
// closed only the start has state 3.
INSTANTIATE_TEST_SUITE_P(
    Search, ConnectionTest,
    ::testing::Values(
        ConnectionCase{"ToTheEnd", true, 2, 0, 4, {1, 3, 3, 3}, QString()},
        ConnectionCase{"ToTheMiddle", true, 2, 0, 3, {1, 3, 3, 2}, QString()},
        ConnectionCase{"DestinationBefore", true, 3, 0, 1, {1, 1, 3, 3}, QString()},
        ConnectionCase{
            "DestinationNotOnVariant", true, 2, 1, 3, {1, 3, 2}, u"Brak przystanku docelowego na tej trasie"_s},
        ConnectionCase{"StartNotOnVariant", true, 3, 1, 4, {1, 1, 1}, u"Nie występuje na tej trasie !"_s},
        ConnectionCase{"SearchClosed", false, 2, 0, 4, {1, 3, 2, 2}, QString()}),
    [](const ::testing::TestParamInfo<ConnectionCase>& p) { return std::string(p.param.name); });

TEST_F(FlowTest, TheMarkingFollowsTheVariantTabsUntilTheSearchCloses)
{
    W().SetSearchWindowOpen(true);
    // Called with no stop or line chosen before, so the connection alone is enough to fill the
    // window.
    W().ShowConnection(10, 2, 0, 1, 3);
    const auto states = [&] {
        std::vector<int> s;
        for (const ListaPrzys& row : W().RouteEntries())
            s.push_back(row.positionState);
        return s;
    };
    ASSERT_EQ(states(), (std::vector<int>{1, 3, 3, 2}));
    ClickTab(W().tcTrasa, 1);
    // Stop 3 is not on B, so just the start is marked; the destination is remembered, and tab 0
    // brings the stretch back.
    EXPECT_EQ(states(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(W().labInfo->text(), u"Brak przystanku docelowego na tej trasie"_s);
    ClickTab(W().tcTrasa, 0);
    EXPECT_EQ(states(), (std::vector<int>{1, 3, 3, 2}));
    EXPECT_TRUE(W().labInfo->text().isEmpty());

    // Another stop of the route is not the search's start: nothing is marked.
    ClickRow(W().lbTrasa, 0);
    // Plain states counted from Alfa, although the search is still open.
    EXPECT_EQ(states(), (std::vector<int>{3, 2, 2, 2}));

    W().SetSearchWindowOpen(false);
    W().ShowConnection(10, 2, 0, 1, 3);
    // The same connection as at the beginning, but with the search closed row 2 falls back to
    // state 2.
    EXPECT_EQ(states(), (std::vector<int>{1, 3, 2, 2}));
}

TEST_F(FlowTest, AConnectionOnALineWithoutRecordIsReported)
{
    BetaLine10();
    QString report;
    CatchErrorReport(report);
    W().ShowConnection(77, 4, 0, 1, 1);
    EXPECT_EQ(report, u"Brak Danych Lini w pliku !"_s);
    // The stop was set before the line failed; nothing after it ran.
    EXPECT_EQ(W().CurrentStop(), 4);
    EXPECT_EQ(W().labPrzystanek->text(), u"Beta"_s);
    EXPECT_EQ(W().lbTrasa->count(), 4);
}

TEST_F(FlowTest, HelpOpensTheHelpFileAndExitClosesTheWindow)
{
    QTest::mouseClick(W().sbPomoc, Qt::LeftButton);
    // The help file is opened without a topic, unlike the Help buttons of the start-up boxes,
    // which name a page in it.
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm"_s});
    QTest::mouseClick(W().sbWyjscie, Qt::LeftButton);
    EXPECT_FALSE(W().isVisible());
}
