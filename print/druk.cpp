#include "print/druk.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QUrl>
#include <span>

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/formstyle.h"
#include "platform/kontrolki.h"
#include "platform/paintbox.h"
#include "platform/printer.h"
#include "print/glify.h"
#include "print/godziny.h"
#include "print/rysuj.h"
#include "print/wydruk.h"

using namespace Qt::StringLiterals;

namespace {

// The margin around the preview inside its scroll box.
constexpr int kPreviewMargin = 8;
// labFont ends before "Ilość kolumn:" begins.
constexpr int kFontNameWidth = 100;
// The least room between the caption of a check box and the button beside it.
constexpr int kCaptionGap = 6;

// The font dialog's section of underline and strike-out: the sheet has no use
// for them. Qt's dialog has no option for it, so the section is found as the
// group of its two check boxes.
void HideEffects(QFontDialog* dialog)
{
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
}

// Where the caption of a check box ends, in its parent's coordinates.
int CaptionRight(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return box->x() + contents.left() + box->fontMetrics().horizontalAdvance(box->text());
}

// Moves the left edges of the buttons, which stand in one column, so that they
// begin at least kCaptionGap pixels after the captions of the boxes beside them.
void MakeRoomBeside(std::initializer_list<QPushButton*> buttons, std::initializer_list<const QCheckBox*> boxes)
{
    int left = 0;
    for (const QPushButton* button : buttons)
        left = std::max(left, button->x());
    for (const QCheckBox* box : boxes)
        left = std::max(left, CaptionRight(box) + kCaptionGap);
    for (QPushButton* button : buttons) {
        QRect place = button->geometry();
        place.setLeft(left);
        button->setGeometry(place);
    }
}

// The font with the family and style that the font database gives it, as
// the font dialog finds them in its lists.
QFont Listed(const QFont& font)
{
    const QFontInfo info(font);
    QFont listed = font;
    listed.setFamily(info.family());
    listed.setStyleName(info.styleName());
    return listed;
}

}  // namespace

TfrmDruk::TfrmDruk(const Parametry_& parametry, QWidget* owner, Printer* printer)
    : QDialog(owner), m_printer(printer), m_sheet(parametry)
{
    setObjectName(u"frmDruk"_s);
    CreateForm();

    if (!m_printer) {
        m_ownPrinter = std::make_unique<Printer>();
        m_printer = m_ownPrinter.get();
    }
    m_printer->SetTitle(PrintJobTitle());

    fd->setCurrentFont(Listed(DefaultSheetFont()));
    setWindowTitle(u"Drukowanie rozkładu jazdy"_s);
    m_sheet.PrepareSheet();

    // Only the day type that the main window showed; a day type out of range
    // falls back to the working days, so that one box is always checked.
    const std::array<QCheckBox*, kDayTypeCount> days{cbRobocze, cbSoboty, cbNiedziele, cbSwieta};
    const int day = parametry.dayType >= 0 && parametry.dayType < kDayTypeCount ? parametry.dayType : 0;
    days[static_cast<std::size_t>(day)]->setChecked(true);

    ConnectHandlers();
}

TfrmDruk::~TfrmDruk() = default;

void TfrmDruk::CreateForm()
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(633, 425);
    Bevel2 = MakeBevel(this, u"Bevel2"_s, QRect(0, 0, 297, 425));
    Bevel1 = MakeBevel(this, u"Bevel1"_s, QRect(304, 0, 329, 425));
    CreateHoursOptions();
    CreateTextOptions();
    CreateButtons();
    CreatePreview();
}

