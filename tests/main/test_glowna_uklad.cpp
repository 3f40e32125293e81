// The main window's form: its controls, texts, hints, fonts, menu, glyphs and
// pictures, its size and place, and the layout on resize.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include "main/glowna_reguly.h"
#include "platform/zoom.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class FormTest : public GlownaTest {
protected:
    template <typename T>
    T* Control(const QString& name)
    {
        // The search goes through all levels below the window and matches both the object name and
        // the type. A missing control is reported but the test goes on, so a caller that cannot
        // bear a null pointer must check the result itself.
        T* control = W().findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // Resizes the window to an outer size, frame included.
    void ResizeOuter(int width, int height)
    {
        // resize takes the size without the frame, so the frame's share is subtracted first. With
        // a frame adding 8 to the width, an outer 1000 becomes an inner 992.
        const QSize frame = W().frameGeometry().size() - W().geometry().size();
        W().resize(width - frame.width(), height - frame.height());
        // Lets the resize and the layout that follows from it finish before the caller measures
        // anything.
        QApplication::processEvents();
    }
};

// Describes one control as the form must hold it. Empty braces for the hint mean that no tooltip
// may be set, since a null and an empty QString compare equal.
struct ControlCase {
    const char* name;
    const char* kind;    // class name
    const char* parent;  // objectName of the parent
    // Compared for QLabel controls alone; for the other kinds this value is ignored.
    QString text;        // of a label
    QString hint;
};

class ControlTest : public FormTest, public ::testing::WithParamInterface<ControlCase> {};

}  // namespace

TEST_P(ControlTest, NamedKindParentTextAndHint)
{
    const ControlCase& c = GetParam();
    QWidget* control = Control<QWidget>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr);
    // inherits also accepts a class derived from the named one; the real class name is printed if
    // the check fails.
    EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
    QWidget* parent = control->parentWidget();
    // Contents of a tab control lie on its page.
    if (parent && parent->objectName() == u"page"_s)
        parent = parent->parentWidget();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->objectName(), QString::fromLatin1(c.parent));
    if (auto* label = qobject_cast<QLabel*>(control)) {
        EXPECT_EQ(label->text(), c.text);
    }
    EXPECT_EQ(control->toolTip(), c.hint);
}

