#include "search/polaczenia.h"

#include <array>

namespace {

constexpr int kChunk = 8;  // slots checked together

// Whether any of the kChunk values from v equals a, b or c: a fixed run of
// comparisons without a branch each, which the compiler does side by side.
bool AnyOf(const std::int32_t* v, std::int32_t a, std::int32_t b, std::int32_t c)
{
    int hits = 0;
    for (int k = 0; k < kChunk; ++k)
        hits += static_cast<int>(v[k] == a) + static_cast<int>(v[k] == b) + static_cast<int>(v[k] == c);
    return hits != 0;
}

// Which variant rows serve which route positions, each row decoded and
// checked for its end (-1) once, and only as far as a question needs.
class ServingRows {
public:
    explicit ServingRows(const LineRecordView& line) : m_line(line) {}

    // Whether variant row v serves route position p: its cell there is not
    // -2, and the position comes before the row's end. A cell after the row's
    // -1 belongs to no run of the variant, whatever it holds.
    bool Serves(int v, int p)
    {
        const std::size_t r = static_cast<std::size_t>(v);
        auto& row = m_rows[r];
        if (!m_decoded[r]) {
            m_line.CellRow(v, row);
            m_decoded[r] = true;
        }
        int& clear = m_clear[r];
        bool& ended = m_ended[r];
        while (!ended && clear + kChunk <= p + 1 && !AnyOf(row.data() + clear, kEndOfList, kEndOfList, kEndOfList))
            clear += kChunk;
        while (!ended && clear <= p) {
            if (row[static_cast<std::size_t>(clear)] == kEndOfList)
                ended = true;
            else
                ++clear;
        }
        return p < clear && row[static_cast<std::size_t>(p)] != kNotServed;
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
    std::array<std::array<std::int32_t, kRouteSlots>, kVariantRows> m_rows;  // the rows decoded so far
    std::array<bool, kVariantRows> m_decoded{};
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
        std::array<std::int32_t, kRouteSlots> route;
        line.RouteStops(route);
        int startCount = 0;
        int startPosition = -1;
        for (int p = 0; p < kMaxRouteStops; ++p) {
            // Runs of slots that hold neither stop nor the route's end are passed over.
            if (p % kChunk == 0 && p + kChunk <= kMaxRouteStops &&
                !AnyOf(route.data() + p, startStop, destinationStop, kEndOfList)) {
                p += kChunk - 1;
                continue;
            }
            const std::int32_t stop = route[static_cast<std::size_t>(p)];
            if (stop == kEndOfList)
                break;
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
    // Mostly the route and the first variant row are read.
    const std::size_t answered = plik.ReadLinesInPlace(std::span(numbers).first(count), LineRecord::kRouteBegin,
                                                       LineRecord::kFirstRowEnd, search);
    // The file shrank under the read of that line: it has no record after all.
    if (answered < count && last == answered)
        results.pop_back();
    return results;
}
