// The lower bounds on riding minutes between stops, against the quickest
// riding worked out plainly from the networks' runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>

#include "journey/bounds.h"
#include "journey/runs.h"
#include "tests/journey/reference.h"
#include "tests/support/fixture.h"

namespace {

// Works out the quickest riding between every two stops of random networks by brute force and
// holds the bounds of JourneyRuns against it. Each network is written to files and read back for
// the runs, while QuickestRiding takes it straight from memory, so the two sides share only the
// network. The test then asks the bounds in both directions for each pair of stops.
constexpr std::int64_t kNoWay = std::numeric_limits<std::int32_t>::max();

// The quickest riding minutes between every two stops along the calls of
// runs that exist (variants with a departure), waits left out: Floyd over
// the hops between calls.
std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> QuickestRiding(const Network& network,
                                                                             std::vector<std::int32_t>& stops)
{
    for (const StopData& stop : network.stops)
        stops.push_back(stop.number);
    // Routes are added as well as the stop list, so every stop looked up below is sure to be
    // found.
    for (const LineData& line : network.lines)
        stops.insert(stops.end(), line.route.begin(), line.route.end());
    std::sort(stops.begin(), stops.end());
    // The binary search in `at` needs sorted numbers without repeats; a stop's place here is its
    // row and column in d.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    const std::size_t n = stops.size();
    const auto at = [&](std::int32_t stop) {
        return static_cast<std::size_t>(std::lower_bound(stops.begin(), stops.end(), stop) - stops.begin());
    };
    // Sixty-four bits wide, so adding two entries cannot overflow.
    std::vector<std::int64_t> d(n * n, kNoWay);
    for (std::size_t i = 0; i < n; ++i)
        d[i * n + i] = 0;
    // Going by departures rather than variants leaves out variants that never run; the tables of
    // all day types are taken together.
    for (const LineData& line : network.lines)
        for (const auto& table : line.departures)
            for (const HourEntry& entry : table) {
                const std::vector<std::int32_t>& row = line.variants.at(entry.variant);
                // Every later call is tried, not just the next one, so a skipped stop does not
                // break the ride: offsets 0, -1, 7 give a hop of 7 from the first to the third.
                for (std::size_t p = 0; p < row.size() && p < line.route.size(); ++p)
                    for (std::size_t q = p + 1; q < row.size() && q < line.route.size(); ++q)
                        if (row[p] >= 0 && row[q] >= 0) {
                            std::int64_t& hop = d[at(line.route[p]) * n + at(line.route[q])];
                            // A pair can turn up again on a loop, another variant or another line;
                            // the least minutes stay.
                            hop = std::min<std::int64_t>(hop, row[q] - row[p]);
                        }
            }
    // The middle stop k must be the outermost loop, or paths through several middle stops could be
    // missed.
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (d[i * n + k] != kNoWay && d[k * n + j] != kNoWay)
                    d[i * n + j] = std::min(d[i * n + j], d[i * n + k] + d[k * n + j]);
    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> quickest;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            quickest[{stops[i], stops[j]}] = d[i * n + j];
    return quickest;
}

}  // namespace

// Never above the quickest riding either way (a bound above it would leave
// out journeys that exist), and above nothing often enough to be of use.
TEST(RideBounds, NeverAboveTheQuickestRidingAndOftenOfUse)
{
    std::mt19937 random(20270105);
    long pairs = 0, ofUse = 0;
    for (int n = 0; n < 40; ++n) {
        const Network network = RandomNetwork(random);
        TempDir dir;
        WriteNetwork(network, dir.Path());
        const TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
        const auto runs = JourneyRuns::Build(plik);
        const RideBounds& bounds = runs->Bounds();
        std::vector<std::int32_t> stops;
        const auto quickest = QuickestRiding(network, stops);
        for (const std::int32_t t : stops) {
            // Made once for each target, then asked about every other stop.
            const RideBounds::ToTarget toward(bounds, static_cast<std::uint32_t>(runs->StopIndex(t)));
            for (const std::int32_t s : stops) {
                const auto si = static_cast<std::uint32_t>(runs->StopIndex(s));
                // From(s) bounds the ride s to t and To(s) the ride t to s, so each has its own
                // quickest time.
                const std::int64_t there = quickest.at({s, t});
                const std::int64_t back = quickest.at({t, s});
                if (there != kNoWay) {
                    // A stop paired with itself counts here too, with a quickest time of 0, so its
                    // bound must not be above 0.
                    ++pairs;
                    EXPECT_LE(toward.From(si), there) << "network " << n << " from " << s << " to " << t;
                    ofUse += toward.From(si) > 0 ? 1 : 0;
                }
                if (back != kNoWay) {
                    EXPECT_LE(toward.To(si), back) << "network " << n << " from " << t << " to " << s;
                }
            }
        }
    }
    // More than a third of the reachable pairs must have a bound above 0: of 3000, at least 1001.
    // With no pairs at all it fails as well.
    EXPECT_GT(ofUse * 3, pairs) << ofUse << " of " << pairs << " pairs bounded above 0";
}
