// A pass whose track crosses azimuth 180 (and the chart's edges): the ISS
// high over London, the step across the south drawn on the zenith plot as a
// chord and on the horizon chart wherever it lies in the window, to the
// chart's edges where it leaves it.
#include "PlotTestUtil.h"

#include "Norad.h"
#include "SkyView.h"

#include <cmath>

namespace
{
const TLEData kIss{"ISS (ZARYA)", "1 25544U 98067A   26350.41234567  .00016717  00000-0  30270-3 0  9995",
                   "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579 12348"};
} // namespace

class SeamTest : public PlotTest
{
protected:
    // The track of one day from the element set's epoch over London at
    // 0.1-minute steps, and the two points of its step across azimuth 180
    // nearest the zenith.
    void SetUpLondon(bool zenith, double azLeft, double azRight)
    {
        Prepare(1000, 700, zenith);
        SetLatitude(51.50853);
        frame->site.longitude = -0.12574;
        frame->site.altitudeKm = 0.0;
        frame->tle = kIss;
        ASSERT_TRUE(frame->norad.SetTLE(frame->tle));
        frame->plot.azLeft = azLeft;
        frame->plot.azRight = azRight;
        const MainFrame& f = *frame;
        frame->azElTrack.Calculate(frame->norad, f.site.latitude, f.site.longitude, f.site.altitudeKm, 0, 1440, 0.1);
        frame->track.hasPoints = true;
        const std::vector<AzElPoint>& points = frame->azElTrack.points;
        double best = 0.0;
        for (size_t k = 1; k < points.size(); ++k)
        {
            const AzElPoint &a = points[k - 1], &b = points[k];
            if (a.elevation > 0 && b.elevation > 0 && (a.azimuth > 0) != (b.azimuth > 0) &&
                std::fabs(a.azimuth) > 90 && std::min(a.elevation, b.elevation) > best)
            {
                best = std::min(a.elevation, b.elevation);
                from = a;
                to = b;
            }
        }
        ASSERT_GT(best, 80.0);
    }

    AzElPoint from{}, to{};
};

namespace
{
// The probes along the straight line from one chart or disc point to another
// (the chart maps linearly, the disc's chord is a straight line in pixels)
// near which count finds nothing.
int MissingAlong(const wxImage& image, wxPoint a, wxPoint b, int probes,
                 const std::function<int(const wxImage&, const wxRect&)>& count)
{
    int missing = 0;
    for (int k = 1; k < probes; ++k)
    {
        const double t = static_cast<double>(k) / probes;
        const wxPoint q(static_cast<int>(std::lround(a.x + t * (b.x - a.x))),
                        static_cast<int>(std::lround(a.y + t * (b.y - a.y))));
        if (count(image, wxRect(q.x - 1, q.y - 1, 3, 3)) == 0)
            ++missing;
    }
    return missing;
}
} // namespace

TEST_F(SeamTest, ZenithPlotDrawsTheChordAcrossTheSouth)
{
    SetUpLondon(true, -180, 180);
    const wxImage image = Draw();
    canvastest::SaveBufferPngToLookAt(Panel(), "plots-seam-london-zenith");
    auto track = [](const wxImage& i, const wxRect& r) { return Count(i, r, kTrack); };
    EXPECT_EQ(MissingAlong(image, At(from.azimuth, from.elevation), At(to.azimuth, to.elevation), 8, track), 0)
        << "the chord from " << from.azimuth << "/" << from.elevation << " to " << to.azimuth << "/" << to.elevation;
}

TEST_F(SeamTest, ChartFrom0To360RunsOnThrough180)
{
    SetUpLondon(false, 0, 360);
    const wxImage image = Draw();
    canvastest::SaveBufferPngToLookAt(Panel(), "plots-seam-london-0-360");
    auto track = [](const wxImage& i, const wxRect& r) { return Count(i, r, kTrack); };
    const double a = SkyView::OneTurn(from.azimuth), b = SkyView::OneTurn(to.azimuth);
    EXPECT_EQ(MissingAlong(image, At(a, from.elevation), At(b, to.elevation), 8, track), 0);
    // A step of more than 90 degrees of azimuth across the south, high up,
    // is drawn too.
    frame->azElTrack.points = {{-140.0, 80.0}, {-130.0, 88.0}, {120.0, 88.5}, {110.0, 80.0}};
    const wxImage steep = Draw();
    EXPECT_EQ(MissingAlong(steep, At(230, 88), At(120, 88.5), 8, track), 0);
}

TEST_F(SeamTest, ChartFromMinus180To180DrawsBothEndsToTheEdges)
{
    SetUpLondon(false, -180, 180);
    const wxImage image = Draw();
    canvastest::SaveBufferPngToLookAt(Panel(), "plots-seam-london-default");
    auto track = [](const wxImage& i, const wxRect& r) { return Count(i, r, kTrack); };
    // The step runs the shorter way round: from its start to the edge it
    // heads for, at the elevation it has there, and from the other edge on.
    const double step = SkyView::HalfTurn(SkyView::OneTurn(to.azimuth - from.azimuth));
    const double exit = step > 0 ? 180.0 : -180.0;
    const double t = (exit - from.azimuth) / step;
    const double edgeEl = from.elevation + t * (to.elevation - from.elevation);
    EXPECT_EQ(MissingAlong(image, At(from.azimuth, from.elevation), At(exit, edgeEl), 6, track), 0);
    EXPECT_EQ(MissingAlong(image, At(-exit, edgeEl), At(to.azimuth, to.elevation), 6, track), 0);
    // The line reaches the chart's edge columns at that elevation.
    const wxPoint atExit = At(exit, edgeEl), atEntry = At(-exit, edgeEl);
    EXPECT_GT(Count(image, wxRect(atExit.x - (exit > 0 ? 2 : 0), atExit.y - 2, 3, 5), kTrack), 0);
    EXPECT_GT(Count(image, wxRect(atEntry.x - (exit > 0 ? 0 : 2), atEntry.y - 2, 3, 5), kTrack), 0);
}
