// The main window's way into its other windows: the colour scheme read at
// start-up and changed through the colour window, the favourites menu, and
// the about box. The network is that of the main window's tests.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include "about/wineta.h"
#include "platform/menutext.h"
#include "platform/registry.h"
#include "print/druk.h"
#include "search/szukaj.h"
#include "settings/kolory.h"
#include "settings/konfigur.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Every test starts from an empty store: the window tests of one program
// share one settings home.
Network EmptyStoreNetwork()
{
    // This runs as the argument of GlownaTest's constructor, so both keys are gone before the base
    // class receives the network.
    auto store = Registry::ForCurrentUser();
    store->DeleteKey(u"Kolory"_s);
    store->DeleteKey(u"Ulubione"_s);
    return GlownaNetwork();
}

class OknaTest : public GlownaTest {
protected:
    OknaTest() : GlownaTest(EmptyStoreNetwork()) {}

    QStringList Favourites() const
    {
        QStringList names;
        const QList<QAction*> items = window->miUlubione->actions();
        // The first three actions are fixed entries of the menu and not favourites. A menu of just
        // those three gives an empty list, and the first favourite is at index 3.
        for (qsizetype i = 3; i < items.size(); ++i)
            names.append(CaptionOfText(items[i]->text()));
        return names;
    }
};

// Seven different values, so that two colours exchanged in storing or reading would make the
// comparison fail.
constexpr SchematKolorow kCustom{0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777};

}  // namespace

TEST_F(OknaTest, StartsWithTheStandardSchemeOnAnEmptyStoreAndWritesNothing)
{
    EXPECT_EQ(W().ColourScheme(), kStandardScheme);
    // Reading a missing key at start-up must not create it: both keys were deleted before the
    // window was built and must still be absent.
    EXPECT_FALSE(W().Store().KeyExists(u"Kolory"_s));
    EXPECT_FALSE(W().Store().KeyExists(u"Ulubione"_s));
    EXPECT_TRUE(Favourites().isEmpty());
}

TEST(OknaStart, ReadsTheStoredSchemeAndFavouritesAtStartUp)
{
    // A plain TEST, because the store has to be filled before the window is constructed. OknaTest
    // would already have built its window by the time the test body runs.
    const Network network = EmptyStoreNetwork();
    auto store = Registry::ForCurrentUser();
    SchematKolorow record = kCustom;
    StoreScheme(*store, record);
    // Written in the order Gamma, Alfa and expected back as Alfa, Gamma: the menu does not follow
    // the order of writing.
    store->WriteInteger(u"Ulubione"_s, u"Gamma"_s, 0);
    store->WriteInteger(u"Ulubione"_s, u"Alfa"_s, 0);

    // The window is given no path, so the network is written into the directory made current here.
    // The locals are destroyed in reverse order: first the window, then the change of directory,
    // then the directory itself.
    TempDir dir;
    ScopedCwd cwd(dir.Path());
    WriteNetwork(network, dir.Path());
    TfrmGlowna window;
    EXPECT_EQ(window.ColourScheme(), kCustom);
    QStringList names;
    const QList<QAction*> items = window.miUlubione->actions();
    for (qsizetype i = 3; i < items.size(); ++i)
        names.append(CaptionOfText(items[i]->text()));
    EXPECT_EQ(names, (QStringList{u"Alfa"_s, u"Gamma"_s}));
}

TEST_F(OknaTest, ColourWindowStoresWhatItGivesBack)
{
    WhenModal([](QWidget* modal) {
        ASSERT_NE(qobject_cast<TfrmKonfig*>(modal), nullptr);
        ASSERT_TRUE(ClickButton(modal, u"OK"_s));
    });
    W().sbKolory->click();
    // "&OK" without a change stores the scheme in use, with Standardowe = 0.
    EXPECT_EQ(W().Store().ReadInteger(u"Kolory"_s, u"Standardowe"_s), 0u);
    EXPECT_EQ(W().ColourScheme(), kStandardScheme);

    WhenModal([](QWidget* modal) { ASSERT_TRUE(ClickButton(modal, u"Anuluj"_s)); });
    W().sbKolory->click();
    EXPECT_EQ(W().Store().ReadInteger(u"Kolory"_s, u"Standardowe"_s), 0u);
}

