/*
 * Answers journey queries by plain exhaustive search over the runs of a network, and builds random
 * networks to search. The constructor unrolls the timetable into runs with times in minutes, kept
 * per day type, and the queries only read them. Each query gathers its runs with RunsOf, then
 * works in rounds, one more leg per round: Forward finds earliest arrivals, Backward latest
 * departures. LeaveAt and ArriveBy use one to find the best time and the other to tighten the
 * opposite end, while Between repeats Forward for each departure time.
 */
#include "tests/journey/reference.h"

#include <algorithm>
#include <limits>

#include "tests/support/fixture.h"

namespace {

// Larger than any real time, so std::min replaces it at the first arrival found. Test for it
// before adding minutes to a value, or the sum overflows.
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
// The counterpart for latest departures, which std::max replaces at the first one found.
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();

}  // namespace

ReferenceSearch::ReferenceSearch(const Network& network)
{
    for (const StopData& stop : network.stops)
        m_stops.push_back(stop.number);
    // Stops come from the routes as well as the stop list, so that Index finds a stop that only a
    // route names.
    for (const LineData& line : network.lines)
        for (const std::int32_t stop : line.route)
            m_stops.push_back(stop);
    std::sort(m_stops.begin(), m_stops.end());
    m_stops.erase(std::unique(m_stops.begin(), m_stops.end()), m_stops.end());

    for (const LineData& line : network.lines)
        for (DayType day = 0; day < kDayTypeCount; ++day)
            for (const HourEntry& entry : line.departures[static_cast<std::size_t>(day)]) {
                const std::vector<std::int32_t>& row = line.variants.at(entry.variant);
                Run run;
                // A row may be shorter than the route, and negative entries are places where the
                // run doesn't call. An entry at 8:10 with the row 0, negative, 7 gives calls at
                // 490 and 497 on the first and third stops. Hours of 24 and more simply give times
                // past midnight.
                for (std::size_t p = 0; p < row.size() && p < line.route.size(); ++p)
                    if (row[p] >= 0)
                        run.push_back({line.route[p], entry.hour * 60 + entry.minute + row[p]});
                m_runs[day].push_back(run);
            }
}

// The stop must be one of m_stops, as lower_bound doesn't tell a hit from a miss: among 10, 20 and
// 40, stop 20 gives 1, but 30 would give 2, the place of 40.
std::size_t ReferenceSearch::Index(std::int32_t stop) const
{
    return static_cast<std::size_t>(std::lower_bound(m_stops.begin(), m_stops.end(), stop) - m_stops.begin());
}

std::vector<ReferenceSearch::Run> ReferenceSearch::RunsOf(const JourneyQuery& query) const
{
    std::vector<Run> runs = m_runs[query.day];
    if (query.previousDay != kNoPreviousDay)
        for (Run run : m_runs[query.previousDay]) {
            // A day earlier; only its calls after its midnight.
            Run late;
            // A call at 24:10 of the day before becomes one at 0:10. A run with no such call stays
            // in the list as an empty run, which the searches pass over.
            for (Call& call : run)
                if (call.time - kMinutesPerDay >= 0)
                    late.push_back({call.stop, call.time - kMinutesPerDay});
            runs.push_back(late);
        }
    return runs;
}

// Entry [k][stop] is the earliest arrival there with at most k legs, leaving the start between
// first and last. Row 0 stays kNever throughout, and so does the start's entry in every row; a
// query from a stop to itself therefore finds nothing.
std::vector<std::vector<std::int32_t>> ReferenceSearch::Forward(const std::vector<Run>& runs, const JourneyQuery& query,
                                                                std::int32_t first, std::int32_t last, int legs) const
{
    std::vector<std::vector<std::int32_t>> earliest(static_cast<std::size_t>(legs) + 1,
                                                    std::vector<std::int32_t>(m_stops.size(), kNever));
    for (int k = 1; k <= legs; ++k) {
        std::vector<std::int32_t>& now = earliest[static_cast<std::size_t>(k)];
        const std::vector<std::int32_t>& before = earliest[static_cast<std::size_t>(k) - 1];
        // Starting from the row before makes the meaning "at most k legs" rather than exactly k.
        // Boarding reads only that earlier row, so a round can't chain two legs.
        now = before;
        for (const Run& run : runs)
            for (std::size_t i = 0; i < run.size(); ++i) {
                const Call& on = run[i];
                bool board = false;
                // At the start the window decides; elsewhere the stop must have been reached with
                // fewer legs and the change time must fit. With 3 minutes for a change and an
                // arrival at 500, a run at 503 is boarded and one at 502 isn't. Nothing is boarded
                // at the destination.
                if (on.stop == query.from)
                    board = on.time >= first && on.time <= last;  // the first leg; never a change at the start
                else if (on.stop != query.to)
                    board = before[Index(on.stop)] != kNever && before[Index(on.stop)] + query.changeMinutes <= on.time;
                if (!board)
                    continue;
                // Order in the run decides, not time, so a ride of zero minutes counts. If a loop
                // calls at a stop twice, the minimum keeps the earlier call.
                for (std::size_t j = i + 1; j < run.size(); ++j)
                    if (run[j].stop != query.from) {
                        std::int32_t& arrival = now[Index(run[j].stop)];
                        arrival = std::min(arrival, run[j].time);
                    }
            }
    }
    return earliest;
}

