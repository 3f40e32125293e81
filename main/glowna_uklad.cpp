// The form of the main window: its controls with their places, sizes, fonts,
// texts and hints, the menu, the place on the desktop and the layout on resize.
#include <QActionGroup>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/glify.h"
#include "main/glowna.h"
#include "main/glowna_reguly.h"
#include "main/spoken.h"
#include "platform/application.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "platform/longmenu.h"
#include "platform/namelistbox.h"
#include "platform/tabcontrol.h"
#include "platform/zoom.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kClientWidth = 800;  // the client area at design time, under the menu
constexpr int kClientHeight = 534;
constexpr int kSmallestOuter = 300;  // the smallest outer width and height

QFont PixelFont(const QFont& base, int pixels, bool bold = false)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A panel: raised bevel, or none.
QFrame* Panel(QWidget* parent, const QString& name, bool bevel)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    if (bevel) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(1);
    } else {
        panel->setFrameShape(QFrame::NoFrame);
    }
    return panel;
}

// A flat speed button, 25 high, with its glyph; a screen reader names it by
// its hint, or by what it does where it has none.
QToolButton* SpeedButton(QWidget* parent, const QString& name, Glif glyph, int x, int width, const QString& hint,
                         const QString& spoken = QString())
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(x, 8, width, 25);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setAccessibleName(spoken.isEmpty() ? hint : spoken);
    return button;
}

// Lays a control out to fill a container, with margins.
QVBoxLayout* Fill(QWidget* container, int margin)
{
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

void TfrmGlowna::CreateForm()
{
    setWindowIcon(WindowIcon());
    auto* client = new QWidget(this);
    client->setObjectName(u"client"_s);
    setCentralWidget(client);

    CreateMenu();
    // The top bar measures the form's first texts.
    Application::AwaitFontConfiguration();
    CreateTopBar(client);

    panLewy = Panel(client, u"panLewy"_s, false);
    panLewy->setGeometry(0, 40, 185, 449);
    Label5 = new QLabel(u"Przystanki:"_s, panLewy);
    Label5->setObjectName(u"Label5"_s);
    Label5->setFixedHeight(14);
    lbPrzystanki = MakeNameListBox(panLewy, u"lbPrzystanki"_s, QRect(), 13);
    lbPrzystanki->setAccessibleName(u"Przystanki"_s);
    QVBoxLayout* left = Fill(panLewy, 0);
    left->addWidget(Label5);
    left->addWidget(lbPrzystanki, 1);

    CreateMiddlePanel(client);
    CreateRightPanel(client);

    for (int i = 0; i < 2; ++i)
        ImageList[static_cast<std::size_t>(i)] = RoutePicture(i);

    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
    setMinimumSize(kSmallestOuter, kSmallestOuter);
    PlaceOnDesktop();
}

void TfrmGlowna::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(u"MainMenu1"_s);
    MainMenu1->setAccessibleName(u"Menu"_s);
    miLinie = new LongMenu(u"Linie"_s, MainMenu1);
    MainMenu1->addMenu(miLinie);
    miLinie->setObjectName(u"miLinie"_s);
    miLinie->menuAction()->setObjectName(u"miLinie"_s);
    miLinie->menuAction()->setToolTip(u"Lista wszystkich linii"_s);
    miLinie->menuAction()->setStatusTip(u"Lista wszystkich linii"_s);
    miUlubione = MainMenu1->addMenu(u"Ulubione przystanki"_s);
    miUlubione->setObjectName(u"miUlubione"_s);
    miUlubione->menuAction()->setObjectName(u"miUlubione"_s);
    miDodaj = miUlubione->addAction(u"Dodaj do ulubionych"_s);
    miDodaj->setObjectName(u"miDodaj"_s);
    miUsun = miUlubione->addAction(u"Usuń z ulubionych..."_s);
    miUsun->setObjectName(u"miUsun"_s);
    N1 = miUlubione->addSeparator();
    N1->setObjectName(u"N1"_s);
    // The separator shows also while no favourite follows it, as the menu was made.
    miUlubione->setSeparatorsCollapsible(false);
    // Enter on an item of the menu bar itself opens nothing, so the poster is
    // an entry of a menu, reached by F10 and the arrows as every other; it
    // has its key too. It waits for a stop to be chosen.
    miPrzystanek = MainMenu1->addMenu(u"Przystanek"_s);
    miPrzystanek->setObjectName(u"miPrzystanek"_s);
    miPrzystanek->menuAction()->setObjectName(u"miPrzystanek"_s);
    miPlakat = miPrzystanek->addAction(u"Plakat przystanku…"_s);
    miPlakat->setObjectName(u"miPlakat"_s);
    miPlakat->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    miPlakat->setShortcutContext(Qt::WindowShortcut);
    miPlakat->setEnabled(false);
    // The departure board of the stop, in the same menu for the same reason.
    miBoard = miPrzystanek->addAction(u"Odjazdy z przystanku…"_s);
    miBoard->setObjectName(u"miBoard"_s);
    miBoard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    miBoard->setShortcutContext(Qt::WindowShortcut);
    // The journey window, in a menu of its own for the same reason.
    miPodrozMenu = MainMenu1->addMenu(u"Podróż"_s);
    miPodrozMenu->setObjectName(u"miPodrozMenu"_s);
    miPodrozMenu->menuAction()->setObjectName(u"miPodrozMenu"_s);
    miPodroz = miPodrozMenu->addAction(u"Zaplanuj podróż…"_s);
    miPodroz->setObjectName(u"miPodroz"_s);
    miPodroz->setToolTip(u"Połączenia z przesiadkami"_s);
    miPodroz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    miPodroz->setShortcutContext(Qt::WindowShortcut);
    miZoom = MainMenu1->addMenu(u"Powiększenie"_s);
    miZoom->setObjectName(u"miZoom"_s);
    miZoom->menuAction()->setObjectName(u"miZoom"_s);
    auto* steps = new QActionGroup(miZoom);
    for (const int percent : kZoomSteps) {
        QAction* step = miZoom->addAction(u"%1 %"_s.arg(percent));
        step->setCheckable(true);
        step->setData(percent);
        steps->addAction(step);
    }
}

