#include "gtfs/gtfs_stops.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "text/cp1250.h"
#include "timetable/records.h"

namespace {

constexpr std::size_t kExamples = 3;      // merged stops the report names
constexpr std::size_t kLinesInAName = 4;  // lines that a name lists to tell a stop apart
constexpr int kStationDepth = 8;          // parent stations followed up from a stop

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// False for NaN, infinities and values off the globe, so that Metres is only given usable
// coordinates. The point 0, 0 counts as known.
bool Known(const GtfsStop& stop)
{
    return std::isfinite(stop.lat) && std::isfinite(stop.lon) && std::abs(stop.lat) <= 90 && std::abs(stop.lon) <= 180;
}

// Metres between two points, on a sphere the size of the Earth.
double Metres(const GtfsStop& a, const GtfsStop& b)
{
    // The haversine formula: two points 0.001 degrees of latitude apart come out at about 111 m.
    constexpr double kEarthMetres = 6371000, kRadians = 3.14159265358979323846 / 180;
    const double dLat = (b.lat - a.lat) * kRadians, dLon = (b.lon - a.lon) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.lat * kRadians) * std::cos(b.lat * kRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1, where asin would give NaN and the distance
    // would fail every comparison.
    return 2 * kEarthMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

// The key that names written alike share: the name in Windows-1250.
std::string Alike(const std::string& utf8)
{
    return ToCp1250Lenient(utf8).bytes;
}

// The names of the routes, lines first by their value: "linia 4", "linie 4, 12, N2".
std::string LinesWord(const std::set<std::string>& routes)
{
    std::vector<std::string> names(routes.begin(), routes.end());
    // Names that begin with a digit come first, the shorter before the longer, which orders plain
    // numbers by value: 12, N2, 100 and 4 become 4, 12, 100, N2. Names of equal length, and those
    // without a leading digit, go by their bytes.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool da = !a.empty() && a[0] >= '0' && a[0] <= '9', db = !b.empty() && b[0] >= '0' && b[0] <= '9';
        if (da != db)
            return da;
        return da && a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string word = names.size() == 1 ? "linia" : "linie";
    for (std::size_t i = 0; i < names.size() && i < kLinesInAName; ++i)
        word += (i ? ", " : " ") + names[i];
    // With six routes the first four are listed and the ellipsis stands for the other two.
    if (names.size() > kLinesInAName)
        word += " \xe2\x80\xa6";  // …
    return word;
}

}  // namespace

GtfsStops::GtfsStops(const GtfsFeed& feed, GtfsTexts& texts, const std::set<int>& apart)
    : m_feed(feed), m_texts(texts), m_apart(apart), m_ofFeed(feed.stops.size(), -1), m_isServed(feed.stops.size())
{
}

void GtfsStops::Place(const std::vector<bool>& served)
{
    m_isServed = served;
    for (std::size_t i = 0; i < served.size(); ++i)
        if (served[i])
            m_served.insert(static_cast<int>(i));
    Join();
}

int GtfsStops::PlaceOf(int feedStop) const
{
    // The topmost station above the stop that has a name.
    int place = feedStop;
    // A station without a name is passed over but the walk goes on above it. The depth limit also
    // ends the walk when parents form a loop.
    for (int up = m_feed.stops[static_cast<std::size_t>(feedStop)].parent, depth = 0; up >= 0 && depth < kStationDepth;
         ++depth) {
        const GtfsStop& parent = m_feed.stops[static_cast<std::size_t>(up)];
        if (!parent.name.empty())
            place = up;
        up = parent.parent;
    }
    return place;
}

void GtfsStops::Join()
{
    const std::set<int>& apart = m_apart;
    // Places: stations with their stops, and stops without a station.
    struct Place {
        int stop = -1;             // the feed stop that names it and gives its position
        std::vector<int> members;  // its feed stops
    };
    std::map<int, std::size_t> placeOf;  // naming feed stop → index into places
    std::vector<Place> places;
    for (std::size_t i = 0; i < m_feed.stops.size(); ++i) {
        const int feedStop = static_cast<int>(i);
        if (apart.contains(feedStop))
            continue;
        const int place = PlaceOf(feedStop);
        const auto [it, added] = placeOf.emplace(place, places.size());
        if (added)
            places.push_back({place, {}});
        places[it->second].members.push_back(feedStop);
    }
    const auto nameOf = [&](int feedStop) {
        const GtfsStop& stop = m_feed.stops[static_cast<std::size_t>(feedStop)];
        return !stop.name.empty() ? stop.name : stop.id;
    };
    // Where a place is: its own position, else that of its first stop that has one.
    const auto position = [&](const Place& place) -> const GtfsStop* {
        if (Known(m_feed.stops[static_cast<std::size_t>(place.stop)]))
            return &m_feed.stops[static_cast<std::size_t>(place.stop)];
        for (const int member : place.members)
            if (Known(m_feed.stops[static_cast<std::size_t>(member)]))
                return &m_feed.stops[static_cast<std::size_t>(member)];
        return nullptr;
    };

    // Places whose names are written alike and that runs serve, each within
    // walking distance of every other of its group (not through others: a
    // chain of stops 250 m apart is no group 500 m wide), are one stop; a
    // place without a position joins the first group of its name.
    const auto servedPlace = [&](const Place& place) {
        return std::any_of(place.members.begin(), place.members.end(),
                           [&](int member) { return m_isServed[static_cast<std::size_t>(member)]; });
    };
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t p = 0; p < places.size(); ++p)
        if (servedPlace(places[p]))
            byName[Alike(nameOf(places[p].stop))].push_back(p);
    std::vector<std::size_t> root(places.size());
    std::iota(root.begin(), root.end(), 0);
    for (const auto& [name, group] : byName) {
        std::vector<std::vector<std::size_t>> groups;  // places with a position, by group
        std::vector<std::size_t> unplaced;             // places without one
        for (const std::size_t p : group) {
            const GtfsStop* x = position(places[p]);
            if (!x) {
                unplaced.push_back(p);
                continue;
            }
            const auto near = std::find_if(groups.begin(), groups.end(), [&](const std::vector<std::size_t>& members) {
                return std::all_of(members.begin(), members.end(),
                                   [&](std::size_t q) { return Metres(*x, *position(places[q])) <= kWalkingMetres; });
            });
            if (near == groups.end())
                groups.push_back({p});
            else
                near->push_back(p);
        }
        // The first place of the name with a position, else the first of the name.
        const std::size_t first = groups.empty() ? unplaced.front() : groups.front().front();
        for (const std::vector<std::size_t>& members : groups)
            for (const std::size_t p : members)
                root[p] = members.front();
        for (const std::size_t p : unplaced)
            root[p] = first;
    }
    const auto find = [&](std::size_t p) { return root[p]; };

