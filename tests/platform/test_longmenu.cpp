// A long menu: one scrolling column inside the screen, its items placed
// where a plain menu places them, before and after its window is resized.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "platform/longmenu.h"

namespace {

// Every seventh entry carries 1000 in place of its own number, so texts differ in width: entry 7
// ends its first part with 1000, entry 8 with 8.
void Fill(QMenu& menu)
{
    for (int i = 0; i < 400; ++i)
        menu.addAction(QStringLiteral("%1 - Zajezdnia Zatorze %2 - Szpital Miejski").arg(i).arg(i % 7 == 0 ? 1000 : i));
}

// Geometries in action order, so two menus filled alike compare entry by entry.
std::vector<QRect> Places(const QMenu& menu)
{
    std::vector<QRect> places;
    for (QAction* action : menu.actions())
        places.push_back(menu.actionGeometry(action));
    return places;
}

}  // namespace

TEST(LongMenu, ScrollsInOneColumnAndPlacesItsItemsAsAPlainMenu)
{
    LongMenu menu;
    QMenu plain;
    Fill(menu);
    Fill(plain);
    menu.PlaceItems();
    const QPoint at(20, 20);
    // The cast gives both pointers one type, without which the braced list would not compile.
    for (QMenu* m : {static_cast<QMenu*>(&menu), &plain}) {
        m->popup(at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(menu.height(), screen.height());
    EXPECT_EQ(menu.geometry(), plain.geometry());
    const std::vector<QRect> places = Places(menu);
    EXPECT_EQ(places, Places(plain));
    // An entry wrapped into a second column would have another left edge.
    for (const QRect& place : places)
        EXPECT_EQ(place.left(), places.front().left());

    // Resized: the places stay those that the plain menu makes anew.
    for (QMenu* m : {static_cast<QMenu*>(&menu), &plain})
        m->resize(m->width(), m->height() / 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Places(menu), Places(plain));
    // Matching the plain menu is not enough, since both could have moved alike; these places
    // predate the resize.
    EXPECT_EQ(Places(menu), places);
}

TEST(LongMenu, ItsItemsAreMadeOnceWhenFirstOpened)
{
    LongMenu menu;
    int fills = 0;
    menu.SetFill([&] {
        ++fills;
        Fill(menu);
    });
    EXPECT_TRUE(menu.actions().isEmpty());
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(menu.actions().size(), 400);
    menu.hide();
    menu.popup(QPoint(20, 20));
    // Neither reopening nor a direct call may fill again: a second run would make fills 2 and
    // leave 800 actions.
    menu.Fill();
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(menu.actions().size(), 400);
}
