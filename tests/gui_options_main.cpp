// "Display Options..." in a real main window, the dialog answered by the
// test: a horizon profile file and antenna limits drawn on both plots with
// the display check boxes enabled, the axis rules, the background with its
// fall-back, fonts, colours and title reaching the plots, Cancel, the help
// pages of the dialog, and the preferences that keep fonts, colours and
// background (and Load Preferences showing them).
#include "DialogDriver.h"
#include "DialogInput.h"
#include "LargeFiles.h"
#include "OptionsDlg.h"
#include "PlotTestUtil.h"
#include "SamplePanel.h"
#include "ScriptedFileChooser.h"
#include "ScriptedValueChooser.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>

using namespace dialogtest;

namespace
{
// Fixture for tests that answer the dialog from code. It works by queueing: the test first hands
// over its step and the choosers' answers, then sends the menu command, and the step closes the
// dialog, so the checks can follow the command directly. The plots are judged by comparing images
// of the panel's buffer taken before and after.
class OptionsTest : public PlotTest
{
protected:
    // Runs "Display Options..." with one step answering the dialog.
    void RunOptions(const std::function<void(OptionsDlg&)>& step)
    {
        // The step is queued before the command is sent, since the dialog is opened and answered
        // within that command. The step is captured by value, so the queued function does not
        // depend on the caller's object.
        driver.Then<OptionsDlg>([this, step](OptionsDlg& d) {
            // Read before the step runs, so nothing the step does, such as asking for help, can
            // change what is recorded.
            topicWhileOpen = frame->helpTopic;
            step(d);
        });
        Command(MainFrame::ID_DISPLAY_OPTIONS);
        // A step still pending would mean that the dialog never came up. This matters from the
        // second run in a test on, where topicWhileOpen already holds -1 from the run before and
        // could not tell.
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(driver.unexpected, 0);
        // The topic has to be -1 while the dialog is open and back at 0 once it has closed. The
        // member starts at 0, so in a first run the -1 can only have come from the step.
        EXPECT_EQ(topicWhileOpen, -1);
        EXPECT_EQ(frame->helpTopic, 0);
    }

    // Switches the horizon file on, the file path chosen with Browse.
    void SwitchProfileOn(const wxString& path)
    {
        // Only queues the answer, which pressing Browse takes up inside the step. The caller must
        // already have put a ScopedFileChooser on files.
        files.AnswerOK(path);
        RunOptions([](OptionsDlg& d) {
            d.notebook->SetSelection(OptionsDlg::PageObstructions);
            // The labels box is left alone, so a profile switched on this way is drawn without
            // labels, as later checks rely on.
            Click(d.checkHorizonFile, true);
            Press(d, OptionsDlg::ID_BROWSE_HORIZON);
            PressOK(d);
        });
    }

    // The buffer as the last redraw left it.
    wxImage Shown() { return canvastest::BufferImage(Panel()); }

    // The pixel of a point of the page (133.333 by 100 units, origin at the
    // bottom left) on which the plots place their texts.
    wxPoint PagePixel(double x, double y)
    {
        const PlotPanel& p = Panel();
        // Page y grows upwards and pixel y downwards, hence 100 - y. With m_maxX 1000 and m_maxY
        // 700 the page point (40, 92) becomes the pixel (300, 56).
        return wxPoint(static_cast<int>(std::lround(x * p.m_maxX / (400.0 / 3.0))),
                       static_cast<int>(std::lround((100.0 - y) * p.m_maxY / 100.0)));
    }

    // A band of the page from y1 to y2 across the whole width.
    wxRect PageBand(double y1, double y2)
    {
        // The larger page y is the higher edge on the screen, so y2 gives the top corner. A wxRect
        // made from two points includes both of them. With m_maxY 700 the band 0 to 10 covers the
        // rows 630 to 700.
        const wxPoint top = PagePixel(0, y2), bottom = PagePixel(133.3, y1);
        return wxRect(top, bottom);
    }

    // Tells whether a control of the main window is enabled at this moment, not at the last idle
    // time.
    bool ControlEnabled(wxWindow* control)
    {
        // wxWidgets normally sends the update events that enable and disable controls when the
        // program is idle. The test does not wait for that, so they are sent here, to the children
        // as well.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return control->IsEnabled();
    }

    // Hatching is found by counting dark pixels against an image without it, because grid lines
    // and texts are dark too and an absolute count would say little.
    static int DarkCount(const wxImage& image, const wxRect& area) { return canvastest::CountPixels(image, area, Dark); }

    DialogDriver driver;
    // Its answers are used up in the order they were queued, and only while a ScopedFileChooser is
    // in force.
    ScriptedFileChooser files;
    int topicWhileOpen = 0;
};

// A profile file: a block 20 degrees high from azimuth 20 to 80.
const char* const BlockProfile = "0, 0\n20, 0\n20, 20, Block\n80, 20, Block\n80, 0\n360, 0\n";
} // namespace

