#include "gtfs/gtfs_convert.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_marks.h"
#include "gtfs/gtfs_records.h"
#include "gtfs/gtfs_runs.h"
#include "gtfs/gtfs_stops.h"
#include "gtfs/gtfs_text.h"
#include "text/cp1250.h"
#include "timetable/obiekty.h"
#include "timetable/records.h"

namespace {

constexpr std::size_t kDestinationsNamed = 3;  // destinations that a stop's name lists to tell it apart

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Our own texts: Polish, all of them in Windows-1250.
std::string Own(const std::string& utf8)
{
    return ToCp1250Lenient(utf8).bytes;
}

// A text cut to a field of `width` bytes.
std::string Fit(std::string text, std::size_t width)
{
    if (text.size() > width)
        text.resize(width);
    return text;
}

// A Windows-1250 text cut to `width` bytes, ending in "..." where it is cut.
std::string CutCp1250(const std::string& text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    return text.substr(0, width - 3) + "...";
}

// The day types as the end stops of a record name its hours.
constexpr const char* kDayWords[kDayTypeCount] = {"dni robocze", "soboty", "niedziele", "\xc5\x9bwi\xc4\x99ta"};

// Names compared as a person orders line names: runs of digits by their value.
bool NaturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            std::string_view x(a.data() + i, ei - i), y(b.data() + j, ej - j);
            while (x.size() > 1 && x.front() == '0')
                x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0')
                y.remove_prefix(1);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

// The patterns of each route that has any (indexes into the patterns), in order.
std::map<int, std::vector<int>> PatternsOfRoute(const std::vector<GtfsPattern>& patterns)
{
    std::map<int, std::vector<int>> patternsOfRoute;
    for (std::size_t p = 0; p < patterns.size(); ++p)
        patternsOfRoute[patterns[p].route].push_back(static_cast<int>(p));
    return patternsOfRoute;
}

std::vector<const PlannedRecord*> RecordsOf(const std::vector<RoutePlan>& plans)
{
    std::vector<const PlannedRecord*> records;
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records)
            records.push_back(&record);
    return records;
}

// The trips that the runs come from.
std::size_t TripsOf(const std::vector<GtfsRun>& runs)
{
    std::set<int> trips;
    for (const GtfsRun& run : runs)
        trips.insert(run.trip);
    return trips.size();
}

// The runs whose pattern shows other minutes than their own, as a tolerance
// lets runs of the same stops share a pattern. The patterns are whole, not
// yet cut into pieces.
int RunsOffTheirMinutes(const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns)
{
    int off = 0;
    for (const GtfsPattern& pattern : patterns)
        for (const PatternRun& each : pattern.runs) {
            const GtfsRun& run = runs[static_cast<std::size_t>(each.run)];
            for (std::size_t i = 0; i < pattern.offsets.size(); ++i)
                if (run.minutes[i] - run.minutes.front() != pattern.offsets[i]) {
                    ++off;
                    break;
                }
        }
    return off;
}

// Line names, "12 kier. Rynek (1)" to "(9)", written as "12 kier. Rynek (1)–(9)".
std::vector<std::string> Ranges(const std::vector<std::string>& names)
{
    // A name's stem and number: "12 kier. Rynek " and 1; no number: -1.
    const auto split = [](const std::string& name) -> std::pair<std::string, long> {
        const std::size_t open = name.rfind(" (");
        if (open == std::string::npos || name.back() != ')' || open + 3 > name.size() - 1)
            return {name, -1};
        const std::string digits = name.substr(open + 2, name.size() - open - 3);
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return {name, -1};
        return {name.substr(0, open), std::stol(digits)};
    };
    std::vector<std::string> ranges;
    for (std::size_t i = 0; i < names.size();) {
        const auto [stem, first] = split(names[i]);
        std::size_t j = i + 1;
        long last = first;
        while (first >= 0 && j < names.size() && split(names[j]) == std::make_pair(stem, last + 1)) {
            ++last;
            ++j;
        }
        ranges.push_back(j - i > 2 ? stem + " (" + std::to_string(first) + ")\xe2\x80\x93(" + std::to_string(last) + ")"
                                   : names[i]);
        if (j - i == 2)
            ranges.push_back(names[i + 1]);
        i = j;
    }
    return ranges;
}

// "Linia 12 ma 20 rozkładów", in UTF-8: how both notes of a route of more
// than one record begin.
std::string RecordsOfRoute(const std::string& routeName, const RoutePlan& plan)
{
    return "Linia " + routeName + " ma " +
           PolishCount(plan.records.size(),
                       "rozk\xc5\x82"
                       "ad",
                       "rozk\xc5\x82"
                       "ady",
                       "rozk\xc5\x82"
                       "ad\xc3\xb3w");
}

