// The canvas's plot furniture: polar projection and grid, rectangular grid,
// axes and labels, and saved pictures of both kinds of chart (the horizon
// chart as the horizon plot draws it).
#include "CanvasHarness.h"
#include "PlotTestUtil.h"
#include "Resources.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace canvastest;

namespace
{
bool Dark(const wxColour& c)
{
    return c.IsOk() && c.Red() < 128 && c.Green() < 128 && c.Blue() < 128;
}

// The zenith plot's polar set-up on its plot rectangle.
void SetUpZenith(PlotPanel& p)
{
    ASSERT_TRUE(p.SetPlotArea(40, 125, 4, 89));
    ASSERT_TRUE(p.SetPolarDisc(0, 90));
    // The zenith plot draws without clipping, so labels can stand outside.
    p.m_dc->DestroyClippingRegion();
    p.m_clipping = false;
}

// Dark runs met along the ray at the azimuth from elevation e0 outwards to
// the given number of pixels inside the rim.
int DarkRunsAlongRay(const PlotPanel& p, const wxImage& img, double azimuth, double e0, int inside)
{
    const double theta = (azimuth - 90.0) * M_PI / 180.0;
    const double r0 = (p.m_polarCentreElevation - e0) * p.m_polarScale;
    int runs = 0;
    bool inRun = false;
    for (double r = r0; r <= p.m_polarRadius - inside; r += 0.25)
    {
        const int x = static_cast<int>(std::lround(p.m_polarCentreX + r * std::cos(theta)));
        const int y = static_cast<int>(std::lround(p.m_polarCentreY - r * std::sin(theta)));
        // A 2 x 2 probe, so that the ray cannot slip between the pixels of a
        // one-pixel diagonal line.
        const bool dark = CountPixels(img, wxRect(x, y, 2, 2), Dark) > 0;
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}
} // namespace

TEST(PolarView, NorthIsBelowEastIsRightAndZenithInTheCentre)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    SetUpZenith(p);
    const int cx = p.m_polarCentreX, cy = p.m_polarCentreY, R = p.m_polarRadius;
    ASSERT_GT(R, 100);
    struct Case { double az, el; int c, r; };
    const Case cases[] = {
        {0, 0, cx, cy + R},     // north at the bottom
        {90, 0, cx + R, cy},    // east at the right
        {180, 0, cx, cy - R},   // south at the top
        {270, 0, cx - R, cy},   // west at the left
        {-90, 0, cx - R, cy},   // the same as 270
        {45, 90, cx, cy},       // zenith
        {123, 95, cx, cy},      // above the zenith: clamped to it
        {90, -5, cx + R, cy},   // below the horizon: on the rim
        {0, 45, cx, cy + R / 2},
    };
    for (const Case& k : cases)
    {
        int c = 0, r = 0;
        p.ToPixel(k.az, k.el, c, r);
        EXPECT_NEAR(c, k.c, 1) << k.az << " " << k.el;
        EXPECT_NEAR(r, k.r, 1) << k.az << " " << k.el;
    }
    // The disc is round within one pixel.
    for (double az = 0; az < 360; az += 0.5)
    {
        int c = 0, r = 0;
        p.ToPixel(az, 0, c, r);
        EXPECT_NEAR(std::hypot(c - cx, r - cy), R, 1.0) << az;
    }
    // The rectangular mapping ignores polar mode.
    EXPECT_EQ(p.XToPixel(40), p.m_plotLeft);
}

TEST(PolarView, GridHasRimRingsDiametersAndSpokes)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    SetUpZenith(p);
    p.DrawPolarGrid(1, 2, 10, 10);
    const wxImage img = BufferImage(p);
    // Between spokes, clear of the diameters' ticks and of the azimuth
    // ticks at the rim: the rings 70 ... 10; with the rim, one more.
    for (double az : {24.5, 114.5, 204.5, 294.5, 333.5})
    {
        EXPECT_EQ(DarkRunsAlongRay(p, img, az, 72.5, 6), 7) << az;
        EXPECT_GE(DarkRunsAlongRay(p, img, az, 12.5, -4), 2) << az; // ring 10, then rim and ticks
    }
    // Rim pixels are present all the way round.
    for (double az = 0; az < 360; az += 7.3)
    {
        int c = 0, r = 0;
        p.ToPixel(az, 0, c, r);
        EXPECT_GT(CountPixels(img, wxRect(c - 1, r - 1, 3, 3), Dark), 0) << az;
    }
    // Spokes and diameters reach the centre.
    EXPECT_TRUE(Dark(PixelAt(img, p.m_polarCentreX, p.m_polarCentreY)));
    // Nothing outside the disc but the rim's width.
    EXPECT_EQ(CountPixels(img, wxRect(0, 0, p.m_polarCentreX - p.m_polarRadius - 3, 480), Dark), 0);
    SaveBufferPng(p, "polar-grid-plain");
}

