#pragma once
// The stop records of a timetable made from a GTFS feed. The stops of one
// station (parent_station, up to the topmost station with a name) and the
// stops of one name become one record, named after the station or the stop,
// so that a line that passes a stop in both directions, at two platforms
// across the street, meets one stop twice. Only the stops that runs serve get
// a record; their numbers follow the order of the names.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_report.h"
#include "gtfs/gtfs_text.h"
#include "network/network.h"

class GtfsStops {
public:
    GtfsStops(const GtfsFeed& feed, GtfsTexts& texts);

    // The timetable stop of a feed stop (index into GtfsFeed::stops).
    int Of(int feedStop);
    const std::string& Name(int stop) const { return m_stops[static_cast<std::size_t>(stop)].name; }
    const std::string& Utf8Name(int stop) const { return m_stops[static_cast<std::size_t>(stop)].utf8; }

    // Numbers the stops that are used, from 1 in the order of their names.
    void Number(const std::vector<int>& used);
    std::int32_t NumberOf(int stop) const { return m_stops[static_cast<std::size_t>(stop)].number; }
    // The line calls at the stop; lines are added in the order of their numbers.
    void AddLine(int stop, std::int32_t line);

    // The records of the numbered stops in the order of their numbers, and
    // what the report says of them.
    std::vector<StopData> Records(GtfsReport& report) const;

private:
    struct Stop {
        std::string name;                 // Windows-1250
        std::string utf8;                 // the name as the feed writes it
        std::vector<int> feedStops;       // the feed's stops that it stands for
        std::int32_t number = 0;          // 0 until numbered
        std::vector<std::int32_t> lines;  // line numbers, in order
    };

    const GtfsFeed& m_feed;
    GtfsTexts& m_texts;
    std::vector<Stop> m_stops;
    std::map<std::string, int> m_byName;  // Windows-1250 name → index into m_stops
    std::vector<int> m_ofFeed;            // feed stop → index into m_stops; -1 before it is asked for
    int m_namedByStation = 0;             // feed stops named after their station
};
