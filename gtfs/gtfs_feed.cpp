#include "gtfs/gtfs_feed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "gtfs/csv_reader.h"
#include "gtfs/gtfs_source.h"
#include "gtfs/gtfs_values.h"

namespace {

// A stop time as read, until the rows of its trip are complete: with what
// orders it, and what only some trips keep.
struct StagedStopTime {
    GtfsStopTime time;
    // Needs 64 bits, as stop_sequence is accepted up to INT64_MAX. It is used for sorting and for
    // finding duplicates and does not reach the feed.
    std::int64_t sequence = 0;
    double distance = std::numeric_limits<double>::quiet_NaN();
};

// Thrown when the rows of a trip come again after those of another.
struct RowsNotGrouped {};

// The rows of a trip, sorted by stop_sequence, into the trip; two of one
// stop_sequence make the trip's fault.
void CompleteTrip(GtfsTrip& trip, std::vector<StagedStopTime>& rows)
{
    // Stable, so rows of one stop_sequence stay in file order and the result does not depend on
    // the sort.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StagedStopTime& a, const StagedStopTime& b) { return a.sequence < b.sequence; });
    // This appends to the trip, so a trip must be completed once only, or be emptied before it is
    // completed again.
    trip.stopTimes.reserve(trip.stopTimes.size() + rows.size());
    bool untimed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        trip.stopTimes.push_back(rows[i].time);
        // A departure below 0 means that the row gave neither time, since the reader has already
        // copied a single given time to the other.
        untimed = untimed || rows[i].time.departure < 0;
        // Sorting has put equal sequences side by side, so comparing neighbours is enough: 1, 2, 2
        // gives a fault at the third row. An earlier fault, such as an unknown stop, is kept.
        if (i > 0 && trip.fault.empty() && rows[i].sequence == rows[i - 1].sequence)
            trip.fault = "two of its stop times have stop_sequence " + std::to_string(rows[i].sequence);
    }
    // One untimed row makes the trip keep the distances of all its rows, NaN included, so that
    // distances[i] belongs to stopTimes[i]. Without an untimed row the vector stays empty.
    if (untimed)
        for (const StagedStopTime& row : rows)
            trip.distances.push_back(row.distance);
}

// What each thing kept costs, with its share of the conversion's memory: a
// stop time is kept by the feed (16 bytes) and by its run (8), or staged (32
// while the rows of its trip are gathered); a trip by the feed and by its
// run. Measured: a conversion takes about two thirds of what is counted so.
constexpr std::size_t kStopTimeBytes = 32;
constexpr std::size_t kRunBytes = 120;
constexpr std::size_t kEntryBytes = 64;  // an entry of an index by id
// Parent stations followed up from a stop, as the conversion follows them.
constexpr int kStationDepth = 8;

class FeedReader {
public:
    FeedReader(const GtfsSource& source, const GtfsTripsKept& tripsKept, std::size_t maxKeptBytes)
        : m_source(source), m_tripsKept(tripsKept), m_maxKeptBytes(maxKeptBytes)
    {
    }

    GtfsFeed Read();

private:
    using RowReader = std::function<void(const GtfsColumns& columns, const CsvRow& row)>;
    using HeaderReader = std::function<void(const GtfsColumns& columns)>;

    // Reads a file: `header` once with its columns, then `row` for every row.
    void ReadFile(const std::string& file, const HeaderReader& header, const RowReader& row);
    void ReadAgencies();
    void ReadFeedInfo();
    void ReadStops();
    void ReadRoutes();
    void ReadCalendar();
    void ReadCalendarDates();
    void ReadTrips();
    // The rows of each trip, read as a file whose rows of one trip follow
    // each other (as feeds write them), and read again without that when
    // they do not.
    void ReadStopTimes();
    void ReadStopTimes(bool grouped);
    void ReadFrequencies();
    int Service(const std::string& id, const std::string& file, int line);
    // The stop that a kept stop time names, by its id: found, or added to
    // be looked for in stops.txt.
    int NamedStop(std::string_view id, int line);
    // The stops kept in the order of stops.txt, the stop times of the stops
    // that it lacks made their trips' faults.
    void ResolveStops(const std::vector<int>& lineOf, const std::vector<std::string>& parents);
    // Counts what is kept; throws naming the file and the line where it
    // passes the bound.
    void Keep(std::size_t bytes, const std::string& file, int line);

