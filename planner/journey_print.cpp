#include "planner/journey_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <vector>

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

namespace {

// How the timetable of connections is laid out: the size of its type and
// the columns of rows side by side.
struct ConnectionsLayout {
    double points = 10;
    int columns = 1;
};

// Lays out (and with `draw`, draws) the rows of the timetable below `top`,
// flowing from one column into the next; an hour that goes on in the next
// column is named again at its top. With `note`, room for one line is kept
// at the page's foot. Side by side, a row is its departure, arrival and
// lines (the travel time follows from the two times, the changes from the
// lines), so that the lines keep their room.
class ConnectionsFlow {
public:
    ConnectionsFlow(QPainter& painter, QSize page, int dpi, int top, const ConnectionsSheet& sheet,
                    ConnectionsLayout layout)
        : m_painter(painter), m_sheet(sheet), m_layout(layout), m_plain(SheetFont(layout.points)),
          m_bold(SheetFont(layout.points, true)), m_top(top), m_bottom(page.height() - Margin(dpi)),
          m_left(Margin(dpi)), m_dpi(dpi)
    {
        const QFontMetricsF metrics(m_bold, painter.device());
        const bool narrow = layout.columns > 1;
        m_line = qRound(metrics.height() * (narrow ? 1.05 : 1.15));
        m_hourGap = qRound(metrics.height() * 0.4);
        m_space = Advance(narrow ? u"  "_s : u"   "_s, m_bold);
        const int gutter = 2 * Advance(u"   "_s, m_bold);
        m_columnStep = (page.width() - 2 * Margin(dpi) + gutter) / layout.columns;
        m_columnWidth = m_columnStep - gutter;
        m_headers = narrow ? QStringList{u"Godz."_s, u"Odj."_s, u"Przyj."_s, u"Linie"_s}
                           : QStringList{u"Godz."_s,      u"Odjazd"_s,     u"Przyjazd"_s,
                                         u"Czas jazdy"_s, u"Przesiadki"_s, u"Linie i miejsca przesiadek"_s};
        // Each cell as wide as its widest text, the lines the rest.
        const qsizetype cells = m_headers.size();
        std::vector<int> widths(static_cast<std::size_t>(cells));
        for (qsizetype c = 0; c < cells; ++c)
            widths[static_cast<std::size_t>(c)] = Advance(m_headers[c], m_bold);
        for (const ConnectionsSheetHour& hour : sheet.hours) {
            widths[0] = std::max(widths[0], Advance(hour.hour, m_bold));
            for (const ConnectionsSheetRow& row : hour.rows) {
                const QStringList texts = Texts(row);
                for (qsizetype c = 0; c + 1 < texts.size(); ++c)
                    widths[static_cast<std::size_t>(c + 1)] =
                        std::max(widths[static_cast<std::size_t>(c + 1)], Advance(texts[c], c == 0 ? m_bold : m_plain));
                m_widestLines = std::max(m_widestLines, Advance(row.lines, m_plain));
            }
        }
        m_offsets.assign(1, 0);
        for (qsizetype c = 0; c + 1 < cells; ++c)
            m_offsets.push_back(m_offsets.back() + widths[static_cast<std::size_t>(c)] + m_space);
    }

    // Whether the lines of every row keep their whole width.
    bool LinesFit() const { return m_columnWidth - m_offsets.back() >= m_widestLines; }
    // Where the line that says how many rows were left off goes: across the page's foot.
    int NoteTop() const { return m_bottom - m_line; }

    std::size_t Run(bool draw, bool note)
    {
        m_draw = draw;
        std::size_t placed = 0;
        int column = 0;
        StartColumn(column);
        const int bottom = m_bottom - (note ? m_line + m_hourGap : 0);
        for (const ConnectionsSheetHour& hour : m_sheet.hours) {
            bool named = false;
            for (const ConnectionsSheetRow& row : hour.rows) {
                // A new hour needs its gap as well as its first row.
                const int needed = (named ? 0 : m_hourGap) + m_line;
                if (m_y + needed > bottom) {
                    if (++column == m_layout.columns)
                        return placed;
                    StartColumn(column);
                    named = false;
                }
                if (!named) {
                    m_y += m_hourGap;
                    Cell(column, 0, hour.hour, m_bold);
                    named = true;
                }
                const QStringList texts = Texts(row);
                for (qsizetype c = 0; c < texts.size(); ++c)
                    Cell(column, static_cast<std::size_t>(c + 1), texts[c], c == 0 ? m_bold : m_plain);
                m_y += m_line;
                ++placed;
            }
            Rule(column);
        }
        return placed;
    }

private:
    int Advance(const QString& text, const QFont& font) const
    {
        return qCeil(QFontMetricsF(font, m_painter.device()).horizontalAdvance(text));
    }

