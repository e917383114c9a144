// The horizon plot: track, horizon profile, antenna-limit hatching, north
// marks and time labels, checked on the canvas's pixels.
#include "PlotTestUtil.h"

#include "MagneticDeclination.h"
#include "TLETrackSetDlg.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
double SiteDeclination(const MainFrame& f)
{
    CMagneticDeclination model;
    double d = 0, i = 0, t = 0, g = 0;
    CMagneticDeclination::E0000(1, 12, f.site.altitudeKm, f.site.latitude, f.site.longitude, CurrentModelYear(), d, i,
                                t, g);
    return d;
}
} // namespace

TEST_F(PlotTest, HorizonTrackShowsAboveTheHorizonAndUnderTheProfileNot)
{
    Prepare(1000, 700, false);
    AddPass(-170, -100, 30); // open sky
    AddPass(30, 70, 10);     // behind the block of the profile
    // A block 25 degrees high from azimuth 20 to 80.
    AddHorizonPoint(0, 0);
    AddHorizonPoint(20, 0);
    AddHorizonPoint(20, 25);
    AddHorizonPoint(80, 25);
    AddHorizonPoint(80, 0);
    AddHorizonPoint(180, 0);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-horizon-track");

    EXPECT_GT(Count(image, Around(-135, 30, 3), kTrack), 0);
    EXPECT_GT(Count(image, Around(-105, 30, 3), kTrack), 0);
    // The separator: nothing joins the two passes across the sky.
    EXPECT_EQ(Count(image, Between(-95, 5, 25, 35), kTrack), 0);
    // The profile covers the second pass.
    const wxRect behind = Between(33, 5, 67, 15);
    EXPECT_EQ(Count(image, behind, kTrack), 0);
    EXPECT_GT(Count(image, behind, kHorizon), behind.width * behind.height / 2);
    // The grid is drawn over the profile: the line at azimuth 60 is dark,
    // its neighbours brown.
    const wxPoint grid = At(60, 12);
    EXPECT_TRUE(Dark(canvastest::PixelAt(image, grid.x, grid.y)));
    EXPECT_EQ(canvastest::PixelAt(image, grid.x + 4, grid.y), kHorizon);
    EXPECT_EQ(canvastest::PixelAt(image, grid.x - 4, grid.y), kHorizon);

    // "Show Horizon" off: the second pass is seen.
    frame->plot.showHorizon = false;
    const wxImage open = Draw();
    EXPECT_GT(Count(open, behind, kTrack), 0);
    EXPECT_EQ(Count(open, behind, kHorizon), 0);
}

TEST_F(PlotTest, HorizonTrackBreaksWhereTheAzimuthJumps)
{
    Prepare(1000, 700, false);
    // Across azimuth 180: 179.5 then -179.5 (folded from 180.5).
    frame->azElTrack.points = {{178.5, 40}, {179.5, 40}, {180.5, 40}, {181.5, 40}};
    frame->track.hasPoints = true;
    const wxImage image = Draw();
    // No line runs back across the chart at elevation 40.
    EXPECT_EQ(Count(image, Between(-170, 38, 170, 42), kTrack), 0);
    EXPECT_GT(Count(image, Around(179, 40, 2), kTrack), 0);
}

TEST_F(PlotTest, HorizonHatchingOutsideTheAntennaWindowOnly)
{
    Prepare(1000, 700, false);
    const wxImage plain = Draw();
    SetLimits(-60, 60, 10, 70);
    const wxImage hatched = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-horizon-limits");

    struct Case
    {
        double az1, el1, az2, el2;
        bool expectHatch;
    };
    const Case cases[] = {
        {-25, 41, -5, 49, false},   // inside the window
        {25, 21, 55, 29, false},    // inside the window
        {-148, 41, -125, 49, true}, // left of it
        {95, 41, 115, 49, true},    // right of it
        {-25, 2, -5, 8, true},      // below the lower limit
        {-25, 75, -5, 85, true},    // above the upper limit
    };
    for (const Case& c : cases)
    {
        const wxRect box = Between(c.az1, c.el1, c.az2, c.el2);
        const int changed = Changed(plain, hatched, box);
        const int dark = canvastest::CountPixels(hatched, box, Dark);
        SCOPED_TRACE(testing::Message() << c.az1 << "," << c.el1);
        if (c.expectHatch)
        {
            // A cross-diagonal hatch: dark lines, light between them.
            EXPECT_GT(dark, box.width * box.height / 10);
            EXPECT_LT(dark, box.width * box.height * 2 / 3);
        }
        else
            EXPECT_EQ(changed, 0);
    }
}

