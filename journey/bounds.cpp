#include "journey/bounds.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "journey/runs.h"

namespace {

constexpr int kLandmarks = 8;
// A hop is counted as at most this many minutes (less is still a bound),
// so that the queue of the walk is a ring of this many buckets.
constexpr std::uint32_t kLongestHop = 1023;
constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();

// Every route hop between consecutive calls of a variant, the quickest of
// each pair of stops of a line, in both directions.
struct Hops {
    std::vector<std::uint32_t> first;  // stop index -> its first hop; one more at the end
    std::vector<std::uint32_t> to;
    std::vector<std::uint16_t> minutes;
};

struct Hop {
    std::uint32_t from;
    std::uint32_t to;
    std::uint32_t minutes;
};

std::vector<Hop> RouteHops(const JourneyRuns& runs)
{
    std::vector<Hop> all;
    std::vector<Hop> line;
    for (const JourneyRuns::Line& l : runs.Lines()) {
        line.clear();
        const std::uint32_t* stops = runs.PositionStops().data() + l.firstPosition;
        for (int v = 0; v < l.variantCount; ++v) {
            const std::int32_t* offsets = runs.Offsets().data() + l.firstOffset + v * l.positions;
            int last = -1;
            for (int p = 0; p < l.positions; ++p) {
                if (offsets[p] < 0)
                    continue;
                if (last >= 0 && stops[last] != stops[p])
                    line.push_back(
                        {stops[last], stops[p],
                         std::min<std::uint32_t>(static_cast<std::uint32_t>(offsets[p] - offsets[last]), kLongestHop)});
                last = p;
            }
        }
        std::sort(line.begin(), line.end(), [](const Hop& a, const Hop& b) {
            return std::tie(a.from, a.to, a.minutes) < std::tie(b.from, b.to, b.minutes);
        });
        for (std::size_t i = 0; i < line.size(); ++i)
            if (i == 0 || line[i].from != line[i - 1].from || line[i].to != line[i - 1].to)
                all.push_back(line[i]);
    }
    return all;
}

Hops MakeHops(const std::vector<Hop>& hops, std::size_t stops, bool reverse)
{
    Hops h;
    h.first.assign(stops + 1, 0);
    for (const Hop& hop : hops)
        ++h.first[(reverse ? hop.to : hop.from) + 1];
    for (std::size_t i = 1; i <= stops; ++i)
        h.first[i] += h.first[i - 1];
    h.to.resize(hops.size());
    h.minutes.resize(hops.size());
    std::vector<std::uint32_t> next(h.first.begin(), h.first.end() - 1);
    for (const Hop& hop : hops) {
        const std::uint32_t at = next[reverse ? hop.to : hop.from]++;
        h.to[at] = reverse ? hop.from : hop.to;
        h.minutes[at] = static_cast<std::uint16_t>(hop.minutes);
    }
    return h;
}

// The quickest minutes from `source` to every stop along `hops` (a walk in
// order of minutes with a ring of buckets, as every hop is short).
void Walk(const Hops& hops, std::uint32_t source, std::vector<std::uint32_t>& minutes,
          std::vector<std::vector<std::uint32_t>>& ring)
{
    minutes.assign(hops.first.size() - 1, kFar);
    ring.resize(kLongestHop + 1);
    minutes[source] = 0;
    ring[0].push_back(source);
    std::size_t pending = 1;
    for (std::uint32_t d = 0; pending > 0; ++d) {
        std::vector<std::uint32_t>& bucket = ring[d % (kLongestHop + 1)];
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const std::uint32_t s = bucket[i];
            if (minutes[s] != d)
                continue;  // reached sooner since
            for (std::uint32_t e = hops.first[s]; e < hops.first[s + 1]; ++e) {
                const std::uint32_t t = hops.to[e];
                const std::uint32_t at = d + hops.minutes[e];
                if (at < minutes[t]) {
                    minutes[t] = at;
                    ring[at % (kLongestHop + 1)].push_back(t);
                    ++pending;
                }
            }
        }
        pending -= bucket.size();
        bucket.clear();
    }
}

