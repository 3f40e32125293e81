/*
 * Marks a rectangle with black and white dots by laying white dashes over a solid black outline.
 */
#include "platform/focusframe.h"

#include <QPainter>
#include <QPen>
#include <QRect>

void DrawFocusFrame(QPainter& painter, const QRect& rect)
{
    // A 1-pixel pen draws one pixel past the rectangle's width: an entry 20 wide gives 17 here, 18
    // drawn.
    const QRect inside = rect.adjusted(1, 1, -2, -2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(inside);
    QPen dots(Qt::white, 1, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(inside);
    painter.restore();
}
