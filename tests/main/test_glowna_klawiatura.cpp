// The main window without a mouse: the Tab stops in their order, the focus
// shown on each of them, and the day tabs turned from anywhere with Ctrl+Tab.
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "platform/clock.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class KlawiaturaTest : public GlownaTest {
protected:
    KlawiaturaTest()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Alfa, line 10: every list filled, the day tabs enabled.
        ClickStop(u"Alfa"_s);
        ClickLine(10);
    }

    // The seven Tab stops, in their order: left to right, a tab row before its list.
    std::vector<QWidget*> TabStops()
    {
        return {W().lbPrzystanki, W().tcGodziny->TabBar(), W().lbGodziny, W().lbLinie,
                W().Memo,         W().tcTrasa->TabBar(),   W().lbTrasa};
    }

    static QImage Look(QWidget* widget)
    {
        QApplication::processEvents();
        return widget->grab().toImage();
    }
};

}  // namespace

TEST_F(KlawiaturaTest, TabGoesRoundTheSevenStopsAndEachShowsItHasTheFocus)
{
    const std::vector<QWidget*> stops = TabStops();
    W().lbPrzystanki->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 0; i < stops.size() + 1; ++i) {
        QWidget* expected = stops[i % stops.size()];
        ASSERT_EQ(QApplication::focusWidget(), expected) << "stop " << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Each stop looks different with the focus than without it.
    for (QWidget* stop : stops) {
        stop->setFocus(Qt::TabFocusReason);
        const QImage focused = Look(stop);
        W().lbPrzystanki == stop ? W().lbLinie->setFocus(Qt::TabFocusReason)
                                 : W().lbPrzystanki->setFocus(Qt::TabFocusReason);
        const QImage unfocused = Look(stop);
        EXPECT_NE(focused, unfocused) << stop->objectName().toStdString() << " of "
                                      << stop->parentWidget()->objectName().toStdString();
    }
}

TEST_F(KlawiaturaTest, CtrlTabTurnsTheDayTabsFromEveryStop)
{
    for (QWidget* stop : TabStops()) {
        ClickTab(W().tcGodziny, 0);
        stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stop, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(W().DayTab(), 1) << stop->objectName().toStdString();
        EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"8:00"})) << stop->objectName().toStdString();
        // The focus stays where it was.
        EXPECT_EQ(QApplication::focusWidget(), stop);
        QTest::keyClick(stop, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(W().DayTab(), 0) << stop->objectName().toStdString();
    }
    // Round from the last tab to the first, and back.
    W().lbPrzystanki->setFocus();
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(W().DayTab(), 3);
    EXPECT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(W().DayTab(), 0);
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"6:00", "6:30", "7:00"}));
}

TEST_F(KlawiaturaTest, CtrlTabDoesNothingWhileNoLineIsShown)
{
    ClickStop(u"Beta"_s);  // another stop: the day tabs are disabled
    ASSERT_FALSE(W().tcGodziny->isEnabled());
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(W().DayTab(), 0);
    EXPECT_EQ(W().lbGodziny->count(), 0);
}

namespace {

struct WindowKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* opens;  // the class of the modal window the key opens
};

class WindowKeyTest : public KlawiaturaTest, public ::testing::WithParamInterface<WindowKeyCase> {};

std::ostream& operator<<(std::ostream& out, const WindowKeyCase& c)
{
    return out << c.name;
}

}  // namespace

// The top bar's buttons take no focus: each has its key, from anywhere in the window.
TEST_P(WindowKeyTest, ABarButtonsKeyOpensItsWindowFromEveryStop)
{
    const WindowKeyCase& c = GetParam();
    for (QWidget* stop : TabStops()) {
        // The window is active again once the last one has closed.
        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        stop->setFocus(Qt::TabFocusReason);
        QString opened;
        WhenModal([&opened](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        QTest::keyClick(stop, c.key, c.modifiers);
        EXPECT_EQ(opened, QString::fromLatin1(c.opens)) << stop->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTest,
                         ::testing::Values(WindowKeyCase{"Print", Qt::Key_P, Qt::ControlModifier, "TfrmDruk"},
                                           WindowKeyCase{"Colours", Qt::Key_K, Qt::ControlModifier, "TfrmKonfig"},
                                           WindowKeyCase{"About", Qt::Key_I, Qt::ControlModifier, "TfrmWineta"},
                                           WindowKeyCase{"Poster", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier,
                                                         "TfrmPlakat"}),
                         [](const ::testing::TestParamInfo<WindowKeyCase>& p) { return std::string(p.param.name); });

TEST_F(KlawiaturaTest, TheOtherBarButtonsHaveTheirKeysToo)
{
    W().lbTrasa->setFocus();
    // Help.
    QTest::keyClick(W().lbTrasa, Qt::Key_F1);
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm"_s});
    // The hour button, down and up again.
    Clock::SetFixed(QTime(6, 10));
    QTest::keyClick(W().lbTrasa, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(W().sbGodzina->isChecked());
    EXPECT_EQ(W().NearestDepartureIndex(), 1);
    QTest::keyClick(W().lbTrasa, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(W().sbGodzina->isChecked());
    EXPECT_EQ(W().NearestDepartureIndex(), -1);
    Clock::SetFixed(std::nullopt);
    // The other passage: Epsilon is passed three times by line 20; Alfa once by line 10.
    QTest::keyClick(W().lbTrasa, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(W().CurrentOccurrence(), 1);
    ClickStop(u"Epsilon"_s);
    ClickLine(20);
    QTest::keyClick(W().lbPrzystanki, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(W().CurrentOccurrence(), 2);
    // The search window.
    QTest::keyClick(W().lbPrzystanki, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(W().SearchWindowOpen());
    for (QWidget* search : QApplication::topLevelWidgets())
        if (search->objectName() == u"frmSzukaj"_s)
            search->close();
    // The end of the program.
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(W().isVisible());
}

TEST_F(KlawiaturaTest, F10OpensTheLinesMenuForTheArrowsAndEnter)
{
    ClickStop(u"Beta"_s);
    QTest::keyClick(W().lbPrzystanki, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().miLinie->isVisible(); }));
    // The first line of the menu is line 10, from its first stop.
    QTest::keyClick(W().miLinie, Qt::Key_Down);
    QTest::keyClick(W().miLinie, Qt::Key_Return);
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Alfa"_s);
}