// Labels with an empty text here, such as labLinia or labInfo, are the ones that stay blank as
// long as no stop has been clicked. The control's name doubles as the test's name, so each may be
// listed once.
INSTANTIATE_TEST_SUITE_P(
    Form, ControlTest,
    ::testing::Values(
        ControlCase{"panGorny", "QFrame", "client", {}, {}}, ControlCase{"Panel3", "QFrame", "panGorny", {}, {}},
        ControlCase{"sbSzukaj", "QToolButton", "Panel3", {}, u"Szukaj połączenia"_s},
        ControlCase{"sbSpowrotem", "QToolButton", "Panel3", {}, u"Ustaw na tym samym przystanku w drugą stronę"_s},
        ControlCase{"sbGodzina", "QToolButton", "Panel3", {}, u"Podświetl godzinę najbliższego kursu"_s},
        ControlCase{"sbDruk", "QToolButton", "Panel3", {}, {}},
        ControlCase{"Label7", "QLabel", "panGorny", u"Linia:"_s, {}},
        ControlCase{"labLinia", "QLabel", "panGorny", {}, u"Nazwa aktualnie wybranej linii"_s},
        ControlCase{"labKierunek", "QLabel", "panGorny", {}, u"Przystanek początkowy - końcowy"_s},
        ControlCase{"labOpis", "QLabel", "panGorny", {}, u"Trasa przejazdu"_s},
        ControlCase{"Panel2", "QFrame", "panGorny", {}, {}},
        ControlCase{"sbKolory", "QToolButton", "Panel2", {}, u"Ustawienia kolorów"_s},
        ControlCase{"sbPomoc", "QToolButton", "Panel2", {}, u"Pomoc do programu"_s},
        ControlCase{"sbInfo", "QToolButton", "Panel2", {}, {}},
        ControlCase{"sbWyjscie", "QToolButton", "Panel2", {}, u"Koniec pracy programu"_s},
        ControlCase{"panLewy", "QFrame", "client", {}, {}},
        ControlCase{"Label5", "QLabel", "panLewy", u"Przystanki:"_s, {}},
        ControlCase{"lbPrzystanki", "NameListBox", "panLewy", {}, {}},
        ControlCase{"panSrodkowy", "QFrame", "client", {}, {}},
        ControlCase{"Label6", "QLabel", "panSrodkowy", u"Przystanek:"_s, {}},
        ControlCase{"labPrzystanek", "QLabel", "panSrodkowy", {}, u"Nazwa wybranego przystanku"_s},
        ControlCase{"tcGodziny", "TabControl", "panSrodkowy", {}, {}},
        ControlCase{"lbGodziny", "ListBox", "tcGodziny", {}, {}},
        ControlCase{"Label2", "QLabel", "panSrodkowy", u"Linie na przystanku:"_s, {}},
        ControlCase{"lbLinie", "ListBox", "panSrodkowy", {}, {}},
        ControlCase{"Label3", "QLabel", "panSrodkowy", u"Uwagi:"_s, {}},
        ControlCase{"Memo", "QPlainTextEdit", "panSrodkowy", {}, {}},
        ControlCase{"panPrawy", "QFrame", "client", {}, {}},
        ControlCase{"Label1", "QLabel", "panPrawy", u"Trasa przejazdu:"_s, {}},
        ControlCase{"tcTrasa", "TabControl", "panPrawy", {}, {}}, ControlCase{"labInfo", "QLabel", "tcTrasa", {}, {}},
        ControlCase{"lbTrasa", "ListBox", "tcTrasa", {}, {}}),
    [](const ::testing::TestParamInfo<ControlCase>& p) { return std::string(p.param.name); });

TEST_F(FormTest, PlacesAndSizesOfTheDesign)
{
    // The client area under the menu is 800 × 534 until the user resizes the window.
    EXPECT_EQ(W().centralWidget()->size(), QSize(800, 534));
    // geometry() counts from the control's parent. The buttons of Panel3 and Panel2 can therefore
    // have similar numbers, such as 8 and 16, although they sit at opposite ends of the top panel.
    const std::vector<std::pair<const char*, QRect>> places{
        {"sbSzukaj", QRect(8, 8, 25, 25)},       {"sbSpowrotem", QRect(39, 8, 26, 25)},
        {"sbGodzina", QRect(72, 8, 25, 25)},     {"sbDruk", QRect(104, 8, 25, 25)},
        {"sbKolory", QRect(16, 8, 25, 25)},      {"sbPomoc", QRect(48, 8, 25, 25)},
        {"sbInfo", QRect(80, 8, 25, 25)},        {"sbWyjscie", QRect(120, 8, 25, 25)},
        {"labPrzystanek", QRect(8, 14, 273, 22)}};
    for (const auto& [name, rect] : places)
        EXPECT_EQ(Control<QWidget>(QString::fromLatin1(name))->geometry(), rect) << name;
    // Only the corner is fixed for these; their sizes are left open here.
    const std::vector<std::pair<const char*, QPoint>> corners{
        {"Label7", QPoint(176, 8)},   {"labLinia", QPoint(224, 8)}, {"labKierunek", QPoint(304, 8)},
        {"labOpis", QPoint(304, 24)}, {"Label6", QPoint(112, 0)},   {"tcGodziny", QPoint(8, 40)},
        {"panGorny", QPoint(0, 0)},   {"panLewy", QPoint(0, 40)}};
    for (const auto& [name, corner] : corners)
        EXPECT_EQ(Control<QWidget>(QString::fromLatin1(name))->pos(), corner) << name;
    for (const char* name : {"Label2", "lbLinie", "Label3", "Memo"})
        EXPECT_EQ(Control<QWidget>(QString::fromLatin1(name))->x(), 8) << name;

    // With a height of 41 the top panel covers rows 0 to 40, so it shares row 40 with the panels
    // that begin there.
    EXPECT_EQ(W().panGorny->height(), 41);
    EXPECT_EQ(W().Panel3->geometry(), QRect(1, 1, 136, 39));
    EXPECT_EQ(W().Panel2->width(), 152);
    // QRect's right() is the last column inside, x + width - 1. In a top panel 800 wide the last
    // column is 799, and Panel2 must end at 798, leaving one column free.
    EXPECT_EQ(W().Panel2->geometry().right(), W().panGorny->width() - 2);
    EXPECT_EQ(W().panSrodkowy->y(), 40);
    EXPECT_EQ(W().panPrawy->y(), 40);
    // The side panels are filled by their captions and lists.
    EXPECT_EQ(W().Label5->geometry(), QRect(0, 0, W().panLewy->width(), 14));
    // The caption takes the first 14 rows and the list all that remain, so the two together fill
    // the panel without a gap.
    EXPECT_EQ(W().lbPrzystanki->geometry(), QRect(0, 14, W().panLewy->width(), W().panLewy->height() - 14));
    EXPECT_EQ(W().Label1->geometry(), QRect(0, 0, W().panPrawy->width(), 20));
    EXPECT_EQ(W().tcTrasa->geometry(), QRect(0, 20, W().panPrawy->width(), W().panPrawy->height() - 20));
    EXPECT_EQ(W().tcTrasa->TabBar()->height(), 25);
    // The line of information lies under the route list within the same tab control, with the same
    // width.
    EXPECT_GE(W().labInfo->y(), W().lbTrasa->geometry().bottom());
    EXPECT_EQ(W().labInfo->width(), W().lbTrasa->width());
}