// "Linia 12 ma 20 rozkładów.": the shortest note of a route of more than one record.
std::string PartsCount(const std::string& routeName, const RoutePlan& plan)
{
    return Own(RecordsOfRoute(routeName, plan) + ".");
}

// The note of a route of more than one record, naming them ("Linia 12 ma
// 2 rozkłady: ..."), the names of a series as a range; where it is longer
// than `width`, as many names as fit and how many more there are ("... i 17
// innych rozkładów tej linii."). Empty for a route of one record.
std::string PartsNote(const std::string& routeName, const RoutePlan& plan, std::size_t width)
{
    if (plan.records.size() < 2)
        return {};
    std::vector<std::string> names;
    for (const PlannedRecord& record : plan.records)
        names.push_back(record.name);
    const std::vector<std::string> ranges = Ranges(names);
    const std::string head = RecordsOfRoute(routeName, plan) + ":";
    std::string note = head;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        note += (i ? ", " : " ") + ranges[i];
    if (Own(note + ".").size() <= width)
        return Own(note + ".");
    // As many names as fit, then how many records the rest hold.
    note.clear();
    std::string listed;
    for (std::size_t i = 0; i <= names.size(); ++i) {
        const std::size_t rest = names.size() - i;
        const std::string candidate = i == 0 ? head.substr(0, head.size() - 1) + "."
                                             : head + listed +
                                                   (rest == 0 ? "."
                                                              : " i " +
                                                                    PolishCount(rest,
                                                                                "inny rozk\xc5\x82"
                                                                                "ad",
                                                                                "inne rozk\xc5\x82"
                                                                                "ady",
                                                                                "innych rozk\xc5\x82"
                                                                                "ad\xc3\xb3w") +
                                                                    " tej linii.");
        if (Own(candidate).size() > width)
            break;
        note = candidate;
        if (i < names.size())
            listed += (i ? ", " : " ") + names[i];
    }
    return Own(note);
}

// What the line records hold, for the report.
struct LineTotals {
    std::array<std::size_t, kDayTypeCount> departures{};  // day type → departures
    std::size_t joinedRuns = 0;                           // runs that are one departure with another run
};

// The departures of a line at a stop: each departure once for every
// position of the stop that its variant serves.
std::size_t DeparturesAt(const LineData& line, std::int32_t stop)
{
    std::size_t count = 0;
    for (const std::vector<HourEntry>& table : line.departures)
        for (const HourEntry& entry : table) {
            const std::vector<std::int32_t>& row = line.variants[entry.variant];
            for (std::size_t p = 0; p < row.size() && p < line.route.size(); ++p)
                count += line.route[p] == stop && row[p] >= 0;
        }
    return count;
}

class Converter {
public:
    Converter(const GtfsFeed& feed, const GtfsOptions& options, const std::set<int>& apart)
        : m_feed(feed), m_options(options), m_stops(feed, m_texts, apart)
    {
    }

    GtfsConversion Run();
    // The feed stops of the stops at which more line records call than a
    // stop record lists, where they are more than one.
    std::vector<int> Overloaded() const { return m_stops.Overloaded(); }

private:
    std::vector<GtfsRun> Runs(RunCounts& counts);
    std::vector<RoutePlan> PlanRoutes(const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns,
                                      const std::map<int, std::vector<int>>& patternsOfRoute) const;
    std::vector<int> RouteOrder(const std::map<int, std::vector<int>>& patternsOfRoute) const;
    void NumberStops(const std::vector<RoutePlan>& plans);
    void FindContinuations(const std::vector<RoutePlan>& plans);
    enum class ContinuationForm { Full, Short, Shortest };
    std::string Continuations(const PlannedRecord& record, ContinuationForm form) const;
    LineTotals AddLines(const std::vector<RoutePlan>& plans, const GtfsMarks& marks);
    LineData Line(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number, const GtfsMarks& marks,
                  const std::string& endStops);
    std::vector<std::string> EndStops(const RoutePlan& plan) const;
    std::string RouteDescription(const GtfsRoute& route, const RecordLayout& layout, const std::string& place);
    std::string LineNotes(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number,
                          const std::string& place);
    std::vector<HourEntry> DepartureTable(const PlannedRecord& record, DayType day, const GtfsMarks& marks);
    std::string m_recordName;  // UTF-8, of the record whose tables are being made
    NetworkHeader Header(const GtfsMarks& marks);
    std::vector<std::pair<std::string, std::string>>
    RoutesWithoutRuns(const std::map<int, std::vector<int>>& patternsOfRoute) const;
    void ReportRoutesAndRuns(const std::map<int, std::vector<int>>& patternsOfRoute, const RunCounts& counts,
                             const std::vector<GtfsRun>& runs);
    void ReportRecords(const LineTotals& totals, int cut, const GtfsMarks& marks, std::size_t unreachable);
    std::size_t ReportLostLines(const std::map<std::int32_t, std::vector<std::int32_t>>& lostAt);
    void ReportLargestDifference(const LargestDifference& largest, const std::vector<GtfsRun>& runs);

