// Reading the description: every value is checked where it stands, so that a
// fault is reported with its place and nothing is built from a bad file.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "description/departure_text.h"
#include "description/json_checks.h"
#include "description/network_json.h"
#include "text/cp1250.h"

namespace {

using namespace checked;

constexpr std::int32_t kMaxOffset = 24 * 60 - 1;  // a run takes less than a day
constexpr std::uint8_t kMaxHour = kHourEnd - 1;   // 24 to 29 are times after midnight
// A time, a variant letter and the letters of eight marks, with room to spare.
constexpr std::size_t kMaxDepartureText = 64;

std::int16_t Int16(const std::string& digits, const std::string& at)
{
    const long long value = std::stoll(digits);
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        Fail(at, digits + " does not fit a 16-bit number");
    return static_cast<std::int16_t>(value);
}

void ReadVersion(const Json& value, const std::string& at, NetworkHeader& header)
{
    static const std::regex pattern(R"((-?\d{1,6})\.(-?\d{1,6}))");
    std::smatch match;
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (!value.is_string() || !std::regex_match(text, match, pattern))
        Fail(at, "must be a string \"major.minor\" such as \"3.2\", not " + KindOf(value));
    header.versionMajor = Int16(match[1], at);
    header.versionMinor = Int16(match[2], at);
}

void ReadDate(const Json& value, const std::string& at, NetworkHeader& header)
{
    static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch match;
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (!value.is_string() || !std::regex_match(text, match, pattern))
        Fail(at, "must be a string \"year-month-day\" such as \"2024-09-02\", not " + KindOf(value));
    const int year = std::stoi(match[1]);
    const unsigned month = static_cast<unsigned>(std::stoi(match[2]));
    const unsigned day = static_cast<unsigned>(std::stoi(match[3]));
    if (!std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)).ok())
        Fail(at, Quoted(text) + " is not a date");
    header.issueYear = year;
    header.issueMonth = static_cast<std::uint8_t>(month);
    header.issueDay = static_cast<std::uint8_t>(day);
}

void ReadMarks(const Json& value, const std::string& at, NetworkHeader& header)
{
    Array(value, at, kMarkCount, "marks");
    header.marks = {};
    std::map<char, std::size_t> letters;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const std::string here = at + "[" + std::to_string(k) + "]";
        if (value[k].is_null())
            continue;
        const Json& mark = Object(value[k], here, {"letter", "text"});
        const std::string letter = Text(Required(mark, "letter", here), here + ".letter", std::string::npos);
        if (letter.size() != 1)
            Fail(here + ".letter", "must be one character");
        MarkData& entry = header.marks[k];
        entry.letter = letter[0];
        if (mark.contains("text"))
            entry.description = Text(mark["text"], here + ".text", FileHeader::kMarkDescriptionWidth);
        if (entry == MarkData{})
            continue;  // a blank letter without a text is an unused entry
        if (const auto [it, added] = letters.emplace(entry.letter, k); !added)
            Fail(here + ".letter", Quoted(mark["letter"].get<std::string>()) + " is already the letter of marks[" +
                                       std::to_string(it->second) + "]");
    }
}

// The header fields a description gives, over those it inherits.
void ReadHeader(const Json& object, const std::string& prefix, NetworkHeader& header)
{
    if (object.contains("version"))
        ReadVersion(object["version"], prefix + "version", header);
    if (object.contains("date"))
        ReadDate(object["date"], prefix + "date", header);
    if (object.contains("notes"))
        header.notes = Notes(object["notes"], prefix + "notes", FileHeader::kNotesWidth);
    if (object.contains("marks"))
        ReadMarks(object["marks"], prefix + "marks", header);
}

// The stops by number and by name, to resolve routes.
struct StopIndex {
    // stop number → its name as written, in the description read
    std::unordered_map<std::int32_t, std::string_view> names;
    // Windows-1250 name → stop number; the names are those of the network's
    // stops, whose list is reserved in full before the first is read.
    std::unordered_map<std::string_view, std::int32_t> byName;
};

class Reader {
public:
    explicit Reader(const Json& json) : m_json(json) {}

