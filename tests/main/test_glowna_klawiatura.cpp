// The main window without a mouse: the Tab stops in their order, the focus
// shown on each of them, and the day tabs turned from anywhere with Ctrl+Tab.
#include <QPlainTextEdit>
#include <QTabBar>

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
