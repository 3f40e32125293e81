#pragma once
// A GTFS feed turned into a timetable network (l.dat and p.dat), with the
// report of what the conversion kept, merged, split and approximated.
//
//   - Stops: one stop record for one place (see gtfs_stops.h): the stops of
//     one station, and stops of one name within walking distance. Stop
//     numbers follow the order of the names.
//   - Lines: one or more line records per route (see gtfs_records.h), in the
//     order of route_sort_order, then of the names (numbers by their value),
//     numbered from 1.
//   - Day types: working days are the runs on Monday to Friday of the
//     reference week (but a holiday that falls on one of them), Saturdays and
//     Sundays those of its Saturday and Sunday, holidays those of the holiday
//     date (without one, the Sunday's).
//   - Times: a departure is stored at its variant's first stop; its variant
//     gives the minutes to every other stop. Times past 24:00:00 stay times of
//     the service day: a departure from 24:00 to 29:59 is stored as such and
//     shown after midnight.

#include <map>
#include <optional>
#include <string>

#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_report.h"
#include "network/network.h"

struct GtfsOptions {
    std::optional<int> week;     // day number of a day of the reference week
    std::optional<int> holiday;  // day number of the holiday
    int toleranceMinutes = 0;    // runs whose minutes differ by this much at most may share a variant
};

struct GtfsConversion {
    Network network;
    GtfsReport report;
    std::map<std::string, std::int32_t> stopNumbers;  // stop_id → the number of its stop record, of the served stops
};

// Throws std::runtime_error when no trip runs on the reference days.
GtfsConversion ConvertGtfs(const GtfsFeed& feed, const GtfsOptions& options);

class GtfsSource;

// The feed read and converted, keeping only the stop times of the trips
// that run on the reference days. Throws as ReadGtfsFeed and ConvertGtfs do.
GtfsConversion ConvertGtfsFeed(const GtfsSource& source, const GtfsOptions& options,
                               std::size_t maxKeptBytes = kMaxKeptBytes);
