#include "about/wineta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include "about/memo.h"
#include "about/picture.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "text/cp1250.h"
#include "timetable/plik.h"
#include "timetable/records.h"

using namespace Qt::StringLiterals;

namespace {

// The build date of this version of the program.
constexpr auto kBuildDate = u"Oct 18 2002";

constexpr auto kEmail = u"rozklad@example.org";
constexpr auto kAuthorPage = u"www.example.org";
constexpr auto kCityPage = u"www.tarnel.example";

// The information text. Each part starts a row of its own, 15 pixels apart,
// so that the link labels laid over the text sit beside "e-mail:" and
// "WWW:" and below "Najnowsze wersje rozkładu na:".
QString InfoText()
{
    return u"<div style=\"line-height:15px\" align=\"center\">Autor:<br>Zespół Rozkładu Tarnel</div>"
           u"<div style=\"line-height:15px\" align=\"left\">e-mail:<br>WWW:<br></div>"
           u"<div style=\"line-height:15px\" align=\"center\">Dla Miasta Tarnel.<br>"
           u"Najnowsze wersje rozkładu na:</div>"_s;
}

// Version major.minor and date day-month-year of a header, each number in
// decimal without leading zeros, the minus sign kept.
QString VersionText(const FileHeader& header)
{
    return QString::number(header.VersionMajor()) + u'.' + QString::number(header.VersionMinor());
}

QString DateText(const FileHeader& header)
{
    return QString::number(header.IssueDay()) + u'-' + QString::number(header.IssueMonth()) + u'-' +
           QString::number(header.IssueYear());
}

// No layout manages these labels, so one that is not resized with its text would cut off a longer
// one.
void SetLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

}  // namespace

TfrmWineta::TfrmWineta(const TPlik& plik, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_plik(plik)
{
    setObjectName(u"frmWineta"_s);
    // Closing deletes the box, so it has to be created with new and not touched after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"T.R.B.O.S. TARNEL"_s);
    setFixedSize(401, 337);
    CreateForm();

    SetLabelText(labData, QString::fromUtf16(kBuildDate));

    // The box sees every key press before the focused control does, and the
    // clicks and the pointer's comings and goings of its labels.
    installEventFilter(this);
    // Only children that exist now are found, so this must follow CreateForm; a control added
    // later would need the filter installed on its own.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QString TfrmWineta::GreetingsText()
{
    return u"Pozdrowienia dla wszystkich pasażerów i kierowców komunikacji miejskiej w Tarnelu.\n\n"
           u"Podziękowania dla Zarządu Komunikacji Miejskiej Miasta Tarnel za udostępnienie rozkładów jazdy, "
           u"dla dyspozytorów za cierpliwe odpowiedzi na nasze pytania, "
           u"a dla wszystkich, którzy sprawdzali przystanek po przystanku i zgłaszali błędy, "
           u"za ich czas i dobre słowo.\n\n"
           u"Do zobaczenia na przystanku!"_s;
}

QString TfrmWineta::PersonalMessage()
{
    // The line breaks are set by hand for the large type of this message. They count as breaks
    // because ShowOverAll switches the label to plain text.
    return u"Dziękujemy,\nże jeździsz\nkomunikacją miejską!\n\nSzerokiej drogi\ni zielonej fali."_s;
}

QString TfrmWineta::Word()
{
    return u"autobusy"_s;
}

void TfrmWineta::CreateForm()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(DrawAboutPicture());
    Image1->setGeometry(0, 0, kAboutPictureWidth, kAboutPictureHeight);
    Image1->setAccessibleName(u"Autobus i tytuł programu"_s);

    labInfo = new QLabel(this);
    labInfo->setObjectName(u"labInfo"_s);
    QFont infoFont = font();
    infoFont.setPixelSize(13);
    labInfo->setFont(infoFont);
    labInfo->setGeometry(232, 8, 169, 169);
    labInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labInfo->setWordWrap(true);
    // An opaque label, so that the greetings hide the picture when they spread over it.
    labInfo->setAutoFillBackground(true);
    labInfo->setTextFormat(Qt::RichText);
    labInfo->setText(InfoText());

    labEmail = AddLink(u"labEmail"_s, QString::fromUtf16(kEmail), 264, 40);
    // "e-mail:" of the information text reaches a few pixels into the label:
    // the address starts clear of it.
    labEmail->setIndent(8);
    labEmail->adjustSize();
    labWWW2 = AddLink(u"labWWW2"_s, QString::fromUtf16(kAuthorPage), 296, 56);
    labWWW1 = AddLink(u"labWWW1"_s, QString::fromUtf16(kCityPage), 280, 128);

    Label5 = AddLabel(u"Label5"_s, u"Wersja:"_s, 0, 224);
    labWersja = AddLabel(u"labWersja"_s, QString::fromUtf16(kProgramVersion), 40, 224);
    Label4 = AddLabel(u"Label4"_s, u"VOSTAN"_s, 120, 224, 8);
    labData = AddLabel(u"labData"_s, QString(), 168, 224);
    Label6 = AddLabel(u"Label6"_s, u"Wersja pliku linii:"_s, 256, 208);
    labL = AddLabel(u"labL"_s, QString(), 344, 208);
    Label8 = AddLabel(u"Label8"_s, u"z dnia:"_s, 304, 224);
    labDataL = AddLabel(u"labDataL"_s, QString(), 344, 224);
    Label7 = AddLabel(u"Label7"_s, u"Wersja pliku przystanków:"_s, 216, 248);
    labP = AddLabel(u"labP"_s, QString(), 344, 248);
    Label9 = AddLabel(u"Label9"_s, u"z dnia:"_s, 304, 264);
    labDataP = AddLabel(u"labDataP"_s, QString(), 344, 264);

    Button2 = new QPushButton(u"Dodatkowa informacja o rozkładzie jazdy"_s, this);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(0, 240, 209, 33);
    Button2->setAutoDefault(false);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TfrmWineta::Button2Click);

    Button1 = new QPushButton(u"OK"_s, this);
    Button1->setObjectName(u"Button1"_s);
    QFont okFont = font();
    okFont.setPixelSize(19);
    Button1->setFont(okFont);
    Button1->setGeometry(0, 280, 401, 57);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TfrmWineta::Button1Click);
    Button1->setFocus();
}

