#include "print/rysuj.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/colors.h"
#include "print/arkusz.h"
#include "text/cp1250.h"
#include "timetable/obiekty.h"

using namespace Qt::StringLiterals;

namespace {

// The text of the row height of the hours: every digit and most capitals, so
// that the row holds the tallest time.
const QString kRowHeightSample = u"1234567890ABCDEFGHIJKLMNOPQRSTYVXZ"_s;

// A canvas over a painter: text drawn by its top-left corner, measured on the
// painter's own device.
class Canvas {
public:
    explicit Canvas(QPainter& painter) : m_painter(painter), m_metrics(painter.font(), painter.device()) {}

    void SetFont(const QFont& font)
    {
        m_painter.setFont(font);
        m_metrics = QFontMetrics(font, m_painter.device());
    }
    void SetColor(const QColor& color) { m_painter.setPen(color); }
    void TextOut(int x, int y, const QString& text) { m_painter.drawText(QPoint(x, y + m_metrics.ascent()), text); }
    int TextWidth(const QString& text) const { return m_metrics.horizontalAdvance(text); }
    int TextHeight(const QString&) const { return m_metrics.height(); }

private:
    QPainter& m_painter;
    QFontMetrics m_metrics;  // of the current font on the painter's device
};

QString TimeOf(const ListaGodzin& entry)
{
    return QString::fromStdString(TimeText(entry.hour, entry.minute));
}

QString LetterText(int destination)
{
    return QString::fromStdString(VariantLetter(destination));
}

}  // namespace

QString DayName(DayType day)
{
    switch (day) {
    case 0: return u"Dni Robocze"_s;
    case 1: return u"Soboty"_s;
    case 2: return u"Niedziele"_s;
    case 3: return u"Święta"_s;
    default: return {};
    }
}

namespace {

// One drawing of the sheet: the header, a block of hours per day type and the
// two legends, one below the other from the top-left corner. `y` is the top
// of the next row, from the corner.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const TArkusz& sheet, const SheetOptions& options, QPoint origin,
                 std::optional<QSize> overflowBox)
        : m_canvas(painter), m_sheet(sheet), m_options(options), m_origin(origin), m_overflowBox(overflowBox)
    {
    }

    // True when the sheet ran past the overflow box.
    bool Draw()
    {
        m_canvas.SetFont(m_options.hoursFont);
        m_rowHeight = m_canvas.TextHeight(kRowHeightSample);
        DrawHeader();
        for (DayType day = 0; day < kDayTypeCount; ++day)
            DrawDayBlock(day);
        if (m_options.showHourMarksLegend)
            DrawDestinationLegend();
        if (m_options.showAdditionalMarksLegend)
            DrawMarksLegend();
        if (m_overflowBox && m_y > m_overflowBox->height())
            m_overflow = true;
        return m_overflow;
    }

