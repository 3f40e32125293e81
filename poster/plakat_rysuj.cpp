#include "poster/plakat_rysuj.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "poster/plakat.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// The family of every text: sans serif, with the Polish letters, embedded in the PDF.
const QString kFamily = u"DejaVu Sans"_s;
// What a layout leaves free so that a target whose fonts measure a little wider still fits.
constexpr double kSlack = 0.98;
const QString kLegendsHeading = u"Objaśnienia:"_s;

// Measures (and, with a painter, draws) text in points on a device of any
// resolution: a font of s points is asked as s * 72 / dpi "device points",
// so that it is s units high in the painter's point coordinates.
class Ink {
public:
    Ink(QPaintDevice* device, QPainter* painter) : m_device(device), m_painter(painter)
    {
        m_dpi = device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    }

    bool Drawing() const { return m_painter != nullptr; }
    QPainter& Painter() const { return *m_painter; }

    QFont Font(double points, bool bold = false) const
    {
        QFont font(kFamily);
        // Without shaping no ligatures are drawn ("ff" stays two letters), so
        // that the text reads back from the PDF exactly as written.
        font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
        font.setPointSizeF(points * 72.0 / m_dpi);
        font.setBold(bold);
        return font;
    }
    double Width(const QFont& font, const QString& text) const
    {
        Cached& cached = CachedOf(font);
        const auto known = cached.widths.constFind(text);
        if (known != cached.widths.constEnd())
            return *known;
        const double width = cached.metrics.horizontalAdvance(text);
        cached.widths.insert(text, width);
        return width;
    }
    double Height(const QFont& font) const { return CachedOf(font).metrics.height(); }
    // Text with its top-left corner at the point.
    void Text(const QFont& font, QPointF at, const QString& text, const QColor& colour = Qt::black) const
    {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        m_painter->setPen(colour);
        m_painter->drawText(QPointF(at.x(), at.y() + CachedOf(font).metrics.ascent()), text);
    }
    // The text broken into lines no wider than `width`: at spaces, and
    // inside a word that is wider than a line by itself.
    // `brokeWord`, when given, tells whether a word had to be broken.
    QStringList Lines(const QFont& font, const QString& text, double width, bool* brokeWord = nullptr) const
    {
        if (brokeWord)
            *brokeWord = false;
        QStringList lines;
        QString line;
        const auto add = [&](const QString& word) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (Width(font, longer) <= width) {
                line = longer;
                return;
            }
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
            for (const QChar c : word) {
                if (!line.isEmpty() && Width(font, line + c) > width) {
                    lines.append(line);
                    line.clear();
                    if (brokeWord)
                        *brokeWord = true;
                }
                line += c;
            }
        };
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
            add(word);
        if (!line.isEmpty())
            lines.append(line);
        return lines;
    }
    // Lines one under the other from the point; returns their height.
    double TextLines(const QFont& font, QPointF at, const QStringList& lines) const
    {
        const double h = Height(font);
        for (int i = 0; i < lines.size(); ++i)
            Text(font, QPointF(at.x(), at.y() + i * h), lines[i]);
        return h * lines.size();
    }
    // The height of the text wrapped within the width, not drawn.
    double WrappedHeight(const QFont& font, double width, const QString& text) const
    {
        double height = 0;
        for (const QString& paragraph : text.split(u'\n'))
            height += Height(font) * Lines(font, paragraph.trimmed(), width).size();
        return height;
    }
    // Text wrapped within the width (line breaks kept); returns its height.
    double Wrapped(const QFont& font, QPointF at, double width, const QString& text) const
    {
        double height = 0;
        for (const QString& paragraph : text.split(u'\n'))
            height += TextLines(font, QPointF(at.x(), at.y() + height), Lines(font, paragraph.trimmed(), width));
        return height;
    }
    QString Elided(const QFont& font, const QString& text, double width) const
    {
        return CachedOf(font).metrics.elidedText(text, Qt::ElideRight, width);
    }
    void Line(QPointF a, QPointF b, double width) const
    {
        if (!m_painter)
            return;
        m_painter->setPen(QPen(Qt::black, width));
        m_painter->drawLine(a, b);
    }

