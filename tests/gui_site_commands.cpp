// The earth-station commands in a real main window: the decimal position
// shown as degrees, minutes and seconds, typed coordinates applied through
// the queued site command (which recomputes the track), the hemisphere and
// view radios, rejected field text and a latitude beyond the pole, the place
// name on small and real moves, and the ITU-R altitude estimate from a small
// written topography grid.
#include "CanvasHarness.h"
#include "DialogInput.h"
#include "MainFrameFixture.h"
#include "PlotPanel.h"
#include "ScriptedFileChooser.h"
#include "TLEList.h"
#include "TopoTestUtil.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The main window with the yes/no questions answered by the test.
class SiteFrame : public MainFrame
{
public:
    // The reply every question gets. It starts as yes, so a test that wants a refusal has to set
    // it before it sends the command.
    bool answer = true;
    // One entry for each question asked, as caption, a bar and the text. Tests count the entries
    // to prove that a question was or was not put.
    std::vector<wxString> questions;

protected:
    // Replacing the question here keeps a modal dialog from opening, which would otherwise hold
    // the test until somebody answered it.
    bool AskYesNo(const wxString& text, const wxString& caption) override
    {
        questions.push_back(caption + "|" + text);
        return answer;
    }
};

// Fixture for the site tests. They all count on the window starting at 34 degrees south, 151
// degrees east and altitude 0: the expected values of -34.0, 151.0 and "0" for fields left alone
// come from that position.
class SiteTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The base class has already made an ordinary main window. It has to go before the one
        // that records its questions takes its place.
        DestroyFrame();
        site = new SiteFrame();
        // Both pointers name the same window: the inherited helpers work through frame, while site
        // gives access to the recorded questions and the prepared answer.
        frame = site;
        ShowFrame();
    }

    // The track an independent computation gives for a site.
    std::vector<AzElPoint> TrackFor(double latitude, double longitude, double altitudeKm)
    {
        AzElTrack expected;
        // The start, length and step given here have to match those of the window's own
        // calculation, because ExpectTrack first compares the number of points.
        expected.Calculate(frame->norad, latitude, longitude, altitudeKm, 0, 1440, 0.1);
        return expected.points;
    }

    // Compares the window's track with an expected one by sampling points 0, 97, 194 and so on,
    // which keeps a long track cheap to check. The sizes are asserted first because the loop uses
    // one index for both lists. A failed assertion leaves this helper only; the calling test goes
    // on.
    void ExpectTrack(const std::vector<AzElPoint>& expected)
    {
        const std::vector<AzElPoint>& points = frame->azElTrack.points;
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); i += 97)
        {
            EXPECT_NEAR(points[i].azimuth, expected[i].azimuth, 1e-9) << i;
            EXPECT_NEAR(points[i].elevation, expected[i].elevation, 1e-9) << i;
        }
    }

    // A focus change inside the window, then the queued commands.
    void MoveFocus(wxWindow* to)
    {
        // The event is handed straight to the frame, so the handler runs even where no real focus
        // change happens. The site is applied by a queued command, so without the pumping
        // afterwards a test would still see the old values.
        wxChildFocusEvent event(to);
        frame->GetEventHandler()->ProcessEvent(event);
        testenv::PumpEvents();
    }

    // Imitates a user's click. Setting a radio button from code sends no event, so the button is
    // set first, to let the handler find the group in its new state, and the event is then built
    // and sent by hand.
    void ClickRadio(long id)
    {
        wxRadioButton* radio = dynamic_cast<wxRadioButton*>(frame->FindWindow(id));
        ASSERT_TRUE(radio);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, static_cast<int>(id));
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
        testenv::PumpEvents();
    }

    static wxString Text(wxTextCtrl* field) { return field->GetValue(); }

    SiteFrame* site = nullptr;
};

// One position as signed decimal degrees and the parts expected from it. The parts carry no sign;
// the hemisphere is held only in north and east.
struct DmsCase
{
    double latitude, longitude;
    double latDeg, latMin, latSec;
    bool north;
    double lonDeg, lonMin, lonSec;
    bool east;
};

