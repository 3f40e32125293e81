// The direct connection search over the data files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <random>

#include "search/polaczenia.h"
#include "tests/support/fixture.h"

namespace {

constexpr int S = 1, X = 2, D = 3, Y = 4;  // start, another stop, destination, one more
constexpr int N = kNotServed;

class Search : public ::testing::Test {
protected:
    // Writes the lines; every stop's line list holds them in the order given.
    void Write(const std::vector<LineData>& lines, std::vector<std::int32_t> order = {})
    {
        Network network;
        network.lines = lines;
        if (order.empty())
            for (const LineData& line : lines)
                order.push_back(line.number);
        network.stops = {MakeStop(S, "Start", order), MakeStop(X, "Iks", order), MakeStop(D, "Cel", order),
                         MakeStop(Y, "Igrek", order)};
        WriteNetwork(network, dir.Path());
        plik = std::make_unique<TPlik>(dir.File("l.dat"), dir.File("p.dat"));
    }

    std::vector<Znalezione> Find(std::int32_t from, std::int32_t to)
    {
        StopRecord start, destination;
        EXPECT_EQ(plik->FindStop(from, start), TPlik::ResultFound);
        EXPECT_EQ(plik->FindStop(to, destination), TPlik::ResultFound);
        return FindDirectConnections(*plik, start, destination);
    }

    // line number, start occurrence, variant of each result
    std::vector<std::array<int, 3>> Found(std::int32_t from, std::int32_t to)
    {
        std::vector<std::array<int, 3>> out;
        for (const Znalezione& z : Find(from, to))
            out.push_back({z.lineNumber, z.startOccurrence, z.variant});
        return out;
    }

    TempDir dir;
    std::unique_ptr<TPlik> plik;
};

using Results = std::vector<std::array<int, 3>>;

}  // namespace

TEST_F(Search, SameStopTwiceFindsNothing)
{
    Write({MakeLine(1, {S, X, D}, {{0, 1, 2}})});
    EXPECT_TRUE(Find(S, S).empty());
}

TEST_F(Search, RouteOrderOnlyAndOneResultPerLine)
{
    // line 1: S X D Y D; line 2: D X S (the opposite order)
    Write({MakeLine(1, {S, X, D, Y, D}, {{0, 1, 2, 3, 4}}), MakeLine(2, {D, X, S}, {{0, 1, 2}})});
    EXPECT_EQ(Found(S, D), (Results{{1, 1, 0}}));
    EXPECT_EQ(Found(D, S), (Results{{2, 1, 0}}));
    const std::vector<Znalezione> found = Find(S, D);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].lineName, "1");
    EXPECT_EQ(found[0].endStops, "Pocz\xB9tek - Koniec");
}

TEST_F(Search, LoopUsesTheLatestStartBeforeTheDestination)
{
    // route S X S D; A does not serve the second S, B serves only S(2) and D
    Write({MakeLine(1, {S, X, S, D}, {{0, 2, N, 4}, {N, N, 0, 2}})});
    EXPECT_EQ(Found(S, D), (Results{{1, 2, 1}}));
}

TEST_F(Search, LaterDestinationIsTriedWhenTheFirstFails)
{
    // route S D X D; no variant serves S and the first D, A serves S and the second D
    Write({MakeLine(1, {S, D, X, D}, {{0, N, 2, 4}})});
    EXPECT_EQ(Found(S, D), (Results{{1, 1, 0}}));
}

TEST_F(Search, LowestVariantServingBothWins)
{
    Write({MakeLine(1, {S, X, D}, {{0, N, N}, {0, 1, 2}, {0, N, 2}})});
    EXPECT_EQ(Found(S, D), (Results{{1, 1, 1}}));
}

TEST_F(Search, ResultsFollowTheStartStopsLineListAndSkipMissingLines)
{
    // line 99 has no record
    Write({MakeLine(3, {S, D}, {{0, 1}}), MakeLine(5, {S, X, D}, {{0, 1, 2}}), MakeLine(7, {X, D}, {{0, 1}})},
          {5, 99, 7, 3});
    EXPECT_EQ(Found(S, D), (Results{{5, 1, 0}, {3, 1, 0}}));
}