// Takes a reference image of each plot, switches everything on in a single dialog, then looks at
// small areas chosen to lie inside the building, outside the limits, or clear of both.
TEST_F(OptionsTest, ProfileFileAndAntennaLimitsAreDrawnOnBothPlots)
{
    Prepare(1000, 700, true);
    const wxImage zenithBefore = Draw();
    // Both reference images must be drawn before the dialog is answered, as afterwards the profile
    // and limits belong to the plot settings and would be in them.
    frame->plot.zenithView = false;
    const wxImage horizonBefore = Draw();
    // With no profile loaded and no limits set there is nothing to show, so the boxes start
    // disabled.
    EXPECT_FALSE(ControlEnabled(frame->checkShowHorizon));
    EXPECT_FALSE(ControlEnabled(frame->checkHorizonLabels));
    EXPECT_FALSE(ControlEnabled(frame->checkAntennaLimits));

    const wxString profile = testenv::TestDataPath("plots/horizon.txt");
    // The answer may be queued before the chooser is installed, but both have to be done before
    // the step presses Browse.
    files.AnswerOK(profile);
    ScopedFileChooser use(files);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkHorizonFile, true);
        Press(d, OptionsDlg::ID_BROWSE_HORIZON);
        Click(d.checkHorizonLabels, true);
        Click(d.checkAntennaLimits, true);
        d.limitAzLeftField->SetValue("-100");
        d.limitAzRightField->SetValue("100");
        d.limitElLowerField->SetValue("0");
        d.limitElUpperField->SetValue("70");
        PressOK(d);
    });

    EXPECT_TRUE(frame->plot.horizonFromFile);
    EXPECT_EQ(frame->plot.horizonFile, profile);
    EXPECT_EQ(frame->horizon.size(), 13u);
    EXPECT_TRUE(frame->plot.showHorizon);
    EXPECT_TRUE(frame->plot.showHorizonLabels);
    EXPECT_TRUE(frame->plot.antennaLimits);
    EXPECT_TRUE(frame->plot.showAntennaLimits);
    EXPECT_EQ(frame->plot.antAzLeft, -100.0);
    EXPECT_EQ(frame->plot.antAzRight, 100.0);
    EXPECT_EQ(frame->plot.antElLower, 0.0);
    EXPECT_EQ(frame->plot.antElUpper, 70.0);
    EXPECT_EQ(frame->plot.lastOptionsPage, OptionsDlg::PageObstructions);
    // The three check boxes are enabled and show the switches.
    for (wxCheckBox* box : {frame->checkShowHorizon, frame->checkHorizonLabels, frame->checkAntennaLimits})
    {
        EXPECT_TRUE(ControlEnabled(box)) << box->GetLabel();
        EXPECT_TRUE(box->GetValue()) << box->GetLabel();
    }

    // Horizon plot: the building of the profile (12 degrees from azimuth 45
    // to 60) inside the antenna window, hatching above the upper limit.
    const wxImage horizon = Shown();
    canvastest::SaveBufferPng(Panel(), "options-horizon-profile-limits");
    // Two degrees or more inside the building on every side, so its outline does not count. More
    // than half of the area has to be filled, not all of it, which leaves room for lines or a
    // label across it.
    const wxRect building = Between(47, 2, 58, 10);
    EXPECT_EQ(Count(horizonBefore, building, kHorizon), 0);
    EXPECT_GT(Count(horizon, building, kHorizon), building.width * building.height / 2);
    // Elevations 74 to 86 lie above the upper limit of 70. Hatching covers only part of an area,
    // so a tenth more dark pixels than before is enough.
    const wxRect above = Between(-40, 74, -20, 86);
    EXPECT_GT(DarkCount(horizon, above), DarkCount(horizonBefore, above) + above.width * above.height / 10);
    // Azimuth -40 to -20 at 30 to 50 degrees is within the limits and clear of the building, so
    // not a single pixel may differ there.
    const wxRect inside = Between(-40, 30, -20, 50);
    EXPECT_EQ(Changed(horizonBefore, horizon, inside), 0);
    // The lower-left lines name the file.
    EXPECT_GT(Changed(horizonBefore, horizon, PageBand(0, 10)), 0);

    // Zenith plot: the same profile and limits.
    Command(MainFrame::ID_FULL_SKY_PLOT);
    const wxImage zenith = Shown();
    canvastest::SaveBufferPng(Panel(), "options-zenith-profile-limits");
    // Azimuth 52 is about the middle of the building's 45 to 60, and elevation 5 is well below its
    // top of 12 degrees.
    const wxRect zenithBuilding = Around(52, 5, 4);
    EXPECT_EQ(Count(zenithBefore, zenithBuilding, kHorizon), 0);
    EXPECT_GT(Count(zenith, zenithBuilding, kHorizon), zenithBuilding.width * zenithBuilding.height / 2);
    const wxRect outside = Around(180, 40, 8); // beyond the right azimuth limit
    EXPECT_GT(DarkCount(zenith, outside), DarkCount(zenithBefore, outside) + 10);
    // Azimuth -10 written as 350. It lies between -100 and 100, and elevation 40 is below 70, so
    // this part of the disc must stay exactly as it was.
    const wxRect zenithInside = Around(-10 + 360, 40, 8);
    EXPECT_EQ(Changed(zenithBefore, zenith, zenithInside), 0);
}

