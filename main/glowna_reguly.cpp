/*
 * Computes window geometry, list columns, the next departure and a marked route stretch from
 * arguments alone, keeping no state between calls. Layout values build on earlier ones, so their
 * order matters. Only MarkStretch writes to its input, changing the caller's rows, whose states
 * the route drawing reads.
 */
#include "main/glowna_reguly.h"

#include <algorithm>

namespace {

// p % of x, rounded down.
int Percent(int p, int x)
{
    // Multiplying first keeps precision: 26 % of 810 is 21060 / 100 = 210.
    return p * x / 100;
}

}  // namespace

UkladGlowna FormLayoutFor(int W, int H, int label2Height, int label3Height)
{
    UkladGlowna u;
    u.panGornyWidth = W - 9;
    u.panLewyWidth = Percent(26, W) - 3;
    u.panSrodkowyLeft = u.panLewyWidth + 1;
    u.panSrodkowyWidth = Percent(40, W) - 3;
    u.panPrawyLeft = u.panSrodkowyLeft + u.panSrodkowyWidth + 1;
    u.panPrawyWidth = Percent(34, W) - 3;
    const int P = H - kPanGornyHeight - 45;
    u.panelHeight = P;
    u.tcGodzinyHeight = Percent(43, P) - 20;
    u.label2Top = kTcGodzinyTop + u.tcGodzinyHeight + 2;
    u.lbLinieTop = u.label2Top + label2Height + 2;
    u.lbLinieHeight = Percent(37, P) - 20;
    u.label3Top = u.lbLinieTop + u.lbLinieHeight + 2;
    u.memoTop = u.label3Top + label3Height + 2;
    u.memoHeight = Percent(20, P) - 35;
    u.middleWidth = u.panSrodkowyWidth - 15;
    return u;
}

int DeparturesColumns(int listWidth, int columnBaseWidth)
{
    const int pitch = columnBaseWidth + 30;
    return pitch > 0 ? listWidth / pitch : 0;
}

int NearestDepartureAt(std::span<const HourEntry> departures, int hour, int minute)
{
    for (std::size_t i = 0; i < departures.size(); ++i) {
        const HourEntry& d = departures[i];
        if (d.hour > hour || (d.hour == hour && d.minute > minute))
            return static_cast<int>(i);
    }
    // An empty list also gives 0, so the result does not prove an entry exists.
    return 0;
}

bool MarkStretch(std::span<ListaPrzys> rows, std::int32_t startStop, std::int32_t destinationStop)
{
    const auto isStop = [](std::int32_t stop) {
        return [stop](const ListaPrzys& row) { return row.stopNumber == stop; };
    };
    if (std::none_of(rows.begin(), rows.end(), isStop(destinationStop)))
        return false;
    // Still true: the destination is on the route, so the caller reports nothing missing.
    if (std::none_of(rows.begin(), rows.end(), isStop(startStop)))
        return true;
    bool pastChosen = false;
    for (ListaPrzys& row : rows) {
        if (!pastChosen) {
            // The chosen row is skipped too, so a destination at or before it cannot end the
            // stretch.
            pastChosen = row.positionState == kAtStop;
            continue;
        }
        row.positionState = kAtStop;
        if (row.stopNumber == destinationStop)
            break;
    }
    return true;
}