TEST_F(SiteTest, DecimalPositionIsShownAsDegreesMinutesSeconds)
{
    // For the first case, 0.8688 degrees is 52.128 minutes, and 0.128 minutes is 7.68 seconds;
    // likewise 0.2093 degrees gives 12 minutes 33.48 seconds. The last case fixes that zero counts
    // as north and east.
    const DmsCase cases[] = {
        {-33.8688, 151.2093, 33, 52, 7.68, false, 151, 12, 33.48, true},
        // 0.0004 seconds below a whole minute: the rounded 60 seconds carry
        // into the minutes and then the degrees.
        {12.0 + 59.0 / 60.0 + 59.9996 / 3600.0, -(0.0 + 59.0 / 60.0 + 59.9996 / 3600.0), 13, 0, 0, true, 1, 0, 0,
         false},
        {0.0, 0.0, 0, 0, 0, true, 0, 0, 0, true},
    };
    for (const DmsCase& c : cases)
    {
        frame->site.latitude = c.latitude;
        frame->site.longitude = c.longitude;
        frame->ShowSiteDMS();
        EXPECT_EQ(frame->site.latDeg, c.latDeg) << c.latitude;
        EXPECT_EQ(frame->site.latMin, c.latMin) << c.latitude;
        // Degrees and minutes must be exact whole numbers, while the seconds carry the rounding
        // error of the conversion and get a tolerance.
        EXPECT_NEAR(frame->site.latSec, c.latSec, 1e-9) << c.latitude;
        EXPECT_EQ(frame->site.north, c.north) << c.latitude;
        EXPECT_EQ(frame->site.lonDeg, c.lonDeg) << c.longitude;
        EXPECT_EQ(frame->site.lonMin, c.lonMin) << c.longitude;
        EXPECT_NEAR(frame->site.lonSec, c.lonSec, 1e-9) << c.longitude;
        EXPECT_EQ(frame->site.east, c.east) << c.longitude;
        EXPECT_EQ(frame->radioNorth->GetValue(), c.north);
        EXPECT_EQ(frame->radioEast->GetValue(), c.east);
    }
    // The loop ended on the zero position, so the first latitude is set again to check the field
    // texts: no minus sign, no trailing zeros, and the south radio alone showing the hemisphere.
    frame->site.latitude = -33.8688;
    frame->ShowSiteDMS();
    EXPECT_EQ(Text(frame->latDegField), "33");
    EXPECT_EQ(Text(frame->latMinField), "52");
    EXPECT_EQ(Text(frame->latSecField), "7.68");
    EXPECT_TRUE(frame->radioSouth->GetValue());
}

TEST_F(SiteTest, TypedCoordinatesAreAppliedAfterTheFocusMovesAndRecomputeTheTrack)
{
    LoadIssDay();
    const std::vector<AzElPoint> before = frame->azElTrack.points;
    // ChangeValue alters the text without sending a text event, so up to the focus change nothing
    // but the fields themselves holds the new position.
    frame->latDegField->ChangeValue("37");
    frame->latMinField->ChangeValue("30");
    frame->lonDegField->ChangeValue("145");
    frame->lonSecField->ChangeValue("36");
    frame->altField->ChangeValue("1200");
    MoveFocus(frame->altField);

    // The fields left alone count as well: 37 degrees 30 minutes with the south radio still set is
    // -37.5, and 145 degrees 0 minutes 36 seconds is 145 + 36/3600 = 145.01. The altitude is typed
    // in metres, so 1200 becomes 1.2 km.
    const double latitude = -37.5;
    const double longitude = 145.01;
    EXPECT_NEAR(frame->site.latitude, latitude, 1e-12);
    EXPECT_NEAR(frame->site.longitude, longitude, 1e-12);
    EXPECT_DOUBLE_EQ(frame->site.altitudeKm, 1.2);
    ExpectTrack(TrackFor(latitude, longitude, 1.2));
    // The two sites give tracks of different length, which shows that the old track was really
    // replaced.
    EXPECT_NE(frame->azElTrack.points.size(), before.size());
}

