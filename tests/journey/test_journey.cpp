// The journey search on small networks whose answers can be read off.
#include <gtest/gtest.h>

#include <memory>

#include "journey/search.h"
#include "tests/support/fixture.h"

namespace {

constexpr int A = 1, B = 2, C = 3, D = 4, E = 5;  // E: no line calls there
constexpr int N = kNotServed;

LineData WithRuns(LineData line, std::vector<HourEntry> workdays)
{
    line.departures[0] = std::move(workdays);
    return line;
}

class Journeys : public ::testing::Test {
protected:
    void Write(const std::vector<LineData>& lines)
    {
        Network network;
        network.lines = lines;
        for (int s : {A, B, C, D, E})
            network.stops.push_back(MakeStop(s, "Stop " + std::to_string(s)));
        WriteNetwork(network, dir.Path());
        plik = std::make_unique<TPlik>(dir.File("l.dat"), dir.File("p.dat"));
        search = std::make_unique<JourneySearch>(JourneyRuns::Build(*plik));
    }

    static JourneyQuery Query(int from, int to, int changeMinutes = 2)
    {
        JourneyQuery query;
        query.from = from;
        query.to = to;
        query.changeMinutes = changeMinutes;
        return query;
    }

    // departure, arrival, changes of each journey, in the order given
    using Keys = std::vector<std::array<int, 3>>;
    static Keys KeysOf(const JourneyAnswer& answer)
    {
        Keys keys;
        for (const Journey& j : answer.journeys)
            keys.push_back({j.departure, j.arrival, j.changes});
        return keys;
    }

    TempDir dir;
    std::unique_ptr<TPlik> plik;
    std::unique_ptr<JourneySearch> search;
};

// line 1: A B C, 0 5 10, at 8:00; line 2: C D, 0 10, at 8:10, 8:12, 8:20
std::vector<LineData> OneChange()
{
    return {WithRuns(MakeLine(1, {A, B, C}, {{0, 5, 10}}), {At(8, 0, 0, 4)}),
            WithRuns(MakeLine(2, {C, D}, {{0, 10}}), {At(8, 10), At(8, 12), At(8, 20)})};
}

}  // namespace

TEST_F(Journeys, OneChangeWaitsTheChangeMinutes)
{
    Write(OneChange());
    const struct {
        int minutes;
        Keys expected;
    } cases[] = {
        {0, {{480, 500, 1}}},  // the same minute will do
        {2, {{480, 502, 1}}},
        {3, {{480, 510, 1}}},
        {11, {}},  // 8:21 is after the last run
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeysOf(search->LeaveAt(Query(A, D, c.minutes), 7 * 60 + 55)), c.expected) << c.minutes;

    const JourneyAnswer answer = search->LeaveAt(Query(A, D), 7 * 60 + 55);
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    ASSERT_EQ(answer.journeys.size(), 1u);
    const std::vector<JourneyLeg>& legs = answer.journeys[0].legs;
    ASSERT_EQ(legs.size(), 2u);
    JourneyLeg first{1, 0, A, 0, 1, 480, C, 2, 1, 490, 4, C, 0, false, 0, 480};
    JourneyLeg second{2, 0, C, 0, 1, 492, D, 1, 1, 502, 0, D, 0, false, 1, 492};
    EXPECT_EQ(legs[0], first);
    EXPECT_EQ(legs[1], second);
    EXPECT_EQ(search->LeaveAt(Query(A, D, 11), 7 * 60 + 55).status, JourneyStatus::NoJourney);
}

TEST_F(Journeys, EachNumberOfChangesThatArrivesEarlier)
{
    // line 3: A D directly, slower
    std::vector<LineData> lines = OneChange();
    lines.push_back(WithRuns(MakeLine(3, {A, D}, {{0, 80}}), {At(8, 0)}));
    Write(lines);
    EXPECT_EQ(KeysOf(search->LeaveAt(Query(A, D), 475)), (Keys{{480, 560, 0}, {480, 502, 1}}));
    JourneyQuery direct = Query(A, D);
    direct.maxChanges = 0;
    EXPECT_EQ(KeysOf(search->LeaveAt(direct, 475)), (Keys{{480, 560, 0}}));
    EXPECT_EQ(KeysOf(search->ArriveBy(Query(A, D), 560)), (Keys{{480, 560, 0}}));
    EXPECT_EQ(KeysOf(search->ArriveBy(Query(A, D), 559)), (Keys{{480, 502, 1}}));
    EXPECT_EQ(KeysOf(search->ArriveBy(Query(A, D), 505)), (Keys{{480, 502, 1}}));
}

