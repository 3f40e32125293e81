/*
 * Provides one shared style that fixes the size and spacing of check and radio marks and draws
 * group boxes itself, handing other work to the base styles. subControlRect holds the group box's
 * geometry, and drawComplexControl takes the places of frame and caption from it, so layout and
 * drawing agree. ClassicFormStyle makes the style on first use and returns the same object while
 * the application lives.
 */
#include "platform/formstyle.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

#include "platform/focusframe.h"

namespace {

constexpr int kIndicator = 13;
constexpr int kIndicatorGap = 4;
// Where a group box's caption starts, from the box's left edge.
constexpr int kCaptionIndent = 8;

class ClassicStyle : public FocusFrameStyle {
public:
    ClassicStyle() = default;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return kIndicator;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return kIndicatorGap;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect all = box->rect;
        const int textHeight = box->fontMetrics.height();
        // The frame's top line runs through the middle of the caption: with text 14 pixels high it
        // starts 7 pixels down.
        const QRect frame = all.adjusted(0, textHeight / 2, 0, 0);
        switch (sub) {
        case SC_GroupBoxFrame: return frame;
        case SC_GroupBoxLabel:
            return {all.left() + kCaptionIndent, all.top(), box->fontMetrics.horizontalAdvance(box->text) + 4,
                    textHeight};
        // Contents start below the full caption height, not at the frame's top, so that they stay
        // clear of the caption.
        case SC_GroupBoxContents: return all.adjusted(2, textHeight, -2, -2);
        case SC_GroupBoxCheckBox: return {};
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            DrawFocusOfComplexControl(control, option, painter);
            return;
        }
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        // The frame, broken where the caption sits on it.
        painter->save();
        QRegion clip(box->rect);
        // Without a caption the label rectangle is still 4 pixels wide and would cut a gap in the
        // line.
        if (!box->text.isEmpty())
            clip -= label;
        painter->setClipRegion(clip);
        // Etched, as the bevels of the forms are.
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette, true, 1);
        // Restored before the caption is drawn, since the clip leaves out the very rectangle the
        // text goes in.
        painter->restore();
        if (!box->text.isEmpty())
            proxy()->drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                                  box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
    }
};

}  // namespace

QStyle* ClassicFormStyle()
{
    // Made once over the application's style and freed with the application,
    // after every window.
    static QPointer<QStyle> style;
    // The pointer turns null when the application deletes the style, so a later call makes a new
    // one instead of returning a dangling pointer. The application must exist by then, or the
    // style gets no owner.
    if (!style) {
        style = new ClassicStyle;
        style->setParent(qApp);
    }
    return style;
}