// The font, the columns, the choice of hours, the day types and the order of the hours.
void TfrmDruk::CreateHoursOptions()
{
    Label2 = MakeLabel(this, u"Label2"_s, u"Nazwa fontu godzin:"_s, 8, 8);
    labFont = MakeLabel(this, u"labFont"_s, QString(), 112, 8);
    Label3 = MakeLabel(this, u"Label3"_s, u"Ilość kolumn:"_s, 216, 8);
    bbtnFont = MakeButton(this, u"bbtnFont"_s, u"Zmień font godzin"_s, QRect(8, 24, 193, 25));
    bbtnFont->setIcon(FontGlyph());
    bbtnFont->setIconSize(QSize(16, 16));

    cseKolumny = new QSpinBox(this);
    cseKolumny->setObjectName(u"cseKolumny"_s);
    cseKolumny->setGeometry(216, 24, 57, 22);
    cseKolumny->setRange(1, 100);
    cseKolumny->setValue(1);
    // Only the arrows change the number: the text cannot be typed over.
    if (auto* edit = cseKolumny->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    NameAfterLabel(cseKolumny, Label3);

    btnWybierzGodziny =
        MakeButton(this, u"btnWybierzGodziny"_s, u"Wybierz godziny do drukowania"_s, QRect(8, 56, 281, 25));

    GroupBox1 = new QGroupBox(u"Godziny na:"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    GroupBox1->setStyle(ClassicFormStyle());
    GroupBox1->setGeometry(8, 80, 281, 65);
    cbRobocze = MakeCheckBox(GroupBox1, u"cbRobocze"_s, u"Dni robocze"_s, 16, 16, false);
    cbSoboty = MakeCheckBox(GroupBox1, u"cbSoboty"_s, u"Soboty"_s, 16, 40, false);
    cbNiedziele = MakeCheckBox(GroupBox1, u"cbNiedziele"_s, u"Niedziele"_s, 136, 16, false);
    cbSwieta = MakeCheckBox(GroupBox1, u"cbSwieta"_s, u"Święta"_s, 136, 40, false);

    RadioGroup1 = new QGroupBox(u"Godziny posortowane w:"_s, this);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    RadioGroup1->setStyle(ClassicFormStyle());
    RadioGroup1->setGeometry(8, 144, 281, 65);
    rbKolumny = MakeRadioButton(this, u"rbKolumny"_s, u"Kolumnach"_s, 16, 160, true);
    rbWiersze = MakeRadioButton(this, u"rbWiersze"_s, u"Wierszach"_s, 16, 184, false);
}

// What the sheet shows besides the hours, each with the font where it has one.
void TfrmDruk::CreateTextOptions()
{
    cbPrzystanek = MakeCheckBox(this, u"cbPrzystanek"_s, u"Nazwa przystanku"_s, 8, 216, true);
    btnZF1 = MakeButton(this, u"btnZF1"_s, u"<-- Zmień font"_s, QRect(120, 216, 169, 17));
    cbNazwa = MakeCheckBox(this, u"cbNazwa"_s, u"Numer (Nazwa) linii"_s, 8, 232, true);
    btnZF2 = MakeButton(this, u"btnZF2"_s, u"<-- Zmień font"_s, QRect(120, 232, 169, 17));
    cbOznaczenia = MakeCheckBox(this, u"cbOznaczenia"_s, u"Oznaczenia godzin"_s, 8, 248, true);
    cbLegendaOznaczen = MakeCheckBox(this, u"cbLegendaOznaczen"_s, u"Legenda do oznaczeń godzin"_s, 8, 264, true);
    btnZF3 = MakeButton(this, u"btnZF3"_s, u"<-- Zmień font"_s, QRect(168, 264, 121, 17));
    cbOznaczeniaDodatkowe = MakeCheckBox(this, u"cbOznaczeniaDodatkowe"_s, u"Dodatkowe oznaczenia"_s, 8, 280, true);
    cbLegendaOznDod = MakeCheckBox(this, u"cbLegendaOznDod"_s, u"Legenda do dodatkowych oznaczeń"_s, 8, 296, true);
    btnZF4 = MakeButton(this, u"btnZF4"_s, u"<-- Zmień font"_s, QRect(200, 296, 89, 16));
    cbNiN = MakeCheckBox(this, u"cbNiN"_s, u"Nazwa przystanku i numer linii w jednym wierszu"_s, 8, 312, true);
    cbDni = MakeCheckBox(this, u"cbDni"_s, u"Pokazuj nazwy dni"_s, 8, 328, true);
    btnZF5 = MakeButton(this, u"btnZF5"_s, u"<-- Zmień font"_s, QRect(120, 328, 169, 17));
    cbKolory = MakeCheckBox(this, u"cbKolory"_s, u"Nie używaj kolorów w oznaczeniach godzin"_s, 8, 344, false);

    // Each "<-- Zmień font" keeps its right edge; its left edge moves right of
    // its place only as far as a stand-in font wider than the form's needs to
    // keep the captions of the check boxes beside it readable. The buttons of
    // one column move together.
    MakeRoomBeside({btnZF1, btnZF2, btnZF5}, {cbPrzystanek, cbNazwa, cbDni});
    MakeRoomBeside({btnZF3}, {cbLegendaOznaczen});
    MakeRoomBeside({btnZF4}, {cbLegendaOznDod});
}

void TfrmDruk::CreateButtons()
{
    sbPomoc = MakeSpeedButton(this, u"sbPomoc"_s, u"&Pomoc"_s, style()->standardIcon(QStyle::SP_DialogHelpButton),
                              QRect(8, 368, 81, 49));
    sbDrukuj = MakeSpeedButton(this, u"sbDrukuj"_s, u"&Drukuj"_s, PrinterGlyph(), QRect(96, 368, 97, 49));
    sbZanknij = MakeSpeedButton(this, u"sbZanknij"_s, u"&Zamknij"_s,
                                style()->standardIcon(QStyle::SP_DialogCloseButton), QRect(200, 368, 89, 49));

    // Qt's own font dialog on every platform, so that it looks and behaves the
    // same everywhere and answers to the program's Polish texts.
    fd = new QFontDialog(this);
    fd->setObjectName(u"fd"_s);
    fd->setOption(QFontDialog::DontUseNativeDialog);
    HideEffects(fd);
}

void TfrmDruk::CreatePreview()
{
    Label1 = MakeLabel(this, u"Label1"_s, u"Podgląd wydruku:"_s, 312, 8);

    labUwaga = new QLabel(u"UWAGA !!! Wydruk wychodzi poza kartkę !"_s, this);
    labUwaga->setObjectName(u"labUwaga"_s);
    // As wide as its text needs, in whatever font stands in for the form's.
    labUwaga->setGeometry(408, 8, std::max(205, labUwaga->fontMetrics().horizontalAdvance(labUwaga->text()) + 4), 13);
    labUwaga->setAlignment(Qt::AlignCenter);
    QPalette warning = labUwaga->palette();
    // Red on green, the red darkened until it reads at 4.5:1 on the green.
    warning.setColor(QPalette::WindowText, ReadableOn(QColor(255, 0, 0), QColor(0, 255, 0)));
    warning.setColor(QPalette::Window, QColor(0, 255, 0));
    labUwaga->setPalette(warning);
    labUwaga->setAutoFillBackground(true);
    labUwaga->hide();

    sb = new QScrollArea(this);
    sb->setObjectName(u"sb"_s);
    sb->setGeometry(312, 21, 313, 396);
    sb->setWidgetResizable(false);
    m_sbContents = new QWidget;
    pb = new PaintBox(m_sbContents);
    pb->setObjectName(u"pb"_s);
    pb->setAccessibleName(u"Podgląd wydruku"_s);
    pb->setGeometry(kPreviewMargin, kPreviewMargin, 297, 377);
    m_sbContents->resize(pb->geometry().bottomRight().x() + 1 + kPreviewMargin,
                         pb->geometry().bottomRight().y() + 1 + kPreviewMargin);
    sb->setWidget(m_sbContents);
    pb->SetOnPaint([this](QPainter& painter) { pbPaint(painter); });
}

void TfrmDruk::ConnectHandlers()
{
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             rbKolumny, rbWiersze, cbPrzystanek, cbNazwa, cbOznaczenia, cbLegendaOznaczen, cbOznaczeniaDodatkowe,
             cbLegendaOznDod, cbNiN, cbDni, cbKolory})
        ConnectGuarded(option, &QAbstractButton::clicked, this, &TfrmDruk::cbPrzystanekClick);
    ConnectGuarded(cseKolumny, &QSpinBox::valueChanged, this, &TfrmDruk::cbPrzystanekClick);
    for (QCheckBox* day : {cbRobocze, cbSoboty, cbNiedziele, cbSwieta})
        ConnectGuarded(day, &QCheckBox::clicked, this, [this, day] { cbRoboczeClick(day); });

    ConnectGuarded(bbtnFont, &QAbstractButton::clicked, this, &TfrmDruk::bbtnFontClick);
    const std::array<std::pair<QPushButton*, QFont*>, 5> fontButtons{{{btnZF1, &m_stopNameFont},
                                                                      {btnZF2, &m_lineFont},
                                                                      {btnZF3, &m_hourMarksLegendFont},
                                                                      {btnZF4, &m_additionalMarksLegendFont},
                                                                      {btnZF5, &m_dayNamesFont}}};
    for (const auto& [button, font] : fontButtons)
        ConnectGuarded(button, &QPushButton::clicked, this, [this, font = font] { btnZFClick(*font); });
    ConnectGuarded(btnWybierzGodziny, &QAbstractButton::clicked, this, &TfrmDruk::btnWybierzGodzinyClick);
    ConnectGuarded(sbPomoc, &QAbstractButton::clicked, this, &TfrmDruk::sbPomocClick);
    ConnectGuarded(sbDrukuj, &QAbstractButton::clicked, this, &TfrmDruk::sbDrukujClick);
    ConnectGuarded(sbZanknij, &QAbstractButton::clicked, this, &TfrmDruk::sbZanknijClick);
}

