// The tab control: its change fires only when the user picks a tab.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "platform/tabcontrol.h"

using namespace Qt::StringLiterals;

TEST(TabControl, OnlyTheUsersPickFiresChange)
{
    TabControl tabs;
    // The spy listens before the first tab is added, so a Change fired by adding, selecting or
    // clearing from code would show in the zero count below.
    QSignalSpy changes(&tabs, &TabControl::Change);
    for (const QString& caption : {u"Robocze"_s, u"Soboty"_s, u"Niedziele"_s})
        tabs.AddTab(caption);
    tabs.resize(300, 100);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    tabs.SetCurrentIndex(2);
    EXPECT_EQ(tabs.CurrentIndex(), 2);
    tabs.ClearTabs();
    tabs.AddTab(u"A"_s);
    tabs.AddTab(u"B"_s);
    EXPECT_EQ(changes.count(), 0);

    // With A and B freshly added the row stands on tab 0, so this click on tab 1 is a real change.
    // tabRect is in the tab row's own coordinates, which is why the click goes to the row and not
    // to the control.
    QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.CurrentIndex(), 1);
    EXPECT_EQ(changes.count(), 1);
    // The tab already selected changes nothing.
    QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(changes.count(), 1);
}

TEST(TabControl, WithoutTabsTheRowKeepsItsHeight)
{
    TabControl tabs;
    tabs.SetTabHeight(25);
    tabs.AddTab(u"A"_s);
    tabs.resize(200, 200);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    const int pageTop = tabs.Page()->y();
    tabs.ClearTabs();
    // Relayout after clearing may wait in the event queue; without this the page's old position
    // would be compared with itself.
    QApplication::processEvents();
    EXPECT_EQ(tabs.Page()->y(), pageTop);
    EXPECT_EQ(tabs.TabBar()->sizeHint().height(), 25);

    TabControl plain;
    plain.AddTab(u"Robocze"_s);
    // No height is set here, so the row's natural height has to be taken while a tab still exists.
    const int height = plain.TabBar()->sizeHint().height();
    plain.ClearTabs();
    EXPECT_EQ(plain.TabBar()->sizeHint().height(), height);
}

TEST(TabControl, ClearingRemovesEveryTabAsRemovingThemOneByOneDoes)
{
    // Ten drawn tabs, more than the row holds, the eighth selected; the twin
    // loses its tabs one by one through the tab row itself.
    TabControl tabs;
    TabControl twin;
    for (TabControl* control : {&tabs, &twin}) {
        control->SetDrawTab([](QPainter&, int, const QRect&, bool) {});
        for (const QChar letter : u"ABCDEFGHIJ"_s)
            control->AddTab(letter);
        control->SetCurrentIndex(7);
        control->resize(150, 100);
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control));
    }
    // The spies start only after both controls are set up, so they record the clearing alone.
    QSignalSpy changes(&tabs, &TabControl::Change);
    QSignalSpy current(tabs.TabBar(), &QTabBar::currentChanged);
    QSignalSpy twinCurrent(twin.TabBar(), &QTabBar::currentChanged);

    tabs.ClearTabs();
    // Removing from the end takes tabs 9 and 8 first and leaves the selection on 7; only the third
    // removal touches the selected tab.
    while (twin.TabBar()->count() > 0)
        twin.TabBar()->removeTab(twin.TabBar()->count() - 1);
    EXPECT_EQ(tabs.Count(), 0);
    EXPECT_EQ(tabs.CurrentIndex(), -1);
    EXPECT_EQ(changes.count(), 0);
    // A spy is a list of argument lists, so this compares the index sent by each signal and their
    // order, not just how many there were.
    EXPECT_EQ(current, twinCurrent);
    EXPECT_EQ(tabs.TabBar()->sizeHint(), twin.TabBar()->sizeHint());

    // The tabs that come next are measured and placed as on the twin.
    for (TabControl* control : {&tabs, &twin})
        for (const QChar letter : u"ABC"_s)
            control->AddTab(letter);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs.TabBar()->tabRect(i), twin.TabBar()->tabRect(i)) << i;
        // Two empty rectangles would also be equal, so the width is checked too.
        EXPECT_GT(tabs.TabBar()->tabRect(i).width(), 0) << i;
    }
}

TEST(TabControl, DrawnTabsGoThroughTheRoutine)
{
    TabControl tabs;
    std::vector<std::pair<int, bool>> drawn;
    tabs.SetDrawTab([&](QPainter&, int index, const QRect&, bool active) { drawn.emplace_back(index, active); });
    tabs.AddTab(u"A"_s);
    tabs.AddTab(u"B"_s);
    tabs.resize(200, 100);
    QImage image(tabs.size(), QImage::Format_ARGB32);
    tabs.render(&image);
    // The active tab last, so that its larger shape lies over its neighbours.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
}
