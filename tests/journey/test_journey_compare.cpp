// The journey search against a deliberately simple one on many random
// networks: the same sets of (departure, arrival, changes) for every query,
// and every leg a run that the line timetable shows.
//
// TRB_JOURNEY_NETWORKS and TRB_JOURNEY_QUERIES (queries of each kind per
// network) make the run longer; it prints its totals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "journey/search.h"
#include "tests/journey/reference.h"
#include "tests/support/fixture.h"
#include "timetable/obiekty.h"

namespace {

// Puts the same random queries to JourneySearch, which reads the network from files, and to
// ReferenceSearch, which has it from memory, and demands equal sets of keys. CompareOn drives this
// for one network, with a callable that makes up the queries; CheckLegs then looks up each
// returned leg in the stored lines and in TLinia's timetable. The two tests differ in their
// networks and in how they draw queries. A failure ends the loop over networks, and a Tally
// carries the counts to the printed totals.
int FromEnvironment(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    // A value that is no number reads as 0 and so becomes 1.
    return value ? std::max(1, std::atoi(value)) : otherwise;
}

// Gives the whole query in words, so that a failed comparison can be asked again by hand.
std::string Describe(const JourneyQuery& q, const char* kind, std::int32_t a, std::int32_t b)
{
    std::ostringstream text;
    text << kind << " " << a << " " << b << " from " << q.from << " to " << q.to << " day " << q.day << " previous "
         << q.previousDay << " changes " << q.maxChanges << " minutes " << q.changeMinutes;
    return text.str();
}

// As a set, the keys carry neither order nor repeats, so the comparison says nothing about the
// order of journeys.
JourneyKeys Keys(const JourneyAnswer& answer)
{
    JourneyKeys keys;
    for (const Journey& j : answer.journeys)
        keys.insert({j.departure, j.arrival, j.changes});
    return keys;
}

// Each leg is a departure that the line timetable lists at its stops, at
// its minutes; the legs join up at their stops with the change minutes
// between them; the journey goes from the start to the destination.
void CheckLegs(const Journey& journey, const JourneyQuery& query, TLinia& linia, const TPlik& plik,
               const std::string& where)
{
    // An assertion that ends this function, since front() and back() below need at least one leg.
    ASSERT_FALSE(journey.legs.empty()) << where;
    EXPECT_EQ(journey.changes + 1, static_cast<int>(journey.legs.size())) << where;
    EXPECT_EQ(journey.departure, journey.legs.front().departure) << where;
    EXPECT_EQ(journey.arrival, journey.legs.back().arrival) << where;
    EXPECT_EQ(journey.legs.front().fromStop, query.from) << where;
    EXPECT_EQ(journey.legs.back().toStop, query.to) << where;
    for (std::size_t i = 0; i < journey.legs.size(); ++i) {
        const JourneyLeg& leg = journey.legs[i];
        if (i > 0) {
            EXPECT_EQ(leg.fromStop, journey.legs[i - 1].toStop) << where;
            EXPECT_NE(leg.fromStop, query.from) << where << ": a change at the start";
            // With 2 change minutes, an arrival at 490 allows a departure from 492 on.
            EXPECT_GE(leg.departure, journey.legs[i - 1].arrival + query.changeMinutes) << where;
        }
        // Positions are compared, not stops, because a loop may pass the same stop twice.
        EXPECT_LT(leg.fromPosition, leg.toPosition) << where;
        // A run of the day before may have started before midnight, but it can be boarded only
        // from minute 0 of the day asked about.
        EXPECT_GE(leg.departure, 0) << where;
        EXPECT_EQ(leg.previousDay ? leg.day == query.previousDay : leg.day == query.day, true) << where;
        // The stored departure it names.
        LineRecord record;
        // The record is read right after this, so a line that is not found ends the check.
        ASSERT_EQ(plik.FindLine(leg.lineNumber, record), TPlik::ResultFound) << where;
        const HourEntry stored = record.Hour(leg.day, leg.entry);
        // This is on the clock of the run's own service day: 24:10 gives 1450.
        EXPECT_EQ(stored.hour * 60 + stored.minute, leg.runDeparture) << where;
        EXPECT_EQ(stored.variant, leg.variant) << where;
        EXPECT_EQ(stored.marks, leg.marks) << where;
        // Leg times are on the clock of the day asked about, runDeparture on that of the run's own
        // day. For a run of the day before at 1450 that calls at 15, the offset is 15 - 1450 +
        // 1440 = 5.
        const std::int32_t shift = leg.previousDay ? -kMinutesPerDay : 0;
        // As the line timetable shows it at both stops.
        linia.LoadLine(leg.lineNumber);
        // The same checks for boarding and alighting, each with its own passage of the stop.
        for (const auto& [stop, occurrence, minute] : {std::tuple(leg.fromStop, leg.fromOccurrence, leg.departure),
                                                       std::tuple(leg.toStop, leg.toOccurrence, leg.arrival)}) {
            linia.SetStop(stop);
            // RouteListing gets a local copy; the checks after it go on using the leg's own
            // variant.
            int variant = leg.variant;
            RouteListingInfo info;
            linia.RouteListing(variant, occurrence, info);
            EXPECT_TRUE(info.served) << where;
            EXPECT_EQ(linia.OffsetAtStop(leg.variant, stop, occurrence), minute - leg.runDeparture - shift) << where;
            // Departures is told only the day, so the stop it lists for comes from what was set on
            // linia before; LoadLine and SetStop have to come first.
            const std::span<const HourEntry> shown = linia.Departures(leg.day);
            HourEntry expected = stored;
            // The list shows times at the stop, so the stored entry is moved by the offset and
            // must then be found there.
            ShiftTime(expected, minute - leg.runDeparture - shift);
            EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << where;
            // Two days are added before the remainder so that it is not negative for minutes down
            // to -2880. Minute 1455 must be shown as 0:15.
            EXPECT_EQ((minute + 2 * kMinutesPerDay) % kMinutesPerDay, expected.hour * 60 + expected.minute) << where;
        }
    }
}

// What the comparisons went through.
struct Tally {
    long compared = 0, found = 0, legs = 0, many = 0;  // many: journeys of 4 or 5 changes
};

// The times and limits of one query of a network.
struct Asked {
    JourneyQuery query;
    int kind = 0;  // 0 leave at, 1 arrive by, 2 between
    std::int32_t time = 0;
    std::int32_t last = 0;  // of between
};

// Every query `ask` makes, `queries` of each kind, on the network n: the
// same keys as the simple search, each leg a real run.
template <typename Ask>
void CompareOn(const Network& network, int n, int queries, Ask ask, Tally& tally)
{
    // The files are written before TPlik opens them, and both searches and linia are then used for
    // all the queries of this network.
    TempDir dir;
    WriteNetwork(network, dir.Path());
    const TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    JourneySearch search(JourneyRuns::Build(plik));
    const ReferenceSearch reference(network);
    TLinia linia(plik);
    for (int q = 0; q < queries; ++q)
        for (int kind = 0; kind < 3; ++kind) {
            // A fresh query for each kind; the three kinds do not share one.
            const Asked asked = ask(kind);
            const JourneyQuery& query = asked.query;
            const std::int32_t t = asked.time;
            JourneyAnswer answer;
            JourneyKeys expected;
            std::string where;
            if (kind == 0) {
                answer = search.LeaveAt(query, t);
                expected = reference.LeaveAt(query, t);
                where = Describe(query, "leave at", t, 0);
            } else if (kind == 1) {
                answer = search.ArriveBy(query, t);
                expected = reference.ArriveBy(query, t);
                where = Describe(query, "arrive by", t, 0);
            } else {
                answer = search.Between(query, t, asked.last);
                expected = reference.Between(query, t, asked.last);
                where = Describe(query, "between", t, asked.last);
            }
            where = "network " + std::to_string(n) + ": " + where;
            // This leaves only CompareOn, so the tests look at HasFailure themselves before going
            // on to the next network.
            ASSERT_EQ(Keys(answer), expected) << where;
            // Without an open file only the keys are compared, and the query is not counted.
            if (!plik.IsOpen())
                continue;
            // Runs on either the day asked about or the day before are enough; a network without
            // lines has none.
            const bool runs = network.lines.empty()
                                  ? false
                                  : search.Runs().HasRuns(query.day) || search.Runs().HasRuns(query.previousDay);
            // Having no runs comes before having no journey: both give an empty set of keys, and
            // only the status tells them apart.
            EXPECT_EQ(answer.status, !runs              ? JourneyStatus::NoRunsOnDay
                                     : expected.empty() ? JourneyStatus::NoJourney
                                                        : JourneyStatus::Found)
                << where;
            for (const Journey& journey : answer.journeys) {
                CheckLegs(journey, query, linia, plik, where);
                tally.legs += static_cast<long>(journey.legs.size());
                tally.many += journey.changes >= 4 ? 1 : 0;
                // An assertion in CheckLegs returns only from CheckLegs, so its failure has to be
                // noticed here; stopping at the first bad journey keeps the output short.
                if (::testing::Test::HasFailure())
                    return;
            }
            // Reached only when every check of the query has passed.
            ++tally.compared;
            tally.found += answer.journeys.empty() ? 0 : 1;
        }
}

// The number compared can be below networks x queries x 3, as queries cut short by a failure or
// without an open file are left out.
void Print(const char* what, int networks, int queries, const Tally& tally)
{
    std::cout << what << ": networks " << networks << ", queries compared " << tally.compared << " (" << queries
              << " of each kind per network), with journeys " << tally.found << ", legs checked " << tally.legs
              << ", journeys of 4 or 5 changes " << tally.many << "\n";
}

}  // namespace

