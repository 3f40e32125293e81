#pragma once
// The journey search: from a stop to a stop, with changes, over the runs of
// one day type (journey/runs.h).
//
// A journey is a sequence of legs, each a ride on one run from a route
// position where it calls to a later route position where it calls. A change
// is between two legs at the same stop number: the next leg leaves at least
// the change minutes after the last one arrived (0 allows the same minute).
// Staying on a run is no change; a journey never changes at its own start
// stop, and there is no walking between different stops (the files know
// none). A stop that a route passes twice can be boarded or left at either
// passage. Changes = legs - 1.
//
// Three questions, each answered with the journeys that no other beats:
// - LeaveAt(T): for k = 0 .. maxChanges, the earliest arrival at the
//   destination with at most k changes, leaving the start at T or later,
//   kept only where it is strictly earlier than with fewer changes. Among
//   journeys with the same arrival and changes, the one that leaves latest.
//   In order of changes (so of arrival, latest first).
// - ArriveBy(T): the mirror: for each k the latest departure that reaches
//   the destination at T or earlier, kept only where strictly later than
//   with fewer changes; among equals, the one that arrives earliest. In
//   order of changes (so of departure, earliest first).
// - Between(T1, T2): every journey leaving in [T1, T2] that no other journey
//   leaving in [T1, T2] beats on departure (later), arrival (earlier) and
//   changes (fewer) together, beating it on at least one; one journey for
//   each such (departure, arrival, changes). In order of departure, then
//   arrival, then changes: the timetable of connections from A to B.
// Where several journeys have the same departure, arrival and changes, one
// of them is given.
//
// Times are minutes from midnight of the query's service day: 0 is 0:00 of
// the day, 1440 its "24:00", the after-midnight runs of the day's own
// timetable (stored at hours 24-29, or pushed past midnight on their way)
// lie at 1440 to 1799 and beyond. A rider at a stop at 0:30 meets the runs of
// the day before that are still out after its midnight: set previousDay to
// that day's type and they are taken too, their times moved back by 1440
// (a run stored at 24:10 leaves at 10); only their calls at 0 or later are
// used. A window asks for it for queries at 0:00 to 5:59; the command line
// does not (there 0:30 is the start of the service day).
//
// One JourneySearch per thread: it keeps its working memory from one query
// to the next. Queries take a few milliseconds on a city of 100,000 stops.

#include <cstdint>
#include <memory>
#include <vector>

#include "journey/runs.h"
#include "timetable/records.h"

inline constexpr DayType kNoPreviousDay = -1;
inline constexpr int kMaxChanges = 5;
inline constexpr int kMaxChangeMinutes = 15;
// The latest time a query may name: the end of the third day.
inline constexpr std::int32_t kMaxQueryTime = 3 * kMinutesPerDay;

struct JourneyQuery {
    std::int32_t from = 0;  // start stop number
    std::int32_t to = 0;    // destination stop number
    DayType day = 0;        // 0 working days, 1 Saturdays, 2 Sundays, 3 holidays
    // The day type of the day before, whose after-midnight runs are taken
    // too (see above); kNoPreviousDay for none.
    DayType previousDay = kNoPreviousDay;
    int maxChanges = 3;     // 0 .. kMaxChanges
    int changeMinutes = 2;  // 0 .. kMaxChangeMinutes
};

// One ride on one run.
struct JourneyLeg {
    std::int32_t lineNumber = 0;
    std::uint8_t variant = 0;         // variant index; VariantLetter(variant) is "a", the route tabs show "A"
    std::int32_t fromStop = 0;        // stop number boarded at
    std::uint8_t fromPosition = 0;    // its route position, from 0
    std::uint8_t fromOccurrence = 0;  // which passage of fromStop on the route (1 = first), as TLinia counts
    std::int32_t departure = 0;       // minute of the query's service day
    std::int32_t toStop = 0;          // stop number left at
    std::uint8_t toPosition = 0;
    std::uint8_t toOccurrence = 0;
    std::int32_t arrival = 0;
    std::uint8_t marks = 0;          // the run's mark bits (MarksText explains them)
    std::int32_t directionStop = 0;  // the run's last stop (TLinia::LastStopOfVariant): its direction
    // Which stored departure the run is: its day table, its entry there
    // (0-based) and its stored time in minutes of its own service day. A run
    // of the day before has previousDay set, and its times in this leg are
    // 1440 less than in its own day.
    DayType day = 0;
    bool previousDay = false;
    std::uint8_t entry = 0;
    std::int32_t runDeparture = 0;

    friend bool operator==(const JourneyLeg&, const JourneyLeg&) = default;
};

struct Journey {
    std::int32_t departure = 0;  // of the first leg
    std::int32_t arrival = 0;    // of the last leg
    int changes = 0;             // legs - 1
    std::vector<JourneyLeg> legs;

    friend bool operator==(const Journey&, const Journey&) = default;
};

// Why a query found nothing, or that it found something. Every answer has
// one; journeys are given only with Found.
enum class JourneyStatus {
    Found,               // at least one journey
    BadQuery,            // a value out of its range: day type, changes, change minutes, a time, T1 > T2
    UnknownStart,        // no stop record with the start's number
    UnknownDestination,  // no stop record with the destination's number
    SameStop,            // start and destination are one stop
    NoRunsOnDay,         // no line runs on the day type (nor after midnight of the day before)
    NoJourney,           // the day has runs, but none takes the rider there in time
};

struct JourneyAnswer {
    JourneyStatus status = JourneyStatus::NoJourney;
    std::vector<Journey> journeys;
};

class JourneySearch {
public:
    explicit JourneySearch(std::shared_ptr<const JourneyRuns> runs);
    ~JourneySearch();
    JourneySearch(const JourneySearch&) = delete;
    JourneySearch& operator=(const JourneySearch&) = delete;

    // Times 0 .. kMaxQueryTime.
    JourneyAnswer LeaveAt(const JourneyQuery& query, std::int32_t time);
    JourneyAnswer ArriveBy(const JourneyQuery& query, std::int32_t time);
    JourneyAnswer Between(const JourneyQuery& query, std::int32_t first, std::int32_t last);

    const JourneyRuns& Runs() const { return *m_runs; }

    // The working memory of one direction of the search (search.cpp).
    struct Work;

private:
    // LeaveAt's journeys, of those that leave the start by `last`.
    std::vector<Journey> LeaveWithin(const JourneyQuery& query, std::int32_t time, std::int32_t last);

    std::shared_ptr<const JourneyRuns> m_runs;
    std::unique_ptr<Work> m_forward;   // labels of the searches towards the destination, kept between queries
    std::unique_ptr<Work> m_backward;  // and of those back towards the start
};

// The status checks that every query makes first (BadQuery, UnknownStart,
// UnknownDestination, SameStop, NoRunsOnDay), or Found when none applies.
JourneyStatus CheckQuery(const JourneyRuns& runs, const JourneyQuery& query);
