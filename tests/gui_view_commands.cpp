// The view commands in a real main window: Standard Plot and Full Sky Plot
// switch the plot drawn from the default axis scale with the radios and the
// View menu in step, without recomputing the track; Default Axis Scale; and
// the four display check boxes, each changing what is drawn.
#include "DialogInput.h"
#include "PlotTestUtil.h"

#include "TLEList.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace
{
// Sends view commands and check box clicks to a live main window and judges them by three things:
// the plot settings, the widgets that mirror them, and the pixels in the panel's buffer. A test
// prepares the canvas and adds a hand-made pass or loads a real one, then acts and counts pixels
// of one colour, over the whole image or around an azimuth and elevation. The colours serve as
// evidence only while nothing else on the plot shares them, so the tests pair a count with the
// opposite state where they can.
class ViewTest : public PlotTest
{
protected:
    int SkyPixels()
    {
        const wxImage image = canvastest::BufferImage(Panel());
        return Count(image, wxRect(image.GetSize()), kSky);
    }

    static wxRect Whole(const wxImage& image) { return wxRect(image.GetSize()); }

    // Ticks or clears a check box of the control panel as a click would.
    static void Click(wxCheckBox* box, bool value)
    {
        // ASSERT_TRUE leaves only this helper when the box is null; the calling test goes on and
        // fails at its next check.
        ASSERT_TRUE(box);
        dialogtest::Click(box, value);
    }

    // All four limits differ from the defaults that ExpectDefaultAxes looks for, so a command that
    // resets only some of them is caught.
    void SetOddAxes()
    {
        frame->plot.azLeft = -60;
        frame->plot.azRight = 60;
        frame->plot.elBottom = 10;
        frame->plot.elTop = 50;
    }

    void ExpectDefaultAxes()
    {
        EXPECT_EQ(frame->plot.azLeft, -180);
        EXPECT_EQ(frame->plot.azRight, 180);
        EXPECT_EQ(frame->plot.elBottom, 0);
        EXPECT_EQ(frame->plot.elTop, 90);
    }
};
} // namespace

TEST_F(ViewTest, MenuViewsSwitchThePlotResetTheAxesAndTickTheRadios)
{
    // Starting in the horizon view makes the first command below a real change of view.
    Prepare(1000, 700, false);
    AddPass(100, 160, 30);
    // A copy, so the track can be compared with its state before the commands ran.
    const std::vector<AzElPoint> points = frame->azElTrack.points;
    struct Case
    {
        long command;
        bool zenith;
    };
    // From the horizon view the sequence covers a switch each way and also a repeat of each view.
    // A repeated command changes no view but must still reset the axes and leave menu and radios
    // ticked correctly.
    const Case cases[] = {
        {MainFrame::ID_FULL_SKY_PLOT, true},
        {MainFrame::ID_STANDARD_PLOT, false},
        {MainFrame::ID_STANDARD_PLOT, false},
        {MainFrame::ID_FULL_SKY_PLOT, true},
        {MainFrame::ID_FULL_SKY_PLOT, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zenith ? "Full Sky Plot" : "Standard Plot");
        // The previous round left the default axes behind, so they are spoilt again; otherwise the
        // reset would be proved only once.
        SetOddAxes();
        Command(c.command);
        EXPECT_EQ(frame->plot.zenithView, c.zenith);
        ExpectDefaultAxes();
        EXPECT_EQ(frame->viewMenu->IsChecked(MainFrame::ID_FULL_SKY_PLOT), c.zenith);
        EXPECT_EQ(frame->viewMenu->IsChecked(MainFrame::ID_STANDARD_PLOT), !c.zenith);
        EXPECT_EQ(frame->radioZenithPlot->GetValue(), c.zenith);
        EXPECT_EQ(frame->radioHorizonPlot->GetValue(), !c.zenith);
        // The zenith plot's sky disc fills much of the canvas; the horizon
        // plot has none of its colour.
        if (c.zenith)
        {
            EXPECT_GT(SkyPixels(), 200000);
        }
        else
        {
            EXPECT_EQ(SkyPixels(), 0);
        }
        // The track was drawn from the points held, not computed again.
        const wxImage image = canvastest::BufferImage(Panel());
        // Azimuth 130 is the middle of the pass from 100 to 160, and 30 is its elevation.
        EXPECT_GT(Count(image, Around(130, 30, 3), kTrack), 0);
        ASSERT_EQ(frame->azElTrack.points.size(), points.size());
        EXPECT_EQ(frame->azElTrack.points.front().azimuth, points.front().azimuth);
    }
}

