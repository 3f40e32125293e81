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
    QApplication::processEvents();
    EXPECT_EQ(tabs.Page()->y(), pageTop);
    EXPECT_EQ(tabs.TabBar()->sizeHint().height(), 25);

    TabControl plain;
    plain.AddTab(u"Robocze"_s);
    const int height = plain.TabBar()->sizeHint().height();
    plain.ClearTabs();
    EXPECT_EQ(plain.TabBar()->sizeHint().height(), height);
}

TEST(TabControl, DrawnTabsGoThroughTheRoutine)
{
    TabControl tabs;
    std::vector<int> drawn;
    tabs.SetDrawTab([&](QPainter&, int index, const QRect&, bool) { drawn.push_back(index); });
    tabs.AddTab(u"A"_s);
    tabs.AddTab(u"B"_s);
    tabs.resize(200, 100);
    QImage image(tabs.size(), QImage::Format_ARGB32);
    tabs.render(&image);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
}
