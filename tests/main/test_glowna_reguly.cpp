// The main window's rules as plain functions: the resize layout, the column
// rule of the departures list, the nearest departure and the search stretch.
#include <gtest/gtest.h>

#include "main/glowna_reguly.h"
#include "tests/support/fixture.h"

namespace {

struct LayoutCase {
    const char* name;
    int W;
    int H;
    UkladGlowna expected;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

void ExpectLayout(const UkladGlowna& got, const UkladGlowna& want)
{
    EXPECT_EQ(got.panGornyWidth, want.panGornyWidth);
    EXPECT_EQ(got.panLewyWidth, want.panLewyWidth);
    EXPECT_EQ(got.panSrodkowyLeft, want.panSrodkowyLeft);
    EXPECT_EQ(got.panSrodkowyWidth, want.panSrodkowyWidth);
    EXPECT_EQ(got.panPrawyLeft, want.panPrawyLeft);
    EXPECT_EQ(got.panPrawyWidth, want.panPrawyWidth);
    EXPECT_EQ(got.panelHeight, want.panelHeight);
    EXPECT_EQ(got.tcGodzinyHeight, want.tcGodzinyHeight);
    EXPECT_EQ(got.label2Top, want.label2Top);
    EXPECT_EQ(got.lbLinieTop, want.lbLinieTop);
    EXPECT_EQ(got.lbLinieHeight, want.lbLinieHeight);
    EXPECT_EQ(got.label3Top, want.label3Top);
    EXPECT_EQ(got.memoTop, want.memoTop);
    EXPECT_EQ(got.memoHeight, want.memoHeight);
    EXPECT_EQ(got.middleWidth, want.middleWidth);
}

}  // namespace

TEST_P(LayoutTest, PanelsAndMiddleControls)
{
    const LayoutCase& c = GetParam();
    // Label2 and Label3 are 13 pixels high here.
    ExpectLayout(FormLayoutFor(c.W, c.H, 13, 13), c.expected);
}

// Fields: top width; left width; middle left, width; right left, width; panel
// height P; tcGodziny height; Label2 top; lbLinie top, height; Label3 top;
// Memo top, height; middle controls' width.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(
        // 1000 wide: panels 257, 397, 337 at 0, 258, 656; the top panel 991. P = 700 - 41 - 45.
        LayoutCase{"Wide", 1000, 700, {991, 257, 258, 397, 656, 337, 614, 244, 286, 301, 207, 510, 525, 87, 382}},
        // The design size with a desktop frame: the right panel ends at the 800-pixel client edge.
        LayoutCase{"Design", 808, 580, {799, 207, 208, 320, 529, 271, 494, 192, 234, 249, 162, 413, 428, 63, 305}},
        LayoutCase{"Smallest", 300, 300, {291, 75, 76, 117, 194, 99, 214, 72, 114, 129, 59, 190, 205, 7, 102}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST(DeparturesColumns, WidthOverTheColumnPitch)
{
    EXPECT_EQ(DeparturesColumns(273, 30), 4);  // pitch 60
    EXPECT_EQ(DeparturesColumns(273, 42), 3);  // pitch 72
    EXPECT_EQ(DeparturesColumns(300, 30), 5);
    EXPECT_EQ(DeparturesColumns(59, 30), 0);  // one column
}

struct NearestCase {
    const char* name;
    std::vector<HourEntry> departures;
    int hour;
    int minute;
    int nearest;
};

class NearestAtTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestAtTest, FirstLaterDeparture)
{
    const NearestCase& c = GetParam();
    EXPECT_EQ(NearestDepartureAt(c.departures, c.hour, c.minute), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Times, NearestAtTest,
    ::testing::Values(
        // A departure at the present minute is not the next one.
        NearestCase{"AtNoon", {At(11, 59), At(12, 0), At(12, 1)}, 12, 0, 2},
        // Runs moved past midnight stand at the end and are not later than 23:50 by hour and minute.
        NearestCase{"PastMidnightAtTheEnd", {At(5, 0), At(12, 30), At(23, 40), At(0, 10)}, 23, 50, 0},
        NearestCase{"AfterTheLast", {At(5, 0), At(6, 0)}, 7, 0, 0},
        NearestCase{"LaterHourEarlierMinute", {At(11, 50), At(12, 5)}, 11, 55, 1},
        NearestCase{"ListOrderNotTimeOrder", {At(10, 0), At(8, 0), At(9, 0)}, 8, 30, 0},
        NearestCase{"Empty", {}, 12, 0, 0}),
    [](const ::testing::TestParamInfo<NearestCase>& p) { return std::string(p.param.name); });

namespace {

struct StretchCase {
    const char* name;
    std::vector<std::int32_t> stops;
    std::vector<int> statesBefore;
    std::int32_t start;
    std::int32_t destination;
    bool destinationFound;
    std::vector<int> statesAfter;
};

class StretchTest : public ::testing::TestWithParam<StretchCase> {};

}  // namespace

TEST_P(StretchTest, MarksFromTheChosenStopToTheDestination)
{
    const StretchCase& c = GetParam();
    std::vector<ListaPrzys> rows;
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
        ListaPrzys row;
        row.stopNumber = c.stops[i];
        row.positionState = static_cast<std::uint8_t>(c.statesBefore[i]);
        rows.push_back(row);
    }
    EXPECT_EQ(MarkStretch(rows, c.start, c.destination), c.destinationFound);
    std::vector<int> states;
    for (const ListaPrzys& row : rows)
        states.push_back(row.positionState);
    EXPECT_EQ(states, c.statesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, StretchTest,
    ::testing::Values(StretchCase{"ToTheDestination", {1, 2, 3, 4, 5}, {1, 3, 2, 2, 2}, 2, 4, true, {1, 3, 3, 3, 2}},
                      // A destination before the chosen stop: to the end of the route.
                      StretchCase{"DestinationBefore", {1, 2, 3, 4}, {1, 1, 3, 2}, 3, 1, true, {1, 1, 3, 3}},
                      StretchCase{"NoDestination", {1, 2, 3}, {1, 3, 2}, 2, 9, false, {1, 3, 2}},
                      StretchCase{"NoStart", {1, 2, 3}, {1, 3, 2}, 9, 3, true, {1, 3, 2}},
                      // The stop at the same minute as the chosen one is marked too; the first state-3 row starts it.
                      StretchCase{"TwoAtTheStop", {1, 2, 3, 4, 5}, {1, 3, 3, 2, 2}, 2, 4, true, {1, 3, 3, 3, 2}},
                      // A loop: the destination passed again later is not reached twice.
                      StretchCase{
                          "LoopStopsAtFirstPassage", {5, 6, 7, 6, 5}, {3, 2, 2, 2, 2}, 5, 6, true, {3, 3, 2, 2, 2}},
                      // A variant that does not serve the chosen stop has no row at it: nothing is marked.
                      StretchCase{"NotServed", {1, 2, 3}, {1, 1, 1}, 2, 3, true, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<StretchCase>& p) { return std::string(p.param.name); });
