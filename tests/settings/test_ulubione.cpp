// The favourite stops: kept in the store, shown in the menu "Ulubione
// przystanki" after its three fixed items, added from the stop list, removed
// through the removal window, and chosen from the menu to select a stop.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/listbox.h"
#include "platform/menutext.h"
#include "platform/namelistbox.h"
#include "platform/registry.h"
#include "platform/sorting.h"
#include "settings/ulubione.h"
#include "settings/ulubionemenu.h"
#include "settings/ulubioneprzystanki.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// The pieces of the main window that the favourites work with: the menu with
// its three fixed items and the sorted stop list.
class Favourites {
public:
    // The order matters: the fixed items and the filled stop list exist before UlubioneMenu
    // receives them, and Load comes last to append the stored favourites behind the separator. The
    // click handler captures this, so the object must stay at its address; the QMainWindow member
    // already rules out copying and moving it.
    Favourites(Registry& registry, const QStringList& stops)
    {
        miUlubione = window.menuBar()->addMenu(u"Ulubione przystanki"_s);
        miDodaj = miUlubione->addAction(u"Dodaj do ulubionych"_s);
        miUsun = miUlubione->addAction(u"Usuń z ulubionych..."_s);
        // The separator is the third action, at index 2. Captions and Entries rely on that and
        // take the favourites from index 3 on.
        miUlubione->addSeparator();
        lbPrzystanki = new NameListBox(&window);
        window.setCentralWidget(lbPrzystanki);
        SetStops(stops);
        // What the stop list's click handler saw selected, click by click.
        menu = new UlubioneMenu(
            *miUlubione, *lbPrzystanki, registry, [this] { clicks.append(SelectedStopName(*lbPrzystanki)); }, &window);
        QObject::connect(miDodaj, &QAction::triggered, menu, &UlubioneMenu::AddSelectedStop);
        QObject::connect(miUsun, &QAction::triggered, menu, &UlubioneMenu::RemoveChosen);
        menu->Load();
    }

    // The list takes its names as Windows-1250 bytes, so the UTF-8 text is converted first.
    void SetStops(QStringList stops)
    {
        std::vector<std::string> names;
        for (const QString& stop : stops)
            names.push_back(ToCp1250Strict(stop.toStdString(), "stop"));
        lbPrzystanki->SetNames(std::move(names), true);
    }

    // The name must match exactly one row, case included; a missing or doubled name fails the
    // test. The ASSERT leaves just this function, and the caller carries on after it.
    void SelectStop(const QString& name)
    {
        std::vector<int> found;
        for (int row = 0; row < lbPrzystanki->count(); ++row)
            if (lbPrzystanki->Text(row) == name)
                found.push_back(row);
        ASSERT_EQ(found.size(), 1U) << name.toStdString();
        lbPrzystanki->SelectRow(found.front());
    }

    // Goes the user's way: the selected row is what AddSelectedStop works from when the action
    // fires. Selecting a row here does not count as a click, so clicks stays empty.
    void Add(const QString& stop)
    {
        SelectStop(stop);
        miDodaj->trigger();
    }

    // The captions of the favourite entries, as the menu holds them.
    QStringList Captions() const
    {
        // These are the raw menu texts, where an "&" belonging to a name is still written in its
        // escaped form. Entries turns the same texts back into names.
        QStringList captions;
        const QList<QAction*> items = miUlubione->actions();
        for (qsizetype i = 3; i < items.size(); ++i)
            captions.append(items[i]->text());
        return captions;
    }

    // The names that the favourite entries show.
    QStringList Entries() const
    {
        QStringList names;
        const QList<QAction*> items = miUlubione->actions();
        for (qsizetype i = 3; i < items.size(); ++i)
            names.append(CaptionOfText(items[i]->text()));
        return names;
    }

    // Searches by the decoded name and passes over the fixed items, so a stop named like one of
    // them would not be confused with it. Returns null after recording a failure, since an ASSERT
    // cannot be used in a function that returns a value; callers check for null before triggering.
    QAction* Entry(const QString& name) const
    {
        for (QAction* item : miUlubione->actions())
            if (!item->isSeparator() && item != miDodaj && item != miUsun && CaptionOfText(item->text()) == name)
                return item;
        ADD_FAILURE() << "no entry " << name.toStdString();
        return nullptr;
    }