    Network Read()
    {
        Object(m_json, "the description", {"version", "date", "notes", "marks", "stopFile", "stops", "lines"});
        ReadHeader(m_json, "", m_network.header);
        if (m_json.contains("stopFile")) {
            const Json& stopFile = Object(m_json["stopFile"], "stopFile", {"version", "date", "notes", "marks"});
            NetworkHeader header = m_network.header;
            ReadHeader(stopFile, "stopFile.", header);
            if (header != m_network.header)
                m_network.stopHeader = header;
        }
        const Json none = Json::array();
        const Json& stops = m_json.contains("stops") ? m_json["stops"] : none;
        const Json& lines = m_json.contains("lines") ? m_json["lines"] : none;
        Array(stops, "stops", std::numeric_limits<std::size_t>::max(), "stops");
        Array(lines, "lines", std::numeric_limits<std::size_t>::max(), "lines");
        m_stops.names.reserve(stops.size());
        m_stops.byName.reserve(stops.size());
        m_network.stops.reserve(stops.size());
        for (std::size_t i = 0; i < stops.size(); ++i)
            ReadStop(stops[i], "stops[" + std::to_string(i) + "]");
        for (std::size_t i = 0; i < lines.size(); ++i)
            ReadLine(lines[i], "lines[" + std::to_string(i) + "]");
        m_stopLines = LinesCallingEachStop(m_network.lines);
        for (std::size_t i = 0; i < stops.size(); ++i)
            ReadStopLines(stops[i],
                          "stops[" + std::to_string(i) + "] (stop " + std::to_string(m_network.stops[i].number) + ")",
                          m_network.stops[i]);
        m_stops = {};  // it names the stops of m_network
        return std::move(m_network);
    }

private:
    void ReadStop(const Json& value, const std::string& at)
    {
        RequireObject(value, at);
        StopData stop;
        stop.number = Identifier(Required(value, "number", at), at + ".number");
        const std::string here = at + " (stop " + std::to_string(stop.number) + ")";
        const Json& object = value;
        CheckKeys(object, here, {"number", "name", "lines"});
        if (m_stops.names.contains(stop.number))
            Fail(here + " number", "stop " + std::to_string(stop.number) + " is already " +
                                       Quoted(std::string(m_stops.names[stop.number])));
        stop.name = Text(Required(object, "name", here), here + " name", StopRecord::kNameWidth);
        if (stop.name.empty())
            Fail(here + " name", "is empty");
        const std::string& name = object["name"].get_ref<const std::string&>();
        if (const auto it = m_stops.byName.find(stop.name); it != m_stops.byName.end())
            Fail(here + " name", Quoted(name) + " is already the name of stop " + std::to_string(it->second) +
                                     "; a stop is found by its name, so names are unique");
        m_stops.names[stop.number] = name;
        m_network.stops.push_back(std::move(stop));
        m_stops.byName[m_network.stops.back().name] = m_network.stops.back().number;
    }

