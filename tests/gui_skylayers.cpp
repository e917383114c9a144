// The plot elements drawn as layers on a bare canvas (no main window): the
// sky view's copies of a run, the antenna limits, the horizon profile and the
// track with its time labels, each leaving the canvas's state as it found it.
#include "AntennaLimits.h"
#include "CanvasHarness.h"
#include "HorizonList.h"
#include "LimitsLayer.h"
#include "PlotTestUtil.h"
#include "PlotPanelChangers.h"
#include "ProfileLayer.h"
#include "SkyView.h"
#include "StandardColours.h"
#include "TrackLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace canvastest;

namespace
{
const wxColour kWhite(255, 255, 255);
const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);
const wxColour kBrown(95, 67, 46);
const wxColour kGrey(128, 128, 128);

// A white canvas mapped as the horizon chart (azimuth window, elevations 0
// to 90) or as the sky disc, as the plots map it.
SkyView Prepare(PlotPanel& p, const AzimuthWindow& window, bool disc)
{
    p.ResetBuffer();
    p.SetBackground(kWhite);
    p.ClearPlot();
    if (disc)
    {
        p.SetPlotArea(40, 125, 4, 89);
        p.SetPolarDisc(0, 90);
    }
    else
    {
        p.SetPlotArea(15, 127, 15, 82);
        p.SetRanges(window.left, window.right, 0, 90);
    }
    return SkyView(p, window, 0.0, 90.0, disc);
}

wxPoint At(PlotPanel& p, double azimuth, double elevation)
{
    wxPoint q;
    p.ToPixel(azimuth, elevation, q.x, q.y);
    return q;
}

wxRect Around(PlotPanel& p, double azimuth, double elevation, int half)
{
    const wxPoint q = At(p, azimuth, elevation);
    return wxRect(q.x - half, q.y - half, 2 * half + 1, 2 * half + 1);
}

int CountColour(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    return CountPixels(image, area, [&](const wxColour& c) { return c == colour; });
}

// What a layer may not leave changed on the canvas.
struct CanvasState
{
    wxColour pen, textForeground, textBackground;
    int penWidth, backgroundMode, angle, hAlign, vAlign;
    wxBrush brush;
    wxFont font;
    wxRasterOperationMode function;

    static CanvasState Of(PlotPanel& p)
    {
        return {p.m_plotPen.GetColour(), p.m_dc->GetTextForeground(), p.m_dc->GetTextBackground(),
                p.m_plotPen.GetWidth(),  p.m_dc->GetBackgroundMode(), p.m_textAngle,
                p.m_textHAlign,          p.m_textVAlign,              p.m_plotBrush,
                p.m_plotFont,            p.GetLogicalFunction()};
    }
};

void ExpectSameState(const CanvasState& a, const CanvasState& b)
{
    EXPECT_EQ(a.pen, b.pen);
    EXPECT_EQ(a.textForeground, b.textForeground);
    EXPECT_EQ(a.textBackground, b.textBackground);
    EXPECT_EQ(a.penWidth, b.penWidth);
    EXPECT_EQ(a.backgroundMode, b.backgroundMode);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.hAlign, b.hAlign);
    EXPECT_EQ(a.vAlign, b.vAlign);
    EXPECT_TRUE(a.brush == b.brush);
    EXPECT_TRUE(a.font == b.font);
    EXPECT_EQ(a.function, b.function);
}

// Gives the canvas a state unlike any a layer sets (an emulated raster
// operation, a wide green pen, a hatched brush, an angle and alignment, an
// opaque text box and a text colour of its own) and returns it.
CanvasState UnusualState(PlotPanel& p)
{
    p.SetPenColour(wxColour(0, 128, 0));
    p.m_dc->SetTextForeground(wxColour(10, 20, 30));
    p.SetPenWidth(5);
    p.GetBrush(wxBrush(wxColour(200, 100, 0), wxBRUSHSTYLE_HORIZONTAL_HATCH));
    p.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_ROMAN).Italic()));
    p.m_textAngle = 450;
    p.m_textHAlign = 2;
    p.m_textVAlign = 2;
    p.SetTextColour(wxColour(250, 250, 0));
    p.SetLogicalFunction(wxAND);
    return CanvasState::Of(p);
}