// The mirror of Forward: entry [k][stop] is the latest departure from there that reaches the
// destination by the given time with at most k legs. No boarding before floor is considered.
std::vector<std::vector<std::int32_t>> ReferenceSearch::Backward(const std::vector<Run>& runs,
                                                                 const JourneyQuery& query, std::int32_t time,
                                                                 std::int32_t floor, int legs) const
{
    std::vector<std::vector<std::int32_t>> latest(static_cast<std::size_t>(legs) + 1,
                                                  std::vector<std::int32_t>(m_stops.size(), kNone));
    for (int k = 1; k <= legs; ++k) {
        std::vector<std::int32_t>& now = latest[static_cast<std::size_t>(k)];
        const std::vector<std::int32_t>& before = latest[static_cast<std::size_t>(k) - 1];
        now = before;
        for (const Run& run : runs)
            for (std::size_t j = 0; j < run.size(); ++j) {
                const Call& off = run[j];
                bool alight = false;
                // For a change the run must arrive early enough for the latest onward departure:
                // with that at 510 and 3 minutes to change, getting off at 507 works and at 508
                // doesn't.
                if (off.stop == query.to)
                    alight = off.time <= time;  // the last leg
                else if (off.stop != query.from)
                    alight =
                        before[Index(off.stop)] != kNone && off.time + query.changeMinutes <= before[Index(off.stop)];
                if (!alight)
                    continue;
                for (std::size_t i = 0; i < j; ++i)
                    if (run[i].stop != query.to && run[i].time >= floor) {
                        std::int32_t& departure = now[Index(run[i].stop)];
                        departure = std::max(departure, run[i].time);
                    }
            }
    }
    return latest;
}

JourneyKeys ReferenceSearch::LeaveAt(const JourneyQuery& query, std::int32_t time) const
{
    const std::vector<Run> runs = RunsOf(query);
    const int legs = query.maxChanges + 1;
    const auto earliest = Forward(runs, query, time, kNever, legs);
    JourneyKeys keys;
    std::int32_t fewer = kNever;
    for (int k = 1; k <= legs; ++k) {
        const std::int32_t arrival = earliest[static_cast<std::size_t>(k)][Index(query.to)];
        // One more leg is worth a key only if it arrives strictly earlier. Arrivals of 540, 540
        // and 525 for one, two and three legs give keys with 0 and 2 changes. An unreached
        // destination fails the test too, as fewer starts at kNever.
        if (arrival >= fewer)
            continue;
        fewer = arrival;
        // The earliest arrival doesn't tell how late one may leave for it, so the search runs back
        // from that arrival. The floor keeps every leg from leaving before the asked time.
        const auto latest = Backward(runs, query, arrival, time, k);
        keys.insert({latest[static_cast<std::size_t>(k)][Index(query.from)], arrival, k - 1});
    }
    return keys;
}

JourneyKeys ReferenceSearch::ArriveBy(const JourneyQuery& query, std::int32_t time) const
{
    const std::vector<Run> runs = RunsOf(query);
    const int legs = query.maxChanges + 1;
    const auto latest = Backward(runs, query, time, 0, legs);
    JourneyKeys keys;
    std::int32_t fewer = kNone;
    for (int k = 1; k <= legs; ++k) {
        const std::int32_t departure = latest[static_cast<std::size_t>(k)][Index(query.from)];
        // As in LeaveAt, but an extra leg must allow a strictly later departure; kNone, for no
        // journey at all, is also rejected here.
        if (departure <= fewer)
            continue;
        fewer = departure;
        // Nothing that leaves later with at most k legs arrives by the asked time, so the earliest
        // arrival found here belongs to this very departure.
        const auto earliest = Forward(runs, query, departure, kNever, k);
        keys.insert({departure, earliest[static_cast<std::size_t>(k)][Index(query.to)], k - 1});
    }
    return keys;
}