SheetOptions TfrmDruk::Options() const
{
    SheetOptions options;
    options.showStopName = cbPrzystanek->isChecked();
    options.showLine = cbNazwa->isChecked();
    options.oneRowHeader = cbNiN->isChecked();
    options.showHourMarks = cbOznaczenia->isChecked();
    options.showHourMarksLegend = cbLegendaOznaczen->isChecked();
    options.showAdditionalMarks = cbOznaczeniaDodatkowe->isChecked();
    options.showAdditionalMarksLegend = cbLegendaOznDod->isChecked();
    options.showDayNames = cbDni->isChecked();
    options.noColours = cbKolory->isChecked();
    options.dayTypes = {cbRobocze->isChecked(), cbSoboty->isChecked(), cbNiedziele->isChecked(), cbSwieta->isChecked()};
    options.order = rbWiersze->isChecked() ? SheetOptions::Order::AcrossRows : SheetOptions::Order::DownColumns;
    options.columns = cseKolumny->value();
    options.stopNameFont = m_stopNameFont;
    options.lineFont = m_lineFont;
    options.hourMarksLegendFont = m_hourMarksLegendFont;
    options.additionalMarksLegendFont = m_additionalMarksLegendFont;
    options.dayNamesFont = m_dayNamesFont;
    options.hoursFont = m_hoursFont;
    return options;
}