    const GtfsSource& m_source;
    const GtfsTripsKept& m_tripsKept;
    std::size_t m_maxKeptBytes;
    std::size_t m_kept = 0;       // bytes of what is kept, as Keep counts them
    std::size_t m_stopBytes = 0;  // of them, the stops named by stop times
    std::vector<bool> m_keep;     // by trip: its stop times are kept; empty when all are
    GtfsFeed m_feed;
    std::unordered_map<std::string, int> m_stops;     // stop_id → index, of the stops named by stop times kept
    std::vector<int> m_namedOn;                       // by stop: the line of stop_times.txt that first names it
    std::unordered_map<std::string, int> m_routes;    // route_id → index
    std::unordered_map<std::string, int> m_trips;     // trip_id → index
    std::unordered_map<std::string, int> m_services;  // service_id → index
    std::unordered_set<std::string> m_tripsLeftOut;   // trip_ids of trips.txt rows that were left out
};

void FeedReader::Keep(std::size_t bytes, const std::string& file, int line)
{
    m_kept += bytes;
    if (m_kept <= m_maxKeptBytes) [[likely]]
        return;
    throw std::runtime_error(file + " line " + std::to_string(line) + ": the conversion would keep more than " +
                             (m_maxKeptBytes % (1 << 20) == 0 ? std::to_string(m_maxKeptBytes >> 20) + " MiB"
                                                              : std::to_string(m_maxKeptBytes) + " bytes") +
                             " of the feed here (its routes, trips and services, the stop times and the journeys of "
                             "frequencies.txt of the trips that run on the reference days, and the stops they "
                             "name), the most that trbdat keeps, so that a conversion takes less than 1 GB of "
                             "memory");
}

int FeedReader::NamedStop(std::string_view id, int line)
{
    const auto [it, added] = m_stops.emplace(std::string(id), static_cast<int>(m_feed.stops.size()));
    if (added) {
        const std::size_t bytes = sizeof(GtfsStop) + kEntryBytes + 2 * id.size();
        m_stopBytes += bytes;
        Keep(bytes, "stop_times.txt", line);
        m_feed.stops.emplace_back().id = id;
        m_namedOn.push_back(line);
    }
    return it->second;
}

// Joins the source, which delivers the file in pieces, to the CSV parser, which calls back with
// names and rows. The callbacks hold references to locals of the caller, which is fine as none is
// used after this returns.
void FeedReader::ReadFile(const std::string& file, const HeaderReader& header, const RowReader& row)
{
    // Empty until the header line has been parsed; the row callback dereferences it, so it relies
    // on the names coming first.
    std::optional<GtfsColumns> columns;
    CsvReader reader(
        file,
        [&](const std::vector<std::string>& names) {
            columns.emplace(file, names);
            header(*columns);
        },
        [&](const CsvRow& each) { row(*columns, each); });
    m_source.Read(file, [&](std::string_view piece) { reader.Feed(piece); });
    reader.Finish();
}

void FeedReader::ReadAgencies()
{
    if (!m_source.Has("agency.txt"))
        return;
    int name = -1;
    constexpr std::size_t kAgencyBytes = 4096;
    std::size_t kept = 0;
    ReadFile(
        "agency.txt", [&](const GtfsColumns& columns) { name = columns.Optional("agency_name"); },
        [&](const GtfsColumns&, const CsvRow& row) {
            // The names fill a note of the timetable (1024 bytes): more are not kept.
            if (!row.Field(name).empty() && kept < kAgencyBytes) {
                m_feed.agencies.emplace_back(row.Field(name));
                kept += row.Field(name).size();
            }
        });
}

void FeedReader::ReadFeedInfo()
{
    if (!m_source.Has("feed_info.txt"))
        return;
    int publisher = -1;
    ReadFile(
        "feed_info.txt", [&](const GtfsColumns& columns) { publisher = columns.Optional("feed_publisher_name"); },
        [&](const GtfsColumns&, const CsvRow& row) {
            // The first row with a publisher name wins; later rows are ignored.
            if (m_feed.publisher.empty())
                m_feed.publisher = row.Field(publisher);
        });
}

