#pragma once
// Dates and times as a GTFS feed writes them and as the converter counts
// them: dates as day numbers (days from 1970-01-01), times as seconds from
// the start of the service day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

int DayNumber(int year, int month, int day);

struct CivilDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};
CivilDate DateOf(int dayNumber);
// 0 Monday to 6 Sunday.
int Weekday(int dayNumber);
// "2024-09-02".
std::string IsoDate(int dayNumber);
// "20240902" as GTFS writes dates; nothing for anything else or a date that does not exist.
std::optional<int> ParseGtfsDate(std::string_view text);
// "2024-09-02" or "20240902".
std::optional<int> ParseDate(std::string_view text);

// "25:10:00" → 90600; hours may pass 24 and have one or more digits.
std::optional<std::int32_t> ParseGtfsTime(std::string_view text);
// "8:05", "25:10:30": hours, minutes and, where not zero, seconds.
std::string GtfsTimeText(std::int32_t seconds);