TEST(JourneyCompare, SameAnswersAsTheSimpleSearchOnRandomNetworks)
{
    // By default 50 networks x 40 queries x 3 kinds, at most 6000 comparisons.
    const int networks = FromEnvironment("TRB_JOURNEY_NETWORKS", 50);
    const int queries = FromEnvironment("TRB_JOURNEY_QUERIES", 40);
    std::mt19937 random(20270104);
    // Both ends are included. Networks and queries draw from the one generator, so adding or
    // moving a draw changes everything after it.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Tally tally;
    for (int n = 0; n < networks && !::testing::Test::HasFailure(); ++n) {
        const Network network = RandomNetwork(random);
        const auto stops = static_cast<int>(network.stops.size());
        CompareOn(
            network, n, queries,
            [&](int) {
                Asked asked;
                JourneyQuery& query = asked.query;
                query.from = network.stops[static_cast<std::size_t>(pick(0, stops - 1))].number;
                // Draws again until the stops differ, which needs a network with at least two
                // different stop numbers.
                do
                    query.to = network.stops[static_cast<std::size_t>(pick(0, stops - 1))].number;
                while (query.to == query.from);
                query.day = pick(0, 3);
                query.maxChanges = pick(0, kMaxChanges);
                // About a third of the queries draw from the whole allowed range, the others from
                // 0 to 3 minutes.
                query.changeMinutes = pick(0, 2) == 0 ? pick(0, kMaxChangeMinutes) : pick(0, 3);
                const bool night = pick(0, 2) == 0;
                // Only night queries name a day before; their times stay within the first six
                // hours, where its late runs can still matter.
                if (night)
                    query.previousDay = pick(0, 3);
                // Day queries go past 1440, so runs stored after midnight come within reach of
                // their own service day.
                asked.time = night ? pick(0, 359) : pick(0, 1900);
                asked.last = asked.time + pick(0, 240);
                return asked;
            },
            tally);
    }
    Print("random", networks, queries, tally);
}

