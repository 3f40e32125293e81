/*
 * Turns a feed described in a test into GTFS texts, and checks converted timetable files against
 * that same description. Files() renders the fixture as CSV, which GtfsFiles writes to a folder or
 * a zip. On the way back, ReadBackDepartures walks l.dat and p.dat, and ExpectShownAsInFeed
 * compares the result with times worked out directly from the fixture's trips. Files() and
 * DayTypes() both interpret the services' weekday sets and holiday flags, so a change to one
 * meaning has to reach both.
 */
#include "tests/support/gtfs_fixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "gtfs/gtfs_calendar.h"
#include "text/cp1250.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

namespace {

std::string Csv(const std::string& field)
{
    // Only a field with a comma, quote or line break needs quoting; inner quotes are doubled, so
    // say "b" becomes "say ""b""".
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Row(const std::vector<std::string>& fields)
{
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i)
        row += (i ? "," : "") + Csv(fields[i]);
    return row + "\n";
}

// Hours are not wrapped at 24, so a time past midnight stays on its service day: 90600 seconds
// give 25:10:00.
std::string TimeText(std::int32_t seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

// Counted like FixtureService::weekdays, from 0 for Monday. It has to change together with
// kHoliday and the date written to calendar_dates.txt.
constexpr int kHolidayWeekday = 4;  // 2024-11-01 is a Friday

}  // namespace

// Converts metres to degrees on a sphere. A degree of longitude is shortened by the cosine of the
// latitude, to about 68458 metres at 52 degrees; that cosine is fixed, so offsets should stay
// small. For example, 111.195 metres north gives 52.0010000, and seven decimals round to about a
// centimetre.
FixtureStop StopAt(std::string id, std::string name, double north, double east, std::string parent)
{
    constexpr double kMetresPerDegree = 111195;  // along a meridian
    constexpr double kLat = 52, kLon = 21;
    FixtureStop stop(std::move(id), std::move(name), std::move(parent));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7f", kLat + north / kMetresPerDegree);
    stop.lat = buffer;
    std::snprintf(buffer, sizeof buffer, "%.7f",
                  kLon + east / (kMetresPerDegree * std::cos(kLat * 3.14159265358979 / 180)));
    stop.lon = buffer;
    return stop;
}

std::int32_t T(int hours, int minutes, int seconds)
{
    return hours * 3600 + minutes * 60 + seconds;
}

void GtfsFiles::WriteFolder(const std::filesystem::path& folder) const
{
    std::filesystem::create_directories(folder);
    // Binary mode keeps the stream from translating the LF line ends.
    for (const auto& [name, text] : files)
        std::ofstream(folder / name, std::ios::binary) << text;
}

void GtfsFiles::WriteZip(const std::filesystem::path& zip, const std::string& folderInside) const
{
    int error = 0;
    // ZIP_TRUNCATE discards the entries of an existing file, so the archive holds just this feed.
    zip_t* archive = zip_open(zip.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + zip.string());
    for (const auto& [name, text] : files) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        // The folder is joined as plain text, so its trailing slash has to be part of the
        // argument.
        if (!source || zip_file_add(archive, (folderInside + name).c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // The archive takes over a source only when zip_file_add succeeds; after a failure it
            // is still ours to free.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + zip.string());
        }
    }
    // The texts must live until the archive is written, which happens here.
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded to release it.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + zip.string());
    }
}

FixtureTrip& GtfsFixture::AddTrip(const std::string& id, const std::string& route, const std::string& service,
                                  int direction, const std::vector<std::string>& stopIds, std::int32_t start,
                                  int minutes)
{
    // The returned reference points into trips, so a later AddTrip may invalidate it; set further
    // fields such as wheelchair before adding another trip.
    FixtureTrip& trip = trips.emplace_back();
    trip.id = id;
    trip.route = route;
    trip.service = service;
    trip.direction = direction;
    // From 8:00 with a step of 3 minutes, the third stop gets 28800 + 2 * 3 * 60 = 29160 seconds,
    // which is 8:06.
    for (std::size_t i = 0; i < stopIds.size(); ++i)
        trip.times.emplace_back(stopIds[i], start + static_cast<std::int32_t>(i) * minutes * 60);
    return trip;
}

