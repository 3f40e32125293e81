#include "gtfs/gtfs_records.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "timetable/obiekty.h"

namespace {

constexpr const char* kDayNames[kDayTypeCount] = {"working-day", "Saturday", "Sunday", "holiday"};
// The day types as the notes shown in the program name them.
constexpr const char* kDayNotes[kDayTypeCount] = {"dni robocze", "soboty", "niedziele", "\xc5\x9bwi\xc4\x99ta"};

std::string TimeOfDay(std::int32_t minutes)
{
    return TimeText(minutes / 60 % 24, minutes % 60);
}

// The departures of a layout's variants, one per pattern and time: runs that
// share them are joined, on working days with their days together; `joined`
// gets the runs that are joined (once, at the first piece of a long run).
std::array<std::vector<PlannedDeparture>, kDayTypeCount> Departures(const PlanInput& input, const RecordLayout& layout,
                                                                    std::set<int>& joined)
{
    std::array<std::map<std::tuple<std::int32_t, std::uint8_t, std::uint8_t>, std::uint8_t>, kDayTypeCount> tables;
    for (std::size_t v = 0; v < layout.VariantCount(); ++v) {
        const GtfsPattern& pattern = input.patterns[static_cast<std::size_t>(layout.Patterns()[v])];
        for (const PatternRun& each : pattern.runs) {
            const GtfsRun& run = input.runs[static_cast<std::size_t>(each.run)];
            const auto key = std::make_tuple(each.start, static_cast<std::uint8_t>(v), run.attributes);
            const std::array<bool, kDayTypeCount> on = {
                (run.days & kWeekdayBits) != 0, (run.days >> kSaturdayBit & 1) != 0, (run.days >> kSundayBit & 1) != 0,
                (run.days >> kHolidayBit & 1) != 0};
            bool shared = false;
            for (std::size_t d = 0; d < kDayTypeCount; ++d) {
                if (!on[d])
                    continue;
                const auto [it, added] = tables[d].emplace(key, 0);
                shared |= !added;
                if (d == 0)
                    it->second |= run.days & kWeekdayBits;
            }
            if (shared && pattern.piece == 0)
                joined.insert(each.run);
        }
    }
    std::array<std::vector<PlannedDeparture>, kDayTypeCount> departures;
    for (std::size_t d = 0; d < kDayTypeCount; ++d)
        for (const auto& [key, weekdays] : tables[d])
            departures[d].push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), weekdays});
    return departures;
}

// Why the departures do not fit one record; empty when they do.
std::string Overflow(const std::array<std::vector<PlannedDeparture>, kDayTypeCount>& departures)
{
    std::string why;
    for (DayType d = 0; d < kDayTypeCount; ++d) {
        const std::size_t count = departures[static_cast<std::size_t>(d)].size();
        if (count > static_cast<std::size_t>(DayTableCapacity(d)))
            why += std::string(why.empty() ? "" : ", ") + std::to_string(count) + " " + kDayNames[d] +
                   " departures (a record holds " + std::to_string(DayTableCapacity(d)) + ")";
    }
    return why;
}

std::vector<PatternToLay> ToLay(const PlanInput& input, const std::vector<int>& patterns)
{
    bool first = false;
    for (const int p : patterns)
        first |= input.patterns[static_cast<std::size_t>(p)].direction != 1;
    std::vector<PatternToLay> result;
    for (const int p : patterns) {
        const GtfsPattern& pattern = input.patterns[static_cast<std::size_t>(p)];
        result.push_back({p, &pattern.stops, first && pattern.direction == 1});
    }
    return result;
}