    // Run once every line is known: a stop's lines are either given or derived from the routes.
    void ReadStopLines(const Json& object, const std::string& at, StopData& stop)
    {
        if (!object.contains("lines")) {
            if (const auto it = m_stopLines.find(stop.number); it != m_stopLines.end())
                stop.lines = it->second;
            if (stop.lines.size() > static_cast<std::size_t>(kMaxStopLines))
                Fail(at, std::to_string(stop.lines.size()) + " lines call here, but a stop lists at most " +
                             std::to_string(kMaxStopLines));
            return;
        }
        const Json& lines = Array(object["lines"], at + " lines", kMaxStopLines, "lines");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string here = at + " lines[" + std::to_string(i) + "]";
            const std::int32_t number = Identifier(lines[i], here);
            if (!m_lineNumbers.contains(number))
                Fail(here, "there is no line " + std::to_string(number));
            if (std::find(stop.lines.begin(), stop.lines.end(), number) != stop.lines.end())
                Fail(here, "line " + std::to_string(number) + " is listed twice");
            stop.lines.push_back(number);
        }
    }

    void ReadLine(const Json& value, const std::string& at)
    {
        RequireObject(value, at);
        LineData line;
        line.number = Identifier(Required(value, "number", at), at + ".number");
        const std::string here = at + " (line " + std::to_string(line.number) + ")";
        const Json& object = value;
        CheckKeys(object, here, {"number", "name", "endStops", "routeDescription", "notes", "route", "departures"});
        if (!m_lineNumbers.insert(line.number).second)
            Fail(here + " number", "line " + std::to_string(line.number) + " is already there");
        line.name = Text(Required(object, "name", here), here + " name", LineRecord::kNameWidth);
        if (line.name.empty())
            Fail(here + " name", "is empty");
        if (object.contains("endStops"))
            line.endStops = Text(object["endStops"], here + " endStops", LineRecord::kNameWidth);
        if (object.contains("routeDescription"))
            line.routeDescription =
                Text(object["routeDescription"], here + " routeDescription", LineRecord::kNameWidth);
        if (object.contains("notes"))
            line.notes = Notes(object["notes"], here + " notes", LineRecord::kNotesWidth);
        ReadRoute(Required(object, "route", here), here + " route", line);
        if (object.contains("departures"))
            ReadDepartures(object["departures"], here + " departures", line);
        m_network.lines.push_back(std::move(line));
    }

    std::int32_t RouteStop(const Json& value, const std::string& at)
    {
        if (value.is_string()) {
            const std::string name = Text(value, at, StopRecord::kNameWidth);
            const auto it = m_stops.byName.find(name);
            if (it == m_stops.byName.end())
                Fail(at, "there is no stop named " + value.dump());
            return it->second;
        }
        if (!value.is_number_integer())
            Fail(at, "must start with a stop, by name or number, not " + KindOf(value));
        const std::int32_t number = Identifier(value, at);
        if (!m_stops.names.contains(number))
            Fail(at, "there is no stop " + std::to_string(number));
        return number;
    }

    // Where a variant's row has got to while the route is read.
    struct VariantProgress {
        std::size_t endedAt = 0;       // the route position of its end; 0 while it runs
        std::int32_t lastOffset = -1;  // its minutes at the last stop it served; -1 before the first
        std::size_t lastServed = 0;    // the route position of that stop
    };

    // One row per route position: the stop, then the cell of each variant. The
    // first row has a cell for every variant of the line; a variant's row ends
    // at its first null (or missing) cell.
    void ReadRoute(const Json& value, const std::string& at, LineData& line)
    {
        const std::size_t variantCount = VariantCount(value, at);
        line.variants.assign(variantCount, {});
        std::vector<VariantProgress> progress(variantCount);
        for (std::size_t p = 0; p < value.size(); ++p) {
            const std::string row = at + "[" + std::to_string(p) + "]";
            const Json& cells = value[p];
            if (!cells.is_array() || cells.empty())
                Fail(row, "must be an array of the stop and the minutes of each variant");
            if (cells.size() - 1 > variantCount)
                Fail(row, "has " + std::to_string(cells.size() - 1) + " variant cells, but the first row gives the " +
                              "line " + std::to_string(variantCount) + " variants (a to " +
                              VariantLetter(static_cast<int>(variantCount) - 1) + ")");
            line.route.push_back(RouteStop(cells[0], row));
            const std::int32_t stop = line.route.back();
            const auto place = [&] { return row + " (" + std::string(m_stops.names[stop]) + ")"; };
            for (std::size_t v = 0; v < variantCount; ++v) {
                const Json none;
                ReadRouteCell(v + 1 < cells.size() ? cells[v + 1] : none, p, place, v, progress[v], line.variants[v]);
            }
        }
        for (std::size_t v = 0; v < variantCount; ++v)
            if (progress[v].lastOffset < 0)
                Fail(at, "variant " + VariantLetter(static_cast<int>(v)) + " serves no stop");
    }

    // The number of variants, which the first row of the route fixes.
    std::size_t VariantCount(const Json& route, const std::string& at)
    {
        Array(route, at, kMaxRouteStops, "stops on the route");
        if (route.empty())
            Fail(at, "the route has no stops");
        if (!route[0].is_array() || route[0].size() < 2)
            Fail(at + "[0]", "must be an array of the stop and the minutes of variant a at least");
        const std::size_t variantCount = route[0].size() - 1;
        if (variantCount > static_cast<std::size_t>(kVariantRows))
            Fail(at + "[0]", std::to_string(variantCount) + " variants; a line has at most " +
                                 std::to_string(kVariantRows) + " (a to j)");
        return variantCount;
    }

    // A variant's cell at route position p, appended to its row: minutes, "-"
    // where it passes without serving the stop, null where its row ends.
    // `place` gives the row's place, and the cell is that of variant v.
    template <typename Place>
    void ReadRouteCell(const Json& cell, std::size_t p, const Place& place, std::size_t v, VariantProgress& progress,
                       std::vector<std::int32_t>& row)
    {
        // The cell's place is made only for a fault: made for each of a
        // million cells it took longer than reading them.
        const auto here = [&] { return place() + " variant " + VariantLetter(static_cast<int>(v)); };
        if (progress.endedAt != 0) {
            if (!cell.is_null())
                Fail(here(), "the variant has ended at route[" + std::to_string(progress.endedAt) +
                                 "], so no cell may follow; write \"-\" where it passes a stop without "
                                 "serving it");
            return;
        }
        if (cell.is_null()) {
            if (p == 0)
                Fail(here(), "the first stop needs a cell of every variant; write \"-\" if the variant "
                             "does not serve it");
            progress.endedAt = p;
            return;
        }
        if (cell.is_string() && cell.get<std::string>() == "-") {
            row.push_back(kNotServed);
            return;
        }
        if (!cell.is_number_integer() || cell.get<std::int64_t>() < 0)
            Fail(here(), "must be minutes from the run's departure (0 to " + std::to_string(kMaxOffset) +
                             "), \"-\" where the variant passes without serving the stop, or null where its "
                             "row ends; not " +
                             KindOf(cell));
        const bool inRange = cell.is_number_unsigned()
                                 ? cell.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxOffset)
                                 : cell.get<std::int64_t>() >= 0 && cell.get<std::int64_t>() <= kMaxOffset;
        const auto offset =
            static_cast<std::int32_t>(inRange ? cell.get<std::int64_t>() : Integer(cell, here(), 0, kMaxOffset));
        if (offset < progress.lastOffset)
            Fail(here(), std::to_string(offset) + " minutes is less than " + std::to_string(progress.lastOffset) +
                             " at route[" + std::to_string(progress.lastServed) +
                             "]; a variant's minutes never decrease along the route");
        progress.lastOffset = offset;
        progress.lastServed = p;
        row.push_back(offset);
    }

    void ReadDepartures(const Json& value, const std::string& at, LineData& line)
    {
        Object(value, at, {kDayKeys[0], kDayKeys[1], kDayKeys[2], kDayKeys[3]});
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const char* key = kDayKeys[day];
            if (!value.contains(key))
                continue;
            const std::string here = at + "." + key;
            const Json& entries =
                Array(value[key], here, static_cast<std::size_t>(DayTableCapacity(day)), "departures");
            for (std::size_t i = 0; i < entries.size(); ++i)
                line.departures[static_cast<std::size_t>(day)].push_back(Departure(entries[i], here, i, line));
        }
    }

    // "7:05", "7:05 b" or "7:05 b ns": the time at the variant's minute 0, the
    // variant (a when not given) and the letters of the marks.
    // `table` and `index` name its place.
    HourEntry Departure(const Json& value, const std::string& table, std::size_t index, const LineData& line)
    {
        if (value.is_string())
            if (const std::optional<HourEntry> entry = PlainDeparture(value.get_ref<const std::string&>(), line))
                return *entry;
        const std::string at = table + "[" + std::to_string(index) + "]";
        static const std::regex pattern(R"((\d{1,2}):(\d{2})(?: +(\S+))?(?: +(\S+))?)");
        if (!value.is_string())
            Fail(at, "must be a string such as \"7:05\", \"7:05 b\" or \"7:05 b ns\", not " + KindOf(value));
        const std::string text = value.get<std::string>();
        // The pattern match recurses once per character of a long word: tens
        // of thousands of them would run out of stack.
        if (text.size() > kMaxDepartureText)
            Fail(at, "is " + std::to_string(text.size()) + " characters long; a departure such as \"7:05 b ns\" " +
                         "takes at most " + std::to_string(kMaxDepartureText));
        const std::string here = at + " " + Quoted(text);
        std::smatch match;
        if (!std::regex_match(text, match, pattern))
            Fail(here, "must be a time, then optionally the variant letter, then optionally mark letters, as in "
                       "\"7:05\", \"7:05 b\" or \"7:05 b ns\"");
        HourEntry entry;
        const int hour = std::stoi(match[1]);
        const int minute = std::stoi(match[2]);
        if (hour > kMaxHour)
            Fail(here, "the hour must be 0 to " + std::to_string(kMaxHour) + " (24 to " + std::to_string(kMaxHour) +
                           " for runs after midnight)");
        if (minute > 59)
            Fail(here, "the minute must be 00 to 59");
        entry.hour = static_cast<std::uint8_t>(hour);
        entry.minute = static_cast<std::uint8_t>(minute);
        if (match[3].matched) {
            const std::string letter = match[3];
            const int variant = letter.size() == 1 ? std::tolower(static_cast<unsigned char>(letter[0])) - 'a' : -1;
            if (variant < 0 || static_cast<std::size_t>(variant) >= line.variants.size())
                Fail(here, "unknown variant " + Quoted(letter) + "; the line has variants a to " +
                               VariantLetter(static_cast<int>(line.variants.size()) - 1));
            entry.variant = static_cast<std::uint8_t>(variant);
        }
        if (match[4].matched) {
            const std::string letters = ToCp1250Strict(match[4].str(), here);
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const auto& marks = m_network.header.marks;
                const auto it = std::find_if(marks.begin(), marks.end(), [&](const MarkData& mark) {
                    return mark.letter == letters[i] && mark != MarkData{};
                });
                if (it == marks.end())
                    Fail(here, "unknown mark " + Quoted(Utf8FromCp1250(letters.substr(i, 1))) +
                                   "; the marks table has no such letter");
                entry.marks |= static_cast<std::uint8_t>(1u << (it - marks.begin()));
            }
        }
        return entry;
    }

    // The departure read by hand where it is a time with at most a variant
    // letter, all in range, the way the pattern below reads it; none for
    // anything else, which the pattern reads or names the fault of.
    static std::optional<HourEntry> PlainDeparture(const std::string& text, const LineData& line)
    {
        const std::optional<departure_text::Clock> clock = departure_text::ReadClock(text);
        if (!clock)
            return std::nullopt;
        HourEntry entry = clock->entry;
        const std::size_t i = clock->end;
        if (i == text.size())
            return entry;
        if (text[i] != ' ' || i + 2 != text.size())
            return std::nullopt;
        const int variant = departure_text::VariantIndex(text[i + 1]);
        if (variant < 0 || static_cast<std::size_t>(variant) >= line.variants.size())
            return std::nullopt;
        entry.variant = static_cast<std::uint8_t>(variant);
        return entry;
    }

    const Json& m_json;
    Network m_network;
    StopLines m_stopLines;  // the lines calling at each stop, once every line is read
    StopIndex m_stops;
    std::set<std::int32_t> m_lineNumbers;
};

}  // namespace

