#include "gtfs/gtfs_runs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr std::size_t kFaultsKept = 5;

// The seconds of a stop time that has none, between the timed stop times a
// and b around it: by shape_dist_traveled where the three have it and it
// grows, otherwise by the number of stops between.
std::int32_t Between(const std::vector<std::int32_t>& seconds, const std::vector<double>& distances, std::size_t a,
                     std::size_t i, std::size_t b)
{
    double share = static_cast<double>(i - a) / static_cast<double>(b - a);
    if (std::isfinite(distances[a]) && std::isfinite(distances[i]) && std::isfinite(distances[b]) &&
        distances[b] > distances[a] && distances[i] >= distances[a] && distances[i] <= distances[b])
        share = (distances[i] - distances[a]) / (distances[b] - distances[a]);
    return seconds[a] + static_cast<std::int32_t>(std::lround(share * (seconds[b] - seconds[a])));
}

std::int32_t FloorMinutes(std::int32_t seconds)
{
    return seconds / 60;  // times are never negative
}

void Fault(RunCounts& counts, const GtfsTrip& trip, const std::string& why)
{
    ++counts.faulty;
    if (counts.faults.size() < kFaultsKept)
        counts.faults.push_back("trip " + trip.id + ": " + why);
}

// The stop times of a trip that its run serves: all but those with neither
// pick-up nor drop-off.
struct ServedStopTimes {
    std::vector<int> feedStops;         // index into GtfsFeed::stops
    std::vector<std::int32_t> seconds;  // departure; -1 where the feed gives no time
    std::vector<double> distances;      // shape_dist_traveled, NaN where not given
    int passed = 0;                     // stop times left out, with neither pick-up nor drop-off
    int dwells = 0;                     // stop times with an arrival before the departure
    int withSeconds = 0;                // stop times whose time is not a whole minute
};

// Into `served`, whose vectors are reused from trip to trip.
void Served(const GtfsTrip& trip, ServedStopTimes& served)
{
    served.feedStops.clear();
    served.seconds.clear();
    served.distances.clear();
    served.passed = served.dwells = served.withSeconds = 0;
    served.feedStops.reserve(trip.stopTimes.size());
    served.seconds.reserve(trip.stopTimes.size());
    served.distances.reserve(trip.stopTimes.size());
    for (std::size_t i = 0; i < trip.stopTimes.size(); ++i) {
        const GtfsStopTime& time = trip.stopTimes[i];
        if (time.pickup == 1 && time.dropOff == 1) {
            ++served.passed;
            continue;
        }
        if (time.arrival >= 0 && time.departure >= 0 && time.arrival < time.departure)
            ++served.dwells;
        if (time.departure % 60 > 0)
            ++served.withSeconds;
        served.feedStops.push_back(time.stop);
        served.seconds.push_back(time.departure);
        served.distances.push_back(trip.distances.empty() ? std::nan("") : trip.distances[i]);
    }
}

// Why the served stop times make no run that can be shown; empty when they make one.
std::string WhyNoRun(const ServedStopTimes& served)
{
    if (served.seconds.size() < 2)
        return "it serves fewer than two stops";
    if (served.seconds.front() < 0 || served.seconds.back() < 0)
        return "its first or last stop time has no time";
    return {};
}

// The seconds shown at the served stops: an untimed stop between the times
// around it, then never earlier than the stop before.
void ShownSeconds(const ServedStopTimes& served, RunCounts& counts, std::vector<std::int32_t>& shown)
{
    const std::vector<std::int32_t>& seconds = served.seconds;
    shown = seconds;
    for (std::size_t i = 1, before = 0; i < seconds.size(); ++i) {
        if (seconds[i] < 0) {
            std::size_t after = i + 1;
            while (seconds[after] < 0)
                ++after;
            shown[i] = Between(seconds, served.distances, before, i, after);
            ++counts.untimed;
        } else {
            before = i;
        }
        if (shown[i] < shown[i - 1]) {
            shown[i] = shown[i - 1];
            ++counts.decreasing;
        }
    }
}

// A trip of frequencies.txt gives the times between its stops; its journeys
// start every headway from start_time until end_time.
void AddJourneys(const GtfsRun& run, const std::vector<std::int32_t>& shown,
                 const std::vector<const GtfsFrequency*>& frequencies, std::vector<GtfsRun>& runs, RunCounts& counts)
{
    for (const GtfsFrequency* frequency : frequencies)
        for (std::int32_t start = frequency->start; start < frequency->end; start += frequency->headway) {
            GtfsRun journey = run;
            journey.shift = start - shown.front();
            journey.minutes.reserve(shown.size());
            for (std::size_t i = 0; i < shown.size(); ++i)
                journey.minutes.push_back(FloorMinutes(shown[i] + journey.shift));
            runs.push_back(std::move(journey));
            ++counts.frequencyRuns;
        }
}

