/*
 * Finds the lines that run from one stop to another without a change, by walking the route of each
 * line listed at the start stop. A line gives at most one result, with the first variant that
 * serves both positions.
 */
#include "bench/literal_search.h"

std::vector<Znalezione> LiteralFindDirectConnections(LiteralPlik& plik, const StopRecord& start,
                                                     const StopRecord& destination)
{
    std::vector<Znalezione> results;
    LineRecord line;
    for (int i = 0; i < kMaxStopLines && start.Line(i) != kEndOfList; ++i) {
        if (plik.FindLine(start.Line(i), line) != TPlik::ResultFound)
            continue;
        int startCount = 0;
        int startPosition = -1;
        for (int p = 0; p < kMaxRouteStops && line.RouteStop(p) != kEndOfList; ++p) {
            if (line.RouteStop(p) == start.StopNumber()) {
                ++startCount;
                // A later visit replaces the earlier one: on route S, X, S, D the pair tested is
                // positions 2 and 3, with startCount 2.
                startPosition = p;
                continue;
            }
            if (line.RouteStop(p) != destination.StopNumber() || startCount == 0)
                continue;
            int found = -1;
            for (int v = 0; v < kVariantRows && line.Cell(v, 0) != kEndOfList && found < 0; ++v)
                if (line.Cell(v, startPosition) != kNotServed && line.Cell(v, p) != kNotServed)
                    found = v;
            if (found >= 0) {
                results.push_back({line.LineNumber(), startCount, found, line.Name(), line.EndStops()});
                break;
            }
        }
    }
    return results;
}
