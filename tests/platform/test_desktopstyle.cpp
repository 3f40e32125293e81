// The program's style over the desktop's: where it changes how a control is
// drawn for speed, the pixels are those of the style beneath it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <string>

// Scroll bars are drawn in bands of rows (so that Qt's painting hands no
// fill to its threads); the bands join without a seam and the style's own
// clipping inside a band is kept: bars lower than a band, exactly as high,
// and several bands high with a part of one more, with the handle at either
// end and between, enabled or not, and a bar lying on its side.
TEST(DesktopStyle, DrawsScrollBarsAsTheStyleBeneath)
{
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    QStyle* beneath = proxy->baseStyle();
    struct Case {
        Qt::Orientation orientation;
        int length;
        int value;  // of 0 to 100
        bool enabled;
    };
    const Case cases[] = {
        {Qt::Vertical, 60, 50, true},   {Qt::Vertical, 95, 0, true},     {Qt::Vertical, 96, 100, true},
        {Qt::Vertical, 300, 0, true},   {Qt::Vertical, 461, 37, true},   {Qt::Vertical, 461, 100, false},
        {Qt::Vertical, 1000, 64, true}, {Qt::Horizontal, 461, 37, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " long at " + std::to_string(c.value) +
                     (c.orientation == Qt::Vertical ? " upright" : " on its side"));
        QScrollBar ours(c.orientation);
        QScrollBar theirs(c.orientation);
        theirs.setStyle(beneath);
        QImage drawn[2];
        QScrollBar* bars[] = {&ours, &theirs};
        for (int i = 0; i < 2; ++i) {
            bars[i]->setRange(0, 100);
            bars[i]->setPageStep(20);
            bars[i]->setValue(c.value);
            bars[i]->setEnabled(c.enabled);
            bars[i]->resize(c.orientation == Qt::Vertical ? QSize(16, c.length) : QSize(c.length, 16));
            drawn[i] = bars[i]->grab().toImage();
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        if (drawn[0] == drawn[1])
            continue;
        for (int y = 0; y < drawn[0].height(); ++y)
            for (int x = 0; x < drawn[0].width(); ++x)
                ASSERT_EQ(drawn[0].pixel(x, y), drawn[1].pixel(x, y)) << "at " << x << "," << y;
    }
}
