#pragma once
// The plain parts of a departure's text, "7:05 b", read by hand the same way
// by both readers of a description: the time at its start and a variant letter.

#include <cstddef>
#include <optional>
#include <string_view>

#include "timetable/records.h"

namespace departure_text {

// The time at the start of the text, "H:MM" or "HH:MM" with the hour below
// kHourEnd and the minute below 60, and where it ends; none for anything else.
struct Clock {
    HourEntry entry;
    std::size_t end = 0;
};

inline std::optional<Clock> ReadClock(std::string_view text)
{
    const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t i = 0;
    int hour = 0;
    while (i < 2 && digit(i))
        hour = hour * 10 + (text[i++] - '0');
    if (i == 0 || i >= text.size() || text[i] != ':' || !digit(i + 1) || !digit(i + 2))
        return std::nullopt;
    const int minute = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
    if (hour >= kHourEnd || minute > 59)
        return std::nullopt;
    Clock clock;
    clock.entry.hour = static_cast<std::uint8_t>(hour);
    clock.entry.minute = static_cast<std::uint8_t>(minute);
    clock.end = i + 3;
    return clock;
}

// The variant index of a letter, a or A for the first; -1 for any other character.
inline int VariantIndex(char letter)
{
    return letter >= 'a' && letter <= 'z' ? letter - 'a' : letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

}  // namespace departure_text
