#pragma once
// The stop records of a timetable made from a GTFS feed: one record for one
// place, so that a line that passes a stop in both directions, at two
// platforms across the street, meets one stop twice.
//
//   - The stops of one station (parent_station, up to the topmost station
//     with a name) are one place, named after the station.
//   - Stops (or stations) of one name that runs serve are one place when
//     each is within kWalkingMetres of every other: taken in the order of
//     stops.txt, each joins the first place of its name whose every stop is
//     that near, else makes a place of its own, so that no place is wider
//     than kWalkingMetres. A stop without a position joins the first place
//     of its name. Stops that no run serves join nothing. Places of one name
//     are told apart by a word in brackets (see Number).
//   - A place whose record cannot list every line record that calls there
//     can be kept apart, one record for each of its GTFS stops (its
//     platforms or child stops), by the feed stops given to the constructor.
//
// Only the stops that runs serve get a record; their numbers follow the
// order of the names.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_report.h"
#include "gtfs/gtfs_text.h"
#include "network/network.h"

inline constexpr double kWalkingMetres = 300;  // stops of one name nearer than this are one place

class GtfsStops {
public:
    // `apart`: feed stops (indexes into GtfsFeed::stops) that are each a
    // stop of their own, as their place has more lines than a record lists.
    GtfsStops(const GtfsFeed& feed, GtfsTexts& texts, const std::set<int>& apart = {});

    // Makes the stops of the feed's stops, knowing which of them runs serve
    // (by feed stop): only those join others of their name.
    void Place(const std::vector<bool>& served);
    // The timetable stop of a feed stop (index into GtfsFeed::stops), once placed.
    int Of(int feedStop) const { return m_ofFeed[static_cast<std::size_t>(feedStop)]; }
    const std::string& Name(int stop) const { return m_stops[static_cast<std::size_t>(stop)].name; }
    const std::string& Utf8Name(int stop) const { return m_stops[static_cast<std::size_t>(stop)].utf8; }
    const std::vector<int>& FeedStops(int stop) const { return m_stops[static_cast<std::size_t>(stop)].feedStops; }

    // Names the stops that are used, telling apart those of one name one by
    // one by a word in brackets: the first that no other stop of the name
    // has of its platform (or the stop's own name), the lines that call
    // there, where they go from there; a number for those still alike. Then
    // numbers them from 1 in the order of their names. `routesAt`: the names
    // of the routes that call at each stop; `directionsAt`: where runs go
    // from each stop, in words ("kier. Dworzec", "do: Rynek, Las").
    void Number(const std::vector<int>& used, const std::map<int, std::set<std::string>>& routesAt,
                const std::map<int, std::string>& directionsAt);
    std::int32_t NumberOf(int stop) const { return m_stops[static_cast<std::size_t>(stop)].number; }
    // The line calls at the stop; lines are added in the order of their numbers.
    void AddLine(int stop, std::int32_t line);
    // The served feed stops of the stops at which more line records call
    // than a record lists, where a stop stands for more than one.
    std::vector<int> Overloaded() const;
    // stop_id → the number of its stop record, for every served feed stop.
    std::map<std::string, std::int32_t> NumbersOfFeedStops() const;

    // The records of the numbered stops in the order of their numbers, and
    // what the report says of them. `lostAt` gets, for each stop whose
    // record cannot list every line, the line numbers it leaves out.
    std::vector<StopData> Records(GtfsReport& report, std::map<std::int32_t, std::vector<std::int32_t>>& lostAt) const;

private:
    enum class Why { Alone, Station, Name, Alike };  // why the feed stops of a stop are one

    struct Stop {
        std::string name;                 // Windows-1250
        std::string utf8;                 // the name as the feed writes it
        std::vector<int> feedStops;       // the feed's stops that it stands for
        Why why = Why::Alone;             // why they are one stop
        bool apart = false;               // one of the stops of a place kept apart
        bool namedByStation = false;      // named after the station of its feed stops
        std::string told;                 // UTF-8: the name that tells it apart from others of its name; after
                                          // numbering, the name of its place instead
        std::int32_t number = 0;          // 0 until numbered
        std::vector<std::int32_t> lines;  // line numbers, in order
    };

    // A feed stop's place before places are joined: its topmost named
    // station, or itself.
    int PlaceOf(int feedStop) const;
    void Join();
    void TellApart(const std::vector<int>& stops, const std::map<int, std::set<std::string>>& routesAt,
                   const std::map<int, std::string>& directionsAt);
    std::string ServedIds(const Stop& stop) const;
    std::size_t ServedCount(const Stop& stop) const;
    void ReportMerged(GtfsReport& report, const std::vector<const Stop*>& numbered) const;
    void ReportToldApart(GtfsReport& report, const std::vector<const Stop*>& numbered) const;

    const GtfsFeed& m_feed;
    GtfsTexts& m_texts;
    std::set<int> m_apart;  // feed stops that are stops of their own
    std::vector<Stop> m_stops;
    std::vector<int> m_ofFeed;     // feed stop → index into m_stops
    std::set<int> m_served;        // feed stops that runs serve
    std::vector<bool> m_isServed;  // by feed stop: in m_served
};