TEST_F(PlotTest, HorizonWindowLeftOfTheChartHatchesAllOfIt)
{
    Prepare(1000, 700, false);
    frame->plot.azLeft = -100;
    frame->plot.azRight = 100;
    const wxImage plain = Draw();
    SetLimits(-170, -150, 10, 70);
    const wxImage hatched = Draw();
    // Hatched from its left edge to its right edge, at every height.
    for (const wxRect box : {Between(-95, 41, -75, 49), Between(-25, 41, -5, 49), Between(75, 41, 95, 49),
                             Between(-25, 2, -5, 8), Between(-25, 75, -5, 85)})
    {
        SCOPED_TRACE(testing::Message() << box.x << "," << box.y);
        EXPECT_GT(Changed(plain, hatched, box), box.width * box.height / 10);
        EXPECT_GT(canvastest::CountPixels(hatched, box, Dark), box.width * box.height / 10);
        EXPECT_LT(canvastest::CountPixels(hatched, box, Dark), box.width * box.height * 2 / 3);
    }
    // No boundary lines of the elevation limits.
    const wxRect lowerLine = Between(-25, 9, -5, 11);
    EXPECT_LT(canvastest::CountPixels(hatched, lowerLine, Dark), lowerLine.width * lowerLine.height * 2 / 3);
}

TEST_F(PlotTest, HorizonEqualAzimuthLimitsHatchOnlyTheElevationLimits)
{
    Prepare(1000, 700, false);
    const wxImage plain = Draw();
    SetLimits(0, 0, 10, 90);
    const wxImage hatched = Draw();
    const wxRect low = Between(-148, 2, -125, 8);
    const wxRect open = Between(-148, 41, -125, 49);
    EXPECT_GT(canvastest::CountPixels(hatched, low, Dark), low.width * low.height / 10);
    EXPECT_EQ(Changed(plain, hatched, open), 0);
    // The defaults (limits 0, 0, 0, 90) hatch nothing.
    SetLimits(0, 0, 0, 90);
    const wxImage none = Draw();
    EXPECT_EQ(Changed(plain, none, Between(-170, 1, 170, 85)), 0);
}

TEST_F(PlotTest, HorizonWindowAboveTheChartIsHatchedOverItsHeight)
{
    Prepare(1000, 700, false);
    frame->plot.elTop = 60;
    SetLimits(-60, 60, 70, 80);
    const wxImage hatched = Draw();
    const wxRect inside = Between(-25, 21, -5, 29);
    EXPECT_GT(canvastest::CountPixels(hatched, inside, Dark), inside.width * inside.height / 10);
}

TEST_F(PlotTest, HorizonNorthMarksAtZeroAndTheDeclination)
{
    Prepare(1000, 700, false);
    const double d = SiteDeclination(*frame);
    ASSERT_GT(std::fabs(d), 5.0); // Sydney: about 12.8 degrees east
    const wxImage image = Draw();
    EXPECT_GT(Count(image, Between(-0.3, 1, 0.3, 3), kMarks), 0);
    EXPECT_GT(Count(image, Between(d - 0.3, 1, d + 0.3, 3), kMarks), 0);
    EXPECT_EQ(Count(image, Between(d / 2 - 0.5, 0.5, d / 2 + 0.5, 3), kMarks), 0);
    EXPECT_EQ(Count(image, Between(-d - 0.3, 1, -d + 0.3, 3), kMarks), 0);
}