TEST_F(SiteTest, DecimalDegreesAreRewrittenAndMinutesOfSixtyKeptAsTyped)
{
    // A fraction in the degrees overrides the minutes: 33.5 with 10 minutes becomes 33 degrees 30
    // minutes, not 33.5 degrees plus 10 minutes.
    frame->latDegField->ChangeValue("33.5");
    frame->latMinField->ChangeValue("10");
    MoveFocus(frame->latMinField);
    EXPECT_DOUBLE_EQ(frame->site.latitude, -33.5);
    EXPECT_EQ(Text(frame->latDegField), "33");
    EXPECT_EQ(Text(frame->latMinField), "30");
    EXPECT_EQ(Text(frame->latSecField), "0");

    // With whole degrees the minutes are added, and 60 is still allowed: 33 + 60/60 = 34. The
    // fields keep 33 and 60 and are not turned into 34 and 0.
    frame->latDegField->ChangeValue("33");
    frame->latMinField->ChangeValue("60");
    MoveFocus(frame->latSecField);
    EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0);
    EXPECT_EQ(Text(frame->latDegField), "33");
    EXPECT_EQ(Text(frame->latMinField), "60");
}

TEST_F(SiteTest, FocusChangeWithoutAnEditRecomputesNothing)
{
    LoadIssDay();
    // A recomputation would fill the emptied track again.
    frame->azElTrack.Clear();
    MoveFocus(frame->lonMinField);
    MoveFocus(frame->altField);
    EXPECT_TRUE(frame->azElTrack.points.empty());

    // The counterpart to the check above: a real edit does fill the track, so it stayed empty
    // before because nothing had been edited.
    frame->altField->ChangeValue("10");
    MoveFocus(frame->latDegField);
    EXPECT_FALSE(frame->azElTrack.points.empty());
}

TEST_F(SiteTest, ApplyingWithoutRedrawDoesNotRecompute)
{
    LoadIssDay();
    frame->azElTrack.Clear();
    // Sets the held degrees and not the field, since ApplySite works from the held parts and
    // writes them out to the fields. With the south hemisphere and no minutes the result is -20.
    frame->site.latDeg = 20;
    frame->ApplySite(false);
    EXPECT_DOUBLE_EQ(frame->site.latitude, -20.0);
    EXPECT_TRUE(frame->azElTrack.points.empty());
}

TEST_F(SiteTest, HemisphereRadiosFlipTheSignAndRecompute)
{
    LoadIssDay();
    // The cases build on each other, each click starting from the position the last one left:
    // north, then west, then back south and back east. Reordering them changes the expected
    // values.
    struct
    {
        long id;
        double latitude, longitude;
    } const cases[] = {
        {MainFrame::ID_RADIO_NORTH, 34.0, 151.0},
        {MainFrame::ID_RADIO_WEST, 34.0, -151.0},
        {MainFrame::ID_RADIO_SOUTH, -34.0, -151.0},
        {MainFrame::ID_RADIO_EAST, -34.0, 151.0},
    };
    for (const auto& c : cases)
    {
        ClickRadio(c.id);
        EXPECT_DOUBLE_EQ(frame->site.latitude, c.latitude);
        EXPECT_DOUBLE_EQ(frame->site.longitude, c.longitude);
        EXPECT_EQ(frame->radioNorth->GetValue(), c.latitude > 0);
        EXPECT_EQ(frame->radioWest->GetValue(), c.longitude < 0);
        ExpectTrack(TrackFor(c.latitude, c.longitude, 0.0));
    }
}

