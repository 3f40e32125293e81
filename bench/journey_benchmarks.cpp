// The journey search and the departure board on connected cities
// (bench/connected_city.h) of 10,000 and 100,000 stops, named
// Journey.<question>/<reader>/<stops>:
//
// - project: the library (journey/); leaveAt3 and leaveAt5 (up to 3 and 5
//   changes), arriveBy3 and arriveBy5, window2h (every journey leaving in
//   two hours, up to 3 changes), board99 (the next 20 departures within an
//   hour from the centre, a stop of 99 line records), build (the runs from
//   the files, and the riding bounds that searches of more changes build at
//   their first query: bounds_ms, bounds_MB);
// - scan: a plain connection scan over every connection of the day from the
//   query's time on, without any pruning (earliest arrival, any number of
//   changes), and for the board every connection of the hour, filtered;
// - fresh: a child process per sample that opens the files, builds the runs
//   and answers its first query cold, then more warm.
//
// Each query measurement times --trb_journey_queries random queries (the
// scan a tenth of them), random stop pairs and times from 6:00 to 20:00 of
// a working day, the same sequence for both readers, one at a time on one
// core, and reports their median and 99th percentile (median_ms, p99_ms)
// with the load average (load).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/benchmarks.h"
#include "bench/connected_city.h"
#include "journey/board.h"
#include "journey/bounds.h"
#include "journey/search.h"

using namespace Qt::StringLiterals;

namespace {

int g_queries = 1000;  // queries per measurement (--trb_journey_queries)

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double LoadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// A plain connection scan: every ride between two consecutive calls of a
// run, sorted by departure.
class ConnectionScan {
public:
    explicit ConnectionScan(const JourneyRuns& runs)
    {
        std::uint32_t trip = 0;
        for (const JourneyRuns::Line& line : runs.Lines())
            for (std::uint32_t g = line.firstGroup[0]; g < line.firstGroup[1]; ++g) {
                const JourneyRuns::Group& group = runs.Groups()[g];
                const std::int32_t* offsets = runs.Offsets().data() + line.firstOffset + group.variant * line.positions;
                for (std::uint32_t r = 0; r < group.runCount; ++r, ++trip) {
                    const std::int32_t departure = runs.Runs()[group.firstRun + r].departure;
                    int last = -1;
                    for (int p = 0; p < line.positions; ++p) {
                        if (offsets[p] < 0)
                            continue;
                        if (last >= 0)
                            m_connections.push_back(
                                {static_cast<std::int16_t>(departure + offsets[last]),
                                 static_cast<std::int16_t>(departure + offsets[p]),
                                 runs.PositionStops()[line.firstPosition + static_cast<std::uint32_t>(last)],
                                 runs.PositionStops()[line.firstPosition + static_cast<std::uint32_t>(p)], trip});
                        last = p;
                    }
                }
            }
        std::sort(m_connections.begin(), m_connections.end(),
                  [](const Connection& a, const Connection& b) { return a.departure < b.departure; });
        m_reached.assign(trip, false);
        m_arrival.assign(runs.StopCount(), kNever);
    }

    // The earliest arrival at `to`, any number of changes, `change` minutes each.
    std::int32_t EarliestArrival(std::uint32_t from, std::uint32_t to, std::int32_t time, int change)
    {
        std::fill(m_reached.begin(), m_reached.end(), false);
        std::fill(m_arrival.begin(), m_arrival.end(), kNever);
        m_arrival[from] = time - change;  // no change at the start
        auto c = std::lower_bound(m_connections.begin(), m_connections.end(), time,
                                  [](const Connection& x, std::int32_t t) { return x.departure < t; });
        for (; c != m_connections.end(); ++c) {
            if (!m_reached[c->trip]) {
                if (m_arrival[c->from] == kNever || m_arrival[c->from] + change > c->departure)
                    continue;
                m_reached[c->trip] = true;
            }
            if (c->arrival < m_arrival[c->to])
                m_arrival[c->to] = c->arrival;
        }
        return m_arrival[to];
    }