TEST_F(PlotTest, HorizonTimeLabelsAtTheirPoints)
{
    Prepare(1000, 700, false);
    AddPass(-170, -100, 30);
    AddLabel(-135, 30, "2020-06-01 10:00:00");
    AddLabel(-60, 75, "2020-06-01 10:05:00"); // high: hangs below the point
    AddLabel(180, 40, "2020-06-01 10:09:00"); // on the right limit: not drawn
    AddLabel(-20, 0, "2020-06-01 10:12:00");  // on the horizon: not drawn
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-horizon-labels");
    const int m = Panel().m_markerSize;
    const int h = Panel().m_dc->GetCharHeight();

    const wxPoint p = At(-135, 30);
    // The diamond's lower corner (its left and right ones lie on the grid
    // line of elevation 30, drawn later).
    EXPECT_EQ(canvastest::PixelAt(image, p.x, p.y + m), kTimeLabels);
    // The text reads upwards from the point.
    EXPECT_GT(Count(image, wxRect(p.x - h, p.y - 200, 2 * h, 190), kTimeLabels), 20);
    EXPECT_EQ(Count(image, wxRect(p.x - h, p.y + m + 2, 2 * h, 150), kTimeLabels), 0);

    const wxPoint q = At(-60, 75);
    EXPECT_GT(Count(image, wxRect(q.x - h, q.y + m + 2, 2 * h, 150), kTimeLabels), 20);
    EXPECT_EQ(Count(image, wxRect(q.x - h, q.y - 100, 2 * h, 100 - m - 2), kTimeLabels), 0);

    EXPECT_EQ(Count(image, Around(180, 40, 20), kTimeLabels), 0);
    EXPECT_EQ(Count(image, Around(-20, 0, 20), kTimeLabels), 0);

    // Without the switch, neither text nor diamonds.
    frame->plot.showTimeLabels = false;
    const wxImage off = Draw();
    EXPECT_EQ(Count(off, wxRect(0, 0, off.GetWidth(), off.GetHeight()), kTimeLabels), 0);
}

TEST_F(PlotTest, HorizonUnusableAzimuthLimitsGiveTheDefaults)
{
    Prepare(1000, 700, false);
    const wxImage defaults = Draw();
    for (double right : {-180.0, std::nan(""), 1000.0})
    {
        frame->plot.azLeft = -180;
        frame->plot.azRight = right;
        const wxImage image = Draw();
        SCOPED_TRACE(right);
        EXPECT_EQ(Changed(defaults, image, wxRect(0, 0, image.GetWidth(), image.GetHeight())), 0);
    }
}

TEST_F(PlotTest, HorizonLabelsAtTheEndsOfEachRun)
{
    Prepare(1000, 700, false);
    const wxColour green(0, 127, 0);
    frame->plot.colours[ColourHorizonLabels] = green;
    frame->plot.showHorizonLabels = true;
    const char* labels[] = {"A", "A", "B", "B", "B", "C"};
    const double azimuths[] = {-165, -135, -105, -75, -45, -15};
    for (int i = 0; i < 6; ++i)
        AddHorizonPoint(azimuths[i], 10, labels[i]);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-horizon-labels-runs");
    const int h = Panel().m_dc->GetCharHeight();
    const bool labelled[] = {true, true, true, false, true, true};
    for (int i = 0; i < 6; ++i)
    {
        const wxPoint p = At(azimuths[i], 10);
        SCOPED_TRACE(i);
        // The label reads upwards from its point.
        const wxRect above(p.x - h, p.y - 4 * h, 2 * h, 4 * h);
        EXPECT_EQ(Count(image, above, green) > 0, labelled[i]);
    }
    frame->plot.showHorizonLabels = false;
    const wxImage off = Draw();
    EXPECT_EQ(Count(off, wxRect(0, 0, off.GetWidth(), off.GetHeight()), green), 0);
}

