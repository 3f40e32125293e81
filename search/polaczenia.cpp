#include "search/polaczenia.h"

#include <array>

namespace {

// Which variant rows serve which route positions, each row's cells checked
// for its end (-1) once, and only as far as a question needs.
class ServingRows {
public:
    explicit ServingRows(const LineRecordView& line) : m_line(line) {}

    // Whether variant row v serves route position p: its cell there is not
    // -2, and the position comes before the row's end. A cell after the row's
    // -1 belongs to no run of the variant, whatever it holds.
    bool Serves(int v, int p)
    {
        int& clear = m_clear[static_cast<std::size_t>(v)];
        bool& ended = m_ended[static_cast<std::size_t>(v)];
        while (!ended && clear <= p) {
            if (m_line.Cell(v, clear) == kEndOfList)
                ended = true;
            else
                ++clear;
        }
        return p < clear && m_line.Cell(v, p) != kNotServed;
    }

    // The first variant that serves both positions, or -1.
    int VariantServingBoth(int startPosition, int destinationPosition)
    {
        for (int v = 0; v < kVariantRows && m_line.Cell(v, 0) != kEndOfList; ++v)
            if (Serves(v, startPosition) && Serves(v, destinationPosition))
                return v;
        return -1;
    }

private:
    const LineRecordView& m_line;
    std::array<int, kVariantRows> m_clear{};   // row -> cells from its start known to be no -1
    std::array<bool, kVariantRows> m_ended{};  // row -> the cell after those is its -1
};

}  // namespace

std::vector<Znalezione> FindDirectConnections(const TPlik& plik, const StopRecord& start, const StopRecord& destination)
{
    std::vector<Znalezione> results;
    const std::int32_t startStop = start.StopNumber();
    const std::int32_t destinationStop = destination.StopNumber();
    std::array<std::int32_t, kMaxStopLines> numbers{};
    std::size_t count = 0;
    while (count < numbers.size() && (numbers[count] = start.Line(static_cast<int>(count))) != kEndOfList)
        ++count;
    results.reserve(count);
    // The route and the cells it needs are read in place, not copied.
    std::size_t last = count;  // the index of the line of the last result
    const auto search = [&](std::size_t i, const LineRecordView& line) {
        ServingRows rows(line);
        int startCount = 0;
        int startPosition = -1;
        for (int p = 0; p < kMaxRouteStops && line.RouteStop(p) != kEndOfList; ++p) {
            const std::int32_t stop = line.RouteStop(p);
            if (stop == startStop) {
                ++startCount;
                startPosition = p;
            } else if (stop == destinationStop && startCount > 0) {
                const int variant = rows.VariantServingBoth(startPosition, p);
                if (variant >= 0) {
                    results.push_back({line.LineNumber(), startCount, variant, std::string(line.NameView()),
                                       std::string(line.EndStopsView())});
                    last = i;
                    return;
                }
            }
        }
    };
    const std::size_t answered = plik.ReadLinesInPlace(std::span(numbers).first(count), search);
    // The file shrank under the read of that line: it has no record after all.
    if (answered < count && last == answered)
        results.pop_back();
    return results;
}
