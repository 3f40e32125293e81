#pragma once
// The main window's rules as plain functions, so that they can be checked
// without a window: the layout on resize, the column rule of the departures
// list, the choice of the nearest departure and the marking of a searched
// stretch on a route.

#include <cstdint>
#include <span>

#include "timetable/obiekty.h"
#include "timetable/records.h"

// Where the resize layout puts the panels and the middle panel's controls,
// for an outer window width W and height H (frame, caption and menu included).
struct UkladGlowna {
    int panGornyWidth = 0;
    int panLewyWidth = 0;
    int panSrodkowyLeft = 0;
    int panSrodkowyWidth = 0;
    int panPrawyLeft = 0;
    int panPrawyWidth = 0;
    int panelHeight = 0;  // of all three panels
    int tcGodzinyHeight = 0;
    int label2Top = 0;
    int lbLinieTop = 0;
    int lbLinieHeight = 0;
    int label3Top = 0;
    int memoTop = 0;
    int memoHeight = 0;
    int middleWidth = 0;  // of tcGodziny, lbLinie and Memo
};

inline constexpr int kPanGornyHeight = 41;
inline constexpr int kTcGodzinyTop = 40;

// The label heights are those of Label2 and Label3, which are sized to their texts.
UkladGlowna FormLayoutFor(int W, int H, int label2Height, int label3Height);

// The column count of the departures list: its width over the column pitch,
// which is the column base width plus 30 (0 columns is one column).
int DeparturesColumns(int listWidth, int columnBaseWidth);

// The first departure, in list order, later than hour:minute; 0 when none is
// (the first of the list). A departure at that very minute is not later.
int NearestDepartureAt(std::span<const HourEntry> departures, int hour, int minute);

// Marks the stretch of a found connection on a route listing: the rows after
// the first row at the chosen stop become rows at the stop, up to and
// including the first row of the destination after it (or to the end of the
// route). Marks nothing when no row is the start stop. Returns false, marking
// nothing, when no row is the destination.
bool MarkStretch(std::span<ListaPrzys> rows, std::int32_t startStop, std::int32_t destinationStop);