    QMainWindow window;
    QMenu* miUlubione = nullptr;
    QAction* miDodaj = nullptr;
    QAction* miUsun = nullptr;
    NameListBox* lbPrzystanki = nullptr;
    UlubioneMenu* menu = nullptr;
    QStringList clicks;
};

// The members depend on their order: path is built from dir, and registry from path. Destruction
// runs the other way, so the registry is gone before the directory is deleted.
class FavouritesTest : public ::testing::Test {
protected:
    // A second Registry on the same file shows what has been written there, not merely what the
    // registry under test remembers. Tests also use it to stand for the next run of the program.
    std::unique_ptr<Registry> Reopened() const { return Registry::InFile(path); }
    QStringList Stored() const { return Reopened()->ValueNames(u"Ulubione"_s); }

    TempDir dir;
    QString path = QString::fromStdString(dir.File("tramrok.ini"));
    std::unique_ptr<Registry> registry = Registry::InFile(path);
};

// Selects a favourite in the removal window as the user does.
void ClickFavourite(QWidget* window, const QString& name)
{
    // The click goes to the viewport because an item view receives its mouse events there and
    // visualItemRect is given in its coordinates. Nothing is scrolled, so the entry must already
    // be in view.
    auto* list = window->findChild<ListBox*>(u"lbUlubione"_s);
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

QStringList Items(const ListBox* list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items.append(list->item(row)->text());
    return items;
}

}  // namespace

// Building Favourites already runs Load, so this shows that reading an empty store creates neither
// the key nor the file. The file is looked for before Stored opens a second Registry on it.
TEST_F(FavouritesTest, FirstRunWritesNothingAndShowsOnlyTheFixedItems)
{
    Favourites f(*registry, {u"Rynek"_s});
    EXPECT_FALSE(registry->KeyExists(u"Ulubione"_s));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Stored().isEmpty());
    QStringList items;
    for (const QAction* item : f.miUlubione->actions())
        items.append(item->isSeparator() ? u"-"_s : item->text());
    EXPECT_EQ(items, (QStringList{u"Dodaj do ulubionych"_s, u"Usuń z ulubionych..."_s, u"-"_s}));
}

// The list in menu is the expected result for both the menu entries and the sorted store.
struct AddCase {
    const char* name;
    QStringList added;  // in this order
    QStringList menu;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

class AddTest : public FavouritesTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTest, MenuShowsTheStoreSorted)
{
    const AddCase& c = GetParam();
    QStringList stops = c.added;
    // SelectStop wants one row per name, so "SameStopTwice" must list Rynek once although it is
    // added twice. The comparison heeds case, so "Rynek" and "RYNEK" both remain as stops.
    stops.removeDuplicates();
    Favourites f(*registry, stops);
    for (const QString& stop : c.added)
        f.Add(stop);
    EXPECT_EQ(f.Entries(), c.menu);
    // The order in which the store returns its names is not part of the test, so they are sorted
    // before the comparison. The menu above is compared as it stands, because its order is what
    // the user sees.
    QStringList stored = Stored();
    SortNames(stored);
    EXPECT_EQ(stored, c.menu);
    EXPECT_TRUE(f.clicks.isEmpty());
}

// In "SameNameInCapitals" the second add is dropped because names are compared without case, and
// the spelling added first stays. "PolishLetters" needs Ł right after L: by code point Łąkowa
// would land behind Zamkowa. In "CaseIgnored" plain code points would put Śląska last, behind
// zielona. The lambda makes the case name part of the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Favourites, AddTest,
    ::testing::Values(AddCase{"One", {u"Rynek"_s}, {u"Rynek"_s}},
                      AddCase{"SameStopTwice", {u"Rynek"_s, u"Rynek"_s}, {u"Rynek"_s}},
                      AddCase{"SameNameInCapitals", {u"Rynek"_s, u"RYNEK"_s}, {u"Rynek"_s}},
                      AddCase{"ZBeforeA", {u"Zielona"_s, u"Armii Krajowej"_s}, {u"Armii Krajowej"_s, u"Zielona"_s}},
                      AddCase{"PolishLetters",
                              {u"Mickiewicza"_s, u"Łąkowa"_s, u"Lipowa"_s, u"Zamkowa"_s, u"Źródlana"_s, u"Żwirki"_s},
                              {u"Lipowa"_s, u"Łąkowa"_s, u"Mickiewicza"_s, u"Zamkowa"_s, u"Źródlana"_s, u"Żwirki"_s}},
                      AddCase{"CaseIgnored",
                              {u"zielona"_s, u"Śląska"_s, u"sosnowa"_s, u"Armii"_s},
                              {u"Armii"_s, u"sosnowa"_s, u"Śląska"_s, u"zielona"_s}}),
    [](const ::testing::TestParamInfo<AddCase>& p) { return std::string(p.param.name); });

