// The core operations on each city, through the project's TPlik and TLinia
// ("project") and through the literal reader ("literal"), named
// <operation>/<reader>/<stops>. The lookups and loads take random keys over
// the whole city (the same keys for both readers); a ".cold" operation
// empties the processor's caches before each sample and times the operation
// alone with the steady clock, since pausing and resuming the benchmark's
// own timers reads the process's processor time, a system call of a
// microsecond or more that would be counted with each sample.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "bench/benchmarks.h"
#include "bench/caches.h"
#include "bench/city.h"
#include "bench/literal_linia.h"
#include "bench/literal_search.h"
#include "bench/literal_sheet.h"
#include "print/arkusz.h"
#include "print/parametry.h"
#include "search/polaczenia.h"
#include "timetable/marks.h"
#include "timetable/obiekty.h"

namespace {

// Both readers open on one city, with the records the measurements start from.
struct Opened {
    // Members are initialised in the order they are declared below, whatever order this list has,
    // so each reader must stay declared above the line object built from it: plik before linia,
    // literal before literalLinia. The header, stop records and number lists come from the
    // project's reader alone, and both readers are measured with them.
    explicit Opened(const City& c)
        : city(c), plik(c.LineFile(), c.StopFile()), linia(plik), literal(c.LineFile(), c.StopFile()),
          literalLinia(literal)
    {
        plik.ReadLineHeader(header);
        plik.FindStop(c.hubStart, hubStart);
        plik.FindStop(c.hubEnd, hubEnd);
        plik.FindStop(c.ordinaryStop, ordinary);
        // Every line and stop number, and the hubs: the first stop of each
        // group's routes, served by 99 lines, with its far end.
        LineRecord line;
        for (int n = 1; plik.ReadLineRecord(n, line) == TPlik::ResultFound; ++n)
            lines.push_back(line.LineNumber());
        StopRecord stop;
        for (int n = 1; plik.ReadStopRecord(n, stop) == TPlik::ResultFound; ++n)
            stops.push_back(stop.StopNumber());
        // Steps through the first line of each group, 1, 100, 199 and so on, which relies on line
        // numbers running from 1 without gaps. A group that is not full is left out: with 250
        // lines, 1 and 100 are taken, but 199 + 98 = 297 is past the end. A city has at least 99
        // lines, so hubs gets at least one entry, which Keys needs.
        for (std::int32_t first = 1; first + kMaxStopLines - 1 <= static_cast<std::int32_t>(lines.size());
             first += kMaxStopLines) {
            plik.FindLine(first, line);
            StopRecord from;
            StopRecord to;
            // Position 0 is the terminus and the 48 ordinary stops fill positions 1 to 48, which
            // puts the far end at 49. A change to the shape of the generated routes must be
            // followed here.
            plik.FindStop(line.RouteStop(0), from);
            plik.FindStop(line.RouteStop(49), to);
            hubs.push_back({from, to});
        }
    }