    const GtfsFeed& m_feed;
    GtfsOptions m_options;
    ReferenceDays m_days;
    GtfsTexts m_texts;
    GtfsConversion m_result;
    GtfsStops m_stops;
    std::vector<FoldedDeparture> m_folded;  // departures from 30:00 on, stored at their time of day
    // Line records whose notes were shortened, in words, by what was shortened.
    std::map<NotesShortening, std::vector<std::string>> m_notesShortened;
    std::map<int, std::vector<std::string>> m_recordsOf;   // pattern → names of the records that hold it
    const std::vector<GtfsPattern>* m_patterns = nullptr;  // of the conversion under way
};

GtfsConversion Converter::Run()
{
    m_days = ChooseReferenceDays(m_feed, m_options.week, m_options.holiday);
    m_result.report.days = ReferenceDaysText(m_days);
    RunCounts counts;
    const std::vector<GtfsRun> runs = Runs(counts);
    LargestDifference largest;
    std::vector<GtfsPattern> patterns = MakePatterns(m_feed, runs, m_options.toleranceMinutes, largest);
    const int offTheirMinutes = RunsOffTheirMinutes(runs, patterns);
    const int cut = CutLongPatterns(patterns, kMaxRouteStops);
    m_patterns = &patterns;

    const std::map<int, std::vector<int>> patternsOfRoute = PatternsOfRoute(patterns);
    const std::vector<RoutePlan> plans = PlanRoutes(runs, patterns, patternsOfRoute);
    NumberStops(plans);
    FindContinuations(plans);
    const GtfsMarks marks(RecordsOf(plans), m_days);
    const LineTotals totals = AddLines(plans, marks);
    m_result.network.header = Header(marks);

    // The stop records add their own lines to the report: after those of the
    // routes and runs, before those of the line records.
    ReportRoutesAndRuns(patternsOfRoute, counts, runs);
    std::map<std::int32_t, std::vector<std::int32_t>> lostAt;
    m_result.network.stops = m_stops.Records(m_result.report, lostAt);
    m_result.stopNumbers = m_stops.NumbersOfFeedStops();
    m_result.report.AddRunsOffTheirMinutes(offTheirMinutes, m_options.toleranceMinutes);
    ReportRecords(totals, cut, marks, ReportLostLines(lostAt));
    ReportLargestDifference(largest, runs);
    return std::move(m_result);
}

std::vector<GtfsRun> Converter::Runs(RunCounts& counts)
{
    // The runs first with the feed's stops: which stops they serve decides
    // which stops are places of their own.
    std::vector<GtfsRun> runs = MakeRuns(
        m_feed, m_days, [](int feedStop) { return feedStop; }, counts);
    if (runs.empty())
        throw std::runtime_error("no trip of the feed runs on the reference days (" + m_result.report.days +
                                 "); choose another week with --week");
    std::vector<bool> served(m_feed.stops.size());
    for (const GtfsRun& run : runs)
        for (const int feedStop : run.stops)
            served[static_cast<std::size_t>(feedStop)] = true;
    m_stops.Place(served);
    for (GtfsRun& run : runs)
        for (int& stop : run.stops)
            stop = m_stops.Of(stop);
    return runs;
}

std::vector<RoutePlan> Converter::PlanRoutes(const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns,
                                             const std::map<int, std::vector<int>>& patternsOfRoute) const
{
    const PlanInput input{m_feed, runs, patterns, [this](int stop) { return m_stops.Utf8Name(stop); }};
    std::vector<RoutePlan> plans;
    for (const int route : RouteOrder(patternsOfRoute))
        plans.push_back(PlanRoute(input, route, patternsOfRoute.at(route)));
    return plans;
}

std::vector<int> Converter::RouteOrder(const std::map<int, std::vector<int>>& patternsOfRoute) const
{
    std::vector<int> order;
    for (const auto& [route, patterns] : patternsOfRoute)
        order.push_back(route);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const GtfsRoute& x = m_feed.routes[static_cast<std::size_t>(a)];
        const GtfsRoute& y = m_feed.routes[static_cast<std::size_t>(b)];
        if (x.sortOrder.has_value() != y.sortOrder.has_value())
            return x.sortOrder.has_value();
        if (x.sortOrder != y.sortOrder)
            return *x.sortOrder < *y.sortOrder;
        const std::string nx = RouteName(x), ny = RouteName(y);
        if (NaturalLess(nx, ny) || NaturalLess(ny, nx))
            return NaturalLess(nx, ny);
        return x.id < y.id;
    });
    return order;
}

