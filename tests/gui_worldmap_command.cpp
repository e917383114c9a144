// "Map..." in a real main window: the world map dialog opens with the site,
// its grid switch and place name under help topic 4; a scripted click and OK
// set the site rounded to the whole minute, clear the place name, recompute
// the track and redraw; OK without a click and Cancel keep the site, and the
// grid switch comes back either way.
#include "DialogDriver.h"
#include "FlatMap.h"
#include "MainFrameFixture.h"
#include "MapDlg.h"
#include "PlotPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Presses the "Map..." button of a live main window and answers the dialog from a script, then
// checks the site, its entry fields, the track and the plot. PressMap queues the answer with the
// driver before it sends the press, because the dialog is dealt with while that event is being
// processed. The queued step first stores what the dialog opened with in the shown members, then
// runs the test's own step, which must end the dialog. Tests read those members after PressMap
// returns, and a later press overwrites them.
class WorldMapTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the frame is made, then shown.
        MainFrameTest::SetUp();
        MakeFrame();
        ShowFrame();
    }

    // Presses "Map..." with the dialog answered by the step.
    void PressMap(const std::function<void(MapDlg&)>& step)
    {
        // The step is captured by value, so the queued function does not depend on the caller's
        // reference.
        driver.Then<MapDlg>([this, step](MapDlg& dialog) {
            // Read while the dialog is open and before the step can change anything; the tests
            // expect the topic to be back at 0 afterwards.
            shownTopic = frame->helpTopic;
            shownLat = dialog.lat;
            shownLon = dialog.lon;
            shownGrid = dialog.showGrid;
            shownName = dialog.locationName;
            shownTitle = dialog.GetTitle();
            step(dialog);
        });
        wxCommandEvent press(wxEVT_BUTTON, static_cast<int>(MainFrame::ID_MAP_BUTTON));
        press.SetEventObject(frame->mapButton);
        frame->mapButton->GetEventHandler()->ProcessEvent(press);
        testenv::PumpEvents();
        // A step still pending would mean that no map dialog took it, and the shown members would
        // be stale.
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(driver.unexpected, 0);
    }

    wxImage PlotImage() { return frame->plotPanel->m_bitmap->ConvertToImage(); }

    static bool SameImage(const wxImage& a, const wxImage& b)
    {
        // Sizes are compared first, so the byte comparison cannot run past the end of the second
        // image. wxImage holds three bytes a pixel; any alpha is ignored.
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    }

    DialogDriver driver;
    // -1 is neither the dialog's topic 4 nor the idle topic 0, so a step that never ran shows up.
    int shownTopic = -1;
    double shownLat = 0.0, shownLon = 0.0;
    bool shownGrid = false;
    wxString shownName, shownTitle;
};

