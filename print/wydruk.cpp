/*
 * Runs a printout as one job of one page: PrintOnePage opens the document, hands its painter to a
 * callback, closes the document and gathers the outcome into a PrintResult, and PrintSheet
 * supplies the timetable sheet as that callback.
 */
#include "print/wydruk.h"

#include <QPainter>

#include "platform/printer.h"
#include "print/arkusz.h"
#include "print/rysuj.h"

using namespace Qt::StringLiterals;

QString PrintJobTitle()
{
    return u"Rozkład Jazdy - Tarnel 2002"_s;
}

PrintResult PrintSheet(Printer& printer, const TArkusz& sheet, const SheetOptions& options)
{
    const QString fileName = u"Rozkład jazdy - "_s + sheet.LineText() + u" - "_s + sheet.StopName();
    // The page size is asked for inside the callback, hence after BeginDoc has succeeded.
    return PrintOnePage(printer, fileName,
                        [&](QPainter& painter) { DrawPrinterPage(painter, printer.PageSize(), sheet, options); });
}

PrintResult PrintOnePage(Printer& printer, const QString& fileName, const std::function<void(QPainter&)>& draw)
{
    PrintResult result;
    QPainter painter;
    // When the job can't begin, `draw` is never called and EndDoc is skipped.
    if (!printer.BeginDoc(painter, fileName)) {
        result.failure = printer.FailureReason();
        return result;
    }
    draw(painter);
    result.printed = printer.EndDoc(painter);
    if (!result.printed)
        result.failure = printer.FailureReason();
    else if (printer.PrintsToFile()) {
        result.pdfFile = printer.OutputFile();
        result.pdfNote = printer.OutputNote();
    }
    return result;
}

QSize FitPreviewToPage(const Printer& printer, int screenDpi)
{
    return FitPreviewToPage(printer.PageSize(), printer.ResolutionX(), printer.ResolutionY(), screenDpi);
}