TEST_F(Search, VariantThatEndedBeforeThePositionDoesNotServeIt)
{
    // route S X D X S: A runs out (S X D), B back (D X S) with its cells before D at -2.
    // From the second X to S only B serves; A's cells there lie after its end.
    Write({MakeLine(1, {S, X, D, X, S}, {{0, 2, 4}, {N, N, 0, 2, 4}})});
    EXPECT_EQ(Found(X, S), (Results{{1, 2, 1}}));
    EXPECT_EQ(Found(S, D), (Results{{1, 1, 0}}));
}

TEST_F(Search, LongRoutesAnswerAsAWalkAlongTheRoute)
{
    // Routes of up to 100 slots whose start and destination stops, route
    // ends and variant row ends fall anywhere, near the ends of runs of
    // eight slots above all: the search finds what a plain walk along each
    // route, checking each cell from the row's start, finds.
    std::mt19937 random(20261225);
    const auto position = [&random] {
        static constexpr int kNear[] = {0, 1, 6, 7, 8, 9, 15, 16, 47, 48, 87, 88, 94, 95, 96, 97, 98, 99};
        return random() % 2 ? kNear[random() % std::size(kNear)] : static_cast<int>(random() % 100);
    };
    std::vector<LineData> lines;
    for (int l = 1; l <= kMaxStopLines; ++l) {
        std::vector<std::int32_t> route(static_cast<std::size_t>(1 + random() % 100), X);
        for (int k = 0; k < 4; ++k)
            route[static_cast<std::size_t>(position()) % route.size()] = random() % 2 ? S : D;
        if (random() % 4 == 0)
            route[static_cast<std::size_t>(position()) % route.size()] = kEndOfList;
        std::vector<std::vector<std::int32_t>> variants(1 + random() % kVariantRows);
        for (auto& row : variants) {
            row.assign(static_cast<std::size_t>(1 + position()), 0);
            for (std::int32_t& cell : row)
                cell = random() % 3 == 0 ? N : static_cast<std::int32_t>(random() % 50);
            if (random() % 3 == 0)
                row[static_cast<std::size_t>(position()) % row.size()] = kEndOfList;
        }
        lines.push_back(MakeLine(l, route, variants));
    }
    Write(lines);

    const auto serves = [](const LineRecord& line, int v, int p) {
        for (int q = 0; q <= p; ++q)
            if (line.Cell(v, q) == kEndOfList)
                return false;
        return line.Cell(v, p) != kNotServed;
    };
    Results expected;
    for (int l = 1; l <= kMaxStopLines; ++l) {
        LineRecord line;
        ASSERT_EQ(plik->FindLine(l, line), TPlik::ResultFound);
        int starts = 0;
        int startPosition = -1;
        bool found = false;
        for (int p = 0; p < kMaxRouteStops && line.RouteStop(p) != kEndOfList && !found; ++p) {
            if (line.RouteStop(p) == S) {
                ++starts;
                startPosition = p;
            } else if (line.RouteStop(p) == D && starts > 0) {
                for (int v = 0; v < kVariantRows && line.Cell(v, 0) != kEndOfList && !found; ++v)
                    if (serves(line, v, startPosition) && serves(line, v, p)) {
                        expected.push_back({l, starts, v});
                        found = true;
                    }
            }
        }
    }
    EXPECT_EQ(Found(S, D), expected);
    EXPECT_GT(expected.size(), 10U);
    EXPECT_LT(expected.size(), static_cast<std::size_t>(kMaxStopLines));

    // Into a list kept from search to search, holding more results or fewer
    // than there are: written over, the same results.
    const std::vector<Znalezione> all = Find(S, D);
    StopRecord start, destination;
    ASSERT_EQ(plik->FindStop(S, start), TPlik::ResultFound);
    ASSERT_EQ(plik->FindStop(D, destination), TPlik::ResultFound);
    for (const std::size_t held : {std::size_t{0}, std::size_t{3}, std::size_t{kMaxStopLines}}) {
        std::vector<Znalezione> kept(held, {7, 7, 7, std::string(120, 'n'), std::string(120, 'e')});
        FindDirectConnections(*plik, start, destination, kept);
        EXPECT_EQ(kept, all) << held;
    }

    // The file changed since it was opened: nothing it holds is trusted.
    const auto path = dir.Path() / "l.dat";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    EXPECT_TRUE(Find(S, D).empty());
}