    // The cells of a row after its hour, the lines last.
    QStringList Texts(const ConnectionsSheetRow& row) const
    {
        if (m_layout.columns > 1)
            return {row.departure, row.arrival, row.lines};
        return {row.departure, row.arrival, row.travel, row.changes, row.lines};
    }

    int ColumnLeft(int column) const { return m_left + column * m_columnStep; }

    void StartColumn(int column)
    {
        m_y = m_top;
        for (qsizetype c = 0; c < m_headers.size(); ++c)
            Cell(column, static_cast<std::size_t>(c), m_headers[c], m_bold);
        m_y += m_line;
        Rule(column);
    }

    void Rule(int column)
    {
        if (!m_draw)
            return;
        QPen rule(Qt::black);
        rule.setWidth(std::max(1, m_dpi / 300));
        m_painter.setPen(rule);
        m_painter.drawLine(ColumnLeft(column), m_y, ColumnLeft(column) + m_columnWidth, m_y);
    }

    void Cell(int column, std::size_t c, const QString& text, const QFont& font)
    {
        if (!m_draw)
            return;
        const int x = ColumnLeft(column) + m_offsets[c];
        const int right =
            ColumnLeft(column) + (c + 1 < m_offsets.size() ? m_offsets[c + 1] - m_space / 2 : m_columnWidth);
        m_painter.setFont(font);
        const QString shown = QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, right - x);
        m_painter.drawText(QRect(x, m_y, right - x, m_line), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    QPainter& m_painter;
    const ConnectionsSheet& m_sheet;
    ConnectionsLayout m_layout;
    QFont m_plain;
    QFont m_bold;
    int m_top;
    int m_bottom;
    int m_left;
    int m_dpi;
    int m_line = 0;
    int m_hourGap = 0;
    int m_space = 0;
    int m_columnStep = 0;  // from one column's left edge to the next's
    int m_columnWidth = 0;
    int m_widestLines = 0;
    QStringList m_headers;
    std::vector<int> m_offsets;  // cell -> its left edge from the column's
    int m_y = 0;
    bool m_draw = false;
};

}  // namespace

void DrawConnectionsSheet(QPainter& painter, QSize page, int dpi, const ConnectionsSheet& sheet)
{
    painter.save();
    painter.setPen(Qt::black);
    const int margin = Margin(dpi);
    const int width = page.width() - 2 * margin;
    const int top = DrawHeading(painter, dpi, width, sheet.title, sheet.summary);
    if (!sheet.empty.isEmpty()) {
        DrawWrapped(painter, SheetFont(11), margin, top, width, sheet.empty);
        painter.restore();
        return;
    }

    std::size_t rowCount = 0;
    for (const ConnectionsSheetHour& hour : sheet.hours)
        rowCount += hour.rows.size();
    // The largest type, from 10 pt down to 6 pt, at which every row fits in
    // one column, or else in two or three side by side, with their lines
    // whole; the fewest columns at that type. Else one column with the
    // longest lines cut short.
    constexpr int kMaxColumns = 3;
    std::optional<ConnectionsLayout> chosen;
    for (double points = 10; points >= 6 && !chosen; points -= 0.5)
        for (int columns = 1; columns <= kMaxColumns && !chosen; ++columns) {
            ConnectionsFlow flow(painter, page, dpi, top, sheet, {points, columns});
            if (flow.LinesFit() && flow.Run(false, false) == rowCount)
                chosen = ConnectionsLayout{points, columns};
        }
    for (double points = 10; points >= 6 && !chosen; points -= 0.5)
        if (ConnectionsFlow(painter, page, dpi, top, sheet, {points, 1}).Run(false, false) == rowCount)
            chosen = ConnectionsLayout{points, 1};
    // Else the smallest type in the columns that hold the most, and a line
    // at the foot that says how many were left off.
    bool note = false;
    if (!chosen) {
        note = true;
        std::size_t most = 0;
        for (int columns = 1; columns <= kMaxColumns; ++columns) {
            ConnectionsFlow flow(painter, page, dpi, top, sheet, {6, columns});
            const std::size_t placed = flow.Run(false, true);
            if ((columns == 1 || flow.LinesFit()) && (!chosen || placed > most)) {
                chosen = ConnectionsLayout{6, columns};
                most = placed;
            }
        }
    }
    ConnectionsFlow flow(painter, page, dpi, top, sheet, *chosen);
    const std::size_t drawn = flow.Run(true, note);
    if (drawn < rowCount)
        DrawWrapped(painter, SheetFont(chosen->points), margin, flow.NoteTop(), width,
                    u"… i %1 dalszych połączeń, które nie zmieściły się na stronie: wybierz krótszy czas."_s.arg(
                        rowCount - drawn));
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