TEST_F(ViewTest, DefaultAxisScaleRedrawsTheSameViewOverTheWholeSky)
{
    for (const bool zenith : {false, true})
    {
        SCOPED_TRACE(zenith);
        Prepare(1000, 700, zenith);
        // Azimuths 140 to 160 lie outside the odd range of -60 to 60 but inside -180 to 180, so in
        // the horizon view the track can appear only after the axes are reset.
        AddPass(140, 160, 30);
        SetOddAxes();
        const wxImage narrow = Draw();
        if (!zenith)
        {
            // The pass lies beyond the chart's right end.
            EXPECT_EQ(Count(narrow, Whole(narrow), kTrack), 0);
        }
        Command(MainFrame::ID_DEFAULT_AXES);
        ExpectDefaultAxes();
        EXPECT_EQ(frame->plot.zenithView, zenith);
        const wxImage image = canvastest::BufferImage(Panel());
        EXPECT_GT(Count(image, Around(150, 30, 3), kTrack), 0);
        // The chart runs from -180 to 180 degrees, 0 to 90.
        if (!zenith)
        {
            // Ties the axis values to pixels: azimuth -180 falls on the chart's left edge and
            // elevation 90 on its top edge.
            EXPECT_EQ(At(-180, 0).x, Panel().m_plotLeft);
            EXPECT_EQ(At(180, 90).y, Panel().m_plotTop);
        }
    }
}

TEST_F(ViewTest, EachDisplayCheckBoxChangesWhatIsDrawn)
{
    // Set as the horizon label colour in the set-up below, so that label pixels can be counted
    // apart from the rest of the plot.
    const wxColour labelGreen(0, 127, 0);
    struct Case
    {
        const char* name;
        const char* picture;
        // Pointers to members let one loop body drive all four switches: box picks the control in
        // the frame and flag the setting it must change.
        wxCheckBox* MainFrame::*box;
        bool PlotSettings::*flag;
        wxColour colour; // drawn only with the switch on (none: the hatching mixes colours)
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"Show Time Labels", "time-labels", &MainFrame::checkTimeLabels, &PlotSettings::showTimeLabels, kTimeLabels,
         [this] {
             AddPass(-170, -100, 30);
             AddLabel(-135, 30, "2020-06-01 10:00:00");
         }},
        {"Show Horizon", "horizon", &MainFrame::checkShowHorizon, &PlotSettings::showHorizon, kHorizon,
         [this] {
             AddHorizonPoint(-180, 20);
             AddHorizonPoint(180, 20);
         }},
        {"Show Horizon Labels", "horizon-labels", &MainFrame::checkHorizonLabels, &PlotSettings::showHorizonLabels, labelGreen,
         [&] {
             frame->plot.colours[ColourHorizonLabels] = labelGreen;
             AddHorizonPoint(-120, 10, "Ridge");
             AddHorizonPoint(-60, 10, "Ridge");
         }},
        {"Show Antenna Limits", "antenna-limits", &MainFrame::checkAntennaLimits, &PlotSettings::showAntennaLimits, wxColour(),
         [this] { SetLimits(-60, 60, 10, 70); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool zenith : {false, true})
        {
            SCOPED_TRACE(zenith);
            Prepare(1000, 700, zenith);
            // Run again for each view, after Prepare, so both views are tested with the same
            // content.
            c.setUp();
            // The setting is cleared and then copied to the controls, so the box starts unticked
            // too and the click below is a real change.
            frame->plot.*c.flag = false;
            frame->TransferDataToWindow();
            const wxImage before = Draw();
            // The antenna limits case carries an invalid colour, so it skips the colour counts and
            // rests on the number of changed pixels alone.
            if (c.colour.IsOk())
            {
                EXPECT_EQ(Count(before, Whole(before), c.colour), 0);
            }

            // Emptied just before the click, so a cleared status text found below must come from
            // the click and not from the set-up.
            RecordingLog::Get().Clear();
            Click(frame->*c.box, true);
            EXPECT_TRUE(frame->plot.*c.flag);
            wxImage image = canvastest::BufferImage(Panel());
            canvastest::SaveBufferPng(Panel(), wxString::Format("view-check-%s-%s", c.picture, zenith ? "zenith" : "horizon"));
            EXPECT_GT(Changed(before, image, Whole(image)), 30);
            if (c.colour.IsOk())
            {
                EXPECT_GT(Count(image, Whole(image), c.colour), 10);
            }
            // The status text is cleared.
            bool cleared = false;
            // One empty status record is enough; other records may stand beside it.
            for (const LoggedRecord& record : RecordingLog::Get().Records())
                cleared = cleared || (record.level == wxLOG_Status && record.text.empty());
            EXPECT_TRUE(cleared) << RecordingLog::Get().Dump();

            Click(frame->*c.box, false);
            EXPECT_FALSE(frame->plot.*c.flag);
            image = canvastest::BufferImage(Panel());
            // Not one pixel may differ from the picture before the tick: the switch leaves nothing
            // behind and alters nothing else.
            EXPECT_EQ(Changed(before, image, Whole(image)), 0);
        }
    }
}

