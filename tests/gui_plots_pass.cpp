// Both plots with a real pass: the ISS over the default site (Sydney) for
// one day from the element set's epoch, with a horizon profile and antenna
// limits. The pictures are saved to look at.
#include "PlotTestUtil.h"

#include "Norad.h"

#include <wx/ffile.h>
#include <wx/textfile.h>

namespace
{
TLEData ReadSet(const wxString& path)
{
    wxTextFile file(path);
    TLEData set;
    if (file.Open() && file.GetLineCount() >= 3)
    {
        set.name = file.GetLine(0);
        set.line1 = file.GetLine(1);
        set.line2 = file.GetLine(2);
    }
    return set;
}
} // namespace

class PassPlotTest : public PlotTest
{
protected:
    void SetUpPass(bool zenith)
    {
        Prepare(1280, 800, zenith);
        frame->tle = ReadSet(testenv::TestDataPath("plots/iss.tle"));
        ASSERT_TRUE(frame->norad.SetTLE(frame->tle));
        frame->tleLoaded = true;
        frame->track.start = frame->norad.GetEpoch();
        frame->track.lengthHours = 24.0;
        frame->track.labelStepMinutes = 1.0;
        frame->track.end = frame->track.start + wxTimeSpan::Hours(24);
        // One day from the epoch: the track at 0.1-minute steps, a label
        // every minute.
        const MainFrame& f = *frame;
        frame->azElTrack.Calculate(frame->norad, f.site.latitude, f.site.longitude, f.site.altitudeKm, 0, 1440, 0.1);
        frame->azElLabels.Calculate(frame->norad, f.site.latitude, f.site.longitude, f.site.altitudeKm, 0, 1440, 1.0);
        ASSERT_FALSE(frame->azElTrack.points.empty());
        frame->track.hasPoints = true;
        frame->plot.horizonFile = testenv::TestDataPath("plots/horizon.txt");
        frame->horizon.LoadFile(frame->plot.horizonFile);
        ASSERT_GT(frame->horizon.size(), 5u);
        frame->plot.showHorizonLabels = true;
        frame->plot.backType = BackgroundSky;
        SetLimits(-150, 150, 5, 85);
    }
};

TEST_F(PassPlotTest, HorizonPlotOfAnIssDay)
{
    SetUpPass(false);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-iss-horizon");
    EXPECT_GT(Count(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()), kTrack), 200);
    EXPECT_GT(Count(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()), kTimeLabels), 200);
}

TEST_F(PassPlotTest, ZenithPlotOfAnIssDay)
{
    SetUpPass(true);
    const wxImage image = Draw();
    canvastest::SaveBufferPng(Panel(), "plots-iss-zenith");
    EXPECT_GT(Count(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()), kTrack), 200);
    EXPECT_GT(Count(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()), kTimeLabels), 200);
}

// A plot drawn again, when the strokes of the last redraws are put from the
// pixels they inked, is the picture drawn first; in other colours it is
// the picture a new window draws in them. Both plots, over the sky picture
// and over none, with the grid and limits ANDed over a picture.
TEST_F(PassPlotTest, AnIssDayDrawnAgainIsThePictureDrawnFirst)
{
    for (const bool zenith : {false, true})
        for (const BackgroundType back : {BackgroundSky, BackgroundNone})
        {
            SCOPED_TRACE(testing::Message() << (zenith ? "zenith" : "horizon") << (back ? ", sky" : ", no picture"));
            SetUpPass(zenith);
            frame->plot.backType = back;
            const wxImage first = Draw();
            for (int time = 2; time <= 3; ++time)
                EXPECT_EQ(canvastest::DifferenceFromImage(Draw(), first, "the first picture"), "") << time;
            EXPECT_GT(Panel().StrokesKept(), 10u);

            auto recolour = [&]
            {
                frame->plot.colours[ColourTrack] = wxColour(20, 160, 40);
                frame->plot.colours[ColourForeground] = wxColour(90, 30, 120);
                frame->plot.colours[ColourTimeLabels] = wxColour(200, 120, 0);
            };
            recolour();
            Draw();
            const wxImage again = Draw();
            SetUpPass(zenith);
            frame->plot.backType = back;
            recolour();
            EXPECT_EQ(canvastest::DifferenceFromImage(again, Draw(), "a new window's picture"), "");
        }
}
