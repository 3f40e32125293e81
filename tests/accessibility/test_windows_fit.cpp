// Every window fits its screen and shows its texts whole, at the zoom and on
// the screen its run is given: 200 % on 2560 × 1440, 100 % on 1024 × 768 and
// on 1366 × 768 (TRB_SCREEN names it; QT_SCALE_FACTOR is the zoom).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "planner/board_window.h"
#include "planner/runs_loader.h"
#include "search/szukaj.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The & before a shortcut letter is not drawn, so it must not count in the measured width:
// "&Drukuj" is measured as "Drukuj".
QString Shown(QString text)
{
    text.remove(u'&');
    return text;
}

// The window on its screen, and each of its single-line texts within its control.
void ExpectFits(QWidget* window, const char* where)
{
    // Pending show, resize and layout events are handled first; without this the geometry read
    // below could still be the one from before the layout.
    QApplication::processEvents();
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // The window's own area, all of it; its frame, which a window placed
    // before it is first shown can only estimate, may pass the edge by its border.
    const QRect place = window->geometry();
    const QRect frame = window->frameGeometry();
    // The widest overhang of the frame on the left, right or bottom, never below 0. A window at x
    // 100 whose frame starts at 96 gives 4, and the screen's area then grows by 4 on those three
    // sides. The top gets no such allowance.
    const int border =
        std::max({place.left() - frame.left(), frame.right() - place.right(), frame.bottom() - place.bottom(), 0});
    EXPECT_TRUE(available.adjusted(-border, 0, border, border).contains(place))
        << where << " at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height()
        << " on a screen of " << available.width() << "x" << available.height();
    // The search also goes into dialogs that are children of this window, hence the test of
    // window(): their controls belong to another window. Controls on hidden pages are left out
    // too.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->window() != window)
            continue;
        QString text;
        int room = control->width();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // One horizontalAdvance() measures a single line of plain text, so labels that wrap,
            // hold a line break, are marked as rich text or show a picture are passed over.
            if (label->wordWrap() || label->text().contains(u'\n') || label->textFormat() == Qt::RichText ||
                !label->pixmap().isNull())
                continue;
            text = label->text();
            room -= 2 * label->margin();
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            text = box->text();
            // The box itself takes part of the width, so a check box 100 wide leaves its text 83.
            room -= 13 + 4;
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            text = radio->text();
            room -= 13 + 4;
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
            // An icon shares the row with the caption, so its width and 4 more come off the room,
            // but only where there is one.
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
        } else {
            // Whatever is none of these four kinds, a QToolButton or a list for instance, is not
            // measured.
            continue;
        }
        text = Shown(text);
        if (text.isEmpty())
            continue;
        const QFontMetrics metrics(control->font());
        // EXPECT, not ASSERT, so that one run names each control that is cut, not just the first.
        EXPECT_LE(metrics.horizontalAdvance(text), room)
            << where << ": \"" << text.toStdString() << "\" is cut in " << control->objectName().toStdString();
        // One pixel over is let pass: a text 17 high is accepted in a control 16 high, and not in
        // one of 15.
        EXPECT_LE(metrics.height(), control->height() + 1)
            << where << ": \"" << text.toStdString() << "\" is cut in height in "
            << control->objectName().toStdString();
    }
}

class WindowsFitTest : public GlownaTest {
protected:
    WindowsFitTest()
    {
        ClickStop(u"Alfa"_s);
        ClickLine(10);
    }
};

}  // namespace

TEST_F(WindowsFitTest, EveryWindowFitsItsScreenAndShowsItsTextsWhole)
{
    ExpectFits(&W(), "the main window");

    W().sbSzukaj->click();
    auto* search = W().findChild<TfrmSzukaj*>();
    ASSERT_NE(search, nullptr);
    ExpectFits(search, "the search window");
    search->close();

    W().miBoard->trigger();
    auto* board = W().findChild<BoardWindow*>();
    ASSERT_NE(board, nullptr);
    // The board is measured with the loader's work done, not halfway through it.
    W().JourneyRunsLoader().Wait();
    ExpectFits(board, "the departure board");
    board->close();

    // The check is handed over before the click that opens the window, and it closes the window at
    // its end so that the steps after the click can go on. The hour chooser is nested in the same
    // way inside the print window's check.
    WhenModal([](QWidget* druk) {
        ExpectFits(druk, "the print window");
        WhenModal([](QWidget* hours) {
            ExpectFits(hours, "the hour chooser");
            hours->close();
        });
        Child<QPushButton>(druk, u"btnWybierzGodziny"_s)->click();
        druk->close();
    });
    W().sbDruk->click();

    WhenModal([](QWidget* colours) {
        ExpectFits(colours, "the colour window");
        colours->close();
    });
    W().sbKolory->click();

    WhenModal([](QWidget* about) {
        ExpectFits(about, "the about box");
        // The notes open beside the about box, not as a modal window of their own.
        ASSERT_TRUE(ClickButton(about, u"Dodatkowa informacja o rozkładzie jazdy"_s));
        QWidget* notes = nullptr;
        // The notes window is looked for by its class name among the visible top-level windows,
        // since no pointer to it is at hand here.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown->inherits("TfrmMemo"))
                notes = shown;
        ASSERT_NE(notes, nullptr);
        ExpectFits(notes, "the notes window");
        notes->close();
        about->close();
    });
    W().sbInfo->click();

    // Should the poster window not open, the checks in the lambda would not run and nothing would
    // fail; the flag turns that into a failure.
    bool posterShown = false;
    WhenModal([&posterShown](QWidget* poster) {
        posterShown = true;
        ExpectFits(poster, "the poster window");
        poster->close();
    });
    // Triggering a disabled action does nothing, so this is asked first and gives the clearer
    // failure.
    ASSERT_TRUE(W().miPlakat->isEnabled());
    W().miPlakat->trigger();
    EXPECT_TRUE(posterShown);
}

TEST_F(WindowsFitTest, TheHoursOfTheConnectionsFitAndShowTheirTextsWhole)
{
    JourneyWindow* journey = OpenJourneysAlfaToDelta(W());
    ASSERT_NE(journey, nullptr);
    bool asked = false;
    WhenModal([&asked](QWidget* hours) {
        asked = true;
        ExpectFits(hours, "the hours of the connections");
        hours->close();
    });
    journey->printConnections->click();
    EXPECT_TRUE(asked);
    journey->close();
    // The fixed time and date belong to the whole process, not to the fixture, so they are
    // released for the tests that follow.
    Clock::SetFixed(std::nullopt);
    Clock::SetFixedDate(std::nullopt);
}
