// The horizon plot's azimuth window: which limits give which chart, where an
// azimuth stands in it and how its axis numbers read.
#include "AzimuthWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(AzimuthWindow, LimitsGiveTheChartFromLeftEastwardToRight)
{
    const double nan = std::nan("");
    struct Case
    {
        double left, right;
        double chartLeft, chartRight;
        // True only where a full turn was added to the right limit: 170 to -170 becomes 170 to 190
        // and is raised, while 170 to 190 entered as such gives the same chart unraised.
        bool raised;
    };
    // A right limit below the left gets 360 added once: -400 becomes -40, still left of 10, so the
    // chart falls back to -180 to 180. A span of exactly 720 is kept, and 400 to 660 is not
    // brought back below 360.
    const Case cases[] = {
        {-180, 180, -180, 180, false}, {170, -170, 170, 190, true},  {170, 190, 170, 190, false},
        {90, -90, 90, 270, true},      {0, 360, 0, 360, false},      {-100, 100, -100, 100, false},
        {10, 10, -180, 180, false},    // equal limits
        {10, -400, -180, 180, false},  // still not in order after one turn
        {-360, 360.5, -180, 180, false}, // a span beyond 720
        {-360, 360, -360, 360, false}, {400, 300, 400, 660, true},   {nan, 10, -180, 180, false},
    };
    for (const Case& c : cases)
    {
        const AzimuthWindow window = AzimuthWindow::FromLimits(c.left, c.right);
        SCOPED_TRACE(testing::Message() << c.left << " to " << c.right);
        EXPECT_EQ(window.left, c.chartLeft);
        EXPECT_EQ(window.right, c.chartRight);
        EXPECT_EQ(window.raised, c.raised);
    }
}

TEST(AzimuthWindow, AnAzimuthStandsWhereItFallsInTheWindow)
{
    struct Case
    {
        double left, right, azimuth;
        // Each whole-turn copy of the azimuth inside the window, in ascending order with both ends
        // included: 0 in 0 to 360 stands at 0 and at 360.
        std::vector<double> places;
        // With several places this is the first. Outside, -160 in 170 to 190 goes to 200, 10 past
        // the right end; 0 in 90 to 270 is 90 from either end as 0 or 360, and the right side
        // wins.
        double place; // also for an azimuth outside: next to the nearer end
    };
    const Case cases[] = {
        {170, -170, -175, {185}, 185}, {170, -170, 175, {175}, 175},  {170, -170, -160, {}, 200},
        {170, -170, 150, {}, 150},     {90, -90, -90, {270}, 270},    {90, -90, 0, {}, 360},
        {0, 360, 0, {0, 360}, 0},      {0, 360, -90, {270}, 270},     {-100, 100, 270, {-90}, -90},
        {-360, 360, 10, {-350, 10}, -350},
    };
    for (const Case& c : cases)
    {
        const AzimuthWindow window = AzimuthWindow::FromLimits(c.left, c.right);
        SCOPED_TRACE(testing::Message() << c.azimuth << " in " << c.left << " to " << c.right);
        EXPECT_EQ(window.Places(c.azimuth), c.places);
        EXPECT_DOUBLE_EQ(window.Place(c.azimuth), c.place);
    }
}

TEST(AzimuthWindow, NumbersAbove180OfARaisedWindowReadMinus360)
{
    const AzimuthWindow raised = AzimuthWindow::FromLimits(170, -170);
    EXPECT_EQ(raised.AxisNumber(170), "170");
    EXPECT_EQ(raised.AxisNumber(180), "180");
    EXPECT_EQ(raised.AxisNumber(190), "-170");
    EXPECT_EQ(AzimuthWindow::FromLimits(90, -90).AxisNumber(262.5), "-97.5");
    // Same chart limits as the raised window above, but entered this way, so 190 keeps its own
    // number.
    const AzimuthWindow entered = AzimuthWindow::FromLimits(170, 190);
    EXPECT_EQ(entered.AxisNumber(190), "190");
    EXPECT_EQ(AzimuthWindow::FromLimits(0, 360).AxisNumber(360), "360");
}
