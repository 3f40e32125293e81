/*
 * Reads the text files of a GTFS feed from a source into one GtfsFeed, turning the ids that rows
 * name into indexes of the feed's vectors. ReadGtfsFeed runs a FeedReader once; its Read checks
 * which files are there, then reads them in an order where routes and services come before trips,
 * and stops and trips before stop times and frequencies. The readers share the feed being built
 * and the maps from id to index. A malformed value or a repeated id ends the reading with an
 * exception, while a row that names an unknown id is left out and counted, or marks its trip with
 * a fault. Stop times are staged per trip first, because their order and the use of their
 * distances are known only when the trip is complete.
 */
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

// Holds the state of one reading. Use it for a single Read, which moves the feed out and leaves
// the id maps filled.
class FeedReader {
public:
    explicit FeedReader(const GtfsSource& source) : m_source(source) {}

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
    int Service(const std::string& id);

    // Only a reference, so the source must outlive the reader. ReadStopTimes may ask it for the
    // same file twice.
    const GtfsSource& m_source;
    GtfsFeed m_feed;
    // In these four maps an index is the size of the feed's vector just before the entry is
    // appended. The vectors must therefore not be reordered or lose entries while the reading goes
    // on.
    std::unordered_map<std::string, int> m_stops;     // stop_id → index
    std::unordered_map<std::string, int> m_routes;    // route_id → index
    std::unordered_map<std::string, int> m_trips;     // trip_id → index
    std::unordered_map<std::string, int> m_services;  // service_id → index
    std::unordered_set<std::string> m_tripsLeftOut;   // trip_ids of trips.txt rows that were left out
};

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
    ReadFile(
        "agency.txt", [&](const GtfsColumns& columns) { name = columns.Optional("agency_name"); },
        [&](const GtfsColumns&, const CsvRow& row) {
            // Agencies without a name add nothing, so the list can be shorter than the file's
            // rows.
            if (!row.Field(name).empty())
                m_feed.agencies.emplace_back(row.Field(name));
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
    int id = -1, name = -1, type = -1, parent = -1, lat = -1, lon = -1, platform = -1;
    // A stop's row may come before that of its station, so the parent can only be looked up after
    // the last row. Entry i belongs to m_feed.stops[i].
    std::vector<std::string> parents;   // parent_station of each stop, resolved once all are read
    std::map<std::string, int> lineOf;  // stop_id → its line, for the message of an id given twice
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
            GtfsStop stop;
            stop.id = GtfsField(file, row, id, "stop_id").Required();
            stop.name = row.Field(name);
            stop.locationType = static_cast<int>(GtfsField(file, row, type, "location_type").Integer(0, 4, 0));
            stop.lat = GtfsField(file, row, lat, "stop_lat").Number();
            stop.lon = GtfsField(file, row, lon, "stop_lon").Number();
            stop.platform = row.Field(platform);
            // The emplace both registers the id and detects a duplicate: its second is false when
            // the id is already there. The index is that of the push_back below, so the first stop
            // gets 0.
            if (!m_stops.emplace(stop.id, static_cast<int>(m_feed.stops.size())).second)
                GtfsField(file, row, id, "stop_id")
                    .Fail(GtfsQuoted(stop.id) + " is already on line " + std::to_string(lineOf[stop.id]));
            // Set only after the duplicate check, whose message needs the line of the earlier row.
            lineOf[stop.id] = row.Line();
            parents.emplace_back(row.Field(parent));
            m_feed.stops.push_back(std::move(stop));
        });
    GtfsLeftOut unknownParent;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i].empty())
            continue;
        const auto it = m_stops.find(parents[i]);
        // A stop that names itself is handled like one with an unknown parent, so no stop becomes
        // its own parent. In both cases parent stays -1.
        if (it == m_stops.end() || static_cast<std::size_t>(it->second) == i) {
            unknownParent.Add(lineOf[m_feed.stops[i].id], parents[i]);
            continue;
        }
        m_feed.stops[i].parent = it->second;
    }
    unknownParent.Report(m_feed.leftOut, "stops.txt, parent_station that stops.txt lacks (the stop is kept "
                                         "without it)");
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
            // An empty field leaves sortOrder without a value, which keeps a route with no order
            // apart from one with the order 0.
            if (!sortOrder.Empty())
                route.sortOrder = sortOrder.Integer(0, INT64_MAX, 0);
            // As with the stops, the index is taken before the push_back, and a failed emplace
            // reveals the duplicate.
            if (!m_routes.emplace(route.id, static_cast<int>(m_feed.routes.size())).second)
                GtfsField(file, row, id, "route_id").Fail(GtfsQuoted(route.id) + " is given twice");
            m_feed.routes.push_back(std::move(route));
        });
}

