#include "gtfs/gtfs_stops.h"

#include <algorithm>

#include "timetable/records.h"

namespace {

constexpr std::size_t kExamples = 3;  // merged stops the report names

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

GtfsStops::GtfsStops(const GtfsFeed& feed, GtfsTexts& texts)
    : m_feed(feed), m_texts(texts), m_ofFeed(feed.stops.size(), -1)
{
}

int GtfsStops::Of(int feedStop)
{
    int& known = m_ofFeed[static_cast<std::size_t>(feedStop)];
    if (known >= 0)
        return known;
    const GtfsStop& stop = m_feed.stops[static_cast<std::size_t>(feedStop)];
    // The topmost station above the stop that has a name names it.
    const GtfsStop* named = &stop;
    for (int up = stop.parent, depth = 0; up >= 0 && depth < 8; ++depth) {
        const GtfsStop& parent = m_feed.stops[static_cast<std::size_t>(up)];
        if (!parent.name.empty())
            named = &parent;
        up = parent.parent;
    }
    m_namedByStation += named != &stop;
    const std::string utf8 = !named->name.empty() ? named->name : !stop.name.empty() ? stop.name : stop.id;
    const std::string name =
        m_texts.Convert(utf8, StopRecord::kNameWidth, "stop " + Quoted(utf8) + " (stop_id " + stop.id + ")");
    const auto [it, added] = m_byName.emplace(name, static_cast<int>(m_stops.size()));
    if (added)
        m_stops.push_back({name, utf8, {}, 0, {}});
    m_stops[static_cast<std::size_t>(it->second)].feedStops.push_back(feedStop);
    known = it->second;
    return known;
}

void GtfsStops::Number(const std::vector<int>& used)
{
    std::vector<int> order = used;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return Name(a) < Name(b); });
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        m_stops[static_cast<std::size_t>(order[i])].number = static_cast<std::int32_t>(i + 1);
}

void GtfsStops::AddLine(int stop, std::int32_t line)
{
    std::vector<std::int32_t>& lines = m_stops[static_cast<std::size_t>(stop)].lines;
    if (lines.empty() || lines.back() != line)
        lines.push_back(line);
}

std::vector<StopData> GtfsStops::Records(GtfsReport& report) const
{
    std::vector<const Stop*> numbered;
    for (const Stop& stop : m_stops)
        if (stop.number > 0)
            numbered.push_back(&stop);
    std::sort(numbered.begin(), numbered.end(), [](const Stop* a, const Stop* b) { return a->number < b->number; });

    std::vector<StopData> records;
    std::size_t feedStops = 0, mergedStops = 0, mergedRecords = 0;
    std::vector<std::string> examples;
    for (const Stop* stop : numbered) {
        StopData& record = records.emplace_back();
        record.number = stop->number;
        record.name = stop->name;
        record.lines = stop->lines;
        if (record.lines.size() > static_cast<std::size_t>(kMaxStopLines)) {
            report.approximated.push_back("stop " + Quoted(stop->utf8) + ": " + std::to_string(record.lines.size()) +
                                          " line records call there; its record lists the first " +
                                          std::to_string(kMaxStopLines));
            record.lines.resize(kMaxStopLines);
        }
        feedStops += stop->feedStops.size();
        if (stop->feedStops.size() < 2)
            continue;
        mergedStops += stop->feedStops.size();
        ++mergedRecords;
        if (examples.size() < kExamples) {
            std::string ids;
            for (const int feedStop : stop->feedStops)
                ids += (ids.empty() ? "" : ", ") + m_feed.stops[static_cast<std::size_t>(feedStop)].id;
            examples.push_back(Quoted(stop->utf8) + " (stop_id " + ids + ")");
        }
    }

    report.kept.push_back(std::to_string(records.size()) + (records.size() == 1 ? " stop record" : " stop records") +
                          " for the " + std::to_string(feedStops) + (feedStops == 1 ? " GTFS stop" : " GTFS stops") +
                          " that the runs serve");
    if (mergedStops > 0) {
        std::string line = std::to_string(mergedStops) +
                           " GTFS stops share a name or a station with another and became " +
                           std::to_string(mergedRecords) + (mergedRecords == 1 ? " stop record" : " stop records");
        if (m_namedByStation > 0)
            line += " (" + std::to_string(m_namedByStation) + " named after their station)";
        line += ", for example";
        for (std::size_t i = 0; i < examples.size(); ++i)
            line += (i ? ", " : " ") + examples[i];
        report.merged.insert(report.merged.begin(), line);
    }
    return records;
}
