// The zenith plot: sky disc, track, horizon profile, antenna-limit hatching,
// north marks and time labels, checked on the canvas's pixels.
#include "PlotTestUtil.h"

#include "MagneticDeclination.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>


TEST_F(PlotTest, ZenithDiscIsRoundAndCentredInItsRectangle)
{
    for (const wxSize size : {wxSize(1000, 700), wxSize(700, 1000)})
    {
        Prepare(size.x, size.y, true);
        const wxImage image = Draw();
        SCOPED_TRACE(size.x);
        // The chart rectangle: page x 40 to 125, y 4 to 89 of 133.333 x 100.
        const double sx = (size.x - 1) / (400.0 / 3.0), sy = (size.y - 1) / 100.0;
        const int left = static_cast<int>(std::floor(40 * sx + 0.5)), right = static_cast<int>(std::floor(125 * sx + 0.5));
        const int top = static_cast<int>(std::floor((size.y - 1) - 89 * sy + 0.5));
        const int bottom = static_cast<int>(std::floor((size.y - 1) - 4 * sy + 0.5));
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        const int r = std::min(right - left, bottom - top) / 2;
        EXPECT_EQ(Panel().m_polarCentreX, cx);
        EXPECT_EQ(Panel().m_polarCentreY, cy);
        EXPECT_EQ(Panel().m_polarRadius, r);
        // Sky colour inside the rim in all four directions, white outside
        // (beside the azimuth numbers, which stand right at the rim).
        for (const wxPoint d : {wxPoint(1, 0), wxPoint(-1, 0), wxPoint(0, 1), wxPoint(0, -1)})
        {
            EXPECT_EQ(canvastest::PixelAt(image, cx + d.x * (r - 6) + d.y * 3, cy + d.y * (r - 6) + d.x * 3), kSky);
            EXPECT_EQ(canvastest::PixelAt(image, cx + d.x * (r + 3) + d.y * 12, cy + d.y * (r + 3) + d.x * 12), kWhite);
        }
        // North at the bottom, east at the right.
        EXPECT_EQ(At(0, 0), wxPoint(cx, cy + r));
        EXPECT_EQ(At(90, 0), wxPoint(cx + r, cy));
    }
}

TEST_F(PlotTest, ZenithTrackAndProfile)
{
    Prepare(1000, 700, true);
    AddPass(100, 160, 30);
    AddPass(30, 70, 10);
    AddHorizonPoint(0, 0);
    AddHorizonPoint(20, 0);
    AddHorizonPoint(20, 25);
    AddHorizonPoint(80, 25);
    AddHorizonPoint(80, 0);
    AddHorizonPoint(360, 0);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-zenith-track");
    EXPECT_GT(Count(image, Around(125, 30, 3), kTrack), 0);
    // The profile covers the second pass.
    EXPECT_EQ(Count(image, Around(52, 10, 10), kTrack), 0);
    EXPECT_GT(Count(image, Around(52, 10, 10), kHorizon), 100);
    // Sky elsewhere at that height.
    EXPECT_EQ(canvastest::PixelAt(image, At(255, 15).x, At(255, 15).y), kSky);

    frame->plot.showHorizon = false;
    const wxImage open = Draw();
    EXPECT_GT(Count(open, Around(52, 10, 10), kTrack), 0);
}