StopLines LinesCallingEachStop(const std::vector<LineData>& lines)
{
    // Only a number that several line records share needs a look through the
    // list; for any other, the line just added for an earlier passage of its
    // route is the list's last.
    std::unordered_map<std::int32_t, int> records;
    for (const LineData& line : lines)
        ++records[line.number];
    StopLines stopLines;
    for (const LineData& line : lines) {
        const bool shared = records[line.number] > 1;
        for (const std::int32_t stop : line.route) {
            std::vector<std::int32_t>& numbers = stopLines[stop];
            if (!numbers.empty() && numbers.back() == line.number)
                continue;
            if (!shared || std::find(numbers.begin(), numbers.end(), line.number) == numbers.end())
                numbers.push_back(line.number);
        }
    }
    return stopLines;
}

std::vector<std::int32_t> LinesCallingAt(const std::vector<LineData>& lines, std::int32_t stop)
{
    std::vector<std::int32_t> numbers;
    for (const LineData& line : lines)
        if (std::find(line.route.begin(), line.route.end(), stop) != line.route.end() &&
            std::find(numbers.begin(), numbers.end(), line.number) == numbers.end())
            numbers.push_back(line.number);
    return numbers;
}

Network NetworkFromJson(const nlohmann::ordered_json& json)
{
    RequireCp1250();
    return Reader(json).Read();
}

Network NetworkFromJsonText(std::string_view text)
{
    RequireCp1250();
    if (std::optional<Network> network = NetworkFromJsonTextDirect(text))
        return std::move(*network);
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // The library's own text names the line and column of a syntax error,
        // and the text of a number too large for any double; drop its prefix.
        std::string message = error.what();
        if (const auto start = message.find("] "); start != std::string::npos)
            message = message.substr(start + 2);
        throw std::runtime_error("not valid JSON: " + message);
    }
    return NetworkFromJson(json);
}
