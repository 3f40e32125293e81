// The departure board of a stop.
#include <gtest/gtest.h>

#include <memory>

#include "journey/board.h"
#include "tests/support/fixture.h"

namespace {

// Writes a five-line network to a temporary directory, reads it back through TPlik into
// JourneyRuns, and checks the boards DepartureBoard gives for stop X against rows worked out by
// hand. Ask fills in the query, RowsOf cuts the answer down to comparable numbers. Times are
// minutes from the start of the service day, so they may pass 1440.
constexpr int A = 1, X = 2, B = 3, C = 4, E = 5;  // the board's stop is X; E has no line

LineData WithRuns(LineData line, std::vector<HourEntry> workdays)
{
    // Only the table of day type 0 is filled; the other day types stay empty, which the tests of
    // day 1 rely on.
    line.departures[0] = std::move(workdays);
    return line;
}

class Board : public ::testing::Test {
protected:
    void SetUp() override
    {
        Network network;
        network.lines = {
            // line 1: A X B, 0 5 10, at 8:00 and 8:30 (marked)
            WithRuns(MakeLine(1, {A, X, B}, {{0, 5, 10}}), {At(8, 0), At(8, 30, 0, 1)}),
            // line 2: X C, 0 3, at 8:05 (the same minute as line 1's) and 9:30
            WithRuns(MakeLine(2, {X, C}, {{0, 3}}), {At(9, 30), At(8, 5)}),
            // line 3: A X, ends at X: nobody boards
            WithRuns(MakeLine(3, {A, X}, {{0, 5}}), {At(8, 0)}),
            // line 4: a loop X B X C, 0 2 4 6, at 8:20: both passages
            WithRuns(MakeLine(4, {X, B, X, C}, {{0, 2, 4, 6}}), {At(8, 20)}),
            // line 5: A X B, stored after midnight at 24:10
            WithRuns(MakeLine(5, {A, X, B}, {{0, 5, 10}}), {At(24, 10, 0, 2)}),
        };
        // E is written as a stop although no route has it, so a known stop without departures can
        // be told from an unknown one.
        for (int s : {A, X, B, C, E})
            network.stops.push_back(MakeStop(s, "Stop " + std::to_string(s)));
        // The files must exist before TPlik opens them, and the runs are built from the open
        // TPlik.
        WriteNetwork(network, dir.Path());
        plik = std::make_unique<TPlik>(dir.File("l.dat"), dir.File("p.dat"));
        runs = JourneyRuns::Build(*plik);
    }

    BoardAnswer Ask(std::int32_t from, std::int32_t until, std::size_t count = 20, DayType day = 0,
                    DayType previousDay = kNoPreviousDay)
    {
        BoardQuery query;
        query.stop = X;
        query.day = day;
        query.previousDay = previousDay;
        query.from = from;
        query.until = until;
        query.maxCount = count;
        return DepartureBoard(*runs, query);
    }

    // minute, line, position, direction of each departure
    using Rows = std::vector<std::array<int, 4>>;
    static Rows RowsOf(const BoardAnswer& answer)
    {
        Rows rows;
        for (const BoardDeparture& d : answer.departures)
            rows.push_back({d.minute, d.lineNumber, d.position, d.directionStop});
        return rows;
    }

    // Declared first, so destroyed last, after plik and runs.
    TempDir dir;
    std::unique_ptr<TPlik> plik;
    std::shared_ptr<const JourneyRuns> runs;
};

}  // namespace

TEST_F(Board, NextDeparturesOfEveryLineInTimeOrder)
{
    const BoardAnswer answer = Ask(480, 540);
    EXPECT_EQ(answer.status, BoardStatus::Found);
    EXPECT_EQ(RowsOf(answer), (Rows{{485, 1, 1, B}, {485, 2, 0, C}, {500, 4, 0, C}, {504, 4, 2, C}, {515, 1, 1, B}}));
    EXPECT_EQ(answer.departures[3].occurrence, 2);
    EXPECT_EQ(answer.departures[4].marks, 1);
    EXPECT_EQ(answer.departures[4].entry, 1);
    // The entry is the place in the stored table, not in time order: 8:05 was given after 9:30.
    EXPECT_EQ(answer.departures[1].entry, 1);

    EXPECT_EQ(RowsOf(Ask(480, 540, 2)), (Rows{{485, 1, 1, B}, {485, 2, 0, C}}));
    // Both ends of the window count: 504 is listed with until = 504.
    EXPECT_EQ(RowsOf(Ask(486, 504)), (Rows{{500, 4, 0, C}, {504, 4, 2, C}}));
    EXPECT_EQ(RowsOf(Ask(570, 570)), (Rows{{570, 2, 0, C}}));
    EXPECT_EQ(RowsOf(Ask(1400, 1500)), (Rows{{1455, 5, 1, B}}));
}

TEST_F(Board, AfterMidnightTheRunsOfTheDayBefore)
{
    EXPECT_EQ(Ask(0, 60, 20, 1).status, BoardStatus::NoRunsOnDay);
    const BoardAnswer night = Ask(0, 60, 20, 1, 0);
    // The run stored at 24:10 passes X at 1450 + 5 = 1455, which is 15 on the next day's clock.
    ASSERT_EQ(RowsOf(night), (Rows{{15, 5, 1, B}}));
    EXPECT_TRUE(night.departures[0].previousDay);
    // The run's own departure keeps the clock of its service day.
    EXPECT_EQ(night.departures[0].runDeparture, 1450);
    EXPECT_EQ(night.departures[0].marks, 2);
}

TEST_F(Board, ClearAnswers)
{
    EXPECT_EQ(Ask(571, 1400).status, BoardStatus::NoDepartures);
    EXPECT_EQ(Ask(500, 499).status, BoardStatus::BadQuery);
    EXPECT_EQ(Ask(-1, 60).status, BoardStatus::BadQuery);
    EXPECT_EQ(Ask(0, 60, 20, 4).status, BoardStatus::BadQuery);
    BoardQuery query;
    query.stop = 99;
    query.until = 60;
    EXPECT_EQ(DepartureBoard(*runs, query).status, BoardStatus::UnknownStop);
    query.stop = E;
    EXPECT_EQ(DepartureBoard(*runs, query).status, BoardStatus::NoDepartures);
}
