// Writing the description: the canonical form, which leaves out what a reader
// would derive anyway (empty texts, unused marks, a stop's lines where they
// follow from the routes, the end of a variant's row).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "description/flat_index.h"
#include "description/json_layout.h"
#include "description/network_json.h"
#include "text/cp1250.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Version(const NetworkHeader& header)
{
    return std::to_string(header.versionMajor) + "." + std::to_string(header.versionMinor);
}

std::string Date(const NetworkHeader& header)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(header.issueYear),
                  static_cast<unsigned>(header.issueMonth), static_cast<unsigned>(header.issueDay));
    return text;
}

// A text with CR LF line breaks only becomes a list of its lines; any other
// text stays one string, so that it reads back to the same bytes.
Json Notes(const std::string& bytes)
{
    const std::string text = Utf8FromCp1250(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    const bool strayBreak = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_of("\r\n") != std::string::npos;
    });
    if (lines.size() == 1 || strayBreak)
        return text;
    return lines;
}

Json Marks(const NetworkHeader& header)
{
    Json marks = Json::array();
    for (const MarkData& mark : header.marks) {
        if (mark == MarkData{}) {
            marks.push_back(nullptr);
            continue;
        }
        marks.push_back(
            {{"letter", Utf8FromCp1250(std::string(1, mark.letter))}, {"text", Utf8FromCp1250(mark.description)}});
    }
    while (!marks.empty() && marks.back().is_null())
        marks.erase(marks.size() - 1);
    return marks;
}

// "7:05", "7:05 b", "7:05 a ns".
// `day` and `index` name its place in a fault.
std::string Departure(const HourEntry& entry, const LineData& line, const NetworkHeader& header, const std::string& day,
                      std::size_t index)
{
    const auto at = [&] { return day + "[" + std::to_string(index) + "]"; };
    if (entry.variant >= line.variants.size())
        throw std::runtime_error(at() + ": variant index " + std::to_string(entry.variant) +
                                 " names no variant of the line");
    char time[16];
    std::snprintf(time, sizeof time, "%u:%02u", static_cast<unsigned>(entry.hour), static_cast<unsigned>(entry.minute));
    std::string text = time;
    if (entry.variant == 0 && entry.marks == 0)
        return text;
    text += " " + VariantLetter(entry.variant);
    if (entry.marks == 0)
        return text;
    std::string letters;
    for (int k = 0; k < kMarkCount; ++k) {
        if ((entry.marks & (1u << k)) == 0)
            continue;
        const MarkData& mark = header.marks[static_cast<std::size_t>(k)];
        if (mark == MarkData{} || mark.letter == ' ')
            throw std::runtime_error(at() + ": mark bit " + std::to_string(k) + " has no letter in the marks table");
        letters += mark.letter;
    }
    return text + " " + Utf8FromCp1250(letters);
}

// Whether JSON writes the UTF-8 text as it is, without escapes: it escapes
// only control characters, the quote and the backslash.
bool Plain(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\'; });
}

// A UTF-8 text as JSON writes it; one without escapes directly.
std::string Quoted(const std::string& text)
{
    return Plain(text) ? "\"" + text + "\"" : JsonScalar(Json(text));
}

void AppendNumber(std::string& out, std::int64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

std::size_t NumberWidth(std::int64_t number)
{
    char digits[24];
    return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
}

// Plain values, already JSON text, one after the other in `text`, each
// ending where `ends` says, with the columns each takes.
struct Items {
    std::string text;
    std::vector<std::size_t> ends;
    std::vector<std::size_t> columns;

    std::size_t size() const { return ends.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(start, ends[i] - start);
    }
    void Close(std::size_t start)
    {
        ends.push_back(text.size());
        columns.push_back(JsonColumns(std::string_view(text).substr(start)));
    }
    // The columns of the items on one line, between brackets.
    std::size_t OneLineColumns() const
    {
        std::size_t total = 2 + (ends.empty() ? 0 : 2 * (ends.size() - 1));
        for (const std::size_t width : columns)
            total += width;
        return total;
    }
};

void AppendOneLine(std::string& out, const Items& items)
{
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += items[i];
    }
    out += ']';
}