    // The rides leaving the stop in [from, until], by time.
    std::size_t Board(std::uint32_t stop, std::int32_t from, std::int32_t until, std::vector<std::int32_t>& out) const
    {
        out.clear();
        auto c = std::lower_bound(m_connections.begin(), m_connections.end(), from,
                                  [](const Connection& x, std::int32_t t) { return x.departure < t; });
        for (; c != m_connections.end() && c->departure <= until; ++c)
            if (c->from == stop)
                out.push_back(c->departure);
        return out.size();
    }

    std::size_t Count() const { return m_connections.size(); }

private:
    static constexpr std::int32_t kNever = 1 << 30;
    struct Connection {
        std::int16_t departure;
        std::int16_t arrival;
        std::uint32_t from;
        std::uint32_t to;
        std::uint32_t trip;
    };
    std::vector<Connection> m_connections;
    std::vector<bool> m_reached;          // trip -> boarded
    std::vector<std::int32_t> m_arrival;  // stop -> earliest arrival
};

struct JourneyCity {
    int stops = 0;
    std::filesystem::path dir;
    std::int32_t centre = 0;
    std::unique_ptr<TPlik> plik;
    std::shared_ptr<const JourneyRuns> runs;
    std::unique_ptr<ConnectionScan> scan;
};

std::map<int, std::unique_ptr<JourneyCity>>& Cities()
{
    static std::map<int, std::unique_ptr<JourneyCity>> cities;  // stop count -> its city
    return cities;
}

JourneyCity& CityFor(int stops)
{
    std::unique_ptr<JourneyCity>& city = Cities()[stops];
    if (city)
        return *city;
    city = std::make_unique<JourneyCity>();
    city->stops = stops;
    std::random_device random;
    do
        city->dir = std::filesystem::temp_directory_path() / ("trb-bench-journey-" + std::to_string(random()));
    while (!std::filesystem::create_directory(city->dir));
    {
        const ConnectedCity made = MakeConnectedCity(stops);
        WriteNetwork(made.network, city->dir);
        city->centre = made.centre;
    }
    city->plik = std::make_unique<TPlik>((city->dir / "l.dat").string(), (city->dir / "p.dat").string());
    city->runs = JourneyRuns::Build(*city->plik);
    return *city;
}

ConnectionScan& ScanFor(JourneyCity& city)
{
    if (!city.scan)
        city.scan = std::make_unique<ConnectionScan>(*city.runs);
    return *city.scan;
}

// The random queries: stop pairs and times, the same sequence for every reader.
struct Queries {
    explicit Queries(int stops) : random(static_cast<unsigned>(stops)), stopCount(stops) {}
    std::mt19937 random;
    int stopCount;

    JourneyQuery Next(std::int32_t& time)
    {
        JourneyQuery query;
        query.from = std::uniform_int_distribution<int>(1, stopCount)(random);
        do
            query.to = std::uniform_int_distribution<int>(1, stopCount)(random);
        while (query.to == query.from);
        time = std::uniform_int_distribution<int>(6 * 60, 20 * 60)(random);
        return query;
    }
};

double Percentile(std::vector<double> samples, double q)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
}

void Report(benchmark::State& state, const std::vector<double>& samples, long found)
{
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["found"] = samples.empty() ? 0 : static_cast<double>(found) / static_cast<double>(samples.size());
    state.counters["load"] = LoadAverage();
}

enum class Question { LeaveAt3, LeaveAt5, ArriveBy3, ArriveBy5, Window2h };

void Search(benchmark::State& state, int stops, Question question)
{
    JourneyCity& city = CityFor(stops);
    JourneySearch search(city.runs);
    Queries queries(stops);
    std::vector<double> samples;
    long found = 0;
    const bool five = question == Question::LeaveAt5 || question == Question::ArriveBy5;
    // Searches of more than 3 changes build the bounds at their first query
    // (the build benchmark times that); these time the queries after it.
    if (five)
        city.runs->Bounds();
    for (auto _ : state) {
        std::int32_t time = 0;
        JourneyQuery query = queries.Next(time);
        query.maxChanges = five ? 5 : 3;
        const auto start = Clock::now();
        JourneyAnswer answer;
        switch (question) {
        case Question::LeaveAt3:
        case Question::LeaveAt5: answer = search.LeaveAt(query, time); break;
        case Question::ArriveBy3:
        case Question::ArriveBy5: answer = search.ArriveBy(query, time); break;
        case Question::Window2h: answer = search.Between(query, time, time + 120); break;
        }
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.push_back(Milliseconds(took));
        found += answer.status == JourneyStatus::Found ? 1 : 0;
        benchmark::DoNotOptimize(answer);
    }
    Report(state, samples, found);
}

