/*
 * Paints a fixed street scene into a 226 by 222 pixmap, with the coordinates written out in
 * pixels. One painter passes through five helpers from back to front: sky, houses, street, stop
 * and bus. Each paints over what is already there, so the order of the calls in DrawAboutPicture
 * is the depth order. The helpers share the painter's state and leave their last pen, brush and
 * font behind, so each sets what its own shapes need before it draws them.
 */
#include "about/picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// Sky, houses, pavement and pole are measured from this row, but the bus, the passenger and the
// lane marks have rows of their own. Moving the kerb means moving those by hand too.
constexpr int kKerb = 168;    // top of the kerb: the pavement ends, the road begins
constexpr int kWheelY = 176;  // centre of the wheels

void DrawSky(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, kKerb);
    sky.setColorAt(0.0, QColor(96, 156, 222));
    sky.setColorAt(1.0, QColor(206, 228, 246));
    p.fillRect(0, 0, kAboutPictureWidth, kKerb, sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 120));
    p.drawEllipse(QPointF(190, 26), 14, 14);

    p.setBrush(QColor(255, 255, 255, 220));
    // A cloud is four overlapping ellipses placed relative to its centre c. The brush is slightly
    // transparent, so the overlaps come out denser than the edges.
    for (const QPointF& c : {QPointF(52, 30), QPointF(132, 18)}) {
        p.drawEllipse(c, 20, 8);
        p.drawEllipse(c + QPointF(-12, 3), 12, 7);
        p.drawEllipse(c + QPointF(13, 2), 14, 7);
        p.drawEllipse(c + QPointF(2, -5), 11, 7);
    }
}

// A row of houses and blocks of flats behind the street.
void DrawTown(QPainter& p)
{
    struct Building {
        int x, width, height;
        QColor colour;
    };
    // Each x is the x plus width of the entry before, so the row has no gaps: 0 + 34 = 34, 34 + 26
    // = 60, and the last ends at 198 + 28 = 226, the picture's width.
    const Building buildings[] = {
        {0, 34, 74, QColor(176, 162, 146)},   {34, 26, 96, QColor(150, 164, 178)},
        {60, 40, 64, QColor(196, 176, 140)},  {100, 30, 108, QColor(160, 150, 170)},
        {130, 44, 78, QColor(184, 160, 150)}, {174, 24, 92, QColor(146, 166, 160)},
        {198, 28, 70, QColor(190, 172, 156)},
    };
    for (const Building& b : buildings) {
        // The houses stand on the back edge of the pavement, row 154. The first one, 74 high,
        // starts at row 80 and gets windows at rows 88, 101, 114, 127 and 140, in columns 5, 15
        // and 25.
        const int top = kKerb - 14 - b.height;
        p.fillRect(b.x, top, b.width, b.height, b.colour);
        p.fillRect(b.x, top, b.width, 3, b.colour.darker(125));
        for (int y = top + 8; y < kKerb - 24; y += 13)
            for (int x = b.x + 5; x + 6 <= b.x + b.width - 3; x += 10)
                p.fillRect(x, y, 6, 7, QColor(236, 232, 200));
    }
}

void DrawStreet(QPainter& p)
{
    p.fillRect(0, kKerb - 14, kAboutPictureWidth, 14, QColor(196, 196, 190));  // pavement
    p.setPen(QColor(170, 170, 164));
    // The slanted joints run down to row 168 and the kerb is painted after them, so it covers
    // their lower ends.
    for (int x = 6; x < kAboutPictureWidth; x += 18)
        p.drawLine(x, kKerb - 14, x - 6, kKerb);
    p.fillRect(0, kKerb, kAboutPictureWidth, 4, QColor(150, 150, 146));  // kerb
    p.fillRect(0, kKerb + 4, kAboutPictureWidth, kAboutPictureHeight - kKerb - 4, QColor(78, 80, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 236, 236));
    // Dashes of 20 pixels with gaps of 16. The last begins at 220 and is cut off by the picture's
    // edge.
    for (int x = 4; x < kAboutPictureWidth; x += 36)
        p.drawRect(x, 206, 20, 4);
}

