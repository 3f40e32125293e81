// Icons drawn in code: drawn when first asked for, they answer every request
// with the pictures an icon holding every size up front gives.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>

#include "platform/glyph.h"

namespace {

void Picture(QPainter& painter)
{
    // The shapes lie within a square of 16 units, the side given to RenderGlyph and RenderIcon.
    // The slanting line makes a mirrored picture differ.
    painter.setPen(QPen(QColor(200, 0, 0), 1.5));
    painter.setBrush(QColor(40, 120, 220));
    painter.drawEllipse(QPointF(8, 8), 5.5, 4);
    painter.drawLine(QPointF(1, 15), QPointF(15, 1));
}

// The greyed disabled look, made as an icon holding the pictures has it.
QPixmap GreyedReference(const QPixmap& source)
{
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Halving the grey and adding 128 keeps it between 128 and 255. The brush colour (40,
            // 120, 220) has a qGray of 108 and becomes 182; an opaque pixel's alpha falls from 255
            // to 153.
            const int grey = 128 + qGray(p) / 2;
            image.setPixel(x, y, qRgba(grey, grey, grey, qAlpha(p) * 3 / 5));
        }
    return QPixmap::fromImage(image);
}

QIcon HoldingEverySize(std::initializer_list<int> sizes, DisabledLook disabled)
{
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap normal = RenderGlyph(Picture, 16, size);
        icon.addPixmap(normal, QIcon::Normal);
        // For the other look no disabled picture is added, which leaves Qt to derive one from the
        // normal picture.
        if (disabled == DisabledLook::Greyed)
            icon.addPixmap(GreyedReference(normal), QIcon::Disabled);
    }
    return icon;
}

QImage Painted(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode)
{
    // The image is measured in device pixels and the painting in logical ones: 16 by 16 at ratio 2
    // gives 32 by 32 pixels, still painted into a 16 by 16 rectangle.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, so without the fill two equal paintings could
    // compare unequal.
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

}  // namespace

TEST(DrawnIcon, AnswersAsAnIconHoldingEverySize)
{
    const auto sizes = {16, 32};
    for (const DisabledLook look : {DisabledLook::Qt, DisabledLook::Greyed}) {
        // Both icons are made anew for each look, so no picture drawn for one look can answer for
        // the other.
        const QIcon reference = HoldingEverySize(sizes, look);
        // Asked in an order where a small size comes after a large one.
        const QIcon drawn = RenderIcon(Picture, 16, sizes, look);
        EXPECT_FALSE(drawn.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                SCOPED_TRACE(testing::Message()
                             << "look " << static_cast<int>(look) << " mode " << mode << " state " << state);
                EXPECT_EQ(drawn.availableSizes(mode, state), reference.availableSizes(mode, state));
                // Covers the two held sizes, sizes between them, and sizes above and below both.
                for (const int side : {40, 32, 24, 16, 12, 20, 64, 8}) {
                    const QSize size(side, side);
                    SCOPED_TRACE(side);
                    EXPECT_EQ(drawn.actualSize(size, mode, state), reference.actualSize(size, mode, state));
                    for (const qreal ratio : {1.0, 2.0}) {
                        const QPixmap a = drawn.pixmap(size, ratio, mode, state);
                        const QPixmap b = reference.pixmap(size, ratio, mode, state);
                        // Compared separately, since equality of QImage does not take the ratio
                        // into account.
                        EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                        EXPECT_EQ(a.toImage(), b.toImage());
                    }
                }
                // Painting goes through QIcon::paint rather than pixmap, so it is checked on its
                // own.
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_EQ(Painted(drawn, {16, 16}, ratio, mode), Painted(reference, {16, 16}, ratio, mode));
            }
    }
}