TEST_F(OknaTest, TheSeparatorShowsWithAndWithoutFavourites)
{
    // The round without a favourite must come first: the one added in the second round stays in
    // the menu.
    for (const bool withFavourite : {false, true}) {
        if (withFavourite) {
            ClickStop(u"Gamma"_s);
            W().miDodaj->trigger();
        }
        // The menu is really shown before it is measured, because the geometry of its actions is
        // reckoned for the menu as laid out on the screen.
        W().miUlubione->popup(W().mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W().miUlubione));
        const QRect separator = W().miUlubione->actionGeometry(W().N1);
        EXPECT_GT(separator.height(), 0) << withFavourite;
        EXPECT_GT(separator.top(), W().miUlubione->actionGeometry(W().miUsun).top()) << withFavourite;
        W().miUlubione->hide();
    }
}

TEST_F(OknaTest, FavouriteIsAddedAndActsAsAClickOnItsStop)
{
    // Nothing selected: nothing to add.
    W().miDodaj->trigger();
    EXPECT_TRUE(Favourites().isEmpty());

    ClickStop(u"Gamma"_s);
    W().miDodaj->trigger();
    EXPECT_EQ(Favourites(), QStringList{u"Gamma"_s});

    // Moving to Alfa first makes the return to Gamma visible. Without this step the checks below
    // would pass even if the favourite did nothing.
    ClickStop(u"Alfa"_s);
    W().miUlubione->actions().at(3)->trigger();
    EXPECT_EQ(SelectedStopText(), u"Gamma"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Gamma"_s);
    EXPECT_EQ(Texts(W().lbLinie), (QStringList{u"10 - Początek - Koniec"_s, u"50 - Początek - Koniec"_s}));
}

TEST_F(OknaTest, FavouriteIsRemovedThroughTheRemovalWindow)
{
    ClickStop(u"Delta"_s);
    W().miDodaj->trigger();
    ASSERT_EQ(Favourites(), QStringList{u"Delta"_s});
    // Delta is the only favourite, so row 0 of the removal window's list is the one to take out.
    WhenModal([](QWidget* modal) {
        auto* list = modal->findChild<ListBox*>(u"lbUlubione"_s);
        ASSERT_NE(list, nullptr);
        list->SelectRow(0);
        ASSERT_TRUE(ClickButton(modal, u"OK"_s));
    });
    W().miUsun->trigger();
    EXPECT_TRUE(Favourites().isEmpty());
    // The menu and the store are checked separately: an entry left in the store would come back at
    // the next start.
    EXPECT_TRUE(W().Store().ValueNames(u"Ulubione"_s).isEmpty());
}

TEST_F(OknaTest, AboutBoxShowsTheDataVersions)
{
    // The text is copied out while the box is open and compared after the click has returned.
    QString lineVersion;
    WhenModal([&lineVersion](QWidget* modal) {
        auto* box = qobject_cast<TfrmWineta*>(modal);
        ASSERT_NE(box, nullptr);
        lineVersion = box->findChild<QLabel*>(u"labL"_s)->text();
        ASSERT_TRUE(ClickButton(box, u"OK"_s));
    });
    W().sbInfo->click();
    EXPECT_EQ(lineVersion, u"1.0"_s);
}

TEST_F(OknaTest, PrintWindowOpensOnTheShownDayAndGivesTheListBack)
{
    // Nothing listed: nothing opens.
    W().sbDruk->click();

    ClickStop(u"Alfa"_s);
    ClickLine(10);
    ClickTab(W().tcGodziny, 1);
    const std::vector<std::string> saturday = DepartureTimes(W());
    // Recorded inside the handler, because the list is visible again by the time the click
    // returns.
    bool listHidden = false;
    QStringList checked;
    WhenModal([&](QWidget* modal) {
        auto* druk = qobject_cast<TfrmDruk*>(modal);
        ASSERT_NE(druk, nullptr);
        listHidden = !W().lbGodziny->isVisible();
        // All four boxes are looked at, so a second ticked day would show up in the list and fail
        // the comparison below.
        for (const char* name : {"cbRobocze", "cbSoboty", "cbNiedziele", "cbSwieta"})
            if (druk->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked())
                checked.append(QString::fromLatin1(name));
        druk->close();
    });
    W().sbDruk->click();
    EXPECT_TRUE(listHidden);
    EXPECT_EQ(checked, QStringList{u"cbSoboty"_s});
    EXPECT_TRUE(W().lbGodziny->isVisible());
    EXPECT_EQ(W().DayTab(), 1);
    EXPECT_EQ(DepartureTimes(W()), saturday);
    EXPECT_EQ(W().lbGodziny->count(), static_cast<int>(saturday.size()));
}

TEST_F(OknaTest, PrintWindowOpensOnADayWithoutDepartures)
{
    ClickStop(u"Alfa"_s);
    ClickLine(10);
    ClickTab(W().tcGodziny, 3);
    // The message is itself a row, so the list is not empty here. This differs from the case with
    // nothing listed, where the print window stays closed.
    ASSERT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
    bool opened = false;
    WhenModal([&](QWidget* modal) {
        opened = qobject_cast<TfrmDruk*>(modal) != nullptr;
        modal->close();
    });
    W().sbDruk->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Texts(W().lbGodziny), QStringList{u"Nie kursuje !"_s});
}