JourneyKeys ReferenceSearch::Between(const JourneyQuery& query, std::int32_t first, std::int32_t last) const
{
    const std::vector<Run> runs = RunsOf(query);
    const int legs = query.maxChanges + 1;
    // Every time a run calls at the start within the window, latest first.
    std::set<std::int32_t, std::greater<>> times;
    for (const Run& run : runs)
        for (const Call& call : run)
            if (call.stop == query.from && call.time >= first && call.time <= last)
                times.insert(call.time);
    // Earliest arrival with at most k legs leaving at d or later (and by
    // `last`); a journey leaves exactly at d when it is strictly earlier
    // than those leaving at the next time, and has k legs when it is
    // strictly earlier than with fewer.
    JourneyKeys keys;
    // For each number of legs, the arrival found for the departure time handled before, which is
    // the next later one. This is why times must run from latest to earliest.
    std::vector<std::int32_t> later(static_cast<std::size_t>(legs) + 1, kNever);
    for (const std::int32_t d : times) {
        const auto earliest = Forward(runs, query, d, last, legs);
        for (int k = 1; k <= legs; ++k) {
            const std::int32_t arrival = earliest[static_cast<std::size_t>(k)][Index(query.to)];
            // Leaving at 500 and arriving at 540 gives a key; leaving at 490 for the same 540
            // doesn't, since one can wait for the later run; leaving at 480 for 530 does again.
            if (arrival < earliest[static_cast<std::size_t>(k) - 1][Index(query.to)] &&
                arrival < later[static_cast<std::size_t>(k)])
                keys.insert({d, arrival, k - 1});
            // Stored even when no key was added. An earlier d only widens the window, so the
            // arrival can't get worse from one step to the next.
            later[static_cast<std::size_t>(k)] = arrival;
        }
    }
    return keys;
}

namespace {

// Each stop lists the lines whose routes pass it, in line order.
void ListLinesAtStops(Network& network)
{
    // Appends to the stops' lists, so it must run once, after all lines are in the network. A line
    // whose route passes a stop several times is still listed once there.
    for (StopData& stop : network.stops)
        for (const LineData& line : network.lines)
            if (std::find(line.route.begin(), line.route.end(), stop.number) != line.route.end())
                stop.lines.push_back(line.number);
}

}  // namespace

Network RandomNetwork(std::mt19937& random)
{
    // Every draw comes from the caller's generator, so adding, dropping or reordering one changes
    // all the networks made after it from the same seed.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Network network;
    // Mostly small networks, where every query meets loops and changes;
    // some larger ones, where journeys need more changes.
    const bool large = pick(0, 3) == 0;
    const int stopCount = large ? pick(15, 30) : pick(4, 12);
    const int lineCount = large ? pick(6, 14) : pick(2, 7);
    for (int s = 1; s <= stopCount; ++s)
        network.stops.push_back(MakeStop(10 * s, "Przystanek " + std::to_string(s)));
    for (int l = 1; l <= lineCount; ++l) {
        // A walk over the stops: a stop may come again (loops, both directions).
        std::vector<std::int32_t> route;
        const int length = pick(2, large ? 20 : 12);
        if (pick(0, 3) == 0) {
            // Out and back: A B C B A.
            const int half = pick(2, 5);
            for (int i = 0; i < half; ++i)
                route.push_back(10 * pick(1, stopCount));
            // Starts at half - 2 so that the turning stop isn't doubled: three stops drawn give a
            // route of five.
            for (int i = half - 2; i >= 0; --i)
                route.push_back(route[static_cast<std::size_t>(i)]);
        } else {
            for (int i = 0; i < length; ++i)
                route.push_back(10 * pick(1, stopCount));
        }
        std::vector<std::vector<std::int32_t>> variants;
        const int variantCount = pick(1, 4);
        for (int v = 0; v < variantCount; ++v) {
            std::vector<std::int32_t> row;
            // About a quarter of the variants join the route partway, and about a quarter may
            // leave it before its end.
            const int start = pick(0, 3) == 0 ? pick(0, static_cast<int>(route.size()) - 1) : 0;
            const int end =
                pick(0, 3) == 0 ? pick(start, static_cast<int>(route.size())) : static_cast<int>(route.size());
            int minutes = 0;
            for (int p = 0; p < end; ++p) {
                // The stop at start is never skipped, and skipped places add no minutes. With
                // start 1 and end 4 a row may be: not served, 0, 5, 9.
                if (p < start || (p > start && pick(0, 4) == 0)) {
                    row.push_back(kNotServed);
                    continue;
                }
                row.push_back(minutes);
                // About a third of the hops take no time, so neighbouring calls can share a
                // minute.
                minutes += pick(0, 2) == 0 ? 0 : pick(1, 9);
            }
            // An end of 0 leaves the row empty; it then becomes a call at the first stop alone.
            if (row.empty() || row[0] == kEndOfList)
                row = {0};
            variants.push_back(row);
        }
        LineData line = MakeLine(l, route, variants);
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            if (pick(0, 5) == 0)
                continue;  // no runs on this day
            const int count = pick(1, std::min(DayTableCapacity(day), 14));
            std::vector<HourEntry>& table = line.departures[static_cast<std::size_t>(day)];
            for (int i = 0; i < count; ++i) {
                // Mostly the morning, some at night, some stored after midnight.
                const int kind = pick(0, 5);
                const int hour = kind == 0 ? pick(22, 23) : kind == 1 ? pick(24, 29) : pick(4, 9);
                table.push_back(
                    At(hour, pick(0, 11) * 5, pick(0, variantCount - 1), pick(0, 3) == 0 ? pick(1, 255) : 0));
            }
            // About a third of the tables stay in the order drawn, so a search can't count on
            // sorted departures. The stable sort keeps entries of the same minute as drawn.
            if (pick(0, 2) != 0)
                std::stable_sort(table.begin(), table.end(), [](const HourEntry& a, const HourEntry& b) {
                    return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
                });
        }
        network.lines.push_back(line);
    }
    ListLinesAtStops(network);
    return network;
}