// Finds a service by its id or adds an empty one, since either calendar file may be the first to
// name it. It returns an index because adding can move the vector's elements.
int FeedReader::Service(const std::string& id)
{
    const auto [it, added] = m_services.emplace(id, static_cast<int>(m_feed.services.size()));
    if (added) {
        GtfsService service;
        service.id = id;
        m_feed.services.push_back(std::move(service));
    }
    return it->second;
}

void FeedReader::ReadCalendar()
{
    const std::string file = "calendar.txt";
    // In the order of GtfsService::weekdays, so that index 0 is Monday in both and one d serves
    // for the column and the flag.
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
            // This reference is valid only until the next Service call, which may grow the vector.
            // It is used within this row alone.
            GtfsService& service =
                m_feed.services[static_cast<std::size_t>(Service(GtfsField(file, row, id, "service_id").Required()))];
            // Service cannot tell a repeated row from a new one, as it returns the existing entry
            // for both; the flag can.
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
            // A service that only this file names is created here. It keeps inCalendar false and
            // the range from day 0 to day -1, which holds no day, so only its exceptions say when
            // it runs.
            GtfsService& service =
                m_feed.services[static_cast<std::size_t>(Service(GtfsField(file, row, id, "service_id").Required()))];
            const int day = GtfsField(file, row, date, "date").Date();
            const int kind = static_cast<int>(GtfsField(file, row, type, "exception_type").RequiredInteger(1, 2));
            // Rows are collected unsorted and with duplicates, which are removed below once all
            // are read.
            service.exceptions.emplace_back(day, kind);
        });
    for (GtfsService& service : m_feed.services) {
        // One exception per day, the last row of the day ruling.
        std::vector<std::pair<int, int>>& exceptions = service.exceptions;
        // Must be stable: within one day the file order has to survive, as it decides which row
        // rules.
        std::stable_sort(exceptions.begin(), exceptions.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, int>> single;
        // An entry is kept only if the next one has another day or there is none. For example
        // (100, 1), (100, 2), (101, 1) becomes (100, 2), (101, 1).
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
            // Ids of left-out rows count too, so a repeated trip_id is a fault even when its first
            // row named an unknown route or service.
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
            // A row is counted once: when both the route and the service are unknown, it is
            // reported under the route.
            if (routeIt == m_routes.end() || serviceIt == m_services.end()) {
                (routeIt == m_routes.end() ? unknownRoute : unknownService)
                    .Add(row.Line(), routeIt == m_routes.end() ? routeId : serviceId);
                // Remembered so that the rows of this trip in stop_times.txt and frequencies.txt
                // are skipped quietly, instead of being reported as naming a trip that trips.txt
                // lacks.
                m_tripsLeftOut.insert(trip.id);
                return;
            }
            trip.route = routeIt->second;
            trip.service = serviceIt->second;
            m_trips.emplace(trip.id, static_cast<int>(m_feed.trips.size()));
            m_feed.trips.push_back(std::move(trip));
        });
    // Held through the conversion: without the slack of its growth.
    m_feed.trips.shrink_to_fit();
    unknownRoute.Report(m_feed.leftOut, "trips.txt, route_id that routes.txt lacks");
    unknownService.Report(m_feed.leftOut, "trips.txt, service_id that neither calendar.txt nor calendar_dates.txt has");
}

