/*
 * Lets the user edit the colour scheme in a modal window and puts the result into use.
 * EditColourScheme gives the window a record to fill; the window changes a working copy, m_kolory,
 * which the list and the samples are drawn from. The closing buttons report through the record's
 * Po slot, and EditColourScheme reads that slot, not exec's result, to decide whether StoreScheme
 * is called.
 */
#include "settings/konfigur.h"

#include <QColorDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "settings/kolory.h"
#include "settings/ulubionemenu.h"

using namespace Qt::StringLiterals;

namespace {

// Auto-fill is switched on because a QLabel otherwise leaves its Window colour unpainted, and the
// background would not show.
void SetColours(QLabel* label, ColorRef text, ColorRef background)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FromColorRef(text));
    palette.setColor(QPalette::Window, FromColorRef(background));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

}  // namespace

// m_kolory starts as a copy of the record, so edits stay in the window until OK copies them back.
// CreateForm must come first, as the later steps use the list and labels it makes.
TfrmKonfig::TfrmKonfig(QWidget* owner, SchematKolorow& record) : QDialog(owner), m_record(record), m_kolory(record)
{
    setObjectName(u"frmKonfig"_s);
    CreateForm();

    // Row 2 is the single item of the Chosen group, so the window opens on the chosen stop's
    // colours.
    lb->SelectRow(2);
    ShowChosenItem();
    // The sample stands on the departures list's own white, as the nearest
    // departure does, whatever the desktop's palette.
    QPalette palette = labGodz->palette();
    palette.setColor(QPalette::WindowText, FromColorRef(m_kolory.Godzina));
    palette.setColor(QPalette::Window, Qt::white);
    labGodz->setPalette(palette);
    labGodz->setAutoFillBackground(true);
}

void TfrmKonfig::CreateForm()
{
    setWindowTitle(u"T.R.B.O.S. - TARNEL"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(429, 251);

    Label1 = MakeLabel(this, u"Label1"_s, u"Zaznacz element z listy !"_s, 8, 8);

    lb = MakeListBox(this, u"lb"_s, QRect(8, 32, 177, 217), 16);
    lb->setAccessibleName(u"Elementy trasy"_s);
    // The order of these texts is tied to GroupOfItem, which picks colours by row number: moving
    // or adding an entry calls for a change there too.
    lb->addItems({u"Nazwa przystanku przed"_s, u"Nazwa przystanku przed"_s, u"Nazwa przystanku zaznaczonego"_s,
                  u"Nazwa przystanku po"_s, u"Nazwa przystanku po"_s});
    lb->SetOwnerDraw([this](QPainter& painter, int index, const QRect& rect, bool selected) {
        lbDrawItem(painter, index, rect, selected);
    });
    ConnectGuarded(lb, &ListBox::Click, this, &TfrmKonfig::lbClick);

    lab1 = new QLabel(this);
    lab1->setObjectName(u"lab1"_s);
    lab1->setGeometry(200, 32, 225, 25);
    lab1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = lab1->font();
    font.setPixelSize(13);
    lab1->setFont(font);

    Button2 = MakeButton(this, u"Button2"_s, u"Zmień kolor tła"_s, QRect(192, 72, 113, 25));
    Button1 = MakeButton(this, u"Button1"_s, u"Zmień kolor tekstu"_s, QRect(312, 72, 113, 25));
    Button3 = MakeButton(this, u"Button3"_s, u"Przywróć standardowe kolory"_s, QRect(200, 112, 217, 25));
    labGodz = MakeLabel(this, u"labGodz"_s, u"15:15"_s, 192, 152);
    Button4 = MakeButton(this, u"Button4"_s, u"Zmień kolor godziny najbliższego kursu"_s, QRect(232, 144, 193, 25));
    SpeedButton1 = MakeSpeedButton(this, u"SpeedButton1"_s, u"&Pomoc"_s,
                                   style()->standardIcon(QStyle::SP_DialogHelpButton), QRect(192, 184, 65, 65));
    SpeedButton3 = MakeSpeedButton(this, u"SpeedButton3"_s, u"&Anuluj"_s,
                                   style()->standardIcon(QStyle::SP_DialogCancelButton), QRect(264, 184, 73, 65));
    SpeedButton2 = MakeSpeedButton(this, u"SpeedButton2"_s, u"&OK"_s, style()->standardIcon(QStyle::SP_DialogOkButton),
                                   QRect(344, 184, 81, 65));

    ConnectGuarded(Button1, &QPushButton::clicked, this, &TfrmKonfig::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TfrmKonfig::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TfrmKonfig::Button3Click);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TfrmKonfig::Button4Click);
    ConnectGuarded(SpeedButton1, &QToolButton::clicked, this, &TfrmKonfig::SpeedButton1Click);
    ConnectGuarded(SpeedButton2, &QToolButton::clicked, this, &TfrmKonfig::SpeedButton2Click);
    ConnectGuarded(SpeedButton3, &QToolButton::clicked, this, &TfrmKonfig::SpeedButton3Click);

    // Qt's own colour dialog on every platform, so that it looks and behaves
    // the same everywhere. It has no option to hide its panel for defining
    // custom colours; it always shows it.
    cd = new QColorDialog(this);
    cd->setObjectName(u"cd"_s);
    cd->setOptions(QColorDialog::DontUseNativeDialog);
}