// One favourite is stored first, so the test would also notice an add without a selection that
// overwrote or emptied the store.
TEST_F(FavouritesTest, AddWithNoStopSelectedChangesNothing)
{
    Favourites f(*registry, {u"Rynek"_s, u"Zielona"_s});
    f.Add(u"Zielona"_s);
    // Row -1 stands for no selection.
    f.lbPrzystanki->SelectRow(-1);
    f.miDodaj->trigger();
    EXPECT_EQ(Stored(), QStringList{u"Zielona"_s});
    EXPECT_EQ(f.Entries(), QStringList{u"Zielona"_s});
    // The store function refuses an empty name by itself, independently of the menu, and reports
    // that with false.
    EXPECT_FALSE(AddFavourite(*registry, QString()));
    EXPECT_EQ(Stored(), QStringList{u"Zielona"_s});
}

TEST_F(FavouritesTest, RemovalWindow)
{
    AddFavourite(*registry, u"Zielona"_s);
    AddFavourite(*registry, u"Łąkowa"_s);
    AddFavourite(*registry, u"Lipowa"_s);
    Favourites f(*registry, {});
    // The checks run inside the callback; without this flag a window that never opened would pass
    // the test unnoticed.
    bool seen = false;
    WhenModal([&](QWidget* modal) {
        seen = true;
        EXPECT_NE(qobject_cast<TfrmUlubione*>(modal), nullptr);
        EXPECT_EQ(modal->windowTitle(), u"Usuń z ulubionych"_s);
        EXPECT_EQ(modal->size(), QSize(362, 204));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        EXPECT_EQ(modal->minimumSize(), modal->maximumSize());
        EXPECT_EQ(modal->parentWidget(), &f.window);
        struct Control {
            QString name;
            QRect place;  // width 0: the label's size follows its text
            QString text;
        };
        for (const Control& c :
             {Control{u"Bevel1"_s, {0, 0, 361, 201}, {}},
              Control{u"Label1"_s, {8, 8, 0, 0}, u"Zaznacz, który przystanek usunąć z ulubionych:"_s},
              Control{u"lbUlubione"_s, {8, 24, 345, 129}, {}}, Control{u"BitBtn1"_s, {8, 160, 185, 33}, u"OK"_s},
              Control{u"BitBtn2"_s, {200, 160, 153, 33}, u"Anuluj"_s}}) {
            auto* control = modal->findChild<QWidget*>(c.name);
            ASSERT_NE(control, nullptr) << c.name.toStdString();
            EXPECT_EQ(control->pos(), c.place.topLeft()) << c.name.toStdString();
            // Label1 is given width 0, so its position is checked but its size is not.
            if (c.place.width() > 0) {
                EXPECT_EQ(control->size(), c.place.size()) << c.name.toStdString();
            }
            if (auto* label = qobject_cast<QLabel*>(control)) {
                EXPECT_EQ(label->text(), c.text);
            }
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                EXPECT_EQ(button->text(), c.text);
                EXPECT_FALSE(button->icon().isNull());
            }
        }
        auto* list = modal->findChild<ListBox*>(u"lbUlubione"_s);
        ASSERT_NE(list, nullptr);
        // They were added as Zielona, Łąkowa, Lipowa, so the window sorts them as the menu does.
        EXPECT_EQ(Items(list), (QStringList{u"Lipowa"_s, u"Łąkowa"_s, u"Zielona"_s}));
        // Nothing is selected beforehand, so pressing OK straight away removes nothing.
        EXPECT_EQ(list->SelectedRow(), -1);
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 13);
        ClickButton(modal, u"Anuluj"_s);
    });
    f.miUsun->trigger();
    EXPECT_TRUE(seen);
}