// Only the stops on the routes of the records get a number.
void Converter::NumberStops(const std::vector<RoutePlan>& plans)
{
    std::vector<int> used;
    std::map<int, std::set<std::string>> routesAt;
    // Where the runs go from each stop: their headsigns, else their last stops.
    std::map<int, std::set<std::string>> headsignsAt, lastStopsAt;
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records) {
            used.insert(used.end(), record.layout.Route().begin(), record.layout.Route().end());
            for (const int stop : record.layout.Route())
                routesAt[stop].insert(RouteName(m_feed.routes[static_cast<std::size_t>(plan.route)]));
            for (const int p : record.layout.Patterns()) {
                const GtfsPattern& pattern = (*m_patterns)[static_cast<std::size_t>(p)];
                const GtfsPattern* last = &pattern;
                while (last->next >= 0)
                    last = &(*m_patterns)[static_cast<std::size_t>(last->next)];
                // Not from the stop where the runs end.
                const std::size_t from = pattern.next < 0 ? pattern.stops.size() - 1 : pattern.stops.size();
                for (std::size_t i = 0; i < from; ++i) {
                    if (!pattern.headsign.empty())
                        headsignsAt[pattern.stops[i]].insert(pattern.headsign);
                    else
                        lastStopsAt[pattern.stops[i]].insert(m_stops.Utf8Name(last->stops.back()));
                }
            }
        }
    std::map<int, std::string> directionsAt;
    for (const int stop : used) {
        if (directionsAt.contains(stop))
            continue;
        std::set<std::string> destinations = headsignsAt[stop];
        const bool byHeadsign = !destinations.empty();
        destinations.insert(lastStopsAt[stop].begin(), lastStopsAt[stop].end());
        if (destinations.empty())
            continue;
        std::string word = byHeadsign ? "kier." : "do:";
        std::size_t named = 0;
        for (const std::string& destination : destinations) {
            if (named++ == kDestinationsNamed) {
                word += " \xe2\x80\xa6";  // …
                break;
            }
            word += (named > 1 ? ", " : " ") + destination;
        }
        directionsAt[stop] = word;
    }
    m_stops.Number(used, routesAt, directionsAt);
}

void Converter::FindContinuations(const std::vector<RoutePlan>& plans)
{
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records)
            for (const int pattern : record.layout.Patterns()) {
                std::vector<std::string>& names = m_recordsOf[pattern];
                if (std::find(names.begin(), names.end(), record.name) == names.end())
                    names.push_back(record.name);
            }
}

// The variants' letters, runs of three or more as ranges: "a–e", "a, c, f–h".
std::string Letters(const std::vector<std::size_t>& variants)
{
    std::string text;
    for (std::size_t i = 0; i < variants.size();) {
        std::size_t j = i;
        while (j + 1 < variants.size() && variants[j + 1] == variants[j] + 1)
            ++j;
        const auto letter = [&](std::size_t k) { return std::string(1, static_cast<char>('a' + variants[k])); };
        text += (text.empty() ? "" : ", ") + letter(i);
        if (j - i >= 2)
            text += "\xe2\x80\x93" + letter(j);
        else if (j == i + 1)
            text += ", " + letter(j);
        i = j + 1;
    }
    return text;
}