void Click(MapDlg& dialog, int x, int y)
{
    // Only the button press is sent, with no release, so the press alone has to pick the position.
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(dialog.mapView);
    dialog.mapView->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST_F(WorldMapTest, AClickSetsTheSiteToTheMinuteRecomputesAndRedraws)
{
    LoadIssDay();
    frame->site.locationName = "Sydney";
    frame->plot.mapGrid = true;
    const std::vector<AzElPoint> before = frame->azElTrack.points;
    // Draws the current state first, so the later difference between the images comes from the
    // dialog and not from an outdated plot.
    frame->Redraw();
    const wxImage plotBefore = PlotImage();

    PressMap([](MapDlg& dialog) {
        // Pixel (588, 220) of the 640 x 320 map: 34.1379 S, 151.2676 E,
        // that is 34 deg 8 min 16.6 sec S and 151 deg 16 min 3.4 sec E.
        Click(dialog, 588, 220);
        PressOK(dialog);
    });
    EXPECT_EQ(shownTitle, "World Map - click to select new location.");
    EXPECT_EQ(shownTopic, 4);
    // The dialog takes signed degrees: south is negative, while the site keeps 34 with its north
    // flag off.
    EXPECT_DOUBLE_EQ(shownLat, -34.0);
    EXPECT_DOUBLE_EQ(shownLon, 151.0);
    EXPECT_TRUE(shownGrid);
    EXPECT_EQ(shownName, "Sydney");
    EXPECT_EQ(frame->helpTopic, 0);

    // 16.6 and 3.4 seconds are both under half a minute, so the minutes stay at 8 and 16 and the
    // seconds become 0.
    EXPECT_EQ(frame->site.latDeg, 34.0);
    EXPECT_EQ(frame->site.latMin, 8.0);
    EXPECT_EQ(frame->site.latSec, 0.0);
    EXPECT_FALSE(frame->site.north);
    EXPECT_EQ(frame->site.lonDeg, 151.0);
    EXPECT_EQ(frame->site.lonMin, 16.0);
    EXPECT_EQ(frame->site.lonSec, 0.0);
    EXPECT_TRUE(frame->site.east);
    // The signed position follows the rounded fields, about -34.1333, and not the clicked
    // -34.1379.
    EXPECT_DOUBLE_EQ(frame->site.latitude, -(34.0 + 8.0 / 60.0));
    EXPECT_DOUBLE_EQ(frame->site.longitude, 151.0 + 16.0 / 60.0);
    EXPECT_EQ(frame->latMinField->GetValue(), "8");
    EXPECT_EQ(frame->latSecField->GetValue(), "0");
    EXPECT_EQ(frame->lonMinField->GetValue(), "16");
    EXPECT_TRUE(frame->radioSouth->GetValue());
    EXPECT_TRUE(frame->site.locationName.empty());
    EXPECT_TRUE(frame->plot.mapGrid);

    // The track is the one of the new site, and the plot was drawn again.
    AzElTrack expected;
    // Calculated separately from the same elements for the rounded site, so the frame's track must
    // agree with it point by point.
    expected.Calculate(frame->norad, frame->site.latitude, frame->site.longitude, 0.0, 0, 1440, 0.1);
    ASSERT_EQ(frame->azElTrack.points.size(), expected.points.size());
    for (size_t i = 0; i < expected.points.size(); i += 53)
    {
        EXPECT_NEAR(frame->azElTrack.points[i].azimuth, expected.points[i].azimuth, 1e-9) << i;
        EXPECT_NEAR(frame->azElTrack.points[i].elevation, expected.points[i].elevation, 1e-9) << i;
    }
    // Shows that the track really moved; without it, two equal tracks could also mean that the
    // site had no effect.
    EXPECT_NE(frame->azElTrack.points[1].azimuth, before[1].azimuth);
    EXPECT_FALSE(SameImage(PlotImage(), plotBefore));
}

TEST_F(WorldMapTest, PickedPositionsAreRoundedToTheWholeMinute)
{
    struct Case
    {
        // The dialog's side is signed; the expected side is unsigned degrees and minutes with a
        // flag for the hemisphere.
        double lat, lon; // as the dialog gives them back
        double latDeg, latMin;
        bool north;
        double lonDeg, lonMin;
        bool east;
    };
    // The second longitude, 179 deg 59 min 30 sec W, is exactly half a minute and rounds away from
    // zero, so the carry gives 180 deg 0 min. Zero counts as north and east, and the last case
    // holds the limits 90 S and 180 E.
    const Case cases[] = {
        // 33 deg 59 min 45 sec S: a minute more, and 60 minutes carry.
        {-(33 + 59 / 60.0 + 45 / 3600.0), 10 + 0.5 / 3600.0, 34, 0, false, 10, 0, true},
        // 33 deg 52 min 29.9 sec: down to 33 deg 52 min.
        {33 + 52 / 60.0 + 29.9 / 3600.0, -(179 + 59 / 60.0 + 30 / 3600.0), 33, 52, true, 180, 0, false},
        {0.0, 0.0, 0, 0, true, 0, 0, true},
        {-90.0, 180.0, 90, 0, false, 180, 0, true},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, because accepting a position clears the name.
        frame->site.locationName = "Somewhere";
        PressMap([&](MapDlg& dialog) {
            // Writing the position and the changed flag directly stands in for a click and allows
            // values that no map pixel would hit exactly.
            dialog.lat = c.lat;
            dialog.lon = c.lon;
            dialog.changed = true;
            PressOK(dialog);
        });
        EXPECT_EQ(frame->site.latDeg, c.latDeg) << c.lat;
        EXPECT_EQ(frame->site.latMin, c.latMin) << c.lat;
        EXPECT_EQ(frame->site.latSec, 0.0) << c.lat;
        EXPECT_EQ(frame->site.north, c.north) << c.lat;
        EXPECT_EQ(frame->site.lonDeg, c.lonDeg) << c.lon;
        EXPECT_EQ(frame->site.lonMin, c.lonMin) << c.lon;
        EXPECT_EQ(frame->site.lonSec, 0.0) << c.lon;
        EXPECT_EQ(frame->site.east, c.east) << c.lon;
        const double latitude = (c.latDeg + c.latMin / 60.0) * (c.north ? 1 : -1);
        const double longitude = (c.lonDeg + c.lonMin / 60.0) * (c.east ? 1 : -1);
        EXPECT_DOUBLE_EQ(frame->site.latitude, latitude) << c.lat;
        EXPECT_DOUBLE_EQ(frame->site.longitude, longitude) << c.lon;
        EXPECT_TRUE(frame->site.locationName.empty());
    }
}

TEST_F(WorldMapTest, OkWithoutAClickAndCancelKeepTheSiteButTakeTheGridSwitch)
{
    LoadIssDay();
    frame->site.locationName = "Sydney";
    frame->UpdateSiteLabel();
    const EarthStation before = frame->site;

    PressMap([](MapDlg& dialog) {
        // SetValue sends no event, so the new state has to be picked up when OK is pressed.
        dialog.gridCheck->SetValue(true);
        PressOK(dialog);
    });
    auto expectSiteKept = [&] {
        EXPECT_EQ(frame->site.latitude, before.latitude);
        EXPECT_EQ(frame->site.longitude, before.longitude);
        EXPECT_EQ(frame->site.locationName, "Sydney");
        EXPECT_EQ(frame->helpTopic, 0);
    };
    expectSiteKept();
    EXPECT_TRUE(frame->plot.mapGrid);

    PressMap([](MapDlg& dialog) {
        // A position is picked and then abandoned by closing the dialog, so the site must stay as
        // it was.
        Click(dialog, 100, 50);
        dialog.gridCheck->SetValue(false);
        // Here the tick event is sent by hand, as SetValue alone would not tell the dialog.
        wxCommandEvent tick(wxEVT_CHECKBOX, static_cast<int>(MapDlg::ID_GRID_CHECK));
        tick.SetEventObject(dialog.gridCheck);
        dialog.gridCheck->GetEventHandler()->ProcessEvent(tick);
        dialog.Close();
    });
    // The grid choice from the first dialog was handed to the second.
    EXPECT_TRUE(shownGrid);
    expectSiteKept();
    EXPECT_FALSE(frame->plot.mapGrid);
}

TEST_F(WorldMapTest, TypedCoordinatesNotYetAppliedAreWhatTheMapShows)
{
    // ChangeValue sends no text event, so the site still has its old latitude when the button is
    // pressed. The fields must be read first: 12 degrees 30 minutes is 12.5.
    frame->latDegField->ChangeValue("12");
    frame->latMinField->ChangeValue("30");
    frame->radioNorth->SetValue(true);
    // Setting a radio button from code sends no event either, so the flag is set alongside it.
    frame->site.north = true;
    PressMap([](MapDlg& dialog) { PressOK(dialog); });
    EXPECT_DOUBLE_EQ(shownLat, 12.5);
    EXPECT_DOUBLE_EQ(frame->site.latitude, 12.5);
}

TEST_F(WorldMapTest, HelpFromTheDialogOpensTheWorldMapPage)
{
    PressMap([](MapDlg& dialog) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(key);
        // Lets anything the key press queued run while the dialog is still open.
        testenv::PumpEvents();
        PressOK(dialog);
    });
    // Exactly one page was opened, and it is topic 4.
    EXPECT_EQ(help.shown, (std::vector<int>{4}));
}