// Each row is typed into the dialog as text and compared with the axes that result; after the
// table the same rules are checked on the options structure, without a dialog.
TEST_F(OptionsTest, AxisLimitsFollowTheRules)
{
    const struct
    {
        // The texts as typed, followed by the limits expected from them. Only elevations are put
        // in order: 80 and 20 become 20 and 80, while 170 and -170 stay as a window that runs
        // across the south.
        const char *lower, *upper, *left, *right;
        double elBottom, elTop, azLeft, azRight;
    } cases[] = {
        {"80", "20", "-180", "180", 20, 80, -180, 180}, // swapped
        {"90", "0", "-180", "180", 0, 90, -180, 180},   // swapped to the whole range
        {"30", "30", "-180", "180", 0, 90, -180, 180},  // empty: the whole range
        {"5", "60", "170", "-170", 5, 60, 170, -170},   // azimuths as entered
        {"0", "90", "-400.5", "725", 0, 90, -400.5, 725},
    };
    Prepare(800, 600, false);
    for (const auto& c : cases)
    {
        // The lower limit differs in every row, so it is enough to name the failing one.
        SCOPED_TRACE(c.lower);
        // Each row starts from the default axes and not from what the row before it left behind.
        frame->SetDefaultAxes();
        RunOptions([&](OptionsDlg& d) {
            d.elLowerField->SetValue(c.lower);
            d.elUpperField->SetValue(c.upper);
            d.azLeftField->SetValue(c.left);
            d.azRightField->SetValue(c.right);
            PressOK(d);
        });
        EXPECT_EQ(frame->plot.elBottom, c.elBottom);
        EXPECT_EQ(frame->plot.elTop, c.elTop);
        EXPECT_EQ(frame->plot.azLeft, c.azLeft);
        EXPECT_EQ(frame->plot.azRight, c.azRight);
    }

    // Elevations outside 0 to 90 cannot be typed; given by the dialog they
    // are held to it.
    DisplayOptions options;
    // Filling the structure from the frame first means that applying it changes nothing but the
    // fields set below.
    frame->FillDisplayOptions(options);
    // Held to the range, 100 and -5 become 90 and 0. Put in order they are 0 and 90, the same
    // result as the second row of the table.
    options.elLower = 100.0;
    options.elUpper = -5.0;
    options.axesChanged = true;
    frame->ApplyDisplayOptions(options);
    EXPECT_EQ(frame->plot.elBottom, 0.0);
    EXPECT_EQ(frame->plot.elTop, 90.0);
    // Limits the dialog does not report as changed are not taken.
    const double azLeft = frame->plot.azLeft;
    options.azLeft = 10.0;
    options.elUpper = 45.0;
    // The values stay in the structure and only the flag is cleared, so the checks show that the
    // flag alone decides whether axes are taken.
    options.axesChanged = false;
    frame->ApplyDisplayOptions(options);
    EXPECT_EQ(frame->plot.azLeft, azLeft);
    EXPECT_EQ(frame->plot.elTop, 90.0);
}

// Goes through the background types in one window, so each dialog starts from the state the last
// one left. The order matters: the second step clears the file that the third step needs to be
// absent.
TEST_F(OptionsTest, BackgroundChoicesAndTheFallBackToTheSky)
{
    Prepare(800, 600, false);
    const wxString folder = testenv::MakeTempDir("backgrounds");
    const wxColour imageColour(12, 34, 56);
    wxImage picture(40, 30);
    // A picture of one colour keeps that colour however it is stretched over the canvas, and PNG
    // loses nothing, so a single pixel can be compared exactly.
    picture.SetRGB(wxRect(0, 0, 40, 30), imageColour.Red(), imageColour.Green(), imageColour.Blue());
    const wxString good = folder + "/plain.png";
    ASSERT_TRUE(picture.SaveFile(good, wxBITMAP_TYPE_PNG));
    const wxString broken = folder + "/broken.png";
    // The file exists and has the right extension, so it is the decoding that has to fail, not the
    // opening.
    ASSERT_TRUE(testenv::WriteBytes(broken, "not a picture at all"));
    ScopedFileChooser use(files);

    // An image file over the whole canvas.
    files.AnswerOK(good);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Click(d.radioImageBackground);
        Press(d, OptionsDlg::ID_BROWSE_BACKGROUND);
        Click(d.radioFullBackground);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.backType, BackgroundImage);
    EXPECT_EQ(frame->plot.backFile, good);
    EXPECT_TRUE(frame->plot.backImage.IsOk());
    // The pixel (3, 3) lies in the corner outside the chart. It shows the picture only if the
    // background covers the whole canvas, and is white further down, where the gradient is limited
    // to the chart.
    EXPECT_EQ(canvastest::PixelAt(Shown(), 3, 3), imageColour);

    // The image type without a file: the sky picture.
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        // Choosing no background drops both the file name and the loaded picture. Without this
        // step the next dialog would still have plain.png to go with the image type.
        Click(d.radioNoBackground);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.backType, BackgroundNone);
    EXPECT_TRUE(frame->plot.backFile.empty());
    EXPECT_FALSE(frame->plot.backImage.IsOk());
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Click(d.radioImageBackground);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.backType, BackgroundSky);

    // A file that is no picture: reported, then the sky picture.
    RecordingLog::Get().Clear();
    files.AnswerOK(broken);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Click(d.radioImageBackground);
        Press(d, OptionsDlg::ID_BROWSE_BACKGROUND);
        PressOK(d);
    });
    // The failure has to be reported with the file's name, and the name is then dropped, so the
    // settings do not point to a picture that could not be read.
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n" + broken))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(frame->plot.backType, BackgroundSky);
    EXPECT_TRUE(frame->plot.backFile.empty());

    // A gradient in the chart only: its top and bottom colours there, the
    // canvas background outside.
    ScriptedColourChooser colours;
    // The answers are used in the order in which the buttons are pressed: top first, then bottom.
    // Swapping the two Press calls would turn the gradient upside down.
    colours.AnswerOK(wxColour(250, 0, 0));
    colours.AnswerOK(wxColour(0, 0, 250));
    ScopedColourChooser useColours(colours);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Click(d.radioGradient);
        Click(d.radioChartOnly);
        Press(d, OptionsDlg::ID_COLOUR_TOP);
        Press(d, OptionsDlg::ID_COLOUR_BOTTOM);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.backType, BackgroundGradient);
    EXPECT_EQ(frame->plot.backLocation, BackgroundChartArea);
    EXPECT_EQ(frame->plot.gradientTop, wxColour(250, 0, 0));
    EXPECT_EQ(frame->plot.gradientBottom, wxColour(0, 0, 250));
    const wxImage image = Shown();
    canvastest::SaveBufferPng(Panel(), "options-gradient");
    // Two degrees inside each end of the 0 to 90 axis. An even blend gives about 244 red and 6
    // blue near the top, well within the bounds of 200 and 50, so small rounding does not matter.
    const wxColour nearTop = canvastest::PixelAt(image, At(-155, 88).x, At(-155, 88).y);
    const wxColour nearBottom = canvastest::PixelAt(image, At(-155, 2).x, At(-155, 2).y);
    EXPECT_GT(nearTop.Red(), 200);
    EXPECT_LT(nearTop.Blue(), 50);
    EXPECT_GT(nearBottom.Blue(), 200);
    EXPECT_LT(nearBottom.Red(), 50);
    EXPECT_EQ(canvastest::PixelAt(image, 3, 3), kWhite);
}