TEST_F(SiteTest, ViewRadiosSwitchThePlotAndResetTheAxes)
{
    LoadIssDay();
    // The two views are told apart by how much of the picture has the sky disc's background
    // colour. The count for the horizon plot is the baseline, as that colour need not be absent
    // there.
    const wxColour disc = frame->plot.colours[ColourPolarBackground];
    auto discPixels = [&] {
        const wxImage image = canvastest::BufferImage(*frame->plotPanel);
        return canvastest::CountPixels(image, wxRect(image.GetSize()),
                                       [&](const wxColour& colour) { return colour == disc; });
    };
    const int horizonDisc = discPixels();

    // All four limits are moved off their defaults first, otherwise the checks after the click
    // could not tell a reset from limits that were never touched.
    frame->plot.azLeft = -60;
    frame->plot.azRight = 60;
    frame->plot.elBottom = 10;
    frame->plot.elTop = 50;
    // The view can be chosen by radio button or by menu, so the menu's check mark has to follow
    // the radio.
    ClickRadio(MainFrame::ID_RADIO_ZENITH_PLOT);
    EXPECT_TRUE(frame->plot.zenithView);
    EXPECT_TRUE(frame->viewMenu->IsChecked(MainFrame::ID_FULL_SKY_PLOT));
    EXPECT_EQ(frame->plot.azLeft, -180);
    EXPECT_EQ(frame->plot.azRight, 180);
    EXPECT_EQ(frame->plot.elBottom, 0);
    EXPECT_EQ(frame->plot.elTop, 90);
    const int zenithDisc = discPixels();
    canvastest::SaveBufferPng(*frame->plotPanel, "site-zenith-radio");
    EXPECT_GT(zenithDisc, horizonDisc + 10000);

    frame->plot.azLeft = 0;
    frame->plot.elTop = 45;
    ClickRadio(MainFrame::ID_RADIO_HORIZON_PLOT);
    EXPECT_FALSE(frame->plot.zenithView);
    EXPECT_TRUE(frame->viewMenu->IsChecked(MainFrame::ID_STANDARD_PLOT));
    EXPECT_EQ(frame->plot.azLeft, -180);
    EXPECT_EQ(frame->plot.elTop, 90);
    EXPECT_LT(discPixels(), zenithDisc - 10000);
    canvastest::SaveBufferPng(*frame->plotPanel, "site-horizon-radio");
    // Changing the view affects only the drawing; the track must still be the one for the
    // unchanged site.
    ExpectTrack(TrackFor(-34.0, 151.0, 0.0));
}

TEST_F(SiteTest, RejectedFieldTextLeavesTheSiteAndShowsItAgain)
{
    // Three values lie just outside their ranges of 90, 60 and 360; the other two are an empty
    // text and one with a stray letter. None may alter the site, so each case expects the starting
    // position's value to come back.
    struct
    {
        wxTextCtrl* MainFrame::*field;
        const char* text;
        const char* shownAgain;
    } const cases[] = {
        {&MainFrame::latDegField, "95", "34"},
        {&MainFrame::latMinField, "61", "0"},
        {&MainFrame::lonDegField, "361", "151"},
        {&MainFrame::latDegField, "", "34"},
        {&MainFrame::altField, "12a", "0"},
    };
    for (const auto& c : cases)
    {
        // The case holds a pointer to a member of the window, which lets one loop work on
        // whichever field the case names.
        wxTextCtrl* field = frame->*c.field;
        field->ChangeValue(c.text);
        frame->site.altitude = 0; // rejected: nothing else comes of the focus change
        MoveFocus(frame->mapButton);
        EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0) << c.text;
        EXPECT_DOUBLE_EQ(frame->site.longitude, 151.0) << c.text;
        EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0) << c.text;
        // The next applied change writes the held value back.
        frame->ApplySite(false);
        EXPECT_EQ(Text(field), c.shownAgain) << c.text;
    }
}

