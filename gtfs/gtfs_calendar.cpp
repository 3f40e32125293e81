/*
 * Decides whether a service runs on a given day and picks the reference week and holiday that
 * stand for the timetable's day types. ChooseReferenceDays takes the week given to it or has
 * BusiestWeek count the feed's trips day by day. DayMask then asks RunsOn about each chosen day
 * and packs the answers into one byte, using the same working-day bits as WorkingDayBits.
 */
#include "gtfs/gtfs_calendar.h"

#include <algorithm>
#include <stdexcept>

#include "gtfs/gtfs_feed.h"

bool RunsOn(const GtfsService& service, int dayNumber)
{
    // The binary search needs the exceptions sorted by day. Type 0 in the key sorts before type 1,
    // so the search lands on the day's own entry if there is one.
    const auto exception =
        std::lower_bound(service.exceptions.begin(), service.exceptions.end(), std::pair<int, int>(dayNumber, 0));
    // An exception outweighs the calendar, even outside its start and end days: type 1 runs, any
    // other type does not.
    if (exception != service.exceptions.end() && exception->first == dayNumber)
        return exception->second == 1;
    return service.inCalendar && dayNumber >= service.startDay && dayNumber <= service.endDay &&
           service.weekdays[static_cast<std::size_t>(Weekday(dayNumber))];
}

namespace {

// The Monday of the week, Monday to Sunday, with the most runs: each trip
// counted once for each day of the week on which its service runs. Of weeks
// with as many, the first. Weeks are looked for over at most two years from
// the first day on which a service runs.
int BusiestWeek(const GtfsFeed& feed)
{
    std::vector<std::int64_t> tripsOfService(feed.services.size());
    for (const GtfsTrip& trip : feed.trips)
        if (trip.service >= 0)
            ++tripsOfService[static_cast<std::size_t>(trip.service)];

    std::optional<int> first, last;
    const auto consider = [&](int day) {
        first = first ? std::min(*first, day) : day;
        last = last ? std::max(*last, day) : day;
    };
    for (const GtfsService& service : feed.services) {
        // A calendar with reversed dates or no weekday set never runs, so it must not widen the
        // range of days searched.
        if (service.inCalendar && service.startDay <= service.endDay &&
            std::find(service.weekdays.begin(), service.weekdays.end(), true) != service.weekdays.end()) {
            consider(service.startDay);
            consider(service.endDay);
        }
        for (const auto& [day, type] : service.exceptions)
            if (type == 1)
                consider(day);
    }
    if (!first)
        throw std::runtime_error("no service of the feed runs on any day: calendar.txt and calendar_dates.txt give "
                                 "no dates");
    const int from = *first - Weekday(*first);
    const int to = std::min(*last, *first + 2 * 366);
    // The last Monday tried may be `to` itself, and its week reads six days further. With from 100
    // and to 107 the span is 14, and the second week uses indexes 7 to 13.
    const auto span = static_cast<std::size_t>(to - from + 7);

    // Runs on each day from `from`.
    std::vector<std::int64_t> runs(span);
    for (std::size_t s = 0; s < feed.services.size(); ++s) {
        const GtfsService& service = feed.services[s];
        const std::int64_t trips = tripsOfService[s];
        if (trips == 0)
            continue;
        if (service.inCalendar)
            for (int day = std::max(service.startDay, from); day <= std::min(service.endDay, to); ++day)
                if (service.weekdays[static_cast<std::size_t>(Weekday(day))])
                    runs[static_cast<std::size_t>(day - from)] += trips;
        // The exceptions change what the calendar says.
        for (const auto& [day, type] : service.exceptions) {
            if (day < from || day > to)
                continue;
            // Only a change from the calendar is applied: adding a day it already counts would
            // double the trips, and removing one it never counted would make the sum too low.
            const bool byCalendar = service.inCalendar && day >= service.startDay && day <= service.endDay &&
                                    service.weekdays[static_cast<std::size_t>(Weekday(day))];
            const bool runsThen = type == 1;
            if (runsThen != byCalendar)
                runs[static_cast<std::size_t>(day - from)] += runsThen ? trips : -trips;
        }
    }

    int best = from;
    // Starting below zero lets the first week win even with no runs; the strict comparison below
    // keeps the earliest of equal weeks.
    std::int64_t bestRuns = -1;
    for (int monday = from; monday <= to; monday += 7) {
        std::int64_t week = 0;
        for (int i = 0; i < 7; ++i)
            week += runs[static_cast<std::size_t>(monday - from + i)];
        if (week > bestRuns) {
            best = monday;
            bestRuns = week;
        }
    }
    return best;
}

}  // namespace

ReferenceDays ChooseReferenceDays(const GtfsFeed& feed, std::optional<int> week, std::optional<int> holiday)
{
    ReferenceDays days;
    if (week) {
        days.weekGiven = true;
        days.monday = *week - Weekday(*week);
    } else {
        days.monday = BusiestWeek(feed);
    }
    days.saturday = days.monday + 5;
    days.sunday = days.monday + 6;
    days.holidayGiven = holiday.has_value();
    days.holiday = holiday.value_or(days.sunday);
    // With Monday 100 and holiday 102, the working days are 100, 101, 103 and 104. A holiday
    // outside Monday to Friday leaves all five.
    for (int i = 0; i < 5; ++i)
        if (days.monday + i != days.holiday)
            days.workingDays.push_back(days.monday + i);
    return days;
}

std::uint8_t DayMask(const GtfsService& service, const ReferenceDays& days)
{
    std::uint8_t mask = 0;
    for (const int day : days.workingDays)
        if (RunsOn(service, day))
            mask |= static_cast<std::uint8_t>(1 << (day - days.monday));
    if (RunsOn(service, days.saturday))
        mask |= 1 << kSaturdayBit;
    if (RunsOn(service, days.sunday))
        mask |= 1 << kSundayBit;
    // Without a given holiday this is the Sunday again, so a service running only on Sunday gets
    // both bits, 64 + 128 = 192.
    if (RunsOn(service, days.holiday))
        mask |= 1 << kHolidayBit;
    return mask;
}

std::uint8_t WorkingDayBits(const ReferenceDays& days)
{
    std::uint8_t bits = 0;
    // The bit comes from the distance to Monday, not the place in the list, so a holiday on
    // Wednesday leaves a gap: 0x1B.
    for (const int day : days.workingDays)
        bits |= static_cast<std::uint8_t>(1 << (day - days.monday));
    return bits;
}