TEST_F(FormTest, FontsItemHeightsAndSettings)
{
    EXPECT_EQ(W().font().pixelSize(), 11);
    EXPECT_EQ(W().Label7->font().pixelSize(), 19);
    // Caption and value share a size and differ in weight: "Linia:" is plain, the line's name
    // beside it bold.
    EXPECT_FALSE(W().Label7->font().bold());
    EXPECT_EQ(W().labLinia->font().pixelSize(), 19);
    EXPECT_TRUE(W().labLinia->font().bold());
    EXPECT_EQ(W().labPrzystanek->font().pixelSize(), 16);
    EXPECT_TRUE(W().labPrzystanek->font().bold());
    EXPECT_TRUE(W().labPrzystanek->alignment().testFlag(Qt::AlignHCenter));

    EXPECT_EQ(W().lbPrzystanki->ItemHeight(), 13);
    EXPECT_EQ(W().lbLinie->ItemHeight(), 13);
    // The two lists drawn by the window itself have entries 16 high, the height of the route
    // pictures; the lists of names use 13.
    EXPECT_EQ(W().lbGodziny->ItemHeight(), 16);
    EXPECT_EQ(W().lbTrasa->ItemHeight(), 16);
    // The cursor is read from the viewport, the part of an item view that lies under the mouse.
    EXPECT_EQ(W().lbLinie->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(W().lbTrasa->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(W().Memo->isReadOnly());
    // The order counts as well as the texts, since the tabs are chosen by index: 0 is working
    // days, 1 Saturdays, 2 Sundays and 3 holidays.
    EXPECT_EQ(TabTexts(W().tcGodziny), (QStringList{u"Robocze"_s, u"Soboty"_s, u"Niedziele"_s, u"Św"_s}));
    EXPECT_EQ(W().tcGodziny->CurrentIndex(), 0);
    // The design's single variant tab is removed at creation.
    EXPECT_EQ(W().tcTrasa->Count(), 0);
    EXPECT_EQ(W().windowTitle(), u"Trambor Komunikacji Miejskiej v.2.1"_s);
    EXPECT_FALSE(W().windowIcon().isNull());
}

TEST_F(FormTest, TheZoomIsChosenInTheMenuAndKeptInTheStore)
{
    QStringList steps;
    for (const QAction* step : W().miZoom->actions())
        steps.append(step->text());
    EXPECT_EQ(steps, (QStringList{u"100 %"_s, u"125 %"_s, u"150 %"_s, u"200 %"_s}));
    QString notice;
    // Must be in place before the menu item is triggered: the notice is modal, and closing it here
    // is what lets the test go on.
    WhenModal([&notice](QWidget* box) {
        notice = qobject_cast<QMessageBox*>(box)->text();
        box->close();
    });
    // Index 2 is the third step, 150 %.
    W().miZoom->actions()[2]->trigger();
    EXPECT_EQ(notice, u"Powiększenie 150 % obowiązuje od następnego uruchomienia programu."_s);
    EXPECT_EQ(ZoomOf(W().Store()), 150);
    // The menu shows what the store holds when it opens.
    emit W().miZoom->aboutToShow();
    EXPECT_TRUE(W().miZoom->actions()[2]->isChecked());
    EXPECT_FALSE(W().miZoom->actions()[0]->isChecked());
    // A zoom kept in the store counts for the next start, as the notice says, so 150 % is not left
    // behind.
    SetZoom(W().Store(), 100);
}

TEST_F(FormTest, TheMenu)
{
    ASSERT_EQ(W().menuBar(), W().MainMenu1);
    EXPECT_EQ(W().MainMenu1->objectName(), u"MainMenu1"_s);
    QStringList top;
    for (const QAction* item : W().MainMenu1->actions()) {
        top.append(item->text());
        // Enter after F10 opens only menus: an item of the bar itself could
        // not be chosen without a mouse.
        EXPECT_NE(item->menu(), nullptr) << item->text().toStdString();
    }
    EXPECT_EQ(top,
              (QStringList{u"Linie"_s, u"Ulubione przystanki"_s, u"Przystanek"_s, u"Podróż"_s, u"Powiększenie"_s}));
    // The stop's menu, reached by F10 and the arrows: its poster and its departure board.
    EXPECT_EQ(W().miPrzystanek->actions(), (QList<QAction*>{W().miPlakat, W().miBoard}));
    EXPECT_EQ(W().miBoard->text(), u"Odjazdy z przystanku…"_s);
    EXPECT_EQ(W().miBoard->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(W().miPodrozMenu->actions(), (QList<QAction*>{W().miPodroz}));
    EXPECT_EQ(W().miPodroz->text(), u"Zaplanuj podróż…"_s);
    EXPECT_EQ(W().miPodroz->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(W().miLinie->menuAction()->toolTip(), u"Lista wszystkich linii"_s);
    const QList<QAction*> favourites = W().miUlubione->actions();
    // The entries are read by index below, so the test stops here if the count is different.
    ASSERT_EQ(favourites.size(), 3);
    EXPECT_EQ(favourites[0], W().miDodaj);
    EXPECT_EQ(W().miDodaj->text(), u"Dodaj do ulubionych"_s);
    EXPECT_EQ(favourites[1], W().miUsun);
    EXPECT_EQ(W().miUsun->text(), u"Usuń z ulubionych..."_s);
    EXPECT_EQ(favourites[2], W().N1);
    EXPECT_TRUE(W().N1->isSeparator());
    // The entries of the lines menu are made by Fill, which the test calls itself before counting
    // them.
    W().miLinie->Fill();
    EXPECT_EQ(W().miLinie->actions().size(), 5);
}

TEST_F(FormTest, FlatSpeedButtonsWithTheirGlyphs)
{
    for (QToolButton* button : {W().sbSzukaj, W().sbSpowrotem, W().sbGodzina, W().sbDruk, W().sbKolory, W().sbPomoc,
                                W().sbInfo, W().sbWyjscie}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->autoRaise());
        // Only sbGodzina may stay pressed: it switches a highlight on and off, while the others
        // start an action with each click.
        EXPECT_EQ(button->isCheckable(), button == W().sbGodzina);
        const QImage normal = button->icon().pixmap(16, QIcon::Normal).toImage();
        const QImage disabled = button->icon().pixmap(16, QIcon::Disabled).toImage();
        // Guards the comparison below, which an empty picture could pass without any glyph being
        // there.
        ASSERT_FALSE(normal.isNull());
        EXPECT_NE(normal, disabled);
    }
    // The state before any stop is chosen: there is no opposite direction to turn to, and the
    // highlight is off.
    EXPECT_FALSE(W().sbSpowrotem->isEnabled());
    EXPECT_FALSE(W().sbGodzina->isChecked());
}

TEST_F(FormTest, TheTwoRoutePictures)
{
    for (const QPixmap& picture : W().ImageList)
        EXPECT_EQ(picture.size(), QSize(16, 16));
    // The same order as in the drawing of the route: picture 0 for a stop along the way, picture 1
    // for the last one.
    const QImage stop = W().ImageList[0].toImage();
    const QImage last = W().ImageList[1].toImage();
    // Black on a transparent background; the stop's line runs the whole height, the last stop's ends in an arrow.
    EXPECT_EQ(stop.pixelColor(8, 8), QColor(Qt::black));
    EXPECT_EQ(stop.pixelColor(8, 15), QColor(Qt::black));
    // For the background only the alpha value is checked, as the colour of a fully transparent
    // pixel does not show.
    EXPECT_EQ(stop.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(last.pixelColor(8, 2), QColor(Qt::black));
    EXPECT_EQ(last.pixelColor(5, 9), QColor(Qt::black));  // the arrowhead is wider than the line
    EXPECT_EQ(stop.pixelColor(5, 3).alpha(), 0);
    EXPECT_EQ(last.pixelColor(1, 15).alpha(), 0);
}

TEST_F(FormTest, PlacedAtTheCentreOfTheDesktop)
{
    // The available geometry leaves out taskbars and the like, so the centre is that of the usable
    // area.
    const QRect available = W().screen()->availableGeometry();
    const QPoint offset = W().frameGeometry().center() - available.center();
    // One pixel is allowed for rounding: 101 spare columns can only be split into 50 and 51.
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(FormTest, AThousandPixelWideWindow)
{
    ResizeOuter(1000, 700);
    // The numbers below hold for an outer width of exactly 1000, so the test stops if the window
    // system granted another one.
    ASSERT_EQ(W().frameGeometry().width(), 1000);
    EXPECT_EQ(W().panGorny->width(), 991);
    // One free column separates the panels: the left one ends before 257 and the next begins at
    // 258; that one ends before 258 + 397 = 655 and the right one begins at 656.
    EXPECT_EQ(W().panLewy->geometry(), QRect(0, 40, 257, 614));
    EXPECT_EQ(W().panSrodkowy->geometry(), QRect(258, 40, 397, 614));
    EXPECT_EQ(W().panPrawy->geometry(), QRect(656, 40, 337, 614));

    // The vertical places come from the layout rule itself. It takes the outer size and the real
    // heights of the two captions, which depend on the font, so no fixed numbers are written here.
    const UkladGlowna u = FormLayoutFor(1000, 700, W().Label2->height(), W().Label3->height());
    // 382 is the panel's width of 397 less 8 on the left and 7 on the right.
    EXPECT_EQ(W().tcGodziny->geometry(), QRect(8, 40, 382, u.tcGodzinyHeight));
    EXPECT_EQ(W().Label2->y(), u.label2Top);
    EXPECT_EQ(W().lbLinie->geometry(), QRect(8, u.lbLinieTop, 382, u.lbLinieHeight));
    EXPECT_EQ(W().Label3->y(), u.label3Top);
    EXPECT_EQ(W().Memo->geometry(), QRect(8, u.memoTop, 382, u.memoHeight));
    // Without marks a column is 60 wide, so the number of columns is the list's width divided by
    // 60, rounded down.
    EXPECT_EQ(W().lbGodziny->Columns(), W().lbGodziny->width() / 60);
    // Label6 and labPrzystanek keep their design place.
    EXPECT_EQ(W().labPrzystanek->geometry(), QRect(8, 14, 273, 22));
    EXPECT_EQ(W().Label6->pos(), QPoint(112, 0));
}

TEST_F(FormTest, TheSmallestSizeIs300By300)
{
    // Asks for less than the minimum; the window must stop at 300 each way, measured with its
    // frame.
    ResizeOuter(100, 100);
    EXPECT_GE(W().frameGeometry().width(), 300);
    EXPECT_GE(W().frameGeometry().height(), 300);
    ResizeOuter(300, 300);
    // The minimum itself can be reached exactly, so the limit is not set higher than 300.
    EXPECT_EQ(W().frameGeometry().size(), QSize(300, 300));
    EXPECT_EQ(W().panLewy->width(), 75);
}

namespace {

// Notes whether the window's updates were on when a control was moved.
class UpdatesSpy : public QObject {
public:
    // The watched control only gets an event filter; the window is kept as a plain pointer and has
    // to outlive the spy.
    UpdatesSpy(QWidget* window, QWidget* watched) : m_window(window) { watched->installEventFilter(this); }
    // One value per resize event of the watched control, in the order they arrived.
    std::vector<bool> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees the event before the control does, so the state noted is the one in force
        // while the layout is setting sizes.
        if (event->type() == QEvent::Resize)
            seen.push_back(m_window->updatesEnabled());
        // False passes the event on, so the control still handles its resize as usual.
        return false;
    }

private:
    QWidget* m_window;
};

}  // namespace

TEST_F(FormTest, TheLayoutRunsWithUpdatesSuspended)
{
    UpdatesSpy spy(&W(), W().panSrodkowy);
    ResizeOuter(900, 600);
    // Without a single resize the loop below would have nothing to check and the test would pass
    // for no reason.
    ASSERT_FALSE(spy.seen.empty());
    for (const bool on : spy.seen)
        EXPECT_FALSE(on);
    // The updates must be on again once the layout is done, otherwise the window would stop
    // repainting.
    EXPECT_TRUE(W().updatesEnabled());
}

namespace {

// A line of all ten variants, each serving the whole route 1 2 3.
Network TenVariantNetwork()
{
    Network network;
    network.stops = {MakeStop(1, "Alfa", {60}), MakeStop(2, "Beta", {60}), MakeStop(3, "Gamma", {60})};
    // Every variant gets the same running times 0, 2 and 4, one for each of the three stops, so
    // none of them skips a stop.
    LineData line = MakeLine(60, {1, 2, 3}, std::vector<std::vector<std::int32_t>>(kVariantRows, {0, 2, 4}));
    // Each variant gets one departure of its own, variant v at v minutes past 6, so that all ten
    // are in use: 6:00 for the first, 6:09 for the last.
    for (int v = 0; v < kVariantRows; ++v)
        line.departures[0].push_back(At(6, v, static_cast<std::uint8_t>(v)));
    network.lines = {line};
    return network;
}

// Gives the window a small network of its own in place of the one the other tests share.
class TenVariantTest : public GlownaTest {
protected:
    TenVariantTest() : GlownaTest(TenVariantNetwork()) {}
};

}  // namespace

TEST_F(TenVariantTest, AllTenVariantTabsFitThePanelAtTheDefaultSize)
{
    ClickStop(u"Beta"_s);
    // The network has a single line, so it is the first row of the lines list.
    ClickRow(W().lbLinie, 0);
    QApplication::processEvents();
    QTabBar* bar = W().tcTrasa->TabBar();
    // Checked first, because with fewer tabs the loop would pass without showing that ten fit.
    ASSERT_EQ(bar->count(), kVariantRows);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << i;
    // QTabBar brings up its scroll arrows, tool buttons among its children, when the tabs need
    // more room than it has; a visible one would mean that some tabs are out of reach without
    // scrolling.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
}
