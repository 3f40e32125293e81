// Writing the description: the canonical form, which leaves out what a reader
// would derive anyway (empty texts, unused marks, a stop's lines where they
// follow from the routes, the end of a variant's row).
#include <algorithm>
#include <cstdio>
#include <stdexcept>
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
std::string Departure(const HourEntry& entry, const LineData& line, const NetworkHeader& header, const std::string& at)
{
    if (entry.variant >= line.variants.size())
        throw std::runtime_error(at + ": variant index " + std::to_string(entry.variant) +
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
            throw std::runtime_error(at + ": mark bit " + std::to_string(k) + " has no letter in the marks table");
        letters += mark.letter;
    }
    return text + " " + Utf8FromCp1250(letters);
}

class Writer {
public:
    explicit Writer(const Network& network) : m_network(network), m_stopLines(LinesCallingEachStop(network.lines))
    {
        std::unordered_map<std::string, int> uses;
        for (const StopData& stop : network.stops)
            ++uses[stop.name];
        // A route names a stop by its name where that is unambiguous, else by number.
        for (const StopData& stop : network.stops)
            if (!m_routeNames.contains(stop.number))
                m_routeNames[stop.number] = uses[stop.name] == 1 ? Json(Utf8FromCp1250(stop.name)) : Json(stop.number);
    }

    Json Write() const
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

    Json Stop(const StopData& stop) const
    {
        Json json = {{"number", stop.number}, {"name", Utf8FromCp1250(stop.name)}};
        const auto it = m_stopLines.find(stop.number);
        if (stop.lines != (it == m_stopLines.end() ? std::vector<std::int32_t>() : it->second))
            json["lines"] = stop.lines;
        return json;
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
                entries.push_back(Departure(table[i], line, m_network.header, here + "[" + std::to_string(i) + "]"));
        }
        json["departures"] = std::move(departures);
        return json;
    }

    // One row per route position: the stop, then each variant's cell, null past
    // the end of its row; the nulls at the end of a row are left out.
    Json Route(const LineData& line, const std::string& at) const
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
        Json rows = Json::array();
        for (std::size_t p = 0; p < line.route.size(); ++p) {
            const auto name = m_routeNames.find(line.route[p]);
            Json row = Json::array({name != m_routeNames.end() ? name->second : Json(line.route[p])});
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
    StopLines m_stopLines;                                // the lines calling at each stop
    std::unordered_map<std::int32_t, Json> m_routeNames;  // stop number → how a route names it
};

}  // namespace

nlohmann::ordered_json NetworkToJson(const Network& network)
{
    RequireCp1250();
    return Writer(network).Write();
}

std::string NetworkToJsonText(const Network& network)
{
    return LayOutJson(NetworkToJson(network));
}