    const City& city;
    TPlik plik;
    TLinia linia;
    LiteralPlik literal;
    LiteralLinia literalLinia;
    FileHeader header;
    StopRecord hubStart;
    StopRecord hubEnd;
    StopRecord ordinary;
    std::vector<std::int32_t> lines;                      // every line number, in file order
    std::vector<std::int32_t> stops;                      // every stop number, in file order
    std::vector<std::pair<StopRecord, StopRecord>> hubs;  // each group's terminus (99 lines) and far end
};

// The keys of a measurement: random, the same sequence for both readers.
class Keys {
public:
    explicit Keys(std::size_t count) : m_count(count) {}
    // The count must not be zero, as the remainder would be undefined. The seed is fixed, so two
    // objects with the same count give the same indices in the same order; an index may come up
    // more than once.
    std::size_t Next() { return m_random() % m_count; }

private:
    std::size_t m_count;
    std::mt19937 m_random{20260101};
};

// The loop of a measurement on random keys; cold empties the caches first.
template <typename Operation>
void OnRandomKeys(benchmark::State& state, std::size_t count, bool cold, Operation operation)
{
    // A new generator for each run: the library calls a benchmark function several times with
    // growing iteration counts, and each call starts again from the first key.
    Keys keys(count);
    for (auto _ : state) {
        const std::size_t key = keys.Next();
        // Here the library's own timer covers the whole iteration, the drawing of the key
        // included, which both readers pay alike.
        if (!cold) {
            operation(key);
            continue;
        }
        // The key is drawn and the caches are swept before the clock is read, so neither is part
        // of the sample.
        EvictCaches();
        const auto start = std::chrono::steady_clock::now();
        operation(key);
        // The library takes this time only for a benchmark registered with UseManualTime, which
        // RegisterCoreBenchmarks decides by the ".cold" ending of the name. The cold flag passed
        // in the table of operations has to agree with that name.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

std::map<int, std::unique_ptr<Opened>>& OpenedCities()
{
    static std::map<int, std::unique_ptr<Opened>> opened;  // stop count -> both readers on its city
    return opened;
}

Opened& OpenedOf(int stops)
{
    // The first benchmark to ask for a size generates and opens the city here, before its loop
    // starts, so that none of it is timed. Later benchmarks of the size share the same readers,
    // along with the line and stop that linia and literalLinia were left on.
    std::unique_ptr<Opened>& opened = OpenedCities()[stops];
    if (!opened)
        opened = std::make_unique<Opened>(CityOf(stops));
    return *opened;
}

// Set to false by the first disagreement in any city and not set back by a city that agrees. It
// also stays true when the agreement benchmarks have not run.
bool g_agreed = true;

// The sheet of the line at the stop, its operations bound to the literal line timetable.
Parametry_ LiteralParametry(LiteralLinia& linia, const FileHeader& header)
{
    // The stop number and occurrence are copied now, while the three functions go to linia and
    // header only when the sheet asks. Both must outlive the returned object, and linia must not
    // be moved to another stop in between, or the copied stop would be paired with other
    // departures.
    Parametry_ parametry;
    parametry.stopNumber = linia.CurrentStop();
    parametry.occurrence = linia.CurrentOccurrence();
    parametry.Departures = [&linia](DayType day) { return std::span<const HourEntry>(linia.Departures(day)); };
    parametry.MarksText = [&header](std::uint8_t marks, std::string& text) { return ::MarksText(marks, text, header); };
    parametry.LastStopOfVariant = [&linia](int variant, std::string& name, std::int32_t& stop, int& occurrence) {
        linia.LastStopOfVariant(variant, name, stop, occurrence);
    };
    return parametry;
}

// Each measurement: its setup on the opened city, then the loop.
using Measurement = std::function<void(benchmark::State&, Opened&)>;

// One row of the table in Operations. A name ending in ".cold" belongs only to measurements that
// pass cold to OnRandomKeys, since others do not report a time of their own.
struct Operation {
    const char* name;
    Measurement project;
    Measurement literal;
};

void Open(benchmark::State& state, Opened& o)
{
    for (auto _ : state) {
        // The optional lets the reader be built inside the timed part and destroyed by reset in
        // the pause. The strings of the list are destroyed there too, so a sample covers opening
        // and filling a new list but not closing and clearing up.
        std::optional<TPlik> plik;
        plik.emplace(o.city.LineFile(), o.city.StopFile());
        std::vector<std::string> names;
        FillStopList(names, *plik);
        benchmark::DoNotOptimize(names.data());
        state.PauseTiming();
        plik.reset();
        names = {};
        state.ResumeTiming();
    }
}

void OpenLiteral(benchmark::State& state, Opened& o)
{
    for (auto _ : state) {
        // Keep the steps in the same order as in Open: work timed for one reader and paused for
        // the other would spoil the comparison.
        std::optional<LiteralPlik> plik;
        plik.emplace(o.city.LineFile(), o.city.StopFile());
        std::vector<std::string> names;
        LiteralFillStopList(names, *plik);
        benchmark::DoNotOptimize(names.data());
        state.PauseTiming();
        plik.reset();
        names = {};
        state.ResumeTiming();
    }
}

template <typename Plik>
void FindStop(benchmark::State& state, Plik& plik, const Opened& o, bool cold)
{
    // The keys index numbers read from the city's own file, so each lookup is for a stop that
    // exists; the cost of a miss is not measured. One record is written over from call to call.
    StopRecord record;
    OnRandomKeys(state, o.stops.size(), cold,
                 [&](std::size_t k) { benchmark::DoNotOptimize(plik.FindStop(o.stops[k], record)); });
}

template <typename Plik>
void FindStopByName(benchmark::State& state, Plik& plik, const std::string& name)
{
    // Unlike the lookups by number, this repeats one name, so no key is drawn in the loop. The
    // table passes the name of a hub, whose record lies in the middle of the stop file.
    StopRecord record;
    for (auto _ : state)
        benchmark::DoNotOptimize(plik.FindStopByName(name, record));
}

template <typename Plik>
void FindLine(benchmark::State& state, Plik& plik, const Opened& o, bool cold)
{
    LineRecord record;
    OnRandomKeys(state, o.lines.size(), cold,
                 [&](std::size_t k) { benchmark::DoNotOptimize(plik.FindLine(o.lines[k], record)); });
}

template <typename Linia>
void LoadLine(benchmark::State& state, Linia& linia, const Opened& o, bool cold)
{
    // Leaves the line object on the last random line, which is why measurements that need a
    // certain line and stop go through AtHub first.
    OnRandomKeys(state, o.lines.size(), cold, [&](std::size_t k) { linia.LoadLine(o.lines[k]); });
}

template <typename Linia>
void SetStop(benchmark::State& state, Linia& linia, const Opened& o, bool cold)
{
    OnRandomKeys(state, o.stops.size(), cold, [&](std::size_t k) { linia.SetStop(o.stops[k]); });
}

// The lines at random hubs into one list kept from call to call, as the
// main window keeps its list; linesAt(stop, list) makes the list those lines.
template <typename LinesAt>
void LinesAtHub(benchmark::State& state, const Opened& o, bool cold, LinesAt linesAt)
{
    std::vector<ElementListyLinii> list;
    // Gathered in the loop and reported after it. A shorter list would mean that less work was
    // measured, so the run is marked as an error instead of passing for a fast result.
    bool full = true;
    OnRandomKeys(state, o.hubs.size(), cold, [&](std::size_t k) {
        linesAt(o.hubs[k].first.StopNumber(), list);
        benchmark::DoNotOptimize(list.data());
        full = full && list.size() == static_cast<std::size_t>(kMaxStopLines);
    });
    if (!full)
        state.SkipWithError("a hub is not served by 99 lines");
}

// The same for the search, into results kept as the search window keeps them.
template <typename Find>
void ConnectionsFromHub(benchmark::State& state, const Opened& o, bool cold, Find find)
{
    // Each pair goes from a group's terminus to its far end, where the 99 lines of the group turn,
    // so one connection for each line is expected.
    std::vector<Znalezione> found;
    bool all = true;
    OnRandomKeys(state, o.hubs.size(), cold, [&](std::size_t k) {
        find(o.hubs[k].first, o.hubs[k].second, found);
        all = all && found.size() == static_cast<std::size_t>(kMaxStopLines);
    });
    if (!all)
        state.SkipWithError("a search from a hub did not find 99 connections");
}

// What the main window and the search window call, and the literal
// reader's equivalents (which append to an emptied list, and return new results).
void ProgramLinesAtHub(benchmark::State& state, Opened& o, bool cold)
{
    LinesAtHub(state, o, cold,
               [&o](std::int32_t stop, std::vector<ElementListyLinii>& list) { ListLinesAtStop(stop, list, o.plik); });
}

void LiteralLinesAtHub(benchmark::State& state, Opened& o, bool cold)
{
    LinesAtHub(state, o, cold, [&o](std::int32_t stop, std::vector<ElementListyLinii>& list) {
        // Emptying the list is part of the timed operation. Without it the lines would pile up
        // from call to call and the check for 99 would fail.
        list.clear();
        LiteralLinesAtStop(stop, list, o.literal);
    });
}

void ProgramConnectionsFromHub(benchmark::State& state, Opened& o, bool cold)
{
    ConnectionsFromHub(state, o, cold, [&o](const StopRecord& from, const StopRecord& to, auto& found) {
        FindDirectConnections(o.plik, from, to, found);
    });
}

void LiteralConnectionsFromHub(benchmark::State& state, Opened& o, bool cold)
{
    ConnectionsFromHub(state, o, cold, [&o](const StopRecord& from, const StopRecord& to, auto& found) {
        // The results of the previous search are replaced inside the timed call, so the cost of
        // discarding them counts here.
        found = LiteralFindDirectConnections(o.literal, from, to);
    });
}

// The line and stop that the listing measurements look at: line 1 at its terminus.
template <typename Linia>
void AtHub(Linia& linia, const City& city)
{
    linia.LoadLine(city.firstLine);
    linia.SetStop(city.hubStart);
}

template <typename Linia>
void RouteListing(benchmark::State& state, Linia& linia, const City& city)
{
    AtHub(linia, city);
    int occurrence = 1;
    for (auto _ : state) {
        // Set to -1 again for each call: the variable is handed to the reader, and CheckAgreement
        // compares it afterwards as part of the result, so a value left from the last call could
        // ask for something else.
        int variant = -1;
        RouteListingInfo info;
        benchmark::DoNotOptimize(linia.RouteListing(variant, occurrence, info).data());
        // Switches between 1 and 2 (3 - 1 = 2, 3 - 2 = 1), so no call asks for the same occurrence
        // as the one before it.
        occurrence = 3 - occurrence;
    }
}

template <typename Linia>
void Departures(benchmark::State& state, Linia& linia, const City& city)
{
    // Loading the line and setting the stop happen once, before the loop, so only the repeated
    // request for the departures of day type 0 is timed.
    AtHub(linia, city);
    for (auto _ : state)
        benchmark::DoNotOptimize(linia.Departures(0).data());
}

void PrepareSheet(benchmark::State& state, Opened& o)
{
    AtHub(o.linia, o.city);
    for (auto _ : state) {
        // The sheet and its bound operations are built anew in each iteration, and their
        // construction and destruction are timed with the preparation. PrepareSheetLiteral builds
        // its Parametry_ inside the loop as well, to keep the two comparable.
        TArkusz sheet(BindParametry(o.linia, o.header, QString(), QString(), 0));
        sheet.PrepareSheet();
        benchmark::DoNotOptimize(sheet.SheetCount(0));
    }
}

void PrepareSheetLiteral(benchmark::State& state, Opened& o)
{
    AtHub(o.literalLinia, o.city);
    for (auto _ : state) {
        const LiteralSheet sheet = LiteralPrepareSheet(LiteralParametry(o.literalLinia, o.header));
        benchmark::DoNotOptimize(sheet.tables[0].data());
    }
}

const std::vector<Operation>& Operations()
{
    // Static because RegisterCoreBenchmarks hands out pointers to the measurements in these rows,
    // and the benchmarks follow them after registration has returned. The vector must not be
    // changed or moved once it is built.
    static const std::vector<Operation> operations = {
        {"OpenAndFillStopList", Open, OpenLiteral},
        {"FindStop", [](auto& s, Opened& o) { FindStop(s, o.plik, o, false); },
         [](auto& s, Opened& o) { FindStop(s, o.literal, o, false); }},
        {"FindStop.cold", [](auto& s, Opened& o) { FindStop(s, o.plik, o, true); },
         [](auto& s, Opened& o) { FindStop(s, o.literal, o, true); }},
        {"FindStopByName", [](auto& s, Opened& o) { FindStopByName(s, o.plik, o.city.hubStartName); },
         [](auto& s, Opened& o) { FindStopByName(s, o.literal, o.city.hubStartName); }},
        {"FindLine", [](auto& s, Opened& o) { FindLine(s, o.plik, o, false); },
         [](auto& s, Opened& o) { FindLine(s, o.literal, o, false); }},
        {"LoadLine", [](auto& s, Opened& o) { LoadLine(s, o.linia, o, false); },
         [](auto& s, Opened& o) { LoadLine(s, o.literalLinia, o, false); }},
        {"LoadLine.cold", [](auto& s, Opened& o) { LoadLine(s, o.linia, o, true); },
         [](auto& s, Opened& o) { LoadLine(s, o.literalLinia, o, true); }},
        {"SetStop", [](auto& s, Opened& o) { SetStop(s, o.linia, o, false); },
         [](auto& s, Opened& o) { SetStop(s, o.literalLinia, o, false); }},
        {"LinesAtStop99", [](auto& s, Opened& o) { ProgramLinesAtHub(s, o, false); },
         [](auto& s, Opened& o) { LiteralLinesAtHub(s, o, false); }},
        {"LinesAtStop99.cold", [](auto& s, Opened& o) { ProgramLinesAtHub(s, o, true); },
         [](auto& s, Opened& o) { LiteralLinesAtHub(s, o, true); }},
        {"RouteListing", [](auto& s, Opened& o) { RouteListing(s, o.linia, o.city); },
         [](auto& s, Opened& o) { RouteListing(s, o.literalLinia, o.city); }},
        {"Departures", [](auto& s, Opened& o) { Departures(s, o.linia, o.city); },
         [](auto& s, Opened& o) { Departures(s, o.literalLinia, o.city); }},
        {"FindDirectConnections99", [](auto& s, Opened& o) { ProgramConnectionsFromHub(s, o, false); },
         [](auto& s, Opened& o) { LiteralConnectionsFromHub(s, o, false); }},
        {"FindDirectConnections99.cold", [](auto& s, Opened& o) { ProgramConnectionsFromHub(s, o, true); },
         [](auto& s, Opened& o) { LiteralConnectionsFromHub(s, o, true); }},
        {"PrepareSheet", PrepareSheet, PrepareSheetLiteral},
    };
    return operations;
}

// --- The agreement of the two readers ---

class Agreement {
public:
    // Only the first difference is kept, since later ones may just follow from it. An empty text
    // stands for agreement, so the description passed in must not be empty.
    void Check(bool same, const std::string& what)
    {
        if (!same && m_first.empty())
            m_first = what;
    }
    const std::string& FirstDifference() const { return m_first; }

private:
    std::string m_first;
};

bool SameLines(const std::vector<ElementListyLinii>& a, const std::vector<ElementListyLinii>& b)
{
    // With both ends given for both ranges, std::equal also compares the lengths, so a missing or
    // extra line counts as a difference, as does a different order. SameRows and SameSheets rely
    // on the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.lineNumber == y.lineNumber && x.lineName == y.lineName && x.routeDescription == y.routeDescription &&
               x.endStops == y.endStops;
    });
}

bool SameRows(std::span<const ListaPrzys> a, const std::vector<ListaPrzys>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.stopNumber == y.stopNumber && x.stopName == y.stopName && x.minutes == y.minutes &&
               x.positionState == y.positionState && x.occurrence == y.occurrence;
    });
}