// A font is kept as a face and a height factor relative to the canvas. The test checks that
// choosing one font sets its own factor, carries over to the zenith variant and leaves the other
// factors exactly as they were.
TEST_F(OptionsTest, ANewLocationFontShowsOnBothPlotsAndFactorsStayPut)
{
    Prepare(1000, 700, false);
    const wxImage horizonBefore = Draw();
    // The view is switched by hand for the second reference image and then set back, because the
    // dialog is first tried with the horizon plot showing.
    frame->plot.zenithView = true;
    const wxImage zenithBefore = Draw();
    frame->plot.zenithView = false;
    double factors[FontHeightCount];
    std::copy(std::begin(frame->plot.fontHeight), std::end(frame->plot.fontHeight), factors);

    const wxFont chosen(wxFontInfo(30).FaceName("DejaVu Serif").Bold());
    ScriptedFontChooser fonts;
    fonts.AnswerOK(chosen);
    ScopedFontChooser use(fonts);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageFonts);
        Press(d, OptionsDlg::ID_FONT_LOCATION_TEXT);
        PressOK(d);
    });
    ASSERT_EQ(fonts.Starts().size(), 1u);
    EXPECT_EQ(frame->plot.fonts[FontSiteText].GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(frame->plot.fonts[FontZenithSite].GetFaceName(), "DejaVu Serif");
    // The factor is the pixel height times 50 over the canvas height: 42 pixels with m_maxY 700
    // would give 42 * 50 / 700 = 3.
    const double expected = chosen.GetPixelSize().GetHeight() * 50.0 / Panel().m_maxY;
    EXPECT_NEAR(frame->plot.fontHeight[FontSiteText], expected, 1e-9);
    for (int slot = 0; slot < FontHeightCount; ++slot)
    {
        if (slot != FontSiteText)
        {
            // Compared exactly, without a tolerance: a factor computed again from a font rounded
            // to whole pixels would show up here.
            EXPECT_EQ(frame->plot.fontHeight[slot], factors[slot]) << slot;
        }
    }
    // The zenith variant is the base font at 1.3 times its height.
    wxFont zenithSite = frame->plot.fonts[FontSiteText];
    // Works on a copy, since ScaleFont changes the font it is given. A location factor of 3 would
    // give the zenith variant 3.9. Pixel sizes are compared, as that is what the scaling sets.
    Panel().ScaleFont(zenithSite, frame->plot.fontHeight[FontSiteText] * 1.3);
    EXPECT_EQ(frame->plot.fonts[FontZenithSite].GetPixelSize(), zenithSite.GetPixelSize());

    // The site lines change on both plots.
    const wxImage horizon = Shown();
    EXPECT_GT(Changed(horizonBefore, horizon, PageBand(83, 91)), 0);
    Command(MainFrame::ID_FULL_SKY_PLOT);
    const wxImage zenith = Shown();
    // On the zenith plot the site lines are looked for in the upper left corner only. With m_maxX
    // 1000 and m_maxY 700 this is the area from pixel (30, 56) to (285, 119).
    EXPECT_GT(Changed(zenithBefore, zenith, wxRect(PagePixel(4, 92), PagePixel(38, 83))), 0);

    // Another OK, then one with another font: the factor of the first stays.
    const double location = frame->plot.fontHeight[FontSiteText];
    // An OK with nothing chosen must not recompute the factor, or the font would creep in size
    // each time the dialog is used.
    RunOptions([](OptionsDlg& d) { PressOK(d); });
    EXPECT_EQ(frame->plot.fontHeight[FontSiteText], location);
    fonts.AnswerOK(wxFont(wxFontInfo(12).FaceName("DejaVu Sans")));
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageFonts);
        Press(d, OptionsDlg::ID_FONT_AXES_NUMBERS);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.fontHeight[FontSiteText], location);
    EXPECT_EQ(frame->plot.fonts[FontAxisNumbers].GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(frame->plot.fonts[FontZenithAxisNumbers].GetFaceName(), "DejaVu Sans");
}

