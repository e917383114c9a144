// The place commands in a real main window: Major City Selection over the
// shipped list, User Site Selection over GPX, KML and GeoJSON files written
// by gpsbabel and ogr2ogr (with and without heights, the altitude question
// answered both ways), Enter AMG Coordinates, and what follows a pick: the
// site fields, the group box caption, the recomputed track, the plots'
// "Site Name:" lines and the proposed image name. The dialogs are answered
// by the test; the topography grid is a small written one.
#include "AMGEntryDlg.h"
#include "CanvasHarness.h"
#include "CitySelectDlg.h"
#include "DialogDriver.h"
#include "EventCounter.h"
#include "GeodesyReference.h"
#include "MainFrameFixture.h"
#include "MapList.h"
#include "PlotPanel.h"
#include "ScriptedFileChooser.h"
#include "TLEList.h"
#include "TestApp.h"
#include "TopoTestUtil.h"

#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <vector>

namespace
{
// The caption is exactly this text while the site has no name; a named site adds a space and the
// name in brackets.
const wxString SiteCaption = "Earth Station Coordinates:";
// Only User Site Selection puts this before the altitude question. The AMG test expects the same
// question without it.
const wxString NoHeightPrefix = "Selected Location does not include valid altitude data.\n\n";

// The row of the dialog's list whose first column reads text; -1 when none.
long RowOf(CitySelectDlg& dialog, const wxString& text)
{
    // The match is exact and the first one wins, so a name that occurs twice in a list picks its
    // upper row.
    for (long row = 0; row < dialog.listCtrl->GetItemCount(); ++row)
    {
        if (dialog.listCtrl->GetItemText(row, 0) == text)
            return row;
    }
    return -1;
}

// The smallest rectangle holding every pixel in which the images differ.
wxRect DifferenceBox(const wxImage& a, const wxImage& b)
{
    // The box starts inside out, so the first differing pixel sets all four edges. The loops run
    // over the size of a, so b must be at least as large.
    int left = a.GetWidth(), top = a.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
        {
            if (canvastest::PixelAt(a, x, y) != canvastest::PixelAt(b, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // With no difference right is still -1 and the result is an empty rectangle. Both edges are
    // inclusive, hence the + 1: columns 10 to 12 give a width of 3.
    return right < left ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// The main window with its questions answered, noting whether the busy
// cursor was on when a question was asked.
class PlaceFrame : public AnsweringFrame
{
public:
    // One entry per question, in the order asked.
    std::vector<bool> busyAtQuestion;

protected:
    bool AskYesNo(const wxString& text, const wxString& caption) override
    {
        // The state is noted before the base class supplies the answer, so it is the state in
        // which the user would have seen the question.
        busyAtQuestion.push_back(wxIsBusy());
        return AnsweringFrame::AskYesNo(text, caption);
    }
};

// Runs each place command against a PlaceFrame. A command opens its dialogs modally, so the steps
// that answer them must be queued on driver and chooser before the command is sent.
class PlaceTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The shipped lists are beside the built program.
        App().dataFolder = ZENVORA_BINARY_DIR;
        // The frame left by the base set-up cannot note the busy cursor, so a PlaceFrame takes its
        // place. Both pointers then refer to one window: frame serves the inherited helpers,
        // answering gives access to the questions.
        DestroyFrame();
        answering = new PlaceFrame();
        frame = answering;
        ShowFrame();
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        // The application object outlives a single test, so a folder left here would carry over
        // into the next one.
        App().dataFolder.clear();
    }

    static TestApp& App() { return *static_cast<TestApp*>(wxTheApp); }

    // A failed ASSERT ends only this helper, not the test that called it; the test is marked as
    // failed but runs on.
    void LoadGrid() { ASSERT_TRUE(frame->topo.LoadTopo(topotest::BandGridFile())); }

    // The track held matches an independent computation for the site.
    void ExpectTrackForSite()
    {
        // The site is read back from the frame, so this shows that the track was recomputed after
        // the site changed, not that the site is right. Tests check the site fields separately.
        AzElTrack expected;
        expected.Calculate(frame->norad, frame->site.latitude, frame->site.longitude, frame->site.altitudeKm, 0, 1440,
                           0.1);
        const std::vector<AzElPoint>& points = frame->azElTrack.points;
        ASSERT_EQ(points.size(), expected.points.size());
        // A sample of the points is enough: 0, 97, 194 and so on. The sizes were asserted equal
        // first, so the index is valid in both tracks.
        for (size_t i = 0; i < points.size(); i += 97)
        {
            EXPECT_NEAR(points[i].azimuth, expected.points[i].azimuth, 1e-9) << i;
            EXPECT_NEAR(points[i].elevation, expected.points[i].elevation, 1e-9) << i;
        }
    }

    // The step that picks the row reading text in the place dialog (after
    // saving a picture of the dialog when a name is given).
    void PickRow(const wxString& text, const wxString& screenshot = wxString())
    {
        // The step runs later, inside the command's modal dialog, when PickRow has long returned.
        // The strings are therefore captured by value, and what the dialog shows is copied into
        // the fixture's members, because the dialog is gone when the test checks them.
        driver.Then<CitySelectDlg>([this, text, screenshot](CitySelectDlg& dialog) {
            if (!screenshot.empty())
            {
                EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, screenshot).empty());
            }
            // Must be read while the dialog is up: the tests expect the topic to be 0 again once
            // the command has finished.
            dialogTopic = frame->helpTopic;
            busyInDialog = wxIsBusy();
            dialogTitle = dialog.GetTitle();
            dialogColumns = dialog.listCtrl->GetColumnCount();
            dialogRows = dialog.listCtrl->GetItemCount();
            const long row = RowOf(dialog, text);
            // A missing row fails the test, but OK is still pressed below; otherwise the modal
            // dialog would stay open and the test would hang.
            EXPECT_GE(row, 0) << text;
            if (row >= 0)
                dialog.listCtrl->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            PressOK(dialog);
        });
    }

    // User Site Selection with the file dialogs answered as queued on the
    // chooser.
    void RunUserSite()
    {
        // The scripted chooser is in use only until the end of this function. A test that needs it
        // for a further command opens its own scope.
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_USER_SITE);
        testenv::PumpEvents();
    }
    // User Site Selection of a file.
    void UserSite(const wxString& path)
    {
        // Only the file dialog is answered here. The step for the place dialog that follows it
        // must already be queued.
        chooser.AnswerOK(path);
        RunUserSite();
    }
    static wxString MapFixture(const wxString& name) { return testenv::TestDataPath("maps/" + name); }

