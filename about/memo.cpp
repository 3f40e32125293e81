#include "about/memo.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "platform/application.h"
#include "platform/placement.h"

using namespace Qt::StringLiterals;

namespace {
// The notes window shown last, while it is open: the next one is cascaded from it.
QPointer<TfrmMemo> g_lastShown;
}  // namespace

TfrmMemo::TfrmMemo(const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmMemo"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"Dodatkowe uwagi odnośnie rozkładu jazdy"_s);
    setFixedSize(369, 153);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setGeometry(0, 0, 369, 121);
    Memo->setReadOnly(true);
    Memo->setAccessibleName(u"Uwagi"_s);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(240, 128, 129, 25);
    BitBtn1->setDefault(true);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, &TfrmMemo::BitBtn1Click);

    // A window of the application's own does not keep the program running
    // when the main window closes; the program's end closes it, and closing
    // destroys it.
    if (!owner)
        setAttribute(Qt::WA_QuitOnClose, false);
    SetText(text);
}

void TfrmMemo::SetText(const QString& text)
{
    QString shown = text.left(kMaxLength);
    // Windows line breaks, Unix ones and a lone carriage return each end a line.
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    Memo->setPlainText(shown);
}

void TfrmMemo::setVisible(bool visible)
{
    // Placed before the first show, so that the dialog's own placement (centred) does not apply.
    if (visible && !m_placed) {
        m_placed = true;
        if (g_lastShown && g_lastShown != this && g_lastShown->isVisible())
            Placement::Cascade(this, g_lastShown);
        g_lastShown = this;
    }
    QDialog::setVisible(visible);
}

void TfrmMemo::BitBtn1Click()
{
    close();
}