// The dialog has one Background button for two stored colours, and the view showing decides which
// of them it reads and writes. The test presses it once in each view and checks that the other
// colour stays.
TEST_F(OptionsTest, ColoursAndTitleReachThePlots)
{
    Prepare(1000, 700, false);
    // The pass runs at 30 degrees from azimuth -170 to -100, so its middle, -135, is where the
    // track's colour is looked for.
    AddPass(-170, -100, 30);
    const wxImage before = Draw();
    const wxColour track(0, 160, 0), back(255, 255, 200), sky(40, 40, 90);
    ScriptedColourChooser colours;
    // Track first, then background, the order in which the step presses the buttons.
    colours.AnswerOK(track);
    colours.AnswerOK(back);
    ScopedColourChooser use(colours);
    RunOptions([](OptionsDlg& d) {
        // The dialog shows the horizon plot's background.
        EXPECT_EQ(d.colourBack, kWhite);
        EXPECT_EQ(d.colourTrack, kTrack);
        d.titleField->SetValue("MY STATION");
        d.notebook->SetSelection(OptionsDlg::PageColours);
        Press(d, OptionsDlg::ID_COLOUR_ORBIT_TRACKS);
        Press(d, OptionsDlg::ID_COLOUR_BACKGROUND);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.title, "MY STATION");
    EXPECT_EQ(frame->plot.colours[ColourTrack], track);
    EXPECT_EQ(frame->plot.colours[ColourBackground], back);
    EXPECT_EQ(frame->plot.colours[ColourPolarBackground], kSky);
    const wxImage image = Shown();
    // The new colour must be there and the old one gone, which rules out a second track drawn over
    // the first.
    EXPECT_GT(Count(image, Around(-135, 30, 3), track), 0);
    EXPECT_EQ(Count(image, Around(-135, 30, 3), kTrack), 0);
    EXPECT_EQ(canvastest::PixelAt(image, 3, 3), back);
    EXPECT_GT(Changed(before, image, PageBand(92, 97)), 0);

    // In the zenith view "Background" is the sky disc's colour.
    Command(MainFrame::ID_FULL_SKY_PLOT);
    // The chooser installed above is still in force, so another answer is all the second dialog
    // needs.
    colours.AnswerOK(sky);
    RunOptions([&](OptionsDlg& d) {
        EXPECT_EQ(d.colourBack, kSky);
        d.notebook->SetSelection(OptionsDlg::PageColours);
        Press(d, OptionsDlg::ID_COLOUR_BACKGROUND);
        PressOK(d);
    });
    EXPECT_EQ(frame->plot.colours[ColourPolarBackground], sky);
    EXPECT_EQ(frame->plot.colours[ColourBackground], back);
    const wxImage zenith = Shown();
    // Azimuth 205 at elevation 65 is inside the disc and well above the pass at 30 degrees. The
    // corner checked next is outside the disc and keeps the background chosen in the horizon view.
    EXPECT_EQ(canvastest::PixelAt(zenith, At(205, 65).x, At(205, 65).y), sky);
    EXPECT_EQ(canvastest::PixelAt(zenith, 3, 3), back);
}

// Changes a text, a switch and the page before cancelling, then checks that none of the three was
// kept.
TEST_F(OptionsTest, CancelTakesNothingButRedraws)
{
    Prepare(800, 600, false);
    // Set without a redraw: the redraw after Cancel shows it.
    frame->plot.colours[ColourBackground] = wxColour(1, 2, 3);
    RunOptions([](OptionsDlg& d) {
        d.titleField->SetValue("NOT TAKEN");
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkAntennaLimits, true);
        d.notebook->SetSelection(OptionsDlg::PageColours);

        // The event is handed straight to the button's handler and processed at once; as a command
        // event it travels up to the dialog if the button does not handle it.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        d.cancelButton->GetEventHandler()->ProcessEvent(cancel);
    });
    EXPECT_EQ(frame->plot.title, "SATELLITE ORBIT VISIBLE FROM EARTH STATION");
    EXPECT_FALSE(frame->plot.antennaLimits);
    // The dialog was on the colours page when it was cancelled, yet the remembered page is still
    // the first.
    EXPECT_EQ(frame->plot.lastOptionsPage, 0);
    EXPECT_EQ(canvastest::PixelAt(Shown(), 3, 3), wxColour(1, 2, 3));

    // The dialog opens on the page it was left on with OK.
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageFonts);
        PressOK(d);
    });
    // Starts at a value that is no page, so the check fails if the step does not set it.
    int opened = -1;
    RunOptions([&](OptionsDlg& d) {
        opened = d.notebook->GetSelection();
        PressOK(d);
    });
    EXPECT_EQ(opened, OptionsDlg::PageFonts);
}