// A track that rises in the east and sets in the west at 30 degrees, with
// a second stretch after the separator.
std::vector<AzElPoint> Pass()
{
    std::vector<AzElPoint> points;
    for (double a = 60; a <= 120; a += 1)
        points.push_back({a, 30.0});
    points.push_back({0.0, -90.0});
    for (double a = -120; a <= -60; a += 1)
        points.push_back({a, 30.0});
    return points;
}
} // namespace

TEST(SkyViewCopies, EachTurnOfARunThatMeetsTheWindowIsACopy)
{
    CanvasFrame f(400, 300);
    const SkyView chart = Prepare(f.Panel(), AzimuthWindow::FromLimits(-180, 180), false);
    // A run of two turns from 0 to 720 meets -180..180 shifted by -720 and
    // -360 and unshifted.
    const std::vector<double> run = {0, 100, 200, 300, 400, 500, 600, 700, 720};
    std::vector<double> shifts;
    for (const SkyView::Copy& copy : chart.Copies(run))
    {
        shifts.push_back(copy.shiftDeg);
        ASSERT_LT(copy.begin, copy.end);
        ASSERT_LE(copy.end, run.size());
        // Every point in the window is in the copy.
        for (size_t k = 0; k < run.size(); ++k)
        {
            if (-180.0 <= run[k] + copy.shiftDeg && run[k] + copy.shiftDeg <= 180.0)
            {
                EXPECT_TRUE(copy.begin <= k && k < copy.end) << k << " of the copy shifted by " << copy.shiftDeg;
            }
        }
    }
    EXPECT_EQ(shifts, (std::vector<double>{-720.0, -360.0, 0.0}));
    EXPECT_TRUE(chart.Copies({}).empty());
    EXPECT_TRUE(chart.Copies({std::nan(""), 10.0}).empty());

    // The disc shows a run once, as it is.
    CanvasFrame g(400, 300);
    const SkyView disc = Prepare(g.Panel(), AzimuthWindow(), true);
    const std::vector<SkyView::Copy> copies = disc.Copies(run);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].shiftDeg, 0.0);
    EXPECT_EQ(copies[0].begin, 0u);
    EXPECT_EQ(copies[0].end, run.size());
}

// A run over thousands of turns (a profile whose points lie 359 degrees
// apart) is drawn once for every turn, each copy over the few points near
// the window only, so that drawing it costs its points, not their square.
TEST(SkyViewCopies, ACopyOfAManyTurnRunHoldsOnlyThePointsNearTheWindow)
{
    CanvasFrame f(400, 300);
    for (const auto& [left, right] : {std::pair<double, double>{-180, 180}, {0, 360}, {170, -170}, {-360, 360}})
    {
        SCOPED_TRACE(testing::Message() << left << " to " << right);
        const AzimuthWindow window = AzimuthWindow::FromLimits(left, right);
        const SkyView chart = Prepare(f.Panel(), window, false);
        std::vector<double> run;
        for (int k = 0; k < 4000; ++k)
            run.push_back(359.0 * k);
        const std::vector<SkyView::Copy> copies = chart.Copies(run);
        EXPECT_GE(copies.size(), 3988u); // one for each turn the run spans
        size_t drawn = 0, widest = 0, nearLeftOut = 0, farHeld = 0;
        for (const SkyView::Copy& copy : copies)
        {
            drawn += copy.end - copy.begin;
            widest = std::max(widest, copy.end - copy.begin);
            // Every point within a turn of the window is held, and beyond
            // that only the copy's two end points.
            for (size_t k = 0; k < run.size(); ++k)
            {
                const double a = run[k] + copy.shiftDeg;
                const bool near = window.left - 360.0 <= a && a <= window.right + 360.0;
                const bool held = copy.begin <= k && k < copy.end;
                if (near && !held)
                    ++nearLeftOut;
                if (held && !near && k != copy.begin && k + 1 != copy.end)
                    ++farHeld;
            }
        }
        EXPECT_EQ(nearLeftOut, 0u);
        EXPECT_EQ(farHeld, 0u);
        EXPECT_LE(widest, 8u);
        EXPECT_LE(drawn, 8u * copies.size());
    }
}