TEST_F(PlotTest, InformationLinesStandAtTheLowerLeftInTheirOrder)
{
    for (const bool zenith : {false, true})
    {
        SCOPED_TRACE(zenith ? "zenith plot" : "horizon plot");
        Prepare(1000, 700, zenith);
        frame->tle.name = "ISS (ZARYA)";
        frame->track.SetWindow(TLETrackSetDlg::FromUTCFields(2020, 6, 1, 12, 0, 0), 24.0);
        frame->track.hasPoints = true;
        frame->plot.horizonFile = "/x/profile.txt";
        AddHorizonPoint(0, 0.5);
        AddHorizonPoint(10, 0.5);
        const wxImage image = Draw();
        const std::vector<wxString> lines = {"Time (UTC): 2020-06-01 12:00:00 - 2020-06-02 12:00:00",
                                             "Satellite: ISS (ZARYA)", "Horizon File: profile.txt",
                                             frame->plot.caption};
        PlotPanel& p = Panel();
        p.SetFont(frame->plot.fonts[FontInfoLines]);
        const int h = p.m_dc->GetCharHeight();
        const double rowsPerUnit = (image.GetHeight() - 1) / 100.0;
        const int left = static_cast<int>(std::lround(3.0 * (image.GetWidth() - 1) / (400.0 / 3.0)));
        for (size_t k = 0; k < lines.size(); ++k)
        {
            SCOPED_TRACE(lines[k].utf8_string());
            // Line k stands on page y = 1 + 2k, the text above that point.
            const int baseline = static_cast<int>(std::lround((image.GetHeight() - 1) - (1.0 + 2.0 * k) * rowsPerUnit));
            const wxRect band(0, baseline - h * 3 / 4, static_cast<int>(image.GetWidth() * 0.4), h / 2);
            const wxRect ink = canvastest::InkBox(image, kWhite, band);
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_NEAR(ink.GetLeft(), left, 3);
            EXPECT_NEAR(ink.GetRight() - left, p.TextWidthPixels(lines[k]), 6);
        }
        // Nothing above the last line in that corner (below the chart).
        const int top = static_cast<int>(std::lround((image.GetHeight() - 1) - 9.0 * rowsPerUnit));
        EXPECT_TRUE(canvastest::InkBox(image, kWhite, wxRect(0, top - 3 * h, left + 5, 3 * h - 2)).IsEmpty());

        // Without a track the block starts with the horizon file line.
        frame->track.hasPoints = false;
        frame->azElTrack.Clear();
        const wxImage bare = Draw();
        const int first = static_cast<int>(std::lround((bare.GetHeight() - 1) - rowsPerUnit));
        const wxRect ink =
            canvastest::InkBox(bare, kWhite, wxRect(0, first - h * 3 / 4, static_cast<int>(bare.GetWidth() * 0.4), h / 2));
        p.SetFont(frame->plot.fonts[FontInfoLines]);
        EXPECT_NEAR(ink.GetRight() - left, p.TextWidthPixels("Horizon File: profile.txt"), 6);
    }
}

TEST_F(PlotTest, HorizonProfileOfASouthernSiteWrapsAtPlusMinus180)
{
    Prepare(1000, 700, false);
    ASSERT_LT(frame->site.latitude, 0.0);
    // Stored from 0 to 360: a block 20 degrees high from 170 to 190, which
    // the chart shows on both sides of south, at 170 to 180 and -180 to -170.
    AddHorizonPoint(0, 0);
    AddHorizonPoint(170, 0);
    AddHorizonPoint(170, 20);
    AddHorizonPoint(190, 20);
    AddHorizonPoint(190, 0);
    AddHorizonPoint(360, 0);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-horizon-south-wrap");
    struct Case
    {
        double az, el;
        bool blocked;
    };
    const Case cases[] = {
        {175, 10, true}, {-175, 10, true}, {172, 17, true}, {-172, 17, true},
        {175, 25, false}, {-175, 25, false}, {160, 10, false}, {-160, 10, false}, {0, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.az << "," << c.el);
        const int brown = Count(image, Around(c.az, c.el, 2), kHorizon);
        if (c.blocked)
            EXPECT_GT(brown, 15);
        else
            EXPECT_EQ(brown, 0);
    }
}

