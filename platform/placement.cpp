#include "platform/placement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// The available area of the screen that holds the widget (the primary one
// while it has none).
QRect AvailableArea(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        return {};
    return screen->availableGeometry();
}

// The frame of a window of that client size: the frame the window manager
// gave it when it has one, else the client area with a title bar's height above.
QSize FrameSize(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size();
    const QSize client = window->size();
    if (frame != client)
        return frame;
    return client + QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

}  // namespace

QPoint Placement::KeptInside(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame.topLeft();
    int x = std::min(frame.x(), area.right() + 1 - frame.width());
    int y = std::min(frame.y(), area.bottom() + 1 - frame.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    return {x, y};
}

QPoint Placement::CentredOver(const QSize& frame, const QRect& owner, const QRect& area)
{
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(owner.center());
    return KeptInside(placed, area);
}

QPoint Placement::Beside(const QSize& frame, const QRect& owner, const QRect& area)
{
    // Level with the owner's top, or as near it as the area allows.
    const int y = KeptInside(QRect(QPoint(owner.x(), owner.y()), frame), area).y();
    const QRect right(QPoint(owner.right() + 1, y), frame);
    if (!area.isValid() || area.contains(right))
        return right.topLeft();
    const QRect left(QPoint(owner.left() - frame.width(), y), frame);
    if (area.contains(left))
        return left.topLeft();
    return CentredOver(frame, owner, area);
}

QPoint Placement::LeastCovering(const QSize& frame, const QRect& owner, const QRect& area)
{
    if (!area.isValid())
        return Beside(frame, owner, area);
    // Level with the owner's top (or left), or as near it as the area allows.
    const QPoint level = KeptInside(QRect(owner.topLeft(), frame), area);
    const QPoint candidates[] = {
        {owner.right() + 1, level.y()},
        {owner.left() - frame.width(), level.y()},
        {level.x(), owner.bottom() + 1},
        {level.x(), owner.top() - frame.height()},
        area.topRight() - QPoint(frame.width() - 1, 0),
        area.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1),
        area.topLeft(),
        area.bottomLeft() - QPoint(0, frame.height() - 1),
    };
    QPoint best;
    qint64 bestCovered = -1;
    for (const QPoint& candidate : candidates) {
        const QPoint corner = KeptInside(QRect(candidate, frame), area);
        const QRect covered = QRect(corner, frame).intersected(owner);
        const qint64 size = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (bestCovered < 0 || size < bestCovered) {
            best = corner;
            bestCovered = size;
        }
    }
    return best;
}

QPoint Placement::Cascaded(const QSize& frame, const QRect& last, int step, const QRect& area)
{
    const QRect placed(last.topLeft() + QPoint(step, step), frame);
    if (area.isValid() && !area.contains(placed))
        return KeptInside(QRect(area.topLeft(), frame), area);
    return placed.topLeft();
}

void Placement::PlaceBeside(QWidget* window, const QWidget* owner)
{
    if (!owner)
        return;
    const QWidget* top = owner->window();
    window->move(Beside(FrameSize(window), top->frameGeometry(), AvailableArea(top)));
}

void Placement::PlaceLeastCovering(QWidget* window, const QWidget* owner)
{
    if (!owner)
        return;
    const QWidget* top = owner->window();
    window->move(LeastCovering(FrameSize(window), top->frameGeometry(), AvailableArea(top)));
}

void Placement::Cascade(QWidget* window, const QWidget* last)
{
    if (!last)
        return;
    // The title bar the window manager drew on the last one, or the style's when it drew none.
    int step = last->geometry().top() - last->frameGeometry().top();
    if (step <= 0)
        step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    window->move(Cascaded(FrameSize(window), last->frameGeometry(), step, AvailableArea(last)));
}
