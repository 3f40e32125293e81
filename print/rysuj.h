#pragma once
// The layout of the timetable sheet: one procedure that draws it on the
// preview and on the printer page alike. Positions, margins and the gap
// between columns are counted in the target's own pixels; fonts are chosen in
// points, so that each target renders text at its own resolution and text has
// the same physical size on screen and on paper.

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

#include "print/opcje.h"
#include "timetable/records.h"

class QPainter;
class TArkusz;

// Where the preview and the printer page put the sheet's top-left corner.
inline constexpr QPoint kPreviewOrigin{2, 0};
inline constexpr int kPrinterMargin = 200;
// The gap between two columns of hours.
inline constexpr int kColumnGap = 8;

// The name of a day type above its block: "Dni Robocze", "Soboty", "Niedziele", "Święta".
QString DayName(DayType day);

// Draws the sheet with its top-left corner at `origin`, every text opaque on
// white. With an overflow box (the preview's size), returns whether the sheet
// runs past it: a column that starts beyond its width, or a sheet taller than
// its height. Without one, returns false.
bool DrawSheet(QPainter& painter, const TArkusz& sheet, const SheetOptions& options, QPoint origin,
               std::optional<QSize> overflowBox);

// The preview: fills the box white and draws the sheet at (2, 0), testing
// for overflow against the box. Returns whether the sheet overflows.
bool PaintPreview(QPainter& painter, QSize box, const TArkusz& sheet, const SheetOptions& options);

// The printer page: fills the page inside 200-pixel margins white and draws
// the sheet at (200, 200) without any test. `page` is the printable area in
// device pixels.
void DrawPrinterPage(QPainter& painter, QSize page, const TArkusz& sheet, const SheetOptions& options);

// The size of the preview box that shows the printable area of the page at
// the screen's resolution, by whole factors of printer to screen resolution:
// (page width div factor) - (300 div factor), likewise for the height. A
// printer coarser than the screen has a factor of 0; the box is then scaled by
// the exact ratio of the resolutions instead.
QSize FitPreviewToPage(QSize page, int printerDpiX, int printerDpiY, int screenDpi);
