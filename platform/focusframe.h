#pragma once
// The frame that marks the focused entry of an owner-drawn control: a line of
// alternating black and white dots just inside the entry, which shows on
// every colour the window may fill an entry with (one of the two stands at
// 4.5:1 or more against any colour).
//
// The program's styles draw every control's focus so, where Qt's styles draw
// a faint frame of the highlight colour that can vanish on a selection.

#include <QProxyStyle>
#include <QStyle>

class QPainter;
class QRect;
class QStyleOption;

void DrawFocusFrame(QPainter& painter, const QRect& rect);

// For a style: draws the focus frame (PE_FrameFocusRect) on the rectangle
// itself; false for any other element, which the style draws as before.
bool DrawFocusPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter);
// For a style, after it has drawn a complex control: the focus frame inside
// a focused spin box or combo box, which Qt's styles mark by an outline of
// the highlight colour only.
void DrawFocusOfComplexControl(QStyle::ComplexControl control, const QStyleOption* option, QPainter* painter);
// For a style, after it has drawn a control: the focus frame of a focused
// push button, which Qt's styles mark by an outline of the highlight colour,
// and of a scroll area, which they do not mark at all.
void DrawFocusOfControl(QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QStyle& style, const QWidget* widget);

// The base of the program's styles: the focus of every control, and of a
// push button or a scroll area after it is drawn, as the owner-drawn lists
// show it.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
