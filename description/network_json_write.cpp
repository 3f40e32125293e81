// Writing the description: the canonical form, which leaves out what a reader
// would derive anyway (empty texts, unused marks, a stop's lines where they
// follow from the routes, the end of a variant's row).
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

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

// A text as JSON writes it; plain ASCII without escapes directly.
std::string Quoted(const std::string& text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F && c != '"' && c != '\\';
    });
    return plain ? "\"" + text + "\"" : JsonScalar(Json(text));
}

// Plain values, already JSON text, laid out as LayOutJsonAt lays out the list
// of them: on one line where it fits, else wrapped like a paragraph.
std::string ListText(const std::vector<std::string>& items, const std::string& indent, std::size_t column)
{
    if (items.empty())
        return "[]";
    std::string oneLine = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        oneLine += (i > 0 ? ", " : "") + items[i];
    oneLine += "]";
    if (column + JsonColumns(oneLine) + 1 <= kJsonWidth)
        return oneLine;
    const std::string inner = indent + std::string(kJsonStep, ' ');
    std::string text = "[\n" + inner;
    column = inner.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t width = JsonColumns(items[i]) + (i + 1 < items.size() ? 1 : 0);
        if (column > inner.size() && column + 1 + width > kJsonWidth) {
            text += "\n" + inner;
            column = inner.size();
        } else if (column > inner.size()) {
            text += " ";
            ++column;
        }
        text += items[i];
        if (i + 1 < items.size())
            text += ",";
        column += width;
    }
    return text + "\n" + indent + "]";
}