bool SameSheets(const TArkusz& a, const LiteralSheet& b)
{
    // The tables, hour counts and chooser texts exist once for each day type and are compared day
    // by day; the two legends belong to the whole sheet and are compared once, after the loop.
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const auto x = a.SheetTable(day);
        const auto& y = b.tables[static_cast<std::size_t>(day)];
        const bool same = std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
            return p.hour == q.hour && p.minute == q.minute && p.destination == q.destination && p.letter == q.letter &&
                   p.marks == q.marks;
        });
        const auto tx = a.ChooserTexts(day);
        const auto& ty = b.chooserTexts[static_cast<std::size_t>(day)];
        if (!same || a.HourCount(day) != b.hourCounts[static_cast<std::size_t>(day)] ||
            !std::equal(tx.begin(), tx.end(), ty.begin(), ty.end()))
            return false;
    }
    const auto& lx = a.DestinationLegend();
    const auto& ly = b.destinationLegend;
    return a.MarksLegend() == b.marksLegend &&
           std::equal(lx.begin(), lx.end(), ly.begin(), ly.end(),
                      [](const auto& p, const auto& q) { return p.destination == q.destination && p.text == q.text; });
}

void CheckAgreement(benchmark::State& state, Opened& o)
{
    // Registered with one iteration, so the body runs once for each city. It goes from whole lists
    // and fixed landmarks to random samples, then to the listings, sheets and searches of two
    // lines. The line objects shared with the measurements are left on the last line checked.
    for (auto _ : state) {
        Agreement agreement;
        const City& c = o.city;

        std::vector<std::string> names;
        std::vector<std::string> literalNames;
        FillStopList(names, o.plik);
        LiteralFillStopList(literalNames, o.literal);
        agreement.Check(names == literalNames, "the stop list");

        StopRecord a;
        StopRecord b;
        for (const std::int32_t stop : {c.hubStart, c.hubEnd, c.ordinaryStop, std::int32_t{-5}}) {
            // The records are compared only after a hit. After a miss, as for -5, which no stop
            // has because numbers start at 1, a and b may still hold what earlier lookups put
            // there, so only the result codes count.
            const int x = o.plik.FindStop(stop, a);
            agreement.Check(x == o.literal.FindStop(stop, b) && (x != TPlik::ResultFound || a.bytes == b.bytes),
                            "FindStop " + std::to_string(stop));
        }
        for (const std::string& name : {c.hubStartName, c.hubEndName, std::string("nie ma")}) {
            const int x = o.plik.FindStopByName(name, a);
            agreement.Check(x == o.literal.FindStopByName(name, b) && (x != TPlik::ResultFound || a.bytes == b.bytes),
                            "FindStopByName " + name);
        }

        std::vector<ElementListyLinii> lines;
        std::vector<ElementListyLinii> literalLines;
        std::vector<ElementListyLinii> keptLines;  // written over from stop to stop
        LinesAtStop(c.hubStart, lines, o.plik);
        LiteralLinesAtStop(c.hubStart, literalLines, o.literal);
        agreement.Check(SameLines(lines, literalLines), "the lines at the hub");

        // Random stops and lines over the whole city; fewer in a large one,
        // where each costs the literal reader a scan of the stop file per name.
        const int stopSamples = c.stops > 10000 ? 15 : 50;
        // The limits are exclusive: a city of 10000 stops still gets 50 stops and 5 lines, one of
        // 10001 gets 15 and 2, and one of 1000 gets 50 and 20.
        const int lineSamples = c.stops > 10000 ? 2 : c.stops > 1000 ? 5 : 20;
        // The same seed and count as in the FindStop measurement, so the stops checked are the
        // first ones that measurement looks up.
        Keys stopKeys(o.stops.size());
        for (int i = 0; i < stopSamples; ++i) {
            const std::int32_t stop = o.stops[stopKeys.Next()];
            const int x = o.plik.FindStop(stop, a);
            agreement.Check(x == o.literal.FindStop(stop, b) && (x != TPlik::ResultFound || a.bytes == b.bytes),
                            "FindStop " + std::to_string(stop));
            // Looks the stop up again by the name just read. The two records found are compared
            // with each other and not with the original, so if several stops shared a name, both
            // readers would have to pick the same one.
            const int y = o.plik.FindStopByName(a.Name(), a);
            agreement.Check(y == o.literal.FindStopByName(b.Name(), b) && a.bytes == b.bytes,
                            "FindStopByName of stop " + std::to_string(stop));
            // These two lists are emptied by hand before each stop. keptLines is not: it still
            // holds the lines of the previous stop when ListLinesAtStop gets it, so the check
            // below also shows that the old contents are replaced.
            lines.clear();
            literalLines.clear();
            LinesAtStop(stop, lines, o.plik);
            LiteralLinesAtStop(stop, literalLines, o.literal);
            agreement.Check(SameLines(lines, literalLines), "the lines at stop " + std::to_string(stop));
            ListLinesAtStop(stop, keptLines, o.plik);
            agreement.Check(SameLines(keptLines, literalLines),
                            "the lines at stop " + std::to_string(stop) + " into a kept list");
        }
        Keys lineKeys(o.lines.size());
        for (int i = 0; i < lineSamples; ++i) {
            const std::int32_t line = o.lines[lineKeys.Next()];
            o.linia.LoadLine(line);
            o.literalLinia.LoadLine(line);
            // The first stop is read from the project's record and given to both line objects, so
            // they are compared at the same place even if their own records differed.
            const std::int32_t first = o.linia.LineRecordData().RouteStop(0);
            o.linia.SetStop(first);
            o.literalLinia.SetStop(first);
            int x = -1;
            int y = -1;
            RouteListingInfo ix;
            RouteListingInfo iy;
            const auto rows = o.linia.RouteListing(x, 1, ix);
            const auto& literalRows = o.literalLinia.RouteListing(y, 1, iy);
            // The departures are fetched after the route listing for both readers, so a difference
            // in any state the listing leaves behind can show up here as well.
            const auto d = o.linia.Departures(0);
            const auto& e = o.literalLinia.Departures(0);
            agreement.Check(x == y && o.linia.StopName(first) == o.literalLinia.StopName(first) &&
                                SameRows(rows, literalRows) && std::equal(d.begin(), d.end(), e.begin(), e.end()),
                            "LoadLine " + std::to_string(line));
        }

        for (const std::int32_t line : {c.firstLine, c.secondLine}) {
            o.linia.LoadLine(line);
            o.literalLinia.LoadLine(line);
            o.linia.SetStop(c.hubStart);
            o.literalLinia.SetStop(c.hubStart);
            for (int occurrence = 1; occurrence <= 2; ++occurrence) {
                // Starts at -1, the value the measurements pass, and then goes through each
                // variant row from 0 to kVariantRows - 1. Two lines, two occurrences and
                // kVariantRows + 1 variants are listed in full, where the samples above list one
                // combination for each line.
                for (int v = -1; v < kVariantRows; ++v) {
                    // Each reader gets its own copy of the variant, as the values are compared
                    // after the calls and the loop counter must not change.
                    int x = v;
                    int y = v;
                    RouteListingInfo ix;
                    RouteListingInfo iy;
                    const auto rows = o.linia.RouteListing(x, occurrence, ix);
                    const auto& literalRows = o.literalLinia.RouteListing(y, occurrence, iy);
                    const std::string what = "line " + std::to_string(line) + " occurrence " +
                                             std::to_string(occurrence) + " variant " + std::to_string(v);
                    agreement.Check(x == y && ix.chosenRow == iy.chosenRow && ix.served == iy.served &&
                                        ix.occurrenceCount == iy.occurrenceCount && SameRows(rows, literalRows),
                                    "the route of " + what);
                    for (DayType day = 0; day < kDayTypeCount; ++day) {
                        const auto d = o.linia.Departures(day);
                        const auto& e = o.literalLinia.Departures(day);
                        agreement.Check(std::equal(d.begin(), d.end(), e.begin(), e.end()),
                                        "the departures of " + what + " day " + std::to_string(day));
                    }
                }
                // One sheet for each occurrence, prepared after the variant loop, so both line
                // objects stand where the last listing, that of the highest variant row, left
                // them. They have had the same calls in the same order, which makes the sheets
                // comparable.
                TArkusz sheet(BindParametry(o.linia, o.header, QString(), QString(), 0));
                sheet.PrepareSheet();
                const LiteralSheet literalSheet = LiteralPrepareSheet(LiteralParametry(o.literalLinia, o.header));
                agreement.Check(SameSheets(sheet, literalSheet), "the sheet of line " + std::to_string(line));
            }
        }

        std::vector<Znalezione> keptFound;  // written over from search to search
        // Searches out, back, from a hub to an ordinary stop and from there to the far end, so
        // results of different lengths follow each other in keptFound. Leftovers from an earlier
        // search would make it differ from the fresh result. The pairs hold pointers, so the
        // records are not copied.
        for (const auto& [from, to] : {std::pair{&o.hubStart, &o.hubEnd}, std::pair{&o.hubEnd, &o.hubStart},
                                       std::pair{&o.hubStart, &o.ordinary}, std::pair{&o.ordinary, &o.hubEnd}}) {
            const auto found = FindDirectConnections(o.plik, *from, *to);
            FindDirectConnections(o.plik, *from, *to, keptFound);
            agreement.Check(found == LiteralFindDirectConnections(o.literal, *from, *to) && keptFound == found,
                            "the connections from " + std::to_string(from->StopNumber()) + " to " +
                                std::to_string(to->StopNumber()));
        }

        // The flag carries the outcome to CoreAgreed after the run, while the error text names the
        // first difference in the report for this city.
        if (!agreement.FirstDifference().empty()) {
            g_agreed = false;
            state.SkipWithError(("the readers disagree on " + agreement.FirstDifference()).c_str());
        }
    }
}

}  // namespace

