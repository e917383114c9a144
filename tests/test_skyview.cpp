// The sky view's rule for placing azimuths: one turn, half a turn, and the
// copies of a run of azimuths that meet the chart's window.
#include "AntennaLimits.h"
#include "SkyView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// Checks angle folding first, then the antenna limits that are laid out over a chart window.
// OneTurn folds into 0 up to but not including 360, while HalfTurn keeps 180 and turns anything
// above it negative. The limits may lie many turns away from the chart, so their width and their
// place within a turn are checked separately.
TEST(SkyView, OneTurn)
{
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(-10), 350);
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(360), 0);
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(725), 5);
    // Adding 360 to -1e-17 rounds to exactly 360 in a double, which is outside the range.
    EXPECT_GE(SkyView::OneTurn(-1e-17), 0.0);
    EXPECT_LT(SkyView::OneTurn(-1e-17), 360.0);
    EXPECT_LT(SkyView::OneTurn(1e9), 360.0);
    EXPECT_TRUE(std::isnan(SkyView::OneTurn(std::nan(""))));
}

TEST(SkyView, HalfTurn)
{
    EXPECT_DOUBLE_EQ(SkyView::HalfTurn(180.0), 180.0);
    EXPECT_DOUBLE_EQ(SkyView::HalfTurn(180.5), -179.5);
    EXPECT_DOUBLE_EQ(SkyView::HalfTurn(0.0), 0.0);
    EXPECT_DOUBLE_EQ(SkyView::HalfTurn(359.0), -1.0);
}

TEST(AntennaLimits, ATurnOrMoreApartReachesEveryAzimuth)
{
    struct Case
    {
        double left, right;
        bool every;
    };
    // A width 5e-10 short of 360 still counts as a full turn, but one 1e-6 short does not. Equal
    // limits have no width and are not a full turn.
    const Case cases[] = {
        {0, 360, true},     {0, 450, true},      {-200, 200, true},   {90, 540, true},   {0, 360.5, true},
        {-90, 630, true},   {0, 360 - 5e-10, true}, {-1e9, 1e12, true}, {360, 0, true}, // whole turns the other way
        {0, 359.9, false},  {0, 0, false},       {10, 10, false},     {80, 280, false},  {1e12 - 200, 1e12, false},
        {350, 10, false},   {0, 360 - 1e-6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((AntennaLimits{c.left, c.right, 0, 90}.ReachesEveryAzimuth()), c.every) << c.left << " to " << c.right;
}

TEST(AntennaLimits, OpenSpansRunFromTheLeftLimitEastwardAtEveryTurn)
{
    const AzimuthWindow chart = AzimuthWindow::FromLimits(-180, 180);
    // 80 through south to 280: open from -180 to -80 and from 80 to 180.
    for (const AntennaLimits limits : {AntennaLimits{80, 280, 0, 90}, AntennaLimits{1e12 - 200, 1e12, 0, 90}})
    {
        std::vector<std::pair<double, double>> open;
        for (const AntennaLimits::Span& span : limits.OpenSpans(chart))
            if (span.fromDeg < 180 && span.toDeg > -180)
                open.emplace_back(span.fromDeg, span.toDeg);
        // Spans keep their full length instead of being cut at the chart's edge: 80 to 280 less
        // one turn is -280 to -80. The far limits give the same spans, as 1e12 is 2777777777 turns
        // plus 280 degrees.
        EXPECT_EQ(open, (std::vector<std::pair<double, double>>{{-280, -80}, {80, 280}})) << limits.leftDeg;
    }
    // Every azimuth: the whole chart, one span.
    const std::vector<AntennaLimits::Span> all = AntennaLimits{0, 450, 0, 90}.OpenSpans(chart);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].fromDeg, -180.0);
    EXPECT_EQ(all[0].toDeg, 180.0);
    EXPECT_TRUE((AntennaLimits{std::nan(""), 10, 0, 90}.OpenSpans(chart).empty()));
}