TEST(SkyLayers, EveryLayerLeavesTheCanvasAsItFoundIt)
{
    HorizonList horizon;
    for (double a = 0; a < 360; a += 10)
        horizon.push_back({a, 5.0 + (static_cast<int>(a) % 30) / 3.0, a == 90 ? "Hill" : ""});
    LEOAzElLabels labels;
    labels.rows.push_back({90.0, 30.0, "2020-06-01 12:00:00"});
    labels.rows.push_back({-90.0, 30.0, "2020-06-01 12:10:00"});
    const AntennaLimits limits{-90.0, 90.0, 10.0, 80.0};
    wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold());
    const std::vector<std::pair<const char*, std::function<void(const SkyView&)>>> layers = {
        {"limits", [&](const SkyView& v) { LimitsLayer(v, kGrey, kBlue).Draw(limits); }},
        {"profile", [&](const SkyView& v) { ProfileLayer(v, horizon).Draw(kGrey, kBrown); }},
        {"profile labels", [&](const SkyView& v) { ProfileLayer(v, horizon).DrawLabels(font, kBlue); }},
        {"track", [&](const SkyView& v) { TrackLayer(v).DrawTrack(Pass(), kRed, 3); }},
        {"time labels", [&](const SkyView& v) { TrackLayer(v).DrawTimeLabels(labels, font, kBlue); }},
    };
    for (const bool disc : {false, true})
        for (const auto& [name, draw] : layers)
        {
            SCOPED_TRACE(testing::Message() << name << (disc ? " on the disc" : " on the chart"));
            CanvasFrame f(500, 360);
            PlotPanel& p = f.Panel();
            const SkyView view = Prepare(p, AzimuthWindow::FromLimits(0, 360), disc);
            const CanvasState before = UnusualState(p);
            draw(view);
            ExpectSameState(before, CanvasState::Of(p));
        }
}

TEST(SkyLayers, LimitsHatchWhereTheAntennaCannotPoint)
{
    const AntennaLimits limits{-90.0, 90.0, 10.0, 80.0}; // the northern half from 10 to 80
    struct Probe
    {
        double az, el;
        bool hatched;
    };
    const Probe probes[] = {{0, 45, false}, {60, 30, false}, {-60, 60, false}, {180, 45, true},
                            {135, 30, true}, {0, 5, true},   {0, 86, true}};
    for (const bool disc : {false, true})
    {
        SCOPED_TRACE(disc ? "disc" : "chart");
        CanvasFrame f(500, 360);
        PlotPanel& p = f.Panel();
        const SkyView view = Prepare(p, AzimuthWindow::FromLimits(-180, 180), disc);
        LimitsLayer(view, kGrey, kBlue).Draw(limits);
        const wxImage image = BufferImage(p);
        SaveBufferPngToLookAt(p, disc ? "skylayers-limits-disc" : "skylayers-limits-chart");
        for (const Probe& q : probes)
        {
            const wxRect box = Around(p, q.az, q.el, 4);
            const int changed = CountPixels(image, box, [](const wxColour& c) { return c != kWhite; });
            if (q.hatched)
                EXPECT_GT(changed, 5) << q.az << "," << q.el;
            else
                EXPECT_EQ(changed, 0) << q.az << "," << q.el;
        }
    }
}

TEST(SkyLayers, ProfileFillsTheSkyBelowIt)
{
    HorizonList horizon;
    horizon.push_back({0.0, 20.0, ""});
    horizon.push_back({90.0, 20.0, ""});
    horizon.push_back({180.0, 5.0, ""});
    horizon.push_back({270.0, 5.0, ""});
    for (const bool disc : {false, true})
    {
        SCOPED_TRACE(disc ? "disc" : "chart");
        CanvasFrame f(500, 360);
        PlotPanel& p = f.Panel();
        const SkyView view = Prepare(p, AzimuthWindow::FromLimits(0, 360), disc);
        ProfileLayer(view, horizon).Draw(kGrey, kBrown);
        const wxImage image = BufferImage(p);
        SaveBufferPngToLookAt(p, disc ? "skylayers-profile-disc" : "skylayers-profile-chart");
        EXPECT_GT(CountColour(image, Around(p, 45, 10, 3), kBrown), 20);
        EXPECT_EQ(CountColour(image, Around(p, 45, 30, 3), kBrown), 0);
        EXPECT_GT(CountColour(image, Around(p, 225, 2.5, 1), kBrown), 3);
        EXPECT_EQ(CountColour(image, Around(p, 225, 12, 3), kBrown), 0);
    }
}