// The items laid out as LayOutJsonAt lays out the list of them: on one line
// where it fits, else wrapped like a paragraph.
void AppendList(std::string& out, const Items& items, const std::string& indent, std::size_t column)
{
    if (items.size() == 0) {
        out += "[]";
        return;
    }
    if (column + items.OneLineColumns() + 1 <= kJsonWidth) {
        AppendOneLine(out, items);
        return;
    }
    const std::string inner = indent + std::string(kJsonStep, ' ');
    out += "[\n";
    out += inner;
    column = inner.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t width = items.columns[i] + (i + 1 < items.size() ? 1 : 0);
        if (column > inner.size() && column + 1 + width > kJsonWidth) {
            out += '\n';
            out += inner;
            column = inner.size();
        } else if (column > inner.size()) {
            out += ' ';
            ++column;
        }
        out += items[i];
        if (i + 1 < items.size())
            out += ',';
        column += width;
    }
    out += '\n';
    out += indent;
    out += ']';
}

// How a route names a stop: by its name or its number, as JSON text.
struct RouteName {
    std::int32_t number = 0;
    std::size_t stop = 0;  // the index of the stop named
    bool byName = false;
    std::string text;
    std::size_t columns = 0;  // of the text
};

class Writer {
public:
    explicit Writer(const Network& network) : m_network(network), m_stopLines(LinesCallingEachStop(network.lines))
    {
        // The uses of each name, counted at its first stop.
        FlatIndex byName;
        std::vector<std::uint32_t> firstOfName(network.stops.size());
        std::vector<int> uses(network.stops.size());
        for (std::uint32_t i = 0; i < network.stops.size(); ++i) {
            const std::string& name = network.stops[i].name;
            const std::uint32_t hash = HashOf(std::string_view(name));
            std::uint32_t first = byName.Find(hash, [&](std::uint32_t j) { return network.stops[j].name == name; });
            if (first == FlatIndex::kNone)
                byName.Insert(hash, first = i);
            firstOfName[i] = first;
            ++uses[first];
        }
        // A route names a stop by its name where that is unambiguous, else by
        // number; the first stop of a number is the one named.
        for (std::uint32_t i = 0; i < network.stops.size(); ++i) {
            const StopData& stop = network.stops[i];
            const std::uint32_t hash = HashOf(stop.number);
            if (m_byNumber.Find(hash, [&](std::uint32_t j) { return m_routeNames[j].number == stop.number; }) !=
                FlatIndex::kNone)
                continue;
            m_byNumber.Insert(hash, static_cast<std::uint32_t>(m_routeNames.size()));
            RouteName& entry = m_routeNames.emplace_back();
            entry.number = stop.number;
            entry.stop = i;
            entry.byName = uses[firstOfName[i]] == 1;
            entry.text = entry.byName ? Quoted(Utf8FromCp1250(stop.name)) : std::to_string(stop.number);
            entry.columns = JsonColumns(entry.text);
        }
        // The text of each mark's letter in a departure, where it needs no escape.
        for (std::size_t k = 0; k < kMarkCount; ++k) {
            const MarkData& mark = network.header.marks[k];
            if (mark == MarkData{} || mark.letter == ' ')
                continue;
            const std::string letter = Utf8FromCp1250(std::string(1, mark.letter));
            if (Plain(letter))
                m_markLetters[k] = letter;
        }
    }