private:
    // Looking a font up and shaping a text cost far more than the layout
    // around them, and a layout measures the same few fonts and minute texts
    // over and over.
    struct Cached {
        QFontMetricsF metrics;
        QHash<QString, double> widths;  // text -> its advance
    };
    Cached& CachedOf(const QFont& font) const
    {
        const std::pair<double, bool> key{font.pointSizeF(), font.bold()};
        auto found = m_cache.find(key);
        if (found == m_cache.end())
            found = m_cache.emplace(key, Cached{QFontMetricsF(font, m_device), {}}).first;
        return found->second;
    }

    QPaintDevice* m_device;
    QPainter* m_painter;
    int m_dpi = 72;
    mutable std::map<std::pair<double, bool>, Cached> m_cache;  // (size, bold) -> metrics and widths
};

// The device that layouts are measured on: 72 dots per inch, as the PDF writer is set.
QImage& MeasuringImage()
{
    static QImage image = [] {
        QImage made(8, 8, QImage::Format_RGB32);
        made.setDotsPerMeterX(2835);
        made.setDotsPerMeterY(2835);
        return made;
    }();
    return image;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

QString LineTitle(const PlakatTabela& table)
{
    const QString name = FromCp1250(table.lineName).trimmed();
    return name.isEmpty() ? QString::number(table.lineNumber) : name;
}

// A text fitted to at most `maxLines` lines of `width`, with no word broken,
// at the largest size from `largest` down to `smallest` in steps of
// kTypeStep. `wrapFirst`: at each size every number of lines is tried before
// a smaller size; else one line at every size, then two, and so on. What
// does not fit even so is set at the smallest size, words broken where they
// must be, and the last line ends in "…".
struct FittedText {
    QFont font;
    QStringList lines;
};

FittedText FitText(const Ink& ink, const QString& text, bool bold, double largest, double smallest, double width,
                   int maxLines, bool wrapFirst)
{
    const auto fits = [&](double size, int lines, FittedText& fitted) {
        fitted.font = ink.Font(size, bold);
        bool broke = false;
        fitted.lines = ink.Lines(fitted.font, text, width, &broke);
        return !broke && fitted.lines.size() <= lines;
    };
    FittedText fitted;
    for (int lines = wrapFirst ? maxLines : 1; lines <= maxLines; ++lines)
        for (double size = largest; size >= smallest - 1e-9; size -= kTypeStep)
            if (fits(size, lines, fitted))
                return fitted;
    fitted.font = ink.Font(smallest, bold);
    fitted.lines = ink.Lines(fitted.font, text, width);
    if (fitted.lines.size() > maxLines) {
        const QString rest = fitted.lines.mid(maxLines - 1).join(u' ');
        fitted.lines = fitted.lines.mid(0, maxLines - 1);
        fitted.lines.append(ink.Elided(fitted.font, rest + u" …"_s, width));
    }
    return fitted;
}

double WidestLine(const Ink& ink, const FittedText& text)
{
    double widest = 0;
    for (const QString& line : text.lines)
        widest = std::max(widest, ink.Width(text.font, line));
    return widest;
}

// Measures or draws one block at (x, top) in `width`; returns its height.
// The following stops are cut with "…" where the block would pass `limit`
// in height; the rest of the block is the layout's to fit.
double PlaceBlock(const Ink& ink, const PlakatTabela& table, const PosterBlock& block, double s, double x, double top,
                  double width, double limit)
{
    const QFont normal = ink.Font(s);
    const QFont bold = ink.Font(s, true);
    const QFont raised = ink.Font(s * 0.62);
    const QFont small = ink.Font(s * 0.85);
    const QFont titleFont = ink.Font(s * 0.9, true);
    const QFont directionFont = ink.Font(s * 1.3, true);
    const double lh = ink.Height(normal) * 1.05;
    const double after = s * 1.2;  // below the block, before the next

    // The header: the line in a black box, at most a third of the width
    // (wrapped, then smaller), the direction beside it, the line's notes at
    // full width below both.
    const FittedText title = FitText(ink, LineTitle(table), true, s * 2.4, s * 1.2, width * 0.3, 3, true);
    const double titleLineH = ink.Height(title.font);
    const double boxW = WidestLine(ink, title) + s * 1.2;
    const double boxH = titleLineH * title.lines.size() + s * 0.4;
    if (ink.Drawing()) {
        ink.Painter().fillRect(QRectF(x, top, boxW, boxH), Qt::black);
        for (int i = 0; i < title.lines.size(); ++i)
            ink.Text(title.font, QPointF(x + s * 0.6, top + s * 0.2 + i * titleLineH), title.lines[i], Qt::white);
    }
    const double textX = x + boxW + s;
    const double textW = width - boxW - s;
    QString direction = u"Kierunek: "_s + FromCp1250(table.direction);
    if (block.continued)
        direction += u" (ciąg dalszy)"_s;
    const double directionH = ink.Wrapped(directionFont, QPointF(textX, top), textW, direction);
    double y = top + std::max(boxH, directionH) + s * 0.3;
    const QString notes = FromCp1250(table.lineNotes).trimmed();
    if (!notes.isEmpty())
        y += ink.Wrapped(small, QPointF(x, y), width, notes) + s * 0.3;
    y += s * 0.3;

    // The legends, measured first: the following stops leave room for them.
    double legendsH = 0;
    QStringList legends;
    if (block.legends) {
        for (const std::string& legend : table.destinationLegend)
            legends.append(FromCp1250(legend));
        for (const std::string& legend : table.marksLegend)
            legends.append(FromCp1250(legend));
        if (!legends.isEmpty()) {
            legendsH = s * 0.4 + ink.Height(titleFont);
            for (const QString& legend : legends)
                legendsH += ink.WrappedHeight(small, width, legend);
        }
    }

    // The following stops, on the left, cut where the block would pass its limit.
    const double stopsW = width * 0.28;
    const double minutesW = ink.Width(bold, u"000"_s);
    double stopsY = y;
    ink.Text(titleFont, QPointF(x, stopsY), u"Przystanki (min):"_s);
    stopsY += ink.Height(titleFont) * 1.2;
    const double stopsEnd = top + limit - legendsH - after;
    for (std::size_t i = 0; i < table.following.size(); ++i) {
        const bool last = i + 1 == table.following.size();
        if (!last && stopsY + 2 * lh > stopsEnd) {
            ink.Text(normal, QPointF(x + minutesW + s * 0.5, stopsY), u"…"_s);
            stopsY += lh;
            break;
        }
        const PlakatPrzystanek& stop = table.following[i];
        const QString minutes = QString::number(stop.minutes);
        ink.Text(bold, QPointF(x + minutesW - ink.Width(bold, minutes), stopsY), minutes);
        ink.Text(normal, QPointF(x + minutesW + s * 0.5, stopsY),
                 ink.Elided(normal, FromCp1250(stop.name), stopsW - minutesW - s * 0.5));
        stopsY += lh;
    }

    // The hour table, on the right.
    const double tableX = x + stopsW + s;
    const double tableW = width - stopsW - s;
    const double hourW = ink.Width(bold, u"00"_s) + s * 0.8;
    const int columns = static_cast<int>(table.columns.size());
    const double columnW = (tableW - hourW) / std::max(1, columns);
    const double pad = s * 0.2;
    double titleH = 0;
    for (int c = 0; c < columns; ++c)
        titleH = std::max(titleH, ink.Wrapped(titleFont, QPointF(tableX + hourW + c * columnW + pad, y + pad),
                                              columnW - 2 * pad, table.columns[static_cast<std::size_t>(c)].title));
    double rowY = y + titleH + 2 * pad;
    ink.Line(QPointF(tableX, rowY), QPointF(tableX + tableW, rowY), s * 0.08);

    std::vector<bool> emptyColumn(static_cast<std::size_t>(columns), true);
    for (const PlakatGodzina& row : table.rows)
        for (int c = 0; c < columns; ++c)
            if (!row.columns[static_cast<std::size_t>(c)].empty())
                emptyColumn[static_cast<std::size_t>(c)] = false;

    const double gap = s * 0.45;
    for (int r = block.firstRow; r < block.endRow; ++r) {
        const PlakatGodzina& row = table.rows[static_cast<std::size_t>(r)];
        int lines = 1;
        for (int c = 0; c < columns; ++c) {
            double itemX = 0;
            int line = 0;
            const double cellX = tableX + hourW + c * columnW + pad;
            for (const PlakatOdjazd& departure : row.columns[static_cast<std::size_t>(c)]) {
                const QString shown = TwoDigits(departure.minute) + FromCp1250(departure.letter);
                const QString marks = FromCp1250(departure.marks);
                const double itemW = ink.Width(normal, shown) + (marks.isEmpty() ? 0 : ink.Width(raised, marks));
                if (itemX > 0 && itemX + itemW > columnW - 2 * pad) {
                    itemX = 0;
                    ++line;
                }
                const double itemY = rowY + pad + line * lh;
                ink.Text(normal, QPointF(cellX + itemX, itemY), shown);
                if (!marks.isEmpty())
                    ink.Text(raised, QPointF(cellX + itemX + ink.Width(normal, shown), itemY - s * 0.1), marks);
                itemX += itemW + gap;
            }
            if (r == block.firstRow && emptyColumn[static_cast<std::size_t>(c)]) {
                const double noteH =
                    ink.Wrapped(small, QPointF(cellX, rowY + pad), columnW - 2 * pad, u"nie kursuje"_s);
                line = std::max(line, static_cast<int>(std::ceil(noteH / lh)) - 1);
            }
            lines = std::max(lines, line + 1);
        }
        ink.Text(bold, QPointF(tableX + pad, rowY + pad), QString::number(ClockHour(row.hour)));
        rowY += lines * lh + 2 * pad;
        ink.Line(QPointF(tableX, rowY), QPointF(tableX + tableW, rowY), s * 0.04);
    }
    // The frame and the lines between the columns.
    for (int c = 0; c <= columns; ++c)
        ink.Line(QPointF(tableX + hourW + c * columnW, y), QPointF(tableX + hourW + c * columnW, rowY), s * 0.06);
    ink.Line(QPointF(tableX, y), QPointF(tableX, rowY), s * 0.06);
    ink.Line(QPointF(tableX, y), QPointF(tableX + tableW, y), s * 0.06);

    y = std::max(rowY, stopsY);
    if (!legends.isEmpty()) {
        y += s * 0.4;
        ink.Text(titleFont, QPointF(x, y), kLegendsHeading);
        y += ink.Height(titleFont);
        for (const QString& legend : legends)
            y += ink.Wrapped(small, QPointF(x, y), width, legend);
    }
    return y - top + after;
}

// Measures or draws the page's own header (the stop, the date of validity);
// returns its height. The stop's name is made smaller to fit beside the
// date, then set on two lines, then cut with "…" (the PDF's title holds it whole).
double PlaceHeader(const Ink& ink, const TPlakat& poster, double s, double x, double top, double width)
{
    const QFont normal = ink.Font(s);
    double nameW = width;
    if (!poster.validFrom.isEmpty()) {
        const QString valid = u"Rozkład ważny od "_s + poster.validFrom;
        const double validW = ink.Width(normal, valid);
        ink.Text(normal, QPointF(x + width - validW, top + s * 0.8), valid);
        nameW -= validW + s * 1.5;
    }
    const FittedText name =
        FitText(ink, FromCp1250(poster.stopName).trimmed(), true, s * 2.0, s * 1.2, nameW, 2, false);
    const double h =
        std::max(ink.TextLines(name.font, QPointF(x, top), name.lines), ink.Height(normal) + s * 0.8) + s * 0.3;
    ink.Line(QPointF(x, top + h), QPointF(x + width, top + h), s * 0.12);
    return h + s * 0.8;
}

struct Frame {
    double x = kPageMargin;
    double top = kPageMargin;
    double width = 0;
    double height = 0;
};

Frame FrameOf(PosterPaper paper)
{
    const QSizeF page = PageInPoints(paper);
    return {kPageMargin, kPageMargin, page.width() - 2 * kPageMargin, page.height() - 2 * kPageMargin};
}

// What is left for blocks under the page's header at a type size; `ink` only measures.
double Room(const Ink& ink, const TPlakat& poster, PosterPaper paper, double s)
{
    const Frame frame = FrameOf(paper);
    return (frame.height - PlaceHeader(ink, poster, s, frame.x, frame.top, frame.width)) * kSlack;
}

// The height of a block whose following stops are cut at `limit`.
double BlockHeight(const Ink& ink, const TPlakat& poster, PosterPaper paper, const PosterBlock& block, double s,
                   double limit)
{
    const Frame frame = FrameOf(paper);
    return PlaceBlock(ink, poster.tables[static_cast<std::size_t>(block.table)], block, s, frame.x, 0, frame.width,
                      limit);
}

PosterBlock WholeTable(const TPlakat& poster, int table)
{
    return {table, 0, static_cast<int>(poster.tables[static_cast<std::size_t>(table)].rows.size()), true, false};
}

constexpr double kNoLimit = 1e9;

// The timetable's general notes, a text line per line of the notes.
QString NotesText(const TPlakat& poster)
{
    QString text = FromCp1250(poster.notes);
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return text.trimmed();
}

// Measures or draws the general notes between `top` and `bottom`, at the
// bottom when all of them fit, else as many lines as fit, the last cut with
// "…"; returns the height they take.
double PlaceNotes(const Ink& ink, const TPlakat& poster, double s, double x, double top, double bottom, double width)
{
    const QString text = NotesText(poster);
    if (text.isEmpty())
        return 0;
    const QFont small = ink.Font(s * 0.85);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n'))
        lines += ink.Lines(small, paragraph.trimmed(), width);
    const double h = ink.Height(small);
    const int fit = std::max(0, static_cast<int>((bottom - top - s * 0.4) / h));
    if (fit < lines.size()) {
        if (fit == 0)
            return 0;
        const QString rest = lines.mid(fit - 1).join(u' ');
        lines = lines.mid(0, fit - 1);
        lines.append(ink.Elided(small, rest + u" …"_s, width));
    }
    const double used = h * lines.size() + s * 0.4;
    const double y = std::max(top, bottom - used);
    ink.Line(QPointF(x, y), QPointF(x + width, y), s * 0.04);
    ink.TextLines(small, QPointF(x, y + s * 0.4), lines);
    return used;
}

// The height of the first line of the notes: the least worth a page's foot.
double NotesLeast(const Ink& ink, const TPlakat& poster, double s, double width)
{
    const QString text = NotesText(poster);
    if (text.isEmpty())
        return 0;
    const QFont small = ink.Font(s * 0.85);
    return std::min(ink.WrappedHeight(small, width, text), ink.Height(small)) + s * 0.4;
}

}  // namespace