TEST(SkyLayers, TrackAndTimeLabelsStandAtTheirPoints)
{
    LEOAzElLabels labels;
    labels.rows.push_back({90.0, 30.0, "2020-06-01 12:00:00"});
    for (const bool disc : {false, true})
    {
        SCOPED_TRACE(disc ? "disc" : "chart");
        CanvasFrame f(500, 360);
        PlotPanel& p = f.Panel();
        const SkyView view = Prepare(p, AzimuthWindow::FromLimits(-180, 180), disc);
        const TrackLayer layer(view);
        layer.DrawTrack(Pass(), kRed, 2);
        wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        layer.DrawTimeLabels(labels, font, kBlue);
        const wxImage image = BufferImage(p);
        SaveBufferPngToLookAt(p, disc ? "skylayers-track-disc" : "skylayers-track-chart");
        for (const double az : {70.0, 110.0, -110.0, -70.0})
            EXPECT_GT(CountColour(image, Around(p, az, 30, 2), kRed), 0) << az;
        // Nothing joins the two stretches across the separator.
        EXPECT_EQ(CountColour(image, Around(p, 0, 30, 3), kRed), 0);
        EXPECT_EQ(CountColour(image, Around(p, 180, 30, 3), kRed), 0);
        // The label's diamond mark on its point and its text beside it.
        const wxPoint q = At(p, 90, 30);
        EXPECT_EQ(PixelAt(image, q.x, q.y - p.m_markerSize), kBlue);
        EXPECT_GT(CountColour(image, wxRect(q.x - 80, q.y - 80, 160, 160), kBlue), 40);
    }
}

// The track is one shape for each run of joined points: a stretch above the
// horizon, or on the chart the part of one on either side of its edge.
TEST(SkyLayers, TrackIsOneShapeForEachRunOfJoinedPoints)
{
    std::vector<AzElPoint> across; // over the chart's edge at 180 degrees
    for (double a = 150; a <= 210; a += 2)
        across.push_back({a, 40.0});
    const struct
    {
        const char* name;
        std::vector<AzElPoint> points;
        bool disc;
        size_t shapes;
        std::vector<double> inked; // azimuths drawn at the track's elevation
    } cases[] = {{"two stretches on the chart", Pass(), false, 2, {70, 110, -110, -70}},
                 {"two stretches on the disc", Pass(), true, 2, {70, 110, -110, -70}},
                 {"over the edge of the chart", across, false, 2, {160, 179, -179, -160}},
                 {"over the same azimuths on the disc", across, true, 1, {160, 180, -160}}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        CanvasFrame f(500, 360);
        PlotPanel& p = f.Panel();
        const SkyView view = Prepare(p, AzimuthWindow::FromLimits(-180, 180), k.disc);
        const size_t before = p.ShapesPainted();
        TrackLayer(view).DrawTrack(k.points, kRed, 2);
        EXPECT_EQ(p.ShapesPainted() - before, k.shapes);
        const wxImage image = BufferImage(p);
        const double elevation = k.points.front().elevation;
        for (const double az : k.inked)
            EXPECT_GT(CountColour(image, Around(p, az, elevation, 1), kRed), 0) << az;
    }
}

// The plots' own entry points leave the canvas as they found it too.
TEST_F(PlotTest, PlotElementsLeaveTheCanvasAsTheyFoundIt)
{
    for (const bool zenith : {false, true})
    {
        SCOPED_TRACE(zenith ? "zenith plot" : "horizon plot");
        Prepare(600, 420, zenith);
        AddPass(60, 120, 30);
        AddLabel(90, 30, "2020-06-01 12:00:00");
        AddHorizonPoint(0, 5, "Hill");
        AddHorizonPoint(90, 10, "Tower");
        AddHorizonPoint(180, 5);
        frame->plot.showHorizonLabels = true;
        SetLimits(-90, 90, 10, 80);
        Draw(); // leaves the plot's mapping in place
        PlotPanel& p = Panel();
        const std::vector<std::pair<const char*, std::function<void()>>> elements = {
            {"track", [&] { frame->DrawTrack(); }},
            {"horizon", [&] { frame->DrawHorizon(); }},
            {"horizon labels", [&] { frame->DrawHorizonLabels(); }},
            {"antenna limits", [&] { frame->DrawAntennaLimits(); }},
        };
        for (const auto& [name, draw] : elements)
        {
            SCOPED_TRACE(name);
            const CanvasState before = UnusualState(p);
            draw();
            ExpectSameState(before, CanvasState::Of(p));
            p.SetLogicalFunction(wxCOPY);
        }
    }
}