// Tries the way that holds the staged rows of one trip at a time, and falls back to holding those
// of all trips. The fallback costs a second pass over the file and more memory, but accepts rows
// in any order.
void FeedReader::ReadStopTimes()
{
    try {
        ReadStopTimes(true);
        return;
    } catch (const RowsNotGrouped&) {
    }
    // The first pass may have completed some trips and set faults. Both must go, because
    // CompleteTrip appends and a fault already set is never replaced.
    for (GtfsTrip& each : m_feed.trips) {
        each.stopTimes = {};
        each.distances = {};
        each.fault.clear();
    }
    ReadStopTimes(false);
}

// Does one pass over the file. Both modes parse and resolve rows alike; they differ in where rows
// are staged and when CompleteTrip runs.
void FeedReader::ReadStopTimes(bool grouped)
{
    const std::string file = "stop_times.txt";
    int trip = -1, stop = -1, sequence = -1, arrival = -1, departure = -1, pickup = -1, dropOff = -1, distance = -1;
    GtfsLeftOut unknownTrip;
    // Grouped: the rows of the trip being read; else the rows of every trip.
    std::vector<std::vector<StagedStopTime>> staged(grouped ? 1 : m_feed.trips.size());
    // Grouped: whether the rows of a trip have already been handed to CompleteTrip. A further row
    // for such a trip shows that the file is not grouped.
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
    // Does nothing before the first known trip. Clearing the staged rows keeps their memory for
    // the next trip.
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
            // Either time column will do. With neither, asking for departure_time as required
            // raises the usual error for a missing column.
            if (arrival < 0 && departure < 0)
                columns.Required("departure_time");
            pickup = columns.Optional("pickup_type");
            dropOff = columns.Optional("drop_off_type");
            distance = columns.Optional("shape_dist_traveled");
        },
        [&](const GtfsColumns&, const CsvRow& row) {
            const GtfsField tripField(file, row, trip, "trip_id");
            // Required is called just to raise its error for an empty field. The value itself is
            // read below as a view, which spares a string for each row.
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
            // After these two steps departure is negative only if both times were missing, which
            // is what CompleteTrip tests.
            if (time.departure < 0)
                time.departure = time.arrival;

            const std::string_view tripId = tripField.Text();
            // The trip changes here, or this is the first row. Otherwise lastTrip still holds and
            // only the position moves on.
            if (!lastSeen || tripId != lastTripId) {
                // Feeds write stop_times.txt mostly in the order of trips.txt.
                const auto next = static_cast<std::size_t>(lastTrip + 1);
                // The guess is checked against the id, so a wrong one costs just a map look-up. At
                // the first row, and after an unknown trip, lastTrip is -1 and the guess is trip
                // 0.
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
            // Such rows leave current as it is, so rows of unknown trips between those of a known
            // trip do not break its group.
            if (lastTrip < 0) {
                if (!m_tripsLeftOut.contains(lastTripId))
                    unknownTrip.Add(row.Line(), tripId);
                return;
            }
            // For rows of trips A, A, B, A: the third completes A, and the fourth completes B,
            // finds A complete already and gives up this pass.
            if (grouped && lastTrip != current) {
                completeCurrent();
                if (complete[static_cast<std::size_t>(lastTrip)])
                    throw RowsNotGrouped();
                current = lastTrip;
            }
            GtfsTrip& owner = m_feed.trips[static_cast<std::size_t>(lastTrip)];
            const std::string_view stopId = stopField.Text();
            // Both the place and the id must match, so a trip with other stops falls through to
            // the map and never gets a wrong stop.
            if (position < stopsBefore.size() && stopsBefore[position].first == stopId) {
                time.stop = stopsBefore[position].second;
            } else {
                const auto stopIt = m_stops.find(std::string(stopId));
                if (stopIt == m_stops.end()) {
                    // Only the first unknown stop is recorded. The row is dropped, but the trip
                    // stays in the feed with its fault and its other stop times.
                    if (owner.fault.empty())
                        owner.fault = "stop_times.txt line " + std::to_string(row.Line()) + " names stop_id " +
                                      GtfsQuoted(stopId) + ", which stops.txt lacks";
                    return;
                }
                time.stop = stopIt->second;
                // A row with an unknown stop stores nothing here, so the position can be past the
                // end by more than one: with one entry, an unknown stop at 1 and a known one at 2
                // resize to 3. The filler has an empty id, which matches no row.
                if (position >= stopsBefore.size())
                    stopsBefore.resize(position + 1);
                stopsBefore[position] = {std::string(stopId), time.stop};
            }
            staged[grouped ? 0 : static_cast<std::size_t>(lastTrip)].push_back(staging);
        });
    // Reached only by a pass that ran to its end, so a pass given up midway adds no lines to the
    // report.
    unknownTrip.Report(m_feed.leftOut, "stop_times.txt, trip_id that trips.txt lacks");
    // The last trip has no following row to trigger its completion. Ungrouped, nothing has been
    // completed yet, so all trips are done here; one without rows just stays empty.
    if (grouped)
        completeCurrent();
    else
        for (std::size_t t = 0; t < m_feed.trips.size(); ++t)
            CompleteTrip(m_feed.trips[t], staged[t]);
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
            // The times and the headway are parsed before the trip is looked up, so a malformed
            // value is an error even in a row that would be left out.
            frequency.start = GtfsField(file, row, start, "start_time").RequiredTime();
            frequency.end = GtfsField(file, row, end, "end_time").RequiredTime();
            // The upper bound, 86400 seconds, keeps the value well within 32 bits, so the cast
            // loses nothing.
            frequency.headway =
                static_cast<std::int32_t>(GtfsField(file, row, headway, "headway_secs").RequiredInteger(1, 24 * 3600));
            const auto it = m_trips.find(tripId);
            if (it == m_trips.end()) {
                if (!m_tripsLeftOut.contains(tripId))
                    unknownTrip.Add(row.Line(), tripId);
                return;
            }
            frequency.trip = it->second;
            m_feed.frequencies.push_back(frequency);
        });
    unknownTrip.Report(m_feed.leftOut, "frequencies.txt, trip_id that trips.txt lacks");
}