    wxString Caption() const { return frame->stationSizer->GetStaticBox()->GetLabel(); }

    // The plot drawn on a plain background.
    wxImage PlotImage(bool zenith)
    {
        // Without a background picture, two images of the same view differ only in what is drawn
        // for the site. The settings stay on the frame after the call.
        frame->plot.backType = BackgroundNone;
        frame->plot.zenithView = zenith;
        frame->Redraw();
        return canvastest::BufferImage(*frame->plotPanel);
    }

    PlaceFrame* answering = nullptr;
    DialogDriver driver;
    ScriptedFileChooser chooser;
    // The values below come from the latest PickRow step and are not reset between picks. Tests
    // that pick repeatedly check that no step is pending, since a dialog that never opened would
    // leave the old values here.
    int dialogTopic = -1;
    bool busyInDialog = false;
    wxString dialogTitle;
    int dialogColumns = 0;
    int dialogRows = 0;
};

} // namespace

TEST_F(PlaceTest, MajorCityFromTheShippedListSetsSiteCaptionTrackAndPlots)
{
    // The grid has to be loaded before the pick, because the altitude is estimated while the
    // command runs.
    LoadGrid();
    LoadIssDay();
    PickRow("Moscow", "place-dialog-major-cities");
    Command(MainFrame::ID_MAJOR_CITY);
    testenv::PumpEvents();

    // Nothing pending means the queued step met its dialog; nothing unexpected means no other
    // dialog appeared.
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(dialogTopic, 13);
    EXPECT_EQ(frame->helpTopic, 0);
    EXPECT_EQ(dialogTitle, "Select City:");
    EXPECT_EQ(dialogColumns, 2);
    EXPECT_GT(dialogRows, 500);

    EXPECT_DOUBLE_EQ(frame->site.latitude, 55.75222);
    EXPECT_DOUBLE_EQ(frame->site.longitude, 37.61556);
    EXPECT_EQ(frame->site.locationName, "Moscow");
    EXPECT_TRUE(frame->site.north);
    EXPECT_TRUE(frame->site.east);
    EXPECT_EQ(frame->latDegField->GetValue(), "55");
    EXPECT_EQ(frame->latMinField->GetValue(), "45");
    // From 55.75222 degrees: 0.75222 x 60 gives 45.1332 minutes, and 0.1332 x 60 gives 7.992
    // seconds.
    EXPECT_EQ(frame->latSecField->GetValue(), "7.992");
    EXPECT_EQ(Caption(), SiteCaption + " (Moscow)");
    EXPECT_FALSE(canvastest::SaveWindowPng(frame, "place-mainframe-moscow").empty());
    // The list's heights are not used and nothing is asked: the altitude is
    // the grid's estimate.
    EXPECT_TRUE(answering->questions.empty());
    EXPECT_DOUBLE_EQ(frame->site.altitude, 250.0);
    EXPECT_EQ(frame->altField->GetValue(), "250");
    ExpectTrackForSite();
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

    // The plots name the place: the only change the name makes in each is a
    // line of text where the site block has it.
    const wxSize buffer = frame->PlotBufferSize();
    // Page heights run from 0 at the bottom to 100 at the top, while pixel rows count downwards,
    // so a height h lies at row (100 - h) * pageY.
    const double pageY = buffer.GetHeight() / 100.0;
    for (bool zenith : {false, true})
    {
        SCOPED_TRACE(zenith ? "zenith" : "horizon");
        const wxImage named = PlotImage(zenith);
        canvastest::SaveBufferPng(*frame->plotPanel, zenith ? "place-zenith-site-name" : "place-horizon-site-name");
        frame->site.locationName.clear();
        const wxImage plain = PlotImage(zenith);
        // Put back for the second view and for the image name proposed at the end of the test.
        frame->site.locationName = "Moscow";
        const wxRect changed = DifferenceBox(named, plain);
        ASSERT_FALSE(changed.IsEmpty());
        // Horizon plot: the site line at page height 89 grows; zenith plot:
        // a line of its own at 81, from the left margin.
        const double lineY = zenith ? 81 : 89;
        // For the zenith line at 81 the change must lie between 14 and 20 page units from the top,
        // for the horizon line at 89 between 6 and 12. That leaves room for the height of the
        // letters but not for a change elsewhere.
        EXPECT_GE(changed.GetTop(), (100 - lineY - 5) * pageY);
        EXPECT_LE(changed.GetBottom(), (100 - lineY + 1) * pageY);
        const int nameWidth = frame->plotPanel->TextWidthPixels("Site Name: Moscow");
        // Drawn letters can cover a little less than the measured text width, so a fifth is
        // allowed for.
        EXPECT_GE(changed.GetWidth(), nameWidth * 0.8);
        if (zenith)
        {
            EXPECT_LT(changed.GetLeft(), buffer.GetWidth() * 0.1);
        }
    }

    // The image name proposed for the plot names the place.
    chooser.AnswerCancel();
    {
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_SAVE_IMAGE);
    }
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].defaultFile, "AzElPlot-Moscow");
}