TEST_F(PlotTest, HorizonAzimuthWindowsShowTheSkyBetweenTheirLimits)
{
    // One scene in every window: a pass at elevation 30 from azimuth 100
    // through south to 260, a time label at 185, profile blocks from 140 to
    // 160 and from 182 to 188, and an antenna turning from 120 to 175. The
    // probes name chart azimuths: where the window puts what is drawn.
    struct Number
    {
        double at;
        const char* text;
    };
    struct Case
    {
        const char* name;
        double left, right;
        bool north; // the site's hemisphere
        std::vector<double> track, noTrack;
        double label;
        std::vector<double> profile, noProfile;
        std::vector<double> hatched, open, boundaries;
        std::vector<Number> numbers;
    };
    const Case cases[] = {
        {"-180 to 180, north", -180, 180, true, {150, -175}, {0, -90}, -175, {150, -175}, {0}, {0, -150}, {150},
         {120, 175}, {{-180, "-180"}, {0, "0"}, {180, "180"}}},
        {"-180 to 180, south", -180, 180, false, {150, -175}, {0, -90}, -175, {150, -175}, {0}, {0, -150}, {150},
         {120, 175}, {{-180, "-180"}, {0, "0"}, {180, "180"}}},
        {"170 to -170, north", 170, -170, true, {172, 185}, {}, 185, {185}, {172}, {180}, {172}, {175},
         {{170, "170"}, {180, "180"}, {190, "-170"}}},
        {"170 to -170, south", 170, -170, false, {172, 185}, {}, 185, {185}, {172}, {180}, {172}, {175},
         {{170, "170"}, {180, "180"}, {190, "-170"}}},
        {"170 to 190, north", 170, 190, true, {172, 185}, {}, 185, {185}, {172}, {180}, {172}, {175},
         {{170, "170"}, {180, "180"}, {190, "190"}}},
        {"90 to -90, north", 90, -90, true, {150, 185, 250}, {95}, 185, {150, 185}, {120, 220}, {100, 220}, {150},
         {120, 175}, {{90, "90"}, {180, "180"}, {240, "-120"}, {270, "-90"}}},
        {"90 to -90, south", 90, -90, false, {150, 185, 250}, {95}, 185, {150, 185}, {120, 220}, {100, 220}, {150},
         {120, 175}, {{90, "90"}, {180, "180"}, {240, "-120"}, {270, "-90"}}},
        {"0 to 360, north", 0, 360, true, {150, 185, 250}, {50, 300}, 185, {150, 185}, {100, 250}, {60, 300}, {150},
         {120, 175}, {{0, "0"}, {180, "180"}, {270, "270"}, {360, "360"}}},
        {"0 to 360, south", 0, 360, false, {150, 185, 250}, {50, 300}, 185, {150, 185}, {100, 250}, {60, 300}, {150},
         {120, 175}, {{0, "0"}, {180, "180"}, {270, "270"}, {360, "360"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare(1000, 700, false);
        SetLatitude(c.north ? 40.0 : -34.0);
        frame->plot.azLeft = c.left;
        frame->plot.azRight = c.right;
        AddPass(100, 180, 30);
        for (double a = 180.5; a <= 260.0; a += 0.5)
            frame->azElTrack.points.push_back(AzElPoint{a - 360.0, 30});
        AddLabel(-175, 30, "2020-06-01 10:00:00");
        for (const auto& [az, el] : std::vector<std::pair<double, double>>{
                 {0, 0}, {140, 0}, {140, 20}, {160, 20}, {160, 0}, {182, 0}, {182, 12}, {188, 12}, {188, 0}, {360, 0}})
            AddHorizonPoint(az, el);
        const wxImage plain = Draw();
        SetLimits(120, 175, 5, 80);
        const wxImage image = Draw();
        // The stored limits stay as entered.
        EXPECT_EQ(frame->plot.azLeft, c.left);
        EXPECT_EQ(frame->plot.azRight, c.right);

        // Track, label and profile as drawn without the hatching.
        for (double az : c.track)
            EXPECT_GT(Count(plain, Around(az, 30, 3), kTrack), 0) << "track at " << az;
        for (double az : c.noTrack)
            EXPECT_EQ(Count(plain, Around(az, 30, 3), kTrack), 0) << "no track at " << az;

        // The label's diamond below its point and its text reading upwards.
        const wxPoint p = At(c.label, 30);
        const int h = Panel().m_dc->GetCharHeight();
        EXPECT_EQ(canvastest::PixelAt(plain, p.x, p.y + Panel().m_markerSize), kTimeLabels);
        EXPECT_GT(Count(plain, wxRect(p.x - h, p.y - 200, 2 * h, 190), kTimeLabels), 20);

        for (double az : c.profile)
            EXPECT_GT(Count(plain, Around(az, 7, 2), kHorizon), 0) << "profile at " << az;
        for (double az : c.noProfile)
            EXPECT_EQ(Count(plain, Around(az, 7, 2), kHorizon), 0) << "no profile at " << az;

        for (double az : c.hatched)
        {
            const wxRect box = Between(az - 2, 42, az + 2, 48);
            EXPECT_GT(Changed(plain, image, box), box.width * box.height / 10) << "hatched at " << az;
        }
        for (double az : c.open)
            EXPECT_EQ(Changed(plain, image, Between(az - 2, 42, az + 2, 48)), 0) << "open at " << az;
        // A boundary line: a column of changed pixels from 51 to 59 degrees.
        for (double az : c.boundaries)
            EXPECT_TRUE(ChangedColumn(plain, image, az, 51, 59)) << "boundary at " << az;

        // Axis numbers: each reads downwards from below the chart, as long
        // as its text.
        Panel().SetFont(frame->plot.fonts[FontAxisNumbers]);
        for (const Number& n : c.numbers)
        {
            const int x = At(n.at, 0).x, row = At(n.at, 0).y + 2;
            const int fh = Panel().m_dc->GetCharHeight();
            const wxRect ink = canvastest::InkBox(image, kWhite, wxRect(x - fh / 2, row, fh, 40));
            EXPECT_NEAR(ink.height, Panel().TextWidthPixels(n.text), 3) << "number " << n.text << " at " << n.at;
        }
        canvastest::SaveBufferPng(Panel(), wxString::Format("plots-horizon-window-%d", static_cast<int>(&c - cases)));
    }
}

TEST_F(PlotTest, HorizonDefaultChartShowsTheProfileRoundTheWholeSkyAtEitherHemisphere)
{
    // The chart from -180 to 180 shows a profile point above 180 one turn
    // lower, north of the equator as south of it.
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> profile;
        std::vector<double> terrain, sky; // chart azimuths probed at elevation 7
        bool passHidden;                  // the pass at 230 to 250
    };
    const Case cases[] = {
        {"a building from 200 to 260", {{200, 0}, {200, 15}, {260, 15}, {260, 0}}, {-155, -130, -105},
         {-170, -95, 0, 90, 130, 170}, true},
        {"the whole circle from 0 to 360", {{0, 10}, {360, 10}}, {-175, -130, -90, -5, 5, 90, 130, 175}, {}, true},
        {"a block from 170 to 190 listed 0 to 360", {{0, 0}, {170, 0}, {170, 20}, {190, 20}, {190, 0}, {360, 0}},
         {175, -175}, {160, -160, -90, 0, 90}, false},
    };
    for (const double latitude : {47.26, -47.26})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << " at latitude " << latitude);
            Prepare(1000, 700, false);
            SetLatitude(latitude);
            // A pass low in the west, at 230 to 250 (folded as the track is).
            AddPass(-130, -110, 7);
            for (const auto& [az, el] : c.profile)
                AddHorizonPoint(az, el);
            const wxImage image = Draw();
            for (const double az : c.terrain)
                EXPECT_GT(Count(image, Around(az, 7, 2), kHorizon), 15) << "terrain at " << az;
            for (const double az : c.sky)
                EXPECT_EQ(Count(image, Around(az, 7, 2), kHorizon), 0) << "sky at " << az;
            // The pass shows only where no terrain stands in front of it.
            EXPECT_EQ(Count(image, Around(-120, 7, 2), kTrack) > 0, !c.passHidden);
        }

    // A label stands at its point's place on the chart: 230 at -130.
    for (const double latitude : {47.26, -47.26})
    {
        SCOPED_TRACE(latitude);
        Prepare(1000, 700, false);
        SetLatitude(latitude);
        const wxColour green(0, 127, 0);
        frame->plot.colours[ColourHorizonLabels] = green;
        frame->plot.showHorizonLabels = true;
        AddHorizonPoint(200, 0);
        AddHorizonPoint(230, 15, "Hill");
        AddHorizonPoint(260, 0);
        const wxImage image = Draw();
        const wxPoint p = At(-130, 15);
        const int h = Panel().m_dc->GetCharHeight();
        EXPECT_GT(Count(image, wxRect(p.x - h, p.y - 4 * h, 2 * h, 4 * h), green), 0);
    }
}

