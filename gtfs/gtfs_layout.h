#pragma once
// The route of one line record laid out from trip patterns: one sequence of
// at most 99 positions that holds every pattern as a variant, so that a line
// going out and back meets a stop twice, once in each direction, as a
// timetable made by hand does.
//
// A pattern is merged into the route along the longest run of stops that the
// two have in common in the same order (a shortest common supersequence),
// taking the route's own stops first where there is a choice, so that what is
// new comes as late as it can. The patterns of the second direction are laid
// from the last stop of the first direction on: the return starts where the
// outward journey ended.
//
//   outward A B C D, and A C D (skips B), then return D C B A:
//   route A B C D C B A; a: 0 2 4 6; b: 0 - 3 5; c: - - - 0 2 4 6

#include <cstddef>
#include <cstdint>
#include <vector>

// A pattern merged into a route: the new route, where each old position went,
// and the positions of the pattern's stops.
struct RouteMerge {
    std::vector<int> route;
    std::vector<std::size_t> moved;      // old position → new position
    std::vector<std::size_t> positions;  // pattern stop → position
};

// Merges `stops` into the route, using only the positions from `from` on.
RouteMerge MergeIntoRoute(const std::vector<int>& route, std::size_t from, const std::vector<int>& stops);

class RecordLayout {
public:
    RecordLayout(std::size_t maxVariants, std::size_t maxPositions);

    // Adds the pattern as the next variant when the record then holds no
    // more variants and positions than it may; otherwise changes nothing.
    bool TryAdd(int pattern, const std::vector<int>& stops, bool secondDirection);

    const std::vector<int>& Route() const { return m_route; }
    const std::vector<int>& Patterns() const { return m_patterns; }
    std::size_t VariantCount() const { return m_patterns.size(); }
    // The route position of each stop of the variant's pattern.
    const std::vector<std::size_t>& Positions(std::size_t variant) const { return m_positions[variant]; }
    // The variant's row: the pattern's minutes at its positions, -2 at the
    // positions before and between them; the row ends after its last stop.
    std::vector<std::int32_t> VariantRow(std::size_t variant, const std::vector<std::int32_t>& offsets) const;

private:
    std::size_t m_maxVariants;
    std::size_t m_maxPositions;
    std::vector<int> m_route;                           // position → stop
    std::vector<int> m_patterns;                        // variant → pattern
    std::vector<std::vector<std::size_t>> m_positions;  // variant → position of each of its stops
    std::vector<bool> m_second;                         // variant → of the second direction
};

struct PatternToLay {
    int pattern = -1;
    const std::vector<int>* stops = nullptr;
    bool secondDirection = false;
};

// The patterns, in order, into as few records as first fit gives: each goes
// into the first record that takes it.
std::vector<RecordLayout> PackPatterns(const std::vector<PatternToLay>& patterns, std::size_t maxVariants,
                                       std::size_t maxPositions);
