#include "help/pomoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

#include "help/helptopic.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidth = 640;  // the window's first size
constexpr int kHeight = 600;

QToolButton* MakeButton(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(owner->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}
}  // namespace

TfrmPomoc::TfrmPomoc() : QWidget(nullptr, Qt::Window)
{
    setObjectName(u"frmPomoc"_s);
    // Open help never keeps the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateForm();
    resize(kWidth, kHeight);
}

void TfrmPomoc::CreateForm()
{
    sbWstecz = MakeButton(this, u"sbWstecz"_s, u"&Wstecz"_s, QStyle::SP_ArrowBack);
    sbWstecz->setToolTip(u"Poprzednia strona (Alt+strzałka w lewo)"_s);
    sbDalej = MakeButton(this, u"sbDalej"_s, u"&Dalej"_s, QStyle::SP_ArrowForward);
    sbDalej->setToolTip(u"Następna strona (Alt+strzałka w prawo)"_s);
    sbSpis = MakeButton(this, u"sbSpis"_s, u"&Spis treści"_s, QStyle::SP_DirHomeIcon);
    sbSpis->setToolTip(u"Spis treści pomocy"_s);

    tbStrona = new QTextBrowser(this);
    tbStrona->setObjectName(u"tbStrona"_s);
    tbStrona->setAccessibleName(u"Strona pomocy"_s);
    tbStrona->setOpenLinks(true);
    tbStrona->setOpenExternalLinks(false);
    tbStrona->setSearchPaths({u":/pomoc/html"_s});

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(sbWstecz);
    bar->addWidget(sbDalej);
    bar->addWidget(sbSpis);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(tbStrona);

    sbWstecz->setEnabled(false);
    sbDalej->setEnabled(false);
    connect(sbWstecz, &QToolButton::clicked, tbStrona, &QTextBrowser::backward);
    connect(sbDalej, &QToolButton::clicked, tbStrona, &QTextBrowser::forward);
    connect(sbSpis, &QToolButton::clicked, this, [this] { tbStrona->setSource(HelpTopic::ContentsUrl()); });
    connect(tbStrona, &QTextBrowser::backwardAvailable, sbWstecz, &QToolButton::setEnabled);
    connect(tbStrona, &QTextBrowser::forwardAvailable, sbDalej, &QToolButton::setEnabled);
    connect(tbStrona, &QTextBrowser::sourceChanged, this, &TfrmPomoc::UpdateCaption);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    tbStrona->setFocus();
}

void TfrmPomoc::ShowPage(const QUrl& page)
{
    const std::optional<QPoint> place = FollowModal();
    tbStrona->setSource(page);
    if (isMinimized())
        showNormal();
    else
        show();
    // Shown anew, it stays where the reader had it, not where the window
    // manager puts a new companion window.
    if (place)
        move(*place);
    raise();
    activateWindow();
}

std::optional<QPoint> TfrmPomoc::FollowModal()
{
    // A modal window blocks every window that is not its own; the window
    // system's link of a companion window (transient parent) exempts this
    // one, and keeps it above the modal window. A window that stays on top
    // (the search window) asking for help gets it above itself the same way.
    // The blocked state is taken when the window is shown, so a window
    // already up is shown anew.
    create();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        QWidget* active = QApplication::activeWindow();
        if (active && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            owner = active;
    }
    QWindow* companionOf = owner && owner != this ? owner->windowHandle() : nullptr;
    if (windowHandle()->transientParent() == companionOf)
        return std::nullopt;
    if (!isVisible()) {
        windowHandle()->setTransientParent(companionOf);
        return std::nullopt;
    }
    const QPoint place = pos();
    hide();
    windowHandle()->setTransientParent(companionOf);
    return place;
}

void TfrmPomoc::UpdateCaption()
{
    const QString title = tbStrona->documentTitle();
    setWindowTitle(title.isEmpty() ? u"Pomoc"_s : title);
}

void TfrmPomoc::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}