void TfrmGlowna::CreateTopBar(QWidget* client)
{
    panGorny = Panel(client, u"panGorny"_s, true);
    panGorny->setGeometry(0, 0, kClientWidth, kPanGornyHeight);

    Label7 = MakeLabel(panGorny, u"Label7"_s, u"Linia:"_s, 176, 8);
    Label7->setFont(PixelFont(font(), 19));
    Label7->adjustSize();
    labLinia = MakeLabel(panGorny, u"labLinia"_s, QString(), 224, 8);
    labLinia->setFont(PixelFont(font(), 19, true));
    labLinia->setToolTip(u"Nazwa aktualnie wybranej linii"_s);
    labKierunek = MakeLabel(panGorny, u"labKierunek"_s, QString(), 304, 8);
    labKierunek->setToolTip(u"Przystanek początkowy - końcowy"_s);
    labOpis = MakeLabel(panGorny, u"labOpis"_s, QString(), 304, 24);
    labOpis->setToolTip(u"Trasa przejazdu"_s);

    // The button panels cover the captions where the window is too narrow for both.
    Panel3 = Panel(panGorny, u"Panel3"_s, false);
    Panel3->setFixedWidth(136);
    sbSzukaj = SpeedButton(Panel3, u"sbSzukaj"_s, Glif::Szukaj, 8, 25, u"Szukaj połączenia"_s);
    sbSpowrotem = SpeedButton(Panel3, u"sbSpowrotem"_s, Glif::Spowrotem, 39, 26,
                              u"Ustaw na tym samym przystanku w drugą stronę"_s);
    sbSpowrotem->setEnabled(false);
    sbGodzina = SpeedButton(Panel3, u"sbGodzina"_s, Glif::Godzina, 72, 25, u"Podświetl godzinę najbliższego kursu"_s);
    sbGodzina->setCheckable(true);
    sbDruk = SpeedButton(Panel3, u"sbDruk"_s, Glif::Druk, 104, 25, QString(), u"Drukuj rozkład"_s);

    Panel2 = Panel(panGorny, u"Panel2"_s, false);
    Panel2->setFixedWidth(152);
    sbKolory = SpeedButton(Panel2, u"sbKolory"_s, Glif::Kolory, 16, 25, u"Ustawienia kolorów"_s);
    sbPomoc = SpeedButton(Panel2, u"sbPomoc"_s, Glif::Pomoc, 48, 25, u"Pomoc do programu"_s);
    sbInfo = SpeedButton(Panel2, u"sbInfo"_s, Glif::Info, 80, 25, QString(), u"O programie"_s);
    sbWyjscie = SpeedButton(Panel2, u"sbWyjscie"_s, Glif::Wyjscie, 120, 25, u"Koniec pracy programu"_s);

    // Panel3 keeps to the left and Panel2 to the right, inside the bevel (the frame's own width).
    auto* bar = new QHBoxLayout(panGorny);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(Panel3);
    bar->addStretch(1);
    bar->addWidget(Panel2);
    // Opaque, as panels are: a long caption ends under them.
    for (QFrame* panel : {Panel3, Panel2}) {
        panel->setAutoFillBackground(true);
        panel->raise();
    }
}

