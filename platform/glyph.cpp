#include "platform/glyph.h"

#include <QImage>
#include <QPainter>

namespace {

// The disabled look: the picture in light grey, as a greyed-out glyph.
QPixmap Greyed(const QPixmap& source)
{
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = 128 + qGray(p) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 3 / 5);
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap RenderGlyph(const GlyphDraw& draw, int grid, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<double>(size) / grid, static_cast<double>(size) / grid);
    draw(painter);
    painter.end();
    return pixmap;
}

QIcon RenderIcon(const GlyphDraw& draw, int grid, std::initializer_list<int> sizes, DisabledLook disabled)
{
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap normal = RenderGlyph(draw, grid, size);
        icon.addPixmap(normal, QIcon::Normal);
        if (disabled == DisabledLook::Greyed)
            icon.addPixmap(Greyed(normal), QIcon::Disabled);
    }
    return icon;
}