GtfsFeed FeedReader::Read()
{
    const bool calendar = m_source.Has("calendar.txt"), calendarDates = m_source.Has("calendar_dates.txt");
    // All missing files are gathered first, so that a single message names them together.
    std::vector<std::string> missing;
    for (const char* file : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
        if (!m_source.Has(file))
            missing.emplace_back(file);
    if (!calendar && !calendarDates)
        missing.emplace_back("calendar.txt or calendar_dates.txt");
    if (!missing.empty()) {
        std::string list;
        // Joins the names with commas and a last "and": three of them read "stops.txt, routes.txt
        // and trips.txt".
        for (std::size_t i = 0; i < missing.size(); ++i)
            list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        throw std::runtime_error("not a GTFS feed that can be converted: " + list +
                                 (missing.size() == 1 ? " is" : " are") +
                                 " missing (it needs stops.txt, routes.txt, trips.txt, stop_times.txt, and "
                                 "calendar.txt or calendar_dates.txt)");
    }
    ReadAgencies();
    ReadFeedInfo();
    ReadStops();
    ReadRoutes();
    if (calendar)
        ReadCalendar();
    if (calendarDates)
        ReadCalendarDates();
    // Needs the routes and both calendars done, since it looks up their ids and leaves out trips
    // that name others.
    ReadTrips();
    // Needs the final list of trips: it sizes its tables by that list and stores results by trip
    // index.
    ReadStopTimes();
    ReadFrequencies();
    // A member is not moved by a plain return, so the move is spelled out to avoid copying the
    // whole feed.
    return std::move(m_feed);
}

}  // namespace

GtfsFeed ReadGtfsFeed(const GtfsSource& source)
{
    try {
        return FeedReader(source).Read();
    } catch (const std::runtime_error& error) {
        // The source's own errors name the feed already.
        const std::string what = error.what();
        // Checking for the prefix keeps the name from appearing twice. The bare throw passes the
        // original exception on with its type, while other errors become a new runtime_error with
        // the name in front.
        if (what.starts_with(source.Name() + ": "))
            throw;
        throw std::runtime_error(source.Name() + ": " + what);
    }
}