void TfrmDruk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmDruk::FormShow()
{
    FitPreviewToPage();
    ShowHoursFontName();
    pb->update();
}

void TfrmDruk::FitPreviewToPage()
{
    const QSize size = ::FitPreviewToPage(*m_printer, logicalDpiX());
    pb->resize(size);
    m_sbContents->resize(pb->x() + size.width() + kPreviewMargin, pb->y() + size.height() + kPreviewMargin);
}

void TfrmDruk::ShowHoursFontName()
{
    const QString name = m_hoursFont.family();
    const QString shown = labFont->fontMetrics().elidedText(name, Qt::ElideRight, kFontNameWidth);
    labFont->setText(shown);
    labFont->setToolTip(shown == name ? QString() : name);
    labFont->adjustSize();
}

void TfrmDruk::cbPrzystanekClick()
{
    pb->update();
}

void TfrmDruk::cbRoboczeClick(QCheckBox* clicked)
{
    bool otherChecked = false;
    for (const QCheckBox* day : {cbRobocze, cbSoboty, cbNiedziele, cbSwieta})
        if (day != clicked && day->isChecked())
            otherChecked = true;
    if (!otherChecked) {
        clicked->setChecked(true);
        return;
    }
    cbPrzystanekClick();
}

bool TfrmDruk::ChooseFont(QFont& font)
{
    // The dialog lists the installed families only: it is shown the family
    // that stands in for one that is missing ("MS Sans Serif"), and the font
    // keeps its own name when the user confirms it as shown.
    const QFont shown = Listed(font);
    fd->setCurrentFont(shown);
    if (fd->exec() != QDialog::Accepted)
        return false;
    const QFont chosen = fd->selectedFont();
    const bool asShown = chosen.family() == shown.family() && chosen.pointSizeF() == shown.pointSizeF() &&
                         chosen.weight() == shown.weight() && chosen.italic() == shown.italic() &&
                         chosen.underline() == shown.underline() && chosen.strikeOut() == shown.strikeOut();
    if (!asShown)
        font = chosen;
    return true;
}

void TfrmDruk::bbtnFontClick()
{
    if (!ChooseFont(m_hoursFont))
        return;
    FitPreviewToPage();
    ShowHoursFontName();
    pb->update();
}

void TfrmDruk::btnZFClick(QFont& font)
{
    if (ChooseFont(font))
        pb->update();
}

void TfrmDruk::btnWybierzGodzinyClick()
{
    TfrmWybierzGodziny chooser(*this, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    m_sheet.RebuildSheet();
    pb->update();
}

bool TfrmDruk::UncheckFinalHours(const std::array<QListWidget*, kDayTypeCount>& lists)
{
    const Parametry_& parametry = m_sheet.Parametry();
    std::array<bool, kVariantRows> isFinal{};
    bool anyFinal = false;
    for (int variant = 0; variant < kVariantRows; ++variant) {
        std::string name;
        std::int32_t stop = -1;
        int occurrence = -1;
        parametry.LastStopOfVariant(variant, name, stop, occurrence);
        if (occurrence == -1)
            break;
        if (stop == parametry.stopNumber && occurrence == parametry.occurrence) {
            isFinal[static_cast<std::size_t>(variant)] = true;
            anyFinal = true;
        }
    }
    if (!anyFinal)
        return false;

    bool found = false;
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        QListWidget* list = lists[static_cast<std::size_t>(day)];
        const std::span<const HourEntry> departures = parametry.Departures(day);
        for (std::size_t i = 0; i < departures.size(); ++i) {
            if (departures[i].variant >= kVariantRows || !isFinal[departures[i].variant])
                continue;
            found = true;
            // The program's own change, not the user's: the chooser's check handler stays out of it.
            if (list && static_cast<int>(i) < list->count()) {
                const QSignalBlocker blocker(list);
                list->item(static_cast<int>(i))->setCheckState(Qt::Unchecked);
            }
        }
    }
    return found;
}