TEST(PolarView, RimAndRingsAreAndedOntoTheBackground)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    const wxColour sky(164, 214, 228);
    p.SetBackground(sky);
    SetUpZenith(p);
    p.SetPenColour(wxColour(0, 0, 255)); // AND with the sky keeps its blue only
    p.DrawPolarGrid(1, 2, 10, 10);
    const wxImage img = BufferImage(p);
    const wxColour anded(0, 0, 228);
    // A ring at elevation 30, away from spokes, ticks and diameters.
    int c = 0, r = 0;
    p.ToPixel(35, 30, c, r);
    EXPECT_GT(CountPixels(img, wxRect(c - 2, r - 2, 5, 5), [&](const wxColour& k) { return k == anded; }), 0);
    // The rim.
    p.ToPixel(125, 0, c, r);
    EXPECT_GT(CountPixels(img, wxRect(c - 2, r - 2, 5, 5), [&](const wxColour& k) { return k == anded; }), 0);
    // Spokes are copied in the pen colour.
    p.ToPixel(40, 50, c, r);
    EXPECT_GT(CountPixels(img, wxRect(c - 2, r - 2, 5, 5),
                          [&](const wxColour& k) { return k == wxColour(0, 0, 255); }),
              0);
    EXPECT_EQ(p.GetLogicalFunction(), wxCOPY);
}

TEST(PolarView, NoGridOutsidePolarModeAndNoRingsForLargeSteps)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(40, 125, 4, 89));
    p.DrawPolarGrid(1, 2, 10, 10);
    p.DrawPolarLabels(10, 10);
    EXPECT_EQ(CountNot(BufferImage(p), wxRect(0, 0, 640, 480), *wxWHITE), 0);
    SetUpZenith(p);
    p.DrawPolarGrid(1, 2, 90, 90); // spokes every 90, no ring
    const wxImage img = BufferImage(p);
    EXPECT_EQ(DarkRunsAlongRay(p, img, 45.5, 72.5, -4), 1); // the rim only
}

TEST(PolarView, DiscWithEqualOrBadElevationsIsRefused)
{
    CanvasFrame f(320, 240);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(40, 125, 4, 89));
    EXPECT_FALSE(p.SetPolarDisc(90, 90));
    EXPECT_FALSE(p.SetPolarDisc(0, NAN));
    EXPECT_FALSE(p.m_polar);
    ASSERT_TRUE(p.SetPolarDisc(0, 90));
    EXPECT_TRUE(p.m_polar);
    EXPECT_EQ(p.m_polarRadius, std::min(p.m_plotRight - p.m_plotLeft, p.m_plotBottom - p.m_plotTop) / 2);
    EXPECT_DOUBLE_EQ(p.m_polarScale, p.m_polarRadius / 90.0);
}

