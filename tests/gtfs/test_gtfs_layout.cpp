// The route of a line record laid out from trip patterns: merging a pattern
// into a route along what they have in common, the rows of the variants, and
// patterns packed into records that hold them.
#include <gtest/gtest.h>

#include "gtfs/gtfs_layout.h"

namespace {

struct MergeCase {
    const char* name;
    std::vector<int> route;
    std::size_t from;
    std::vector<int> stops;
    std::vector<int> merged;
    std::vector<std::size_t> positions;
};

std::ostream& operator<<(std::ostream& out, const MergeCase& c)
{
    return out << c.name;
}

class MergeIntoRouteTest : public ::testing::TestWithParam<MergeCase> {};

}  // namespace

TEST_P(MergeIntoRouteTest, KeepsWhatIsInCommonAndAddsTheRestLate)
{
    const MergeCase& c = GetParam();
    const RouteMerge merge = MergeIntoRoute(c.route, c.from, c.stops);
    EXPECT_EQ(merge.route, c.merged);
    EXPECT_EQ(merge.positions, c.positions);
    // Every old position keeps its stop, in the same order.
    ASSERT_EQ(merge.moved.size(), c.route.size());
    for (std::size_t p = 0; p < c.route.size(); ++p) {
        EXPECT_EQ(merge.route[merge.moved[p]], c.route[p]);
        if (p > 0) {
            EXPECT_LT(merge.moved[p - 1], merge.moved[p]);
        }
    }
    for (std::size_t i = 0; i < c.stops.size(); ++i)
        EXPECT_EQ(merge.route[merge.positions[i]], c.stops[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, MergeIntoRouteTest,
    ::testing::Values(
        // route: -; pattern 1 2 3
        MergeCase{"First", {}, 0, {1, 2, 3}, {1, 2, 3}, {0, 1, 2}},
        // route 1 2 3 4; pattern 1 3 4 skips 2
        MergeCase{"Skips", {1, 2, 3, 4}, 0, {1, 3, 4}, {1, 2, 3, 4}, {0, 2, 3}},
        // the way back from the end: 1 2 3 4 3 2 1, the turn at 4 shared
        MergeCase{"Back", {1, 2, 3, 4}, 0, {4, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1}, {3, 4, 5, 6}},
        MergeCase{"BackFromTheTurn", {1, 2, 3, 4}, 3, {4, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1}, {3, 4, 5, 6}},
        // a branch after 2: its own stops after the route's
        MergeCase{"Branch", {1, 2, 3, 4}, 0, {1, 2, 5, 6}, {1, 2, 3, 4, 5, 6}, {0, 1, 4, 5}},
        // a detour that comes back at 5
        MergeCase{"Detour", {1, 2, 3, 4, 5}, 0, {1, 2, 6, 5}, {1, 2, 3, 4, 6, 5}, {0, 1, 4, 5}},
        // a loop, 1 twice
        MergeCase{"Loop", {1, 2, 3, 1}, 0, {1, 2, 3, 1}, {1, 2, 3, 1}, {0, 1, 2, 3}},
        // a loop seen from 2: 2 3 1 2 shares 2 3 1 and adds 2 at the end
        MergeCase{"LoopFromTheMiddle", {1, 2, 3, 1}, 0, {2, 3, 1, 2}, {1, 2, 3, 1, 2}, {1, 2, 3, 4}},
        // a stop before the route's first
        MergeCase{"EarlierStart", {1, 2, 3}, 0, {0, 1}, {0, 1, 2, 3}, {0, 1}},
        // from position 3 on only: 2 is not shared with position 1
        MergeCase{"OnlyFromTheWindow", {1, 2, 3, 4}, 3, {2, 5}, {1, 2, 3, 4, 2, 5}, {4, 5}},
        // nothing in common
        MergeCase{"Apart", {1, 2}, 0, {3, 4}, {1, 2, 3, 4}, {2, 3}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RecordLayout, BothDirectionsMeetAStopTwice)
{
    // A=1 B=2 C=3 D=4
    // outward a: A B C D; b: A C D (skips B); return c: D C B A
    // route:   A  B  C  D  C  B  A
    // a:       0  2  4  6
    // b:       0  -  3  5
    // c:       -  -  -  0  2  4  6
    RecordLayout layout(10, 99);
    ASSERT_TRUE(layout.TryAdd(7, {1, 2, 3, 4}, false));
    ASSERT_TRUE(layout.TryAdd(8, {1, 3, 4}, false));
    ASSERT_TRUE(layout.TryAdd(9, {4, 3, 2, 1}, true));
    EXPECT_EQ(layout.Route(), (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(layout.Patterns(), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(layout.VariantRow(0, {0, 2, 4, 6}), (std::vector<std::int32_t>{0, 2, 4, 6}));
    EXPECT_EQ(layout.VariantRow(1, {0, 3, 5}), (std::vector<std::int32_t>{0, -2, 3, 5}));
    EXPECT_EQ(layout.VariantRow(2, {0, 2, 4, 6}), (std::vector<std::int32_t>{-2, -2, -2, 0, 2, 4, 6}));
}

TEST(RecordLayout, PositionsMoveWhenALaterPatternAddsStops)
{
    // a: 1 3; then b: 1 2 3 puts 2 between them.
    RecordLayout layout(10, 99);
    ASSERT_TRUE(layout.TryAdd(0, {1, 3}, false));
    ASSERT_TRUE(layout.TryAdd(1, {1, 2, 3}, false));
    EXPECT_EQ(layout.Route(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(layout.Positions(0), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(layout.VariantRow(0, {0, 5}), (std::vector<std::int32_t>{0, -2, 5}));
}

TEST(RecordLayout, RefusesWhatDoesNotFit)
{
    RecordLayout layout(2, 5);
    ASSERT_TRUE(layout.TryAdd(0, {1, 2, 3}, false));
    EXPECT_FALSE(layout.TryAdd(1, {3, 4, 5, 6}, false));  // six positions
    EXPECT_EQ(layout.Route(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(layout.TryAdd(1, {3, 2, 1}, true));
    EXPECT_FALSE(layout.TryAdd(2, {1, 2}, false));  // a third variant
    EXPECT_EQ(layout.VariantCount(), 2u);
}

TEST(RecordLayout, PackingTakesTheFirstRecordThatFits)
{
    // At most 4 positions: 1 2 3 and 3 2 1 need 5, so the way back opens a
    // second record; 1 2 still fits the first.
    const std::vector<int> out = {1, 2, 3}, back = {3, 2, 1}, shorter = {1, 2};
    const std::vector<RecordLayout> records =
        PackPatterns({{0, &out, false}, {1, &back, true}, {2, &shorter, false}}, 10, 4);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Patterns(), (std::vector<int>{0, 2}));
    EXPECT_EQ(records[1].Patterns(), (std::vector<int>{1}));
    EXPECT_EQ(records[1].Route(), back);
}