QPageSize PageSizeOf(PosterPaper paper)
{
    return QPageSize(paper == PosterPaper::A3 ? QPageSize::A3 : QPageSize::A4);
}

double BaseTypeSize(PosterPaper paper)
{
    return paper == PosterPaper::A3 ? kBaseTypeSizeA3 : kBaseTypeSize;
}

QSizeF PageInPoints(PosterPaper paper)
{
    return PageSizeOf(paper).size(QPageSize::Point);
}

PosterLayout LayOutPoster(const TPlakat& poster, PosterPaper paper)
{
    std::vector<int> all(poster.tables.size());
    std::iota(all.begin(), all.end(), 0);
    return LayOutPoster(poster, all, paper);
}

PosterLayout LayOutPoster(const TPlakat& poster, const std::vector<int>& tables, PosterPaper paper)
{
    PosterLayout layout;
    if (tables.empty())
        return layout;
    const Ink ink(&MeasuringImage(), nullptr);

    // Tables that fit a page at the base size, whole, share pages, in order, while they fit together.
    const double base = BaseTypeSize(paper);
    const double baseRoom = Room(ink, poster, paper, base);
    double used = 0;
    bool sharing = false;
    for (int table : tables) {
        const PosterBlock whole = WholeTable(poster, table);
        const double height = BlockHeight(ink, poster, paper, whole, base, kNoLimit);
        if (height <= baseRoom) {
            if (!sharing || used + height > baseRoom) {
                layout.pages.push_back({base, {}});
                used = 0;
            }
            layout.pages.back().blocks.push_back(whole);
            used += height;
            sharing = true;
            continue;
        }
        sharing = false;

        // Alone on a page, at the largest size at which the rest fits when
        // the following stops are cut to the page.
        bool placed = false;
        for (double s = base; s >= kFloorTypeSize - 1e-9; s -= kTypeStep) {
            const double room = Room(ink, poster, paper, s);
            if (BlockHeight(ink, poster, paper, whole, s, room) <= room) {
                layout.pages.push_back({s, {whole}});
                placed = true;
                break;
            }
        }
        if (placed)
            continue;

        // Its hour rows over as many pages as they need at the floor size,
        // at least one row a page; the legends on the last page, one of
        // their own when they do not fit under the last row.
        layout.overflowing.push_back(table);
        const double s = kFloorTypeSize;
        const double room = Room(ink, poster, paper, s);
        const int rows = whole.endRow;
        const auto heightOf = [&](int first, int end, bool legends, bool continued) {
            return BlockHeight(ink, poster, paper, {table, first, end, legends, continued}, s, room);
        };
        int first = 0;
        bool continued = false;
        while (true) {
            if (first == rows) {
                layout.pages.push_back({s, {{table, rows, rows, true, true}}});
                break;
            }
            int end = first + 1;
            while (end < rows && heightOf(first, end + 1, end + 1 == rows, continued) <= room)
                ++end;
            bool legends = end == rows;
            if (legends && heightOf(first, end, true, continued) > room) {
                legends = false;
                // The legends want the room of the last row: it goes on with them.
                if (end > first + 1)
                    --end;
            }
            layout.pages.push_back({s, {{table, first, end, legends, continued}}});
            if (legends)
                break;
            first = end;
            continued = true;
        }
    }

    // The general notes at the foot of the last page, shortened to fit, or
    // on a page of their own where it has no room for even one line.
    PosterPage& last = layout.pages.back();
    const double room = Room(ink, poster, paper, last.typeSize);
    double filled = 0;
    for (const PosterBlock& block : last.blocks)
        filled += BlockHeight(ink, poster, paper, block, last.typeSize, room - filled);
    const double least = NotesLeast(ink, poster, last.typeSize, FrameOf(paper).width);
    if (least > 0) {
        if (room - filled >= least)
            last.notes = true;
        else
            layout.pages.push_back({last.typeSize, {}, true});
    }
    return layout;
}

