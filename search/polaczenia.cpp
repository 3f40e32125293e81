#include "search/polaczenia.h"

#include <optional>

namespace {

// Whether variant row v serves route position p: its cell there is not -2,
// and the position comes before the row's end. A cell after the row's -1
// belongs to no run of the variant, whatever it holds.
bool Serves(const LineRecordView& line, int v, int p)
{
    for (int q = 0; q <= p; ++q)
        if (line.Cell(v, q) == kEndOfList)
            return false;
    return line.Cell(v, p) != kNotServed;
}

// The first variant that serves both positions, or -1.
int VariantServingBoth(const LineRecordView& line, int startPosition, int destinationPosition)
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
    for (int i = 0; i < kMaxStopLines && start.Line(i) != kEndOfList; ++i) {
        // The route and the cells it needs are read in place, not copied.
        std::optional<Znalezione> found;
        const auto search = [&](const LineRecordView& line) {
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
                        found = Znalezione{line.LineNumber(), startCount, variant, std::string(line.NameView()),
                                           std::string(line.EndStopsView())};
                        return;
                    }
                }
            }
        };
        if (plik.ReadLineInPlace(start.Line(i), search) == TPlik::ResultFound && found)
            results.push_back(std::move(*found));
    }
    return results;
}