TEST_F(PlotTest, ZenithProfileCoversTheSkyUnderItsOwnSpanOnly)
{
    struct Probe
    {
        double az, el;
        bool terrain;
    };
    struct Case
    {
        const char* name;
        const char* picture;
        std::vector<std::pair<double, double>> profile;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"trees to the south-east, 90 to 180", "plots-zenith-profile-part",
         {{90, 20}, {180, 20}},
         {{135, 5, true}, {135, 15, true}, {95, 5, true}, {175, 15, true}, {135, 35, false}, {270, 5, false},
          {270, 45, false}, {45, 5, false}, {225, 15, false}, {45, 85, false}}},
        {"two segments, 20 to 60 and 200 to 240", "plots-zenith-profile-segments",
         {{20, 0}, {20, 15}, {60, 15}, {60, 0}, {200, 0}, {200, 12}, {240, 12}, {240, 0}},
         {{40, 5, true}, {40, 13, true}, {220, 5, true}, {220, 15, false},
          {220, 25, false}, {125, 5, false}, {300, 5, false}, {40, 25, false}, {45, 85, false}}},
        {"the whole circle from -180 to 180", "plots-zenith-profile-round",
         {{-180, 20}, {180, 20}},
         {{5, 5, true}, {95, 15, true}, {185, 5, true}, {275, 15, true}, {5, 35, false}, {135, 45, false},
          {225, 65, false}, {45, 85, false}}},
        {"one point at 100", "plots-zenith-profile-point",
         {{100, 20}},
         {{95, 5, false}, {105, 15, false}, {280, 5, false}, {45, 85, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Prepare(1000, 700, true);
        AddPass(100, 300, 5);
        for (const auto& point : c.profile)
            AddHorizonPoint(point.first, point.second);
        const wxImage image = Draw();
        canvastest::SaveBufferPng(Panel(), c.picture);
        for (const Probe& probe : c.probes)
        {
            SCOPED_TRACE(testing::Message() << probe.az << "," << probe.el);
            const wxRect box = Around(probe.az, probe.el, 3);
            if (probe.terrain)
            {
                EXPECT_GT(Count(image, box, kHorizon), 30);
                EXPECT_EQ(Count(image, box, kSky), 0);
            }
            else
            {
                EXPECT_GT(Count(image, box, kSky), 10);
                EXPECT_EQ(Count(image, box, kHorizon), 0);
            }
            // The pass at elevation 5 shows in the open sky, not behind the
            // terrain.
            if (probe.el == 5 && probe.az >= 100 && probe.az <= 300)
            {
                EXPECT_EQ(Count(image, box, kTrack) > 0, !probe.terrain);
            }
        }
    }
}

namespace
{
// A horizon profile listed round the circle, or over part of it.
struct RoundCase
{
    const char* name;
    std::vector<double> azimuths;
    bool closed; // whole, else drawn over its own span only
};

std::vector<double> Every(double first, double step, double last)
{
    std::vector<double> azimuths;
    for (double a = first; a <= last + 1e-9; a += step)
        azimuths.push_back(a);
    return azimuths;
}

const std::vector<RoundCase>& RoundCases()
{
    static const std::vector<RoundCase> cases = [] {
        std::vector<double> lastStepWider = Every(0, 10, 320);
        lastStepWider.push_back(340); // a gap of 20 as wide as the last step
        return std::vector<RoundCase>{
            {"0 to 350 every 10", Every(0, 10, 350), true},
            {"0 to 359 every 1", Every(0, 1, 359), true},
            {"0 to 330 every 30", Every(0, 30, 330), true},
            {"-180 to 170 every 10", Every(-180, 10, 170), true},
            {"5 to 355 every 10", Every(5, 10, 355), true},
            {"0 to 320 every 10 and 340", lastStepWider, true},
            // Gaps wider than the steps, and fewer than three azimuths.
            {"0 to 340 every 10", Every(0, 10, 340), false},
            {"90, 135 and 180", {90, 135, 180}, false},
            {"0 and 180", {0, 180}, false},
            {"100 alone", {100}, false},
        };
    }();
    return cases;
}

// Each profile at each latitude is a test of its own, so that they can run
// at once: (the profile's place in RoundCases, the latitude).
class RoundProfile : public PlotTest, public testing::WithParamInterface<std::tuple<std::size_t, double>>
{
};

std::string RoundProfileName(const testing::TestParamInfo<RoundProfile::ParamType>& info)
{
    return "Profile" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) > 0 ? "North" : "South");
}
} // namespace

