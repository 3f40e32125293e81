/*
 * Converts between calendar dates, day numbers and the texts a feed uses, by integer arithmetic
 * alone. DayNumber and CivilFromDays are inverses, and FromParts uses the pair to refuse dates
 * that do not exist. The parsers return nullopt for a wrong form and leave the error message to
 * their caller.
 */
#include "gtfs/gtfs_time.h"

#include <cstdio>

// Day numbers after Howard Hinnant's days_from_civil and civil_from_days.
int DayNumber(int year, int month, int day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: for May, m is
    // 2 and 308 / 5 gives 61, March's 31 and April's 30.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01,
    // which makes the latter day 0.
    return era * 146097 + dayOfEra - 719468;
}

namespace {

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int days)
{
    days += 719468;
    // Division truncates towards zero, so negative days are shifted first to round down and keep
    // dayOfEra within 0 to 146096.
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    // The corrections take the leap days out before dividing by 365. On the era's last day, 146096
    // - 100 + 4 - 1 is 145999, which gives year 399 rather than 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

std::optional<int> Digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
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
    // A day past the month's end rolls over: 30 February 2024 comes back as 1 March, so the month
    // differs and the date is refused.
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

// The inner + 7 keeps the remainder of a negative day from going below zero: day -1 gives (-1 + 7
// + 3) % 7 = 2, a Wednesday.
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

std::optional<std::int32_t> ParseGtfsTime(std::string_view text)
{
    // Hours of two digits, as most times are, without a search for the colon.
    const std::size_t first = text.size() == 8 && text[2] == ':' ? 2 : text.find(':');
    // Exactly ":MM:SS" must follow the hours, which keeps the fixed positions read below inside
    // the text. At most three hour digits bound the result at 999:59:59, or 3599999 seconds.
    if (first == std::string_view::npos || first == 0 || first > 3 || text.size() != first + 6 ||
        text[first + 3] != ':')
        return std::nullopt;
    std::int32_t hours = 0;
    for (std::size_t i = 0; i < first; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        hours = hours * 10 + (text[i] - '0');
    }
    // The tens digit stops at 5, so 60 is refused; -1 cannot be a valid pair and marks the
    // failure.
    const auto pair = [&](std::size_t at) -> int {
        const char a = text[at], b = text[at + 1];
        if (a < '0' || a > '5' || b < '0' || b > '9')
            return -1;
        return (a - '0') * 10 + (b - '0');
    };
    const int minutes = pair(first + 1), seconds = pair(first + 4);
    if (minutes < 0 || seconds < 0)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

// Hours are neither padded nor wrapped at 24: 29100 gives "8:05" and 90600 gives "25:10".
std::string GtfsTimeText(std::int32_t seconds)
{
    char buffer[32];
    if (seconds % 60 == 0)
        std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 3600, seconds / 60 % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}