    std::map<std::size_t, int> stopOfRoot;
    std::vector<std::set<std::string>> namesOf;  // stop → the names of its places
    std::vector<int> placesOf;                   // stop → its places
    for (std::size_t p = 0; p < places.size(); ++p) {
        const Place& place = places[p];
        const auto [it, added] = stopOfRoot.emplace(find(p), static_cast<int>(m_stops.size()));
        if (added) {
            m_stops.emplace_back().utf8 = nameOf(place.stop);
            namesOf.emplace_back();
            placesOf.push_back(0);
        }
        const auto s = static_cast<std::size_t>(it->second);
        namesOf[s].insert(nameOf(place.stop));
        ++placesOf[s];
        for (const int member : place.members) {
            m_stops[s].feedStops.push_back(member);
            m_ofFeed[static_cast<std::size_t>(member)] = it->second;
        }
    }
    for (std::size_t s = 0; s < m_stops.size(); ++s)
        m_stops[s].why = namesOf[s].size() > 1             ? Why::Alike
                         : placesOf[s] > 1                 ? Why::Name
                         : m_stops[s].feedStops.size() > 1 ? Why::Station
                                                           : Why::Alone;

    // The stops of a place kept apart: each of its own, named after the
    // place, to be told apart when they are named.
    for (const int feedStop : apart) {
        Stop& stop = m_stops.emplace_back();
        stop.utf8 = nameOf(PlaceOf(feedStop));
        stop.feedStops = {feedStop};
        stop.apart = true;
        m_ofFeed[static_cast<std::size_t>(feedStop)] = static_cast<int>(m_stops.size() - 1);
    }
    for (Stop& stop : m_stops)
        for (const int feedStop : stop.feedStops)
            stop.namedByStation |= PlaceOf(feedStop) != feedStop;
}