TEST_P(RoundProfile, ProfileListedRoundTheCircleShortOfItsStartIsClosed)
{
    // A profile listed round the whole circle that stops a step short of its
    // first point one turn on (one point a degree from 0 to 359, every 10
    // from 0 to 350) runs on from its last point to that one: drawn as the
    // same profile with its first point again one turn on, on the sky disc
    // and on the horizon chart in every window, at either hemisphere. Any
    // other profile covers only the sky under its own span.
    const RoundCase& c = RoundCases()[std::get<0>(GetParam())];
    const double latitude = std::get<1>(GetParam());
    auto elevation = [](double azimuth) { return 8.0 + 4.0 * std::sin(3.0 * azimuth * M_PI / 180.0); };
    const std::pair<double, double> windows[] = {{-180, 180}, {0, 360}, {170, -170}, {90, -90}};
    for (int view = 0; view <= 4; ++view)
    {
        const bool zenith = view == 4;
        const auto [chartLeft, chartRight] = windows[zenith ? 0 : view];
        SCOPED_TRACE(testing::Message() << c.name << " at latitude " << latitude << " on "
                                        << (zenith ? wxString("the sky disc")
                                                   : wxString::Format("the chart %g to %g", chartLeft,
                                                                      chartRight)));
        Prepare(1000, 700, zenith);
        SetLatitude(latitude);
        frame->plot.azLeft = chartLeft;
        frame->plot.azRight = chartRight;
        for (const double a : c.azimuths)
            AddHorizonPoint(a, elevation(a));
        const wxImage open = Draw();
        const double first = c.azimuths.front(), last = c.azimuths.back();
        AddHorizonPoint(first + 360.0, elevation(first));
        const wxImage closed = Draw();
        const wxRect all(0, 0, closed.GetWidth(), closed.GetHeight());
        const int terrain = Count(closed, all, kHorizon);
        if (c.closed)
        {
            EXPECT_NEAR(Count(open, all, kHorizon), terrain, terrain / 100.0);
        }
        // The terrain across the gap, low down in its middle.
        const double gap = first + 360.0 - last, middle = last + gap / 2.0;
        std::vector<wxRect> boxes;
        if (zenith)
            boxes.push_back(Around(middle, 2, 1));
        for (const double at : zenith ? std::vector<double>{}
                                      : AzimuthWindow::FromLimits(chartLeft, chartRight).Places(middle))
            boxes.push_back(Between(at - gap / 4.0, 1, at + gap / 4.0, 3));
        for (const wxRect& box : boxes)
        {
            SCOPED_TRACE(testing::Message() << "gap at " << box.x << "," << box.y);
            EXPECT_GT(Count(closed, box, kHorizon), 0);
            if (c.closed)
                EXPECT_EQ(Count(open, box, kHorizon), Count(closed, box, kHorizon));
            else
                EXPECT_EQ(Count(open, box, kHorizon), 0);
        }
        if (zenith || (chartLeft == -180 && chartRight == 180))
        {
            EXPECT_FALSE(boxes.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, RoundProfile,
                         testing::Combine(testing::Range(std::size_t{0}, RoundCases().size()),
                                          testing::Values(47.26, -47.26)),
                         RoundProfileName);

TEST_F(PlotTest, ZenithHatchingOutsideTheAntennaWindowOnly)
{
    Prepare(1000, 700, true);
    const wxImage plain = Draw();
    SetLimits(-90, 90, 10, 80); // the northern half between 10 and 80
    const wxImage hatched = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-zenith-limits");
    struct Case
    {
        double az, el;
        bool expectHatch;
    };
    const Case cases[] = {
        {5, 45, false},  {355, 35, false}, {315, 55, false}, {45, 25, false},
        {185, 45, true}, {135, 35, true},  {225, 55, true},  // the southern half
        {200, 86, true},                                    // above the upper limit
        {5, 5, true},                                       // below the lower limit
    };
    for (const Case& c : cases)
    {
        const wxRect box = Around(c.az, c.el, 4);
        SCOPED_TRACE(testing::Message() << c.az << "," << c.el);
        if (c.expectHatch)
            EXPECT_GT(Changed(plain, hatched, box), 5);
        else
            EXPECT_EQ(Changed(plain, hatched, box), 0);
    }
    // The defaults (0, 0, 0, 90) hatch the whole disc.
    SetLimits(0, 0, 0, 90);
    const wxImage all = Draw();
    EXPECT_GT(Changed(plain, all, Around(5, 45, 4)), 5);
    EXPECT_GT(Changed(plain, all, Around(185, 45, 4)), 5);
}

TEST_F(PlotTest, ZenithHugeLimitsAndProfileAzimuthsStayBounded)
{
    Prepare(600, 400, true);
    // Huge azimuths are taken by whole turns, for the antenna limits and the
    // profile alike: 1e12 - 200 is 80, 1e12 is 280, 1e9 is 280, -3e9 is 240
    // and 5e15 is 320 degrees. (The information block shows the limits as
    // set, so only the sky disc is compared.)
    SetLimits(1e12 - 200, 1e12, 10, 80);
    AddHorizonPoint(1e9, 10);
    AddHorizonPoint(-3e9, 20);
    AddHorizonPoint(5e15, 5);
    const wxImage huge = Draw();
    const int cx = Panel().m_polarCentreX, cy = Panel().m_polarCentreY, r = Panel().m_polarRadius;
    // Pixels that differ inside the rim (the long limits text reaches the
    // square around the disc).
    auto changedInDisc = [&](const wxImage& a, const wxImage& b) {
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= (r - 2) * (r - 2) &&
                    canvastest::PixelAt(a, x, y) != canvastest::PixelAt(b, x, y))
                    ++n;
        return n;
    };
    frame->horizon.clear();
    SetLimits(80, 280, 10, 80);
    AddHorizonPoint(280, 10);
    AddHorizonPoint(240, 20);
    AddHorizonPoint(320, 5);
    const wxImage reduced = Draw();
    EXPECT_EQ(changedInDisc(huge, reduced), 0);
    // Limits a turn or more apart, however far, leave every azimuth open.
    SetLimits(-1e9, 1e12, 10, 80);
    const wxImage farApart = Draw();
    SetLimits(0, 360, 10, 80);
    EXPECT_EQ(changedInDisc(farApart, Draw()), 0);
    SetLimits(80, 280, 10, 80);
    // The profile is there, under its highest point; the window between the
    // limits (80 round to 280, through south) is open.
    EXPECT_GT(Count(huge, Around(250, 8, 2), kHorizon), 0);
    EXPECT_EQ(Count(huge, Around(250, 40, 3), kHorizon), 0);
    EXPECT_GT(Count(huge, Around(165, 50, 3), kSky), 30);
    EXPECT_GT(canvastest::CountPixels(huge, Around(0, 45, 6), Dark), 10);

    // The horizon plot takes the huge values by whole turns too: the chart
    // with the huge limits and profile is the one with the reduced ones (the
    // antenna turning from 80 through south to 280, open from -180 to -80
    // and from 80 to 180), and the profile stays below its highest point.
    frame->plot.zenithView = false;
    frame->horizon.clear();
    frame->plot.antennaLimits = false;
    const wxImage chartPlain = Draw();
    const wxRect inner = Between(-175, 0, 175, 90);
    SetLimits(80, 280, 10, 80);
    const wxImage chartReduced = Draw();
    SetLimits(1e12 - 200, 1e12, 10, 80);
    const wxImage chartHuge = Draw();
    EXPECT_EQ(Changed(chartReduced, chartHuge, inner), 0);
    for (const double az : {-130.0, 130.0})
        EXPECT_EQ(Changed(chartPlain, chartHuge, Between(az - 2, 40, az + 2, 50)), 0) << "open at " << az;
    for (const double az : {-40.0, 0.0, 40.0})
        EXPECT_GT(Changed(chartPlain, chartHuge, Between(az - 2, 40, az + 2, 50)), 20) << "hatched at " << az;
    AddHorizonPoint(1e9, 10);
    AddHorizonPoint(-3e9, 20);
    AddHorizonPoint(5e15, 5);
    const wxImage chartProfile = Draw();
    frame->horizon.clear();
    AddHorizonPoint(280, 10);
    AddHorizonPoint(240, 20);
    AddHorizonPoint(320, 5);
    EXPECT_EQ(Changed(Draw(), chartProfile, inner), 0);
    EXPECT_EQ(Changed(chartHuge, chartProfile, Between(-175, 25, 175, 78)), 0);
    EXPECT_GT(Count(chartProfile, Around(-110, 12, 2), kHorizon), 15);
}

TEST_F(PlotTest, ZenithNorthMarksAtZeroAndTheDeclination)
{
    Prepare(1000, 700, true);
    CMagneticDeclination model;
    double d = 0, i = 0, t = 0, g = 0;
    CMagneticDeclination::E0000(1, 12, 0, frame->site.latitude, frame->site.longitude, CurrentModelYear(), d, i, t, g);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-zenith-marks");
    EXPECT_GT(Count(image, Around(0, 1.5, 2), kMarks), 0);
    EXPECT_GT(Count(image, Around(d, 1.5, 2), kMarks), 0);
    EXPECT_EQ(Count(image, Around(d / 2, 1.5, 2), kMarks), 0);
    EXPECT_EQ(Count(image, Around(-d, 1.5, 2), kMarks), 0);
}

TEST_F(PlotTest, ZenithTimeLabelsToTheRightOfTheirPoints)
{
    Prepare(1000, 700, true);
    AddPass(100, 160, 30);
    AddLabel(125, 30, "2020-06-01 10:00:00");
    AddLabel(180, 50, "2020-06-01 10:03:00"); // equal to the right axis limit
    const wxImage image = Draw();
    const int m = Panel().m_markerSize;
    const int h = Panel().m_dc->GetCharHeight();
    const wxPoint p = At(125, 30);
    EXPECT_EQ(canvastest::PixelAt(image, p.x, p.y - m), kTimeLabels);
    EXPECT_EQ(canvastest::PixelAt(image, p.x, p.y + m), kTimeLabels);
    EXPECT_GT(Count(image, wxRect(p.x + m + 2, p.y - h / 2, 150, h), kTimeLabels), 20);
    EXPECT_EQ(Count(image, wxRect(p.x - 150, p.y - h / 2, 150 - m - 2, h), kTimeLabels), 0);
    EXPECT_EQ(Count(image, Around(180, 50, 20), kTimeLabels), 0);
}

TEST_F(PlotTest, ZenithAntennaTurningWholeTurnsReachesEveryAzimuth)
{
    // Azimuth limits a whole number of turns apart leave every azimuth open:
    // no sector is hatched, only the disc above the upper limit and the ring
    // below the lower one.
    struct Limits
    {
        double left, right;
    };
    const Limits limits[] = {{-180, 180}, {0, 360}, {180, -180}, {-90, 630}, {10, 370 + 5e-10}};
    const std::pair<double, double> elevations[] = {{0, 90}, {10, 80}};
    for (const double latitude : {40.0, -34.0})
        for (const Limits& l : limits)
            for (const auto& [lower, upper] : elevations)
            {
                SCOPED_TRACE(testing::Message() << l.left << " to " << l.right << ", " << lower << " to " << upper
                                                << " at latitude " << latitude);
                Prepare(1000, 700, true);
                SetLatitude(latitude);
                const wxImage plain = Draw();
                SetLimits(l.left, l.right, lower, upper);
                const wxImage image = Draw();
                for (double az = 5; az < 360; az += 45)
                    EXPECT_TRUE(OpenOnlyBetweenElevations(plain, image, az, lower, upper)) << "open at " << az;
            }
}