// The close function is the way the user leaves the window, and left is what must then remain in
// both the menu and the store, in sorted order.
struct RemoveCase {
    const char* name;
    const char* selected;  // the favourite clicked in the window; none when null
    std::function<void(QWidget*)> close;
    QStringList left;
};
void PrintTo(const RemoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class RemoveTest : public FavouritesTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, OnlyOkWithASelectionRemoves)
{
    const RemoveCase& c = GetParam();
    AddFavourite(*registry, u"Rynek"_s);
    AddFavourite(*registry, u"Lipowa"_s);
    Favourites f(*registry, {u"Lipowa"_s, u"Rynek"_s});
    // The callback is set up before the action is triggered, because the window is modal and has
    // to be answered while it is open.
    WhenModal([&c](QWidget* modal) {
        if (c.selected)
            ClickFavourite(modal, QString::fromUtf8(c.selected));
        c.close(modal);
    });
    f.miUsun->trigger();
    EXPECT_EQ(f.Entries(), c.left);
    QStringList stored = Stored();
    SortNames(stored);
    EXPECT_EQ(stored, c.left);
}

// The last three cases select a favourite and then leave without OK, so a selection alone must not
// remove anything. With OK and "Rynek" selected, just "Lipowa" is left.
INSTANTIATE_TEST_SUITE_P(
    Favourites, RemoveTest,
    ::testing::Values(
        RemoveCase{"OkWithSelection", "Rynek", [](QWidget* w) { ClickButton(w, u"OK"_s); }, {u"Lipowa"_s}},
        RemoveCase{
            "OkWithNothingSelected", nullptr, [](QWidget* w) { ClickButton(w, u"OK"_s); }, {u"Lipowa"_s, u"Rynek"_s}},
        RemoveCase{"Anuluj", "Rynek", [](QWidget* w) { ClickButton(w, u"Anuluj"_s); }, {u"Lipowa"_s, u"Rynek"_s}},
        RemoveCase{"CloseBox", "Rynek", [](QWidget* w) { w->close(); }, {u"Lipowa"_s, u"Rynek"_s}},
        RemoveCase{
            "Escape", "Lipowa", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, {u"Lipowa"_s, u"Rynek"_s}}),
    [](const ::testing::TestParamInfo<RemoveCase>& p) { return std::string(p.param.name); });

TEST_F(FavouritesTest, RemovalWindowHandsBackTheChosenName)
{
    AddFavourite(*registry, u"Rynek"_s);
    // The string starts with text in it, so the check after construction proves that the
    // constructor empties it. The window writes its result into this variable, which is therefore
    // declared first and outlives it.
    QString chosen = u"left over"_s;
    TfrmUlubione window(nullptr, chosen, *registry);
    EXPECT_TRUE(chosen.isEmpty());
    WhenModal([](QWidget* modal) {
        ClickFavourite(modal, u"Rynek"_s);
        ClickButton(modal, u"OK"_s);
    });
    window.exec();
    EXPECT_EQ(chosen, u"Rynek"_s);
    // The window itself removes nothing.
    EXPECT_EQ(Stored(), QStringList{u"Rynek"_s});
}

