// The program's style over the desktop's: where it changes how a control is
// drawn for speed, the pixels are those of the style beneath it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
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

// The icon of a menu bar's button for the menus that do not fit it is read
// only when first drawn; drawn, it is the style's own, either way round,
// and the button shows it once the bar is too narrow for its menus.
TEST(DesktopStyle, MenuBarExtensionIconIsTheStyleBeneathsOwn)
{
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    QStyle* beneath = proxy->baseStyle();
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon ours = proxy->standardIcon(which, &option);
            const QIcon theirs = beneath->standardIcon(which, &option);
            EXPECT_FALSE(ours.isNull());
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
            for (const int size : {8, 16, 24})
                EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << size;
        }
    }

    QMainWindow window;
    for (const char* title : {"Linie", "Ulubione przystanki", "Plakat przystanku"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* extension = nullptr;
    for (QToolButton* button : window.menuBar()->findChildren<QToolButton*>())
        if (button->isVisible())
            extension = button;
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->icon().pixmap(16).toImage(),
              beneath->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage());
}