TEST_F(SiteTest, TypedTextThatDoesNotReadStaysAsTypedIsNamedAndKeepsTheSite)
{
    LoadIssDay();
    const std::vector<AzElPoint> before = frame->azElTrack.points;
    // Out-of-range numbers and texts with a stray character are refused alike, and the message
    // names the field and its range. The altitude has no range to name.
    struct
    {
        wxTextCtrl* MainFrame::*field;
        const char* typed;
        const char* message;
    } const cases[] = {
        {&MainFrame::latDegField, "95", "Latitude degrees: a number from 0 to 90"},
        {&MainFrame::latMinField, "65", "Latitude minutes: a number from 0 to 60"},
        {&MainFrame::latSecField, "3x0", "Latitude seconds: a number from 0 to 60"},
        {&MainFrame::lonDegField, "1,51", "Longitude degrees: a number from 0 to 360"},
        {&MainFrame::lonMinField, "-5", "Longitude minutes: a number from 0 to 60"},
        {&MainFrame::altField, "12x5", "Altitude (m): a number"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        wxTextCtrl* field = frame->*c.field;
        // Kept so that the field can be mended at the end of the round; the next case then starts
        // from a window with no bad text left in it.
        const wxString held = Text(field);
        field->SetFocus();
        field->ChangeValue(wxEmptyString);
        dialogtest::Type(field, c.typed);
        // Cleared after the typing, so that a message found below comes from leaving the field.
        // The altitude field needs another destination than the rest, because moving to itself
        // would not leave it.
        RecordingLog::Get().Clear();
        // Tab to the next control.
        MoveFocus(field == frame->altField ? static_cast<wxWindow*>(frame->mapButton) : frame->altField);
        EXPECT_EQ(Text(field), c.typed);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message)) << RecordingLog::Get().Dump();
        EXPECT_EQ(wxWindow::FindFocus(), field);
        EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0);
        EXPECT_DOUBLE_EQ(frame->site.longitude, 151.0);
        EXPECT_DOUBLE_EQ(frame->site.altitudeKm, 0.0);
        ExpectTrack(before);

        // Coming back to the field says nothing more; mending it applies the
        // site as shown.
        RecordingLog::Get().Clear();
        MoveFocus(field);
        EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, c.message));
        // The restored text describes the site already in use, so applying it must neither
        // complain nor move the position.
        field->ChangeValue(held);
        MoveFocus(frame->mapButton);
        EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, c.message));
        EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0);
    }
}

TEST_F(SiteTest, TypedDecimalDegreesAndPlainEntriesAreTakenAsToday)
{
    frame->latDegField->ChangeValue(wxEmptyString);
    dialogtest::Type(frame->latDegField, "52.2083");
    // Setting the radio from code runs no handler, so the held hemisphere is switched by hand
    // along with it. Otherwise the latitude would come out as -52.2083.
    frame->radioNorth->SetValue(true);
    frame->site.north = true;
    MoveFocus(frame->latMinField);
    EXPECT_NEAR(frame->site.latitude, 52.2083, 1e-12);
    // 0.2083 degrees is 12.498 minutes, and 0.498 minutes is 29.88 seconds.
    EXPECT_EQ(Text(frame->latDegField), "52");
    EXPECT_EQ(Text(frame->latMinField), "12");
    EXPECT_EQ(Text(frame->latSecField), "29.88");

    for (wxTextCtrl* field : {frame->lonDegField, frame->lonMinField, frame->lonSecField, frame->altField})
        field->ChangeValue(wxEmptyString);
    dialogtest::Type(frame->lonDegField, "0");
    dialogtest::Type(frame->lonMinField, "7");
    dialogtest::Type(frame->lonSecField, "15");
    // The leading blank is accepted, and the field is rewritten without it.
    dialogtest::Type(frame->altField, " 12.5");
    RecordingLog::Get().Clear();
    MoveFocus(frame->mapButton);
    EXPECT_EQ(RecordingLog::Get().Dump(), wxString());
    // 7 minutes 15 seconds is 7.25 minutes, hence 7.25/60 of a degree.
    EXPECT_NEAR(frame->site.longitude, 7.25 / 60.0, 1e-12);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 12.5);
    EXPECT_EQ(Text(frame->altField), "12.5");
}