// Where the runs of the record's variants that are the first pieces of a
// long run go on, variants that go on alike in one line: "Kursy wariantów
// a–e jadą dalej od przystanku X: rozkład 12 (2)."; in the short form
// "Warianty a–e dalej od X: 12 (2)."; in the shortest, one line for the
// variants that go on as the same records: "Dalej jako 12 (2): a–e od X; f od Y.".
std::string Converter::Continuations(const PlannedRecord& record, ContinuationForm form) const
{
    const RecordLayout& layout = record.layout;
    // (stop, records) → the variants that go on there, in order of their first variant.
    std::vector<std::pair<std::pair<std::string, std::vector<std::string>>, std::vector<std::size_t>>> groups;
    for (std::size_t v = 0; v < layout.VariantCount(); ++v) {
        const GtfsPattern& pattern = (*m_patterns)[static_cast<std::size_t>(layout.Patterns()[v])];
        if (pattern.next < 0)
            continue;
        const GtfsPattern& next = (*m_patterns)[static_cast<std::size_t>(pattern.next)];
        const auto key = std::make_pair(m_stops.Utf8Name(next.stops.front()), m_recordsOf.at(pattern.next));
        const auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == key; });
        if (it == groups.end())
            groups.push_back({key, {v}});
        else
            it->second.push_back(v);
    }
    std::string text;
    const auto recordsText = [](const std::vector<std::string>& names) {
        std::string records;
        for (std::size_t i = 0; i < names.size(); ++i)
            records += (i ? ", " : "") + names[i];
        return records;
    };
    if (form == ContinuationForm::Shortest) {
        // (records) → "a–e od X; f od Y", in order of their first variant.
        std::vector<std::pair<std::vector<std::string>, std::string>> byRecords;
        for (const auto& [where, variants] : groups) {
            const auto& [stop, names] = where;
            auto it = std::find_if(byRecords.begin(), byRecords.end(),
                                   [&, &recordNames = names](const auto& each) { return each.first == recordNames; });
            if (it == byRecords.end())
                it = byRecords.insert(byRecords.end(), {names, std::string()});
            it->second += (it->second.empty() ? "" : "; ") + Letters(variants) + " od " + stop;
        }
        for (const auto& [names, where] : byRecords)
            text += (text.empty() ? "" : "\r\n") + Own("Dalej jako " + recordsText(names) + ": " + where + ".");
        return text;
    }
    for (const auto& [where, variants] : groups) {
        const auto& [stop, names] = where;
        const std::string records = recordsText(names);
        const bool many = variants.size() > 1;
        std::string line;
        if (form == ContinuationForm::Short)
            line = std::string(many ? "Warianty " : "Wariant ") + Letters(variants) + " dalej od " + stop + ": " +
                   records + ".";
        else
            line = std::string(many ? "Kursy wariant\xc3\xb3w " : "Kursy wariantu ") + Letters(variants) +
                   " jad\xc4\x85 dalej od przystanku " + stop + ": " +
                   (names.size() == 1 ? "rozk\xc5\x82"
                                        "ad "
                                      : "rozk\xc5\x82"
                                        "ady ") +
                   records + ".";
        text += (text.empty() ? "" : "\r\n") + Own(line);
    }
    return text;
}

// The line records of the plans, numbered from 1 in their order, each named
// at the stops it calls at; a route of more than one record is reported.
LineTotals Converter::AddLines(const std::vector<RoutePlan>& plans, const GtfsMarks& marks)
{
    Network& network = m_result.network;
    GtfsReport& report = m_result.report;
    LineTotals totals;
    std::int32_t number = 0;
    for (const RoutePlan& plan : plans) {
        const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
        if (plan.records.size() > 1) {
            std::vector<std::pair<std::int32_t, std::string>> records;
            for (std::size_t i = 0; i < plan.records.size(); ++i)
                records.emplace_back(number + 1 + static_cast<std::int32_t>(i), plan.records[i].name);
            report.AddRouteSplit(RouteName(route), route.id, plan.split, records);
        }
        totals.joinedRuns += plan.joinedRuns.size();
        const std::vector<std::string> endStops = EndStops(plan);
        for (std::size_t r = 0; r < plan.records.size(); ++r) {
            const PlannedRecord& record = plan.records[r];
            LineData line = Line(plan, record, ++number, marks, endStops[r]);
            for (std::size_t d = 0; d < kDayTypeCount; ++d)
                totals.departures[d] += line.departures[d].size();
            for (const int stop : record.layout.Route())
                m_stops.AddLine(stop, line.number);
            report.linesOfRoute[route.id].push_back(line.number);
            network.lines.push_back(std::move(line));
        }
    }
    return totals;
}

LineData Converter::Line(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number,
                         const GtfsMarks& marks, const std::string& endStops)
{
    const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
    const std::string place = RouteInWords(RouteName(route), route.id);
    const RecordLayout& layout = record.layout;
    LineData line;
    line.number = number;
    line.name = m_texts.Convert(record.name, LineRecord::kNameWidth, place);
    line.endStops = endStops;
    line.routeDescription = RouteDescription(route, layout, place);
    line.notes = LineNotes(plan, record, number, place);
    for (const int stop : layout.Route())
        line.route.push_back(m_stops.NumberOf(stop));
    for (std::size_t v = 0; v < layout.VariantCount(); ++v)
        line.variants.push_back(
            layout.VariantRow(v, (*m_patterns)[static_cast<std::size_t>(layout.Patterns()[v])].offsets));
    m_recordName = record.name;
    for (DayType d = 0; d < kDayTypeCount; ++d)
        line.departures[static_cast<std::size_t>(d)] = DepartureTable(record, d, marks);
    return line;
}

