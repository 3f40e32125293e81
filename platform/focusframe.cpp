/*
 * Draws an outline of black and white dots around what has the focus. The drawing functions each
 * work out a rectangle and leave the painting to DrawDots. FocusFrameStyle puts the dots in place
 * of the base style's focus rectangle, and for controls lets the base draw first so that the dots
 * lie on top. It does not override the drawing of complex controls: a style built on it calls
 * DrawFocusOfComplexControl itself.
 */
#include "platform/focusframe.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QScrollArea>
#include <QStyleOption>

namespace {

// The dots on the outline of a rectangle, its right and bottom edges inside it.
void DrawDots(QPainter& painter, const QRect& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(outline);
    // White dashes one pixel long with one-pixel gaps go over the solid black line, which shows
    // through the gaps.
    QPen dots(Qt::white, 1, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(outline);
    painter.restore();
}

}  // namespace

void DrawFocusFrame(QPainter& painter, const QRect& rect)
{
    // A one-pixel pen covers one pixel more than the rectangle's width and height, hence -2
    // against 1: an entry 20 wide gets dots from column 1 to 18, counted from 0.
    DrawDots(painter, rect.adjusted(1, 1, -2, -2));
}

bool DrawFocusPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter)
{
    if (element != QStyle::PE_FrameFocusRect || option == nullptr || painter == nullptr)
        return false;
    if (option->rect.width() > 2 && option->rect.height() > 2)
        DrawDots(*painter, option->rect.adjusted(0, 0, -1, -1));
    // True even for a rectangle too small for dots, or the base style would draw its own frame
    // there.
    return true;
}

void DrawFocusOfComplexControl(QStyle::ComplexControl control, const QStyleOption* option, QPainter* painter)
{
    if ((control != QStyle::CC_SpinBox && control != QStyle::CC_ComboBox) || option == nullptr || painter == nullptr ||
        !option->state.testFlag(QStyle::State_HasFocus))
        return;
    DrawDots(*painter, option->rect.adjusted(2, 2, -3, -3));
}

void DrawFocusOfControl(QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QStyle& style, const QWidget* widget)
{
    if (option == nullptr || painter == nullptr || !option->state.testFlag(QStyle::State_HasFocus))
        return;
    // A scroll area that takes the focus to scroll (a preview) shows it on its frame.
    if (element == QStyle::CE_ShapedFrame && qobject_cast<const QScrollArea*>(widget) != nullptr) {
        DrawDots(*painter, option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    if (element != QStyle::CE_PushButton)
        return;
    // Asked of the style passed in, so a subclass's own button geometry counts.
    const QRect inside = style.subElementRect(QStyle::SE_PushButtonFocusRect, option, widget);
    if (inside.width() > 2 && inside.height() > 2)
        DrawDots(*painter, inside.adjusted(0, 0, -1, -1));
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (!DrawFocusPrimitive(element, option, painter))
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    DrawFocusOfControl(element, option, painter, *this, widget);
}