TEST_F(Journeys, AmongEqualArrivalsTheLatestDeparture)
{
    // variant a: A B in 20 minutes, at 8:00 and 8:40; b: in 10, at 8:10 and 8:40
    Write({WithRuns(MakeLine(1, {A, B}, {{0, 20}, {0, 10}}), {At(8, 0, 0), At(8, 10, 1), At(8, 40, 0), At(8, 40, 1)})});
    EXPECT_EQ(KeysOf(search->LeaveAt(Query(A, B), 470)), (Keys{{490, 500, 0}}));
    // Arrive by: the latest departure, and of those the earliest arrival.
    EXPECT_EQ(KeysOf(search->ArriveBy(Query(A, B), 520)), (Keys{{490, 500, 0}}));
    EXPECT_EQ(KeysOf(search->ArriveBy(Query(A, B), 540)), (Keys{{520, 530, 0}}));
    const JourneyAnswer answer = search->ArriveBy(Query(A, B), 540);
    ASSERT_EQ(answer.journeys.size(), 1u);
    EXPECT_EQ(answer.journeys[0].legs[0].variant, 1);
    EXPECT_EQ(answer.journeys[0].legs[0].entry, 3);
}

TEST_F(Journeys, BothPassagesOfAStopOnALoop)
{
    // route A B C B D; 0 2 4 6 8 at 8:00
    Write({WithRuns(MakeLine(1, {A, B, C, B, D}, {{0, 2, 4, 6, 8}}), {At(8, 0)})});
    const JourneyAnswer fromB = search->LeaveAt(Query(B, D), 0);
    ASSERT_EQ(KeysOf(fromB), (Keys{{486, 488, 0}}));
    EXPECT_EQ(fromB.journeys[0].legs[0].fromPosition, 3);
    EXPECT_EQ(fromB.journeys[0].legs[0].fromOccurrence, 2);
    const JourneyAnswer toB = search->LeaveAt(Query(C, B), 0);
    ASSERT_EQ(KeysOf(toB), (Keys{{484, 486, 0}}));
    EXPECT_EQ(toB.journeys[0].legs[0].toOccurrence, 2);
    // B to B is one stop.
    EXPECT_EQ(search->LeaveAt(Query(B, B), 0).status, JourneyStatus::SameStop);
}

TEST_F(Journeys, RunsAfterMidnightAndOfTheDayBefore)
{
    // line 1: A B C, 0 15 20; working days 23:50 and 24:10 (stored after midnight)
    Write({WithRuns(MakeLine(1, {A, B, C}, {{0, 15, 20}}), {At(23, 50, 0, 1), At(24, 10, 0, 2)})});
    EXPECT_EQ(KeysOf(search->LeaveAt(Query(A, B), 1431)), (Keys{{1450, 1465, 0}}));
    EXPECT_EQ(KeysOf(search->LeaveAt(Query(B, C), 1440)), (Keys{{1445, 1450, 0}}));

    // A Saturday at 0:00 has no runs of its own; the working day's night runs it has.
    JourneyQuery saturday = Query(A, C);
    saturday.day = 1;
    EXPECT_EQ(search->LeaveAt(saturday, 0).status, JourneyStatus::NoRunsOnDay);
    saturday.previousDay = 0;
    const JourneyAnswer night = search->LeaveAt(saturday, 0);
    ASSERT_EQ(KeysOf(night), (Keys{{10, 30, 0}}));
    const JourneyLeg& leg = night.journeys[0].legs[0];
    EXPECT_TRUE(leg.previousDay);
    EXPECT_EQ(leg.day, 0);
    EXPECT_EQ(leg.runDeparture, 1450);
    EXPECT_EQ(leg.marks, 2);
    // The 23:50 run is still out after midnight: from B at 0:05, not from A at 23:50.
    saturday.from = B;
    EXPECT_EQ(KeysOf(search->LeaveAt(saturday, 0)), (Keys{
                                                        {5, 10, 0},
                                                    }));
    EXPECT_EQ(KeysOf(search->Between(saturday, 0, 60)), (Keys{{5, 10, 0}, {25, 30, 0}}));
}

TEST_F(Journeys, TheWindowKeepsWhatNothingInItBeats)
{
    // line 1: A B in 10, at 8:00, 8:20, 8:40; line 2: A B in 30, at 8:05 (beaten by 8:20)
    Write({WithRuns(MakeLine(1, {A, B}, {{0, 10}}), {At(8, 0), At(8, 20), At(8, 40)}),
           WithRuns(MakeLine(2, {A, B}, {{0, 30}}), {At(8, 5)})});
    EXPECT_EQ(KeysOf(search->Between(Query(A, B), 480, 500)), (Keys{{480, 490, 0}, {500, 510, 0}}));
    // Without the 8:20 in the window, the 8:05 is the best leaving by 8:10.
    EXPECT_EQ(KeysOf(search->Between(Query(A, B), 480, 490)), (Keys{{480, 490, 0}, {485, 515, 0}}));
    EXPECT_EQ(search->Between(Query(A, B), 541, 600).status, JourneyStatus::NoJourney);
}