TEST(PolarView, HugeOrBadStepsAreBounded)
{
    CanvasFrame f(320, 240);
    PlotPanel& p = f.Panel();
    SetUpZenith(p);
    p.DrawPolarGrid(1e-9, 0, -1, NAN);
    p.DrawPolarLabels(0, 1e-12);
    const wxImage drawn = BufferImage(p);

    // Every walk with a step too small, zero, negative or not a number ends
    // at its first mark: ink lies where the grid and labels of steps that
    // give one mark each put it, and nowhere else (marks drawn over and over
    // may darken their own edges, not spread).
    CanvasFrame g(320, 240);
    PlotPanel& q = g.Panel();
    SetUpZenith(q);
    q.DrawPolarGrid(360, 90, 360, 90);
    q.DrawPolarLabels(NAN, 90);
    const wxImage once = BufferImage(q);
    ASSERT_EQ(drawn.GetSize(), once.GetSize());
    EXPECT_GT(CountNot(once, wxRect(0, 0, 320, 240), *wxWHITE), 500);
    int differing = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
            if ((PixelAt(drawn, x, y) != *wxWHITE) != (PixelAt(once, x, y) != *wxWHITE))
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(PolarView, LabelsStandOutsideTheRim)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    SetUpZenith(p);
    p.DrawPolarLabels(10, 100); // elevation 0 only
    const wxImage img = BufferImage(p);
    const int cx = p.m_polarCentreX, cy = p.m_polarCentreY, R = p.m_polarRadius;
    const wxRect below = InkBox(img, *wxWHITE, wxRect(cx - 15, cy + R + 1, 30, 40));
    const wxRect above = InkBox(img, *wxWHITE, wxRect(cx - 25, cy - R - 40, 50, 39));
    const wxRect right = InkBox(img, *wxWHITE, wxRect(cx + R + 1, cy - 20, 60, 40));
    const wxRect left = InkBox(img, *wxWHITE, wxRect(cx - R - 60, cy - 20, 59, 40));
    ASSERT_FALSE(below.IsEmpty());
    ASSERT_FALSE(above.IsEmpty());
    ASSERT_FALSE(right.IsEmpty());
    ASSERT_FALSE(left.IsEmpty());
    EXPECT_NEAR((below.x + below.GetRight()) / 2.0, cx, 2); // "0" centred below
    EXPECT_NEAR((above.x + above.GetRight()) / 2.0, cx, 2); // "180" centred above
    const int q = p.m_fontPixelHeight / 4;
    EXPECT_GE(right.x, cx + R + q - 1);                     // "90" to the right
    EXPECT_LE(left.GetRight(), cx - R - q + 1);             // "270" to the left
    // The elevation label " 0" just right of the rim at the west end,
    // above the diameter.
    const wxRect elevation = InkBox(img, *wxWHITE, wxRect(cx - R + 1, cy - 15, 40, 16));
    ASSERT_FALSE(elevation.IsEmpty());
    EXPECT_GT(elevation.x, cx - R + q);
    EXPECT_LE(elevation.GetBottom(), cy);
}

TEST(Chart, GridLinesAtEveryStepFromTheMinimum)
{
    CanvasFrame f(800, 600);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 95));
    p.DrawGrid(30, 10);
    EXPECT_TRUE(p.m_clipping); // as it was
    const wxImage img = BufferImage(p);
    // A row between horizontal lines meets the 13 vertical lines.
    const int row = p.YToPixel(5);
    for (int i = 0; i <= 12; ++i)
        EXPECT_TRUE(Dark(PixelAt(img, p.XToPixel(-180 + 30 * i), row))) << i;
    EXPECT_EQ(CountPixels(img, wxRect(0, row, 800, 1), Dark), 13); // grid lines are not clipped
    // Horizontal lines at 0, 10, ..., 90 and none at 95.
    const int column = p.XToPixel(-165);
    int lines = 0;
    for (int y = p.m_plotTop; y < p.m_plotBottom; ++y)
        lines += Dark(PixelAt(img, column, y)) ? 1 : 0;
    EXPECT_EQ(lines, 9); // 10 ... 90; the line at 0 lies on the clipped bottom edge
    EXPECT_FALSE(Dark(PixelAt(img, column, p.YToPixel(95))));
}

TEST(Chart, GridLinesAlternateDirection)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    p.VGridLine(0, 0);
    EXPECT_DOUBLE_EQ(p.m_currentY, 90); // index 0 runs bottom to top
    p.VGridLine(0, 1);
    EXPECT_DOUBLE_EQ(p.m_currentY, 0);
    p.HGridLine(45, 0);
    EXPECT_DOUBLE_EQ(p.m_currentX, -180);
    p.HGridLine(45, 1);
    EXPECT_DOUBLE_EQ(p.m_currentX, 180);
}

TEST(Chart, AxesHaveLongTicksAtMajorSpacing)
{
    CanvasFrame f(800, 600);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    p.ClearPlot(); // clipping off before the call
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    p.DrawAxes(0, 45, 1, 1, 15, 15);
    EXPECT_TRUE(p.m_clipping);
    const wxImage img = BufferImage(p);
    const int axisRow = p.YToPixel(45);
    auto tickLength = [&](double t)
    {
        const int c = p.XToPixel(t);
        int up = 0;
        while (up < 10 && Dark(PixelAt(img, c, axisRow - up - 1)))
            ++up;
        return up;
    };
    EXPECT_EQ(tickLength(-15), 6);
    EXPECT_EQ(tickLength(-14), 3);
    EXPECT_EQ(tickLength(30), 6);
    EXPECT_EQ(tickLength(31), 3);
    // The axis line crosses the whole plot.
    EXPECT_GE(CountPixels(img, wxRect(p.m_plotLeft, axisRow, p.m_plotRight - p.m_plotLeft, 1), Dark),
              p.m_plotRight - p.m_plotLeft - 1);
}