TEST_F(PlaceTest, MajorCityNeverAsksAndTakesNoAltitudeBelowSeaLevel)
{
    struct Case
    {
        bool grid;
        const char* city;
        double altitude;
    } cases[] = {{false, "Moscow", 0.0}, {true, "Sydney", 0.0}};
    // The order of the cases matters: a loaded grid stays loaded, so the case without one has to
    // come first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.city);
        if (c.grid)
            LoadGrid();
        // A value that neither case expects, so an altitude left untouched cannot pass for the
        // result.
        frame->site.altitude = 123;
        frame->TransferDataToWindow();
        PickRow(c.city);
        Command(MainFrame::ID_MAJOR_CITY);
        testenv::PumpEvents();
        EXPECT_EQ(frame->site.locationName, c.city);
        EXPECT_DOUBLE_EQ(frame->site.altitude, c.altitude);
        EXPECT_TRUE(answering->questions.empty());
        // Without a grid this command stays silent, whereas the user site and AMG commands log an
        // error.
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST_F(PlaceTest, MajorCityCancelledOrMissingLeavesTheSite)
{
    const double latitude = frame->site.latitude;
    // The step proves that the dialog did open; the pending count checked below would be 1 if it
    // had not.
    driver.Then<CitySelectDlg>([](CitySelectDlg& dialog) { dialog.EndModal(wxID_CANCEL); });
    Command(MainFrame::ID_MAJOR_CITY);
    testenv::PumpEvents();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(frame->helpTopic, 0);
    EXPECT_EQ(frame->site.latitude, latitude);
    EXPECT_TRUE(frame->site.locationName.empty());
    EXPECT_EQ(Caption(), SiteCaption);

    App().dataFolder = testenv::MakeTempDir("nodata");
    // Worked out after the folder has changed, so that it names the same path the command looks
    // for and reports.
    const wxString expected = FindDataFile(MainFrame::MajorCitiesFileName);
    Command(MainFrame::ID_MAJOR_CITY);
    testenv::PumpEvents();
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(frame->helpTopic, 0);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n" + expected))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(frame->site.latitude, latitude);
}

TEST_F(PlaceTest, UserSiteHeightsCountWhereTheFileGivesThemAboveSeaLevel)
{
    LoadGrid();
    // asked tells whether the altitude question must appear, and answer is the reply given to it,
    // which has no effect where nothing is asked. altitude is the result: the file's own height,
    // the grid's -30 after a yes, or 0 after a no.
    struct Case
    {
        const char* fixture;
        const char* place;
        double latitude, longitude;
        bool asked;
        bool answer;
        double altitude;
    } cases[] = {
        // GPX elevations count; a route point has none.
        {"gpsbabel-places.gpx", "Parliament House", -35.3081, 149.1244, false, false, 600},
        {"gpsbabel-places.gpx", "Manly", -33.80, 151.28, true, true, -30},
        {"gpsbabel-places.gpx", "Manly", -33.80, 151.28, true, false, 0},
        // KML altitudes count only when the placemark marks them absolute.
        {"gpsbabel-places.kml", "Parliament House", -35.3081, 149.1244, true, false, 0},
        {"gpsbabel-places-floating.kml", "Parliament House", -35.3081, 149.1244, false, false, 600},
        {"gpsbabel-places-relative.kml", "Parliament House", -35.3081, 149.1244, true, true, -30},
        // GeoJSON: a third coordinate is the height.
        {"ogr-places.geojson", "Sydney Opera House", -33.8568, 151.2153, true, true, -30},
        {"ogr-places-3d.geojson", "Sydney Opera House", -33.8568, 151.2153, false, false, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fixture << " " << c.place << " answer " << c.answer);
        // One window serves the whole table, so the questions of the case before would otherwise
        // be counted again.
        answering->questions.clear();
        answering->busyAtQuestion.clear();
        answering->answer = c.answer;
        // No case expects 77, so the old altitude surviving a pick, even after a no, would show.
        frame->site.altitude = 77;
        frame->TransferDataToWindow();
        PickRow(c.place);
        UserSite(MapFixture(c.fixture));

        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(dialogTopic, 14);
        EXPECT_EQ(frame->helpTopic, 0);
        // The title carries the bare file name, although the chooser returned a full path.
        EXPECT_EQ(dialogTitle, "Select Location : " + wxString(c.fixture));
        EXPECT_EQ(dialogColumns, 1);
        EXPECT_NEAR(frame->site.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(frame->site.longitude, c.longitude, 1e-9);
        EXPECT_EQ(frame->site.locationName, c.place);
        EXPECT_EQ(Caption(), SiteCaption + " (" + wxString(c.place) + ")");
        // The busy cursor is on from reading the file until the dialog has
        // closed, and off for the question.
        EXPECT_TRUE(busyInDialog);
        EXPECT_FALSE(wxIsBusy());
        if (c.asked)
        {
            ASSERT_EQ(answering->questions.size(), 1u);
            EXPECT_EQ(answering->busyAtQuestion.back(), false);
            EXPECT_EQ(answering->questions[0],
                      NoHeightPrefix + "The estimated altitude from ITU-R data is -30 metres.\n\n"
                                       "Do you want to use this altitude?\n");
            EXPECT_EQ(answering->captions[0], "Altitude Estimate");
        }
        else
            EXPECT_TRUE(answering->questions.empty());
        EXPECT_DOUBLE_EQ(frame->site.altitude, c.altitude);
        // The altitude is held in metres and in kilometres and the two must agree, as the track is
        // computed from the second: 600 gives 0.6.
        EXPECT_DOUBLE_EQ(frame->site.altitudeKm, c.altitude / 1000.0);
        EXPECT_EQ(frame->altField->GetValue(), wxString::Format("%g", c.altitude));
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
    // The file dialog: its title, the map-list filter, the working folder,
    // which follows the chosen file.
    ASSERT_FALSE(chooser.Requests().empty());
    const FileChooserRequest& asked = chooser.Requests().back();
    EXPECT_EQ(asked.title, "Select User Input File...");
    EXPECT_EQ(asked.wildcard, MapList::OpenWildcard);
    EXPECT_TRUE(asked.wildcard.EndsWith("|All Files (*.*)|*||"));
    // Masked because other style flags may be set as well.
    EXPECT_EQ(asked.style & wxFD_OPEN, wxFD_OPEN);
    EXPECT_EQ(frame->lastPath, testenv::TestDataPath("maps"));
}

TEST_F(PlaceTest, UserSiteWithoutHeightOrGridReportsTheMissingGrid)
{
    // Manly is a route point without a height and no grid is loaded, so there is no estimate to
    // ask about. The place is still taken, with altitude 0 and an error in the log.
    PickRow("Manly");
    frame->site.altitude = 77;
    frame->TransferDataToWindow();
    UserSite(MapFixture("gpsbabel-places.gpx"));
    EXPECT_EQ(frame->site.locationName, "Manly");
    EXPECT_TRUE(answering->questions.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "ITUR Topo Data not loaded!")) << RecordingLog::Get().Dump();
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);
    EXPECT_EQ(frame->helpTopic, 0);
}

TEST_F(PlaceTest, UserSiteCancelledOrUnreadableLeavesTheSite)
{
    const double latitude = frame->site.latitude;
    const wxString folder = frame->lastPath;
    chooser.AnswerCancel();
    RunUserSite();
    EXPECT_EQ(frame->helpTopic, 0);
    // Cancelling the file dialog must not move the working folder.
    EXPECT_EQ(frame->lastPath, folder);

    const wxString empty = testenv::MakeTempDir("places") + "/empty.gpx";
    ASSERT_TRUE(testenv::WriteBytes(empty, ""));
    UserSite(empty);
    EXPECT_EQ(driver.unexpected, 0); // no place dialog
    EXPECT_EQ(frame->helpTopic, 0);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "No usable data found in file:\n" + empty + "\n"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(frame->site.latitude, latitude);
    EXPECT_TRUE(frame->site.locationName.empty());

    // A reader that reports the fault is not repeated.
    RecordingLog::Get().Clear();
    const wxString wrong = testenv::MakeTempDir("places") + "/wrong.maplist";
    // A latitude of 95 is beyond the 90 degree limit.
    ASSERT_TRUE(testenv::WriteBytes(wrong, "95, 151, Nowhere\n"));
    UserSite(wrong);
    // Exactly one record: the general "No usable data found" message must not follow the reader's
    // own. The log was cleared above so that the count covers this file alone.
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Latitude or Longitude value out of range."));
    EXPECT_EQ(driver.unexpected, 0);

    // This time the file is good and has places to offer; the cancel comes in the place dialog
    // instead.
    driver.Then<CitySelectDlg>([](CitySelectDlg& dialog) {
        EXPECT_GT(dialog.listCtrl->GetItemCount(), 0);
        dialog.EndModal(wxID_CANCEL);
    });
    UserSite(MapFixture("gpsbabel-places.gpx"));
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(frame->site.latitude, latitude);
    EXPECT_EQ(frame->helpTopic, 0);
}

TEST_F(PlaceTest, UserSiteOfFiftyThousandPlacesListsEveryOneAndSetsThePickedOne)
{
    // "Place 00000" to "Place 49999" as ogr2ogr writes point features.
    std::string json = "{\n\"type\": \"FeatureCollection\",\n\"features\": [\n";
    for (int i = 0; i < 50000; ++i)
    {
        // 7919 shares no factor with 50000, so each number from 0 to 49999 occurs once, in jumbled
        // order: 0, 7919, 15838 and so on. The comma goes before each feature but the first, as
        // JSON allows none after the last. GeoJSON puts longitude first: i = 12345 gives 150.45,
        // -33.123.
        json += std::string(i ? ",\n" : "") + "{ \"type\": \"Feature\", \"properties\": { \"name\": \"" +
                wxString::Format("Place %05d", (i * 7919) % 50000).utf8_string() +
                "\" }, \"geometry\": { \"type\": \"Point\", \"coordinates\": [ " +
                wxString::Format("%.4f, %.4f", 150.0 + (i % 100) * 0.01, -33.0 - (i / 100) * 0.001).utf8_string() +
                " ] } }";
    }
    const wxString path = testenv::MakeTempDir("places") + "/many.geojson";
    ASSERT_TRUE(testenv::WriteBytes(path, json + "\n]\n}\n"));

    PickRow("Place 31415", "place-dialog-50000-places");
    UserSite(path);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(dialogTitle, "Select Location : many.geojson");
    EXPECT_EQ(dialogColumns, 1);
    EXPECT_EQ(dialogRows, 50000);
    EXPECT_EQ(frame->site.locationName, "Place 31415");
}

TEST_F(PlaceTest, APlaceNameWithFolderCharactersProposesAPlainImageName)
{
    const wxString file = testenv::MakeTempDir("places") + "/piers.maplist";
    ASSERT_TRUE(testenv::WriteBytes(file, "-33.85, 151.21, Pier 1/2 ../Walsh Bay Wharf\n"));
    // A pass to save: "Save Image" is offered only then.
    LoadIssDay();
    PickRow("Pier 1/2 ../Walsh Bay Wharf");
    // Answers are used in the order queued: the first opens the place file, the second cancels the
    // later save.
    chooser.AnswerOK(file);
    chooser.AnswerCancel();
    ScopedFileChooser use(chooser);
    Command(MainFrame::ID_USER_SITE);
    testenv::PumpEvents();
    ASSERT_EQ(frame->site.locationName, "Pier 1/2 ../Walsh Bay Wharf");
    // The caption shows 22 characters of the name at most.
    EXPECT_EQ(Caption(), SiteCaption + " (Pier 1/2 ../Walsh Bay )");
    Command(MainFrame::ID_SAVE_IMAGE);
    ASSERT_EQ(chooser.Requests().size(), 2u);
    // Slashes become hyphens and spaces underscores, while dots stay. The name is used in full,
    // not cut as in the caption.
    EXPECT_EQ(chooser.Requests()[1].defaultFile, "AzElPlot-Pier_1-2_..-Walsh_Bay_Wharf");
}

TEST_F(PlaceTest, AmgEntrySetsTheSiteAndAsksForTheEstimate)
{
    LoadGrid();
    LoadIssDay();
    // Grid coordinates come without a place name, so the old name must disappear from both the
    // site and the caption.
    frame->site.locationName = "Sydney";
    frame->UpdateSiteLabel();
    const geodesy::GridCase& flinders = geodesy::ManualExamples[0];
    int topic = -1;
    // Capturing by reference is fine here: the step runs within the command below, while topic
    // still exists.
    driver.Then<AMGEntryDlg>([&](AMGEntryDlg& dialog) {
        topic = frame->helpTopic;
        EXPECT_EQ(dialog.GetTitle(), "Enter AMG Coordinates");
        EXPECT_TRUE(dialog.singleLocation);
        EXPECT_TRUE(dialog.radioMGA94->GetValue());
        dialog.zoneField->ChangeValue("55");
        dialog.eastingField->ChangeValue("273741.2966");
        dialog.northingField->ChangeValue("5796489.7769");
        PressOK(dialog);
    });
    answering->answer = true;
    Command(MainFrame::ID_AMG_ENTRY);
    testenv::PumpEvents();

    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(topic, 5);
    EXPECT_EQ(frame->helpTopic, 0);
    // The fields hold thousandths of a second: within 2 cm.
    EXPECT_LE(geodesy::PositionError(frame->site.latitude, frame->site.longitude, flinders.latitude,
                                     flinders.longitude),
              0.02);
    EXPECT_EQ(frame->latDegField->GetValue(), "37");
    EXPECT_EQ(frame->latMinField->GetValue(), "57");
    EXPECT_EQ(frame->latSecField->GetValue(), "3.72");
    // The degrees field holds 37 without a sign; the hemisphere is kept in this flag.
    EXPECT_FALSE(frame->site.north);
    EXPECT_TRUE(frame->site.locationName.empty());
    EXPECT_EQ(Caption(), SiteCaption);
    ASSERT_EQ(answering->questions.size(), 1u);
    EXPECT_EQ(answering->questions[0], "The estimated altitude from ITU-R data is -30 metres.\n\n"
                                       "Do you want to use this altitude?\n");
    EXPECT_DOUBLE_EQ(frame->site.altitude, -30.0);
    ExpectTrackForSite();
}

TEST_F(PlaceTest, AmgEntryWithoutGridOrCancelled)
{
    // Differs from the 0 expected below, so the test shows that the altitude is reset when there
    // is no estimate.
    frame->site.altitude = 55;
    frame->TransferDataToWindow();
    driver.Then<AMGEntryDlg>([](AMGEntryDlg& dialog) {
        dialog.zoneField->ChangeValue("56");
        dialog.eastingField->ChangeValue("334000");
        dialog.northingField->ChangeValue("6252000");
        dialog.radioAMG84->SetValue(true);
        PressOK(dialog);
    });
    Command(MainFrame::ID_AMG_ENTRY);
    testenv::PumpEvents();
    // 0.001 degrees is roughly 111 metres of latitude, so this checks the place and not the
    // precision of the conversion.
    EXPECT_NEAR(frame->site.latitude, -33.858, 0.001);
    EXPECT_NEAR(frame->site.longitude, 151.207, 0.001);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "ITUR Topo Data not loaded!")) << RecordingLog::Get().Dump();
    EXPECT_TRUE(answering->questions.empty());
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);
    EXPECT_EQ(frame->helpTopic, 0);

    // Taken after the first entry, so the cancelled one must keep the site that entry set.
    const double latitude = frame->site.latitude;
    driver.Then<AMGEntryDlg>([](AMGEntryDlg& dialog) {
        // A new dialog: zeros on MGA94 again.
        EXPECT_EQ(dialog.zoneField->GetValue(), "0");
        EXPECT_TRUE(dialog.radioMGA94->GetValue());
        dialog.EndModal(wxID_CANCEL);
    });
    Command(MainFrame::ID_AMG_ENTRY);
    testenv::PumpEvents();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(frame->site.latitude, latitude);
    EXPECT_EQ(frame->helpTopic, 0);
}

