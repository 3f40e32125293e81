/*
 * Paints the button glyphs, the window icon and the route pictures with QPainter calls, so no
 * image files are needed. GlyphIcon chooses a drawing function through DrawOf and hands it to the
 * renderer together with the grid size; WindowIcon and RoutePicture pass theirs directly. Later
 * shapes cover earlier ones, so the order of calls within a drawing is part of the picture. The
 * drawings share no state but the painter, and set the pens and brushes they need themselves.
 */
#include "main/glify.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/glyph.h"

namespace {

// Every coordinate and pen width below is in these units, so changing the number means redrawing
// the glyphs.
constexpr int kGrid = 16;  // the glyphs are designed on a 16-unit square

QPen Pen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Szukaj(QPainter& p)
{
    p.setPen(Pen(QColor(120, 70, 20), 2.6));
    // The handle goes first so that the lens, drawn over it, hides its rounded inner end.
    p.drawLine(QPointF(10.2, 10.2), QPointF(14.5, 14.5));
    p.setPen(Pen(QColor(30, 50, 110), 1.6));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.6, 4.6);
    p.setPen(Pen(Qt::white, 1.0));
    // Qt takes arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
    // highlight starts at 100 degrees and spans 70, on the upper left of the lens.
    p.drawArc(QRectF(3.8, 3.8, 5.4, 5.4), 100 * 16, 70 * 16);
}

// Meant for horizontal lines: the head is offset along x alone. For a line ending at x = 12 and
// pointing right, the tip lies at 13.5 and the base at 9.5, so callers must leave 1.5 units beyond
// the end.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color)
{
    p.setPen(Pen(color, 2.0));
    p.drawLine(from, to);
    const double dir = to.x() > from.x() ? 1 : -1;
    QPainterPath head;
    head.moveTo(to + QPointF(dir * 1.5, 0));
    head.lineTo(to + QPointF(-dir * 2.5, -3.0));
    head.lineTo(to + QPointF(-dir * 2.5, 3.0));
    head.closeSubpath();
    // The head is filled without an outline; the pen of width 2 would make it a unit larger all
    // round.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
}

void Spowrotem(QPainter& p)
{
    Arrow(p, QPointF(1.5, 4.5), QPointF(12.0, 4.5), QColor(0, 120, 0));
    Arrow(p, QPointF(14.5, 11.5), QPointF(4.0, 11.5), QColor(180, 0, 0));
}

void Godzina(QPainter& p)
{
    p.setPen(Pen(QColor(150, 0, 0), 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.6, 6.6);
    p.setPen(Pen(Qt::black, 0.9));
    // The steps of 3 give turns of 0, 90, 180 and 270 degrees, one mark for each quarter. Saving
    // and restoring keeps the turns from adding up and leaves the hands below unrotated.
    for (int i = 0; i < 12; i += 3) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -5.4), QPointF(0, -4.4));
        p.restore();
    }
    p.setPen(Pen(Qt::black, 1.5));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.6));
    // y grows downwards, so this shorter hand points right and slightly down, and the clock shows
    // about four.
    p.drawLine(QPointF(8, 8), QPointF(11.2, 9.6));
}

void Druk(QPainter& p)
{
    p.setPen(Pen(QColor(60, 60, 60), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.2, 1.2);
    // The printed sheet comes after the body, because it starts at y = 10.5 and must cover the
    // body's lower edge at 12.5.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5));
    p.setPen(Pen(QColor(90, 90, 90), 0.8));
    p.drawLine(QPointF(6, 12.3), QPointF(10, 12.3));
    p.drawLine(QPointF(6, 13.8), QPointF(9, 13.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(QPointF(12.5, 8.3), 0.8, 0.8);
}

void Kolory(QPainter& p)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(1.0, 2.0, 14.0, 12.0));
    QPainterPath hole;
    hole.addEllipse(QRectF(9.0, 9.0, 3.0, 3.0));
    p.setPen(Pen(QColor(110, 80, 40), 1.0));
    p.setBrush(QColor(235, 205, 150));
    // Subtracting the hole leaves it unpainted, so the background shows through, and the pen
    // outlines its rim as well.
    p.drawPath(palette.subtracted(hole));
    p.setPen(Qt::NoPen);
    const QColor dots[] = {QColor(230, 0, 0), QColor(0, 150, 0), QColor(0, 60, 230), QColor(250, 210, 0)};
    const QPointF places[] = {QPointF(4.5, 6.5), QPointF(8.0, 4.8), QPointF(11.7, 6.3), QPointF(4.8, 10.5)};
    // Colours and places are paired by index, so both arrays and this bound must keep the same
    // length.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(places[i], 1.6, 1.6);
    }
}