TEST(Chart, AxisLabelsStopAtTheirLimit)
{
    CanvasFrame f(800, 600);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    p.DrawAxisLabels(-180, 0, 180, 45, 30, 10);
    EXPECT_EQ(p.m_textAngle, 0);
    EXPECT_TRUE(p.m_clipping);
    const wxImage img = BufferImage(p);
    // Elevation labels left of the axis: 0 ... 40, none at 50 or above.
    const wxRect leftStrip(0, 0, p.m_plotLeft, 600);
    const wxRect labels = InkBox(img, *wxWHITE, leftStrip);
    ASSERT_FALSE(labels.IsEmpty());
    EXPECT_LE(labels.GetRight(), p.m_plotLeft - 1);
    EXPECT_GT(labels.y, p.YToPixel(45));
    EXPECT_LT(labels.y, p.YToPixel(35));
    // Azimuth labels below the axis, rotated: taller than wide, one per 30.
    const wxRect below = InkBox(img, *wxWHITE, wxRect(p.m_plotLeft - 20, p.m_plotBottom + 1, 800, 200));
    ASSERT_FALSE(below.IsEmpty());
    EXPECT_GT(below.y, p.m_plotBottom);
    const wxRect first = InkBox(img, *wxWHITE, wxRect(p.XToPixel(-180) - 15, p.m_plotBottom + 1, 30, 200));
    EXPECT_NEAR((first.x + first.GetRight()) / 2.0, p.XToPixel(-180), 3);
    EXPECT_GT(first.height, first.width);
    const wxRect last = InkBox(img, *wxWHITE, wxRect(p.XToPixel(180) - 15, p.m_plotBottom + 1, 30, 200));
    EXPECT_FALSE(last.IsEmpty()); // the label at the maximum survives
}

TEST(Chart, LabelsStandRightWhenNoHorizontalLabels)
{
    CanvasFrame f(800, 600);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    p.DrawAxisLabels(180, 0, 180, 90, 30, 10); // third argument not above the first
    const wxImage img = BufferImage(p);
    const int axis = p.XToPixel(180);
    EXPECT_EQ(p.m_textHAlign, 0);
    const int below = p.m_plotBottom + 2 * p.m_fontPixelHeight; // clear of the label "0"
    EXPECT_EQ(CountNot(img, wxRect(0, below, 800, 600 - below), *wxWHITE), 0);
    const wxRect labels = InkBox(img, *wxWHITE);
    ASSERT_FALSE(labels.IsEmpty());
    EXPECT_GT(labels.x, axis);
}

TEST(Chart, HugeSpansAndTinyStepsAreBounded)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(15, 127, 15, 82));
    ASSERT_TRUE(p.SetRanges(-1e300, 1e300, 0, 90));
    p.DrawGrid(1e-300, 0);
    p.DrawAxes(0, 0, 1, -1, 5, 0);
    p.DrawAxisLabels(-1e300, 0, 1e300, 90, 1, NAN);
    // Steps lost against the span draw their lines and ticks at the world
    // minimum only: the left edge, the vertical axis at 0 and the axis
    // along the bottom, and nothing else inside the plot (clear of the
    // bottom axis's ticks).
    const wxImage huge = BufferImage(p);
    const int left = p.m_plotLeft, right = p.m_plotRight, top = p.m_plotTop, bottom = p.m_plotBottom;
    const int axis = p.XToPixel(0);
    const int middle = (top + bottom) / 2;
    EXPECT_GT(CountPixels(huge, wxRect(left - 1, middle, 3, 1), Dark), 0);
    EXPECT_GT(CountPixels(huge, wxRect(axis - 1, middle, 3, 1), Dark), 0);
    EXPECT_GT(CountPixels(huge, wxRect((left + axis) / 2, bottom - 1, 1, 3), Dark), 0);
    EXPECT_EQ(CountNot(huge, wxRect(left + 2, top, axis - left - 4, bottom - 8 - top), *wxWHITE), 0);
    EXPECT_EQ(CountNot(huge, wxRect(axis + 2, top, right - axis - 4, bottom - 8 - top), *wxWHITE), 0);

    p.m_yLog = 1;
    ASSERT_TRUE(p.SetRanges(-180, 180, 1e-300, 1e300));
    p.DrawGrid(30, 1e-9);
    p.DrawAxes(0, 0, 1, 1e-9, 5, 5);
    // On the log axis the tiny step's values all lie below the plot: the
    // 13 vertical lines every 30 degrees cross it, no horizontal one does.
    const wxImage logarithmic = BufferImage(p);
    int runs = 0;
    bool inRun = false;
    for (int x = left - 2; x <= right + 2; ++x)
    {
        const bool dark = Dark(PixelAt(logarithmic, x, middle));
        runs += dark && !inRun;
        inRun = dark;
    }
    EXPECT_EQ(runs, 13);
    for (double az = -165; az < 180; az += 30)
        EXPECT_EQ(CountNot(logarithmic, wxRect(p.XToPixel(az) - 3, top, 7, bottom - 8 - top), *wxWHITE), 0) << az;
}