GtfsFiles GtfsFixture::Files() const
{
    GtfsFiles result;
    result.files["agency.txt"] = Row({"agency_id", "agency_name", "agency_url", "agency_timezone"}) +
                                 Row({"A", "Tarnel Bus", "https://example.org", "Europe/Warsaw"});
    // References into a std::map survive later insertions, so this text and the ones below can be
    // extended while other files are added.
    std::string& stopsText = result.files["stops.txt"] =
        Row({"stop_id", "stop_name", "location_type", "parent_station", "stop_lat", "stop_lon", "platform_code"});
    for (const FixtureStop& stop : stops)
        stopsText += Row(
            {stop.id, stop.name, std::to_string(stop.locationType), stop.parent, stop.lat, stop.lon, stop.platform});
    std::string& routesText = result.files["routes.txt"] =
        Row({"route_id", "agency_id", "route_short_name", "route_long_name", "route_type"});
    for (const auto& [id, name] : routes)
        routesText += Row({id, "A", name, "", "3"});
    std::string& tripsText = result.files["trips.txt"] =
        Row({"route_id", "service_id", "trip_id", "trip_headsign", "direction_id", "wheelchair_accessible"});
    std::string& timesText = result.files["stop_times.txt"] =
        Row({"trip_id", "arrival_time", "departure_time", "stop_id", "stop_sequence"});
    for (const FixtureTrip& trip : trips) {
        // A negative direction becomes an empty field, the feed's way of not giving one.
        tripsText += Row({trip.route, trip.service, trip.id, trip.headsign,
                          trip.direction < 0 ? "" : std::to_string(trip.direction), std::to_string(trip.wheelchair)});
        // Arrival and departure are the same time, and stop_sequence counts from 1.
        for (std::size_t i = 0; i < trip.times.size(); ++i)
            timesText += Row({trip.id, TimeText(trip.times[i].second), TimeText(trip.times[i].second),
                              trip.times[i].first, std::to_string(i + 1)});
    }
    std::string& calendar = result.files["calendar.txt"] =
        Row({"service_id", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "start_date",
             "end_date"});
    std::string& dates = result.files["calendar_dates.txt"] = Row({"service_id", "date", "exception_type"});
    for (const FixtureService& service : services) {
        std::vector<std::string> row = {service.id};
        for (int d = 0; d < 7; ++d)
            row.push_back(service.weekdays.contains(d) ? "1" : "0");
        row.push_back("20240101");
        row.push_back("20241231");
        calendar += Row(row);
        const bool byWeekday = service.weekdays.contains(kHolidayWeekday);
        // An exception is needed only where the weekday rule gives the wrong answer for the
        // holiday, a Friday. Of the default services, WD would run and gets 2 (removed), SU would
        // not and gets 1 (added), and SA needs no row.
        if (byWeekday != service.holiday)
            dates += Row({service.id, "20241101", service.holiday ? "1" : "2"});
    }
    return result;
}

GtfsOptions GtfsFixture::Options() const
{
    GtfsOptions options;
    options.week = ParseDate(kWeek);
    options.holiday = ParseDate(kHoliday);
    return options;
}

std::set<int> GtfsFixture::DayTypes(const FixtureTrip& trip) const
{
    std::set<int> days;
    for (const FixtureService& service : services) {
        if (service.id != trip.service)
            continue;
        // Monday to Friday collapse into day type 0, Saturday is 1 and Sunday 2; the holiday adds
        // 3. SU therefore gives {2, 3}, and a trip with an unknown service gives an empty set.
        for (const int d : service.weekdays)
            days.insert(d < 5 ? 0 : d == 5 ? 1 : 2);
        if (service.holiday)
            days.insert(3);
    }
    return days;
}

ShownDepartures ReadBackDepartures(const std::filesystem::path& directory)
{
    ShownDepartures shown;
    const TPlik plik((directory / "l.dat").string(), (directory / "p.dat").string());
    TLinia linia(plik);
    LineRecord record;
    // Records are read from number 1 upwards until one is not found, which ends the walk.
    for (int n = 1; plik.ReadLineRecord(n, record) == TPlik::ResultFound; ++n) {
        linia.LoadLine(record.LineNumber());
        // A set, because a route may pass a stop several times: the occurrence loop below covers
        // each passage, and visiting the stop again would count its departures twice.
        std::set<std::int32_t> stops;
        for (int p = 0; p < kMaxRouteStops && record.RouteStop(p) != kEndOfList; ++p)
            stops.insert(record.RouteStop(p));
        for (const std::int32_t stop : stops) {
            linia.SetStop(stop);
            const std::string name = linia.StopRecordData().Name();
            for (int occurrence = 1; occurrence <= linia.CountOccurrences(); ++occurrence) {
                int variant = -1;
                RouteListingInfo info;
                // Called for its effect on linia: it moves to this occurrence, whose departures
                // are read next, and info is not used.
                linia.RouteListing(variant, occurrence, info);
                for (DayType day = 0; day < kDayTypeCount; ++day)
                    for (const HourEntry& entry : linia.Departures(day))
                        shown[{record.LineNumber(), name, day}].push_back(entry.hour * 60 + entry.minute);
            }
        }
    }
    return shown;
}

