/*
 * Turns dates into day numbers counted from 1970-01-01 and back, and finds the days that stand for
 * a feed's working days, Saturday, Sunday and holiday. ChooseReferenceDays fixes the week, asking
 * BusiestWeek when no date is given, and DayMask then asks RunsOn about each chosen day and sets a
 * bit for it. Weekdays count from 0 for Monday. The exceptions of a service have to be sorted by
 * day, since RunsOn searches them by halving.
 */
#include "tools/gtfs_calendar.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/gtfs_feed.h"

// Day numbers after Howard Hinnant's days_from_civil and civil_from_days.
int DayNumber(int year, int month, int day)
{
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. 2024-02-29 becomes year 2023 with dayOfYear 365, dayOfEra 8765 and day number
    // 19782.
    year -= month <= 2;
    // Division cuts toward zero, so the 399 makes it round down for negative years: year -1
    // belongs to era -1, not 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

namespace {

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int days)
{
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this
    // gives 146096 - 100 + 4 - 1 = 145999 and so year 399; without the last term it would be 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year.
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

std::optional<int> Digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Callers pass at most four digits, so the value cannot overflow.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> FromParts(std::string_view year, std::string_view month, std::string_view day)
{
    const auto y = Digits(year), m = Digits(month), d = Digits(day);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    const int number = DayNumber(*y, *m, *d);
    // The check above lets day 31 through for every month. Converting back finds the days a month
    // lacks: 2023-02-29 gets the number of 2023-03-01, and the month no longer agrees.
    const Civil back = CivilFromDays(number);
    if (back.month != *m || back.day != *d)
        return std::nullopt;  // 31 April, 29 February of a common year
    return number;
}

}  // namespace

CivilDate DateOf(int dayNumber)
{
    const Civil civil = CivilFromDays(dayNumber);
    return {civil.year, civil.month, civil.day};
}

// Gives 0 for Monday to 6 for Sunday. Adding 7 keeps the result from going negative before 1970,
// where % does: day -1 gives (-1 + 7 + 3) % 7 = 2, a Wednesday.
int Weekday(int dayNumber)
{
    // 1970-01-01 was a Thursday.
    return ((dayNumber % 7) + 7 + 3) % 7;
}

std::string IsoDate(int dayNumber)
{
    const Civil civil = CivilFromDays(dayNumber);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
    return buffer;
}

std::optional<int> ParseGtfsDate(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    return FromParts(text.substr(0, 4), text.substr(4, 2), text.substr(6, 2));
}

std::optional<int> ParseDate(std::string_view text)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        return FromParts(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
    return ParseGtfsDate(text);
}

bool RunsOn(const GtfsService& service, int dayNumber)
{
    // Pairs compare by day first, and (day, 0) sorts before (day, 1), so the search lands on the
    // day's own entry if it has one.
    const auto exception =
        std::lower_bound(service.exceptions.begin(), service.exceptions.end(), std::pair<int, int>(dayNumber, 0));
    // An exception decides alone, whether it adds a day outside the calendar or takes one away.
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
        // A period without a single weekday set never runs and must not stretch the range of days
        // searched.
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
    // The week may start before the first running day, so that whole weeks from Monday are
    // compared.
    const int from = *first - Weekday(*first);
    const int to = std::min(*last, *first + 2 * 366);
    // The last week can begin on `to` itself and reach six days beyond it, so the extra 7 keep the
    // sum below inside the vector.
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
            // Only a difference from the calendar changes the count. A type 1 on a day already
            // counted adds nothing, and a removal takes away only trips that were added above.
            const bool byCalendar = service.inCalendar && day >= service.startDay && day <= service.endDay &&
                                    service.weekdays[static_cast<std::size_t>(Weekday(day))];
            const bool runsThen = type == 1;
            if (runsThen != byCalendar)
                runs[static_cast<std::size_t>(day - from)] += runsThen ? trips : -trips;
        }
    }

    int best = from;
    // Below any real sum, so the first week is taken even when no week has a run.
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
        // Any day of the wanted week will do: 2024-02-29, a Thursday, is 19782 - 3 = 19779, its
        // Monday.
        days.monday = *week - Weekday(*week);
    } else {
        days.monday = BusiestWeek(feed);
    }
    days.saturday = days.monday + 5;
    days.sunday = days.monday + 6;
    days.holidayGiven = holiday.has_value();
    // Without a holiday given, Sunday stands in for it.
    days.holiday = holiday.value_or(days.sunday);
    // A holiday from Monday to Friday of this week is no working day; one outside the week leaves
    // all five.
    for (int i = 0; i < 5; ++i)
        if (days.monday + i != days.holiday)
            days.workingDays.push_back(days.monday + i);
    return days;
}

std::uint8_t DayMask(const GtfsService& service, const ReferenceDays& days)
{
    std::uint8_t mask = 0;
    // Bits 0 to 4 are Monday to Friday. The bit of a weekday that is the holiday stays clear, and
    // the service's running then shows in kHolidayBit.
    for (const int day : days.workingDays)
        if (RunsOn(service, day))
            mask |= static_cast<std::uint8_t>(1 << (day - days.monday));
    if (RunsOn(service, days.saturday))
        mask |= 1 << kSaturdayBit;
    if (RunsOn(service, days.sunday))
        mask |= 1 << kSundayBit;
    if (RunsOn(service, days.holiday))
        mask |= 1 << kHolidayBit;
    return mask;
}

// The bits DayMask can set for working days: with the holiday on Wednesday, 1 + 2 + 8 + 16 = 27.
std::uint8_t WorkingDayBits(const ReferenceDays& days)
{
    std::uint8_t bits = 0;
    for (const int day : days.workingDays)
        bits |= static_cast<std::uint8_t>(1 << (day - days.monday));
    return bits;
}
