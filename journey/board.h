#pragma once
// The departure board of a stop ("Odjazdy z przystanku"): the next
// departures from the stop across every line record whose route calls there,
// from the runs of journey/runs.h, in order of their minute.
//
// A departure is a call of a run at the stop from which the run goes on: a
// run whose last call is this one (it ends here, nobody boards) is left out.
// A route that passes the stop twice gives the departures of both passages,
// each with its own position. Times as in journey/search.h: minutes of the
// board's service day, with the after-midnight runs of the day before
// (previousDay) at their time less 1440 when they are asked for.
//
// Thread-safe: it only reads the runs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "journey/runs.h"
#include "journey/search.h"
#include "timetable/records.h"

struct BoardQuery {
    std::int32_t stop = 0;  // stop number
    DayType day = 0;
    DayType previousDay = kNoPreviousDay;  // as in JourneyQuery
    std::int32_t from = 0;                 // the first minute listed ("now"), 0 .. kMaxQueryTime
    std::int32_t until = 0;                // the last minute listed, from .. ; from + 60 for the next hour
    std::size_t maxCount = 20;             // at most this many, the earliest
};

struct BoardDeparture {
    std::int32_t minute = 0;  // of the service day; minute - from is "minutes from now"
    std::int32_t lineNumber = 0;
    std::uint8_t variant = 0;        // variant index
    std::uint8_t position = 0;       // route position of this call, from 0
    std::uint8_t occurrence = 0;     // which passage of the stop on the route (1 = first)
    std::int32_t directionStop = 0;  // the run's last stop (TLinia::LastStopOfVariant)
    std::uint8_t marks = 0;
    DayType day = 0;  // the run's day table, its entry and stored time, as JourneyLeg has them
    bool previousDay = false;
    std::uint8_t entry = 0;
    std::int32_t runDeparture = 0;

    friend bool operator==(const BoardDeparture&, const BoardDeparture&) = default;
};

enum class BoardStatus {
    Found,         // at least one departure
    BadQuery,      // day type out of range, from outside 0 .. kMaxQueryTime, until before from
    UnknownStop,   // no stop record with that number
    NoRunsOnDay,   // no line runs on the day type (nor after midnight of the day before)
    NoDepartures,  // nothing leaves the stop between from and until
};

struct BoardAnswer {
    BoardStatus status = BoardStatus::NoDepartures;
    // By minute, then line number, then route position, then variant, then
    // the stored order of the day table.
    std::vector<BoardDeparture> departures;
};

BoardAnswer DepartureBoard(const JourneyRuns& runs, const BoardQuery& query);