// The stop: a pole with the bus-stop sign and the timetable board.
void DrawStop(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 94, 100));
    p.drawRect(21, 62, 4, kKerb - 62);

    const QRect sign(8, 40, 30, 30);
    p.setBrush(QColor(0, 84, 166));
    p.drawRoundedRect(sign, 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(sign.adjusted(4, 4, -4, -4));
    // A small bus on the sign.
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(14, 48, 18, 11), 2, 2);
    p.setBrush(Qt::white);
    for (int x = 16; x < 30; x += 5)
        p.drawRect(x, 50, 3, 4);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(18, 60), 2, 2);
    p.drawEllipse(QPointF(28, 60), 2, 2);

    // The timetable board, with its columns of departures.
    p.setBrush(QColor(250, 214, 60));
    p.drawRect(12, 84, 22, 30);
    p.setBrush(Qt::white);
    p.drawRect(14, 88, 18, 24);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Seven rows, from 91 to 109, which keeps the lines inside the white panel that ends at 112.
    for (int y = 91; y < 111; y += 3) {
        p.drawLine(16, y, 22, y);
        p.drawLine(25, y, 30, y);
    }
}

void DrawBus(QPainter& p)
{
    const QRectF body(48, 92, 174, 80);

    // Shadow on the road.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(body.left() + 4, body.bottom() - 2, body.width(), 12));

    // Body: cream above, red below, with a rounded front on the right.
    QPainterPath shape;
    // One path serves for the fill, the clip and the outline, so all three follow the same rounded
    // corners.
    shape.addRoundedRect(body, 8, 8);
    p.setBrush(QColor(236, 226, 196));
    p.drawPath(shape);
    // The clip trims the square-cornered colour bands to the body. It has to be undone before the
    // wheels, which reach down to row 189 while the body ends at 172.
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(body.left(), 138, body.width(), body.bottom() - 138), QColor(200, 32, 36));
    p.fillRect(QRectF(body.left(), 134, body.width(), 4), QColor(150, 20, 24));
    p.fillRect(QRectF(body.left(), body.top(), body.width(), 6), QColor(200, 32, 36));
    p.restore();
    p.setPen(QPen(QColor(70, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Route sign above the windscreen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 24));
    p.drawRect(QRectF(150, 99, 64, 11));
    QFont sign(u"DejaVu Sans"_s);
    sign.setPixelSize(8);
    sign.setBold(true);
    p.setFont(sign);
    p.setPen(QColor(255, 176, 40));
    p.drawText(QRectF(150, 99, 64, 11), Qt::AlignCenter, u"7 RYNEK"_s);

    // Side windows, then the windscreen at the front.
    const QColor glass(120, 170, 206);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(glass);
    // Four windows, at 54, 76, 98 and 120. The last ends at 138, just short of the first door at
    // 142.
    for (int x = 54; x < 142; x += 22)
        p.drawRoundedRect(QRectF(x, 113, 18, 19), 2, 2);
    p.drawRoundedRect(QRectF(198, 113, 20, 40), 3, 3);

    // Two double doors, on the side facing the stop.
    p.setBrush(QColor(96, 120, 140));
    // The panes change the brush, so each pass ends by putting the door colour back for the next
    // door's frame.
    for (const double x : {142.0, 170.0}) {
        p.drawRect(QRectF(x, 112, 24, 56));
        p.setBrush(glass.lighter(108));
        p.drawRect(QRectF(x + 2, 115, 9, 46));
        p.drawRect(QRectF(x + 13, 115, 9, 46));
        p.setBrush(QColor(96, 120, 140));
    }

    // A passenger waiting under the sign.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 70, 120));
    p.drawRoundedRect(QRectF(30, 134, 10, 26), 3, 3);
    p.setBrush(QColor(236, 200, 170));
    p.drawEllipse(QPointF(35, 129), 4.5, 4.5);
    p.setBrush(QColor(40, 40, 46));
    p.drawRect(QRectF(31, 158, 3, 10));
    p.drawRect(QRectF(36, 158, 3, 10));

    // Headlight, bumper and the town's name along the side.
    p.setBrush(QColor(255, 244, 180));
    p.drawEllipse(QRectF(212, 156, 7, 6));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(body.left() + 2, body.bottom() - 5, body.width() - 4, 4));
    QFont name(u"DejaVu Sans"_s);
    name.setPixelSize(10);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(255, 240, 220));
    p.drawText(QRectF(54, 140, 86, 16), Qt::AlignCenter, u"TARNEL"_s);

    // Wheels.
    for (const double x : {78.0, 196.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(x, kWheelY), 13, 13);
        p.setBrush(QColor(170, 170, 176));
        p.drawEllipse(QPointF(x, kWheelY), 6, 6);
        p.setBrush(QColor(90, 90, 96));
        p.drawEllipse(QPointF(x, kWheelY), 2, 2);
    }
}

}  // namespace

QPixmap DrawAboutPicture()
{
    QPixmap picture(kAboutPictureWidth, kAboutPictureHeight);
    // A new pixmap has undefined content until it is filled.
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSky(p);
    DrawTown(p);
    DrawStreet(p);
    DrawStop(p);
    DrawBus(p);
    return picture;
}
