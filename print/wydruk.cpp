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
    PrintResult result;
    QPainter painter;
    const QString fileName = u"Rozkład jazdy - "_s + sheet.LineText() + u" - "_s + sheet.StopName();
    if (!printer.BeginDoc(painter, fileName)) {
        result.failure = printer.FailureReason();
        return result;
    }
    DrawPrinterPage(painter, printer.PageSize(), sheet, options);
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
