// Where new windows come up: beside their owner, cascaded from the last one,
// and always inside the screen's available area.
#include <gtest/gtest.h>

#include <utility>

#include "platform/placement.h"
#include "tests/support/qt_print.h"

namespace {

const QRect kArea(0, 0, 1280, 1000);
const QSize kFrame(300, 400);

struct BesideCase {
    const char* name;
    QRect owner;
    QPoint corner;
};

class BesideTest : public ::testing::TestWithParam<BesideCase> {};

}  // namespace

TEST_P(BesideTest, RightOfTheOwnerElseLeftElseOverIt)
{
    const BesideCase& c = GetParam();
    const QPoint corner = Placement::Beside(kFrame, c.owner, kArea);
    EXPECT_EQ(corner, c.corner);
    EXPECT_TRUE(kArea.contains(QRect(corner, kFrame)));
}

INSTANTIATE_TEST_SUITE_P(
    Placement, BesideTest,
    ::testing::Values(BesideCase{"Right", QRect(100, 100, 600, 500), QPoint(700, 100)},
                      BesideCase{"LeftWhenTheRightIsFull", QRect(500, 100, 700, 500), QPoint(200, 100)},
                      BesideCase{"OverAWindowThatFillsTheScreen", QRect(0, 0, 1280, 1000), QPoint(490, 300)},
                      BesideCase{"RaisedToStayOnTheScreen", QRect(100, 800, 600, 150), QPoint(700, 600)}),
    [](const ::testing::TestParamInfo<BesideCase>& p) { return std::string(p.param.name); });

struct LeastCoveringCase {
    const char* name;
    QRect owner;
    QPoint corner;
};

class LeastCoveringTest : public ::testing::TestWithParam<LeastCoveringCase> {};

TEST_P(LeastCoveringTest, BesideWhereItFitsElseWhereItHidesLeast)
{
    const LeastCoveringCase& c = GetParam();
    const QPoint corner = Placement::LeastCovering(kFrame, c.owner, kArea);
    EXPECT_EQ(corner, c.corner);
    EXPECT_TRUE(kArea.contains(QRect(corner, kFrame)));
}

// The frame is 300 x 400 on an area of 1280 x 1000.
INSTANTIATE_TEST_SUITE_P(
    Placement, LeastCoveringTest,
    ::testing::Values(LeastCoveringCase{"Right", QRect(100, 100, 600, 500), QPoint(700, 100)},
                      LeastCoveringCase{"LeftWhenTheRightIsFull", QRect(500, 100, 700, 500), QPoint(200, 100)},
                      LeastCoveringCase{"BelowAWindowAsWideAsTheArea", QRect(0, 0, 1280, 550), QPoint(0, 550)},
                      // Nothing fits beside it: right of it, at the area's edge, the frame
                      // hides 180 x 400 pixels of it; in the area's top right corner
                      // 180 x 300, as in the bottom right one, which comes later.
                      LeastCoveringCase{"TheCornerThatHidesLeast", QRect(0, 100, 1160, 800), QPoint(980, 0)},
                      LeastCoveringCase{"AWindowThatFillsTheArea", QRect(0, 0, 1280, 1000), QPoint(980, 0)}),
    [](const ::testing::TestParamInfo<LeastCoveringCase>& p) { return std::string(p.param.name); });

namespace {

// The main window at its first size, centred on a screen: its frame, the day
// tabs with the departures, and the route panel, as they stand on screen.
struct Owner {
    QRect frame;
    QRect departures;
    QRect route;
};

Owner CentredOwner(const QRect& area)
{
    QRect frame(QPoint(0, 0), QSize(801, 578));
    frame.moveCenter(area.center());
    return {frame, QRect(frame.topLeft() + QPoint(214, 118), QSize(302, 180)),
            QRect(frame.topLeft() + QPoint(524, 98), QSize(270, 446))};
}

// Whether it covers the departures at all, then how much of both it covers.
std::pair<bool, long long> Cover(const QRect& placed, const Owner& owner)
{
    const auto area = [&placed](const QRect& part) {
        const QRect covered = placed.intersected(part);
        return covered.isEmpty() ? 0LL : static_cast<long long>(covered.width()) * covered.height();
    };
    return {area(owner.departures) > 0, area(owner.departures) + area(owner.route)};
}

struct AwayCase {
    const char* name;
    QSize screen;
    bool clear;  // some place covers neither the departures nor the route
};

class AwayTest : public ::testing::TestWithParam<AwayCase> {};

}  // namespace

TEST_P(AwayTest, NoPlaceOnTheScreenCoversLessOfTheDeparturesAndTheRoute)
{
    const AwayCase& c = GetParam();
    const QRect area(QPoint(0, 0), c.screen);
    const QSize search(462, 481);  // the search window with its title bar
    const Owner owner = CentredOwner(area);
    const QPoint corner = Placement::LeastCoveringParts(search, owner.frame, area, {owner.departures, owner.route});
    const QRect placed(corner, search);
    EXPECT_TRUE(area.contains(placed));
    const std::pair<bool, long long> cover = Cover(placed, owner);
    EXPECT_EQ(!cover.first && cover.second == 0, c.clear) << cover.second;
    for (int y = area.top(); y + search.height() <= area.bottom() + 1; y += 3)
        for (int x = area.left(); x + search.width() <= area.right() + 1; x += 3)
            ASSERT_FALSE(Cover(QRect(QPoint(x, y), search), owner) < cover) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Placement, AwayTest,
                         ::testing::Values(AwayCase{"Screen1024x768", QSize(1024, 768), false},
                                           AwayCase{"Screen1280x1024", QSize(1280, 1024), true},
                                           AwayCase{"Screen1366x768", QSize(1366, 768), true},
                                           AwayCase{"Screen1920x1080", QSize(1920, 1080), true}),
                         [](const ::testing::TestParamInfo<AwayCase>& p) { return std::string(p.param.name); });

TEST(Placement, BesideTheOwnerWhereThatCoversNothing)
{
    const QRect area(0, 0, 1920, 1080);
    const Owner owner = CentredOwner(area);
    // Right of it; left of it when the right is taken by the screen's edge.
    EXPECT_EQ(Placement::LeastCoveringParts(QSize(462, 481), owner.frame, area, {owner.departures, owner.route}),
              QPoint(owner.frame.right() + 1, owner.frame.top()));
    const QRect right(1200, 100, 700, 600);
    EXPECT_EQ(Placement::LeastCoveringParts(QSize(462, 481), right, area, {}), QPoint(1200 - 462, 100));
}

TEST(Placement, CascadedOneStepOnAndBackToTheCornerAtTheEdge)
{
    EXPECT_EQ(Placement::Cascaded(kFrame, QRect(QPoint(100, 100), kFrame), 24, kArea), QPoint(124, 124));
    // The next step would run off the bottom: the area's top-left corner.
    EXPECT_EQ(Placement::Cascaded(kFrame, QRect(QPoint(100, 590), kFrame), 24, kArea), QPoint(0, 0));
    // A frame larger than the area keeps its title bar on the screen.
    EXPECT_EQ(Placement::KeptInside(QRect(-50, -30, 2000, 1200), kArea), QPoint(0, 0));
    EXPECT_EQ(Placement::KeptInside(QRect(1200, 900, 300, 400), kArea), QPoint(980, 600));
}