private:
    void TextOut(int x, int y, const QString& text) { m_canvas.TextOut(m_origin.x() + x, m_origin.y() + y, text); }
    QColor LetterColor(int destination) const { return m_options.noColours ? kBlack : VariantColor(destination); }

    // The stop name and the line, on one row or on two.
    void DrawHeader()
    {
        const bool oneRow = m_options.oneRowHeader && m_options.showStopName && m_options.showLine;
        int stopHeight = 0;
        int stopWidth = 0;
        if (m_options.showStopName) {
            m_canvas.SetFont(m_options.stopNameFont);
            m_canvas.SetColor(kBlack);
            stopHeight = m_canvas.TextHeight(m_sheet.StopName());
            if (oneRow) {
                const QString text = m_sheet.StopName() + u" - "_s;
                TextOut(0, m_y, text);
                stopWidth = m_canvas.TextWidth(text);
            } else {
                TextOut(0, m_y, m_sheet.StopName());
                m_y += stopHeight;
            }
        }
        if (m_options.showLine) {
            m_canvas.SetFont(m_options.lineFont);
            m_canvas.SetColor(kBlack);
            const int lineHeight = m_canvas.TextHeight(m_sheet.LineText());
            TextOut(oneRow ? stopWidth : 0, m_y, m_sheet.LineText());
            m_y += oneRow ? std::max(stopHeight, lineHeight) : lineHeight;
        }
    }

    // The day's name and its hours in the chosen number of columns, for a
    // chosen day type that has something to print.
    void DrawDayBlock(DayType day)
    {
        const auto table = m_sheet.SheetTable(day);
        if (!m_options.dayTypes[static_cast<std::size_t>(day)] || table.empty())
            return;
        if (m_options.showDayNames) {
            m_canvas.SetFont(m_options.dayNamesFont);
            m_canvas.SetColor(kBlack);
            TextOut(0, m_y, DayName(day));
            m_y += m_canvas.TextHeight(DayName(day));
        }

        m_canvas.SetFont(m_options.hoursFont);
        const int n = static_cast<int>(table.size());
        const int columns = std::max(m_options.columns, 1);
        const int q = n / columns;
        const int r = n - q * columns;
        const int top = m_y;
        int x = 0;
        int drawn = 0;
        int columnWidth = 0;
        for (int k = 1; k <= columns; ++k) {
            if (k > 1)
                x += columnWidth + kColumnGap;
            if (m_overflowBox && x > m_overflowBox->width())
                m_overflow = true;
            m_y = top;
            columnWidth = 0;
            const int rows = k <= r ? q + 1 : q;
            for (int j = 0; j < rows && drawn < n; ++j) {
                const int position =
                    m_options.order == SheetOptions::Order::DownColumns ? drawn : (k - 1) + j * columns;
                columnWidth = std::max(columnWidth, DrawEntry(table[static_cast<std::size_t>(position)], x));
                ++drawn;
                m_y += m_rowHeight;
            }
        }
        if (r > 0)
            m_y += m_rowHeight;
    }

    // One time with its letter and marks at (x, y); its width.
    int DrawEntry(const ListaGodzin& entry, int x)
    {
        const QString time = TimeOf(entry);
        m_canvas.SetColor(kBlack);
        TextOut(x, m_y, time);
        int width = m_canvas.TextWidth(time);
        if (m_options.showHourMarks) {
            const QString letter = QString(QLatin1Char(entry.letter));
            m_canvas.SetColor(LetterColor(entry.destination));
            TextOut(x + width, m_y, letter);
            width = m_canvas.TextWidth(time + letter);
        }
        if (m_options.showAdditionalMarks && !entry.marks.empty()) {
            const QString marks = FromCp1250(entry.marks);
            m_canvas.SetColor(kBlack);
            TextOut(x + width, m_y, marks);
            width += m_canvas.TextWidth(marks);
        }
        return width;
    }

    // "a" in its variant's colour, then the destination it stands for.
    void DrawDestinationLegend()
    {
        m_canvas.SetFont(m_options.hourMarksLegendFont);
        for (const DestinationLegendRow& row : m_sheet.DestinationLegend()) {
            const QString letter = LetterText(row.destination);
            const QString text = FromCp1250(row.text);
            m_canvas.SetColor(LetterColor(row.destination));
            TextOut(0, m_y, letter);
            m_canvas.SetColor(kBlack);
            TextOut(m_canvas.TextWidth(letter), m_y, text);
            m_y += m_canvas.TextHeight(text);
        }
    }

    // One line per mark that the sheet uses, with its description.
    void DrawMarksLegend()
    {
        m_canvas.SetFont(m_options.additionalMarksLegendFont);
        m_canvas.SetColor(kBlack);
        for (const std::string& line : m_sheet.MarksLegend()) {
            const QString text = FromCp1250(line);
            TextOut(0, m_y, text);
            m_y += m_canvas.TextHeight(text);
        }
    }

    static constexpr QColor kBlack{0, 0, 0};

    Canvas m_canvas;
    const TArkusz& m_sheet;
    const SheetOptions& m_options;
    QPoint m_origin;                     // the sheet's top-left corner on the target
    std::optional<QSize> m_overflowBox;  // the preview's size; none on paper
    int m_rowHeight = 0;                 // of a row of hours
    int m_y = 0;                         // the top of the next row, from the corner
    bool m_overflow = false;
};

}  // namespace

bool DrawSheet(QPainter& painter, const TArkusz& sheet, const SheetOptions& options, QPoint origin,
               std::optional<QSize> overflowBox)
{
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const bool overflow = SheetPainter(painter, sheet, options, origin, overflowBox).Draw();
    painter.restore();
    return overflow;
}

bool PaintPreview(QPainter& painter, QSize box, const TArkusz& sheet, const SheetOptions& options)
{
    painter.fillRect(QRect(QPoint(0, 0), box), Qt::white);
    return DrawSheet(painter, sheet, options, kPreviewOrigin, box);
}

void DrawPrinterPage(QPainter& painter, QSize page, const TArkusz& sheet, const SheetOptions& options)
{
    const QRect inside(QPoint(kPrinterMargin, kPrinterMargin),
                       QSize(page.width() - 2 * kPrinterMargin, page.height() - 2 * kPrinterMargin));
    if (inside.isValid())
        painter.fillRect(inside, Qt::white);
    DrawSheet(painter, sheet, options, QPoint(kPrinterMargin, kPrinterMargin), std::nullopt);
}

QSize FitPreviewToPage(QSize page, int printerDpiX, int printerDpiY, int screenDpi)
{
    auto fit = [screenDpi](int length, int printerDpi) {
        if (screenDpi <= 0 || printerDpi <= 0)
            return std::max(length - 300, 0);
        const int factor = printerDpi / screenDpi;
        if (factor > 0)
            return std::max(length / factor - 300 / factor, 0);
        const double ratio = static_cast<double>(screenDpi) / printerDpi;
        return std::max(static_cast<int>(std::lround(length * ratio - 300 * ratio)), 0);
    };
    return {fit(page.width(), printerDpiX), fit(page.height(), printerDpiY)};
}