void Scan(benchmark::State& state, int stops)
{
    JourneyCity& city = CityFor(stops);
    ConnectionScan& scan = ScanFor(city);
    Queries queries(stops);
    std::vector<double> samples;
    long found = 0;
    for (auto _ : state) {
        std::int32_t time = 0;
        const JourneyQuery query = queries.Next(time);
        const auto from = static_cast<std::uint32_t>(city.runs->StopIndex(query.from));
        const auto to = static_cast<std::uint32_t>(city.runs->StopIndex(query.to));
        const auto start = Clock::now();
        const std::int32_t arrival = scan.EarliestArrival(from, to, time, query.changeMinutes);
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.push_back(Milliseconds(took));
        found += arrival < (1 << 30) ? 1 : 0;
    }
    Report(state, samples, found);
    state.counters["connections"] = static_cast<double>(scan.Count());
}

void Board(benchmark::State& state, int stops, bool scanned)
{
    JourneyCity& city = CityFor(stops);
    ConnectionScan* scan = scanned ? &ScanFor(city) : nullptr;
    Queries queries(stops);
    std::vector<double> samples;
    std::vector<std::int32_t> out;
    long found = 0;
    for (auto _ : state) {
        std::int32_t time = 0;
        queries.Next(time);
        BoardQuery query;
        query.stop = city.centre;
        query.from = time;
        query.until = time + 60;
        query.maxCount = 20;
        const auto start = Clock::now();
        std::size_t count = 0;
        if (scan) {
            count = scan->Board(static_cast<std::uint32_t>(city.runs->StopIndex(city.centre)), query.from, query.until,
                                out);
        } else {
            const BoardAnswer answer = DepartureBoard(*city.runs, query);
            count = answer.departures.size();
        }
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.push_back(Milliseconds(took));
        found += count > 0 ? 1 : 0;
    }
    Report(state, samples, found);
    state.counters["lines"] = static_cast<double>(
        city.runs->PassagesAt(static_cast<std::uint32_t>(city.runs->StopIndex(city.centre))).size());
}

// The heap in use, in bytes, with the blocks that malloc maps of their own.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void Build(benchmark::State& state, int stops)
{
    JourneyCity& city = CityFor(stops);
    std::vector<double> samples;
    std::vector<double> bounds;
    double added = 0;
    std::size_t held = 0, boundsHeld = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        const auto start = Clock::now();
        std::shared_ptr<const JourneyRuns> runs = JourneyRuns::Build(*city.plik);
        const auto took = Clock::now() - start;
        added = HeapBytes() - before;
        held = runs->MemoryBytes();
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.push_back(Milliseconds(took));
        // The bounds that a search of more than 3 changes builds at its first query.
        const auto boundsStart = Clock::now();
        boundsHeld = runs->Bounds().MemoryBytes();
        bounds.push_back(Milliseconds(Clock::now() - boundsStart));
    }
    Report(state, samples, static_cast<long>(samples.size()));
    state.counters["heap_MB"] = added / 1048576.0;
    state.counters["runs_MB"] = static_cast<double>(held) / 1048576.0;
    std::sort(bounds.begin(), bounds.end());
    state.counters["bounds_ms"] = bounds.empty() ? 0.0 : bounds[bounds.size() / 2];
    state.counters["bounds_MB"] = static_cast<double>(boundsHeld) / 1048576.0;
    state.counters["runs"] = static_cast<double>(city.runs->RunCount(0));
}