void GtfsStops::TellApart(const std::vector<int>& stops, const std::map<int, std::set<std::string>>& routesAt,
                          const std::map<int, std::string>& directionsAt)
{
    const auto served = [&](const Stop& stop) {
        std::vector<int> feedStops;
        for (const int feedStop : stop.feedStops)
            if (m_served.contains(feedStop))
                feedStops.push_back(feedStop);
        return feedStops;
    };
    // The ways of telling a stop apart, in the order tried: its platform, or
    // its own name where the place's name is not its own; the lines that
    // call there; where they go from there.
    const auto platform = [&](int s) -> std::string {
        const Stop& stop = m_stops[static_cast<std::size_t>(s)];
        const std::vector<int> feedStops = served(stop);
        if (feedStops.size() != 1)
            return {};
        const GtfsStop& one = m_feed.stops[static_cast<std::size_t>(feedStops.front())];
        if (!one.platform.empty())
            return stop.utf8 + " (peron " + one.platform + ")";
        return !one.name.empty() && one.name != stop.utf8 ? one.name : std::string();
    };
    const auto lines = [&](int s) -> std::string {
        const auto it = routesAt.find(s);
        return it == routesAt.end() ? std::string()
                                    : m_stops[static_cast<std::size_t>(s)].utf8 + " (" + LinesWord(it->second) + ")";
    };
    const auto directions = [&](int s) -> std::string {
        const auto it = directionsAt.find(s);
        return it == directionsAt.end() ? std::string()
                                        : m_stops[static_cast<std::size_t>(s)].utf8 + " (" + it->second + ")";
    };
    // One by one: a stop takes the first word that no other stop of the name
    // has; what is left alike after every way takes a number.
    std::vector<std::size_t> alike(stops.size());
    std::iota(alike.begin(), alike.end(), 0);
    std::set<std::string> taken;  // the names given, as Windows-1250 writes them
    for (const auto& way : {std::function<std::string(int)>(platform), std::function<std::string(int)>(lines),
                            std::function<std::string(int)>(directions)}) {
        std::vector<std::string> words(stops.size());
        std::map<std::string, int> count;
        for (const std::size_t i : alike) {
            words[i] = way(stops[i]);
            if (!words[i].empty())
                ++count[Alike(words[i])];
        }
        std::vector<std::size_t> left;
        for (const std::size_t i : alike) {
            const std::string key = Alike(words[i]);
            if (words[i].empty() || count[key] > 1 || taken.contains(key)) {
                left.push_back(i);
                continue;
            }
            taken.insert(key);
            m_stops[static_cast<std::size_t>(stops[i])].told = std::move(words[i]);
        }
        alike = std::move(left);
    }
    // Numbers of as many digits as the largest, so that they sort in order:
    // "(01)" to "(12)". A stop that alone is left is told apart from the
    // others by their words, and keeps the name.
    if (alike.size() < 2)
        return;
    const std::size_t digits = std::to_string(alike.size()).size();
    for (std::size_t k = 0; k < alike.size(); ++k) {
        Stop& stop = m_stops[static_cast<std::size_t>(stops[alike[k]])];
        std::string number = std::to_string(k + 1);
        number.insert(0, digits - number.size(), '0');
        stop.told = stop.utf8 + " (" + number + ")";
    }
}

void GtfsStops::Number(const std::vector<int>& used, const std::map<int, std::set<std::string>>& routesAt,
                       const std::map<int, std::string>& directionsAt)
{
    std::vector<int> order = used;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());

    std::map<std::string, std::vector<int>> byName;  // written alike → stops
    for (const int s : order)
        byName[Alike(Utf8Name(s))].push_back(s);
    for (const auto& [name, stops] : byName)
        if (stops.size() > 1)
            TellApart(stops, routesAt, directionsAt);

    std::set<std::string> names;
    for (const int s : order) {
        Stop& stop = m_stops[static_cast<std::size_t>(s)];
        if (!stop.told.empty())
            std::swap(stop.utf8, stop.told);  // told keeps the name of the place
        std::string id;
        for (const int feedStop : stop.feedStops)
            if (m_served.contains(feedStop)) {
                id = m_feed.stops[static_cast<std::size_t>(feedStop)].id;
                break;
            }
        stop.name =
            m_texts.Convert(stop.utf8, StopRecord::kNameWidth, "stop " + Quoted(stop.utf8) + " (stop_id " + id + ")");
        // A name cut to its field may meet another: a number tells them apart.
        for (int k = 2; !names.insert(stop.name).second; ++k) {
            const std::string suffix = " (" + std::to_string(k) + ")";
            stop.name =
                stop.name.substr(0, std::min(stop.name.size(), StopRecord::kNameWidth - suffix.size())) + suffix;
        }
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return Name(a) < Name(b); });
    for (std::size_t i = 0; i < order.size(); ++i)
        m_stops[static_cast<std::size_t>(order[i])].number = static_cast<std::int32_t>(i + 1);
}