TEST_F(OknaTest, TheSearchWindowComesUpActiveBesideTheMainWindowTypingIntoTheStartList)
{
    QScreen* screen = W().screen();
    ASSERT_NE(screen, nullptr);
    W().resize(700, 560);
    W().move(screen->availableGeometry().topLeft() + QPoint(40, 40));
    QApplication::processEvents();
    W().sbSzukaj->click();
    auto* search = W().findChild<TfrmSzukaj*>();
    ASSERT_NE(search, nullptr);
    // A tool window counts as active while its owner is: ask the application.
    EXPECT_TRUE(QTest::qWaitFor([search] { return QApplication::activeWindow() == search; }));
    EXPECT_EQ(QApplication::focusWidget(), search->lbPrzystankiOd);
    // Its frame stands against a side of the main window's or, where the
    // screen has no room beside it, away from the departures as far as it
    // can (its height reckoned with a title bar and borders that are not
    // known before it is shown; tests/search has where); all of it on the screen.
    const QRect frame = search->frameGeometry();
    const QRect main = W().frameGeometry();
    const QRect departures(W().tcGodziny->mapToGlobal(QPoint(0, 0)), W().tcGodziny->size());
    QRect centred(QPoint(0, 0), frame.size());
    centred.moveCenter(main.center());
    EXPECT_TRUE(frame.left() == main.right() + 1 || frame.right() + 1 == main.left() ||
                frame.intersected(departures).width() < centred.intersected(departures).width())
        << frame.x() << "," << frame.y() << " beside " << main.x() << "," << main.y();
    EXPECT_TRUE(frame.intersects(main.adjusted(-1, -1, 1, 1)));
    EXPECT_TRUE(screen->availableGeometry().contains(frame));
    // Typing picks a start stop there, not in the main window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G);
    EXPECT_EQ(search->lbPrzystankiOd->SelectedRow(), search->lbPrzystankiOd->FindPrefix(u"Gamma"_s));
    EXPECT_EQ(W().lbPrzystanki->SelectedRow(), -1);
    search->close();
}