// A fresh process per sample: the child opens the files, builds the runs,
// answers a first query and then more.
void Fresh(benchmark::State& state, int stops)
{
    JourneyCity& city = CityFor(stops);
    std::map<std::string, std::vector<double>> figures;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--trb_journey_fresh="_s + QString::fromStdString(city.dir.string())});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString& word : out.split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype equals = word.indexOf(u'=');
            if (equals > 0)
                figures[word.left(equals).toStdString()].push_back(word.mid(equals + 1).toDouble());
        }
    }
    for (const auto& [name, values] : figures)
        state.counters[name] = Percentile(values, 0.5);
    state.counters["load"] = LoadAverage();
}

}  // namespace

void SetJourneyQueries(int queries)
{
    g_queries = std::max(1, queries);
}

void RegisterJourneyBenchmarks(const std::vector<int>& sizes)
{
    for (const int stops : sizes) {
        if (stops < 10000)
            continue;
        const auto add = [&](const std::string& operation, const std::string& reader, int iterations, auto run) {
            benchmark::RegisterBenchmark(BenchmarkName("Journey." + operation, reader, stops).c_str(), run)
                ->Iterations(iterations)
                ->Repetitions(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        const int scanned = std::max(1, g_queries / 10);
        add("build", "project", std::min(g_queries, 10), [stops](benchmark::State& s) { Build(s, stops); });
        add("leaveAt3", "project", g_queries, [stops](benchmark::State& s) { Search(s, stops, Question::LeaveAt3); });
        add("leaveAt", "scan", scanned, [stops](benchmark::State& s) { Scan(s, stops); });
        add("leaveAt5", "project", g_queries, [stops](benchmark::State& s) { Search(s, stops, Question::LeaveAt5); });
        add("arriveBy3", "project", g_queries, [stops](benchmark::State& s) { Search(s, stops, Question::ArriveBy3); });
        add("arriveBy5", "project", g_queries, [stops](benchmark::State& s) { Search(s, stops, Question::ArriveBy5); });
        add("window2h", "project", std::max(1, g_queries / 4),
            [stops](benchmark::State& s) { Search(s, stops, Question::Window2h); });
        add("board99", "project", g_queries, [stops](benchmark::State& s) { Board(s, stops, false); });
        add("board99", "scan", g_queries, [stops](benchmark::State& s) { Board(s, stops, true); });
        add("fresh", "project", std::min(g_queries, 5), [stops](benchmark::State& s) { Fresh(s, stops); });
    }
}

void ReleaseJourney()
{
    for (auto& [stops, city] : Cities()) {
        std::error_code ignored;
        if (city)
            std::filesystem::remove_all(city->dir, ignored);
    }
    Cities().clear();
}

int RunJourneyFreshChild(const std::string& dir)
{
    const TPlik plik((std::filesystem::path(dir) / "l.dat").string(), (std::filesystem::path(dir) / "p.dat").string());
    const double heapBefore = HeapBytes();
    auto start = Clock::now();
    std::shared_ptr<const JourneyRuns> runs = JourneyRuns::Build(plik);
    const double buildMs = Milliseconds(Clock::now() - start);
    const double heapAdded = HeapBytes() - heapBefore;

    JourneySearch search(runs);
    Queries queries(static_cast<int>(runs->StopCount()));
    std::int32_t time = 0;
    JourneyQuery query = queries.Next(time);
    start = Clock::now();
    JourneyAnswer answer = search.LeaveAt(query, time);
    const double firstMs = Milliseconds(Clock::now() - start);
    std::vector<double> warm;
    for (int i = 0; i < 50; ++i) {
        query = queries.Next(time);
        start = Clock::now();
        answer = search.LeaveAt(query, time);
        warm.push_back(Milliseconds(Clock::now() - start));
    }
    // The search's own working memory is in the heap now too.
    std::printf("build_ms=%.3f runs_heap_MB=%.2f first_query_ms=%.3f warm_median_ms=%.3f heap_with_search_MB=%.2f\n",
                buildMs, heapAdded / 1048576.0, firstMs, Percentile(warm, 0.5), (HeapBytes() - heapBefore) / 1048576.0);
    return 0;
}