std::uint16_t Stored(std::uint32_t minutes)
{
    return minutes >= RideBounds::kUnknown ? RideBounds::kUnknown : static_cast<std::uint16_t>(minutes);
}

}  // namespace

RideBounds::RideBounds(const JourneyRuns& runs)
{
    const std::size_t stops = runs.StopCount();
    const std::vector<Hop> all = RouteHops(runs);
    const Hops forward = MakeHops(all, stops, false);
    const Hops backward = MakeHops(all, stops, true);
    std::vector<std::vector<std::uint32_t>> ring;
    std::vector<std::uint32_t> from, to;

    // Landmarks far from each other: each the stop farthest (there and back)
    // from those chosen before, preferring stops none of them reaches, so
    // that a city in parts gets landmarks in each part.
    const auto onRoute = [&](std::uint32_t s) { return forward.first[s] != forward.first[s + 1]; };
    std::vector<std::uint32_t> nearest(stops, kFar);
    std::uint32_t next = 0;
    while (next < stops && !onRoute(next))
        ++next;
    if (next == stops)
        return;
    Walk(forward, next, from, ring);
    for (std::uint32_t s = 0; s < stops; ++s)
        if (onRoute(s) && from[s] != kFar && from[s] > from[next])
            next = s;

    m_count = static_cast<int>(std::min<std::size_t>(kLandmarks, stops));
    m_rows.assign(stops * 2 * static_cast<std::size_t>(m_count), kUnknown);
    for (int i = 0; i < m_count; ++i) {
        Walk(forward, next, from, ring);
        Walk(backward, next, to, ring);
        for (std::uint32_t s = 0; s < stops; ++s) {
            std::uint16_t* row = m_rows.data() + static_cast<std::size_t>(s) * 2 * m_count;
            row[i] = Stored(to[s]);
            row[m_count + i] = Stored(from[s]);
            if (from[s] != kFar && to[s] != kFar)
                nearest[s] = std::min(nearest[s], from[s] + to[s]);
        }
        // The landmark itself is at 0 now: any stop farther is taken.
        std::uint32_t farthest = next;
        for (std::uint32_t s = 0; s < stops; ++s)
            if (onRoute(s) && nearest[s] > nearest[farthest])
                farthest = s;
        next = farthest;
    }
}

RideBounds::ToTarget::ToTarget(const RideBounds& bounds, std::uint32_t target) : m_bounds(&bounds)
{
    const int count = bounds.m_count;
    const std::uint16_t* row = bounds.m_rows.data() + static_cast<std::size_t>(target) * 2 * count;
    std::copy(row, row + count, m_to);
    std::copy(row + count, row + 2 * count, m_from);
}

std::int32_t RideBounds::ToTarget::From(std::uint32_t s) const
{
    const int count = m_bounds->m_count;
    const std::uint16_t* row = m_bounds->m_rows.data() + static_cast<std::size_t>(s) * 2 * count;
    std::int32_t bound = 0;
    for (int i = 0; i < count; ++i) {
        if (row[i] != kUnknown && m_to[i] != kUnknown)
            bound = std::max(bound, static_cast<std::int32_t>(row[i]) - m_to[i]);
        if (m_from[i] != kUnknown && row[count + i] != kUnknown)
            bound = std::max(bound, static_cast<std::int32_t>(m_from[i]) - row[count + i]);
    }
    return bound;
}

std::int32_t RideBounds::ToTarget::To(std::uint32_t s) const
{
    const int count = m_bounds->m_count;
    const std::uint16_t* row = m_bounds->m_rows.data() + static_cast<std::size_t>(s) * 2 * count;
    std::int32_t bound = 0;
    for (int i = 0; i < count; ++i) {
        if (m_to[i] != kUnknown && row[i] != kUnknown)
            bound = std::max(bound, static_cast<std::int32_t>(m_to[i]) - row[i]);
        if (row[count + i] != kUnknown && m_from[i] != kUnknown)
            bound = std::max(bound, static_cast<std::int32_t>(row[count + i]) - m_from[i]);
    }
    return bound;
}