// The font is set before the text, since the label's size is worked out from both. Plain text
// keeps a caption from being read as markup.
QLabel* TfrmWineta::AddLabel(const QString& name, const QString& caption, int x, int y, int pixelSize)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont own = font();
    own.setPixelSize(pixelSize);
    label->setFont(own);
    label->move(x, y);
    SetLabelText(label, caption);
    return label;
}

QLabel* TfrmWineta::AddLink(const QString& name, const QString& caption, int x, int y)
{
    QLabel* link = AddLabel(name, caption, x, y);
    link->setCursor(Qt::PointingHandCursor);
    // Starts the link in the very state that the pointer's leaving restores.
    LinkLeave(link);
    return link;
}

void TfrmWineta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // the files are read only when the program itself shows the box.
    if (!event->spontaneous())
        FormShow();
}

void TfrmWineta::FormShow()
{
    FileHeader header;
    m_plik.ReadLineHeader(header);
    SetLabelText(labL, VersionText(header));
    SetLabelText(labDataL, DateText(header));

    // Starts from an empty header, so that nothing read from the line file can turn up in the stop
    // file's labels.
    header = FileHeader();
    m_plik.ReadStopHeader(header);
    SetLabelText(labP, VersionText(header));
    SetLabelText(labDataP, DateText(header));

    SetLabelText(labWersja, QString::fromUtf16(kProgramVersion));
}

// The filter only watches: each case goes on to the base class's answer, so the control still gets
// its event.
bool TfrmWineta::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsFirstDelivery(watched, event)) {
            const QString characters = static_cast<QKeyEvent*>(event)->text();
            // Keys such as Shift or the arrows carry no text and are skipped, but Backspace and
            // Escape do carry a character and count as typed.
            if (!characters.isEmpty())
                FormKeyPress(characters);
        }
        break;
    case QEvent::MouseButtonPress:
        // A press that the control leaves goes on to the box; it stays the control's.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && TakesClicks(watched))
            m_pressed = watched;
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is no click of its own.
        if (TakesClicks(watched))
            m_pressed = nullptr;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The pressed control gets the release even when the pointer has moved away, so the
        // position decides: letting go outside cancels the click. A double click arrives as press,
        // release, double click, release and so counts once.
        if (mouse->button() == Qt::LeftButton && m_pressed == watched) {
            m_pressed = nullptr;
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->rect().contains(mouse->position().toPoint()))
                Clicked(watched);
        }
        break;
    }
    case QEvent::Enter:
        if (IsLink(watched))
            LinkEnter(static_cast<QLabel*>(watched));
        break;
    case QEvent::Leave:
        if (IsLink(watched))
            LinkLeave(static_cast<QLabel*>(watched));
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// A key press that the focused control leaves is passed up to its parents as
// the same event; only its first delivery is a character typed.
bool TfrmWineta::IsFirstDelivery(QObject* watched, const QEvent* event)
{
    const ulong time = static_cast<const QKeyEvent*>(event)->timestamp();
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* previous = qobject_cast<QWidget*>(m_lastKeyReceiver);
    // A letter typed with the focus on Button1 reaches this filter twice, for the button and then
    // for the box, its ancestor. The address alone cannot tell, because a later event may reuse
    // it, hence the time stamp and the ancestor test. The stored pointer to the event is compared
    // but not followed.
    const bool passedUp = event == m_lastKey && time == m_lastKeyTime && widget && previous && widget != previous &&
                          widget->isAncestorOf(previous);
    if (!passedUp) {
        m_lastKey = event;
        m_lastKeyReceiver = watched;
        m_lastKeyTime = time;
    }
    return !passedUp;
}

