/*
 * Lays trip patterns into shared stop sequences, so that each pattern becomes a row of one route.
 * PackPatterns offers a pattern to the records in turn; TryAdd has MergeIntoRoute build a merged
 * route and keeps it only within the limits. A merge can shift stops already placed, so the
 * positions of earlier variants are renumbered with it before VariantRow reads them.
 */
#include "gtfs/gtfs_layout.h"

#include <algorithm>

#include "timetable/records.h"

RouteMerge MergeIntoRoute(const std::vector<int>& route, std::size_t from, const std::vector<int>& stops)
{
    const std::size_t m = route.size() - from, n = stops.size();
    // common[i][j]: stops in common, in order, of route[from + i..] and stops[j..].
    std::vector<std::vector<std::size_t>> common(m + 1, std::vector<std::size_t>(n + 1, 0));
    // Filled from the end, since a cell needs the cells after it; the extra row and column stay 0
    // for a side that has run out.
    for (std::size_t i = m; i-- > 0;)
        for (std::size_t j = n; j-- > 0;)
            common[i][j] =
                route[from + i] == stops[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);

    RouteMerge merge;
    merge.route.assign(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(from));
    for (std::size_t p = 0; p < from; ++p)
        merge.moved.push_back(p);
    std::size_t i = 0, j = 0;
    const auto takeRoute = [&] {
        merge.moved.push_back(merge.route.size());
        merge.route.push_back(route[from + i++]);
    };
    const auto takeStop = [&] {
        merge.positions.push_back(merge.route.size());
        merge.route.push_back(stops[j++]);
    };
    while (i < m && j < n) {
        // Route A C with stops A B C: A is shared, then C is held back because passing it would
        // drop common from 1 to 0, so B goes in first. The result is A B C, with moved 0 2 and
        // positions 0 1 2.
        if (common[i + 1][j] == common[i][j]) {
            takeRoute();  // the route's stop first, while nothing in common is lost
        } else if (route[from + i] == stops[j]) {
            merge.moved.push_back(merge.route.size());
            merge.positions.push_back(merge.route.size());
            merge.route.push_back(stops[j]);
            ++i;
            ++j;
        } else {
            takeStop();
        }
    }
    while (i < m)
        takeRoute();
    while (j < n)
        takeStop();
    return merge;
}

RecordLayout::RecordLayout(std::size_t maxVariants, std::size_t maxPositions)
    : m_maxVariants(maxVariants), m_maxPositions(maxPositions)
{
}

bool RecordLayout::TryAdd(int pattern, const std::vector<int>& stops, bool secondDirection)
{
    if (m_patterns.size() >= m_maxVariants)
        return false;
    // The second direction starts from the last stop of the first.
    std::size_t from = 0;
    // Position `from` itself takes part in the merge, so the return can share the terminus: after
    // outward A B C D, from is 3 and D C B A gets positions 3 to 6. back() needs patterns with at
    // least one stop.
    if (secondDirection)
        for (std::size_t v = 0; v < m_patterns.size(); ++v)
            if (!m_second[v])
                from = std::max(from, m_positions[v].back());
    RouteMerge merge = MergeIntoRoute(m_route, from, stops);
    if (merge.route.size() > m_maxPositions)
        return false;
    m_route = std::move(merge.route);
    for (std::vector<std::size_t>& positions : m_positions)
        for (std::size_t& position : positions)
            position = merge.moved[position];
    m_patterns.push_back(pattern);
    m_positions.push_back(std::move(merge.positions));
    m_second.push_back(secondDirection);
    return true;
}

std::vector<std::int32_t> RecordLayout::VariantRow(std::size_t variant, const std::vector<std::int32_t>& offsets) const
{
    const std::vector<std::size_t>& positions = m_positions[variant];
    // Positions rise along a pattern, so the last one sets the length: positions 3 to 6 give seven
    // entries, the first three kNotServed.
    std::vector<std::int32_t> row(positions.back() + 1, kNotServed);
    for (std::size_t i = 0; i < positions.size(); ++i)
        row[positions[i]] = offsets[i];
    return row;
}

std::vector<RecordLayout> PackPatterns(const std::vector<PatternToLay>& patterns, std::size_t maxVariants,
                                       std::size_t maxPositions)
{
    std::vector<RecordLayout> records;
    for (const PatternToLay& pattern : patterns) {
        bool placed = false;
        // A refused TryAdd leaves the record unchanged, so the search can go on to the next.
        for (RecordLayout& record : records)
            if ((placed = record.TryAdd(pattern.pattern, *pattern.stops, pattern.secondDirection)))
                break;
        if (!placed) {
            records.emplace_back(maxVariants, maxPositions);
            records.back().TryAdd(pattern.pattern, *pattern.stops, pattern.secondDirection);
        }
    }
    return records;
}
