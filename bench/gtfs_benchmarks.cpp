// The GTFS conversion as a user runs it: `trbdat gtfs` in a fresh process on
// generated feeds of 1, 2, 5 and 10 million stop times, with the feed's files
// in the page cache (GtfsConvert/trbdat/<stop times>) and out of it
// (GtfsConvert/trbdat_cold/<stop times>). The counters: us_per_stop_time,
// peak_MB (the child's largest resident size) and load_1min (the machine's
// load average as the run ends).
//
// GtfsConvert/trbdat_unused_stops/128: the same on a zip file whose stops.txt
// holds 128 MiB of stops that no trip uses beside a feed of one trip, which
// the conversion must not keep (peak_MB again).
//
// A feed is one generated city of about a million stop times, like a real
// bus network of one town (3,000 stops in pairs across the street, 130 routes
// in both directions, short workings, three services), repeated with new ids
// and names of its own as many times as the size asks, the last copy cut
// where the size is reached.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef TRB_BENCH_ZIP
#include <zip.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchmarks.h"

namespace {

constexpr int kPlaces = 1500;        // places of a city, each two stops across the street
constexpr int kRoutes = 130;         // routes of a city
constexpr int kGrid = 40;            // places to a row of the city's grid
constexpr double kGridStep = 0.004;  // degrees between neighbouring places (about 300-450 m)

const std::array<const char*, 24> kStreets = {"Kwiatowa",
                                              "Lipowa",
                                              "Polna",
                                              "Le\xc5\x9bna",
                                              "S\xc5\x82oneczna",
                                              "Kr\xc3\xb3tka",
                                              "Szkolna",
                                              "Ogrodowa",
                                              "Parkowa",
                                              "Brzozowa",
                                              "Kolejowa",
                                              "\xc5\x81\xc4\x85kowa",
                                              "Zielona",
                                              "Sportowa",
                                              "Klonowa",
                                              "Graniczna",
                                              "Mickiewicza",
                                              "Ko\xc5\x9b"
                                              "ciuszki",
                                              "Rynek",
                                              "Dworzec",
                                              "Osiedle",
                                              "Szpital",
                                              "Cmentarz",
                                              "Plac Wolno\xc5\x9b"
                                              "ci"};
const std::array<const char*, 10> kTowns = {"Borowo", "Lipno", "Zalesie",  "Olszyny", "Grabowo",
                                            "Rudka",  "Wola",  "Kamionka", "Lubin",   "Jasno"};

// One route of the city: its places in order and the minutes between them.
struct Route {
    std::vector<int> places;
    std::vector<int> minutes;  // minutes from the stop before; minutes[0] is 0
    int headway = 10;          // working days, minutes
};

std::vector<Route> CityRoutes()
{
    std::mt19937 random(18);
    std::vector<Route> routes(kRoutes);
    for (int r = 0; r < kRoutes; ++r) {
        Route& route = routes[static_cast<std::size_t>(r)];
        const int length = 20 + r % 25;
        // A walk over the grid, never back to a place it has passed.
        int place = static_cast<int>(random() % kPlaces);
        std::vector<bool> passed(kPlaces);
        while (static_cast<int>(route.places.size()) < length) {
            passed[static_cast<std::size_t>(place)] = true;
            route.places.push_back(place);
            route.minutes.push_back(route.places.size() == 1 ? 0 : 1 + static_cast<int>(random() % 3));
            for (int tries = 0; tries < 8; ++tries) {
                static constexpr std::array<int, 4> kSteps = {1, -1, kGrid, -kGrid};
                const int next = place + kSteps[random() % 4];
                if (next >= 0 && next < kPlaces && !passed[static_cast<std::size_t>(next)]) {
                    place = next;
                    break;
                }
                if (tries == 7)
                    place = static_cast<int>(random() % kPlaces);
            }
        }
        route.headway = 6 + r % 20;
    }
    return routes;
}

// Buffered writing of one file.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (!m_file)
            throw std::runtime_error("cannot write " + path.string());
    }
    ~FileWriter()
    {
        Flush();
        std::fclose(m_file);
    }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    FileWriter& operator<<(const std::string& text)
    {
        m_buffer += text;
        if (m_buffer.size() > (1 << 20))
            Flush();
        return *this;
    }

