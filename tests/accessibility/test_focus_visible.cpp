// The focus can be seen on every Tab stop of the program's windows: taking
// the focus changes pixels of the control by 3:1 or more, as rendered.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "about/wineta.h"
#include "planner/board_window.h"
#include "planner/runs_loader.h"
#include "search/szukaj.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

double Channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c)
{
    return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The control that shows a focus: a spin box shows the focus of its line edit.
QWidget* Shown(QWidget* focused)
{
    QWidget* shown = focused;
    while (shown->parentWidget() && shown->parentWidget()->focusProxy() == shown)
        shown = shown->parentWidget();
    return shown;
}

QImage Rendered(QWidget* window)
{
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of the control that change by 3:1 or more between two renderings.
int StrongChanges(const QImage& before, const QImage& after, const QRect& place)
{
    int strong = 0;
    const QRect inside = place.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0)
                ++strong;
    return strong;
}

// Walks the window's Tab stops with the Tab key, once round, and checks that
// each shows its focus against the window as it was before the stop took it.
// Returns the stops' object names, in order.
QStringList CheckTabStops(QWidget* window, const char* where)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([window] {
        return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == window;
    })) << where;
    QStringList stops;
    QWidget* first = QApplication::focusWidget();
    if (first == nullptr || first->window() != window) {
        ADD_FAILURE() << where << ": nothing has the focus";
        return stops;
    }
    for (int step = 0; step < 40; ++step) {
        QImage before = Rendered(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || focused->window() != window) {
            ADD_FAILURE() << where << ": Tab left the window";
            break;
        }
        QWidget* shown = Shown(focused);
        const QRect place(shown->mapTo(window, QPoint(0, 0)), shown->size());
        // A line's worth of pixels: a caret, or a frame's dots.
        EXPECT_GE(StrongChanges(before, Rendered(window), place), 10)
            << where << ": the focus of " << shown->objectName().toStdString() << " ("
            << shown->metaObject()->className() << ") does not show";
        // A tab control's row of tabs goes by the control's name.
        const bool tabRow = qobject_cast<QTabBar*>(shown) != nullptr && shown->parentWidget() != window;
        stops.append(tabRow ? shown->parentWidget()->objectName() : shown->objectName());
        if (focused == first)
            break;
    }
    return stops;
}

class FocusVisibleTest : public GlownaTest {
protected:
    FocusVisibleTest()
    {
        // A caret that blinks could be caught off.
        QApplication::setCursorFlashTime(0);
        ClickStop(u"Alfa"_s);
        ClickLine(10);
        ClickRow(W().lbGodziny, 1);
        W().lbPrzystanki->setFocus();
    }
};

}  // namespace

TEST_F(FocusVisibleTest, EveryTabStopOfTheMainWindowShowsItsFocus)
{
    const QStringList stops = CheckTabStops(&W(), "the main window");
    EXPECT_EQ(stops, (QStringList{u"tcGodziny"_s, u"lbGodziny"_s, u"lbLinie"_s, u"Memo"_s, u"tcTrasa"_s, u"lbTrasa"_s,
                                  u"lbPrzystanki"_s}));
}

TEST_F(FocusVisibleTest, EveryTabStopOfTheOtherWindowsShowsItsFocus)
{
    W().sbSzukaj->click();
    auto* search = W().findChild<TfrmSzukaj*>();
    ASSERT_NE(search, nullptr);
    EXPECT_GE(CheckTabStops(search, "the search window").size(), 5);
    search->close();
    QApplication::processEvents();

    WhenModal([](QWidget* druk) {
        EXPECT_GE(CheckTabStops(druk, "the print window").size(), 10);
        WhenModal([](QWidget* hours) {
            EXPECT_GE(CheckTabStops(hours, "the hour chooser").size(), 5);
            hours->close();
        });
        Child<QPushButton>(druk, u"btnWybierzGodziny"_s)->click();
        druk->close();
    });
    W().sbDruk->click();

    WhenModal([](QWidget* colours) {
        EXPECT_GE(CheckTabStops(colours, "the colour window").size(), 5);
        colours->close();
    });
    W().sbKolory->click();

    WhenModal([](QWidget* about) {
        EXPECT_GE(CheckTabStops(about, "the about box").size(), 2);
        about->close();
    });
    W().sbInfo->click();

    W().miBoard->trigger();
    auto* board = W().findChild<BoardWindow*>();
    ASSERT_NE(board, nullptr);
    W().JourneyRunsLoader().Wait();
    // The span (one stop for its two buttons), the departures, Pomoc, Zamknij.
    EXPECT_GE(CheckTabStops(board, "the departure board").size(), 4);
    board->close();
    QApplication::processEvents();

    WhenModal([](QWidget* poster) {
        EXPECT_GE(CheckTabStops(poster, "the poster window").size(), 4);
        poster->close();
    });
    W().miPlakat->trigger();
}

TEST_F(FocusVisibleTest, EveryTabStopOfTheConnectionsHoursShowsItsFocus)
{
    JourneyWindow* journey = OpenJourneysAlfaToDelta(W());
    ASSERT_NE(journey, nullptr);
    bool asked = false;
    WhenModal([&asked](QWidget* hours) {
        asked = true;
        // "Drukuj", the default button, is the focus of its row of buttons and goes by the row's name.
        EXPECT_EQ(
            CheckTabStops(hours, "the hours of the connections"),
            (QStringList{u"lastHour"_s, u"wholeDay"_s, u"buttons"_s, u"cancelButton"_s, u"help"_s, u"firstHour"_s}));
        hours->close();
    });
    journey->printConnections->click();
    EXPECT_TRUE(asked);
    journey->close();
    Clock::SetFixed(std::nullopt);
    Clock::SetFixedDate(std::nullopt);
}