// Asks for help in two ways on every page. Both must lead to the topic of the page showing, not to
// one for the dialog as a whole.
TEST_F(OptionsTest, F1AndHelpOpenTheHelpOfThePageShown)
{
    Prepare(800, 600, false);
    for (int page = 0; page < 5; ++page)
    {
        // Emptied for each page, so the list compared below holds the requests of that page alone.
        help.shown.clear();
        RunOptions([page](OptionsDlg& d) {
            d.notebook->SetSelection(static_cast<size_t>(page));
            SendKey(&d, WXK_F1);
            Press(d, wxID_HELP);
            // The requests are handled while the dialog is open.
            wxTheApp->ProcessPendingEvents();
            PressOK(d);
        });
        // One entry from F1 and one from the Help button. The topics follow the page index: page 0
        // gives 7 twice, page 4 gives 11 twice.
        EXPECT_EQ(help.shown, (std::vector<int>{7 + page, 7 + page})) << page;
    }
}

// Follows one profile through off, on again and the loss of its file. The number of points tells
// which version is loaded: six for the block, two after the rewrite, none at the end.
TEST_F(OptionsTest, HorizonFileOffKeepsTheProfileOnReadsItAgain)
{
    Prepare(800, 600, false);
    const wxString path = testenv::MakeTempDir("profiles") + "/block.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, BlockProfile));
    ScopedFileChooser use(files);
    SwitchProfileOn(path);
    ASSERT_EQ(frame->horizon.size(), 6u);
    EXPECT_TRUE(frame->plot.showHorizon);
    EXPECT_FALSE(frame->plot.showHorizonLabels);

    // Off: hidden, the file name gone, the profile kept.
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkHorizonFile, false);
        PressOK(d);
    });
    EXPECT_FALSE(frame->plot.horizonFromFile);
    EXPECT_FALSE(frame->plot.showHorizon);
    EXPECT_FALSE(frame->plot.showHorizonLabels);
    // As the name is gone, switching the profile on again needs a file chosen anew, which is why
    // the next step presses Browse.
    EXPECT_TRUE(frame->plot.horizonFile.empty());
    EXPECT_EQ(frame->horizon.size(), 6u);

    // On again with the file, which has changed meanwhile: read again.
    ASSERT_TRUE(testenv::WriteBytes(path, "0, 5\n360, 5\n"));
    files.AnswerOK(path);
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkHorizonFile, true);
        Press(d, OptionsDlg::ID_BROWSE_HORIZON);
        Click(d.checkHorizonLabels, true);
        PressOK(d);
    });
    // Two points and not six: the profile kept while switched off was replaced by the file's new
    // content.
    EXPECT_EQ(frame->horizon.size(), 2u);
    EXPECT_TRUE(frame->plot.showHorizon);
    EXPECT_TRUE(frame->plot.showHorizonLabels);
    // Every OK reads it: a file gone is reported and leaves no profile.
    ASSERT_TRUE(wxRemoveFile(path));
    RecordingLog::Get().Clear();
    // Nothing is touched in this dialog, so the reading and its error come from OK alone.
    RunOptions([](OptionsDlg& d) { PressOK(d); });
    EXPECT_TRUE(frame->horizon.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, path)) << RecordingLog::Get().Dump();
    // A file that has gone empties the profile but leaves the switch on, unlike a file refused for
    // its content, which the next test covers.
    EXPECT_TRUE(frame->plot.horizonFromFile);
}