void FeedReader::ReadStops()
{
    const std::string file = "stops.txt";
    // Read after the stop times: only the stops that they name are kept, and
    // the stations above them, found in a further reading for each level.
    std::vector<int> lineOf(m_feed.stops.size(), 0);        // by stop: its line in stops.txt; 0 until found
    std::vector<std::string> parents(m_feed.stops.size());  // by stop: its parent_station
    for (int level = 0; level <= kStationDepth; ++level) {
        int id = -1, name = -1, type = -1, parent = -1, lat = -1, lon = -1, platform = -1;
        std::vector<int> found;  // the stops found in this reading
        ReadFile(
            file,
            [&](const GtfsColumns& columns) {
                id = columns.Required("stop_id");
                name = columns.Optional("stop_name");
                type = columns.Optional("location_type");
                parent = columns.Optional("parent_station");
                lat = columns.Optional("stop_lat");
                lon = columns.Optional("stop_lon");
                platform = columns.Optional("platform_code");
            },
            [&](const GtfsColumns&, const CsvRow& row) {
                // Every row's values are checked on the first reading, kept or not.
                const GtfsField idField(file, row, id, "stop_id");
                if (level == 0) {
                    idField.Required();
                    GtfsField(file, row, type, "location_type").Integer(0, 4, 0);
                    GtfsField(file, row, lat, "stop_lat").Degrees(90);
                    GtfsField(file, row, lon, "stop_lon").Degrees(180);
                }
                const auto it = m_stops.find(std::string(idField.Text()));
                if (it == m_stops.end())
                    return;
                const auto index = static_cast<std::size_t>(it->second);
                if (lineOf[index] == row.Line())
                    return;  // found in an earlier reading
                if (lineOf[index] != 0)
                    idField.Fail(GtfsQuoted(idField.Text()) + " is already on line " + std::to_string(lineOf[index]));
                GtfsStop& stop = m_feed.stops[index];
                stop.name = row.Field(name);
                stop.locationType = static_cast<int>(GtfsField(file, row, type, "location_type").Integer(0, 4, 0));
                stop.lat = GtfsField(file, row, lat, "stop_lat").Degrees(90);
                stop.lon = GtfsField(file, row, lon, "stop_lon").Degrees(180);
                stop.platform = row.Field(platform);
                Keep(stop.name.size() + stop.platform.size() + row.Field(parent).size(), file, row.Line());
                lineOf[index] = row.Line();
                parents[index] = row.Field(parent);
                found.push_back(static_cast<int>(index));
            });
        // The stations of the stops found, to be found in the next reading.
        bool more = false;
        for (const int stop : found) {
            const std::string& station = parents[static_cast<std::size_t>(stop)];
            if (station.empty() || m_stops.contains(station) || level == kStationDepth)
                continue;
            Keep(sizeof(GtfsStop) + kEntryBytes + 2 * station.size(), file, lineOf[static_cast<std::size_t>(stop)]);
            m_stops.emplace(station, static_cast<int>(m_feed.stops.size()));
            m_feed.stops.emplace_back().id = station;
            m_namedOn.push_back(0);
            lineOf.push_back(0);
            parents.emplace_back();
            more = true;
        }
        if (!more)
            break;
    }
    ResolveStops(lineOf, parents);
}

