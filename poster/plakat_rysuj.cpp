#include "poster/plakat_rysuj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>

#include "platform/pdffile.h"
#include "poster/plakat.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// The family of every text: sans serif, with the Polish letters, embedded in the PDF.
const QString kFamily = u"DejaVu Sans"_s;
// What a layout leaves free so that a target whose fonts measure a little wider still fits.
constexpr double kSlack = 0.98;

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
        font.setStyleHint(QFont::SansSerif);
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
    // Text wrapped at words within the width; returns its height.
    double Wrapped(const QFont& font, QPointF at, double width, const QString& text) const
    {
        if (text.isEmpty())
            return 0;
        const QRectF box(at, QSizeF(width, 1e6));
        const QRectF used = CachedOf(font).metrics.boundingRect(box, Qt::TextWordWrap, text);
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->setPen(Qt::black);
            m_painter->drawText(box, Qt::TextWordWrap, text);
        }
        return used.height();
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

// Measures or draws one block at (x, top) in `width`; returns its height.
// The following stops are cut to `bodyLimit` in height.
double PlaceBlock(const Ink& ink, const PlakatTabela& table, const PosterBlock& block, double s, double x, double top,
                  double width, double bodyLimit)
{
    const QFont normal = ink.Font(s);
    const QFont bold = ink.Font(s, true);
    const QFont raised = ink.Font(s * 0.62);
    const QFont small = ink.Font(s * 0.85);
    const QFont titleFont = ink.Font(s * 0.9, true);
    const QFont lineFont = ink.Font(s * 2.4, true);
    const QFont directionFont = ink.Font(s * 1.3, true);
    const double lh = ink.Height(normal) * 1.05;

    // The header: the line in a black box, the direction and the line's notes beside it.
    const QString title = LineTitle(table);
    const double boxW = ink.Width(lineFont, title) + s * 1.2;
    const double boxH = ink.Height(lineFont) + s * 0.4;
    if (ink.Drawing()) {
        ink.Painter().fillRect(QRectF(x, top, boxW, boxH), Qt::black);
        ink.Text(lineFont, QPointF(x + s * 0.6, top + s * 0.2), title, Qt::white);
    }
    const double textX = x + boxW + s;
    const double textW = width - boxW - s;
    QString direction = u"Kierunek: "_s + FromCp1250(table.direction);
    if (block.continued)
        direction += u" (ciąg dalszy)"_s;
    double headerH = ink.Wrapped(directionFont, QPointF(textX, top), textW, direction);
    headerH += ink.Wrapped(small, QPointF(textX, top + headerH), textW, FromCp1250(table.lineNotes).trimmed());
    double y = top + std::max(boxH, headerH) + s * 0.6;

    // The following stops, on the left.
    const double stopsW = width * 0.28;
    const double minutesW = ink.Width(bold, u"000"_s);
    double stopsY = y;
    ink.Text(titleFont, QPointF(x, stopsY), u"Przystanki (min):"_s);
    stopsY += ink.Height(titleFont) * 1.2;
    const double stopsEnd = y + bodyLimit;
    for (std::size_t i = 0; i < table.following.size(); ++i) {
        if (stopsY + 2 * lh > stopsEnd && i + 1 < table.following.size()) {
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
            if (r == block.firstRow && emptyColumn[static_cast<std::size_t>(c)])
                ink.Text(small, QPointF(cellX, rowY + pad), u"nie kursuje"_s);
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

    y = std::max(rowY, std::min(stopsY, stopsEnd));
    if (block.legends) {
        y += s * 0.4;
        for (const std::string& legend : table.destinationLegend)
            y += ink.Wrapped(small, QPointF(x, y), width, FromCp1250(legend));
        for (const std::string& legend : table.marksLegend)
            y += ink.Wrapped(small, QPointF(x, y), width, FromCp1250(legend));
    }
    return y - top + s * 1.2;
}

// Measures or draws the page's own header (the stop, the date of validity); returns its height.
double PlaceHeader(const Ink& ink, const TPlakat& poster, double s, double x, double top, double width)
{
    const QFont stopFont = ink.Font(s * 2.0, true);
    const QFont normal = ink.Font(s);
    ink.Text(stopFont, QPointF(x, top), FromCp1250(poster.stopName));
    if (!poster.validFrom.isEmpty()) {
        const QString valid = u"Rozkład ważny od "_s + poster.validFrom;
        ink.Text(normal, QPointF(x + width - ink.Width(normal, valid), top + s * 0.8), valid);
    }
    const double h = ink.Height(stopFont) + s * 0.3;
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

double BlockHeight(const Ink& ink, const TPlakat& poster, PosterPaper paper, const PosterBlock& block, double s)
{
    const Frame frame = FrameOf(paper);
    return PlaceBlock(ink, poster.tables[static_cast<std::size_t>(block.table)], block, s, frame.x, 0, frame.width,
                      Room(ink, poster, paper, s));
}

PosterBlock WholeTable(const TPlakat& poster, int table)
{
    return {table, 0, static_cast<int>(poster.tables[static_cast<std::size_t>(table)].rows.size()), true, false};
}

}  // namespace

QPageSize PageSizeOf(PosterPaper paper)
{
    return QPageSize(paper == PosterPaper::A3 ? QPageSize::A3 : QPageSize::A4);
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

    // Tables that fit a page at the base size share pages, in order, while they fit together.
    const double baseRoom = Room(ink, poster, paper, kBaseTypeSize);
    double used = 0;
    bool sharing = false;
    for (int table : tables) {
        const PosterBlock whole = WholeTable(poster, table);
        const double height = BlockHeight(ink, poster, paper, whole, kBaseTypeSize);
        if (height <= baseRoom) {
            if (!sharing || used + height > baseRoom) {
                layout.pages.push_back({kBaseTypeSize, {}});
                used = 0;
            }
            layout.pages.back().blocks.push_back(whole);
            used += height;
            sharing = true;
            continue;
        }
        sharing = false;

        // Alone on a page, at the largest size that fits.
        bool placed = false;
        for (double s = kBaseTypeSize - kTypeStep; s >= kFloorTypeSize - 1e-9; s -= kTypeStep)
            if (BlockHeight(ink, poster, paper, whole, s) <= Room(ink, poster, paper, s)) {
                layout.pages.push_back({s, {whole}});
                placed = true;
                break;
            }
        if (placed)
            continue;

        // Its hour rows over as many pages as they need at the floor size.
        layout.overflowing.push_back(table);
        const double s = kFloorTypeSize;
        const double room = Room(ink, poster, paper, s);
        const int rows = whole.endRow;
        int first = 0;
        bool continued = false;
        while (true) {
            int end = std::min(rows, first + 1);
            while (end < rows &&
                   BlockHeight(ink, poster, paper, {table, first, end + 1, end + 1 == rows, continued}, s) <= room)
                ++end;
            PosterBlock block{table, first, end, end == rows, continued};
            if (end == rows && BlockHeight(ink, poster, paper, block, s) > room && end > first + 1) {
                // The legends need the room of the last row: it goes on with them.
                --end;
                block = {table, first, end, false, continued};
            }
            layout.pages.push_back({s, {block}});
            if (block.legends)
                break;
            first = end;
            continued = true;
        }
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
    const double room = Room(measuring, poster, paper, page.typeSize);
    for (const PosterBlock& block : page.blocks)
        y += PlaceBlock(ink, poster.tables[static_cast<std::size_t>(block.table)], block, page.typeSize, frame.x, y,
                        frame.width, room);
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

bool PosterPathReplaceable(const QString& file, PosterWriteFailure* failure)
{
    namespace fs = std::filesystem;
    const fs::path path(QFile::encodeName(file).toStdString());
    std::error_code ec;
    fs::file_type standing = fs::symlink_status(path, ec).type();
    if (standing == fs::file_type::not_found || standing == fs::file_type::regular)
        return true;
    if (standing == fs::file_type::symlink) {
        standing = fs::status(path, ec).type();
        // A link to nothing is replaced as any link is; a loop of links is no file either.
        if (standing == fs::file_type::regular || (standing == fs::file_type::not_found && ec.value() == ENOENT))
            return true;
    }
    if (failure) {
        *failure = {};
        if (standing == fs::file_type::none || standing == fs::file_type::not_found) {
            failure->error = ec.value();
        } else {
            failure->notAFile = true;
            failure->standing = standing;
        }
    }
    return false;
}

QString PosterWriteFailureText(const QString& file, const PosterWriteFailure& failure)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (failure.notAFile) {
        QString what;
        switch (failure.standing) {
        case std::filesystem::file_type::directory: what = u"folder"_s; break;
        case std::filesystem::file_type::fifo: what = u"kolejka FIFO"_s; break;
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: what = u"urządzenie"_s; break;
        case std::filesystem::file_type::socket: what = u"gniazdo"_s; break;
        default: what = u"nie zwykły plik"_s; break;
        }
        return u"Nie zapisano pliku PDF „%1”: w tym miejscu jest %2, nie plik, i plakat go nie zastąpi. "
               u"Wybierz inną nazwę pliku."_s.arg(shown, what);
    }
    QString text = u"Nie udało się zapisać pliku PDF „%1”"_s.arg(shown);
    return text + (failure.error == 0 ? u"."_s : u": "_s + WriteFailureReason(failure.error) + u'.');
}

bool WritePosterPdf(const QString& file, const TPlakat& poster, const PosterLayout& layout, PosterPaper paper,
                    PosterWriteFailure* failure)
{
    const auto fail = [&](int reason) {
        if (failure) {
            *failure = {};
            failure->error = reason;
        }
        return false;
    };
    if (!PosterPathReplaceable(file, failure))
        return false;
    // A new file beside the chosen one, renamed over it only when whole: a
    // failed write leaves what was there, and a link in its place is
    // replaced, never written through. Its name is short, so that it fits
    // the file system wherever the chosen name does.
    const QFileInfo target(file);
    auto output = std::make_unique<PdfFile>();
    for (int n = 1;; ++n) {
        const QString temporary =
            target.absoluteDir().filePath(u".plakat-%1-%2.tmp"_s.arg(QCoreApplication::applicationPid()).arg(n));
        if (output->Create(temporary))
            break;
        if (output->Error() != EEXIST || n == 100)
            return fail(output->Error());
        output = std::make_unique<PdfFile>();
    }
    bool drawn = false;
    {
        QPdfWriter writer(output.get());
        writer.setResolution(72);
        writer.setPageSize(PageSizeOf(paper));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(u"Rozkład jazdy - "_s + FromCp1250(poster.stopName));
        writer.setCreator(u"Tramrok"_s);
        QPainter painter;
        if (painter.begin(&writer)) {
            bool first = true;
            for (const PosterPage& page : layout.pages) {
                if (!first)
                    writer.newPage();
                first = false;
                DrawPosterPage(painter, poster, page, paper);
            }
            drawn = painter.end();
        }
    }
    // QPainter::end() says nothing of failed writes: the device does.
    if (!output->Finish() || !drawn) {
        const int reason = output->Error();
        output->Remove();
        return fail(reason);
    }
    // Looked at again just before the rename: what came to stand there
    // meanwhile is left alone too.
    if (!PosterPathReplaceable(file, failure)) {
        output->Remove();
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(output->Path()).toStdString(), QFile::encodeName(file).toStdString(),
                            renamed);
    if (renamed) {
        output->Remove();
        return fail(renamed.value());
    }
    return true;
}
