#pragma once
// Lower bounds on the minutes of riding from one stop to another, for the
// journey search to leave out what cannot arrive in time.
//
// The minutes of riding between two stops are at least those of the
// quickest way along the routes: each route hop takes its variant's minutes
// (the difference of its offsets), and waits and changes take none. That
// way is not computed per query; a few landmarks are chosen once, far apart,
// and the quickest way from every stop to each of them and from each of them
// to every stop is kept. For stops s and t and a landmark L,
//     ride(s, t) >= ride(s, L) - ride(t, L)   and   ride(s, t) >= ride(L, t) - ride(L, s)
// (both by the triangle inequality), so the largest of these is a bound.
//
// Building walks every route hop from and to each landmark: at 100,000
// stops, some 30 ms; the bounds hold 4 bytes per stop and landmark, 3 MB.

#include <cstdint>
#include <memory>
#include <vector>

class JourneyRuns;

class RideBounds {
public:
    explicit RideBounds(const JourneyRuns& runs);

    // The bounds of every stop to one target, with the target's row read once.
    class ToTarget {
    public:
        ToTarget() = default;
        ToTarget(const RideBounds& bounds, std::uint32_t target);
        // Minutes of riding from stop index s to the target, at least.
        std::int32_t From(std::uint32_t s) const;
        // Minutes of riding from the target to stop index s, at least (the
        // bound of a backward search, whose target is its start).
        std::int32_t To(std::uint32_t s) const;
        explicit operator bool() const { return m_bounds != nullptr; }

    private:
        const RideBounds* m_bounds = nullptr;
        std::uint16_t m_to[16] = {};    // the target's minutes to each landmark
        std::uint16_t m_from[16] = {};  // and from each
    };

    int LandmarkCount() const { return m_count; }
    std::size_t MemoryBytes() const { return m_rows.capacity() * sizeof(std::uint16_t); }

    // No way there (or one of more than 65,534 minutes): the bound says nothing.
    static constexpr std::uint16_t kUnknown = 0xFFFF;

private:
    int m_count = 0;
    // Stop index s: m_rows[s * 2 * m_count + i] its minutes to landmark i,
    // m_rows[s * 2 * m_count + m_count + i] those from landmark i.
    std::vector<std::uint16_t> m_rows;
};