void FeedReader::ResolveStops(const std::vector<int>& lineOf, const std::vector<std::string>& parents)
{
    // In the order of stops.txt, as the conversion meets them.
    std::vector<int> order;
    for (std::size_t i = 0; i < lineOf.size(); ++i)
        if (lineOf[i] != 0)
            order.push_back(static_cast<int>(i));
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return lineOf[static_cast<std::size_t>(a)] < lineOf[static_cast<std::size_t>(b)]; });
    std::vector<int> newIndex(lineOf.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i)
        newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);

    std::vector<GtfsStop> stops;
    stops.reserve(order.size());
    GtfsLeftOut unknownParent;
    for (const int old : order) {
        GtfsStop& stop = stops.emplace_back(std::move(m_feed.stops[static_cast<std::size_t>(old)]));
        const std::string& station = parents[static_cast<std::size_t>(old)];
        if (station.empty())
            continue;
        const auto it = m_stops.find(station);
        const int parent = it == m_stops.end() ? -1 : newIndex[static_cast<std::size_t>(it->second)];
        if (parent < 0 || it->second == old)
            unknownParent.Add(lineOf[static_cast<std::size_t>(old)], station);
        else
            stop.parent = parent;
    }
    // First, as stops.txt comes first among the files.
    std::vector<std::string> parentLine;
    unknownParent.Report(parentLine, "stops.txt, parent_station that stops.txt lacks (the stop is kept without it)");
    m_feed.leftOut.insert(m_feed.leftOut.begin(), parentLine.begin(), parentLine.end());

    // A stop time of a stop that stops.txt lacks makes its trip's fault: the
    // first such stop in stop_times.txt names it.
    for (GtfsTrip& trip : m_feed.trips) {
        int missingOn = 0;
        std::string missing;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < trip.stopTimes.size(); ++i) {
            GtfsStopTime time = trip.stopTimes[i];
            const auto old = static_cast<std::size_t>(time.stop);
            time.stop = newIndex[old];
            if (time.stop < 0) {
                if (missing.empty() || m_namedOn[old] < missingOn) {
                    missingOn = m_namedOn[old];
                    missing = m_feed.stops[old].id;
                }
                continue;
            }
            if (!trip.distances.empty())
                trip.distances[kept] = trip.distances[i];
            trip.stopTimes[kept++] = time;
        }
        trip.stopTimes.resize(kept);
        if (!trip.distances.empty())
            trip.distances.resize(kept);
        if (!missing.empty())
            trip.fault = "stop_times.txt line " + std::to_string(missingOn) + " names stop_id " + GtfsQuoted(missing) +
                         ", which stops.txt lacks";
    }
    m_feed.stops = std::move(stops);
    m_stops.clear();
}

void FeedReader::ReadRoutes()
{
    const std::string file = "routes.txt";
    int id = -1, shortName = -1, longName = -1, description = -1, order = -1;
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            id = columns.Required("route_id");
            shortName = columns.Optional("route_short_name");
            longName = columns.Optional("route_long_name");
            description = columns.Optional("route_desc");
            order = columns.Optional("route_sort_order");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            GtfsRoute route;
            route.id = GtfsField(file, row, id, "route_id").Required();
            route.shortName = row.Field(shortName);
            route.longName = row.Field(longName);
            route.description = row.Field(description);
            const GtfsField sortOrder(file, row, order, "route_sort_order");
            if (!sortOrder.Empty())
                route.sortOrder = sortOrder.Integer(0, INT64_MAX, 0);
            if (!m_routes.emplace(route.id, static_cast<int>(m_feed.routes.size())).second)
                GtfsField(file, row, id, "route_id").Fail(GtfsQuoted(route.id) + " is given twice");
            Keep(sizeof(GtfsRoute) + kEntryBytes + 2 * route.id.size() + route.shortName.size() +
                     route.longName.size() + route.description.size(),
                 file, row.Line());
            m_feed.routes.push_back(std::move(route));
        });
}

int FeedReader::Service(const std::string& id, const std::string& file, int line)
{
    const auto [it, added] = m_services.emplace(id, static_cast<int>(m_feed.services.size()));
    if (added) {
        GtfsService service;
        service.id = id;
        m_feed.services.push_back(std::move(service));
        Keep(sizeof(GtfsService) + kEntryBytes + 2 * id.size(), file, line);
    }
    return it->second;
}

void FeedReader::ReadCalendar()
{
    const std::string file = "calendar.txt";
    static constexpr const char* kDays[7] = {"monday", "tuesday",  "wednesday", "thursday",
                                             "friday", "saturday", "sunday"};
    int id = -1, start = -1, end = -1;
    std::array<int, 7> days{};
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            id = columns.Required("service_id");
            for (std::size_t d = 0; d < 7; ++d)
                days[d] = columns.Required(kDays[d]);
            start = columns.Required("start_date");
            end = columns.Required("end_date");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            GtfsService& service = m_feed.services[static_cast<std::size_t>(
                Service(GtfsField(file, row, id, "service_id").Required(), file, row.Line()))];
            if (service.inCalendar)
                GtfsField(file, row, id, "service_id").Fail(GtfsQuoted(service.id) + " is given twice");
            service.inCalendar = true;
            for (std::size_t d = 0; d < 7; ++d)
                service.weekdays[d] = GtfsField(file, row, days[d], kDays[d]).RequiredInteger(0, 1) == 1;
            service.startDay = GtfsField(file, row, start, "start_date").Date();
            service.endDay = GtfsField(file, row, end, "end_date").Date();
        });
}