// The end stops of each record of the plan: the first and the last stop of
// its first variant. A record of a route split by patterns or time says what
// it holds, as the list of lines at a stop shows it: the last stops of all
// its variants, and its hours where the route's records would still read
// alike.
std::vector<std::string> Converter::EndStops(const RoutePlan& plan) const
{
    std::vector<std::string> texts;
    for (const PlannedRecord& record : plan.records) {
        const RecordLayout& layout = record.layout;
        const std::vector<std::size_t>& main = layout.Positions(0);
        std::string text = m_stops.Name(layout.Route()[main.front()]) + " - ";
        if (!record.split) {
            texts.push_back(Fit(text + m_stops.Name(layout.Route()[main.back()]), LineRecord::kNameWidth));
            continue;
        }
        std::vector<std::string> lasts;
        for (std::size_t v = 0; v < layout.VariantCount(); ++v) {
            const std::string& last = m_stops.Name(layout.Route()[layout.Positions(v).back()]);
            if (std::find(lasts.begin(), lasts.end(), last) == lasts.end())
                lasts.push_back(last);
        }
        for (std::size_t i = 0; i < lasts.size() && i < kDestinationsNamed; ++i)
            text += (i ? ", " : "") + lasts[i];
        if (lasts.size() > kDestinationsNamed)
            text += ", \x85";  // … in Windows-1250
        texts.push_back(text);
    }
    const std::vector<std::string> bases = texts;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const PlannedRecord& record = plan.records[r];
        if (!record.split || std::count(bases.begin(), bases.end(), bases[r]) < 2)
            continue;
        // The hours of its first day type with departures.
        for (DayType d = 0; d < kDayTypeCount; ++d) {
            const std::vector<PlannedDeparture>& table = record.departures[static_cast<std::size_t>(d)];
            if (table.empty())
                continue;
            const auto time = [](std::int32_t minutes) { return TimeText(minutes / 60 % 24, minutes % 60); };
            texts[r] += Own(std::string(" (") + kDayWords[d] + " " + time(table.front().start) + "\xe2\x80\x93" +
                            time(table.back().start) + ")");
            break;
        }
    }
    for (std::string& text : texts)
        text = Fit(text, LineRecord::kNameWidth);
    return texts;
}

// The route's long name where its short name names the line, else the stops
// of the first variant.
std::string Converter::RouteDescription(const GtfsRoute& route, const RecordLayout& layout, const std::string& place)
{
    if (!route.shortName.empty() && !route.longName.empty())
        return m_texts.Convert(route.longName, LineRecord::kNameWidth, place + " route_long_name");
    std::string stops;
    for (const std::size_t p : layout.Positions(0))
        stops += (stops.empty() ? "" : " - ") + m_stops.Name(layout.Route()[p]);
    if (stops.size() > LineRecord::kNameWidth)
        stops = stops.substr(0, LineRecord::kNameWidth - 3) + "...";
    return stops;
}

// The notes of a record, most important first: what this record holds (its
// share of the route's departures where the route is split, where its runs
// go on), then the other records of its route, then the route's
// description. The converter's own notes are never cut: where they do not
// all fit, what matters least gives way first, each step reported: the
// list of the other records shortens to make room for the description, the
// description is cut, then left out; where the runs go on is written
// short; the list of the other records is left out. Only a record whose
// own words alone pass the field (names of hundreds of bytes) is cut.
std::string Converter::LineNotes(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number,
                                 const std::string& place)
{
    const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
    constexpr std::size_t kWidth = LineRecord::kNotesWidth;
    constexpr std::size_t kBreak = 2;         // "\r\n" between notes
    constexpr std::size_t kShortestCut = 40;  // a description cut shorter than this says nothing
    const std::string who = std::to_string(number) + " " + Quoted(record.name);
    const auto joined = [](const std::vector<std::string>& notes) {
        std::string text;
        for (const std::string& note : notes)
            if (!note.empty())
                text += (text.empty() ? "" : "\r\n") + note;
        return text;
    };
    // What remains of the field after `text` and a line break.
    const auto roomAfter = [&](const std::string& text) -> std::size_t {
        const std::size_t used = text.size() + (text.empty() ? 0 : kBreak);
        return used >= kWidth ? 0 : kWidth - used;
    };
    const std::string part = record.part.empty() ? std::string()
                                                 : Own("Ten rozk\xc5\x82"
                                                       "ad: " +
                                                       record.part + ".");
    const std::string name = RouteName(route);
    const bool several = plan.records.size() > 1;
    // The shortest the list of the other records can be: "Linia 12 ma 20 rozkładów."
    const std::string partsShortest = several ? PartsCount(name, plan) : std::string();
    const std::string partsFull = several ? PartsNote(name, plan, SIZE_MAX) : std::string();
    std::string continuations = Continuations(record, ContinuationForm::Full);
    if (joined({part, continuations, partsShortest}).size() > kWidth) {
        continuations = Continuations(record, ContinuationForm::Short);
        if (joined({part, continuations, partsShortest}).size() > kWidth)
            continuations = Continuations(record, ContinuationForm::Shortest);
        m_notesShortened[NotesShortening::ContinuationsShort].push_back(who);
    }
    const std::string own = joined({part, continuations});

    const std::string description =
        route.description.empty() ? std::string() : m_texts.Convert(route.description, SIZE_MAX, place + " route_desc");
    // The list of the other records gives up its length to the description,
    // down to its shortest form.
    std::string parts;
    if (several) {
        const std::size_t room = roomAfter(own);
        const std::size_t forDescription = description.empty() ? 0 : description.size() + kBreak;
        parts = PartsNote(name, plan, room > forDescription ? room - forDescription : 0);
        if (parts.empty())
            parts = PartsNote(name, plan, room);
        if (parts.empty())
            m_notesShortened[NotesShortening::PartsLeftOut].push_back(who);
        else if (parts != partsFull)
            m_notesShortened[NotesShortening::PartsShort].push_back(who);
    }
    std::string text = joined({own, parts});
    if (!description.empty()) {
        const std::size_t room = roomAfter(text);
        if (description.size() <= room) {
            text = joined({text, description});
        } else if (room >= kShortestCut) {
            text = joined({text, CutCp1250(description, room)});
            m_notesShortened[NotesShortening::DescriptionCut].push_back(who);
        } else {
            m_notesShortened[NotesShortening::DescriptionLeftOut].push_back(who);
        }
    }
    if (text.size() > kWidth) {
        m_notesShortened[NotesShortening::OwnCut].push_back(who);
        text.resize(kWidth);
    }
    return text;
}