std::string BenchmarkName(const std::string& operation, const std::string& reader, int stops)
{
    std::string name = operation;
    name += '/';
    name += reader;
    name += '/';
    name += std::to_string(stops);
    return name;
}

void RegisterCoreBenchmarks(const std::vector<int>& sizes)
{
    // Registered ahead of the measurements, so in the library's default order the readers are
    // compared before they are timed. The fixed single iteration and repetition hold even when
    // more repetitions are asked for, as a second pass would only repeat the comparison.
    for (int stops : sizes)
        benchmark::RegisterBenchmark(BenchmarkName("Agreement", "both", stops).c_str(),
                                     [stops](benchmark::State& state) { CheckAgreement(state, OpenedOf(stops)); })
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    // The reader changes fastest, then the size, then the operation, so the two times to be
    // compared stand next to each other in the report. With two sizes, the 15 operations give 15 *
    // 2 * 2 = 60 benchmarks.
    for (const Operation& operation : Operations())
        for (int stops : sizes)
            for (const auto& [reader, measurement] :
                 {std::pair{"project", &operation.project}, std::pair{"literal", &operation.literal}}) {
                const std::string name = BenchmarkName(operation.name, reader, stops);
                // Registering only stores the size and a pointer into the static table. The city
                // is opened when the benchmark runs, so a size whose benchmarks are all filtered
                // out is not generated from here.
                auto* registered =
                    benchmark::RegisterBenchmark(name.c_str(), [stops, measurement](benchmark::State& state) {
                        (*measurement)(state, OpenedOf(stops));
                    })->Unit(benchmark::kMicrosecond);
                // Without manual time the library would count the cache sweep in each sample and
                // ignore the time that OnRandomKeys sets.
                if (std::string_view(operation.name).ends_with(".cold"))
                    registered->UseManualTime();
            }
}

void ReleaseCore()
{
    // Destroys the readers of each city. An Opened refers to a City owned by the map in
    // bench/city.cpp, so call this before RemoveCities, and not while a benchmark still runs. A
    // later OpenedOf would open the city again.
    OpenedCities().clear();
}

bool CoreAgreed()
{
    // Has a meaning only after the benchmarks have run, as the flag starts out true.
    return g_agreed;
}
