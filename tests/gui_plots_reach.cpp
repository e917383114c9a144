// An antenna whose azimuth limits lie a turn or more apart reaches every
// azimuth: neither plot hatches any sky between its elevation limits, in any
// chart window, at either hemisphere.
#include "PlotTestUtil.h"

namespace
{
struct Limits
{
    double left, right;
};

struct View
{
    bool zenith;
    double azLeft, azRight; // the chart's window as entered
    const char* name;
};

const Limits kLimits[] = {{0, 450}, {-200, 200}, {90, 540}, {0, 360.5}};
const View kViews[] = {{false, -180, 180, "chart -180..180"}, {false, 0, 360, "chart 0..360"},
                       {false, 170, -170, "chart 170..-170"}, {false, 90, -90, "chart 90..-90"},
                       {true, -180, 180, "zenith plot"}};
} // namespace

class AntennaReach : public PlotTest, public testing::WithParamInterface<Limits>
{
};

TEST_P(AntennaReach, LimitsATurnOrMoreApartHatchOnlyOutsideTheElevations)
{
    const Limits l = GetParam();
    const std::pair<double, double> elevations[] = {{0, 90}, {10, 80}};
    for (const View& view : kViews)
        for (const double latitude : {40.0, -34.0})
            for (const auto& [lower, upper] : elevations)
            {
                SCOPED_TRACE(testing::Message() << l.left << " to " << l.right << ", " << lower << " to " << upper
                                                << " at latitude " << latitude << ", " << view.name);
                Prepare(800, 560, view.zenith);
                SetLatitude(latitude);
                frame->plot.azLeft = view.azLeft;
                frame->plot.azRight = view.azRight;
                const wxImage plain = Draw();
                SetLimits(l.left, l.right, lower, upper);
                const wxImage image = Draw();
                // 18 azimuths across the chart (round the disc).
                const double from = view.zenith ? 0.0 : view.azLeft;
                const double span = view.zenith ? 360.0 : (view.azRight > view.azLeft ? 0.0 : 360.0) + view.azRight - view.azLeft;
                int hatched = 0;
                for (int k = 0; k < 18; ++k)
                {
                    const double az = from + span * (k + 0.5) / 18.0;
                    if (!OpenOnlyBetweenElevations(plain, image, az, lower, upper))
                        ++hatched;
                }
                EXPECT_EQ(hatched, 0) << "of 18 azimuths at 45 degrees";
            }
}

INSTANTIATE_TEST_SUITE_P(Limits, AntennaReach, testing::ValuesIn(kLimits));

// Limits less than a turn apart keep their hatching: 0 to 350 (and 0 to a
// hair short of 360 the other way round, -10 to 340) hatch the rest.
TEST_F(PlotTest, LimitsShortOfATurnStillHatchTheRest)
{
    Prepare(800, 560, false);
    frame->plot.azLeft = 0;
    frame->plot.azRight = 360;
    const wxImage plain = Draw();
    SetLimits(0, 350, 0, 90);
    wxImage image = Draw();
    EXPECT_GT(Changed(plain, image, Between(352, 30, 358, 60)), 20);
    EXPECT_EQ(Changed(plain, image, Between(100, 30, 300, 60)), 0);
    SetLimits(-10, 340, 0, 90);
    image = Draw();
    EXPECT_GT(Changed(plain, image, Between(342, 30, 348, 60)), 20);
    EXPECT_EQ(Changed(plain, image, Between(100, 30, 300, 60)), 0);
}