std::vector<HourEntry> Converter::DepartureTable(const PlannedRecord& record, DayType day, const GtfsMarks& marks)
{
    std::vector<HourEntry> table;
    for (const PlannedDeparture& departure : record.departures[static_cast<std::size_t>(day)]) {
        std::int32_t start = departure.start;
        // Hours 24 to 29 are the service day's runs after midnight; a later
        // start, past what a table holds, is stored at its time of day.
        if (start >= kHourEnd * 60) {
            m_folded.push_back({m_recordName, start, start % (24 * 60)});
            start %= 24 * 60;
        }
        table.push_back({static_cast<std::uint8_t>(start / 60), static_cast<std::uint8_t>(start % 60),
                         departure.variant, marks.Bits(day, departure)});
    }
    // The nearest departure relies on the order of the times.
    std::stable_sort(table.begin(), table.end(), [](const HourEntry& a, const HourEntry& b) {
        return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
    });
    return table;
}

NetworkHeader Converter::Header(const GtfsMarks& marks)
{
    NetworkHeader header;
    const CivilDate issue = DateOf(m_days.monday);
    header.issueDay = static_cast<std::uint8_t>(issue.day);
    header.issueMonth = static_cast<std::uint8_t>(issue.month);
    header.issueYear = issue.year;
    header.marks = marks.Table();

    std::string source;
    if (!m_feed.publisher.empty())
        source = m_texts.Convert(m_feed.publisher, FileHeader::kNotesWidth, "feed_info.txt feed_publisher_name");
    else
        for (const std::string& agency : m_feed.agencies)
            source += (source.empty() ? "" : ", ") +
                      m_texts.Convert(agency, FileHeader::kNotesWidth, "agency.txt agency_name " + Quoted(agency));
    std::vector<std::string> lines;
    lines.push_back(Own("Rozk\xc5\x82"
                        "ad jazdy z danych GTFS") +
                    (source.empty() ? "" : ": " + source) + ".");
    const std::string holiday = m_days.holidayGiven ? IsoDate(m_days.holiday) : "jak niedziela";
    lines.push_back(Own("Dni odniesienia: dni robocze " + IsoDate(m_days.monday) + " \xe2\x80\x93 " +
                        IsoDate(m_days.monday + 4) + ", sobota " + IsoDate(m_days.saturday) + ", niedziela " +
                        IsoDate(m_days.sunday) + ", \xc5\x9bwi\xc4\x99ta " + holiday + "."));
    for (const std::string& note : marks.NotesLines())
        lines.push_back(Own(note));
    for (const std::string& line : lines)
        header.notes += (header.notes.empty() ? "" : "\r\n") + line;
    header.notes = Fit(header.notes, FileHeader::kNotesWidth);
    return header;
}

// The routes of the feed without any run, as (name, route_id), in file order.
std::vector<std::pair<std::string, std::string>>
Converter::RoutesWithoutRuns(const std::map<int, std::vector<int>>& patternsOfRoute) const
{
    std::vector<std::pair<std::string, std::string>> routes;
    for (std::size_t r = 0; r < m_feed.routes.size(); ++r)
        if (!patternsOfRoute.contains(static_cast<int>(r)))
            routes.emplace_back(RouteName(m_feed.routes[r]), m_feed.routes[r].id);
    return routes;
}

