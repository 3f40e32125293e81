/*
 * Lists the departures from one stop within a span of minutes, with those of the previous day's
 * service that run past midnight if the query names that day. Bad queries, unknown stops and days
 * without runs are answered first, each with its own status. Then every passage of a line at the
 * stop is scanned, the previous day before the queried one, and all finds go into one list that is
 * sorted and trimmed at the end.
 */
#include "journey/board.h"

#include <algorithm>
#include <tuple>

BoardAnswer DepartureBoard(const JourneyRuns& runs, const BoardQuery& query)
{
    BoardAnswer answer;
    const bool badDay = query.day < 0 || query.day >= kDayTypeCount;
    const bool badPrevious =
        query.previousDay != kNoPreviousDay && (query.previousDay < 0 || query.previousDay >= kDayTypeCount);
    if (badDay || badPrevious || query.from < 0 || query.from > kMaxQueryTime || query.until < query.from) {
        answer.status = BoardStatus::BadQuery;
        return answer;
    }
    if (!runs.HasStop(query.stop)) {
        answer.status = BoardStatus::UnknownStop;
        return answer;
    }
    if (!runs.HasRuns(query.day) && (query.previousDay == kNoPreviousDay || !runs.HasRuns(query.previousDay))) {
        answer.status = BoardStatus::NoRunsOnDay;
        return answer;
    }
    const auto stop = static_cast<std::uint32_t>(runs.StopIndex(query.stop));
    std::vector<BoardDeparture>& found = answer.departures;
    for (const JourneyRuns::Passage& passage : runs.PassagesAt(stop)) {
        const JourneyRuns::Line& line = runs.Lines()[passage.line];
        // Which passage of the stop this position is.
        std::uint8_t occurrence = 0;
        // Counted from 1, this position included: on a line calling A, B, A, the passage of A at
        // position 2 is occurrence 2.
        for (std::uint32_t p = 0; p <= passage.position; ++p)
            if (runs.PositionStops()[line.firstPosition + p] == stop)
                ++occurrence;
        // The shift brings a run's times onto the queried day's clock: with -1440, a call at
        // minute 1450 of the previous day becomes minute 10.
        const auto scan = [&](DayType day, std::int32_t shift) {
            for (std::uint32_t g = line.firstGroup[day]; g < line.firstGroup[day + 1]; ++g) {
                const JourneyRuns::Group& group = runs.Groups()[g];
                // Offsets lie variant by variant, one entry per position: with 10 positions,
                // variant 2 at position 3 is entry 23 of the line.
                const std::int32_t offset =
                    runs.Offsets()[line.firstOffset + group.variant * line.positions + passage.position];
                // No call here, or the run ends here.
                if (offset < 0 || line.lastCall[group.variant] <= passage.position)
                    continue;
                const JourneyRuns::Run* first = runs.Runs().data() + group.firstRun;
                const JourneyRuns::Run* end = first + group.runCount;
                // The binary search needs each group's runs in ascending order of departure. For
                // from 600, offset 15 and no shift it finds the first run leaving at 585 or later,
                // which calls here at 600 or later; both ends of the span count.
                const JourneyRuns::Run* run =
                    std::lower_bound(first, end, query.from - shift - offset,
                                     [](const JourneyRuns::Run& r, std::int32_t t) { return r.departure < t; });
                for (; run != end && run->departure + shift + offset <= query.until; ++run) {
                    BoardDeparture departure;
                    departure.minute = run->departure + shift + offset;
                    departure.lineNumber = line.number;
                    departure.variant = group.variant;
                    departure.position = passage.position;
                    departure.occurrence = occurrence;
                    departure.directionStop = line.lastStop[group.variant];
                    departure.marks = run->marks;
                    departure.day = day;
                    departure.previousDay = shift != 0;
                    departure.entry = run->entry;
                    // Stays in the minutes of the run's own service day, without the shift applied
                    // to minute.
                    departure.runDeparture = run->departure;
                    found.push_back(departure);
                }
            }
        };
        if (query.previousDay != kNoPreviousDay)
            scan(query.previousDay, -kMinutesPerDay);
        scan(query.day, 0);
    }
    const auto key = [](const BoardDeparture& d) {
        // False sorts before true, so where all earlier keys tie, the previous day's departure
        // comes first.
        return std::tuple(d.minute, d.lineNumber, d.position, d.variant, !d.previousDay, d.entry);
    };
    const auto before = [&](const BoardDeparture& a, const BoardDeparture& b) { return key(a) < key(b); };
    // Only the earliest maxCount entries need ordering, as the rest are dropped. A maxCount of 0
    // empties the list, and the status becomes NoDepartures.
    if (found.size() > query.maxCount) {
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(query.maxCount), found.end(),
                          before);
        found.resize(query.maxCount);
    } else {
        std::sort(found.begin(), found.end(), before);
    }
    answer.status = found.empty() ? BoardStatus::NoDepartures : BoardStatus::Found;
    return answer;
}
