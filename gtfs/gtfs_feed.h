#pragma once
// A GTFS feed as read from its CSV files: the stops, routes, trips with their
// stop times, services and frequencies that the conversion uses, with the ids
// resolved into indexes. Texts are UTF-8 as in the feed; times are seconds
// from the start of the service day (25:10:00 is 90600).
//
// Required: stops.txt, routes.txt, trips.txt, stop_times.txt, and
// calendar.txt or calendar_dates.txt (or both). agency.txt, feed_info.txt and
// frequencies.txt are read when they are there.
//
// Only what a conversion needs is kept, so that memory is bounded by what is
// kept, not by the size of the files: the stop times of the trips asked for,
// read row by row; of stops.txt, read after them, the stops those stop times
// name and their stations, in the order of stops.txt.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GtfsSource;

struct GtfsStop {
    std::string id;
    std::string name;
    int locationType = 0;  // 0 stop or platform, 1 station, 2 entrance, 3 node, 4 boarding area
    int parent = -1;       // index of the parent station; -1 when none
    double lat = std::numeric_limits<double>::quiet_NaN();  // stop_lat, degrees; NaN when not given
    double lon = std::numeric_limits<double>::quiet_NaN();  // stop_lon, degrees; NaN when not given
    std::string platform;                                   // platform_code
};

struct GtfsRoute {
    std::string id;
    std::string shortName;
    std::string longName;
    std::string description;
    std::optional<std::int64_t> sortOrder;  // route_sort_order
};

// Kept small: a feed has millions of them.
struct GtfsStopTime {
    std::int32_t stop = -1;       // index into GtfsFeed::stops
    std::int32_t arrival = -1;    // seconds; -1 when the feed gives no time here
    std::int32_t departure = -1;  // seconds; -1 when the feed gives no time here
    std::uint8_t pickup = 0;      // pickup_type: 1 means no pick-up
    std::uint8_t dropOff = 0;     // drop_off_type: 1 means no drop-off
};

struct GtfsTrip {
    std::string id;
    std::string headsign;
    int route = -1;                       // index into GtfsFeed::routes
    int service = -1;                     // index into GtfsFeed::services
    int direction = -1;                   // direction_id 0 or 1; -1 when the feed does not say
    int wheelchair = 0;                   // wheelchair_accessible: 0 unknown, 1 accessible, 2 not
    int bikes = 0;                        // bikes_allowed: 0 unknown, 1 allowed, 2 not
    std::vector<GtfsStopTime> stopTimes;  // in stop_sequence order
    // shape_dist_traveled of each stop time (NaN where not given), kept only
    // for a trip with a stop time without a time, the one use of it; else empty.
    std::vector<double> distances;
    std::string fault;  // why the trip cannot be used, when the feed's rows for it are inconsistent
};

struct GtfsService {
    std::string id;
    bool inCalendar = false;         // has a row in calendar.txt
    std::array<bool, 7> weekdays{};  // Monday to Sunday
    int startDay = 0;                // day numbers (days from 1970-01-01), both included
    int endDay = -1;
    // (day number, 1 added or 2 removed), by day, one per day (the last row of a day rules).
    std::vector<std::pair<int, int>> exceptions;
};

struct GtfsFrequency {
    int trip = -1;           // index into GtfsFeed::trips
    std::int32_t start = 0;  // seconds, included
    std::int32_t end = 0;    // seconds, not included
    std::int32_t headway = 0;
};

struct GtfsFeed {
    std::vector<std::string> agencies;  // agency_name, in file order
    std::string publisher;              // feed_info's feed_publisher_name
    std::vector<GtfsStop> stops;
    std::vector<GtfsRoute> routes;
    std::vector<GtfsTrip> trips;
    std::vector<GtfsService> services;
    std::vector<GtfsFrequency> frequencies;
    // Rows left out because they name what the feed lacks, one line per kind.
    std::vector<std::string> leftOut;
};

// What the reader keeps of a feed at most, counted as it is read: its
// routes, trips and services, the stops that the stop times kept name, and
// the stop times kept, each with its share of the conversion's memory. A
// conversion of a feed at this bound takes well under 1 GB (measured: about
// 16 million stop times, refused at 2/3 of this).
inline constexpr std::size_t kMaxKeptBytes = std::size_t{768} << 20;

// Called once trips.txt and the calendars are read: whether the stop times of
// each trip (by its index) are kept. The stop times of the others are read
// and checked, not kept.
using GtfsTripsKept = std::function<std::vector<bool>(const GtfsFeed& feed)>;

// Throws std::runtime_error naming the feed, the file, the row and the column
// of the first fault: a required file or column missing, a value of the wrong
// form, an id given twice; and naming the file, the row and the bound where
// what it must keep passes `maxKeptBytes`. Without `tripsKept`, the stop
// times of every trip are kept.
GtfsFeed ReadGtfsFeed(const GtfsSource& source, const GtfsTripsKept& tripsKept = {},
                      std::size_t maxKeptBytes = kMaxKeptBytes);