TEST_F(Journeys, ClearAnswersForWhatCannotBeAsked)
{
    Write(OneChange());
    const auto with = [](JourneyQuery q, auto change) {
        change(q);
        return q;
    };
    const JourneyQuery good = Query(A, D);
    const struct {
        const char* what;
        JourneyQuery query;
        std::int32_t time;
        JourneyStatus expected;
    } cases[] = {
        {"found", good, 400, JourneyStatus::Found},
        {"unknown start", with(good, [](JourneyQuery& q) { q.from = 99; }), 400, JourneyStatus::UnknownStart},
        {"unknown destination", with(good, [](JourneyQuery& q) { q.to = -1; }), 400, JourneyStatus::UnknownDestination},
        {"same stop", with(good, [](JourneyQuery& q) { q.to = A; }), 400, JourneyStatus::SameStop},
        {"a stop no line calls at", with(good, [](JourneyQuery& q) { q.to = E; }), 400, JourneyStatus::NoJourney},
        {"against the direction", with(good, [](JourneyQuery& q) { std::swap(q.from, q.to); }), 400,
         JourneyStatus::NoJourney},
        {"too late", good, 481, JourneyStatus::NoJourney},
        {"holidays have no runs", with(good, [](JourneyQuery& q) { q.day = 3; }), 400, JourneyStatus::NoRunsOnDay},
        {"day type 4", with(good, [](JourneyQuery& q) { q.day = 4; }), 400, JourneyStatus::BadQuery},
        {"previous day 7", with(good, [](JourneyQuery& q) { q.previousDay = 7; }), 400, JourneyStatus::BadQuery},
        {"6 changes", with(good, [](JourneyQuery& q) { q.maxChanges = 6; }), 400, JourneyStatus::BadQuery},
        {"-1 changes", with(good, [](JourneyQuery& q) { q.maxChanges = -1; }), 400, JourneyStatus::BadQuery},
        {"16 change minutes", with(good, [](JourneyQuery& q) { q.changeMinutes = 16; }), 400, JourneyStatus::BadQuery},
        {"a time before the day", good, -1, JourneyStatus::BadQuery},
        {"a time after the third day", good, kMaxQueryTime + 1, JourneyStatus::BadQuery},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search->LeaveAt(c.query, c.time).status, c.expected) << c.what;
        EXPECT_EQ(search->LeaveAt(c.query, c.time).journeys.empty(), c.expected != JourneyStatus::Found) << c.what;
    }
    EXPECT_EQ(search->ArriveBy(good, 502).status, JourneyStatus::Found);
    EXPECT_EQ(search->ArriveBy(good, 501).status, JourneyStatus::NoJourney);
    EXPECT_EQ(search->Between(good, 500, 400).status, JourneyStatus::BadQuery);
    EXPECT_EQ(search->Between(good, 400, 480).status, JourneyStatus::Found);
}

TEST_F(Journeys, WhatTheRunsAreBuiltOf)
{
    // line 1 twice (the second is never found by its number), with an hour
    // of 31 (shown as 7:10); line 2 with a departure of an absent variant and
    // offsets that go back in time.
    LineData twice = WithRuns(MakeLine(1, {A, D}, {{0, 1}}), {At(6, 0)});
    LineData broken = WithRuns(MakeLine(2, {B, C, D}, {{0, 5, 3}}), {At(8, 0), At(9, 0, 3)});
    Write({WithRuns(MakeLine(1, {A, B}, {{0, 5}}), {At(7, 0), At(31, 10)}), twice, broken});
    const JourneyRuns& runs = search->Runs();
    EXPECT_EQ(runs.LineCount(), 2u);
    EXPECT_EQ(runs.RunCount(0), 3u);
    EXPECT_EQ(runs.LineName(2), "2");
    EXPECT_EQ(runs.LineName(7), "");
    EXPECT_TRUE(runs.HasStop(E));
    EXPECT_FALSE(runs.HasStop(6));
    EXPECT_EQ(search->LeaveAt(Query(A, D), 0).status, JourneyStatus::NoJourney);
    EXPECT_EQ(KeysOf(search->LeaveAt(Query(A, C), 0)), (Keys{{430, 485, 1}}));
    // D's minute 3 comes after C's 5: no call.
    EXPECT_EQ(search->LeaveAt(Query(B, D), 0).status, JourneyStatus::NoJourney);
}
