// The sky view's rule for placing azimuths: one turn, half a turn, and the
// copies of a run of azimuths that meet the chart's window.
#include "SkyView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(SkyView, OneTurn)
{
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(-10), 350);
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(360), 0);
    EXPECT_DOUBLE_EQ(SkyView::OneTurn(725), 5);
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
