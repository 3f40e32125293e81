#pragma once
// Test support for GTFS feeds: a small feed described in a test (stops,
// routes, services of the reference week, trips with their times), its CSV
// files written into a folder or a zip file, and the read-back of converted
// timetable files through the program's own file accessor and line timetable.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gtfs/gtfs_convert.h"

// The files of a feed as texts, by name.
struct GtfsFiles {
    std::map<std::string, std::string> files;

    void WriteFolder(const std::filesystem::path& folder) const;
    // Every file at the top of the zip file, or inside `folderInside` ("gtfs/").
    void WriteZip(const std::filesystem::path& zip, const std::string& folderInside = "") const;
};

// Seconds from the start of the service day: T(25, 10) is 25:10:00.
std::int32_t T(int hours, int minutes, int seconds = 0);

struct FixtureStop {
    FixtureStop(std::string stopId, std::string stopName, std::string parentStation = {}, int type = 0)
        : id(std::move(stopId)), name(std::move(stopName)), parent(std::move(parentStation)), locationType(type)
    {
    }

    std::string id;
    std::string name;
    std::string parent;  // parent_station
    int locationType = 0;
    std::string lat, lon;  // stop_lat, stop_lon; empty when not given
    std::string platform;  // platform_code
};

// A stop at a place: `north` and `east` metres from 52° N, 21° E.
FixtureStop StopAt(std::string id, std::string name, double north, double east, std::string parent = {});

// A service by the days of the reference week on which it runs (0 Monday to
// 6 Sunday) and whether it runs on the holiday.
struct FixtureService {
    std::string id;
    std::set<int> weekdays;
    bool holiday = false;
};

struct FixtureTrip {
    std::string id;
    std::string route;
    std::string service;
    int direction = -1;  // -1: the feed does not say
    int wheelchair = 0;
    std::string headsign;
    std::vector<std::pair<std::string, std::int32_t>> times;  // stop_id, seconds
};

struct GtfsFixture {
    // The reference week (Monday 2024-09-02 to Sunday 2024-09-08) and the
    // holiday (Friday 2024-11-01) of every fixture.
    static constexpr const char* kWeek = "2024-09-04";
    static constexpr const char* kHoliday = "2024-11-01";

    std::vector<FixtureStop> stops;
    std::vector<std::pair<std::string, std::string>> routes;  // route_id, route_short_name
    std::vector<FixtureService> services = {{"WD", {0, 1, 2, 3, 4}, false}, {"SA", {5}, false}, {"SU", {6}, true}};
    std::vector<FixtureTrip> trips;

    // A trip whose stops follow each other `minutes` apart from `start`.
    FixtureTrip& AddTrip(const std::string& id, const std::string& route, const std::string& service, int direction,
                         const std::vector<std::string>& stopIds, std::int32_t start, int minutes = 3);

    // agency.txt, stops.txt, routes.txt, trips.txt, stop_times.txt,
    // calendar.txt and calendar_dates.txt, plain CSV with LF line ends.
    GtfsFiles Files() const;
    GtfsOptions Options() const;

    // The day types (0..3) on which the trip runs, as the fixture defines them.
    std::set<int> DayTypes(const FixtureTrip& trip) const;
};

// The departures that the program shows, read back from DIR/l.dat and
// DIR/p.dat with TPlik and TLinia: for every line, every stop of its route
// and every occurrence of it (reached with RouteListing), every day type.
// Keyed by (line number, stop name, day type); the minutes of the day.
using ShownDepartures = std::map<std::tuple<std::int32_t, std::string, int>, std::vector<int>>;
ShownDepartures ReadBackDepartures(const std::filesystem::path& directory);

// Checks that every trip of the fixture that the conversion kept is shown at
// each of its stops (the record that the conversion gives the stop), on each of its day types, at its feed time within
// the reported largest difference: the shown and the expected times of a route, stop and day type, sorted, must pair up
// one to one. Trips of one route with the same stops and times are one departure.
void ExpectShownAsInFeed(const GtfsFixture& fixture, const GtfsConversion& conversion,
                         const std::filesystem::path& directory);

// One route, two stops, one trip: the smallest feed, as files.
GtfsFiles SmallFeed();