    // The text of Write() as LayOutJson lays it out, written directly: the
    // stops and the lines, nearly all of it, without a JSON value of each.
    std::string WriteText() const
    {
        if (m_network.stops.empty() || m_network.lines.empty())
            return LayOutJson(Write());
        Json json = Write(false);
        std::string text = "{\n";
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string head = std::string(kJsonStep, ' ') + JsonScalar(it.key()) + ": ";
            text += head + LayOutJsonAt(*it, std::string(kJsonStep, ' '), JsonColumns(head)) + ",\n";
        }
        // Room for what a city's stops and lines take, as in the benchmark's.
        text.reserve(text.size() + m_network.stops.size() * 64 + m_network.lines.size() * 12000);
        text += "  \"stops\": [\n";
        for (std::size_t i = 0; i < m_network.stops.size(); ++i) {
            text += "    ";
            AppendStop(text, i);
            text += i + 1 < m_network.stops.size() ? ",\n" : "\n";
        }
        text += "  ],\n  \"lines\": [\n";
        for (std::size_t i = 0; i < m_network.lines.size(); ++i) {
            const LineData& line = m_network.lines[i];
            text += "    ";
            AppendLine(text, line, "line " + std::to_string(line.number));
            text += i + 1 < m_network.lines.size() ? ",\n" : "\n";
        }
        text += "  ]\n}\n";
        return text;
    }

    // Without the stops and the lines when `whole` is false.
    Json Write(bool whole = true) const
    {
        Json json = Json::object();
        const NetworkHeader& header = m_network.header;
        json["version"] = Version(header);
        json["date"] = Date(header);
        if (!header.notes.empty())
            json["notes"] = Notes(header.notes);
        if (Json marks = Marks(header); !marks.empty())
            json["marks"] = std::move(marks);
        if (m_network.stopHeader && *m_network.stopHeader != header)
            json["stopFile"] = StopFileHeader(*m_network.stopHeader);
        if (!whole)
            return json;
        json["stops"] = Json::array();
        for (const StopData& stop : m_network.stops)
            json["stops"].push_back(Stop(stop));
        json["lines"] = Json::array();
        for (const LineData& line : m_network.lines)
            json["lines"].push_back(Line(line, "line " + std::to_string(line.number)));
        return json;
    }

