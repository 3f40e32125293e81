#include "gtfs/gtfs_convert.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_marks.h"
#include "gtfs/gtfs_records.h"
#include "gtfs/gtfs_runs.h"
#include "gtfs/gtfs_stops.h"
#include "gtfs/gtfs_text.h"
#include "text/cp1250.h"

namespace {

constexpr const char* kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Count(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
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

class Converter {
public:
    Converter(const GtfsFeed& feed, const GtfsOptions& options)
        : m_feed(feed), m_options(options), m_stops(feed, m_texts)
    {
    }

    GtfsConversion Run();

private:
    std::vector<int> RouteOrder(const std::map<int, std::vector<int>>& patternsOfRoute) const;
    LineData Line(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number, const GtfsMarks& marks,
                  const std::string& partsNote);
    NetworkHeader Header(const GtfsMarks& marks);
    std::string DaysText() const;
    void ReportRuns(const RunCounts& counts, const std::vector<GtfsRun>& runs,
                    const std::vector<GtfsPattern>& patterns);

    const GtfsFeed& m_feed;
    GtfsOptions m_options;
    ReferenceDays m_days;
    GtfsTexts m_texts;
    GtfsConversion m_result;
    GtfsStops m_stops;
    int m_folded = 0;                                      // departures from 30:00 on, stored at their time of day
    const std::vector<GtfsPattern>* m_patterns = nullptr;  // of the conversion under way
};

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

LineData Converter::Line(const RoutePlan& plan, const PlannedRecord& record, std::int32_t number,
                         const GtfsMarks& marks, const std::string& partsNote)
{
    const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
    const std::string place = "route " + Quoted(RouteName(route)) + " (route_id " + route.id + ")";
    const RecordLayout& layout = record.layout;
    LineData line;
    line.number = number;
    line.name = m_texts.Convert(record.name, LineRecord::kNameWidth, place);

    const auto stopName = [&](int stop) -> const std::string& { return m_stops.Name(stop); };
    const std::vector<std::size_t>& main = layout.Positions(0);
    line.endStops = Fit(stopName(layout.Route()[main.front()]) + " - " + stopName(layout.Route()[main.back()]),
                        LineRecord::kNameWidth);
    if (!route.shortName.empty() && !route.longName.empty()) {
        line.routeDescription = m_texts.Convert(route.longName, LineRecord::kNameWidth, place + " route_long_name");
    } else {
        std::string stops;
        for (const std::size_t p : main)
            stops += (stops.empty() ? "" : " - ") + stopName(layout.Route()[p]);
        if (stops.size() > LineRecord::kNameWidth)
            stops = stops.substr(0, LineRecord::kNameWidth - 3) + "...";
        line.routeDescription = stops;
    }

    std::vector<std::string> notes;
    if (!route.description.empty())
        notes.push_back(m_texts.Convert(route.description, LineRecord::kNotesWidth, place + " route_desc"));
    if (!partsNote.empty())
        notes.push_back(partsNote);
    if (!record.part.empty())
        notes.push_back(Own("Ten rozk\xc5\x82"
                            "ad: " +
                            record.part + "."));
    for (const std::string& note : notes)
        line.notes += (line.notes.empty() ? "" : "\r\n") + note;
    line.notes = Fit(line.notes, LineRecord::kNotesWidth);

    for (const int stop : layout.Route())
        line.route.push_back(m_stops.NumberOf(stop));
    for (std::size_t v = 0; v < layout.VariantCount(); ++v)
        line.variants.push_back(
            layout.VariantRow(v, (*m_patterns)[static_cast<std::size_t>(layout.Patterns()[v])].offsets));

    for (DayType d = 0; d < kDayTypeCount; ++d) {
        std::vector<HourEntry>& table = line.departures[static_cast<std::size_t>(d)];
        for (const PlannedDeparture& departure : record.departures[static_cast<std::size_t>(d)]) {
            std::int32_t start = departure.start;
            // Hours 24 to 29 are the service day's runs after midnight; a
            // later start is stored at its time of day.
            if (start >= kHourEnd * 60) {
                ++m_folded;
                while (start >= kHourEnd * 60)
                    start -= 24 * 60;
            }
            table.push_back({static_cast<std::uint8_t>(start / 60), static_cast<std::uint8_t>(start % 60),
                             departure.variant, marks.Bits(d, departure)});
        }
        // The nearest departure relies on the order of the times.
        std::stable_sort(table.begin(), table.end(), [](const HourEntry& a, const HourEntry& b) {
            return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
        });
    }
    return line;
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

std::string Converter::DaysText() const
{
    const auto day = [](int number) { return std::string(kWeekdays[Weekday(number)]) + " " + IsoDate(number); };
    std::string text = "working days " + day(m_days.monday) + " to " + day(m_days.monday + 4);
    if (m_days.holiday >= m_days.monday && m_days.holiday < m_days.monday + 5)
        text += " but " + day(m_days.holiday) + " (the holiday)";
    text += ", Saturday " + IsoDate(m_days.saturday) + ", Sunday " + IsoDate(m_days.sunday) + ", holiday " +
            day(m_days.holiday);
    if (!m_days.holidayGiven)
        text += " (the week's Sunday, as no --holiday is given)";
    if (!m_days.weekGiven)
        text += "; the week is the feed's week with the most runs, as no --week is given";
    return text;
}

void Converter::ReportRuns(const RunCounts& counts, const std::vector<GtfsRun>& runs,
                           const std::vector<GtfsPattern>& patterns)
{
    GtfsReport& report = m_result.report;
    std::set<int> trips;
    for (const GtfsRun& run : runs)
        trips.insert(run.trip);
    report.kept.push_back(
        std::to_string(trips.size()) + " of " + Count(static_cast<std::size_t>(counts.trips), "trip", "trips") +
        (counts.frequencyRuns > 0 ? ", making " + Count(runs.size(), "run", "runs") + " (" +
                                        std::to_string(counts.frequencyRuns) + " of them from frequencies.txt)"
                                  : ""));
    if (counts.notOnTheDays > 0)
        report.leftOut.push_back(Count(static_cast<std::size_t>(counts.notOnTheDays), "trip does", "trips do") +
                                 " not run on any of the reference days");
    if (counts.faulty > 0) {
        std::string line = Count(static_cast<std::size_t>(counts.faulty), "trip", "trips") + " that cannot be shown: ";
        for (std::size_t i = 0; i < counts.faults.size(); ++i)
            line += (i ? "; " : "") + counts.faults[i];
        if (counts.faults.size() < static_cast<std::size_t>(counts.faulty))
            line += "; ...";
        report.leftOut.push_back(line);
    }

    int offPattern = 0;
    for (const GtfsPattern& pattern : patterns)
        for (const PatternRun& each : pattern.runs) {
            const GtfsRun& run = runs[static_cast<std::size_t>(each.run)];
            for (std::size_t i = 0; i < pattern.offsets.size(); ++i)
                if (run.minutes[i] - run.minutes.front() != pattern.offsets[i]) {
                    ++offPattern;
                    break;
                }
        }
    if (offPattern > 0)
        report.merged.push_back(
            Count(static_cast<std::size_t>(offPattern), "run is", "runs are") +
            " shown with the minutes of a run of the same stops whose minutes differ from its own by "
            "at most " +
            MinutesText(m_options.toleranceMinutes * 60) + " (--max-difference)");

    if (counts.withSeconds > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(counts.withSeconds), "stop time has", "stop times have") +
            " seconds: the program shows the minute, without the seconds");
    if (counts.dwells > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(counts.dwells), "stop time has", "stop times have") +
            " an arrival before the departure: the departure is shown");
    if (counts.untimed > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(counts.untimed), "stop time has", "stop times have") +
            " no time: each is shown at a time between the stop times around it (by shape_dist_traveled where the "
            "feed gives it)");
    if (counts.decreasing > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(counts.decreasing), "stop time is", "stop times are") +
            " earlier than the stop time before it: shown at that time");
    if (counts.passed > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(counts.passed), "stop time has", "stop times have") +
            " neither pick-up nor drop-off: the run passes the stop, and its variant does not serve it");
}