void ExpectShownAsInFeed(const GtfsFixture& fixture, const GtfsConversion& conversion,
                         const std::filesystem::path& directory)
{
    using Key = std::tuple<std::string, std::string, int>;  // route_id, stop name, day type
    std::map<Key, std::vector<std::int32_t>> expected;      // seconds of the day
    std::map<std::int32_t, std::string> nameOf;             // stop number → its record's name
    for (const StopData& stop : conversion.network.stops)
        nameOf[stop.number] = stop.name;
    // A stop without a record gets a key of its own, so its times surface as a count mismatch
    // instead of vanishing from the comparison.
    const auto recordName = [&](const std::string& stopId) {
        const auto it = conversion.stopNumbers.find(stopId);
        return it == conversion.stopNumbers.end() ? std::string("(no record) ") + stopId : nameOf[it->second];
    };
    std::set<std::tuple<std::string, int, std::vector<std::pair<std::string, std::int32_t>>, int>> seen;
    for (const FixtureTrip& trip : fixture.trips)
        for (const int day : fixture.DayTypes(trip)) {
            // Trips that agree in route, times and wheelchair value count once per day type. Two
            // equal 8:00 trips give one departure, but two if their wheelchair values differ.
            if (!seen.insert({trip.route, day, trip.times, trip.wheelchair}).second)
                continue;
            // Shown times are minutes of the day, so 25:10:00 (90600 seconds) is expected as 4200,
            // or 1:10, still under the day type of its service.
            for (const auto& [stop, seconds] : trip.times)
                expected[{trip.route, recordName(stop), day}].push_back(seconds % (24 * 3600));
        }

    std::map<std::int32_t, std::string> routeOf;  // line number → route_id
    for (const auto& [route, lines] : conversion.report.linesOfRoute)
        for (const std::int32_t line : lines)
            routeOf[line] = route;
    std::map<Key, std::vector<std::int32_t>> shown;  // minutes of the day
    for (const auto& [key, minutes] : ReadBackDepartures(directory)) {
        ASSERT_TRUE(routeOf.contains(std::get<0>(key))) << "line " << std::get<0>(key);
        // One route may have been split into several lines; their departures are pooled here,
        // since the feed side knows only the route.
        auto& all = shown[{routeOf[std::get<0>(key)], std::get<1>(key), std::get<2>(key)}];
        all.insert(all.end(), minutes.begin(), minutes.end());
    }

    // Keys of both sides are united so that departures missing from the program and departures it
    // shows in excess are both caught; the absent side becomes an empty list.
    std::set<Key> keys;
    for (const auto& [key, times] : expected)
        keys.insert(key);
    for (const auto& [key, times] : shown)
        keys.insert(key);
    const std::int32_t allowed = conversion.report.largestDifferenceSeconds;
    for (const Key& key : keys) {
        SCOPED_TRACE("route " + std::get<0>(key) + ", stop \"" + Utf8FromCp1250(std::get<1>(key)) + "\", day type " +
                     std::to_string(std::get<2>(key)));
        std::vector<std::int32_t> feed = expected[key], program = shown[key];
        std::sort(feed.begin(), feed.end());
        std::sort(program.begin(), program.end());
        // Equal sizes are required before the lists are indexed in parallel; a mismatch leaves the
        // function, so the remaining keys go unchecked.
        ASSERT_EQ(program.size(), feed.size());
        for (std::size_t i = 0; i < feed.size(); ++i) {
            std::int32_t difference = std::abs(program[i] * 60 - feed[i]);
            // Measures around midnight: 0:00 shown for 23:59:30 differs by 86370 seconds, which
            // folds to 30.
            difference = std::min(difference, 24 * 3600 - difference);
            EXPECT_LE(difference, allowed) << "shown " << program[i] / 60 << ":" << program[i] % 60 << ", feed "
                                           << feed[i] / 3600 << ":" << feed[i] / 60 % 60 << ":" << feed[i] % 60;
        }
    }
}

GtfsFiles SmallFeed()
{
    GtfsFixture fixture;
    fixture.stops = {{"S1", "Rynek"}, {"S2", "Polna"}};
    fixture.routes = {{"R1", "1"}};
    // WD is one of the fixture's default services; the default step puts the trip at S2 at 8:03.
    fixture.AddTrip("T1", "R1", "WD", 0, {"S1", "S2"}, T(8, 0));
    return fixture.Files();
}
