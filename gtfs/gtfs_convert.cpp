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

namespace {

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
// lets runs of the same stops share a pattern.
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

// The note of a route of more than one record, naming them all ("Linia 12
// ma 2 rozkłady: ..."); empty for a route of one record.
std::string PartsNote(const std::string& routeName, const RoutePlan& plan)
{
    if (plan.records.size() < 2)
        return {};
    std::string note = "Linia " + routeName + " ma " + std::to_string(plan.records.size()) +
                       " rozk\xc5\x82"
                       "ady:";
    for (std::size_t i = 0; i < plan.records.size(); ++i)
        note += (i ? ", " : " ") + plan.records[i].name;
    return Own(note + ".");
}

// What the line records hold, for the report.
struct LineTotals {
    std::array<std::size_t, kDayTypeCount> departures{};  // day type → departures
    int joinedRuns = 0;                                   // runs that are one departure with another run
};

class Converter {
public:
    Converter(const GtfsFeed& feed, const GtfsOptions& options)
        : m_feed(feed), m_options(options), m_stops(feed, m_texts)
    {
    }

    GtfsConversion Run();

private:
    std::vector<GtfsRun> Runs(RunCounts& counts);
    std::vector<RoutePlan> PlanRoutes(const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns,
                                      const std::map<int, std::vector<int>>& patternsOfRoute) const;
    std::vector<int> RouteOrder(const std::map<int, std::vector<int>>& patternsOfRoute) const;
    void NumberStops(const std::vector<RoutePlan>& plans);
    LineTotals AddLines(const std::vector<RoutePlan>& plans, const GtfsMarks& marks);
    LineData Line(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number, const GtfsMarks& marks,
                  const std::string& partsNote);
    std::string EndStops(const RecordLayout& layout) const;
    std::string RouteDescription(const GtfsRoute& route, const RecordLayout& layout, const std::string& place);
    std::string LineNotes(const GtfsRoute& route, const PlannedRecord& record, const std::string& partsNote,
                          const std::string& place);
    std::vector<HourEntry> DepartureTable(const PlannedRecord& record, DayType day, const GtfsMarks& marks);
    NetworkHeader Header(const GtfsMarks& marks);
    std::vector<std::pair<std::string, std::string>>
    RoutesWithoutRuns(const std::map<int, std::vector<int>>& patternsOfRoute) const;
    void ReportRoutesAndRuns(const std::map<int, std::vector<int>>& patternsOfRoute, const RunCounts& counts,
                             const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns);
    void ReportRecords(const LineTotals& totals, int cut, const GtfsMarks& marks);
    void ReportLargestDifference(const LargestDifference& largest, const std::vector<GtfsRun>& runs);

    const GtfsFeed& m_feed;
    GtfsOptions m_options;
    ReferenceDays m_days;
    GtfsTexts m_texts;
    GtfsConversion m_result;
    GtfsStops m_stops;
    int m_folded = 0;                                      // departures from 30:00 on, stored at their time of day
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
    const int cut = CutLongPatterns(patterns, kMaxRouteStops);
    m_patterns = &patterns;

    const std::map<int, std::vector<int>> patternsOfRoute = PatternsOfRoute(patterns);
    const std::vector<RoutePlan> plans = PlanRoutes(runs, patterns, patternsOfRoute);
    NumberStops(plans);
    const GtfsMarks marks(RecordsOf(plans), m_days);
    const LineTotals totals = AddLines(plans, marks);
    m_result.network.header = Header(marks);