void FeedReader::ReadCalendarDates()
{
    const std::string file = "calendar_dates.txt";
    int id = -1, date = -1, type = -1;
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            id = columns.Required("service_id");
            date = columns.Required("date");
            type = columns.Required("exception_type");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            GtfsService& service = m_feed.services[static_cast<std::size_t>(
                Service(GtfsField(file, row, id, "service_id").Required(), file, row.Line()))];
            const int day = GtfsField(file, row, date, "date").Date();
            const int kind = static_cast<int>(GtfsField(file, row, type, "exception_type").RequiredInteger(1, 2));
            service.exceptions.emplace_back(day, kind);
            Keep(2 * sizeof(std::pair<int, int>), file, row.Line());
        });
    for (GtfsService& service : m_feed.services) {
        // One exception per day, the last row of the day ruling.
        std::vector<std::pair<int, int>>& exceptions = service.exceptions;
        std::stable_sort(exceptions.begin(), exceptions.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, int>> single;
        for (std::size_t i = 0; i < exceptions.size(); ++i)
            if (i + 1 == exceptions.size() || exceptions[i + 1].first != exceptions[i].first)
                single.push_back(exceptions[i]);
        exceptions = std::move(single);
    }
}

void FeedReader::ReadTrips()
{
    const std::string file = "trips.txt";
    int id = -1, route = -1, service = -1, headsign = -1, direction = -1, wheelchair = -1, bikes = -1;
    GtfsLeftOut unknownRoute, unknownService;
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            route = columns.Required("route_id");
            service = columns.Required("service_id");
            id = columns.Required("trip_id");
            headsign = columns.Optional("trip_headsign");
            direction = columns.Optional("direction_id");
            wheelchair = columns.Optional("wheelchair_accessible");
            bikes = columns.Optional("bikes_allowed");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            GtfsTrip trip;
            trip.id = GtfsField(file, row, id, "trip_id").Required();
            if (m_trips.contains(trip.id) || m_tripsLeftOut.contains(trip.id))
                GtfsField(file, row, id, "trip_id").Fail(GtfsQuoted(trip.id) + " is given twice");
            const std::string routeId = GtfsField(file, row, route, "route_id").Required();
            const std::string serviceId = GtfsField(file, row, service, "service_id").Required();
            trip.headsign = row.Field(headsign);
            trip.direction = static_cast<int>(GtfsField(file, row, direction, "direction_id").Integer(0, 1, -1));
            trip.wheelchair =
                static_cast<int>(GtfsField(file, row, wheelchair, "wheelchair_accessible").Integer(0, 2, 0));
            trip.bikes = static_cast<int>(GtfsField(file, row, bikes, "bikes_allowed").Integer(0, 2, 0));
            const auto routeIt = m_routes.find(routeId);
            const auto serviceIt = m_services.find(serviceId);
            if (routeIt == m_routes.end() || serviceIt == m_services.end()) {
                (routeIt == m_routes.end() ? unknownRoute : unknownService)
                    .Add(row.Line(), routeIt == m_routes.end() ? routeId : serviceId);
                m_tripsLeftOut.insert(trip.id);
                return;
            }
            trip.route = routeIt->second;
            trip.service = serviceIt->second;
            Keep(sizeof(GtfsTrip) + kRunBytes + kEntryBytes + 2 * trip.id.size() + trip.headsign.size(), file,
                 row.Line());
            m_trips.emplace(trip.id, static_cast<int>(m_feed.trips.size()));
            m_feed.trips.push_back(std::move(trip));
        });
    // Held through the conversion: without the slack of its growth.
    m_feed.trips.shrink_to_fit();
    unknownRoute.Report(m_feed.leftOut, "trips.txt, route_id that routes.txt lacks");
    unknownService.Report(m_feed.leftOut, "trips.txt, service_id that neither calendar.txt nor calendar_dates.txt has");
}

void FeedReader::ReadStopTimes()
{
    const std::size_t keptBefore = m_kept;
    try {
        ReadStopTimes(true);
        return;
    } catch (const RowsNotGrouped&) {
    }
    for (GtfsTrip& each : m_feed.trips) {
        each.stopTimes = {};
        each.distances = {};
        each.fault.clear();
    }
    m_kept = keptBefore + m_stopBytes;
    ReadStopTimes(false);
}