Network ChainNetwork(std::mt19937& random)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Network network;
    const int stopCount = pick(16, 30);
    for (int s = 1; s <= stopCount; ++s)
        network.stops.push_back(MakeStop(10 * s, "Przystanek " + std::to_string(s)));
    // A line from each end of the one before (so that every stop reaches
    // every other), then others anywhere.
    const int lineCount = pick(12, 24);
    int reached = 1;
    for (int l = 1; l <= lineCount; ++l) {
        const bool onward = reached < stopCount;
        // While the chain grows, a line begins at most two stops before the end reached, so it
        // shares a stop with what is there: from 7 it may run over stops 5 to 9, and 9 is then the
        // end. Later lines begin at least two stops before the last one.
        const int first = onward ? std::max(1, reached - pick(0, 2)) : pick(1, stopCount - 2);
        const int last = std::min(stopCount, first + pick(2, 6));
        if (onward)
            reached = last;
        std::vector<std::int32_t> route;
        for (int s = first; s <= last; ++s)
            route.push_back(10 * s);
        if (pick(0, 1) == 0)
            std::reverse(route.begin(), route.end());
        // The whole way, and sometimes a quicker one that skips stops; in
        // steps of 5 minutes, as the runs, so that many changes meet their
        // next run exactly (as quickly as riding allows).
        std::vector<std::vector<std::int32_t>> variants(1);
        int minutes = 0;
        for (std::size_t p = 0; p < route.size(); ++p) {
            variants[0].push_back(minutes);
            minutes += 5 * pick(1, 2);
        }
        if (pick(0, 1) == 0) {
            std::vector<std::int32_t> quick;
            minutes = 0;
            for (std::size_t p = 0; p < route.size(); ++p) {
                // Both ends are always served, so the quick variant covers the whole route. Its
                // hops take 0 or 5 minutes against 5 or 10 above, also past skipped stops, so it
                // is never slower.
                const bool calls = p == 0 || p + 1 == route.size() || pick(0, 1) == 0;
                quick.push_back(calls ? minutes : kNotServed);
                minutes += pick(0, 1) == 0 ? 0 : 5;
            }
            variants.push_back(quick);
        }
        LineData line = MakeLine(l, route, variants);
        const int every = 5 * pick(1, 4);
        // Only day type 0 gets runs. They start between 5:00 and 5:15 and end before 10:00, or
        // sooner when the count reaches its limit: one every 20 minutes from 5:00 gives at most
        // 15, the last at 9:40.
        for (int minute = 5 * 60 + 5 * pick(0, 3), i = 0; i < std::min(DayTableCapacity(0), 30) && minute < 10 * 60;
             minute += every, ++i)
            line.departures[0].push_back(At(minute / 60, minute % 60, pick(0, static_cast<int>(variants.size()) - 1)));
        network.lines.push_back(line);
    }
    ListLinesAtStops(network);
    return network;
}
