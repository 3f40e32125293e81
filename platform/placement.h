#pragma once
// Where a new top-level window comes up: over the window that opened it, or
// one step down and right from the last of its kind; always inside the
// available area of the screen, so that no part of it is out of reach.

#include <QPoint>
#include <QRect>
#include <vector>

class QWidget;

namespace Placement {
// The top-left corner that puts the frame inside the area: moved up and left
// as far as it runs off the right or bottom, then down and right as far as it
// runs off the left or top (so a frame larger than the area shows its title bar).
QPoint KeptInside(const QRect& frame, const QRect& area);

// The corner of a frame of the size that centres it over the owner's frame,
// inside the area.
QPoint CentredOver(const QSize& frame, const QRect& owner, const QRect& area);

// The corner of a frame of the size beside the owner's frame: right of it
// when it fits inside the area there, else left of it, else centred over it.
QPoint Beside(const QSize& frame, const QRect& owner, const QRect& area);

// The corner of a frame of the size, inside the area, that covers the least
// of the owner's frame: beside it (right, then left, below, above) where it
// fits, else the area's corner or edge that hides the least; of places that
// hide as much, the first of that order. A frame as large as the area
// covers what it must.
QPoint LeastCovering(const QSize& frame, const QRect& owner, const QRect& area);

// The corner of a frame of the size that covers least of the parts of the
// owner to keep clear, inside the area: a place that covers none of the
// first part before any that covers some of it, then the place that covers
// least of all the parts together, then least of the rest of the owner. Of
// places that cover the same, beside the owner (right, then left) comes
// first.
QPoint LeastCoveringParts(const QSize& frame, const QRect& owner, const QRect& area,
                          const std::vector<QRect>& keepClear);

// The corner one step down and right from the last frame; when that runs off
// the area, the area's top-left corner.
QPoint Cascaded(const QSize& frame, const QRect& last, int step, const QRect& area);

// Moves a window where it hides the least of its owner's window (LeastCovering),
// on the owner's screen: for a window the user reads beside the main window.
void PlaceLeastCovering(QWidget* window, const QWidget* owner);
// Moves a window where it covers least of the owner's widgets to keep clear
// (LeastCoveringParts), on the owner's screen.
void PlaceAwayFrom(QWidget* window, const QWidget* owner, const std::vector<const QWidget*>& keepClear);
// Moves a window one title bar's height down and right from the last one, on
// the last one's screen.
void Cascade(QWidget* window, const QWidget* last);
}  // namespace Placement