TEST_F(PlaceTest, FocusChangesInTheAmgDialogLeaveAHalfTypedSiteAlone)
{
    LoadIssDay();
    const double latitude = frame->site.latitude;
    const double latDeg = frame->site.latDeg;
    // Typed into the main window but not applied yet.
    frame->latDegField->ChangeValue("20");
    EventCounter siteCommands(*frame, wxEVT_BUTTON, static_cast<int>(MainFrame::ID_SITE_CHANGED));
    // Starts at -1 so that a step that never ran cannot look like a count of zero.
    int commandsInDialog = -1;
    double latitudeInDialog = 0.0, latDegInDialog = 0.0;
    driver.Then<AMGEntryDlg>([&](AMGEntryDlg& dialog) {
        for (wxWindow* field : {static_cast<wxWindow*>(dialog.eastingField), static_cast<wxWindow*>(dialog.northingField),
                                static_cast<wxWindow*>(dialog.zoneField)})
        {
            field->SetFocus();
            // What the toolkit sends up from a field that takes the focus.
            wxChildFocusEvent focus(field);
            field->GetEventHandler()->ProcessEvent(focus);
            testenv::PumpEvents();
        }
        // Read while the dialog is still open, to tell events it let through from any that come as
        // it closes. The total is checked again after the command.
        commandsInDialog = siteCommands.count;
        latitudeInDialog = frame->site.latitude;
        latDegInDialog = frame->site.latDeg;
        dialog.EndModal(wxID_CANCEL);
    });
    Command(MainFrame::ID_AMG_ENTRY);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(commandsInDialog, 0) << "the dialog's focus changes reached the main window";
    EXPECT_EQ(latitudeInDialog, latitude);
    EXPECT_EQ(latDegInDialog, latDeg);
    EXPECT_EQ(siteCommands.count, 0);
    EXPECT_EQ(frame->site.latitude, latitude);
}

TEST_F(PlaceTest, F1InAPlaceDialogOpensTheCommandsTopic)
{
    struct Case
    {
        long command;
        int topic;
    } cases[] = {{MainFrame::ID_MAJOR_CITY, 13}, {MainFrame::ID_AMG_ENTRY, 5}};
    for (const Case& c : cases)
    {
        help.shown.clear();
        // Asking for the common base class lets one step answer both kinds of dialog.
        driver.Then<wxDialog>([](wxDialog& dialog) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_F1;
            key.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(key);
            // The dialog is closed from a later event, after the key has been fully handled. The
            // reference stays valid because the modal dialog remains open until EndModal is
            // called.
            wxTheApp->CallAfter([&dialog] { dialog.EndModal(wxID_CANCEL); });
        });
        Command(c.command);
        testenv::PumpEvents();
        // Exactly one topic: a key handled by both the dialog and the main window would show up as
        // two.
        ASSERT_EQ(help.shown.size(), 1u) << c.topic;
        EXPECT_EQ(help.shown[0], c.topic);
        EXPECT_EQ(frame->helpTopic, 0);
    }
}