// The departures of a day type shared out over `parts` parts in order of time.
std::vector<PlannedDeparture> Share(const std::vector<PlannedDeparture>& all, std::size_t part, std::size_t parts)
{
    const std::size_t from = all.size() * part / parts, to = all.size() * (part + 1) / parts;
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::string PartText(const std::array<std::vector<PlannedDeparture>, kDayTypeCount>& departures)
{
    std::string text;
    for (std::size_t d = 0; d < kDayTypeCount; ++d) {
        text += std::string(d ? "; " : "") + kDayNotes[d] + " ";
        const std::vector<PlannedDeparture>& table = departures[d];
        if (table.empty())
            text += "\xe2\x80\x93";  // en dash: none
        else
            text += TimeOfDay(table.front().start) + "\xe2\x80\x93" + TimeOfDay(table.back().start);
    }
    return text;
}

// The distinct names, in order, as a list: "Rynek, Las", at most three and "…".
std::string NameList(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamed = 3;
    std::vector<std::string> distinct;
    for (const std::string& name : names)
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
            distinct.push_back(name);
    std::string list;
    for (std::size_t i = 0; i < distinct.size() && i < kNamed; ++i)
        list += (i ? ", " : "") + distinct[i];
    if (distinct.size() > kNamed)
        list += ", \xe2\x80\xa6";  // …
    return list;
}

// Where the runs of a layout go: "kursy z Rynek do Las, Dworzec".
std::string WhereText(const PlanInput& input, const RecordLayout& layout)
{
    std::vector<std::string> firsts, lasts;
    for (std::size_t v = 0; v < layout.VariantCount(); ++v) {
        const std::vector<std::size_t>& positions = layout.Positions(v);
        firsts.push_back(input.stopName(layout.Route()[positions.front()]));
        lasts.push_back(input.stopName(layout.Route()[positions.back()]));
    }
    return "kursy z " + NameList(firsts) + " do " + NameList(lasts);
}

// The records of a set of patterns that do not fit one record: as few
// layouts as the patterns need, each split by time where its tables
// overflow. Each says what it holds: where its runs go, where the split is
// by patterns, and its hours.
struct PartedRecords {
    std::vector<PlannedRecord> records;
    bool byPatterns = false;  // into more than one layout
    bool byTime = false;      // some layout into parts by time of day
};

PartedRecords Parts(const PlanInput& input, const std::vector<int>& patterns, const std::string& name,
                    std::set<int>& joined)
{
    PartedRecords parted;
    std::vector<PlannedRecord>& records = parted.records;
    const std::vector<RecordLayout> layouts = PackPatterns(ToLay(input, patterns), kVariantRows, kMaxRouteStops);
    parted.byPatterns = layouts.size() > 1;
    for (const RecordLayout& layout : layouts) {
        const auto departures = Departures(input, layout, joined);
        std::size_t parts = 1;
        for (DayType d = 0; d < kDayTypeCount; ++d) {
            const std::size_t capacity = static_cast<std::size_t>(DayTableCapacity(d));
            parts = std::max(parts, (departures[static_cast<std::size_t>(d)].size() + capacity - 1) / capacity);
        }
        parted.byTime |= parts > 1;
        for (std::size_t part = 0; part < parts; ++part) {
            PlannedRecord& record = records.emplace_back();
            record.layout = layout;
            record.split = true;
            for (std::size_t d = 0; d < kDayTypeCount; ++d)
                record.departures[d] = Share(departures[d], part, parts);
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].name = name + " (" + std::to_string(i + 1) + ")";
        if (records.size() > 1)
            records[i].part = (parted.byPatterns ? WhereText(input, records[i].layout) + "; " : std::string()) +
                              PartText(records[i].departures);
    }
    return parted;
}

// How a set of patterns was split: "by patterns", "by time of day", "by patterns and time of day".
std::string SplitWords(const PartedRecords& parted)
{
    if (parted.byPatterns && parted.byTime)
        return "by patterns and time of day";
    return parted.byTime ? "by time of day" : "by patterns";
}

// The last stop of a direction's most common pattern.
std::string LastStop(const PlanInput& input, const std::vector<int>& patterns)
{
    return input.stopName(input.patterns[static_cast<std::size_t>(patterns.front())].stops.back());
}

// The destination of a direction: its runs' most common headsign, else the
// last stop of its most common pattern.
std::string Destination(const PlanInput& input, const std::vector<int>& patterns)
{
    std::map<std::string, std::size_t> headsigns;
    for (const int p : patterns) {
        const GtfsPattern& pattern = input.patterns[static_cast<std::size_t>(p)];
        if (!pattern.headsign.empty())
            headsigns[pattern.headsign] += pattern.runs.size();
    }
    std::string best;
    std::size_t most = 0;
    for (const auto& [headsign, runs] : headsigns)
        if (runs > most) {
            best = headsign;
            most = runs;
        }
    return best.empty() ? LastStop(input, patterns) : best;
}

// Patterns laid into one record, when they fit one.
struct OneRecord {
    std::optional<PlannedRecord> record;  // none when they do not fit
    std::string why;                      // why they do not fit
    std::set<int> joinedRuns;             // of the record
};

OneRecord InOneRecord(const PlanInput& input, const std::vector<int>& patterns, const std::string& name)
{
    OneRecord one;
    const std::vector<RecordLayout> layouts = PackPatterns(ToLay(input, patterns), kVariantRows, kMaxRouteStops);
    if (layouts.size() != 1) {
        one.why = patterns.size() > kVariantRows
                      ? std::to_string(patterns.size()) + " patterns (a record holds " + std::to_string(kVariantRows) +
                            " variants)"
                      : "its patterns need more than " + std::to_string(kMaxRouteStops) + " route positions together";
        return one;
    }
    std::set<int> joined;
    const auto departures = Departures(input, layouts.front(), joined);
    one.why = Overflow(departures);
    if (!one.why.empty())
        return one;
    PlannedRecord& record = one.record.emplace();
    record.name = name;
    record.layout = layouts.front();
    record.departures = departures;
    one.joinedRuns = std::move(joined);
    return one;
}

// The patterns of each direction: 0 (and those without one), then 1.
std::array<std::vector<int>, 2> ByDirection(const PlanInput& input, const std::vector<int>& patterns)
{
    std::array<std::vector<int>, 2> directions;
    for (const int p : patterns)
        directions[input.patterns[static_cast<std::size_t>(p)].direction == 1 ? 1 : 0].push_back(p);
    return directions;
}

// What each direction is named after. Two directions to one headsign (a
// loop both ways) go by their last stops, and failing that the way back is
// named so.
std::array<std::string, 2> Destinations(const PlanInput& input, const std::array<std::vector<int>, 2>& directions)
{
    std::array<std::string, 2> destinations = {Destination(input, directions[0]), Destination(input, directions[1])};
    if (destinations[0] == destinations[1])
        destinations = {LastStop(input, directions[0]), LastStop(input, directions[1])};
    if (destinations[0] == destinations[1])
        destinations[1] += " (powr\xc3\xb3t)";
    return destinations;
}

// The records of a route with both directions: one per direction where it
// fits, else the parts of the direction.
void SplitByDirection(const PlanInput& input, const std::array<std::vector<int>, 2>& directions,
                      const std::string& name, RoutePlan& plan)
{
    const std::array<std::string, 2> destinations = Destinations(input, directions);
    for (std::size_t d = 0; d < directions.size(); ++d) {
        const std::string directionName = name + " kier. " + destinations[d];
        OneRecord one = InOneRecord(input, directions[d], directionName);
        if (one.record) {
            plan.records.push_back(std::move(*one.record));
            plan.joinedRuns.insert(one.joinedRuns.begin(), one.joinedRuns.end());
            continue;
        }
        PartedRecords parted = Parts(input, directions[d], directionName, plan.joinedRuns);
        for (PlannedRecord& part : parted.records)
            plan.records.push_back(std::move(part));
        plan.split += "; the direction to " + destinations[d] + " also " + SplitWords(parted);
    }
}

}  // namespace

std::string RouteName(const GtfsRoute& route)
{
    if (!route.shortName.empty())
        return route.shortName;
    if (!route.longName.empty())
        return route.longName;
    return route.id;
}

RoutePlan PlanRoute(const PlanInput& input, int route, const std::vector<int>& patterns)
{
    RoutePlan plan;
    plan.route = route;
    const std::string name = RouteName(input.feed.routes[static_cast<std::size_t>(route)]);
    OneRecord whole = InOneRecord(input, patterns, name);
    if (whole.record) {
        plan.records.push_back(std::move(*whole.record));
        plan.joinedRuns = std::move(whole.joinedRuns);
        return plan;
    }
    const std::array<std::vector<int>, 2> directions = ByDirection(input, patterns);
    if (directions[0].empty() || directions[1].empty()) {
        PartedRecords parted = Parts(input, patterns, name, plan.joinedRuns);
        plan.records = std::move(parted.records);
        plan.split = "split " + SplitWords(parted) + ": " + whole.why;
    } else {
        plan.split = "split by direction: " + whole.why;
        SplitByDirection(input, directions, name, plan);
    }
    return plan;
}
