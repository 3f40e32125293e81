#include "search/polaczenia.h"

#include <array>
#include <bit>

namespace {

// Sets the result's fields, writing over the strings it holds.
void Fill(Znalezione& found, const LinePassages& line, int startOccurrence, int variant)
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
    // A walk along the route: each passage of the start stop is counted and
    // becomes the one a trip starts from; at a passage of the destination
    // after one, the first variant serving both ends the walk.
    const auto search = [&](std::size_t i, const LinePassages& line) {
        int startCount = 0;
        std::uint32_t startRows = 0;
        for (const RoutePassage& passage : line.passages) {
            if (!passage.second) {
                ++startCount;
                startRows = passage.rows;
            } else if (startCount > 0 && (startRows & passage.rows) != 0) {
                if (written == results.size())
                    results.emplace_back();
                Fill(results[written++], line, startCount, std::countr_zero(startRows & passage.rows));
                last = i;
                return;
            }
        }
    };
    const std::size_t answered =
        plik.ReadLinePassages(std::span(numbers).first(count), startStop, destinationStop, search);
    // The file shrank under the read of that line: it has no record after all.
    if (answered < count && last == answered)
        --written;
    results.resize(written);
}
