#pragma once
// A colour as the timetable program keeps it: a 32-bit value 0x00BBGGRR, red
// in the lowest byte. Plain data, so that what stores colours needs no GUI.

#include <cstdint>

using ColorRef = std::uint32_t;
