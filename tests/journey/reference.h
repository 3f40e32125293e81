#pragma once
// A deliberately simple journey search, for comparison with the real one:
// the runs taken straight from the network's description, and round by
// round over every run and every pair of its calls, no pruning, no index.
// Slow (runs x calls squared per round) and plain to check by eye.

#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "journey/search.h"
#include "network/network.h"

// (departure, arrival, changes) of each journey returned.
using JourneyKeys = std::set<std::tuple<std::int32_t, std::int32_t, int>>;

class ReferenceSearch {
public:
    explicit ReferenceSearch(const Network& network);

    JourneyKeys LeaveAt(const JourneyQuery& query, std::int32_t time) const;
    JourneyKeys ArriveBy(const JourneyQuery& query, std::int32_t time) const;
    JourneyKeys Between(const JourneyQuery& query, std::int32_t first, std::int32_t last) const;

private:
    struct Call {
        std::int32_t stop = 0;
        std::int32_t time = 0;
    };
    // One run: its calls in route order.
    using Run = std::vector<Call>;

    std::vector<Run> RunsOf(const JourneyQuery& query) const;
    // Earliest arrival at every stop with at most k legs (k = 0 .. legs),
    // the first leg leaving the start in [first, last].
    std::vector<std::vector<std::int32_t>> Forward(const std::vector<Run>& runs, const JourneyQuery& query,
                                                   std::int32_t first, std::int32_t last, int legs) const;
    // Latest departure from every stop reaching the destination by `time`
    // with at most k legs, leaving nowhere before `floor`.
    std::vector<std::vector<std::int32_t>> Backward(const std::vector<Run>& runs, const JourneyQuery& query,
                                                    std::int32_t time, std::int32_t floor, int legs) const;
    std::size_t Index(std::int32_t stop) const;

    std::vector<std::int32_t> m_stops;  // every stop number of the network
    // Per day type, the runs of that day's table, times of its own service day.
    std::vector<Run> m_runs[kDayTypeCount];
};

// A random network with loops, stops passed twice, variants that skip stops
// or start late, runs past midnight and stored after midnight, equal minutes.
Network RandomNetwork(std::mt19937& random);

// A random chain of short lines along a row of stops, each overlapping the
// next, with runs every few minutes in the morning of working days: from
// one end to the other a journey takes up to five changes, and more changes
// are often quicker than fewer.
Network ChainNetwork(std::mt19937& random);