TEST_F(PlotTest, HorizonDefaultChartOpensTheAntennaWindowFromLeftEastwardToRight)
{
    // The antenna turns from its left limit eastward to its right one; the
    // chart from -180 to 180 shows that stretch open wherever it lies,
    // across 180 too, north of the equator as south of it.
    struct Case
    {
        const char* name;
        double left, right, lower, upper;
        std::vector<double> open, hatched, boundaries; // chart azimuths
    };
    const Case cases[] = {
        // (Both limits lie on grid lines, which are drawn over the boundary
        // lines.)
        {"120 to 300 across south", 120, 300, 0, 90, {-178, -150, -100, -65, 125, 150, 178}, {-55, 0, 60, 115}, {}},
        {"125 to 295 across south", 125, 295, 0, 90, {-178, -100, -70, 130, 178}, {-60, 0, 120}, {-65, 125}},
        {"120 to 300, elevation 10 to 80", 120, 300, 10, 80, {-175, -100, 125, 175}, {-55, 0, 115}, {}},
        {"-50 to 50 across north", -50, 50, 0, 90, {-45, 0, 45}, {-178, -55, 55, 178}, {-50, 50}},
        {"-100 to 100", -100, 100, 10, 80, {-95, 0, 95}, {-175, -105, 105, 175}, {-100, 100}},
        {"40 to 140", 40, 140, 0, 90, {45, 90, 135}, {-175, -90, 0, 35, 145, 175}, {40, 140}},
        {"200 to 260 in the west", 200, 260, 0, 90, {-155, -130, -105}, {-175, -95, 0, 90, 175}, {-160, -100}},
        {"-160 to -100 in the west", -160, -100, 0, 90, {-155, -130, -105}, {-175, -95, 0, 90, 175}, {-160, -100}},
    };
    for (const Case& c : cases)
    {
        wxImage north;
        for (const double latitude : {47.26, -47.26})
        {
            SCOPED_TRACE(testing::Message() << c.name << " at latitude " << latitude);
            Prepare(1000, 700, false);
            SetLatitude(latitude);
            const wxImage plain = Draw();
            SetLimits(c.left, c.right, c.lower, c.upper);
            const wxImage image = Draw();
            // The same chart at either hemisphere (above the north marks,
            // which stand at the site's own declination).
            if (north.IsOk())
                EXPECT_EQ(Changed(north, image, Between(-180, 8, 180, 90)), 0);
            else
                north = image;
            auto changedAround = [&](double az, double el)
            {
                const wxRect box = Between(az - 2, el - 3, az + 2, el + 3);
                return std::make_pair(Changed(plain, image, box), box.width * box.height);
            };
            for (const double az : c.open)
            {
                EXPECT_EQ(changedAround(az, 45).first, 0) << "open at " << az;
                // Over the open stretch the elevation limits are hatched.
                for (const double el : {5.0, 85.0})
                {
                    const auto [changed, area] = changedAround(az, el);
                    const bool blocked = el < c.lower || el > c.upper;
                    if (blocked)
                        EXPECT_GT(changed, area / 10) << "hatched at " << az << "," << el;
                    else
                        EXPECT_EQ(changed, 0) << "open at " << az << "," << el;
                }
            }
            for (const double az : c.hatched)
            {
                const auto [changed, area] = changedAround(az, 45);
                EXPECT_GT(changed, area / 10) << "hatched at " << az;
            }
            for (const double az : c.boundaries)
                EXPECT_TRUE(ChangedColumn(plain, image, az, 51, 59)) << "boundary at " << az;
        }
    }
}