void TfrmKonfig::lbDrawItem(QPainter& painter, int index, const QRect& rect, bool /*selected*/)
{
    // A selected item keeps its group's colours: the preview shows the route
    // as the main window draws it.
    const PreviewGroup group = GroupOfItem(index);
    painter.fillRect(rect, FromColorRef(BackgroundColour(m_kolory, group)));
    painter.setPen(FromColorRef(TextColour(m_kolory, group)));
    // drawText takes the baseline, not the top edge, so the ascent is added: with the row's top at
    // 32 and an ascent of 12, the baseline lies at 44 and the text starts at the row's top.
    painter.drawText(rect.topLeft() + QPoint(0, painter.fontMetrics().ascent()), lb->item(index)->text());
}

// With no row selected the index is negative: the sample's text is emptied and GroupOfItem falls
// through to the After colours.
void TfrmKonfig::ShowChosenItem()
{
    const int index = lb->SelectedRow();
    const PreviewGroup group = GroupOfItem(index);
    lab1->setText(index >= 0 ? lb->item(index)->text() : QString());
    SetColours(lab1, TextColour(m_kolory, group), BackgroundColour(m_kolory, group));
}

void TfrmKonfig::lbClick()
{
    ShowChosenItem();
}

// One dialog serves all the colour buttons, so it is set to the current colour at each call;
// otherwise it would open on the colour last picked for something else. Gives nullopt when the
// user cancels, and callers then leave the scheme as it is.
std::optional<ColorRef> TfrmKonfig::ChooseColour(ColorRef current)
{
    cd->setCurrentColor(FromColorRef(current));
    if (cd->exec() != QDialog::Accepted)
        return std::nullopt;
    return ToColorRef(cd->selectedColor());
}

void TfrmKonfig::Button1Click()
{
    // A reference into m_kolory, so the assignment below changes the working copy itself, for the
    // whole group: with row 3 selected it sets TekstPo, which row 4 uses as well.
    ColorRef& text = TextColour(m_kolory, GroupOfItem(lb->SelectedRow()));
    if (const std::optional<ColorRef> chosen = ChooseColour(text)) {
        text = *chosen;
        // The background is read back from the label, so that only the text colour changes.
        SetColours(lab1, text, ToColorRef(lab1->palette().color(QPalette::Window)));
    }
    // The whole list is repainted, since two rows can share the changed colour.
    lb->viewport()->update();
}

void TfrmKonfig::Button2Click()
{
    ColorRef& background = BackgroundColour(m_kolory, GroupOfItem(lb->SelectedRow()));
    if (const std::optional<ColorRef> chosen = ChooseColour(background)) {
        background = *chosen;
        SetColours(lab1, ToColorRef(lab1->palette().color(QPalette::WindowText)), background);
    }
    lb->viewport()->update();
}

// Edits made in the window are dropped: with this mark in Po, StoreScheme writes none of the seven
// colours.
void TfrmKonfig::Button3Click()
{
    m_record.Po = kStandardRequested;
    accept();
}

// Godzina belongs to no preview group, so the list needs no repaint; the sample keeps its white
// background because only the text role is replaced.
void TfrmKonfig::Button4Click()
{
    if (const std::optional<ColorRef> chosen = ChooseColour(m_kolory.Godzina)) {
        m_kolory.Godzina = *chosen;
        QPalette palette = labGodz->palette();
        palette.setColor(QPalette::WindowText, FromColorRef(m_kolory.Godzina));
        labGodz->setPalette(palette);
    }
}

void TfrmKonfig::SpeedButton1Click()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_k.htm"_s);
}

// The copy also overwrites Po with a colour, which is what tells StoreScheme to write all seven.
void TfrmKonfig::SpeedButton2Click()
{
    m_record = m_kolory;
    accept();
}

void TfrmKonfig::SpeedButton3Click()
{
    m_record.Po = kCancelled;
    reject();
}

bool EditColourScheme(QWidget* owner, Registry& registry, SchematKolorow& scheme)
{
    SchematKolorow record = scheme;
    {
        TfrmKonfig frmKonfig(owner, record);
        frmKonfig.exec();
    }
    // Cancelled: neither the store nor the caller's scheme has been touched.
    if (record.Po == kCancelled)
        return false;
    // If StoreScheme throws, its assignment to `scheme` never happens, so the handler sets it. For
    // kStandardRequested it must take kStandardScheme, as the record's Po then holds the mark
    // instead of a colour.
    try {
        scheme = StoreScheme(registry, record);
    } catch (const std::runtime_error& error) {
        // The chosen colours hold for this run even when the store cannot
        // keep them; the user is told once.
        scheme = record.Po == kStandardRequested ? kStandardScheme : record;
        ShowErrorReport(error);
        return true;
    }
    ShowStoreNotice(owner, registry);
    return true;
}