bool TfrmWineta::TakesClicks(const QObject* control) const
{
    return control == Image1 || control == labInfo || IsLink(control);
}

bool TfrmWineta::IsLink(const QObject* control) const
{
    return control == labEmail || control == labWWW1 || control == labWWW2;
}

void TfrmWineta::Clicked(QObject* control)
{
    if (control == Image1)
        Image1Click();
    else if (control == labInfo)
        labInfoClick();
    else if (control == labEmail)
        labEmailClick();
    else if (control == labWWW1)
        labWWW1Click();
    else if (control == labWWW2)
        labWWW2Click();
}

void TfrmWineta::FormKeyPress(const QString& characters)
{
    // Characters are added and none removed, and the whole string is compared. The message comes
    // with the eighth letter if nothing else was typed before; after a slip, even one followed by
    // Backspace, the box must be opened anew.
    m_typed += characters;
    if (m_typed == Word())
        ShowOverAll(PersonalMessage(), 20);
}

void TfrmWineta::Button1Click()
{
    close();
}

void TfrmWineta::Button2Click()
{
    FileHeader header;
    m_plik.ReadLineHeader(header);
    // The window gets no owner, so it outlives this box, and it deletes itself on closing, so no
    // pointer is kept. The notes are stored in Windows-1250 and are converted first.
    auto* notes = new TfrmMemo(FromCp1250(header.Notes()));
    notes->show();
}

void TfrmWineta::Image1Click()
{
    // An even count waits for the picture and an odd one for the text, so repeated clicks on one
    // of them add nothing. From 2, a picture click gives 3 and a text click 4; 49 such pairs reach
    // 100.
    if (m_clicks % 2 == 0)
        ++m_clicks;
}

void TfrmWineta::labInfoClick()
{
    if (m_clicks % 2 != 0)
        ++m_clicks;
    if (m_clicks == 100)
        ShowOverAll(GreetingsText(), 10);
}

void TfrmWineta::labWWW1Click()
{
    Desktop::OpenUrl(QUrl(u"http://"_s + QString::fromUtf16(kCityPage) + u'/'));
}

void TfrmWineta::labWWW2Click()
{
    Desktop::OpenUrl(QUrl(u"http://"_s + QString::fromUtf16(kAuthorPage) + u'/'));
}

void TfrmWineta::labEmailClick()
{
    Desktop::OpenUrl(QUrl(u"mailto:"_s + QString::fromUtf16(kEmail)));
}

void TfrmWineta::LinkEnter(QLabel* link)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(palette);
    QFont style = link->font();
    style.setBold(true);
    style.setUnderline(true);
    link->setFont(style);
    // Bold text is wider, so the label grows here and shrinks again in LinkLeave; its top left
    // corner stays put.
    link->adjustSize();
}

void TfrmWineta::LinkLeave(QLabel* link)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    link->setPalette(palette);
    QFont style = link->font();
    style.setBold(false);
    style.setUnderline(false);
    link->setFont(style);
    link->adjustSize();
}

// Nothing puts the information text back, so the cover stays until the box closes. It also hides
// the picture and the links from the mouse.
void TfrmWineta::ShowOverAll(const QString& text, int pointSize)
{
    labInfo->setGeometry(rect());
    QPalette palette = labInfo->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    labInfo->setPalette(palette);
    QFont big = labInfo->font();
    // A size in points replaces the pixel size set in CreateForm.
    big.setPointSize(pointSize);
    labInfo->setFont(big);
    labInfo->setTextFormat(Qt::PlainText);
    labInfo->setText(text);
    // In front of the picture and the other labels; the buttons stay on top.
    labInfo->raise();
    Button2->raise();
    Button1->raise();
}
