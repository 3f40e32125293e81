#pragma once
// The line records of one GTFS route. A route becomes one record when it
// fits one: at most 10 patterns as variants, a route of at most 99 positions
// and no more departures of a day type than its table holds (100 working
// days, 70 Saturdays, 70 Sundays, 50 holidays). Otherwise it is split, and
// every part is named so that a person can tell them apart:
//
//   1. by direction, when the route has both: "12 kier. Dworzec" and "12 kier. Rynek";
//   2. a direction (or a route without directions) that still does not fit
//      is laid into as few records as its patterns need, and a record whose
//      tables overflow is split again by time of day into parts with their
//      share of each day type's departures: "12 kier. Rynek (1)", "(2)", ...
//
// No run is dropped on the way.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_layout.h"
#include "gtfs/gtfs_runs.h"
#include "timetable/records.h"

// One departure of a record, before its marks are chosen.
struct PlannedDeparture {
    std::int32_t start = 0;  // minutes from the start of the service day, at the variant's offset 0
    std::uint8_t variant = 0;
    std::uint8_t attributes = 0;  // kAccessible, kBikes
    std::uint8_t weekdays = 0;    // working-day table: the working days on which it runs (DayMask bits 0..4)

    friend auto operator<=>(const PlannedDeparture&, const PlannedDeparture&) = default;
};

struct PlannedRecord {
    std::string name;  // UTF-8
    // UTF-8, for the notes: what of the route it holds, where the route is
    // split by patterns or time ("kursy z Rynek do Las; dni robocze
    // 5:00–13:40; ..."); empty when it holds all, or all of its direction.
    std::string part;
    bool split = false;  // one of the records of a route or direction split by patterns or time
    RecordLayout layout{kVariantRows, kMaxRouteStops};
    std::array<std::vector<PlannedDeparture>, kDayTypeCount> departures;  // in order of time
};

struct RoutePlan {
    int route = -1;
    std::vector<PlannedRecord> records;
    std::string split;         // why and how it was split, for the report; empty when it is one record
    std::set<int> joinedRuns;  // runs that became one departure with another run of the same pattern and time
};

struct PlanInput {
    const GtfsFeed& feed;
    const std::vector<GtfsRun>& runs;
    const std::vector<GtfsPattern>& patterns;
    std::function<std::string(int stop)> stopName;  // UTF-8 name of a timetable stop
};

// The name a route goes by: its short name, else its long name, else its id.
std::string RouteName(const GtfsRoute& route);

// `patterns`: the route's patterns (indexes into input.patterns), in order.
RoutePlan PlanRoute(const PlanInput& input, int route, const std::vector<int>& patterns);