void FeedReader::ReadStopTimes(bool grouped)
{
    const std::string file = "stop_times.txt";
    int trip = -1, stop = -1, sequence = -1, arrival = -1, departure = -1, pickup = -1, dropOff = -1, distance = -1;
    GtfsLeftOut unknownTrip;
    // Grouped: the rows of the trip being read; else the rows of every trip.
    std::vector<std::vector<StagedStopTime>> staged(grouped ? 1 : m_feed.trips.size());
    std::vector<bool> complete(grouped ? m_feed.trips.size() : 0);
    int current = -1;  // grouped: the trip being read
    // The trip of the row before: rows of one trip follow each other, so
    // most rows need no look-up of their trip_id.
    std::string lastTripId;
    int lastTrip = -1;  // -1: trips.txt lacks it
    bool lastSeen = false;
    // The stop_id at each row of the trip read before, with its stop: trips
    // of a route follow each other and call at the same stops, so most rows
    // need no look-up of their stop_id either.
    std::vector<std::pair<std::string, int>> stopsBefore;
    std::size_t position = 0;  // the row's place among the rows of its trip
    const auto completeCurrent = [&] {
        if (current >= 0) {
            CompleteTrip(m_feed.trips[static_cast<std::size_t>(current)], staged[0]);
            complete[static_cast<std::size_t>(current)] = true;
            staged[0].clear();
        }
    };
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            trip = columns.Required("trip_id");
            stop = columns.Required("stop_id");
            sequence = columns.Required("stop_sequence");
            arrival = columns.Optional("arrival_time");
            departure = columns.Optional("departure_time");
            if (arrival < 0 && departure < 0)
                columns.Required("departure_time");
            pickup = columns.Optional("pickup_type");
            dropOff = columns.Optional("drop_off_type");
            distance = columns.Optional("shape_dist_traveled");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            const GtfsField tripField(file, row, trip, "trip_id");
            if (tripField.Empty())
                tripField.Required();
            const GtfsField stopField(file, row, stop, "stop_id");
            if (stopField.Empty())
                stopField.Required();
            StagedStopTime staging;
            GtfsStopTime& time = staging.time;
            staging.sequence = GtfsField(file, row, sequence, "stop_sequence").RequiredInteger(0, INT64_MAX);
            time.arrival = GtfsField(file, row, arrival, "arrival_time").Time();
            time.departure = GtfsField(file, row, departure, "departure_time").Time();
            time.pickup = static_cast<std::uint8_t>(GtfsField(file, row, pickup, "pickup_type").Integer(0, 3, 0));
            time.dropOff = static_cast<std::uint8_t>(GtfsField(file, row, dropOff, "drop_off_type").Integer(0, 3, 0));
            staging.distance = GtfsField(file, row, distance, "shape_dist_traveled").Number();
            // One time given stands for both.
            if (time.arrival < 0)
                time.arrival = time.departure;
            if (time.departure < 0)
                time.departure = time.arrival;

            const std::string_view tripId = tripField.Text();
            if (!lastSeen || tripId != lastTripId) {
                // Feeds write stop_times.txt mostly in the order of trips.txt.
                const auto next = static_cast<std::size_t>(lastTrip + 1);
                if (next < m_feed.trips.size() && m_feed.trips[next].id == tripId) {
                    lastTrip = static_cast<int>(next);
                } else {
                    const auto tripIt = m_trips.find(std::string(tripId));
                    lastTrip = tripIt == m_trips.end() ? -1 : tripIt->second;
                }
                lastTripId = tripId;
                lastSeen = true;
                position = 0;
            } else {
                ++position;
            }
            if (lastTrip < 0) {
                if (!m_tripsLeftOut.contains(lastTripId))
                    unknownTrip.Add(row.Line(), tripId);
                return;
            }
            if (!m_keep.empty() && !m_keep[static_cast<std::size_t>(lastTrip)])
                return;
            if (grouped && lastTrip != current) {
                completeCurrent();
                if (complete[static_cast<std::size_t>(lastTrip)])
                    throw RowsNotGrouped();
                current = lastTrip;
            }
            const std::string_view stopId = stopField.Text();
            if (position < stopsBefore.size() && stopsBefore[position].first == stopId) {
                time.stop = stopsBefore[position].second;
            } else {
                time.stop = NamedStop(stopId, row.Line());
                if (position >= stopsBefore.size())
                    stopsBefore.resize(position + 1);
                stopsBefore[position] = {std::string(stopId), time.stop};
            }
            Keep(kStopTimeBytes, file, row.Line());
            staged[grouped ? 0 : static_cast<std::size_t>(lastTrip)].push_back(staging);
        });
    unknownTrip.Report(m_feed.leftOut, "stop_times.txt, trip_id that trips.txt lacks");
    if (grouped)
        completeCurrent();
    else
        for (std::size_t t = 0; t < m_feed.trips.size(); ++t) {
            CompleteTrip(m_feed.trips[t], staged[t]);
            staged[t] = {};  // freed as the trip's own rows take its place
        }
}