class Writer {
public:
    explicit Writer(const Network& network) : m_network(network), m_stopLines(LinesCallingEachStop(network.lines))
    {
        std::unordered_map<std::string_view, int> uses;
        uses.reserve(network.stops.size());
        for (const StopData& stop : network.stops)
            ++uses[stop.name];
        // A route names a stop by its name where that is unambiguous, else by
        // number; the first stop of a number is the one named.
        m_routeNames.reserve(network.stops.size());
        for (const StopData& stop : network.stops) {
            const auto [it, added] = m_routeNames.try_emplace(stop.number);
            if (!added)
                continue;
            it->second.byName = uses[stop.name] == 1;
            it->second.text = it->second.byName ? Quoted(Utf8FromCp1250(stop.name)) : std::to_string(stop.number);
            it->second.columns = JsonColumns(it->second.text);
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
        text += "  \"stops\": [\n";
        for (std::size_t i = 0; i < m_network.stops.size(); ++i)
            text += "    " + StopText(m_network.stops[i]) + (i + 1 < m_network.stops.size() ? ",\n" : "\n");
        text += "  ],\n  \"lines\": [\n";
        for (std::size_t i = 0; i < m_network.lines.size(); ++i) {
            const LineData& line = m_network.lines[i];
            text += "    " + LineText(line, "line " + std::to_string(line.number)) +
                    (i + 1 < m_network.lines.size() ? ",\n" : "\n");
        }
        return text + "  ]\n}\n";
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
    std::string StopText(const StopData& stop) const
    {
        if (!LinesDerived(stop))
            return LayOutJsonAt(Stop(stop), "    ", 4);
        const std::string number = std::to_string(stop.number);
        const std::string name = Quoted(Utf8FromCp1250(stop.name));
        std::string oneLine = "{\"number\": " + number + ", \"name\": " + name + "}";
        if (4 + JsonColumns(oneLine) + 1 <= kJsonWidth)
            return oneLine;
        return "{\n      \"number\": " + number + ",\n      \"name\": " + name + "\n    }";
    }

    // A line in the list of lines, at the list's indentation: one member a line.
    std::string LineText(const LineData& line, const std::string& at) const
    {
        const std::string inner = "      ";
        std::string text = "{\n" + inner + "\"number\": " + std::to_string(line.number) + ",\n";
        text += inner + "\"name\": " + Quoted(Utf8FromCp1250(line.name)) + ",\n";
        if (!line.endStops.empty())
            text += inner + "\"endStops\": " + Quoted(Utf8FromCp1250(line.endStops)) + ",\n";
        if (!line.routeDescription.empty())
            text += inner + "\"routeDescription\": " + Quoted(Utf8FromCp1250(line.routeDescription)) + ",\n";
        if (!line.notes.empty()) {
            const std::string head = inner + "\"notes\": ";
            text += head + LayOutJsonAt(Notes(line.notes), inner, JsonColumns(head)) + ",\n";
        }
        text += inner + "\"route\": " + RouteText(line, at, inner) + ",\n";
        text += inner + "\"departures\": " + DeparturesText(line, at, inner, JsonColumns(inner + "\"departures\": "));
        return text + "\n    }";
    }

    // The route as its table: one row per route position, the names aligned
    // left and the cells right.
    std::string RouteText(const LineData& line, const std::string& at, const std::string& indent) const
    {
        CheckVariants(line, at);
        if (line.route.empty())
            return "[]";
        std::vector<std::vector<std::string>> rows(line.route.size());
        std::vector<std::size_t> widths;
        for (std::size_t p = 0; p < line.route.size(); ++p) {
            std::vector<std::string>& row = rows[p];
            const auto name = m_routeNames.find(line.route[p]);
            row.push_back(name != m_routeNames.end() ? name->second.text : std::to_string(line.route[p]));
            for (const auto& cells : line.variants)
                row.push_back(p >= cells.size()        ? std::string("null")
                              : cells[p] == kNotServed ? std::string("\"-\"")
                                                       : std::to_string(cells[p]));
            while (row.back() == "null")
                row.pop_back();
            for (std::size_t j = 0; j < row.size(); ++j) {
                if (widths.size() <= j)
                    widths.push_back(0);
                const std::size_t width = j == 0 && name != m_routeNames.end() ? name->second.columns : row[j].size();
                widths[j] = std::max(widths[j], width);
            }
        }
        std::string text = "[\n";
        for (std::size_t p = 0; p < rows.size(); ++p) {
            const std::vector<std::string>& row = rows[p];
            text += indent + "  [";
            for (std::size_t j = 0; j < row.size(); ++j) {
                const std::size_t width = j == 0 ? JsonColumns(row[j]) : row[j].size();
                const std::string pad(widths[j] - width, ' ');
                text += j == 0 ? row[j] : pad + row[j];
                if (j + 1 < row.size())
                    text += j == 0 ? "," + pad + " " : ", ";
            }
            text += p + 1 < rows.size() ? "],\n" : "]\n";
        }
        return text + indent + "]";
    }

    // The four departure tables: on one line where they fit, else one a line.
    std::string DeparturesText(const LineData& line, const std::string& at, const std::string& indent,
                               std::size_t column) const
    {
        std::array<std::vector<std::string>, kDayTypeCount> days;
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const std::string here = at + " " + kDayKeys[day];
            const auto& table = line.departures[static_cast<std::size_t>(day)];
            for (std::size_t i = 0; i < table.size(); ++i)
                days[day].push_back(Quoted(Departure(table[i], line, m_network.header, here, i)));
        }
        std::string oneLine = "{";
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            oneLine += std::string(day > 0 ? ", " : "") + "\"" + kDayKeys[day] + "\": [";
            for (std::size_t i = 0; i < days[day].size(); ++i)
                oneLine += (i > 0 ? ", " : "") + days[day][i];
            oneLine += "]";
        }
        oneLine += "}";
        if (column + JsonColumns(oneLine) + 1 <= kJsonWidth)
            return oneLine;
        const std::string inner = indent + std::string(kJsonStep, ' ');
        std::string text = "{\n";
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const std::string head = inner + "\"" + kDayKeys[day] + "\": ";
            text += head + ListText(days[day], inner, JsonColumns(head)) + (day + 1 < kDayTypeCount ? ",\n" : "\n");
        }
        return text + indent + "}";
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
            const auto name = m_routeNames.find(line.route[p]);
            Json row = Json::array({name == m_routeNames.end() ? Json(line.route[p])
                                    : name->second.byName      ? Json::parse(name->second.text)
                                                               : Json(line.route[p])});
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
    StopLines m_stopLines;  // the lines calling at each stop
    // How a route names a stop: by its name or its number, as JSON text.
    struct RouteName {
        bool byName = false;
        std::string text;
        std::size_t columns = 0;  // of the text
    };
    std::unordered_map<std::int32_t, RouteName> m_routeNames;  // by stop number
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