// Runs grouped by route, direction (0 and unknown first) and stops.
using GroupKey = std::tuple<int, int, int, std::vector<int>>;  // route, 0 or 1, direction_id, stops

std::map<GroupKey, std::vector<int>, std::less<>> GroupRuns(const GtfsFeed& feed, const std::vector<GtfsRun>& runs)
{
    std::map<GroupKey, std::vector<int>, std::less<>> groups;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const GtfsTrip& trip = feed.trips[static_cast<std::size_t>(runs[r].trip)];
        // Looked up without a copy of the stops; copied for a new group only.
        const int side = trip.direction == 1 ? 1 : 0;
        const auto key = std::tie(trip.route, side, trip.direction, runs[r].stops);
        auto it = groups.find(key);
        if (it == groups.end())
            it = groups.emplace(GroupKey(key), std::vector<int>()).first;
        it->second.push_back(static_cast<int>(r));
    }
    return groups;
}

// The distinct minutes from the first stop of a group's runs, each with its
// runs, most runs first.
std::vector<std::pair<std::vector<std::int32_t>, std::vector<int>>> Profiles(const std::vector<GtfsRun>& runs,
                                                                             const std::vector<int>& members)
{
    std::map<std::vector<std::int32_t>, std::vector<int>> profiles;
    std::vector<std::int32_t> offsets;
    for (const int r : members) {
        const GtfsRun& run = runs[static_cast<std::size_t>(r)];
        offsets.clear();
        for (const std::int32_t minute : run.minutes)
            offsets.push_back(minute - run.minutes.front());
        auto it = profiles.find(offsets);
        if (it == profiles.end())
            it = profiles.emplace(offsets, std::vector<int>()).first;
        it->second.push_back(r);
    }
    std::vector<std::pair<std::vector<std::int32_t>, std::vector<int>>> ordered(profiles.begin(), profiles.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    return ordered;
}

// The patterns of a group: each profile joins the first pattern whose minutes
// differ from its own by the tolerance at most, or starts a pattern of its own.
std::vector<GtfsPattern>
JoinProfiles(const GroupKey& key, const std::vector<std::pair<std::vector<std::int32_t>, std::vector<int>>>& profiles,
             const std::vector<GtfsRun>& runs, int toleranceMinutes)
{
    std::vector<GtfsPattern> own;
    for (const auto& [offsets, profileRuns] : profiles) {
        GtfsPattern* joined = nullptr;
        for (GtfsPattern& pattern : own) {
            bool near = true;
            for (std::size_t i = 0; i < offsets.size() && near; ++i)
                near = std::abs(offsets[i] - pattern.offsets[i]) <= toleranceMinutes;
            if (near) {
                joined = &pattern;
                break;
            }
        }
        if (!joined) {
            joined = &own.emplace_back();
            joined->route = std::get<0>(key);
            joined->direction = std::get<2>(key);
            joined->stops = std::get<3>(key);
            joined->offsets = offsets;
        }
        for (const int r : profileRuns)
            joined->runs.push_back({r, runs[static_cast<std::size_t>(r)].minutes.front()});
    }
    return own;
}

// The most common trip_headsign of the pattern's runs; of as many, the first by its text.
std::string MostCommonHeadsign(const GtfsFeed& feed, const std::vector<GtfsRun>& runs, const GtfsPattern& pattern)
{
    std::map<std::string, int> headsigns;
    for (const PatternRun& each : pattern.runs)
        ++headsigns[feed.trips[static_cast<std::size_t>(runs[static_cast<std::size_t>(each.run)].trip)].headsign];
    std::string best;
    int most = 0;
    for (const auto& [headsign, count] : headsigns)
        if (count > most) {
            best = headsign;
            most = count;
        }
    return best;
}

// Keeps in `largest` the largest difference between a feed time of the
// pattern's runs and the time that the pattern shows for it.
void TrackLargestDifference(const GtfsFeed& feed, const std::vector<GtfsRun>& runs, const GtfsPattern& pattern,
                            LargestDifference& largest)
{
    std::vector<std::int32_t> seconds;
    for (const PatternRun& each : pattern.runs) {
        const GtfsRun& run = runs[static_cast<std::size_t>(each.run)];
        FeedSeconds(feed, run, seconds);
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            if (seconds[i] < 0)
                continue;
            const std::int32_t shown = each.start + pattern.offsets[i];
            const std::int32_t difference = std::abs(shown * 60 - seconds[i]);
            if (difference > largest.seconds)
                largest = {difference, each.run, static_cast<int>(i), shown};
        }
    }
}

}  // namespace

void FeedSeconds(const GtfsFeed& feed, const GtfsRun& run, std::vector<std::int32_t>& seconds)
{
    // The departures of the stop times that the run serves, as Served takes them.
    seconds.clear();
    for (const GtfsStopTime& time : feed.trips[static_cast<std::size_t>(run.trip)].stopTimes)
        if (time.pickup != 1 || time.dropOff != 1)
            seconds.push_back(time.departure >= 0 ? time.departure + run.shift : -1);
}