void FeedReader::ReadFrequencies()
{
    const std::string file = "frequencies.txt";
    if (!m_source.Has(file))
        return;
    int trip = -1, start = -1, end = -1, headway = -1;
    GtfsLeftOut unknownTrip;
    ReadFile(
        file,
        [&](const GtfsColumns& columns) {
            trip = columns.Required("trip_id");
            start = columns.Required("start_time");
            end = columns.Required("end_time");
            headway = columns.Required("headway_secs");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            const std::string tripId = GtfsField(file, row, trip, "trip_id").Required();
            GtfsFrequency frequency;
            frequency.start = GtfsField(file, row, start, "start_time").RequiredTime();
            frequency.end = GtfsField(file, row, end, "end_time").RequiredTime();
            frequency.headway =
                static_cast<std::int32_t>(GtfsField(file, row, headway, "headway_secs").RequiredInteger(1, 24 * 3600));
            const auto it = m_trips.find(tripId);
            if (it == m_trips.end()) {
                if (!m_tripsLeftOut.contains(tripId))
                    unknownTrip.Add(row.Line(), tripId);
                return;
            }
            frequency.trip = it->second;
            // Each journey is a run of the trip's stops: counted as the trip's
            // own run is, so that a headway of a second is no memory bomb.
            if (m_keep.empty() || m_keep[static_cast<std::size_t>(frequency.trip)]) {
                const std::int64_t journeys =
                    frequency.end > frequency.start
                        ? (std::int64_t{frequency.end} - frequency.start + frequency.headway - 1) / frequency.headway
                        : 0;
                const std::size_t stopTimes = m_feed.trips[static_cast<std::size_t>(frequency.trip)].stopTimes.size();
                Keep(sizeof(GtfsFrequency) +
                         static_cast<std::size_t>(journeys) * (kRunBytes + stopTimes * kStopTimeBytes),
                     file, row.Line());
            }
            m_feed.frequencies.push_back(frequency);
        });
    unknownTrip.Report(m_feed.leftOut, "frequencies.txt, trip_id that trips.txt lacks");
}

GtfsFeed FeedReader::Read()
{
    const bool calendar = m_source.Has("calendar.txt"), calendarDates = m_source.Has("calendar_dates.txt");
    std::vector<std::string> missing;
    for (const char* file : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
        if (!m_source.Has(file))
            missing.emplace_back(file);
    if (!calendar && !calendarDates)
        missing.emplace_back("calendar.txt or calendar_dates.txt");
    if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size(); ++i)
            list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        throw std::runtime_error("not a GTFS feed that can be converted: " + list +
                                 (missing.size() == 1 ? " is" : " are") +
                                 " missing (it needs stops.txt, routes.txt, trips.txt, stop_times.txt, and "
                                 "calendar.txt or calendar_dates.txt)");
    }
    ReadAgencies();
    ReadFeedInfo();
    ReadRoutes();
    if (calendar)
        ReadCalendar();
    if (calendarDates)
        ReadCalendarDates();
    ReadTrips();
    if (m_tripsKept)
        m_keep = m_tripsKept(m_feed);
    ReadStopTimes();
    ReadStops();
    ReadFrequencies();
    return std::move(m_feed);
}

}  // namespace

GtfsFeed ReadGtfsFeed(const GtfsSource& source, const GtfsTripsKept& tripsKept, std::size_t maxKeptBytes)
{
    try {
        return FeedReader(source, tripsKept, maxKeptBytes).Read();
    } catch (const std::runtime_error& error) {
        // The source's own errors name the feed already.
        const std::string what = error.what();
        if (what.starts_with(source.Name() + ": "))
            throw;
        throw std::runtime_error(source.Name() + ": " + what);
    }
}