void Converter::ReportRoutesAndRuns(const std::map<int, std::vector<int>>& patternsOfRoute, const RunCounts& counts,
                                    const std::vector<GtfsRun>& runs)
{
    GtfsReport& report = m_result.report;
    report.AddRoutesKept(patternsOfRoute.size(), m_feed.routes.size(), m_result.network.lines.size());
    report.AddTripsKept(TripsOf(runs), runs.size(), counts);
    report.AddStopTimesApproximated(counts);
    report.AddRoutesWithoutRuns(RoutesWithoutRuns(patternsOfRoute));
    report.AddTripsLeftOut(counts);
}

void Converter::ReportRecords(const LineTotals& totals, int cut, const GtfsMarks& marks, std::size_t unreachable)
{
    GtfsReport& report = m_result.report;
    report.AddDeparturesKept(totals.departures, unreachable);
    report.AddJoinedRuns(totals.joinedRuns);
    report.AddCutPatterns(cut, kMaxRouteStops);
    report.AddFoldedDepartures(m_folded);
    report.AddNotesShortened(m_notesShortened, LineRecord::kNotesWidth);
    const std::vector<std::string> texts = m_texts.ReportLines();
    report.approximated.insert(report.approximated.end(), texts.begin(), texts.end());
    report.leftOut.insert(report.leftOut.end(), m_feed.leftOut.begin(), m_feed.leftOut.end());
    report.marks = marks.ReportLines();
}

// The departures that the list of lines of their stop cannot reach, as the
// stop has more lines than its record lists; returns how many.
std::size_t Converter::ReportLostLines(const std::map<std::int32_t, std::vector<std::int32_t>>& lostAt)
{
    std::map<std::int32_t, const LineData*> lines;
    for (const LineData& line : m_result.network.lines)
        lines[line.number] = &line;
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> stops;  // name, lines it leaves out
    std::size_t departures = 0;
    for (const auto& [stop, lost] : lostAt) {
        for (const std::int32_t line : lost)
            departures += DeparturesAt(*lines.at(line), stop);
        for (const StopData& record : m_result.network.stops)
            if (record.number == stop)
                stops.emplace_back(Utf8FromCp1250(record.name), lost);
    }
    m_result.report.AddUnreachable(departures, stops, kMaxStopLines);
    return departures;
}

void Converter::ReportLargestDifference(const LargestDifference& largest, const std::vector<GtfsRun>& runs)
{
    m_result.report.largestDifferenceSeconds = largest.seconds;
    if (largest.run < 0)
        return;
    const GtfsRun& run = runs[static_cast<std::size_t>(largest.run)];
    const auto position = static_cast<std::size_t>(largest.position);
    std::vector<std::int32_t> seconds;
    FeedSeconds(m_feed, run, seconds);
    m_result.report.SetLargestDifferenceAt(m_feed.trips[static_cast<std::size_t>(run.trip)].id, position,
                                           m_stops.Utf8Name(run.stops[position]), seconds[position], largest.shown);
}

}  // namespace

GtfsConversion ConvertGtfs(const GtfsFeed& feed, const GtfsOptions& options)
{
    // A stop of more lines than its record lists is made again as one stop
    // for each of its GTFS stops (platforms, child stops), in a second
    // conversion; a stop that is one GTFS stop cannot be split that way, and
    // the report names the lines its record leaves out.
    std::set<int> apart;
    Converter first(feed, options, apart);
    GtfsConversion conversion = first.Run();
    const std::vector<int> overloaded = first.Overloaded();
    if (overloaded.empty())
        return conversion;
    apart.insert(overloaded.begin(), overloaded.end());
    return Converter(feed, options, apart).Run();
}

GtfsConversion ConvertGtfsFeed(const GtfsSource& source, const GtfsOptions& options, std::size_t maxKeptBytes)
{
    const auto onTheDays = [&options](const GtfsFeed& feed) {
        const ReferenceDays days = ChooseReferenceDays(feed, options.week, options.holiday);
        std::vector<std::uint8_t> serviceDays(feed.services.size());
        for (std::size_t s = 0; s < feed.services.size(); ++s)
            serviceDays[s] = DayMask(feed.services[s], days);
        std::vector<bool> kept(feed.trips.size());
        for (std::size_t t = 0; t < feed.trips.size(); ++t)
            kept[t] = serviceDays[static_cast<std::size_t>(feed.trips[t].service)] != 0;
        return kept;
    };
    return ConvertGtfs(ReadGtfsFeed(source, onTheDays, maxKeptBytes), options);
}