std::vector<GtfsRun> MakeRuns(const GtfsFeed& feed, const ReferenceDays& days, const std::function<int(int)>& stopOf,
                              RunCounts& counts)
{
    std::vector<std::uint8_t> serviceDays(feed.services.size());
    for (std::size_t s = 0; s < feed.services.size(); ++s)
        serviceDays[s] = DayMask(feed.services[s], days);
    std::map<int, std::vector<const GtfsFrequency*>> frequencies;  // trip → its frequencies, in file order
    for (const GtfsFrequency& frequency : feed.frequencies)
        frequencies[frequency.trip].push_back(&frequency);

    std::vector<GtfsRun> runs;
    ServedStopTimes served;
    std::vector<std::int32_t> shown;
    for (std::size_t t = 0; t < feed.trips.size(); ++t) {
        const GtfsTrip& trip = feed.trips[t];
        ++counts.trips;
        const std::uint8_t tripDays = serviceDays[static_cast<std::size_t>(trip.service)];
        if (tripDays == 0) {
            ++counts.notOnTheDays;
            continue;
        }
        if (!trip.fault.empty()) {
            Fault(counts, trip, trip.fault);
            continue;
        }
        Served(trip, served);
        if (const std::string why = WhyNoRun(served); !why.empty()) {
            Fault(counts, trip, why);
            continue;
        }
        counts.dwells += served.dwells;
        counts.withSeconds += served.withSeconds;
        counts.passed += served.passed;

        GtfsRun run;
        run.trip = static_cast<int>(t);
        run.days = tripDays;
        run.attributes =
            static_cast<std::uint8_t>((trip.wheelchair == 1 ? kAccessible : 0) | (trip.bikes == 1 ? kBikes : 0));
        ShownSeconds(served, counts, shown);
        run.stops.reserve(served.feedStops.size());
        run.minutes.reserve(shown.size());
        for (const int feedStop : served.feedStops)
            run.stops.push_back(stopOf(feedStop));

        const auto found = frequencies.find(static_cast<int>(t));
        if (found != frequencies.end()) {
            AddJourneys(run, shown, found->second, runs, counts);
            continue;
        }
        for (const std::int32_t seconds : shown)
            run.minutes.push_back(FloorMinutes(seconds));
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<GtfsPattern> MakePatterns(const GtfsFeed& feed, const std::vector<GtfsRun>& runs, int toleranceMinutes,
                                      LargestDifference& largest)
{
    std::vector<GtfsPattern> patterns;
    for (const auto& [key, members] : GroupRuns(feed, runs))
        for (GtfsPattern& pattern : JoinProfiles(key, Profiles(runs, members), runs, toleranceMinutes)) {
            std::sort(pattern.runs.begin(), pattern.runs.end(),
                      [](const PatternRun& a, const PatternRun& b) { return a.run < b.run; });
            pattern.headsign = MostCommonHeadsign(feed, runs, pattern);
            TrackLargestDifference(feed, runs, pattern, largest);
            patterns.push_back(std::move(pattern));
        }

    std::stable_sort(patterns.begin(), patterns.end(), [](const GtfsPattern& a, const GtfsPattern& b) {
        const auto key = [](const GtfsPattern& p) {
            return std::make_tuple(p.route, p.direction == 1 ? 1 : 0, -static_cast<std::int64_t>(p.runs.size()));
        };
        return key(a) < key(b);
    });
    return patterns;
}

int CutLongPatterns(std::vector<GtfsPattern>& patterns, std::size_t maxStops)
{
    int cut = 0;
    std::vector<GtfsPattern> result;
    for (GtfsPattern& pattern : patterns) {
        const std::size_t stops = pattern.stops.size();
        if (stops <= maxStops) {
            result.push_back(std::move(pattern));
            continue;
        }
        ++cut;
        const std::size_t pieces = (stops + maxStops - 1) / maxStops;
        for (std::size_t k = 0; k < pieces; ++k) {
            const std::size_t from = stops * k / pieces, to = stops * (k + 1) / pieces;
            GtfsPattern piece;
            piece.route = pattern.route;
            piece.direction = pattern.direction;
            piece.headsign = pattern.headsign;
            piece.piece = static_cast<int>(k);
            piece.next = k + 1 < pieces ? static_cast<int>(result.size() + 1) : -1;
            piece.stops.assign(pattern.stops.begin() + static_cast<std::ptrdiff_t>(from),
                               pattern.stops.begin() + static_cast<std::ptrdiff_t>(to));
            for (std::size_t i = from; i < to; ++i)
                piece.offsets.push_back(pattern.offsets[i] - pattern.offsets[from]);
            for (const PatternRun& run : pattern.runs)
                piece.runs.push_back({run.run, run.start + pattern.offsets[from]});
            result.push_back(std::move(piece));
        }
    }
    patterns = std::move(result);
    return cut;
}
