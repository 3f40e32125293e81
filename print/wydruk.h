#pragma once
// Printing the timetable sheet: one job of one page on the printer, and the
// size of the preview that shows that page on the screen.

#include <QSize>
#include <QString>
#include <functional>

#include "print/opcje.h"

class Printer;
class QPainter;
class TArkusz;

// The title of every print job of the sheet.
QString PrintJobTitle();

struct PrintResult {
    bool printed = false;  // the job was started and ended without a fault
    QString pdfFile;       // the file the page went to when no printer is installed; empty otherwise
    QString pdfNote;       // why that file is not in the Documents folder, naming its folder; empty when it is
    QString failure;       // why it was not printed, for the user; empty when it was or nothing is known
};

// Prints the sheet as one job of one page: the page inside 200-pixel margins
// filled white and the sheet drawn at (200, 200). Nothing that runs past the
// page is carried to a further page. A PDF job is named after the line and stop.
PrintResult PrintSheet(Printer& printer, const TArkusz& sheet, const SheetOptions& options);

// One job of one page, as the sheet's: `draw` paints the page with the
// printer's painter; a PDF job goes to a new file named after `fileName`. For
// every printout of the program, so that all follow the same rules.
PrintResult PrintOnePage(Printer& printer, const QString& fileName, const std::function<void(QPainter&)>& draw);

// FitPreviewToPage for the printer's page and resolution on a screen of
// `screenDpi` pixels per inch.
QSize FitPreviewToPage(const Printer& printer, int screenDpi);
