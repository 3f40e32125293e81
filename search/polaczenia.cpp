#include "search/polaczenia.h"

#include <array>

namespace {

constexpr int kChunk = 8;  // route stops checked together

// Whether any of the kChunk values from v equals a or b: a fixed run of
// comparisons without a branch each, which the compiler does side by side.
bool AnyOf(const std::int32_t* v, std::int32_t a, std::int32_t b)
{
    int hits = 0;
    for (int k = 0; k < kChunk; ++k)
        hits += static_cast<int>(v[k] == a) + static_cast<int>(v[k] == b);
    return hits != 0;
}

// The first variant that serves both route positions, or -1.
int VariantServingBoth(const LineRoute& line, int startPosition, int destinationPosition)
{
    for (int v = 0; v < line.rowCount; ++v)
        if (line.Serves(v, startPosition) && line.Serves(v, destinationPosition))
            return v;
    return -1;
}

// Sets the result's fields, writing over the strings it holds.
void Fill(Znalezione& found, const LineRoute& line, int startOccurrence, int variant)
{
    found.lineNumber = line.lineNumber;
    found.startOccurrence = startOccurrence;
    found.variant = variant;
    found.lineName.assign(line.name);
    found.endStops.assign(line.endStops);
}

}  // namespace

std::vector<Znalezione> FindDirectConnections(const TPlik& plik, const StopRecord& start, const StopRecord& destination)
{
    std::vector<Znalezione> results;
    FindDirectConnections(plik, start, destination, results);
    return results;
}

void FindDirectConnections(const TPlik& plik, const StopRecord& start, const StopRecord& destination,
                           std::vector<Znalezione>& results)
{
    const std::int32_t startStop = start.StopNumber();
    const std::int32_t destinationStop = destination.StopNumber();
    std::array<std::int32_t, kMaxStopLines> numbers{};
    std::size_t count = 0;
    while (count < numbers.size() && (numbers[count] = start.Line(static_cast<int>(count))) != kEndOfList)
        ++count;
    results.reserve(count);
    std::size_t written = 0;
    std::size_t last = count;  // the index of the line of the last result
    const auto search = [&](std::size_t i, const LineRoute& line) {
        const std::int32_t* stops = line.stops.data();
        const int size = static_cast<int>(line.stops.size());
        int startCount = 0;
        int startPosition = -1;
        for (int p = 0; p < size; ++p) {
            // Runs of stops that are neither of the two are passed over.
            if (p % kChunk == 0 && p + kChunk <= size && !AnyOf(stops + p, startStop, destinationStop)) {
                p += kChunk - 1;
                continue;
            }
            if (stops[p] == startStop) {
                ++startCount;
                startPosition = p;
            } else if (stops[p] == destinationStop && startCount > 0) {
                const int variant = VariantServingBoth(line, startPosition, p);
                if (variant >= 0) {
                    if (written == results.size())
                        results.emplace_back();
                    Fill(results[written++], line, startCount, variant);
                    last = i;
                    return;
                }
            }
        }
    };
    const std::size_t answered = plik.ReadLineRoutes(std::span(numbers).first(count), search);
    // The file shrank under the read of that line: it has no record after all.
    if (answered < count && last == answered)
        --written;
    results.resize(written);
}
