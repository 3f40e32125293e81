#include "help/pomoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "help/helptopic.h"
#include "platform/placement.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidth = 640;  // the window's first size
constexpr int kHeight = 600;
constexpr QSize kSmallest(320, 240);  // the least it is made to fit beside a window
constexpr int kFrameSide = 4;         // a window manager's border, reckoned before the window is shown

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
    const bool shown = isVisible();
    const std::optional<QPoint> place = FollowModal();
    // A new companion of a window that asked for help (a start-up box, the
    // search window) opens beside it rather than over its buttons, where the
    // window manager would centre it.
    if (QWidget* asker = Asker(); !shown && asker)
        PlaceBeside(asker);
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
    QWidget* owner = Asker();
    QWindow* companionOf = owner ? owner->windowHandle() : nullptr;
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

void TfrmPomoc::PlaceBeside(const QWidget* asker)
{
    const QRect owner = asker->window()->frameGeometry();
    const QRect area = asker->screen() ? asker->screen()->availableGeometry() : QRect();
    // The frame round the client area, as the window manager is likely to draw it: it is known only once shown.
    const QSize frame(2 * kFrameSide, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + kFrameSide);
    const QSize wanted = QSize(kWidth, kHeight) + frame;
    // The free space on each side of the asker, right, left, below and above.
    const QRect sides[] = {
        QRect(QPoint(owner.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(owner.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), owner.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), owner.top() - 1)),
    };
    // The side where the window, made smaller where it must be, is largest.
    QRect best;
    for (const QRect& side : sides) {
        const QSize fitted = wanted.boundedTo(side.size());
        if (fitted.width() < kSmallest.width() + frame.width() || fitted.height() < kSmallest.height() + frame.height())
            continue;
        if (best.isNull() || fitted.width() * fitted.height() > best.width() * best.height()) {
            // Against the asker, level with it as far as the side allows.
            QPoint corner(side.left() == owner.right() + 1 ? side.left() : side.right() + 1 - fitted.width(),
                          side.top() == owner.bottom() + 1 ? side.top() : side.bottom() + 1 - fitted.height());
            if (side.height() == area.height())
                corner.setY(std::clamp(owner.top(), side.top(), side.bottom() + 1 - fitted.height()));
            else
                corner.setX(std::clamp(owner.left(), side.left(), side.right() + 1 - fitted.width()));
            best = QRect(corner, fitted);
        }
    }
    if (!area.isValid() || best.isNull()) {
        // No side holds a readable window: where it hides the least of the asker.
        Placement::PlaceLeastCovering(this, asker);
        return;
    }
    resize(best.size() - frame);
    move(best.topLeft());
}

QWidget* TfrmPomoc::Asker() const
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        QWidget* active = QApplication::activeWindow();
        if (active && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            owner = active;
    }
    return owner != this ? owner : nullptr;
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
