#pragma once
// The days of the reference week that stand for the four day types of the
// timetable, and on which of them a GTFS service runs.

#include <cstdint>
#include <optional>
#include <vector>

#include "gtfs/gtfs_time.h"

struct GtfsFeed;
struct GtfsService;

bool RunsOn(const GtfsService& service, int dayNumber);

// The days that the timetable's day types are taken from.
struct ReferenceDays {
    int monday = 0;                // the week: monday to monday + 6
    std::vector<int> workingDays;  // Monday to Friday of the week, but the holiday
    int saturday = 0;
    int sunday = 0;
    int holiday = 0;
    bool holidayGiven = false;  // false: the holiday is the week's Sunday
    bool weekGiven = false;     // false: the week was chosen from the feed's dates
};

// Bits of a day mask: bit i (0..4) the working day Monday + i, then the
// Saturday, the Sunday and the holiday.
inline constexpr int kSaturdayBit = 5;
inline constexpr int kSundayBit = 6;
inline constexpr int kHolidayBit = 7;
inline constexpr std::uint8_t kWeekdayBits = 0x1F;

// The week of `week` (any of its days), or, without one, the week from Monday
// to Sunday with the most runs (the first of them), looked for over the two
// years from the first day of any service. Without `holiday` the holiday is
// the week's Sunday. Throws std::runtime_error when no service has any day.
ReferenceDays ChooseReferenceDays(const GtfsFeed& feed, std::optional<int> week, std::optional<int> holiday);

// The reference days on which the service runs.
std::uint8_t DayMask(const GtfsService& service, const ReferenceDays& days);
// The bits of the week's working days (the holiday's weekday is not one).
std::uint8_t WorkingDayBits(const ReferenceDays& days);
