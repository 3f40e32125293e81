/*
 * Plain functions that turn a rider's request into calls of the journey search and derive further
 * requests from its answer. They keep no state. Later and earlier requests are copies of the shown
 * one with a new kind and time, so the previousDay they carry may be out of date; Ask works it out
 * again for each search.
 */
#include "planner/plan.h"

#include <algorithm>

using namespace Qt::StringLiterals;

DayType DayTypeBefore(DayType day, const QDate& date)
{
    // A holiday can fall on any weekday, so only a valid date tells what came before it; case 3
    // below is reached only without one.
    if (date.isValid() && (day == DayTypeOfDate(date) || day == 3))
        return DayTypeOfDate(date.addDays(-1));
    switch (day) {
    case 2: return 1;
    case 3: return 0;
    default: return 0;
    }
}

DayType PreviousDayOf(const PlannerRequest& request)
{
    if (request.time < 0 || request.time >= kPreviousDayUntil)
        return kNoPreviousDay;
    return DayTypeBefore(request.query.day, request.date);
}

JourneyAnswer Ask(JourneySearch& search, const PlannerRequest& request)
{
    JourneyQuery query = request.query;
    query.previousDay = PreviousDayOf(request);
    JourneyAnswer answer = request.kind == PlannerRequest::Kind::LeaveAt ? search.LeaveAt(query, request.time)
                                                                         : search.ArriveBy(query, request.time);
    // Stable, so journeys equal in both times keep the search's order.
    std::stable_sort(answer.journeys.begin(), answer.journeys.end(), [](const Journey& a, const Journey& b) {
        return a.departure != b.departure ? a.departure < b.departure : a.arrival < b.arrival;
    });
    return answer;
}

ConnectionsHours DefaultConnectionsHours(const PlannerRequest& request)
{
    constexpr int kHours = 2;
    const int time = std::clamp<std::int32_t>(request.time, 0, kServiceDayHours * 60);
    int first = time / 60;
    // Rounds up to a full hour: arriving by 10:20 (620) gives 11 - 2 = 9, so hours 9 to 11; by
    // 10:00 gives 8 to 10.
    if (request.kind == PlannerRequest::Kind::ArriveBy)
        first = (time + 59) / 60 - kHours;
    // Leaving at 29:30 gives 28 to 30, not 29 to 31.
    first = std::clamp(first, 0, kServiceDayHours - kHours);
    return {first, first + kHours};
}

ConnectionsQuestion ConnectionsQuestionOf(const PlannerRequest& request, ConnectionsHours hours)
{
    PlannerRequest atFirst = request;
    atFirst.time = hours.first * 60;
    // The last minute is included: hours 8 to 10 become 480 to 599.
    ConnectionsQuestion question{request.query, hours.first * 60, hours.last * 60 - 1};
    question.query.previousDay = PreviousDayOf(atFirst);
    return question;
}

std::optional<PlannerRequest> LaterRequest(const PlannerRequest& shown, const std::vector<Journey>& journeys)
{
    if (journeys.empty())
        return std::nullopt;
    std::int32_t last = journeys.front().departure;
    for (const Journey& journey : journeys)
        last = std::max(last, journey.departure);
    if (last + 1 > kMaxQueryTime || last + 1 < 0)
        return std::nullopt;
    PlannerRequest later = shown;
    later.kind = PlannerRequest::Kind::LeaveAt;
    later.time = last + 1;
    return later;
}

std::optional<PlannerRequest> EarlierRequest(const PlannerRequest& shown, const std::vector<Journey>& journeys)
{
    if (journeys.empty())
        return std::nullopt;
    // The first to leave need not be the first to arrive, so all arrivals are compared: 8:50 and
    // 8:40 give 8:39.
    std::int32_t first = journeys.front().arrival;
    for (const Journey& journey : journeys)
        first = std::min(first, journey.arrival);
    if (first - 1 < 0 || first - 1 > kMaxQueryTime)
        return std::nullopt;
    PlannerRequest earlier = shown;
    earlier.kind = PlannerRequest::Kind::ArriveBy;
    earlier.time = first - 1;
    return earlier;
}