TEST_F(SiteTest, CommandsTakeTheSiteShownOrRefuseItWithTheMessage)
{
    LoadIssDay();
    const std::vector<AzElPoint> before = frame->azElTrack.points;

    // A latitude typed with no Tab after it, then Ctrl+S: the element set is
    // saved for the site shown, which is now in use.
    ScriptedFileChooser chooser;
    // Declared after the chooser it refers to, so it is destroyed first and the chooser outlives
    // its use.
    ScopedFileChooser use(chooser);
    const wxString saved = testenv::MakeTempDir("site-save") + "/iss.tle";
    chooser.AnswerOK(saved);
    frame->latDegField->SetFocus();
    frame->latDegField->ChangeValue(wxEmptyString);
    dialogtest::Type(frame->latDegField, "40");
    // No focus change is reported after the typing, so the save command itself has to take over
    // the typed latitude before it writes.
    Accelerator(wxACCEL_CTRL, 'S');
    EXPECT_EQ(chooser.Requests().size(), 1u);
    EXPECT_TRUE(wxFileExists(saved));
    EXPECT_DOUBLE_EQ(frame->site.latitude, -40.0);
    ExpectTrack(TrackFor(-40.0, 151.0, 0.0));

    // A latitude that does not read: the save is refused with the message
    // and no dialog, the site stays; so for a menu command.
    frame->latDegField->ChangeValue(wxEmptyString);
    dialogtest::Type(frame->latDegField, "95");
    RecordingLog::Get().Clear();
    Accelerator(wxACCEL_CTRL, 'S');
    // Still the one request from the first save: the refusal comes before a file dialog is opened.
    EXPECT_EQ(chooser.Requests().size(), 1u);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Latitude degrees: a number from 0 to 90"));
    EXPECT_EQ(Text(frame->latDegField), "95");
    RecordingLog::Get().Clear();
    // Two commands of different kinds, one that would ask for a file and one that would switch the
    // view. The unchanged request count and view show that neither went ahead.
    Command(MainFrame::ID_SAVE_AZEL_LIST);
    Command(MainFrame::ID_FULL_SKY_PLOT);
    EXPECT_EQ(chooser.Requests().size(), 1u);
    EXPECT_FALSE(frame->plot.zenithView);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Latitude degrees: a number from 0 to 90"));
    EXPECT_EQ(Text(frame->latDegField), "95");
    EXPECT_DOUBLE_EQ(frame->site.latitude, -40.0);
    ExpectTrack(TrackFor(-40.0, 151.0, 0.0));
    EXPECT_NE(frame->azElTrack.points.size(), before.size());
}

TEST_F(SiteTest, LatitudeBeyondThePoleIsRefused)
{
    LoadIssDay();
    // Each field is within its own range, but together they make 90.5 degrees. The whole entry is
    // then dropped, the valid longitude included, and the fields go back to the held site, unlike
    // unreadable text, which stays as typed.
    frame->latDegField->ChangeValue("90");
    frame->latMinField->ChangeValue("30");
    frame->lonDegField->ChangeValue("10");
    MoveFocus(frame->altField);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "The latitude cannot be more than 90 degrees."));
    EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0);
    EXPECT_DOUBLE_EQ(frame->site.longitude, 151.0);
    EXPECT_EQ(Text(frame->latDegField), "34");
    EXPECT_EQ(Text(frame->latMinField), "0");
    EXPECT_EQ(Text(frame->lonDegField), "151");
    ExpectTrack(TrackFor(-34.0, 151.0, 0.0));

    RecordingLog::Get().Clear();
    // The pole itself is allowed: exactly 90 degrees with 0 minutes is applied as -90.
    frame->latDegField->ChangeValue("90");
    frame->latMinField->ChangeValue("0");
    MoveFocus(frame->altField);
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "The latitude cannot be more than 90 degrees."));
    EXPECT_DOUBLE_EQ(frame->site.latitude, -90.0);
}

TEST_F(SiteTest, PlaceNameSurvivesAMoveOfATenThousandthDegreeOnly)
{
    const wxString base = frame->site.siteName;
    // Longer than the label has room for: only its first 22 characters appear in the station box's
    // title, while the full name stays in the site.
    frame->site.locationName = "Sydney Observatory Hill, New South Wales";
    frame->UpdateSiteLabel();
    EXPECT_EQ(frame->stationSizer->GetStaticBox()->GetLabel(), base + " (Sydney Observatory Hil)");

    frame->latSecField->ChangeValue("0.36"); // 0.0001 degree
    MoveFocus(frame->altField);
    EXPECT_NEAR(frame->site.latitude, -34.0001, 1e-12);
    EXPECT_FALSE(frame->site.locationName.empty());

    // This step is again only 0.0001 degree from the last applied position. The name goes because
    // the distance is measured from where it was set, so many small moves cannot carry it along.
    frame->latSecField->ChangeValue("0.72"); // 0.0002 degree from where the name was set
    MoveFocus(frame->altField);
    EXPECT_TRUE(frame->site.locationName.empty());
    EXPECT_EQ(frame->stationSizer->GetStaticBox()->GetLabel(), base);
}