// A refused file must change nothing: not the points, the file name or the switches, nor the plot.
// The cases run one after another in the same window, so each also shows that the one before left
// the profile intact.
TEST_F(OptionsTest, AHorizonFileRefusedWholeLeavesTheProfileShownAndItsSettings)
{
    Prepare(800, 600, false);
    const wxString folder = testenv::MakeTempDir("profiles");
    const wxString path = folder + "/block.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, BlockProfile));
    ScopedFileChooser use(files);
    SwitchProfileOn(path);
    ASSERT_EQ(frame->horizon.size(), 6u);
    // Drawn with the block profile and without labels; the plot after every refusal is compared
    // with it.
    const wxImage before = Shown();

    // Two gigabytes of zeros (a line far longer than any profile has), a line
    // of words where the angles should be, an azimuth going back: each
    // chosen with the labels switched on, and refused in one message that
    // names the line.
    const wxString zeros = folder + "/disk.img";
    // A sparse file has the full length without its zeros being written out. The product is
    // 2147483648, one more than a 32-bit int can hold, so the LL is needed.
    ASSERT_TRUE(testenv::MakeSparseFile(zeros.utf8_string(), 2LL * 1024 * 1024 * 1024));
    const wxString words = folder + "/words.txt";
    ASSERT_TRUE(testenv::WriteBytes(words, "0, 5\nabc, def\n90, 10\n180, 12\n"));
    const wxString back = folder + "/back.txt";
    ASSERT_TRUE(testenv::WriteBytes(back, "; survey\n0, 5\n90, 10\n45, 12\n"));
    const struct
    {
        wxString path;
        wxString message;
    } cases[] = {
        {zeros, "Error Reading from File:\n" + zeros},
        {words, "Error Reading from File:\n" + words + "\nHorizon File format error: Line 2"},
        {back, "Error Reading from File:\n" + back + "\nHorizon File format error: Line 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.utf8_string());
        files.AnswerOK(c.path);
        RecordingLog::Get().Clear();
        RunOptions([](OptionsDlg& d) {
            d.notebook->SetSelection(OptionsDlg::PageObstructions);
            // The horizon file is still switched on from SwitchProfileOn, so the step only has to
            // choose another file.
            Press(d, OptionsDlg::ID_BROWSE_HORIZON);
            Click(d.checkHorizonLabels, true);
            PressOK(d);
        });
        // Exactly one message per refusal, so reading has to stop at the first bad line. The
        // ASSERT also protects the access to Records()[0] below.
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, c.message);
        // Has to be an ASSERT, because back() on an empty profile would be undefined.
        ASSERT_EQ(frame->horizon.size(), 6u);
        EXPECT_EQ(frame->horizon.back().azimuth, 360.0);
        EXPECT_EQ(frame->plot.horizonFile, path);
        EXPECT_TRUE(frame->plot.horizonFromFile);
        EXPECT_TRUE(frame->plot.showHorizon);
        // The step switched the labels on, but that change is refused together with the file.
        EXPECT_FALSE(frame->plot.showHorizonLabels);
        // The plot, drawn again after OK, still shows the profile loaded
        // before.
        const wxImage after = Shown();
        EXPECT_EQ(Changed(before, after, wxRect(0, 0, before.GetWidth(), before.GetHeight())), 0);
    }
    ASSERT_TRUE(wxRemoveFile(zeros));
}

// Typed limits count only if the switch is on when OK is pressed. The test tries it with the
// switch off from the start, on, and then turned off again.
TEST_F(OptionsTest, AntennaLimitsOnlyWhileSwitchedOn)
{
    Prepare(800, 600, false);
    // Off: typed limits are not taken.
    RunOptions([](OptionsDlg& d) {
        d.limitAzLeftField->SetValue("-20");
        PressOK(d);
    });
    EXPECT_FALSE(frame->plot.antennaLimits);
    // The -20 typed above is ignored and the limit keeps the value it had.
    EXPECT_EQ(frame->plot.antAzLeft, 0.0);

    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkAntennaLimits, true);
        d.limitAzLeftField->SetValue("-20");
        d.limitAzRightField->SetValue("200");
        PressOK(d);
    });
    EXPECT_TRUE(frame->plot.antennaLimits);
    EXPECT_TRUE(frame->plot.showAntennaLimits);
    EXPECT_TRUE(frame->checkAntennaLimits->GetValue());
    EXPECT_EQ(frame->plot.antAzLeft, -20.0);
    EXPECT_EQ(frame->plot.antAzRight, 200.0);

    // Hidden from the control panel, then off in the dialog: the limits
    // stay as they were.
    frame->plot.showAntennaLimits = false;
    // Carries the changed flag to the check box, as if the user had cleared it in the control
    // panel.
    frame->TransferDataToWindow();
    RunOptions([](OptionsDlg& d) {
        // The dialog's switch says whether there are limits at all, so it is on even while the
        // control panel hides them.
        EXPECT_TRUE(d.showAntennaLimits);
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkAntennaLimits, false);
        d.limitAzLeftField->SetValue("-50");
        PressOK(d);
    });
    EXPECT_FALSE(frame->plot.antennaLimits);
    EXPECT_FALSE(frame->checkAntennaLimits->GetValue());
    // Still the -20 taken while the switch was on; the -50 typed together with switching off is
    // ignored.
    EXPECT_EQ(frame->plot.antAzLeft, -20.0);
}