TEST_F(FavouritesTest, FavouriteSelectsTheFirstStopBeginningWithItAndActsAsAClick)
{
    // "Rynek" and "Ogrodowa" have left the stop file; "Rynek Dolny" and
    // "Rynek Górny" begin with "Rynek".
    for (const QString& name : {u"Rynek"_s, u"ZIELONA"_s, u"Ogrodowa"_s})
        AddFavourite(*registry, name);
    // Rynek Górny is given before Rynek Dolny, but the list is sorted, so the first row beginning
    // with "Rynek" is Rynek Dolny.
    Favourites f(*registry, {u"Rynek Górny"_s, u"Zielona"_s, u"Rynek Dolny"_s, u"Lipowa"_s});

    // Entry has already recorded the failure when it returns null, so a missing entry is simply
    // skipped.
    auto choose = [&f](const QString& name) {
        QAction* entry = f.Entry(name);
        if (entry)
            entry->trigger();
    };
    choose(u"Rynek"_s);
    EXPECT_EQ(SelectedStopName(*f.lbPrzystanki), u"Rynek Dolny"_s);
    // The stop is spelled "Zielona", so the prefix is matched without regard to case.
    choose(u"ZIELONA"_s);
    EXPECT_EQ(SelectedStopName(*f.lbPrzystanki), u"Zielona"_s);
    // No stop begins with it: nothing happens.
    choose(u"Ogrodowa"_s);
    EXPECT_EQ(SelectedStopName(*f.lbPrzystanki), u"Zielona"_s);
    // Two records for three choices: the one without a match made no click. The handler notes the
    // selection it finds, so the new row must be selected before the handler is called.
    EXPECT_EQ(f.clicks, (QStringList{u"Rynek Dolny"_s, u"Zielona"_s}));
    // It stays a favourite until the user removes it.
    EXPECT_EQ(f.Entries(), (QStringList{u"Ogrodowa"_s, u"Rynek"_s, u"ZIELONA"_s}));
}

class NameTest : public FavouritesTest, public ::testing::WithParamInterface<QString> {};

TEST_P(NameTest, SurvivesAddMenuAndRemoval)
{
    const QString name = GetParam();
    Favourites f(*registry, {name, u"Inny"_s});
    f.Add(name);
    EXPECT_EQ(Stored(), QStringList{name});

    // The entry shows the name itself: no accelerator is taken from an "&".
    EXPECT_EQ(f.Captions(), QStringList{MenuCaption(name)});
    EXPECT_EQ(f.Entries(), QStringList{name});
    // Qt reads a single "&" as the mark of an accelerator and "&&" as a plain ampersand. An empty
    // sequence shows that no mark is left in the caption. value(0) gives an empty string if there
    // is no entry, where indexing would be out of range.
    EXPECT_TRUE(QKeySequence::mnemonic(f.Captions().value(0)).isEmpty());

    // Add left this name selected. Moving to "Inny" first means that the click below records the
    // name only if the entry really selects its stop again.
    f.SelectStop(u"Inny"_s);
    QAction* entry = f.Entry(name);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(f.clicks, QStringList{name});

    WhenModal([name](QWidget* modal) {
        auto* list = modal->findChild<ListBox*>(u"lbUlubione"_s);
        // The window lists the bare name, without the escaping that the menu needs.
        EXPECT_EQ(Items(list), QStringList{name});
        ClickFavourite(modal, name);
        ClickButton(modal, u"OK"_s);
    });
    f.miUsun->trigger();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_TRUE(f.Entries().isEmpty());
}

// The names hold characters that often have a meaning of their own in settings files or menus:
// slashes, "=", "%", ";", "#", "@", quotes, brackets, "&", and leading, trailing or doubled
// spaces. No name generator is given, so the cases are numbered 0 to 9.
INSTANTIATE_TEST_SUITE_P(Favourites, NameTest,
                         ::testing::Values(u"Plac/Targowy"_s, u"Dworzec\\PKP"_s, u"Osiedle A=B"_s, u"100% Zieleni"_s,
                                           u"  Dwie  spacje "_s, u"Kowalski & Syn"_s, u"&&"_s, u"Ś&więtokrzyska"_s,
                                           u"Żółta Łąka"_s, u"\"Pod Dębem\"; róg, ul. @Nowej #2 [bis]"_s));

TEST_F(FavouritesTest, FavouritesLastUntilTheNextRun)
{
    {
        Favourites f(*registry, {u"Zielona"_s, u"Łąkowa"_s, u"Plac/Targowy"_s});
        f.Add(u"Zielona"_s);
        f.Add(u"Łąkowa"_s);
        f.Add(u"Plac/Targowy"_s);
    }
    // The fixture's registry is still open here, so whatever this one reads must have reached the
    // file without waiting for the first to be destroyed.
    const auto next = Reopened();
    // The stop list is empty, yet the favourites appear: the menu shows them whether or not such a
    // stop exists.
    Favourites f(*next, {});
    EXPECT_EQ(f.Entries(), (QStringList{u"Łąkowa"_s, u"Plac/Targowy"_s, u"Zielona"_s}));
}