// Long chains, where journeys of many changes beat those of fewer: the
// searches of 4 and 5 changes, bounded by those of fewer, give the same.
TEST(JourneyCompare, SameAnswersWithManyChangesOnChains)
{
    // The halving also applies to a value from the environment; the outer max keeps a setting of 1
    // from becoming 0.
    const int networks = std::max(1, FromEnvironment("TRB_JOURNEY_NETWORKS", 24) / 2);
    const int queries = std::max(1, FromEnvironment("TRB_JOURNEY_QUERIES", 24) / 2);
    std::mt19937 random(20270105);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Tally tally;
    for (int n = 0; n < networks && !::testing::Test::HasFailure(); ++n) {
        const Network network = ChainNetwork(random);
        const auto stops = static_cast<int>(network.stops.size());
        CompareOn(
            network, n, queries,
            [&](int kind) {
                Asked asked;
                JourneyQuery& query = asked.query;
                // Mostly from near one end to near the other.
                const int a = pick(0, stops / 3), b = pick(stops * 2 / 3, stops - 1);
                // With 12 stops, a is one of places 0 to 4 and b one of 8 to 11; half of the
                // queries go the other way, from b to a.
                const bool along = pick(0, 1) == 0;
                query.from = network.stops[static_cast<std::size_t>(along ? a : b)].number;
                query.to = network.stops[static_cast<std::size_t>(along ? b : a)].number;
                query.maxChanges = pick(2, kMaxChanges);
                // About a third take 0 to 4 minutes, the others exactly 0 or 5.
                query.changeMinutes = pick(0, 2) == 0 ? pick(0, 4) : 5 * pick(0, 1);
                // Arrivals are asked for later than departures, as a long journey has to fit in
                // before them.
                asked.time = kind == 1 ? pick(6 * 60, 10 * 60) : pick(5 * 60, 8 * 60);
                asked.last = asked.time + pick(0, 120);
                return asked;
            },
            tally);
    }
    Print("chains", networks, queries, tally);
    // Journeys are weighed against queries that found some: 200 such queries need at least 11
    // journeys of 4 or 5 changes. It also fails if nothing was found.
    EXPECT_GT(tally.many * 20, tally.found) << "too few journeys of 4 or 5 changes to show anything";
}