// Sets things that are saved and things that are not in one dialog, saves, and then builds a
// second frame to see which of them come back.
TEST_F(OptionsTest, SavedPreferencesKeepFontsColoursAndBackgroundOnly)
{
    Prepare(800, 600, false);
    const wxString profile = testenv::TestDataPath("plots/horizon.txt");
    ScopedFileChooser use(files);
    files.AnswerOK(profile);
    ScriptedColourChooser colours;
    // The three answers are used across two pages of the dialog, so the order of the Press calls
    // in the step has to match: track, gradient top, gradient bottom.
    colours.AnswerOK(wxColour(0, 128, 255)); // track
    colours.AnswerOK(wxColour(250, 240, 0)); // gradient top
    colours.AnswerOK(wxColour(0, 40, 0));    // gradient bottom
    ScopedColourChooser useColours(colours);
    ScriptedFontChooser fonts;
    fonts.AnswerOK(wxFont(wxFontInfo(20).FaceName("DejaVu Serif")));
    ScopedFontChooser useFonts(fonts);
    RunOptions([](OptionsDlg& d) {
        d.titleField->SetValue("NOT KEPT");
        d.azLeftField->SetValue("-90");
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Click(d.radioGradient);
        Click(d.radioFullBackground);
        d.notebook->SetSelection(OptionsDlg::PageColours);
        Press(d, OptionsDlg::ID_COLOUR_ORBIT_TRACKS);
        d.notebook->SetSelection(OptionsDlg::PageBackground);
        Press(d, OptionsDlg::ID_COLOUR_TOP);
        Press(d, OptionsDlg::ID_COLOUR_BOTTOM);
        d.notebook->SetSelection(OptionsDlg::PageFonts);
        Press(d, OptionsDlg::ID_FONT_MAIN_TITLE);
        d.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(d.checkHorizonFile, true);
        Press(d, OptionsDlg::ID_BROWSE_HORIZON);
        Click(d.checkAntennaLimits, true);
        PressOK(d);
    });
    // Noted now, because the frame it belongs to is replaced below.
    const double titleFactor = frame->plot.fontHeight[FontTitle];
    Command(MainFrame::ID_SAVE_PREFS);
    EXPECT_TRUE(Notified("Preferences Saved.")) << RecordingLog::Get().Dump();

    // No load command is sent, so whatever the new frame shows it has read by itself while being
    // set up.
    MakeFrame();
    EXPECT_EQ(frame->plot.fonts[FontTitle].GetFaceName(), "DejaVu Serif");
    // A small tolerance, in contrast to the exact checks within one window, since the factor has
    // been written to the preferences and read back.
    EXPECT_NEAR(frame->plot.fontHeight[FontTitle], titleFactor, 1e-5);
    EXPECT_EQ(frame->plot.colours[ColourTrack], wxColour(0, 128, 255));
    EXPECT_EQ(frame->plot.backType, BackgroundGradient);
    EXPECT_EQ(frame->plot.backLocation, BackgroundWholeCanvas);
    EXPECT_EQ(frame->plot.gradientTop, wxColour(250, 240, 0));
    EXPECT_EQ(frame->plot.gradientBottom, wxColour(0, 40, 0));
    // Title, axes, profile and antenna limits are not kept.
    EXPECT_EQ(frame->plot.title, "SATELLITE ORBIT VISIBLE FROM EARTH STATION");
    EXPECT_EQ(frame->plot.azLeft, -180.0);
    EXPECT_FALSE(frame->plot.horizonFromFile);
    EXPECT_TRUE(frame->plot.horizonFile.empty());
    EXPECT_TRUE(frame->horizon.empty());
    EXPECT_FALSE(frame->plot.antennaLimits);
    // The new window draws them: the gradient over the whole canvas.
    frame->plotPanel->SetClientSize(800, 600);
    frame->Redraw();
    const wxImage image = Shown();
    EXPECT_GT(canvastest::PixelAt(image, 3, 3).Red(), 200);
    // The telling check of the two: a plain white canvas would also have more than 200 red at the
    // top, but not less than 50 here.
    EXPECT_LT(canvastest::PixelAt(image, 3, image.GetHeight() - 4).Red(), 50);
}

// The saved colour is replaced and the canvas redrawn before loading, so it can only come back
// from the preferences, and only be seen if the command itself redraws.
TEST_F(OptionsTest, LoadPreferencesShowsWhatItLoaded)
{
    Prepare(800, 600, false);
    const wxColour saved(200, 220, 240);
    frame->plot.colours[ColourBackground] = saved;
    Command(MainFrame::ID_SAVE_PREFS);
    frame->plot.colours[ColourBackground] = kWhite;
    frame->Redraw();
    // Makes sure the canvas really lost the saved colour; otherwise the last check could pass
    // without anything having been loaded.
    ASSERT_EQ(canvastest::PixelAt(Shown(), 3, 3), kWhite);
    notes.clear();
    Command(MainFrame::ID_LOAD_PREFS);
    EXPECT_TRUE(Notified("Preferences Loaded."));
    EXPECT_EQ(canvastest::PixelAt(Shown(), 3, 3), saved);
}

// Checks the font samples in a picture of the open dialog, so the measuring and the screenshot
// both have to happen inside the step, before OK closes it.
TEST_F(OptionsTest, ScreenshotOfTheFontsPageWithThePlotFonts)
{
    Prepare(1000, 700, false);
    frame->SetSize(1300, 900);
    frame->Show();
    RunOptions([](OptionsDlg& d) {
        d.notebook->SetSelection(OptionsDlg::PageFonts);
        const wxString path = canvastest::SaveWindowPng(&d, "options-fonts-plot-sizes");
        ASSERT_FALSE(path.empty());
        const wxImage shot(path, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(shot.IsOk());
        // Every sample is large enough for its text and shows the plot's
        // background.
        for (SamplePanel* sample : d.fontSamples)
        {
            // Measured with the sample's own font, so a large plot font asks for a larger sample.
            const wxSize text = sample->GetTextExtent(sample->GetText());
            EXPECT_GE(sample->GetSize().GetWidth(), text.GetWidth()) << sample->GetText();
            EXPECT_GE(sample->GetSize().GetHeight(), text.GetHeight()) << sample->GetText();
        }
        // The difference of the two screen positions turns the sample's place into a pixel of the
        // dialog's picture; three pixels further in is background beside the text.
        const wxPoint at = d.fontSamples[0]->GetScreenPosition() - d.GetScreenPosition() + wxPoint(3, 3);
        EXPECT_EQ(canvastest::PixelAt(shot, at.x, at.y), kWhite);
        PressOK(d);
    });
}
