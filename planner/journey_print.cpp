#include "planner/journey_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "platform/printer.h"

using namespace Qt::StringLiterals;

namespace {

// The page's margin: 15 mm.
int Margin(int dpi)
{
    return dpi * 15 * 10 / 254;
}

QFont SheetFont(double points, bool bold = false, bool italic = false)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Draws a text wrapped into the width at (x, y) and gives the height it took.
int DrawWrapped(QPainter& painter, const QFont& font, int x, int y, int width, const QString& text,
                Qt::Alignment across = Qt::AlignLeft)
{
    painter.setFont(font);
    const QRect bounds(x, y, width, 1 << 20);
    const QRect used = painter.boundingRect(bounds, across | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.drawText(bounds, across | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.height();
}

// The title and summary at the top of a page; the height they took with the gap after them.
int DrawHeading(QPainter& painter, int dpi, int width, const QString& title, const QString& summary)
{
    const int margin = Margin(dpi);
    int y = margin;
    y += DrawWrapped(painter, SheetFont(16, true), margin, y, width, title);
    y += dpi / 20;
    y += DrawWrapped(painter, SheetFont(11), margin, y, width, summary);
    y += dpi / 6;
    return y;
}

}  // namespace

void DrawJourneySheet(QPainter& painter, QSize page, int dpi, const JourneySheet& sheet)
{
    painter.save();
    painter.setPen(Qt::black);
    const int margin = Margin(dpi);
    const int width = page.width() - 2 * margin;
    int y = DrawHeading(painter, dpi, width, sheet.title, sheet.summary);

    const QFont time = SheetFont(12, true);
    const QFont stop = SheetFont(12, true);
    const QFont detail = SheetFont(10);
    const QFont marks = SheetFont(9);
    const QFont change = SheetFont(10, false, true);
    // The stop names and the details start after the widest time, with the
    // line that joins a ride's two stops between them.
    const int gap = dpi / 12;
    const int timeWidth = qRound(QFontMetricsF(time, painter.device()).horizontalAdvance(u"00:00"_s));
    const int ruleX = margin + timeWidth + gap;
    const int textX = ruleX + gap;
    const int textWidth = page.width() - margin - textX;
    QPen rule(Qt::black);
    rule.setWidth(std::max(1, dpi / 150));
    for (const JourneySheetLeg& leg : sheet.legs) {
        if (!leg.change.isEmpty()) {
            y += DrawWrapped(painter, change, textX, y, textWidth, leg.change);
            y += gap;
        }
        const int top = y;
        DrawWrapped(painter, time, margin, y, timeWidth, leg.departure, Qt::AlignRight);
        y += DrawWrapped(painter, stop, textX, y, textWidth, leg.from);
        y += DrawWrapped(painter, detail, textX, y, textWidth, u"%1, %2 · %3"_s.arg(leg.line, leg.direction, leg.ride));
        if (!leg.marks.isEmpty())
            y += DrawWrapped(painter, marks, textX, y, textWidth, leg.marks);
        DrawWrapped(painter, time, margin, y, timeWidth, leg.arrival, Qt::AlignRight);
        y += DrawWrapped(painter, stop, textX, y, textWidth, leg.to);
        // A line down the time column joins the boarding and the alighting.
        painter.setPen(rule);
        painter.drawLine(ruleX, top + gap, ruleX, y - gap);
        y += gap;
    }
    painter.restore();
}

void DrawConnectionsSheet(QPainter& painter, QSize page, int dpi, const ConnectionsSheet& sheet)
{
    painter.save();
    painter.setPen(Qt::black);
    const int margin = Margin(dpi);
    const int width = page.width() - 2 * margin;
    int y = DrawHeading(painter, dpi, width, sheet.title, sheet.summary);
    if (!sheet.empty.isEmpty()) {
        DrawWrapped(painter, SheetFont(11), margin, y, width, sheet.empty);
        painter.restore();
        return;
    }

    std::size_t rowCount = 0;
    for (const ConnectionsSheetHour& hour : sheet.hours)
        rowCount += hour.rows.size();
    const int available = page.height() - margin - y;
    // The largest type from 10 pt down to 6 pt at which the header, every row
    // and the gaps between the hours fit.
    double points = 10;
    const auto needed = [&](double size, std::size_t rows) {
        const double line = QFontMetricsF(SheetFont(size), painter.device()).height() * 1.15;
        return line * static_cast<double>(rows + 1) + line * 0.4 * static_cast<double>(sheet.hours.size());
    };
    while (points > 6 && needed(points, rowCount) > available)
        points -= 0.5;
    const QFont plain = SheetFont(points);
    const QFont bold = SheetFont(points, true);
    const QFontMetricsF metrics(bold, painter.device());
    const int line = qRound(metrics.height() * 1.15);
    const int hourGap = qRound(metrics.height() * 0.4);
    // How many rows fit when not all do: one line is kept to say how many are left off.
    std::size_t fitting = rowCount;
    if (needed(points, rowCount) > available) {
        fitting = 0;
        while (fitting < rowCount && needed(points, fitting + 2) <= available)
            ++fitting;
    }

    // Columns: the hour, departure, arrival, travel time, changes, lines.
    const auto advance = [&](const QString& text) { return qRound(metrics.horizontalAdvance(text)); };
    const int space = advance(u"   "_s);
    int x[6] = {margin, margin + advance(u"Godz."_s) + space};
    x[2] = x[1] + advance(u"Odjazd"_s) + space;
    x[3] = x[2] + advance(u"Przyjazd"_s) + space;
    x[4] = x[3] + advance(u"Czas jazdy"_s) + space;
    x[5] = x[4] + advance(u"bez przesiadek"_s) + space;
    const int right = page.width() - margin;
    const auto cell = [&](int column, const QString& text, const QFont& font) {
        painter.setFont(font);
        const int cellRight = column + 1 < 6 ? x[column + 1] - space / 2 : right;
        const QString shown =
            QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, cellRight - x[column]);
        painter.drawText(QRect(x[column], y, cellRight - x[column], line), Qt::AlignLeft | Qt::AlignVCenter, shown);
    };
    const QString headers[] = {u"Godz."_s,      u"Odjazd"_s,     u"Przyjazd"_s,
                               u"Czas jazdy"_s, u"Przesiadki"_s, u"Linie i miejsca przesiadek"_s};
    for (int c = 0; c < 6; ++c)
        cell(c, headers[c], bold);
    y += line;
    QPen rule(Qt::black);
    rule.setWidth(std::max(1, dpi / 300));
    painter.setPen(rule);
    painter.drawLine(margin, y, right, y);

    std::size_t drawn = 0;
    for (const ConnectionsSheetHour& hour : sheet.hours) {
        if (drawn == fitting)
            break;
        y += hourGap;
        cell(0, hour.hour, bold);
        for (const ConnectionsSheetRow& row : hour.rows) {
            if (drawn == fitting)
                break;
            cell(1, row.departure, bold);
            cell(2, row.arrival, plain);
            cell(3, row.travel, plain);
            cell(4, row.changes, plain);
            cell(5, row.lines, plain);
            y += line;
            ++drawn;
        }
        painter.drawLine(margin, y, right, y);
    }
    if (drawn < rowCount) {
        y += hourGap;
        const std::size_t left = rowCount - drawn;
        DrawWrapped(painter, plain, margin, y, width,
                    u"… i %1 dalszych połączeń, które nie zmieściły się na stronie: wybierz krótszy czas."_s.arg(left));
    }
    painter.restore();
}

PrintResult PrintJourneySheet(Printer& printer, const JourneySheet& sheet)
{
    return PrintOnePage(printer, sheet.fileName, [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), printer.PageSize()), Qt::white);
        DrawJourneySheet(painter, printer.PageSize(), printer.ResolutionY(), sheet);
    });
}

PrintResult PrintConnectionsSheet(Printer& printer, const ConnectionsSheet& sheet)
{
    return PrintOnePage(printer, sheet.fileName, [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), printer.PageSize()), Qt::white);
        DrawConnectionsSheet(painter, printer.PageSize(), printer.ResolutionY(), sheet);
    });
}
