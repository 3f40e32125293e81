#include "platform/placement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <compare>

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

// What a place covers, compared in this order.
struct Cover {
    bool first = false;   // any of the first part to keep clear
    long long parts = 0;  // pixels of all the parts to keep clear
    long long owner = 0;  // pixels of the owner's frame

    friend auto operator<=>(const Cover&, const Cover&) = default;
};

long long Covered(const QRect& placed, const QRect& part)
{
    const QRect covered = placed.intersected(part);
    return covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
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

QPoint Placement::LeastCoveringParts(const QSize& frame, const QRect& owner, const QRect& area,
                                     const std::vector<QRect>& keepClear)
{
    // The places worth trying: beside the owner, level with its top, first;
    // then every place where the frame's edge meets an edge of the owner, of a
    // part to keep clear or of the area, each moved inside the area.
    std::vector<int> xs = {owner.right() + 1, owner.left() - frame.width(), owner.left(),
                           owner.right() + 1 - frame.width()};
    std::vector<int> ys = {owner.top(), owner.bottom() + 1 - frame.height()};
    if (area.isValid()) {
        xs.insert(xs.end(), {area.left(), area.right() + 1 - frame.width()});
        ys.insert(ys.end(), {area.top(), area.bottom() + 1 - frame.height()});
    }
    for (const QRect& part : keepClear) {
        xs.insert(xs.end(), {part.left() - frame.width(), part.right() + 1});
        ys.insert(ys.end(), {part.top() - frame.height(), part.bottom() + 1});
    }

    bool found = false;
    QPoint best;
    Cover bestCover;
    for (const int y : ys)
        for (const int x : xs) {
            const QPoint corner = KeptInside(QRect(QPoint(x, y), frame), area);
            const QRect placed(corner, frame);
            // Whether it covers the first part at all, then how much it covers
            // of them all, then how much of the rest of the owner.
            Cover cover{false, 0, Covered(placed, owner)};
            for (std::size_t i = 0; i < keepClear.size(); ++i) {
                const long long covered = Covered(placed, keepClear[i]);
                cover.first |= i == 0 && covered > 0;
                cover.parts += covered;
            }
            // Strictly less only: of equal places the first tried stays.
            if (!found || cover < bestCover) {
                found = true;
                best = corner;
                bestCover = cover;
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

void Placement::PlaceAwayFrom(QWidget* window, const QWidget* owner, const std::vector<const QWidget*>& keepClear)
{
    if (!owner)
        return;
    const QWidget* top = owner->window();
    std::vector<QRect> parts;
    for (const QWidget* part : keepClear)
        parts.emplace_back(part->mapToGlobal(QPoint(0, 0)), part->size());
    window->move(LeastCoveringParts(FrameSize(window), top->frameGeometry(), AvailableArea(top), parts));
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