void GtfsStops::AddLine(int stop, std::int32_t line)
{
    std::vector<std::int32_t>& lines = m_stops[static_cast<std::size_t>(stop)].lines;
    // Looking at the last entry is enough only because lines arrive in ascending order: 5, 5, 7 is
    // stored as 5, 7, but a 5 after the 7 would be stored again.
    if (lines.empty() || lines.back() != line)
        lines.push_back(line);
}

std::vector<int> GtfsStops::Overloaded() const
{
    std::vector<int> feedStops;
    for (const Stop& stop : m_stops) {
        // A stop with exactly kMaxStopLines lines still fits its record and is not overloaded.
        if (stop.number == 0 || stop.lines.size() <= static_cast<std::size_t>(kMaxStopLines))
            continue;
        std::vector<int> served;
        for (const int feedStop : stop.feedStops)
            if (m_served.contains(feedStop))
                served.push_back(feedStop);
        // Splitting needs at least two served feed stops. A stop already kept apart has just one,
        // so it is not returned again.
        if (served.size() > 1)
            feedStops.insert(feedStops.end(), served.begin(), served.end());
    }
    return feedStops;
}

std::map<std::string, std::int32_t> GtfsStops::NumbersOfFeedStops() const
{
    std::map<std::string, std::int32_t> numbers;
    // Feed stops joined into one stop share its number, so several ids can lead to the same value.
    // Before Number has run the values are all 0.
    for (const int feedStop : m_served)
        numbers[m_feed.stops[static_cast<std::size_t>(feedStop)].id] =
            NumberOf(m_ofFeed[static_cast<std::size_t>(feedStop)]);
    return numbers;
}

std::vector<StopData> GtfsStops::Records(GtfsReport& report,
                                         std::map<std::int32_t, std::vector<std::int32_t>>& lostAt) const
{
    // Pointers into m_stops, which does not change during this const method; the two report
    // methods are given the same list.
    std::vector<const Stop*> numbered;
    for (const Stop& stop : m_stops)
        if (stop.number > 0)
            numbered.push_back(&stop);
    std::sort(numbered.begin(), numbered.end(), [](const Stop* a, const Stop* b) { return a->number < b->number; });

    std::vector<StopData> records;
    for (const Stop* stop : numbered) {
        StopData& record = records.emplace_back();
        record.number = stop->number;
        record.name = stop->name;
        record.lines = stop->lines;
        // The lists are in line number order, so the record keeps the lowest kMaxStopLines numbers
        // and the higher ones go to lostAt. A stop whose lines all fit gets no entry there.
        if (record.lines.size() > static_cast<std::size_t>(kMaxStopLines)) {
            lostAt[stop->number].assign(record.lines.begin() + kMaxStopLines, record.lines.end());
            record.lines.resize(kMaxStopLines);
        }
    }
    report.kept.push_back(std::to_string(records.size()) + (records.size() == 1 ? " stop record" : " stop records") +
                          " for the " + std::to_string(m_served.size()) +
                          (m_served.size() == 1 ? " GTFS stop" : " GTFS stops") + " that the runs serve");
    ReportMerged(report, numbered);
    ReportToldApart(report, numbered);
    return records;
}

std::string GtfsStops::ServedIds(const Stop& stop) const
{
    std::string ids;
    // Joined feed stops that no run serves, such as a station's own entry, stay out of the report.
    for (const int feedStop : stop.feedStops)
        if (m_served.contains(feedStop))
            ids += (ids.empty() ? "" : ", ") + m_feed.stops[static_cast<std::size_t>(feedStop)].id;
    return ids;
}

std::size_t GtfsStops::ServedCount(const Stop& stop) const
{
    std::size_t count = 0;
    // Adds 1 for each served feed stop, as true converts to 1.
    for (const int feedStop : stop.feedStops)
        count += m_served.contains(feedStop);
    return count;
}