TEST_F(ViewTest, CheckBoxIsTakenWhileASiteFieldHoldsRejectedText)
{
    Prepare(1000, 700, false);
    AddPass(-170, -100, 30);
    AddLabel(-135, 30, "2020-06-01 10:00:00");
    // Must come before the bad text is entered, since it rewrites the fields from the settings and
    // would replace it.
    frame->TransferDataToWindow();
    // 95 is beyond the 90 degrees a latitude can have. ChangeValue sends no text event, so the
    // frame learns of it only when it reads the field.
    frame->latDegField->ChangeValue("95");
    Click(frame->checkTimeLabels, false);
    EXPECT_FALSE(frame->plot.showTimeLabels);
    const wxImage image = canvastest::BufferImage(Panel());
    EXPECT_EQ(Count(image, Whole(image), kTimeLabels), 0);
    // The rejected 95 has not reached the site, though the check box was obeyed.
    EXPECT_EQ(frame->site.latDeg, 34.0);
}

TEST_F(ViewTest, FullSkyPlotOfAnIssDay)
{
    Prepare(1000, 700, false);
    frame->plot.backType = BackgroundSky;
    frame->SetDefaultColours();
    LoadIssDay();
    const std::vector<AzElPoint> points = frame->azElTrack.points;
    ASSERT_FALSE(points.empty());
    // Taken from the settings after the default colours are set, so the count follows whatever
    // colour is in use.
    const wxColour sky = frame->plot.colours[ColourPolarBackground];
    const wxImage horizonView = canvastest::BufferImage(Panel());

    Command(MainFrame::ID_FULL_SKY_PLOT);
    const wxImage image = canvastest::BufferImage(Panel());
    canvastest::SaveBufferPng(Panel(), "view-full-sky-iss");
    // Compared with the horizon view's own count, so pixels of this colour already there cannot
    // pass for the sky disc.
    EXPECT_GT(Count(image, Whole(image), sky), Count(horizonView, Whole(horizonView), sky) + 100000);
    ASSERT_EQ(frame->azElTrack.points.size(), points.size());
    // The highest point of the pass is drawn where the polar mapping puts it.
    const AzElPoint* top = &points.front();
    // The strict comparison keeps the first of equally high points. The pointer stays valid
    // because it points into the local copy, which the commands cannot touch.
    for (const AzElPoint& p : points)
        if (p.elevation > top->elevation)
            top = &p;
    ASSERT_GT(top->elevation, 10.0);
    EXPECT_GT(Count(image, Around(top->azimuth, top->elevation, 3), frame->plot.colours[ColourTrack]), 0);

    Command(MainFrame::ID_STANDARD_PLOT);
    canvastest::SaveBufferPng(Panel(), "view-standard-iss");
}