void TfrmGlowna::CreateMiddlePanel(QWidget* client)
{
    panSrodkowy = Panel(client, u"panSrodkowy"_s, false);
    panSrodkowy->setGeometry(184, 40, 297, 449);

    Label6 = MakeLabel(panSrodkowy, u"Label6"_s, u"Przystanek:"_s, 112, 0);
    labPrzystanek = new QLabel(panSrodkowy);
    labPrzystanek->setObjectName(u"labPrzystanek"_s);
    labPrzystanek->setTextFormat(Qt::PlainText);
    labPrzystanek->setGeometry(8, 14, 273, 22);
    labPrzystanek->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labPrzystanek->setFont(PixelFont(font(), 16, true));
    labPrzystanek->setToolTip(u"Nazwa wybranego przystanku"_s);

    tcGodziny = new TabControl(panSrodkowy);
    tcGodziny->setObjectName(u"tcGodziny"_s);
    tcGodziny->setGeometry(8, kTcGodzinyTop, 281, 193);
    for (const QString& day : {u"Robocze"_s, u"Soboty"_s, u"Niedziele"_s, u"Św"_s})
        tcGodziny->AddTab(day);
    tcGodziny->SetCurrentIndex(0);
    tcGodziny->TabBar()->setAttribute(Qt::WA_Hover);
    tcGodziny->TabBar()->setAccessibleName(u"Rodzaj dnia"_s);
    lbGodziny = MakeListBox(tcGodziny->Page(), u"lbGodziny"_s, QRect(), 16);
    lbGodziny->setAccessibleName(DeparturesListName(0));
    // The departures draw in colours of their own (the variants', the
    // nearest departure's), readable on white: the list keeps its own white
    // and black whatever the desktop's palette.
    QPalette own = lbGodziny->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        own.setColor(group, QPalette::Base, Qt::white);
        own.setColor(group, QPalette::Text, group == QPalette::Disabled ? QColor(120, 120, 120) : QColor(Qt::black));
    }
    lbGodziny->setPalette(own);
    lbGodziny->SetColumns(4);
    Fill(tcGodziny->Page(), 3)->addWidget(lbGodziny);

    Label2 = MakeLabel(panSrodkowy, u"Label2"_s, u"Linie na przystanku:"_s, 8, 240);
    lbLinie = MakeListBox(panSrodkowy, u"lbLinie"_s, QRect(8, 256, 281, 105), 13);
    lbLinie->viewport()->setCursor(Qt::PointingHandCursor);
    lbLinie->setAccessibleName(u"Linie"_s);
    Label3 = MakeLabel(panSrodkowy, u"Label3"_s, u"Uwagi:"_s, 8, 368);
    Memo = new QPlainTextEdit(panSrodkowy);
    Memo->setObjectName(u"Memo"_s);
    Memo->setReadOnly(true);
    // Read-only, it would hide its caret: with the focus the caret shows where the keys act.
    Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo->setGeometry(8, 384, 281, 65);
    Memo->setAccessibleName(u"Uwagi"_s);
}