GtfsConversion Converter::Run()
{
    GtfsReport& report = m_result.report;
    m_days = ChooseReferenceDays(m_feed, m_options.week, m_options.holiday);
    report.days = DaysText();

    RunCounts counts;
    const std::vector<GtfsRun> runs = MakeRuns(
        m_feed, m_days, [this](int feedStop) { return m_stops.Of(feedStop); }, counts);
    if (runs.empty())
        throw std::runtime_error("no trip of the feed runs on the reference days (" + report.days +
                                 "); choose another week with --week");
    LargestDifference largest;
    std::vector<GtfsPattern> patterns = MakePatterns(m_feed, runs, m_options.toleranceMinutes, largest);
    const int cut = CutLongPatterns(patterns, kMaxRouteStops);
    m_patterns = &patterns;

    std::map<int, std::vector<int>> patternsOfRoute;
    for (std::size_t p = 0; p < patterns.size(); ++p)
        patternsOfRoute[patterns[p].route].push_back(static_cast<int>(p));
    const PlanInput input{m_feed, runs, patterns, [this](int stop) { return m_stops.Utf8Name(stop); }};
    std::vector<RoutePlan> plans;
    for (const int route : RouteOrder(patternsOfRoute))
        plans.push_back(PlanRoute(input, route, patternsOfRoute[route]));
    std::vector<int> used;
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records)
            used.insert(used.end(), record.layout.Route().begin(), record.layout.Route().end());
    m_stops.Number(used);

    std::vector<const PlannedRecord*> records;
    for (const RoutePlan& plan : plans)
        for (const PlannedRecord& record : plan.records)
            records.push_back(&record);
    const GtfsMarks marks(records, m_days);

    Network& network = m_result.network;
    std::int32_t number = 0;
    int mergedRuns = 0;
    std::array<std::size_t, kDayTypeCount> departures{};
    for (const RoutePlan& plan : plans) {
        const GtfsRoute& route = m_feed.routes[static_cast<std::size_t>(plan.route)];
        std::string partsNote, recordsText;
        if (plan.records.size() > 1) {
            partsNote = "Linia " + RouteName(route) + " ma " + std::to_string(plan.records.size()) +
                        " rozk\xc5\x82"
                        "ady:";
            for (std::size_t i = 0; i < plan.records.size(); ++i) {
                partsNote += (i ? ", " : " ") + plan.records[i].name;
                recordsText += (i ? ", " : "") + std::to_string(number + 1 + static_cast<std::int32_t>(i)) + " " +
                               Quoted(plan.records[i].name);
            }
            partsNote = Own(partsNote + ".");
            report.split.push_back("route " + Quoted(RouteName(route)) + " (route_id " + route.id + "): " + plan.split +
                                   "; records " + recordsText);
        }
        mergedRuns += plan.mergedRuns;
        for (const PlannedRecord& record : plan.records) {
            LineData line = Line(plan, record, ++number, marks, partsNote);
            for (std::size_t d = 0; d < kDayTypeCount; ++d)
                departures[d] += line.departures[d].size();
            for (const int stop : record.layout.Route())
                m_stops.AddLine(stop, line.number);
            report.linesOfRoute[route.id].push_back(line.number);
            network.lines.push_back(std::move(line));
        }
    }

    network.header = Header(marks);

    ReportRuns(counts, runs, patterns);
    report.kept.insert(report.kept.begin(), std::to_string(plans.size()) + " of " +
                                                Count(m_feed.routes.size(), "route", "routes") + ", as " +
                                                Count(network.lines.size(), "line record", "line records"));
    network.stops = m_stops.Records(report);
    report.kept.push_back("departures: " + std::to_string(departures[0]) + " on working days, " +
                          std::to_string(departures[1]) + " on Saturdays, " + std::to_string(departures[2]) +
                          " on Sundays, " + std::to_string(departures[3]) + " on holidays");
    if (mergedRuns > 0)
        report.merged.push_back(
            Count(static_cast<std::size_t>(mergedRuns),
                  "run shares its pattern and time with another run and is one departure with it",
                  "runs share their pattern and time with another run and are one departure with it") +
            " (on working days, with their days together)");
    if (cut > 0)
        report.split.push_back(Count(static_cast<std::size_t>(cut), "pattern", "patterns") + " of more than " +
                               std::to_string(kMaxRouteStops) + " stops shown in pieces of at most " +
                               std::to_string(kMaxRouteStops) + ", each from the last stop of the one before");
    if (m_folded > 0)
        report.approximated.push_back(
            Count(static_cast<std::size_t>(m_folded), "departure starts", "departures start") +
            " at 30:00 or later: stored at its time of day, among the day's first");
    for (const std::string& line : m_texts.ReportLines())
        report.approximated.push_back(line);
    std::vector<std::string> unused;
    for (std::size_t r = 0; r < m_feed.routes.size(); ++r)
        if (!patternsOfRoute.contains(static_cast<int>(r)))
            unused.push_back(Quoted(RouteName(m_feed.routes[r])) + " (route_id " + m_feed.routes[r].id + ")");
    if (!unused.empty()) {
        std::string line = Count(unused.size(), "route has", "routes have") + " no run on the reference days:";
        for (std::size_t i = 0; i < unused.size() && i < 10; ++i)
            line += (i ? ", " : " ") + unused[i];
        if (unused.size() > 10)
            line += " and " + std::to_string(unused.size() - 10) + " more";
        report.leftOut.insert(report.leftOut.begin(), line);
    }
    for (const std::string& line : m_feed.leftOut)
        report.leftOut.push_back(line);
    report.marks = marks.ReportLines();

    report.largestDifferenceSeconds = largest.seconds;
    if (largest.run >= 0) {
        const GtfsRun& run = runs[static_cast<std::size_t>(largest.run)];
        const auto position = static_cast<std::size_t>(largest.position);
        report.largestDifferenceAt =
            "trip " + m_feed.trips[static_cast<std::size_t>(run.trip)].id + " at its stop " +
            std::to_string(position + 1) + " " + Quoted(m_stops.Utf8Name(run.stops[position])) + ": the feed says " +
            GtfsTimeText(run.seconds[position]) + ", the program shows " + GtfsTimeText(largest.shown * 60);
    }
    return std::move(m_result);
}

}  // namespace

GtfsConversion ConvertGtfs(const GtfsFeed& feed, const GtfsOptions& options)
{
    return Converter(feed, options).Run();
}
