// Where new windows come up: beside their owner, cascaded from the last one,
// and always inside the screen's available area.
#include <gtest/gtest.h>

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

TEST(Placement, CascadedOneStepOnAndBackToTheCornerAtTheEdge)
{
    EXPECT_EQ(Placement::Cascaded(kFrame, QRect(QPoint(100, 100), kFrame), 24, kArea), QPoint(124, 124));
    // The next step would run off the bottom: the area's top-left corner.
    EXPECT_EQ(Placement::Cascaded(kFrame, QRect(QPoint(100, 590), kFrame), 24, kArea), QPoint(0, 0));
    // A frame larger than the area keeps its title bar on the screen.
    EXPECT_EQ(Placement::KeptInside(QRect(-50, -30, 2000, 1200), kArea), QPoint(0, 0));
    EXPECT_EQ(Placement::KeptInside(QRect(1200, 900, 300, 400), kArea), QPoint(980, 600));
}