void DrawPosterPage(QPainter& painter, const TPlakat& poster, const PosterPage& page, PosterPaper paper)
{
    const QSizeF points = PageInPoints(paper);
    painter.save();
    const double scale = painter.device()->width() / points.width();
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), points), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const Ink ink(painter.device(), &painter);
    const Frame frame = FrameOf(paper);
    double y = frame.top + PlaceHeader(ink, poster, page.typeSize, frame.x, frame.top, frame.width);
    // Measured as the layout was, so that the following stops are cut where the layout expected.
    const Ink measuring(&MeasuringImage(), nullptr);
    const double bottom = y + Room(measuring, poster, paper, page.typeSize);
    for (const PosterBlock& block : page.blocks)
        y += PlaceBlock(ink, poster.tables[static_cast<std::size_t>(block.table)], block, page.typeSize, frame.x, y,
                        frame.width, bottom - y);
    if (page.notes)
        PlaceNotes(ink, poster, page.typeSize, frame.x, y, bottom, frame.width);
    painter.restore();
}

QImage RenderPosterPage(const TPlakat& poster, const PosterPage& page, PosterPaper paper, double pixelsPerPoint)
{
    const QSizeF points = PageInPoints(paper);
    QImage image(static_cast<int>(points.width() * pixelsPerPoint), static_cast<int>(points.height() * pixelsPerPoint),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPosterPage(painter, poster, page, paper);
    return image;
}
