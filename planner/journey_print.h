#pragma once
// Printing the journey pages (planner/journey_sheet.h): one page each, on the
// printer or, with no printer installed, as a PDF in the user's Documents
// folder, through the program's one printer (platform/printer.h): a new file
// named after the page ("Podróż - Rynek - Dworzec Główny.pdf", numbered
// " (2)", ... so that no earlier printout is overwritten), every write
// checked, and a file that could not be written whole removed. The result
// says which file it was, or why nothing was printed, as the timetable
// printout's does (print/wydruk.h).
//
// For the "Podróż" window: PrintJourneySheet(printer, JourneySheetOf(...)) for
// the chosen journey, PrintConnectionsSheet(printer, ConnectionsSheetOf(...))
// for the timetable of connections; Printer() prints to the current printer,
// Printer(Printer::Destination::PdfFile, folder) always to a PDF.

#include <QSize>

#include "planner/journey_sheet.h"
#include "print/wydruk.h"

class Printer;
class QPainter;

// Draws the page on a painter whose device is `page` pixels at `dpi` pixels
// per inch: for the printer, a PDF or a preview alike.
void DrawJourneySheet(QPainter& painter, QSize page, int dpi, const JourneySheet& sheet);
// The same for the timetable of connections: one page, its type made smaller
// (down to 6 pt) and its rows in up to three columns side by side until
// every hour fits; what does not fit even then is left off with a line that
// says how many connections it was.
void DrawConnectionsSheet(QPainter& painter, QSize page, int dpi, const ConnectionsSheet& sheet);

PrintResult PrintJourneySheet(Printer& printer, const JourneySheet& sheet);
PrintResult PrintConnectionsSheet(Printer& printer, const ConnectionsSheet& sheet);
