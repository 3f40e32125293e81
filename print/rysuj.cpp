#include "print/rysuj.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/colors.h"
#include "platform/tekst.h"
#include "print/arkusz.h"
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

bool DrawSheet(QPainter& painter, const TArkusz& sheet, const SheetOptions& options, QPoint origin,
               std::optional<QSize> overflowBox)
{
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    Canvas canvas(painter);
    const int L = origin.x();
    const int T = origin.y();
    const QColor black(0, 0, 0);
    bool overflow = false;
    auto letterColor = [&](int destination) { return options.noColours ? black : VariantColor(destination); };

    canvas.SetFont(options.hoursFont);
    const int lh = canvas.TextHeight(kRowHeightSample);
    int y = 0;

    // Header: stop name and line, on one row or on two.
    const bool oneRow = options.oneRowHeader && options.showStopName && options.showLine;
    int hs = 0;
    int w = 0;
    if (options.showStopName) {
        canvas.SetFont(options.stopNameFont);
        canvas.SetColor(black);
        hs = canvas.TextHeight(sheet.StopName());
        if (oneRow) {
            const QString text = sheet.StopName() + u" - "_s;
            canvas.TextOut(L, T + y, text);
            w = canvas.TextWidth(text);
        } else {
            canvas.TextOut(L, T + y, sheet.StopName());
            y += hs;
        }
    }
    if (options.showLine) {
        canvas.SetFont(options.lineFont);
        canvas.SetColor(black);
        const int hl = canvas.TextHeight(sheet.LineText());
        if (oneRow) {
            canvas.TextOut(L + w, T + y, sheet.LineText());
            y += std::max(hs, hl);
        } else {
            canvas.TextOut(L, T + y, sheet.LineText());
            y += hl;
        }
    }

    // One block of hours per chosen day type that has something to print.
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const auto table = sheet.SheetTable(day);
        if (!options.dayTypes[static_cast<std::size_t>(day)] || table.empty())
            continue;
        if (options.showDayNames) {
            canvas.SetFont(options.dayNamesFont);
            canvas.SetColor(black);
            canvas.TextOut(L, T + y, DayName(day));
            y += canvas.TextHeight(DayName(day));
        }

        canvas.SetFont(options.hoursFont);
        const int n = static_cast<int>(table.size());
        const int C = std::max(options.columns, 1);
        const int q = n / C;
        const int r = n - q * C;
        const int y0 = y;
        int x = 0;
        int drawn = 0;
        int columnWidth = 0;
        for (int k = 1; k <= C; ++k) {
            if (k > 1)
                x += columnWidth + kColumnGap;
            if (overflowBox && x > overflowBox->width())
                overflow = true;
            y = y0;
            columnWidth = 0;
            const int rows = k <= r ? q + 1 : q;
            for (int j = 0; j < rows && drawn < n; ++j) {
                const int position = options.order == SheetOptions::Order::DownColumns ? drawn : (k - 1) + j * C;
                const ListaGodzin& entry = table[static_cast<std::size_t>(position)];
                const QString time = TimeOf(entry);
                canvas.SetColor(black);
                canvas.TextOut(L + x, T + y, time);
                int width = canvas.TextWidth(time);
                if (options.showHourMarks) {
                    const QString letter = QString(QLatin1Char(entry.letter));
                    canvas.SetColor(letterColor(entry.destination));
                    canvas.TextOut(L + x + width, T + y, letter);
                    width = canvas.TextWidth(time + letter);
                }
                if (options.showAdditionalMarks && !entry.marks.empty()) {
                    const QString marks = FromCp1250(entry.marks);
                    canvas.SetColor(black);
                    canvas.TextOut(L + x + width, T + y, marks);
                    width += canvas.TextWidth(marks);
                }
                columnWidth = std::max(columnWidth, width);
                ++drawn;
                y += lh;
            }
        }
        if (r > 0)
            y += lh;
    }

    if (options.showHourMarksLegend) {
        canvas.SetFont(options.hourMarksLegendFont);
        for (const DestinationLegendRow& row : sheet.DestinationLegend()) {
            const QString letter = LetterText(row.destination);
            const QString text = FromCp1250(row.text);
            canvas.SetColor(letterColor(row.destination));
            canvas.TextOut(L, T + y, letter);
            canvas.SetColor(black);
            canvas.TextOut(L + canvas.TextWidth(letter), T + y, text);
            y += canvas.TextHeight(text);
        }
    }

    if (options.showAdditionalMarksLegend) {
        canvas.SetFont(options.additionalMarksLegendFont);
        canvas.SetColor(black);
        for (const std::string& line : sheet.MarksLegend()) {
            const QString text = FromCp1250(line);
            canvas.TextOut(L, T + y, text);
            y += canvas.TextHeight(text);
        }
    }

    if (overflowBox && y > overflowBox->height())
        overflow = true;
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