TEST_F(SiteTest, ItuEstimateWithoutAGridIsAnErrorWhenAskedAndZeroOtherwise)
{
    // The test depends on no grid being loaded, so it stops here if the fixture ever loads one.
    ASSERT_FALSE(frame->topo.IsLoaded());
    frame->altField->ChangeValue("120");
    Command(MainFrame::ID_ITU_ALTITUDE);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "ITUR Topo Data not loaded!"));
    // The command first takes the typed 120 metres and then fails to find an estimate, so the
    // typed altitude stays.
    EXPECT_DOUBLE_EQ(frame->site.altitude, 120.0);
    EXPECT_TRUE(site->questions.empty());
    EXPECT_EQ(frame->helpTopic, 0);

    // With false the estimate is not one the user asked for, and a missing grid sets the altitude
    // to 0 instead of keeping the 120.
    frame->GetITUTopo(false, wxEmptyString);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);
    EXPECT_EQ(Text(frame->altField), "0");
}

// Adds a loaded topography grid. At 151 degrees east the tests expect 250 metres at latitudes 45
// and 50, 0 at the equator and -30 at -40.
class SiteTopoTest : public SiteTest
{
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        ASSERT_TRUE(frame->topo.LoadTopo(topotest::BandGridFile()));
    }

    // Types a latitude (whole degrees) into the fields, without moving the
    // focus.
    void TypeLatitude(int degrees)
    {
        // The field takes degrees without a sign, so the hemisphere goes into both the radio and
        // the held flag, as setting the radio sends no event. Minutes and seconds are left as they
        // are, and 0 counts as north.
        frame->latDegField->ChangeValue(wxString::Format("%d", std::abs(degrees)));
        (degrees >= 0 ? frame->radioNorth : frame->radioSouth)->SetValue(true);
        frame->site.north = degrees >= 0;
    }
};

TEST_F(SiteTopoTest, AskedEstimateIsOfferedForTheCoordinatesShown)
{
    LoadIssDay();
    TypeLatitude(45);
    site->answer = true;
    // Nothing has applied the typed latitude yet. The command must do so before it looks up the
    // grid, or the estimate would be for 34 degrees south.
    Command(MainFrame::ID_ITU_ALTITUDE);
    ASSERT_EQ(site->questions.size(), 1u);
    EXPECT_EQ(site->questions[0], "Altitude Estimate|The estimated altitude from ITU-R data is 250 metres.\n\n"
                                  "Do you want to use this altitude?\n");
    EXPECT_DOUBLE_EQ(frame->site.latitude, 45.0);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 250.0);
    EXPECT_DOUBLE_EQ(frame->site.altitudeKm, 0.25);
    EXPECT_EQ(Text(frame->altField), "250");
    // Accepting the estimate recomputes the track with the new latitude and the new altitude
    // together.
    ExpectTrack(TrackFor(45.0, 151.0, 0.25));
    EXPECT_EQ(frame->helpTopic, 0);
}

TEST_F(SiteTopoTest, AnsweringNoKeepsTheAltitude)
{
    TypeLatitude(45);
    frame->altField->ChangeValue("80");
    site->answer = false;
    Command(MainFrame::ID_ITU_ALTITUDE);
    EXPECT_EQ(site->questions.size(), 1u);
    // The 80 metres were only typed, so refusing the estimate also shows that the command had
    // applied the field before asking.
    EXPECT_DOUBLE_EQ(frame->site.altitude, 80.0);
    EXPECT_DOUBLE_EQ(frame->site.altitudeKm, 0.08);
}