private:
    // Only the fields in which the stop file's header differs from the line file's.
    Json StopFileHeader(const NetworkHeader& own) const
    {
        const NetworkHeader& header = m_network.header;
        Json json = Json::object();
        if (Version(own) != Version(header))
            json["version"] = Version(own);
        if (Date(own) != Date(header))
            json["date"] = Date(own);
        if (own.notes != header.notes)
            json["notes"] = Notes(own.notes);
        if (own.marks != header.marks)
            json["marks"] = Marks(own);
        return json;
    }

    // Whether a stop's lines are those that its routes give.
    bool LinesDerived(const StopData& stop) const
    {
        const auto it = m_stopLines.find(stop.number);
        return it == m_stopLines.end() ? stop.lines.empty() : stop.lines == it->second;
    }

    Json Stop(const StopData& stop) const
    {
        Json json = {{"number", stop.number}, {"name", Utf8FromCp1250(stop.name)}};
        if (!LinesDerived(stop))
            json["lines"] = stop.lines;
        return json;
    }

    // A stop in the list of stops, at the list's indentation.
    void AppendStop(std::string& out, std::size_t index) const
    {
        const StopData& stop = m_network.stops[index];
        if (!LinesDerived(stop)) {
            out += LayOutJsonAt(Stop(stop), "    ", 4);
            return;
        }
        // The name as a route names it, where it does.
        const RouteName* routeName = RouteNameOf(stop.number);
        const std::string name = routeName && routeName->stop == index && routeName->byName
                                     ? routeName->text
                                     : Quoted(Utf8FromCp1250(stop.name));
        const std::size_t start = out.size();
        out += "{\"number\": ";
        AppendNumber(out, stop.number);
        out += ", \"name\": ";
        out += name;
        out += '}';
        if (4 + JsonColumns(std::string_view(out).substr(start)) + 1 <= kJsonWidth)
            return;
        out.resize(start);
        out += "{\n      \"number\": ";
        AppendNumber(out, stop.number);
        out += ",\n      \"name\": ";
        out += name;
        out += "\n    }";
    }

    // A line in the list of lines, at the list's indentation: one member a line.
    void AppendLine(std::string& out, const LineData& line, const std::string& at) const
    {
        const std::string inner = "      ";
        out += "{\n" + inner + "\"number\": ";
        AppendNumber(out, line.number);
        out += ",\n" + inner + "\"name\": " + Quoted(Utf8FromCp1250(line.name)) + ",\n";
        if (!line.endStops.empty())
            out += inner + "\"endStops\": " + Quoted(Utf8FromCp1250(line.endStops)) + ",\n";
        if (!line.routeDescription.empty())
            out += inner + "\"routeDescription\": " + Quoted(Utf8FromCp1250(line.routeDescription)) + ",\n";
        if (!line.notes.empty()) {
            const std::string head = inner + "\"notes\": ";
            out += head + LayOutJsonAt(Notes(line.notes), inner, JsonColumns(head)) + ",\n";
        }
        out += inner + "\"route\": ";
        AppendRoute(out, line, at, inner);
        out += ",\n" + inner + "\"departures\": ";
        AppendDepartures(out, line, at, inner, JsonColumns(inner + "\"departures\": "));
        out += "\n    }";
    }

    const RouteName* RouteNameOf(std::int32_t stop) const
    {
        const std::uint32_t i =
            m_byNumber.Find(HashOf(stop), [&](std::uint32_t j) { return m_routeNames[j].number == stop; });
        return i == FlatIndex::kNone ? nullptr : &m_routeNames[i];
    }

    // The route as its table: one row per route position, the names aligned
    // left and the cells right.
    void AppendRoute(std::string& out, const LineData& line, const std::string& at, const std::string& indent) const
    {
        CheckVariants(line, at);
        if (line.route.empty()) {
            out += "[]";
            return;
        }
        // A cell's text: minutes, "-" where not served, null past the end of its row.
        const auto cellWidth = [&](std::size_t v, std::size_t p) {
            const std::vector<std::int32_t>& cells = line.variants[v];
            return p >= cells.size() ? 4 : cells[p] == kNotServed ? 3 : NumberWidth(cells[p]);
        };
        // The cells of a row, the nulls at its end left out.
        const auto rowCells = [&](std::size_t p) {
            std::size_t count = line.variants.size();
            while (count > 0 && p >= line.variants[count - 1].size())
                --count;
            return count;
        };
        std::vector<const RouteName*> names(line.route.size());
        std::vector<std::size_t> widths(1 + line.variants.size(), 0);
        for (std::size_t p = 0; p < line.route.size(); ++p) {
            names[p] = RouteNameOf(line.route[p]);
            widths[0] = std::max(widths[0], names[p] ? names[p]->columns : NumberWidth(line.route[p]));
            for (std::size_t v = 0; v < rowCells(p); ++v)
                widths[v + 1] = std::max(widths[v + 1], cellWidth(v, p));
        }
        out += "[\n";
        for (std::size_t p = 0; p < line.route.size(); ++p) {
            out += indent;
            out += "  [";
            std::size_t width = 0;
            if (names[p]) {
                out += names[p]->text;
                width = names[p]->columns;
            } else {
                AppendNumber(out, line.route[p]);
                width = NumberWidth(line.route[p]);
            }
            const std::size_t cells = rowCells(p);
            if (cells > 0) {
                out += ',';
                out.append(widths[0] - width, ' ');
                out += ' ';
            }
            for (std::size_t v = 0; v < cells; ++v) {
                out.append(widths[v + 1] - cellWidth(v, p), ' ');
                const std::vector<std::int32_t>& row = line.variants[v];
                if (p >= row.size())
                    out += "null";
                else if (row[p] == kNotServed)
                    out += "\"-\"";
                else
                    AppendNumber(out, row[p]);
                if (v + 1 < cells)
                    out += ", ";
            }
            out += p + 1 < line.route.size() ? "],\n" : "]\n";
        }
        out += indent;
        out += ']';
    }

    // A departure as its JSON text, "7:05", "7:05 b" or "7:05 a ns", directly
    // where it is plain; any other through Departure, which names a fault.
    void AppendDeparture(Items& items, const HourEntry& entry, const LineData& line, DayType day, const std::string& at,
                         std::size_t index) const
    {
        const std::size_t start = items.text.size();
        bool plain = entry.variant < line.variants.size() && entry.variant < kVariantRows && entry.minute < 100;
        for (int k = 0; k < kMarkCount && plain; ++k)
            plain = (entry.marks & (1u << k)) == 0 || !m_markLetters[static_cast<std::size_t>(k)].empty();
        if (!plain) {
            items.text += Quoted(Departure(entry, line, m_network.header, at + " " + kDayKeys[day], index));
            items.Close(start);
            return;
        }
        std::string& out = items.text;
        out += '"';
        AppendNumber(out, entry.hour);
        out += ':';
        out += static_cast<char>('0' + entry.minute / 10);
        out += static_cast<char>('0' + entry.minute % 10);
        if (entry.variant != 0 || entry.marks != 0) {
            out += ' ';
            out += static_cast<char>('a' + entry.variant);
        }
        if (entry.marks != 0) {
            out += ' ';
            for (std::size_t k = 0; k < kMarkCount; ++k)
                if (entry.marks & (1u << k))
                    out += m_markLetters[k];
        }
        out += '"';
        items.Close(start);
    }

    // The four departure tables: on one line where they fit, else one a line.
    void AppendDepartures(std::string& out, const LineData& line, const std::string& at, const std::string& indent,
                          std::size_t column) const
    {
        std::array<Items, kDayTypeCount> days;
        std::size_t oneLine = 1;
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const auto& table = line.departures[static_cast<std::size_t>(day)];
            for (std::size_t i = 0; i < table.size(); ++i)
                AppendDeparture(days[day], table[i], line, day, at, i);
            oneLine +=
                (day > 0 ? 2 : 0) + 2 + std::char_traits<char>::length(kDayKeys[day]) + 2 + days[day].OneLineColumns();
        }
        ++oneLine;
        if (column + oneLine + 1 <= kJsonWidth) {
            out += '{';
            for (DayType day = 0; day < kDayTypeCount; ++day) {
                out += std::string(day > 0 ? ", " : "") + "\"" + kDayKeys[day] + "\": ";
                AppendOneLine(out, days[day]);
            }
            out += '}';
            return;
        }
        const std::string inner = indent + std::string(kJsonStep, ' ');
        out += "{\n";
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const std::string head = inner + "\"" + kDayKeys[day] + "\": ";
            out += head;
            AppendList(out, days[day], inner, JsonColumns(head));
            out += day + 1 < kDayTypeCount ? ",\n" : "\n";
        }
        out += indent;
        out += '}';
    }

    static void CheckVariants(const LineData& line, const std::string& at)
    {
        for (std::size_t v = 0; v < line.variants.size(); ++v) {
            const std::string variant = at + " variant " + VariantLetter(static_cast<int>(v));
            if (line.variants[v].empty())
                throw std::runtime_error(variant + " has no cells");
            if (line.variants[v].size() > line.route.size())
                throw std::runtime_error(variant + " has " + std::to_string(line.variants[v].size()) +
                                         " cells, more than the route's " + std::to_string(line.route.size()) +
                                         " stops");
        }
    }

    Json Line(const LineData& line, const std::string& at) const
    {
        Json json = {{"number", line.number}, {"name", Utf8FromCp1250(line.name)}};
        if (!line.endStops.empty())
            json["endStops"] = Utf8FromCp1250(line.endStops);
        if (!line.routeDescription.empty())
            json["routeDescription"] = Utf8FromCp1250(line.routeDescription);
        if (!line.notes.empty())
            json["notes"] = Notes(line.notes);
        json["route"] = Route(line, at);
        Json departures = Json::object();
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const std::string here = at + " " + kDayKeys[day];
            Json& entries = departures[kDayKeys[day]] = Json::array();
            const auto& table = line.departures[static_cast<std::size_t>(day)];
            for (std::size_t i = 0; i < table.size(); ++i)
                entries.push_back(Departure(table[i], line, m_network.header, here, i));
        }
        json["departures"] = std::move(departures);
        return json;
    }

    // One row per route position: the stop, then each variant's cell, null past
    // the end of its row; the nulls at the end of a row are left out.
    Json Route(const LineData& line, const std::string& at) const
    {
        CheckVariants(line, at);
        Json rows = Json::array();
        for (std::size_t p = 0; p < line.route.size(); ++p) {
            const RouteName* name = RouteNameOf(line.route[p]);
            Json row = Json::array({name && name->byName ? Json::parse(name->text) : Json(line.route[p])});
            for (const auto& cells : line.variants) {
                if (p >= cells.size())
                    row.push_back(nullptr);
                else if (cells[p] == kNotServed)
                    row.push_back("-");
                else
                    row.push_back(cells[p]);
            }
            while (row.back().is_null())
                row.erase(row.size() - 1);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    const Network& m_network;
    StopLines m_stopLines;                // the lines calling at each stop
    std::vector<RouteName> m_routeNames;  // one for each stop number
    FlatIndex m_byNumber;                 // into m_routeNames
    // The UTF-8 letter of each mark as a departure writes it; empty for a
    // mark without a letter, or one whose letter JSON escapes.
    std::array<std::string, kMarkCount> m_markLetters;
};

}  // namespace

nlohmann::ordered_json NetworkToJson(const Network& network)
{
    RequireCp1250();
    return Writer(network).Write();
}

std::string NetworkToJsonText(const Network& network)
{
    RequireCp1250();
    return Writer(network).WriteText();
}