    // The stop records add their own lines to the report: after those of the
    // routes and runs, before those of the line records.
    ReportRoutesAndRuns(patternsOfRoute, counts, runs, patterns);
    m_result.network.stops = m_stops.Records(m_result.report);
    ReportRecords(totals, cut, marks);
    ReportLargestDifference(largest, runs);
    return std::move(m_result);
}

std::vector<GtfsRun> Converter::Runs(RunCounts& counts)
{
    std::vector<GtfsRun> runs = MakeRuns(
        m_feed, m_days, [this](int feedStop) { return m_stops.Of(feedStop); }, counts);
    if (runs.empty())
        throw std::runtime_error("no trip of the feed runs on the reference days (" + m_result.report.days +
                                 "); choose another week with --week");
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
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records)
            used.insert(used.end(), record.layout.Route().begin(), record.layout.Route().end());
    m_stops.Number(used);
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
        const std::string partsNote = PartsNote(RouteName(route), plan);
        if (plan.records.size() > 1) {
            std::vector<std::pair<std::int32_t, std::string>> records;
            for (std::size_t i = 0; i < plan.records.size(); ++i)
                records.emplace_back(number + 1 + static_cast<std::int32_t>(i), plan.records[i].name);
            report.AddRouteSplit(RouteName(route), route.id, plan.split, records);
        }
        totals.joinedRuns += plan.mergedRuns;
        for (const PlannedRecord& record : plan.records) {
            LineData line = Line(plan, record, ++number, marks, partsNote);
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
                         const GtfsMarks& marks, const std::string& partsNote)
{
    const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
    const std::string place = RouteInWords(RouteName(route), route.id);
    const RecordLayout& layout = record.layout;
    LineData line;
    line.number = number;
    line.name = m_texts.Convert(record.name, LineRecord::kNameWidth, place);
    line.endStops = EndStops(layout);
    line.routeDescription = RouteDescription(route, layout, place);
    line.notes = LineNotes(route, record, partsNote, place);
    for (const int stop : layout.Route())
        line.route.push_back(m_stops.NumberOf(stop));
    for (std::size_t v = 0; v < layout.VariantCount(); ++v)
        line.variants.push_back(
            layout.VariantRow(v, (*m_patterns)[static_cast<std::size_t>(layout.Patterns()[v])].offsets));
    for (DayType d = 0; d < kDayTypeCount; ++d)
        line.departures[static_cast<std::size_t>(d)] = DepartureTable(record, d, marks);
    return line;
}

// The first and the last stop of the first variant.
std::string Converter::EndStops(const RecordLayout& layout) const
{
    const std::vector<std::size_t>& main = layout.Positions(0);
    return Fit(m_stops.Name(layout.Route()[main.front()]) + " - " + m_stops.Name(layout.Route()[main.back()]),
               LineRecord::kNameWidth);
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

// The route's description, the parts of its route and the departures this
// record holds of them, a line each.
std::string Converter::LineNotes(const GtfsRoute& route, const PlannedRecord& record, const std::string& partsNote,
                                 const std::string& place)
{
    std::vector<std::string> notes;
    if (!route.description.empty())
        notes.push_back(m_texts.Convert(route.description, LineRecord::kNotesWidth, place + " route_desc"));
    if (!partsNote.empty())
        notes.push_back(partsNote);
    if (!record.part.empty())
        notes.push_back(Own("Ten rozk\xc5\x82"
                            "ad: " +
                            record.part + "."));
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "\r\n") + note;
    return Fit(text, LineRecord::kNotesWidth);
}

std::vector<HourEntry> Converter::DepartureTable(const PlannedRecord& record, DayType day, const GtfsMarks& marks)
{
    std::vector<HourEntry> table;
    for (const PlannedDeparture& departure : record.departures[static_cast<std::size_t>(day)]) {
        std::int32_t start = departure.start;
        // Hours 24 to 29 are the service day's runs after midnight; a later
        // start is stored at its time of day.
        if (start >= kHourEnd * 60) {
            ++m_folded;
            while (start >= kHourEnd * 60)
                start -= 24 * 60;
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
                                    const std::vector<GtfsRun>& runs, const std::vector<GtfsPattern>& patterns)
{
    GtfsReport& report = m_result.report;
    report.AddRoutesKept(patternsOfRoute.size(), m_feed.routes.size(), m_result.network.lines.size());
    report.AddTripsKept(TripsOf(runs), runs.size(), counts);
    report.AddRunsOffTheirMinutes(RunsOffTheirMinutes(runs, patterns), m_options.toleranceMinutes);
    report.AddStopTimesApproximated(counts);
    report.AddRoutesWithoutRuns(RoutesWithoutRuns(patternsOfRoute));
    report.AddTripsLeftOut(counts);
}

void Converter::ReportRecords(const LineTotals& totals, int cut, const GtfsMarks& marks)
{
    GtfsReport& report = m_result.report;
    report.AddDeparturesKept(totals.departures);
    report.AddJoinedRuns(totals.joinedRuns);
    report.AddCutPatterns(cut, kMaxRouteStops);
    report.AddFoldedDepartures(m_folded);
    const std::vector<std::string> texts = m_texts.ReportLines();
    report.approximated.insert(report.approximated.end(), texts.begin(), texts.end());
    report.leftOut.insert(report.leftOut.end(), m_feed.leftOut.begin(), m_feed.leftOut.end());
    report.marks = marks.ReportLines();
}

void Converter::ReportLargestDifference(const LargestDifference& largest, const std::vector<GtfsRun>& runs)
{
    m_result.report.largestDifferenceSeconds = largest.seconds;
    if (largest.run < 0)
        return;
    const GtfsRun& run = runs[static_cast<std::size_t>(largest.run)];
    const auto position = static_cast<std::size_t>(largest.position);
    m_result.report.SetLargestDifferenceAt(m_feed.trips[static_cast<std::size_t>(run.trip)].id, position,
                                           m_stops.Utf8Name(run.stops[position]), run.seconds[position], largest.shown);
}

}  // namespace

GtfsConversion ConvertGtfs(const GtfsFeed& feed, const GtfsOptions& options)
{
    return Converter(feed, options).Run();
}
