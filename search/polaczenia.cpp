#include "search/polaczenia.h"

namespace {

// Whether variant row v serves route position p: its cell there is not -2,
// and the position comes before the row's end. A cell after the row's -1
// belongs to no run of the variant, whatever it holds.
bool Serves(const LineRecord& line, int v, int p)
{
    for (int q = 0; q <= p; ++q)
        if (line.Cell(v, q) == kEndOfList)
            return false;
    return line.Cell(v, p) != kNotServed;
}

// The first variant that serves both positions, or -1.
int VariantServingBoth(const LineRecord& line, int startPosition, int destinationPosition)
{
    for (int v = 0; v < kVariantRows && line.Cell(v, 0) != kEndOfList; ++v)
        if (Serves(line, v, startPosition) && Serves(line, v, destinationPosition))
            return v;
    return -1;
}

}  // namespace

std::vector<Znalezione> FindDirectConnections(const TPlik& plik, const StopRecord& start, const StopRecord& destination)
{
    std::vector<Znalezione> results;
    const std::int32_t startStop = start.StopNumber();
    const std::int32_t destinationStop = destination.StopNumber();
    LineRecord line;
    for (int i = 0; i < kMaxStopLines && start.Line(i) != kEndOfList; ++i) {
        if (plik.FindLine(start.Line(i), line) != TPlik::ResultFound)
            continue;
        int startCount = 0;
        int startPosition = -1;
        for (int p = 0; p < kMaxRouteStops && line.RouteStop(p) != kEndOfList; ++p) {
            const std::int32_t stop = line.RouteStop(p);
            if (stop == startStop) {
                ++startCount;
                startPosition = p;
            } else if (stop == destinationStop && startCount > 0) {
                const int variant = VariantServingBoth(line, startPosition, p);
                if (variant >= 0) {
                    results.push_back({line.LineNumber(), startCount, variant, line.Name(), line.EndStops()});
                    break;
                }
            }
        }
    }
    return results;
}