// One test for each hemisphere and chart window, so that they run at once.
class PlotSiteAndWindow : public PlotTest,
                          public testing::WithParamInterface<std::tuple<double, std::pair<double, double>>>
{
};

TEST_P(PlotSiteAndWindow, HorizonAntennaTurningWholeTurnsReachesEveryAzimuth)
{
    // Azimuth limits a whole number of turns apart leave every azimuth open,
    // in every window at either hemisphere: only the elevation limits are
    // hatched, across the whole chart.
    struct Limits
    {
        double left, right;
    };
    const Limits limits[] = {{-180, 180}, {0, 360}, {180, -180}, {-90, 630}, {10, 370 + 5e-10}};
    const std::pair<double, double> elevations[] = {{0, 90}, {10, 80}};
    const double latitude = std::get<0>(GetParam());
    const auto [chartLeft, chartRight] = std::get<1>(GetParam());
    for (const Limits& l : limits)
        for (const auto& [lower, upper] : elevations)
        {
            SCOPED_TRACE(testing::Message() << l.left << " to " << l.right << ", " << lower << " to " << upper
                                            << " in " << chartLeft << " to " << chartRight << " at latitude "
                                            << latitude);
            Prepare(1000, 700, false);
            SetLatitude(latitude);
            frame->plot.azLeft = chartLeft;
            frame->plot.azRight = chartRight;
            const wxImage plain = Draw();
            SetLimits(l.left, l.right, lower, upper);
            const wxImage image = Draw();
            const double from = Panel().m_xWorldMin, to = Panel().m_xWorldMax;
            for (const double az : {from + 3, from + (to - from) / 4, (from + to) / 2, to - 3})
            {
                const wxRect open = Between(az - 2, 42, az + 2, 48);
                EXPECT_EQ(Changed(plain, image, open), 0) << "open at " << az;
                for (const double el : {5.0, 85.0})
                {
                    const wxRect box = Between(az - 2, el - 3, az + 2, el + 3);
                    const int changed = Changed(plain, image, box);
                    if (el < lower || el > upper)
                        EXPECT_GT(changed, box.width * box.height / 10) << "hatched at " << az << "," << el;
                    else
                        EXPECT_EQ(changed, 0) << "open at " << az << "," << el;
                }
            }
            if (lower == 0 && upper == 90)
            {
                EXPECT_EQ(Changed(plain, image, Between(from, 0, to, 90)), 0);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(NorthAndSouthInEveryWindow, PlotSiteAndWindow,
                         testing::Combine(testing::Values(40.0, -34.0),
                                          testing::Values(std::make_pair(-180.0, 180.0), std::make_pair(0.0, 360.0),
                                                          std::make_pair(170.0, -170.0), std::make_pair(90.0, -90.0))));