TEST_F(FavouritesTest, MenuReloadReplacesTheEntries)
{
    Favourites f(*registry, {});
    AddFavourite(*registry, u"Rynek"_s);
    // AddFavourite changes the store behind the menu's back, so the menu has to be reloaded. The
    // second Load would show "Rynek" twice if the old entries were not taken out first.
    f.menu->Load();
    f.menu->Load();
    EXPECT_EQ(f.Entries(), QStringList{u"Rynek"_s});
    // Removal ignores case too: "RYNEK" takes away the stored "Rynek".
    RemoveFavourite(*registry, u"RYNEK"_s);
    f.menu->Load();
    EXPECT_TRUE(f.Entries().isEmpty());
    // Reloading leaves the two actions and the separator in place.
    EXPECT_EQ(f.miUlubione->actions().size(), 3);
}

TEST_F(FavouritesTest, FavouritesTheStoreCannotKeepStayForTheRunAndAreSaidOnce)
{
    // A folder where the store's file should be.
    std::filesystem::create_directory(dir.File("tramrok.ini"));
    const auto failing = Registry::InFile(path);
    Favourites f(*failing, {u"Rynek"_s, u"Zielona"_s, u"Łąkowa"_s});
    QStringList boxes;
    // A repeating timer answers however many message boxes appear, so a second one would be
    // counted instead of blocking the test. It also ticks while the removal window is open, but
    // the cast lets it act on message boxes alone.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.append(box->text());
            box->accept();
        }
    });
    answer.start(5);
    f.Add(u"Zielona"_s);
    f.Add(u"Rynek"_s);
    // Runs the event loop for about four ticks of the timer, so that a box shown late is still
    // caught and counted.
    QTest::qWait(20);
    // Both adds fail to reach the file, but just the first is reported, which is why the text
    // names Zielona. The ASSERT protects the boxes[0] below.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(
        u"Nie można zapisać ustawień w pliku „%1”: w tym miejscu jest folder, nie plik."_s.arg(path)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(u"Przystanek „Zielona” zostaje w ulubionych do końca pracy programu"_s));
    EXPECT_EQ(f.Entries(), (QStringList{u"Rynek"_s, u"Zielona"_s}));

    // The removal window lists them, and one removed is gone from the menu
    // without a write to the store.
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(Items(modal->findChild<ListBox*>(u"lbUlubione"_s)), (QStringList{u"Rynek"_s, u"Zielona"_s}));
        ClickFavourite(modal, u"Rynek"_s);
        ClickButton(modal, u"OK"_s);
    });
    f.miUsun->trigger();
    EXPECT_EQ(f.Entries(), QStringList{u"Zielona"_s});
    // Removing a favourite held in memory raises no further message.
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(FavouritesTest, TheBackupOfAStoreItCannotFullyReadIsNamedOnce)
{
    // A store in Windows-1250 with a comment, as an older version or a hand
    // left it: its favourite is read, and the first change names the backup.
    {
        // The inner block closes the file, so its bytes are on disk before Favourites loads the
        // menu.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes A3 and B9 are "Ł" and "ą" in Windows-1250, which makes the entry "Łąkowa".
        file.write("; ulubione\n[2.0]\nUlubione\\1\\name=\xA3\xB9kowa\nUlubione\\1\\data=dword:0\nUlubione\\size=1\n");
    }
    Favourites f(*registry, {u"Rynek"_s, u"Zielona"_s, u"Łąkowa"_s});
    EXPECT_EQ(f.Entries(), QStringList{u"Łąkowa"_s});
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The object name is recorded with the text, so the check below can tell this notice
            // from other message boxes.
            boxes.append(box->objectName() + u": "_s + box->text());
            box->accept();
        }
    });
    answer.start(5);
    f.Add(u"Rynek"_s);
    f.Add(u"Zielona"_s);
    QTest::qWait(20);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(
        u"StoreNotice: Plik ustawień „%1” zawierał zapisy, których program nie rozumie."_s.arg(path)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(u"„%1.bak”."_s.arg(path))) << boxes[0].toStdString();
    // The favourite from the old file survives the rewriting and stands beside the two new ones.
    EXPECT_EQ(Stored(), (QStringList{u"Łąkowa"_s, u"Rynek"_s, u"Zielona"_s}));
}