void TfrmGlowna::CreateRightPanel(QWidget* client)
{
    panPrawy = Panel(client, u"panPrawy"_s, false);
    panPrawy->setGeometry(480, 40, 297, 449);
    Label1 = new QLabel(u"Trasa przejazdu:"_s, panPrawy);
    Label1->setObjectName(u"Label1"_s);
    Label1->setFixedHeight(20);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tcTrasa = new TabControl(panPrawy);
    tcTrasa->setObjectName(u"tcTrasa"_s);
    tcTrasa->SetTabHeight(25);
    tcTrasa->AddTab(u"A"_s);
    QVBoxLayout* right = Fill(panPrawy, 0);
    right->addWidget(Label1);
    right->addWidget(tcTrasa, 1);

    tcTrasa->TabBar()->setAccessibleName(u"Warianty trasy"_s);
    lbTrasa = MakeListBox(tcTrasa->Page(), u"lbTrasa"_s, QRect(), 16);
    lbTrasa->setAccessibleName(RouteListName(0));
    lbTrasa->viewport()->setCursor(Qt::PointingHandCursor);
    labInfo = new QLabel(tcTrasa->Page());
    labInfo->setObjectName(u"labInfo"_s);
    labInfo->setTextFormat(Qt::PlainText);
    // An empty caption still takes its line, as the label's one-line height.
    labInfo->setFixedHeight(labInfo->fontMetrics().height() + 2);
    QVBoxLayout* page = Fill(tcTrasa->Page(), 3);
    page->addWidget(lbTrasa, 1);
    page->addWidget(labInfo);
}

void TfrmGlowna::PlaceOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
}

void TfrmGlowna::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Now that the frame is known, the smallest outer size can be kept exactly.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, kSmallestOuter - frame.width()), std::max(0, kSmallestOuter - frame.height()));
    // The children are laid out by now, so the departures list's columns follow its real width.
    FormResize();
}

void TfrmGlowna::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmGlowna::FormResize()
{
    if (!panGorny)
        return;
    // The whole layout is computed with updates off, so that the window is repainted once.
    setUpdatesEnabled(false);
    const QRect outer = frameGeometry();
    const UkladGlowna u = FormLayoutFor(outer.width(), outer.height(), Label2->height(), Label3->height());

    panGorny->resize(u.panGornyWidth, panGorny->height());
    panLewy->setGeometry(0, panLewy->y(), u.panLewyWidth, u.panelHeight);
    panSrodkowy->setGeometry(u.panSrodkowyLeft, panSrodkowy->y(), u.panSrodkowyWidth, u.panelHeight);
    panPrawy->setGeometry(u.panPrawyLeft, panPrawy->y(), u.panPrawyWidth, u.panelHeight);

    tcGodziny->setGeometry(tcGodziny->x(), kTcGodzinyTop, u.middleWidth, u.tcGodzinyHeight);
    Label2->move(Label2->x(), u.label2Top);
    lbLinie->setGeometry(lbLinie->x(), u.lbLinieTop, u.middleWidth, u.lbLinieHeight);
    Label3->move(Label3->x(), u.label3Top);
    Memo->setGeometry(Memo->x(), u.memoTop, u.middleWidth, u.memoHeight);

    lbGodziny->SetColumns(DeparturesColumns(lbGodziny->width(), m_columnBaseWidth));
    FitTopBarTexts();
    setUpdatesEnabled(true);
}

void TfrmGlowna::FitTopBarTexts()
{
    struct Caption {
        QLabel* label;
        const QString& text;
        QString hint;
    };
    for (const Caption& c : {Caption{labKierunek, m_endStops, u"Przystanek początkowy - końcowy"_s},
                             Caption{labOpis, m_routeDescription, u"Trasa przejazdu"_s}}) {
        // The room ends a few pixels before the right-hand buttons, so that no letter touches them.
        // Panel2 stands at the right of the bar's bevel, wherever its layout has put it so far.
        const int buttonsLeft = panGorny->contentsRect().right() + 1 - Panel2->width();
        const int room = buttonsLeft - c.label->x() - 4;
        const QString shown = c.label->fontMetrics().elidedText(c.text, Qt::ElideRight, std::max(room, 0));
        c.label->setText(shown);
        c.label->adjustSize();
        c.label->setToolTip(shown == c.text ? c.hint : c.hint + u":\n"_s + c.text);
    }
}