void TfrmDruk::sbPomocClick()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_d.htm"_s);
}

void TfrmDruk::sbDrukujClick()
{
    const PrintResult result = PrintSheet(*m_printer, m_sheet, Options());
    if (!result.printed) {
        // The first line as ever; the second says why, where it is known.
        QString text = u"Nie udało się wydrukować rozkładu jazdy."_s;
        if (!result.failure.isEmpty())
            text += u"\n"_s + result.failure;
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setObjectName(u"PrintFailed"_s);
        box.exec();
        return;
    }
    if (!result.pdfFile.isEmpty())
        ShowPdfNotice(result.pdfFile, result.pdfNote);
}

void TfrmDruk::ShowPdfNotice(const QString& file, const QString& note)
{
    // A box that does not block: the user may print again or close the window
    // while it is up. Each page that follows shows its own file in it.
    if (!m_pdfNotice) {
        m_pdfNotice = new QMessageBox(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
        m_pdfNotice->setObjectName(u"PdfNotice"_s);
        m_pdfNotice->setWindowModality(Qt::NonModal);
        m_openFile = m_pdfNotice->addButton(u"Otwórz plik"_s, QMessageBox::ActionRole);
        m_openFile->setObjectName(u"OpenPdf"_s);
        ConnectGuarded(m_openFile, &QPushButton::clicked, this, &TfrmDruk::OpenPdfClick);
        m_openFolder = m_pdfNotice->addButton(u"Otwórz folder"_s, QMessageBox::ActionRole);
        m_openFolder->setObjectName(u"OpenFolder"_s);
        ConnectGuarded(m_openFolder, &QPushButton::clicked, this, &TfrmDruk::OpenFolderClick);
    }
    m_openFile->show();
    m_openFolder->hide();
    m_pdfNotice->setIcon(QMessageBox::Information);
    m_pdfNotice->setProperty("file", file);
    QString text =
        u"Nie ma zainstalowanej drukarki, więc rozkład zapisano w pliku PDF:\n%1"_s.arg(QDir::toNativeSeparators(file));
    if (!note.isEmpty())
        text += u"\n\n"_s + note + u"."_s;
    m_pdfNotice->setText(text);
    m_pdfNotice->show();
    m_pdfNotice->raise();
}

void TfrmDruk::OpenPdfClick()
{
    const QString file = m_pdfNotice->property("file").toString();
    if (Desktop::OpenUrl(QUrl::fromLocalFile(file)))
        return;
    // The button has closed the box; it comes back saying why nothing opened.
    m_pdfNotice->setText(u"Nie udało się otworzyć pliku PDF: brak programu, który go pokaże. Plik zapisano jako:\n%1\n"
                         u"w folderze:\n%2"_s.arg(QDir::toNativeSeparators(file),
                                                  QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    m_pdfNotice->setIcon(QMessageBox::Warning);
    // What has just failed is not offered again, and Enter closes the box.
    m_openFile->hide();
    m_openFolder->show();
    ShowNoticeWithOk();
}

void TfrmDruk::ShowNoticeWithOk()
{
    auto* ok = qobject_cast<QPushButton*>(m_pdfNotice->button(QMessageBox::Ok));
    m_pdfNotice->setDefaultButton(ok);
    m_pdfNotice->show();
    m_pdfNotice->raise();
    ok->setFocus(Qt::OtherFocusReason);
}

void TfrmDruk::OpenFolderClick()
{
    const QString folder = QFileInfo(m_pdfNotice->property("file").toString()).absolutePath();
    if (Desktop::OpenUrl(QUrl::fromLocalFile(folder)))
        return;
    m_openFolder->hide();
    m_pdfNotice->setText(m_pdfNotice->text() + u"\n\nNie udało się też otworzyć folderu."_s);
    ShowNoticeWithOk();
}

void TfrmDruk::sbZanknijClick()
{
    close();
}

void TfrmDruk::pbPaint(QPainter& painter)
{
    labUwaga->setVisible(PaintPreview(painter, pb->size(), m_sheet, Options()));
}