private:
    void Flush()
    {
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        m_buffer.clear();
    }

    std::FILE* m_file;
    std::string m_buffer;
};

std::string Clock(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace

void WriteGtfsFeed(long stopTimes, const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    const std::vector<Route> routes = CityRoutes();
    std::ofstream(dir / "agency.txt") << "agency_id,agency_name,agency_url,agency_timezone\n"
                                         "A,Komunikacja Miejska,https://example.org,Europe/Warsaw\n";
    std::ofstream(dir / "calendar.txt")
        << "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
           "WD,1,1,1,1,1,0,0,20240101,20241231\nSA,0,0,0,0,0,1,0,20240101,20241231\n"
           "SU,0,0,0,0,0,0,1,20240101,20241231\n";
    FileWriter stopsFile(dir / "stops.txt"), routesFile(dir / "routes.txt"), tripsFile(dir / "trips.txt"),
        timesFile(dir / "stop_times.txt");
    stopsFile << "stop_id,stop_name,stop_lat,stop_lon\n";
    routesFile << "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    tripsFile << "route_id,service_id,trip_id,trip_headsign,direction_id\n";
    timesFile << "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type,"
                 "shape_dist_traveled\n";

    long written = 0;
    for (int copy = 0; written < stopTimes; ++copy) {
        const std::string k = "k" + std::to_string(copy) + "_";
        const std::string town =
            std::string(kTowns[static_cast<std::size_t>(copy) % kTowns.size()]) +
            (copy < static_cast<int>(kTowns.size()) ? "" : " " + std::to_string(copy / kTowns.size() + 1));
        std::vector<std::string> names(kPlaces);
        for (int p = 0; p < kPlaces; ++p) {
            const auto place = static_cast<std::size_t>(p);
            names[place] =
                town + ", " + kStreets[place % kStreets.size()] + " " + std::to_string(place / kStreets.size() + 1);
            const double lat = 50.0 + 0.5 * copy + kGridStep * (p / kGrid);
            const double lon = 19.0 + kGridStep * (p % kGrid);
            char where[64];
            // The two stops of a place, 30 m apart.
            for (int side = 0; side < 2; ++side) {
                std::snprintf(where, sizeof where, "%.6f,%.6f", lat + side * 0.00027, lon);
                stopsFile << k + "s" + std::to_string(2 * p + side) + ",\"" + names[place] + "\"," + where + "\n";
            }
        }
        for (int r = 0; r < kRoutes && written < stopTimes; ++r) {
            const Route& route = routes[static_cast<std::size_t>(r)];
            const std::string routeId = k + "r" + std::to_string(r);
            routesFile << routeId + ",A," + std::to_string(r + 1) + ",,3\n";
            const std::array<std::pair<const char*, int>, 3> services = {
                {{"WD", route.headway}, {"SA", route.headway * 2}, {"SU", route.headway * 3}}};
            for (int direction = 0; direction < 2; ++direction) {
                std::vector<int> places = route.places, minutes = route.minutes;
                if (direction == 1) {
                    std::reverse(places.begin(), places.end());
                    std::rotate(minutes.begin(), minutes.begin() + 1, minutes.end());
                    std::reverse(minutes.begin(), minutes.end());
                }
                for (const auto& [service, headway] : services) {
                    int trip = 0;
                    for (int start = 5 * 3600; start <= 23 * 3600 + 59 * 60 && written < stopTimes;
                         start += headway * 60, ++trip) {
                        // Every fifth run a short working, five stops short of the end.
                        const std::size_t length = places.size() - (trip % 5 == 4 ? 5 : 0);
                        const std::string tripId =
                            routeId + "d" + std::to_string(direction) + service + "t" + std::to_string(trip);
                        tripsFile << routeId + "," + service + "," + tripId + ",\"" +
                                         names[static_cast<std::size_t>(places[length - 1])] + "\"," +
                                         std::to_string(direction) + "\n";
                        int time = start;
                        for (std::size_t i = 0; i < length; ++i) {
                            time += minutes[i] * 60;
                            const std::string clock = Clock(time);
                            // A dwell of half a minute at every tenth stop.
                            const std::string leave = i % 10 == 9 ? Clock(time + 30) : clock;
                            char distance[32];
                            std::snprintf(distance, sizeof distance, "%.3f", 0.4 * static_cast<double>(i));
                            timesFile << tripId + "," + clock + "," + leave + "," + k + "s" +
                                             std::to_string(2 * places[i] + direction) + "," + std::to_string(i + 1) +
                                             "," + (i + 1 == length ? "1" : "0") + "," + (i == 0 ? "1" : "0") + "," +
                                             distance + "\n";
                        }
                        written += static_cast<long>(length);
                    }
                }
            }
        }
    }
}

namespace {

std::vector<std::filesystem::path>& Feeds()
{
    static std::vector<std::filesystem::path> feeds;
    return feeds;
}

std::map<long, std::filesystem::path>& FeedOfSize()
{
    static std::map<long, std::filesystem::path> feeds;
    return feeds;
}

std::filesystem::path NewTempDir()
{
    std::random_device random;
    for (;;) {
        auto path = std::filesystem::temp_directory_path() / ("trb-bench-gtfs-" + std::to_string(random()));
        if (std::filesystem::create_directory(path))
            return path;
    }
}

const std::filesystem::path& FeedOf(long stopTimes)
{
    std::filesystem::path& dir = FeedOfSize()[stopTimes];
    if (dir.empty()) {
        dir = NewTempDir();
        Feeds().push_back(dir);
        WriteGtfsFeed(stopTimes, dir / "feed");
    }
    return dir;
}

std::string Trbdat()
{
    if (const char* given = std::getenv("TRB_BENCH_TRBDAT"))
        return given;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tools/trbdat")).toStdString();
}

// Drops the feed's files from the page cache, so that the child reads them
// from the disk as a first conversion does; written back first, as only
// clean pages can be dropped. Other files' pages stay.
void DropFromCache(const std::filesystem::path& feed)
{
    for (const auto& entry : std::filesystem::directory_iterator(feed)) {
        const int fd = open(entry.path().c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// What a run of trbdat took: its time and its peak resident memory.
struct ChildRun {
    bool succeeded = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs `trbdat gtfs FEED -o OUT --week 2024-09-02` in a child process, its
// report going nowhere: the measurement is of the conversion. The child's
// peak counts the benchmark's own resident pages at the fork (a forked child
// maps them until its exec), so it is an upper bound: large buffers of the
// benchmark are freed before. (posix_spawn would be worse: its child shares
// the benchmark's memory until the exec, and the kernel counts the
// benchmark's own peak as the child's.)
ChildRun RunTrbdat(const std::string& trbdat, const std::string& feed, const std::string& out)
{
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl(trbdat.c_str(), trbdat.c_str(), "gtfs", feed.c_str(), "-o", out.c_str(), "--week", "2024-09-02",
              static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.succeeded = true;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// `cold`: the feed's files out of the page cache at the start of each run.
void GtfsConvert(benchmark::State& state, long stopTimes, bool cold)
{
    const std::filesystem::path& dir = FeedOf(stopTimes);
    const std::string trbdat = Trbdat(), feed = (dir / "feed").string(), out = (dir / "out").string();
    for (auto _ : state) {
        if (cold)
            DropFromCache(dir / "feed");
        const ChildRun run = RunTrbdat(trbdat, feed, out);
        if (!run.succeeded) {
            state.SkipWithError(("trbdat gtfs failed: " + trbdat).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        double load[1] = {0};
        getloadavg(load, 1);
        state.counters["us_per_stop_time"] = run.seconds * 1e6 / static_cast<double>(stopTimes);
        state.counters["peak_MB"] = run.peakMegabytes;
        state.counters["load_1min"] = load[0];
    }
}

#ifdef TRB_BENCH_ZIP
// A zip file of a feed of one trip over two stops whose stops.txt holds
// `mebibytes` MiB of stops more, which no trip uses.
void WriteFeedWithUnusedStops(int mebibytes, const std::filesystem::path& zipPath)
{
    std::map<std::string, std::string> files = {
        {"agency.txt", "agency_id,agency_name,agency_url,agency_timezone\nA,Komunikacja,https://example.org,"
                       "Europe/Warsaw\n"},
        {"routes.txt", "route_id,route_short_name,route_type\nR1,1,3\n"},
        {"trips.txt", "route_id,service_id,trip_id\nR1,WD,T1\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                           "T1,08:00:00,08:00:00,S1,1\nT1,08:03:00,08:03:00,S2,2\n"},
        {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                         "WD,1,1,1,1,1,0,0,20240101,20241231\n"},
    };
    std::string& stops = files["stops.txt"];
    stops = "stop_id,stop_name,stop_lat,stop_lon\nS1,Rynek,52.000000,21.000000\nS2,Polna,52.010000,21.000000\n";
    const std::size_t size = static_cast<std::size_t>(mebibytes) << 20;
    stops.reserve(size + 128);
    char row[128];
    for (long i = 0; stops.size() < size; ++i) {
        const int length =
            std::snprintf(row, sizeof row, "U%ld,Przystanek %ld,%.6f,%.6f\n", i, i,
                          50.0 + static_cast<double>(i % 100000) * 1e-5, 19.0 + static_cast<double>(i % 77777) * 1e-5);
        stops.append(row, static_cast<std::size_t>(length));
    }
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + zipPath.string());
    for (const auto& [name, text] : files) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + zipPath.string());
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + zipPath.string());
    }
}

void GtfsConvertUnusedStops(benchmark::State& state, int mebibytes)
{
    const std::filesystem::path dir = NewTempDir();
    Feeds().push_back(dir);
    WriteFeedWithUnusedStops(mebibytes, dir / "feed.zip");
    const std::string trbdat = Trbdat();
    for (auto _ : state) {
        const ChildRun run = RunTrbdat(trbdat, (dir / "feed.zip").string(), (dir / "out").string());
        if (!run.succeeded) {
            state.SkipWithError(("trbdat gtfs failed: " + trbdat).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["zip_MB"] = static_cast<double>(std::filesystem::file_size(dir / "feed.zip")) / 1e6;
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}
#endif

}  // namespace

void RegisterGtfsBenchmarks(const std::vector<long>& sizes)
{
    for (const long stopTimes : sizes)
        for (const bool cold : {false, true})
            benchmark::RegisterBenchmark(
                BenchmarkName("GtfsConvert", cold ? "trbdat_cold" : "trbdat", static_cast<int>(stopTimes)).c_str(),
                [stopTimes, cold](benchmark::State& state) { GtfsConvert(state, stopTimes, cold); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
#ifdef TRB_BENCH_ZIP
    constexpr int kUnusedMebibytes = 128;
    benchmark::RegisterBenchmark(BenchmarkName("GtfsConvert", "trbdat_unused_stops", kUnusedMebibytes).c_str(),
                                 [](benchmark::State& state) { GtfsConvertUnusedStops(state, kUnusedMebibytes); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#endif
}

void RemoveGtfsFeeds()
{
    for (const std::filesystem::path& dir : Feeds()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Feeds().clear();
    FeedOfSize().clear();
}