void Letter(QPainter& p, const QColor& disc, const QString& letter)
{
    // A factor of 140 divides the colour's brightness by 1.4, which gives each disc a rim of its
    // own hue.
    p.setPen(Pen(disc.darker(140), 1.0));
    p.setBrush(disc);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels follows the painter's coordinates, as the shapes do; a size in points would
    // depend on the screen's resolution.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.5, 16, 16), Qt::AlignCenter, letter);
}

void Pomoc(QPainter& p)
{
    Letter(p, QColor(30, 110, 220), QStringLiteral("?"));
}

void Info(QPainter& p)
{
    Letter(p, QColor(0, 140, 130), QStringLiteral("i"));
}

void Wyjscie(QPainter& p)
{
    p.setPen(Pen(QColor(90, 55, 20), 1.0));
    p.setBrush(QColor(180, 120, 60));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setBrush(QColor(250, 220, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 8.5), 0.8, 0.8);
    // The arrow starts inside the door, whose right edge is at 9.5, so it is drawn last to lie on
    // top.
    Arrow(p, QPointF(8.5, 8), QPointF(13.5, 8), QColor(200, 0, 0));
}

// The switch has no default, which lets a compiler warn about a Glif without a drawing; the return
// after it serves values outside the enumeration.
GlyphDraw DrawOf(Glif glyph)
{
    switch (glyph) {
    case Glif::Szukaj: return Szukaj;
    case Glif::Spowrotem: return Spowrotem;
    case Glif::Godzina: return Godzina;
    case Glif::Druk: return Druk;
    case Glif::Kolory: return Kolory;
    case Glif::Pomoc: return Pomoc;
    case Glif::Info: return Info;
    case Glif::Wyjscie: return Wyjscie;
    }
    return Szukaj;
}

void Bus(QPainter& p)
{
    p.setPen(Pen(QColor(120, 0, 0), 0.8));
    p.setBrush(QColor(210, 30, 30));
    p.drawRoundedRect(QRectF(0.8, 2.5, 14.4, 10), 1.6, 1.6);
    p.setBrush(QColor(210, 235, 255));
    p.setPen(Qt::NoPen);
    // The windows start at x = 2.0, 6.2 and 10.4 and are 3.2 wide, which leaves gaps of one unit
    // and ends the last at 13.6.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(2.0 + i * 4.2, 4.0, 3.2, 3.5));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(4.3, 12.8), 1.8, 1.8);
    p.drawEllipse(QPointF(11.7, 12.8), 1.8, 1.8);
}

}  // namespace

QIcon GlyphIcon(Glif glyph)
{
    return RenderIcon(DrawOf(glyph), kGrid, {16, 32}, DisabledLook::Greyed);
}

QIcon WindowIcon()
{
    return RenderIcon(Bus, kGrid, {16, 32, 64});
}

QPixmap RoutePicture(int index)
{
    return RenderGlyph(
        [index](QPainter& p) {
            // Flat caps end the line exactly at its end points, so it runs the full height without
            // reaching past them.
            p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
            if (index == 0) {
                p.drawLine(QPointF(8, 0), QPointF(8, 16));
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(QPointF(8, 8), 4, 4);
            } else {
                // The shaft ends at y = 9, one unit inside the head that starts at 8, so no seam
                // shows between them. Any index but 0 gets this arrow.
                p.drawLine(QPointF(8, 0), QPointF(8, 9));
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                const QPointF head[] = {QPointF(3.5, 8), QPointF(12.5, 8), QPointF(8, 15)};
                p.drawPolygon(head, 3);
            }
        },
        kGrid, 16);
}
