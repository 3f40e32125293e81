#pragma once
// The stop poster's pages: how the tables of a stop are laid out on paper,
// one routine that measures and draws them (preview, printer and PDF alike),
// and the PDF file.
//
// Everything is placed in points (1/72 inch) from the page's top-left corner;
// each target scales points to its own pixels and text keeps its physical size.
//
// The fit rule: type starts at BaseTypeSize (larger on A3). Tables that fit a page at that
// size share pages, in the order chosen, as long as they fit together (all
// lines of a quiet stop on one page). A table that does not gets a page of
// its own, at the largest size down to kFloorTypeSize (in steps of kTypeStep)
// at which it fits. A table that does not fit even at the floor
// goes on at the floor on further pages, its hour rows split between them,
// its header and following stops repeated, its legends on the last. The
// timetable's general notes go at the foot of the last page.

#include <QImage>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
struct TPlakat;

enum class PosterPaper { A4, A3 };

inline constexpr double kBaseTypeSize = 10.0;    // A4
inline constexpr double kBaseTypeSizeA3 = 14.0;  // the larger sheet is read from a step farther
inline constexpr double kFloorTypeSize = 6.0;
inline constexpr double kTypeStep = 0.5;
inline constexpr double kPageMargin = 28.0;  // points, about 10 mm

QPageSize PageSizeOf(PosterPaper paper);
// The type size that the fit rule starts at on the paper.
double BaseTypeSize(PosterPaper paper);
// The page in points, portrait.
QSizeF PageInPoints(PosterPaper paper);

// One table, or a run of its hour rows, on a page.
struct PosterBlock {
    int table = 0;     // index into TPlakat::tables
    int firstRow = 0;  // its hour rows [firstRow, endRow)
    int endRow = 0;
    bool legends = true;     // the block ends the table: its legends are drawn
    bool continued = false;  // the table began on an earlier page
};

struct PosterPage {
    double typeSize = kBaseTypeSize;
    std::vector<PosterBlock> blocks;
    bool notes = false;  // the last page: the timetable's general notes at its foot, shortened to fit
};

struct PosterLayout {
    std::vector<PosterPage> pages;
    std::vector<int> overflowing;  // tables that did not fit one page at the floor size
};

// Lays the chosen tables (indexes into poster.tables, in the order given) out
// by the fit rule.
PosterLayout LayOutPoster(const TPlakat& poster, const std::vector<int>& tables, PosterPaper paper);
// Every table of the poster.
PosterLayout LayOutPoster(const TPlakat& poster, PosterPaper paper);

// Draws one page, white, on a painter whose device shows `paper` whole: the
// painter is scaled from points to the device's pixels here.
void DrawPosterPage(QPainter& painter, const TPlakat& poster, const PosterPage& page, PosterPaper paper);

// A page as an image, `pixelsPerPoint` pixels to the point.
QImage RenderPosterPage(const TPlakat& poster, const PosterPage& page, PosterPaper paper, double pixelsPerPoint);