void GtfsStops::ReportMerged(GtfsReport& report, const std::vector<const Stop*>& numbered) const
{
    // One line for stops of one station or one name, one for names that
    // differ in the feed and are written alike.
    for (const bool alike : {false, true}) {
        std::size_t feedStops = 0, records = 0, namedByStation = 0;
        std::vector<std::string> examples;
        for (const Stop* stop : numbered) {
            const std::size_t served = ServedCount(*stop);
            // A stop with fewer than two served feed stops shows no merging in the timetable, even
            // if Join put several into it.
            if (served < 2 || stop->apart || (stop->why == Why::Alike) != alike)
                continue;
            feedStops += served;
            ++records;
            // Counts feed stops, not records: three served platforms under one named station add
            // 3.
            for (const int feedStop : stop->feedStops)
                namedByStation += m_served.contains(feedStop) && PlaceOf(feedStop) != feedStop;
            // The list is in number order, so the examples are the first by name.
            if (examples.size() < kExamples) {
                std::string names;
                if (alike) {
                    // A spelling shared by several feed stops is named once, so the text shows
                    // just the names that differ.
                    std::set<std::string> seen;
                    for (const int feedStop : stop->feedStops) {
                        const GtfsStop& each = m_feed.stops[static_cast<std::size_t>(feedStop)];
                        if (m_served.contains(feedStop) && seen.insert(each.name).second)
                            names += (names.empty() ? "" : " and ") + Quoted(each.name);
                    }
                } else {
                    names = Quoted(stop->utf8);
                }
                examples.push_back(names + " (stop_id " + ServedIds(*stop) + ")");
            }
        }
        // Without a merged stop of this kind there is no line. Past this point there are at least
        // two feed stops and one example, so only the records need a singular form.
        if (feedStops == 0)
            continue;
        std::string line =
            std::to_string(feedStops) +
            (alike ? " GTFS stops within " + std::to_string(static_cast<int>(kWalkingMetres)) +
                         " m of another whose name differs from theirs only in characters that Windows-1250 writes "
                         "alike became "
                   : " GTFS stops share a station, or a name within " +
                         std::to_string(static_cast<int>(kWalkingMetres)) + " m, with another and became ") +
            std::to_string(records) + (records == 1 ? " stop record" : " stop records");
        if (!alike && namedByStation > 0)
            line += " (" + std::to_string(namedByStation) + " named after their station)";
        line += ", for example";
        for (std::size_t i = 0; i < examples.size(); ++i)
            line += (i ? ", " : " ") + examples[i];
        report.merged.push_back(line);
    }
}

void GtfsStops::ReportToldApart(GtfsReport& report, const std::vector<const Stop*>& numbered) const
{
    // Stops of one place kept apart, by place.
    std::map<std::string, std::vector<const Stop*>> apartByPlace;
    std::size_t far = 0;
    std::vector<std::string> examples;
    for (const Stop* stop : numbered) {
        if (stop->apart) {
            apartByPlace[stop->told].push_back(stop);
        } else if (!stop->told.empty()) {
            ++far;
            if (examples.size() < kExamples)
                examples.push_back(Quoted(stop->utf8) + " (stop_id " + ServedIds(*stop) + ")");
        }
    }
    if (far > 0) {
        std::string line = std::to_string(far) +
                           (far == 1 ? " stop record shares its name with GTFS stops more than "
                                     : " stop records share their name with GTFS stops more than ") +
                           std::to_string(static_cast<int>(kWalkingMetres)) +
                           (far == 1 ? " m away and is told apart by its platform, its own name, the lines that call "
                                       "there, where those go, or a number, for example"
                                     : " m away and are told apart by their platform, their own name, the lines that "
                                       "call there, where those go, or a number, for example");
        for (std::size_t i = 0; i < examples.size(); ++i)
            line += (i ? ", " : " ") + examples[i];
        report.split.push_back(line);
    }
    for (const auto& [place, stops] : apartByPlace) {
        std::string line = "stop " + Quoted(place) + ": more line records call there than a stop record lists (" +
                           std::to_string(kMaxStopLines) + "), so each of its " + std::to_string(stops.size()) +
                           " GTFS stops is a record of its own:";
        for (std::size_t i = 0; i < stops.size(); ++i)
            line += (i ? ", " : " ") + Quoted(stops[i]->utf8) + " (stop_id " + ServedIds(*stops[i]) + ")";
        report.split.push_back(line);
    }
}
