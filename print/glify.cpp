#include "print/glify.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "platform/glyph.h"

using namespace Qt::StringLiterals;

namespace {

// The glyphs are designed on a 32-unit square and come in sizes for a large
// and a small button.
QIcon Glyph(const GlyphDraw& draw)
{
    return RenderIcon(draw, 32, {16, 24, 32});
}

}  // namespace

QIcon PrinterGlyph()
{
    return Glyph([](QPainter& p) {
        const QColor outline(60, 60, 70);
        p.setPen(QPen(outline, 1.2));
        // The sheet waiting at the top, with two rows of hours on it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9.5, 2.5, 13, 10));
        // The body.
        QLinearGradient body(0, 11, 0, 24);
        body.setColorAt(0, QColor(206, 210, 218));
        body.setColorAt(1, QColor(140, 146, 158));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(2.5, 11.5, 27, 13), 2.5, 2.5);
        // The light and the slot.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 200, 60));
        p.drawEllipse(QPointF(25.5, 15.5), 1.4, 1.4);
        p.setBrush(QColor(50, 50, 60));
        p.drawRect(QRectF(7, 20, 18, 1.5));
        // The printed sheet coming out at the front.
        p.setPen(QPen(outline, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 21.5, 15, 9));
        p.setPen(QPen(QColor(30, 30, 30), 1.2));
        p.drawLine(QPointF(11, 24.5), QPointF(16, 24.5));
        p.drawLine(QPointF(11, 27.5), QPointF(19, 27.5));
        p.setPen(QPen(QColor(220, 0, 0), 1.2));
        p.drawLine(QPointF(18, 24.5), QPointF(21, 24.5));
    });
}

QIcon FontGlyph()
{
    return Glyph([](QPainter& p) {
        QFont large(u"DejaVu Serif"_s);
        large.setPixelSize(28);
        large.setBold(true);
        p.setFont(large);
        p.setPen(QColor(20, 40, 140));
        p.drawText(QRectF(0, 0, 22, 32), Qt::AlignLeft | Qt::AlignBottom, u"A"_s);
        QFont small(u"DejaVu Sans"_s);
        small.setPixelSize(16);
        p.setFont(small);
        p.setPen(QColor(200, 0, 0));
        p.drawText(QRectF(18, 0, 14, 30), Qt::AlignLeft | Qt::AlignBottom, u"a"_s);
    });
}

QIcon UncheckGlyph()
{
    return Glyph([](QPainter& p) {
        // Three check boxes: two checked, the last one emptied.
        for (int row = 0; row < 3; ++row) {
            const QRectF box(3.5, 2.5 + row * 10, 8, 8);
            p.setPen(QPen(QColor(60, 60, 70), 1.4));
            p.setBrush(Qt::white);
            p.drawRect(box);
            p.setPen(QPen(QColor(40, 40, 40), 2.2));
            if (row < 2) {
                p.drawLine(box.topLeft() + QPointF(1.5, 4), box.topLeft() + QPointF(3.5, 6.5));
                p.drawLine(box.topLeft() + QPointF(3.5, 6.5), box.topLeft() + QPointF(7, 1.5));
            }
            p.setPen(QPen(row < 2 ? QColor(60, 60, 70) : QColor(200, 0, 0), 2.2));
            p.drawLine(QPointF(15, box.center().y()), QPointF(row < 2 ? 29 : 24, box.center().y()));
        }
    });
}
