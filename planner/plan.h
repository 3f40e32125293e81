#pragma once
// What the journey window asks of the journey search (journey/search.h), as
// plain code: today's day type, the runs of the day before for a query in
// the small hours, and the questions behind "Wcześniej" and "Później".

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "journey/search.h"
#include "planner/board_text.h"
#include "text/polish.h"
#include "timetable/records.h"

// Queries before 6:00 also take the runs of the day before that are still
// out after its midnight (stored at hours 24 to 29), as a rider at the stop
// meets them.
inline constexpr std::int32_t kPreviousDayUntil = 6 * 60;

// The day type of the day before a day of type `day` that falls on `date`
// (today's type is DayTypeOfDate, planner/board_text.h):
// the date's own day before when `day` is the date's type or a holiday;
// otherwise (the rider chose another type than the date's) the usual day
// before such a day: a working day before a working day or a Saturday, a
// Saturday before a Sunday.
DayType DayTypeBefore(DayType day, const QDate& date);

struct PlannerRequest {
    enum class Kind {
        LeaveAt,   // leave the start at the time or later
        ArriveBy,  // reach the destination at the time or earlier
    };
    JourneyQuery query;  // its previousDay is set by Ask from the time and the date
    Kind kind = Kind::LeaveAt;
    std::int32_t time = 0;  // minutes of the service day
    QDate date;             // the day the query is for, for the day before's type

    friend bool operator==(const PlannerRequest&, const PlannerRequest&) = default;
};

// The query's own day before, or kNoPreviousDay from kPreviousDayUntil on.
DayType PreviousDayOf(const PlannerRequest& request);

// Asks the search. The journeys are in order of departure, then arrival.
JourneyAnswer Ask(JourneySearch& search, const PlannerRequest& request);

// The hours of the timetable of connections ("Drukuj połączenia…"): the
// departures from first:00 up to, not including, last:00 of the query's
// service day. Hours run from 0 to kServiceDayHours, whose last six (24 to
// 29) are the service day's runs after midnight.
inline constexpr int kServiceDayHours = 30;
struct ConnectionsHours {
    int first = 0;  // 0 .. kServiceDayHours - 1
    int last = 2;   // first + 1 .. kServiceDayHours

    friend bool operator==(const ConnectionsHours&, const ConnectionsHours&) = default;
};
// Two hours from the hour of the time asked (the hour it falls in), or for
// an arrive-by question the two hours up to it (up to the next full hour),
// kept inside the service day.
ConnectionsHours DefaultConnectionsHours(const PlannerRequest& request);
// The question of those hours: Between(query, first, last) minutes, the
// query's day before taken as for a question at the first minute.
struct ConnectionsQuestion {
    JourneyQuery query;
    std::int32_t first = 0;
    std::int32_t last = 0;
};
ConnectionsQuestion ConnectionsQuestionOf(const PlannerRequest& request, ConnectionsHours hours);

// "Później": the journeys that leave after the last of those shown, as a
// leave-at query one minute after it; none when nothing is shown or it would
// leave the query's range.
std::optional<PlannerRequest> LaterRequest(const PlannerRequest& shown, const std::vector<Journey>& journeys);
// "Wcześniej": those that arrive before the first arrival of those shown, as
// an arrive-by query one minute before it.
std::optional<PlannerRequest> EarlierRequest(const PlannerRequest& shown, const std::vector<Journey>& journeys);