TEST_F(SiteTopoTest, SeaLevelNeedsNoQuestionAndBelowSeaLevelDependsOnAsking)
{
    // An estimate of 0 is used without a question, even over a typed altitude.
    TypeLatitude(0);
    frame->altField->ChangeValue("80");
    Command(MainFrame::ID_ITU_ALTITUDE);
    EXPECT_TRUE(site->questions.empty());
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);

    TypeLatitude(-40);
    Command(MainFrame::ID_ITU_ALTITUDE);
    ASSERT_EQ(site->questions.size(), 1u);
    EXPECT_NE(site->questions[0].Find("is -30 metres."), wxNOT_FOUND);
    EXPECT_DOUBLE_EQ(frame->site.altitude, -30.0);
    EXPECT_DOUBLE_EQ(frame->site.altitudeKm, -0.03);

    // An estimate nobody asked for is cut off at sea level: the same -30 that was accepted above
    // becomes 0, and no question is put.
    frame->GetITUTopo(false, wxEmptyString);
    EXPECT_EQ(site->questions.size(), 1u);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);

    // The call reads the latitude now in the fields; the earlier -40 would have given 0 again, not
    // 250.
    TypeLatitude(50);
    frame->GetITUTopo(false, wxEmptyString);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 250.0);

    TypeLatitude(-40);
    // The second argument is put in front of the question, which lets a caller explain why it is
    // asking.
    frame->GetITUTopo(true, "Selected Location does not include valid altitude data.\n\n");
    ASSERT_EQ(site->questions.size(), 2u);
    EXPECT_TRUE(site->questions[1].StartsWith(
        "Altitude Estimate|Selected Location does not include valid altitude data.\n\nThe estimated altitude"));
}
} // namespace

TEST_F(SiteTest, TypedOnTheKeyboardThenCtrlSTheSiteShownIsTakenOrRefused)
{
    // Real key presses through the X server, as a user types them.
    LoadIssDay();
    ScriptedFileChooser chooser;
    ScopedFileChooser use(chooser);
    const wxString saved = testenv::MakeTempDir("site-keys") + "/iss.tle";
    chooser.AnswerOK(saved);
    frame->Raise();
    frame->latDegField->SetFocus();
    testenv::PumpEvents();
    // The simulated keys go to whatever has the focus, so typing without this check could end up
    // elsewhere.
    ASSERT_EQ(wxWindow::FindFocus(), frame->latDegField);
    // Events come back from the X server: pumped until they have arrived
    // (a bounded wait, not a measure of time).
    auto pumpUntil = [](const std::function<bool()>& done) {
        // At most 500 rounds of 10 milliseconds, about five seconds of sleeping. Running out is no
        // failure in itself; the check after each call reports what did not arrive.
        for (int round = 0; round < 500 && !done(); ++round)
        {
            wxMilliSleep(10);
            testenv::PumpEvents();
        }
    };
    wxUIActionSimulator keys;
    // With the old text selected, the first key replaces it, so the field ends up holding 40 and
    // not 3440.
    frame->latDegField->SelectAll();
    keys.Text("40");
    // The digits have to be in the field before Ctrl+S is sent, so that the save meets the
    // finished text.
    pumpUntil([&] { return Text(frame->latDegField) == "40"; });
    ASSERT_EQ(Text(frame->latDegField), "40");
    keys.Char('s', wxMOD_CONTROL);
    pumpUntil([&] { return !chooser.Requests().empty(); });
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_TRUE(wxFileExists(saved));
    EXPECT_DOUBLE_EQ(frame->site.latitude, -40.0);
    ExpectTrack(TrackFor(-40.0, 151.0, 0.0));

    RecordingLog::Get().Clear();
    frame->latDegField->SelectAll();
    keys.Text("95");
    pumpUntil([&] { return Text(frame->latDegField) == "95"; });
    EXPECT_EQ(Text(frame->latDegField), "95");
    keys.Char('s', wxMOD_CONTROL);
    // A refused save opens no dialog to wait for, so the logged message serves as the sign that
    // the key press has been handled.
    pumpUntil([&] { return RecordingLog::Get().Contains(wxLOG_Error, "Latitude degrees"); });
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Latitude degrees: a number from 0 to 90"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(Text(frame->latDegField), "95");
    EXPECT_DOUBLE_EQ(frame->site.latitude, -40.0);
}