TEST_F(PlotTest, HorizonChartOnTheSkyPicture)
{
    // The horizon plot itself, on the built-in sky picture in its chart
    // area: a pass, a low horizon profile and an antenna limit.
    Prepare(1024, 768, false);
    frame->plot.backType = BackgroundSky;
    frame->plot.backLocation = BackgroundChartArea;
    for (int az = -120; az <= 60; ++az)
        frame->azElTrack.points.push_back(AzElPoint{double(az), 70 * std::sin((az + 120) * M_PI / 180)});
    frame->track.hasPoints = true;
    for (int az = -180; az <= 180; az += 5)
        AddHorizonPoint(az, 4 + 3 * std::sin(az * M_PI / 45));
    const wxImage open = Draw();
    SetLimits(-180, 120, 0, 90);
    const wxImage img = Draw();
    const wxString path = canvastest::SaveBufferPng(Panel(), "horizon-chart");

    // The sky picture fills the chart and nothing else: white beside it.
    const wxRect chart(Panel().m_plotLeft, Panel().m_plotTop, Panel().m_plotRight - Panel().m_plotLeft,
                       Panel().m_plotBottom - Panel().m_plotTop);
    const wxColour sky = canvastest::PixelAt(img, At(-135, 55).x, At(-135, 55).y);
    EXPECT_NE(sky, kWhite);
    EXPECT_FALSE(Dark(sky));
    EXPECT_EQ(canvastest::PixelAt(img, chart.GetLeft() - 30, At(0, 55).y), kWhite);
    EXPECT_EQ(canvastest::PixelAt(img, chart.GetRight() + 20, At(0, 55).y), kWhite);
    // Elevation numbers left of the chart, the title above it.
    EXPECT_GT(canvastest::CountNot(img, wxRect(0, chart.y, chart.x - 2, chart.height), kWhite), 50);
    EXPECT_GT(canvastest::CountPixels(img, wxRect(chart.x, 0, chart.width, chart.y - 40), Dark), 200);
    // The pass in the track colour, the profile at the bottom.
    EXPECT_GT(Count(img, Around(-30, 70, 3), kTrack), 0);
    EXPECT_GT(Count(img, Between(-170, 1, -100, 2), kHorizon), 50);
    EXPECT_EQ(Count(img, Between(-170, 20, -100, 30), kHorizon), 0);
    // The antenna cannot turn past 120: hatched there only.
    EXPECT_GT(Changed(open, img, Between(130, 30, 170, 60)), 100);
    EXPECT_EQ(Changed(open, img, Between(-170, 30, 100, 60)), 0);
    EXPECT_TRUE(wxFileExists(path));
}

TEST(PolarView, SavedPolarGridOnTheSky)
{
    CanvasFrame f(1024, 768);
    PlotPanel& p = f.Panel();
    p.SetBackground(wxColour(164, 214, 228));
    SetUpZenith(p);
    p.DrawPolarGrid(1, 2, 10, 10);
    p.DrawPolarLabels(10, 10);
    const wxString path = SaveBufferPng(p, "polar-grid");
    EXPECT_TRUE(wxFileExists(path));
}
