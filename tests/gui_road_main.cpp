// The main road in a real main window: "Load TLE Orbit Data" with the
// satellite and track dialogs answered by the test, the computed track,
// table and plots, a one-satellite file, a set that cannot be propagated,
// files without element sets, the track window and the time-label switch,
// and the element-set file named on the command line.
// The file commands are in gui_road_files.cpp.
#include "CanvasHarness.h"
#include "LargeFiles.h"
#include "NotAFileUtil.h"
#include "RoadTestFixture.h"
#include "SatOrbit.h"
#include "SatSelectDlg.h"
#include "zwxFileCommon.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <functional>

TEST_F(RoadTest, SeveralSatellitesPickOneByTheFilterComputeAndDrawThePass)
{
    int selectTopic = -1;
    driver.Then<SatSelectDlg>([&](SatSelectDlg& dialog) {
        selectTopic = frame->helpTopic;
        EXPECT_EQ(dialog.GetTitle(), "Select Satellite:");
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 4);
        dialog.filterField->SetValue("zarya");
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 1);
        dialog.listCtrl->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PressOK(dialog);
    });
    AcceptTrack();
    Load("several.tle");

    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(selectTopic, 15);
    EXPECT_EQ(trackTopic, 16);
    EXPECT_EQ(frame->helpTopic, 0);
    EXPECT_EQ(shownFile, "several.tle");
    EXPECT_EQ(shownSatellite, "ISS (ZARYA)");

    EXPECT_TRUE(frame->tleLoaded);
    EXPECT_EQ(frame->tle.name, "ISS (ZARYA)");
    EXPECT_EQ(frame->tleFileName, testenv::TestDataPath("road/several.tle"));
    EXPECT_TRUE(frame->norad.valid);
    EXPECT_EQ(frame->track.start, frame->norad.GetEpoch());
    EXPECT_DOUBLE_EQ(frame->track.lengthHours, 24.0);
    EXPECT_DOUBLE_EQ(frame->track.labelStepMinutes, 1.0);
    EXPECT_EQ((frame->track.end - frame->track.start).GetMinutes(), 24 * 60);
    EXPECT_FALSE(frame->track.failed);
    EXPECT_TRUE(frame->track.hasPoints);
    EXPECT_FALSE(frame->azElTrack.points.empty());
    EXPECT_GT(frame->azElTrack.maxElevation, 0.0);
    EXPECT_FALSE(frame->azElLabels.rows.empty());
    EXPECT_EQ(frame->plot.colours[ColourTrack], TrackTestColour);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Status, "Calculating orbit..."));
    EXPECT_FALSE(RecordingLog::Get().Contains("below the horizon"));
    ASSERT_GT(frame->fileHistory->GetCount(), 0u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), testenv::TestDataPath("road/several.tle"));

    // Both plots show the pass in the track colour.
    frame->plot.zenithView = false;
    const wxImage horizon = PlotImage();
    EXPECT_GT(CountPixels(horizon, TrackTestColour), 50);
    frame->plot.zenithView = true;
    const wxImage zenith = PlotImage();
    EXPECT_GT(CountPixels(zenith, TrackTestColour), 50);
    horizon.SaveFile(folder + "/horizon.png", wxBITMAP_TYPE_PNG);
    zenith.SaveFile(folder + "/zenith.png", wxBITMAP_TYPE_PNG);
    // Pictures of the whole screen with the main window in either view, for
    // a person to look at (ZENVORA_ROAD_SCREENSHOTS names their folder).
    if (const char* keep = std::getenv("ZENVORA_ROAD_SCREENSHOTS"))
    {
        for (bool zenithView : {false, true})
        {
            frame->plot.zenithView = zenithView;
            frame->UpdateViewControls(true);
            frame->Redraw();
            frame->Raise();
            for (int i = 0; i < 20; ++i)
            {
                testenv::PumpEvents();
                wxMilliSleep(20);
            }
            const wxRect r = frame->GetScreenRect();
            const wxString name = zenithView ? "road-zenith" : "road-horizon";
            wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d ", r.width, r.height,
                                       r.x, r.y) +
                          wxString(keep) + "/" + name + ".png",
                      wxEXEC_SYNC);
        }
    }
}

TEST_F(RoadTest, OneSatelliteOpensTheTrackDialogDirectly)
{
    AcceptTrack();
    Load("one.tle");
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(frame->tle.name, "ISS (ZARYA)");
    EXPECT_TRUE(frame->track.hasPoints);
    EXPECT_FALSE(frame->azElLabels.rows.empty());
}

TEST_F(RoadTest, ASetThatCannotBePropagatedIsReported)
{
    AcceptTrack();
    Load("decayed.tle");
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(frame->tleLoaded);
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "The selected element set cannot be propagated (decayed or invalid)."))
        << RecordingLog::Get().Dump();
    EXPECT_FALSE(RecordingLog::Get().Contains("below the horizon"));
}

TEST_F(RoadTest, CancellingTheTrackDialogKeepsTheSatelliteWithoutATrack)
{
    driver.Then<TLETrackSetDlg>([](TLETrackSetDlg& dialog) { dialog.EndModal(wxID_CANCEL); });
    Load("one.tle");
    EXPECT_TRUE(frame->tleLoaded);
    EXPECT_TRUE(frame->norad.valid);
    EXPECT_FALSE(frame->track.hasPoints);
    EXPECT_TRUE(frame->azElTrack.points.empty());
    EXPECT_EQ(frame->helpTopic, 0);

    // A later site change computes the 24-hour track from the epoch, and
    // the window shown ends 24 hours after its start.
    frame->ApplySite(true);
    EXPECT_TRUE(frame->track.hasPoints);
    EXPECT_FALSE(frame->azElLabels.rows.empty());
    EXPECT_EQ(frame->track.start, frame->norad.GetEpoch());
    EXPECT_EQ((frame->track.end - frame->track.start).GetMilliseconds(), wxLongLong(24 * 3600000LL));

    // Cancelling the file dialog of a new load forgets the satellite.
    chooser.AnswerCancel();
    {
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_LOAD_TLE);
    }
    EXPECT_FALSE(frame->tleLoaded);
    EXPECT_FALSE(frame->track.hasPoints);
    EXPECT_TRUE(frame->azElLabels.rows.empty());
}

TEST_F(RoadTest, TrackWindowIsReadBackRoundedAndEndsAtStartPlusLength)
{
    AcceptTrack();
    Load("one.tle");
    const wxDateTime epoch = frame->norad.GetEpoch();

    // 1 h 1 min and a label step of 0 min 30 s come back as they were set.
    frame->track.lengthHours = 1.0 + 1.0 / 60.0;
    frame->track.labelStepMinutes = 0.5;
    // A start before the epoch moves to the epoch, and the end with it.
    frame->track.start = epoch - wxTimeSpan::Hours(5);
    int hours = -1, minutes = -1, labelMinutes = -1, labelSeconds = -1;
    driver.Then<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
        hours = dialog.lengthHours;
        minutes = dialog.lengthMinutes;
        labelMinutes = dialog.labelMinutes;
        labelSeconds = dialog.labelSeconds;
        dialog.lengthHoursField->SetValue("2");
        dialog.lengthMinutesField->SetValue("30");
        PressOK(dialog);
    });
    Command(MainFrame::ID_TRACK_SETTINGS);
    testenv::PumpEvents();
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(minutes, 1);
    EXPECT_EQ(labelMinutes, 0);
    EXPECT_EQ(labelSeconds, 30);
    EXPECT_DOUBLE_EQ(frame->track.lengthHours, 2.5);
    EXPECT_DOUBLE_EQ(frame->track.labelStepMinutes, 0.5);
    EXPECT_EQ(frame->track.start, epoch);
    EXPECT_EQ((frame->track.end - frame->track.start).GetMinutes(), 150);
}

TEST_F(RoadTest, StartOffsetIsThePlainElapsedTimeAcrossDaylightSaving)
{
    AcceptTrack();
    Load("one.tle");
    const wxDateTime epoch = frame->norad.GetEpoch();
    // The epoch lies in Sydney's winter; a start 130 days and 90.4 s later
    // lies in its summer: the offset is plain elapsed time, not rounded.
    frame->track.start = epoch + wxTimeSpan::Days(130) + wxTimeSpan::Milliseconds(90400);
    frame->track.lengthHours = 24.0;
    bool visible = false;
    ASSERT_TRUE(frame->CalcTrack(frame->norad, visible));
    // The same window computed directly from the epoch.
    AzElTrack expected;
    Norad norad = frame->norad;
    const double start = 130.0 * 24.0 * 60.0 + 90.4 / 60.0;
    expected.Calculate(norad, frame->site.latitude, frame->site.longitude, frame->site.altitudeKm,
                       start, start + 24.0 * 60.0, 0.1);
    EXPECT_TRUE(visible);
    ASSERT_FALSE(expected.points.empty());
    ASSERT_EQ(frame->azElTrack.points.size(), expected.points.size());
    if (!expected.points.empty())
    {
        EXPECT_DOUBLE_EQ(frame->azElTrack.points.back().azimuth, expected.points.back().azimuth);
    }
    EXPECT_DOUBLE_EQ(frame->azElTrack.maxElevation, expected.maxElevation);
}

TEST_F(RoadTest, APassThatNeverRisesIsReportedAndClearsTheTrack)
{
    AcceptTrack();
    Load("one.tle");
    ASSERT_TRUE(frame->track.hasPoints);
    // The station's orbit is never seen from near the pole.
    frame->site.latitude = 89.0;
    frame->ShowSiteDMS(); // the fields show the site in use
    frame->plot.showTimeLabels = false;
    RecordingLog::Get().Clear();
    AcceptTrack();
    Command(MainFrame::ID_TRACK_SETTINGS);
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Message, " All of the selected TLE orbit is below the horizon at the current location. "))
        << RecordingLog::Get().Dump();
    EXPECT_FALSE(frame->track.failed);
    EXPECT_FALSE(frame->track.hasPoints);
    EXPECT_TRUE(frame->azElTrack.points.empty());
    EXPECT_TRUE(frame->azElLabels.rows.empty());
    EXPECT_TRUE(frame->plot.showTimeLabels);
}

TEST_F(RoadTest, TheTimeLabelsBoxIsTickedAgainWithItsSwitch)
{
    AcceptTrack();
    Load("one.tle");
    ASSERT_TRUE(frame->track.hasPoints);
    struct Case
    {
        const char* what;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"Clear TLE Data", [this] { Command(MainFrame::ID_CLEAR_TLE); }},
        {"a track that stays below the horizon",
         [this] {
             frame->site.latitude = 89.0;
             bool visible = true;
             EXPECT_TRUE(frame->CalcTrack(frame->norad, visible));
             EXPECT_FALSE(visible);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        frame->site.latitude = -34.0;
        frame->track.failed = false;
        if (!frame->tleLoaded)
        {
            AcceptTrack();
            Load("one.tle");
        }
        ASSERT_TRUE(frame->track.hasPoints);
        // The user unticks the box.
        frame->checkTimeLabels->SetValue(false);
        frame->TransferDataFromWindow();
        ASSERT_FALSE(frame->plot.showTimeLabels);
        c.clear();
        EXPECT_FALSE(frame->track.hasPoints);
        EXPECT_TRUE(frame->plot.showTimeLabels);
        EXPECT_TRUE(frame->checkTimeLabels->GetValue());
        // The next transfer from the window keeps the labels on.
        frame->TransferDataFromWindow();
        EXPECT_TRUE(frame->plot.showTimeLabels);
    }
}

TEST_F(RoadTest, AFileWithoutAnElementSetIsReportedByName)
{
    const std::string line1 = "1 25544U 98067A   20153.50000000 -.00002182  00000-0 -11606-4 0  2925";
    const std::string line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage.tle", "this is\nno element set\nat all\n"},
        {"empty.tle", ""},
        {"binary.tle", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20)},
        {"bare.tle", line1 + "\n" + line2 + "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = folder + "/" + c.name;
        ASSERT_TRUE(testenv::WriteBytes(path, c.bytes));
        LoadOverASatellite(path);
        EXPECT_FALSE(frame->tleLoaded);
        EXPECT_EQ(driver.unexpected, 0);
        EXPECT_TRUE(RecordingLog::Get().Contains(
            wxLOG_Error, "No element set found in file:\n" + path +
                             "\nEach set needs a name line followed by line 1 and line 2, each of 69 characters."))
            << RecordingLog::Get().Dump();
    }

    // The same through the recent-file list.
    const wxString empty = folder + "/empty.tle";
    frame->fileHistory->AddFileToHistory(empty);
    RecordingLog::Get().Clear();
    Command(wxID_FILE1);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "No element set found in file:\n" + empty))
        << RecordingLog::Get().Dump();
}

TEST_F(RoadTest, AFileThatCannotBeReadIsReportedOnce)
{
    // The start of a process's own memory map cannot be read, and two
    // gigabytes of zeros are one line far too long for an element-set file:
    // the reader's read error is the one message, and the window goes on.
    const wxString zeros = folder + "/disk.img";
    ASSERT_TRUE(testenv::MakeSparseFile(zeros.utf8_string(), 2LL * 1024 * 1024 * 1024));
    for (const wxString& path : {wxString("/proc/self/mem"), zeros})
    {
        SCOPED_TRACE(path.utf8_string());
        LoadOverASatellite(path);
        EXPECT_FALSE(frame->tleLoaded);
        EXPECT_EQ(driver.unexpected, 0);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n" + path))
            << RecordingLog::Get().Dump();
        EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "No element set found")) << RecordingLog::Get().Dump();
        // Not taken into the recent files, and the window goes on.
        ASSERT_GT(frame->fileHistory->GetCount(), 0u);
        EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), testenv::TestDataPath("road/one.tle"));
        EXPECT_TRUE(frame->IsShown());
    }
    ASSERT_TRUE(wxRemoveFile(zeros));
}

TEST_F(RoadTest, AChosenSetThatCannotBeParsedIsReported)
{
    // The check digit of line 2 is wrong. A name of any length is quoted by
    // its ends only, so that the message box can lay it out.
    const std::string longName = std::string(20000, 'x');
    const struct
    {
        std::string name;
        wxString quoted;
    } cases[] = {
        {"ISS (ZARYA)", "ISS (ZARYA)"},
        {longName, wxString(500, 'x') + wxUniChar(0x2026) + wxString(500, 'x')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quoted.Left(20).ToStdString());
        RecordingLog::Get().Clear();
        const wxString path = folder + "/badsum.tle";
        ASSERT_TRUE(testenv::WriteBytes(
            path, c.name + "\n1 25544U 98067A   20153.50000000 -.00002182  00000-0 -11606-4 0  2925\n"
                           "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563538\n"));
        chooser.AnswerOK(path);
        {
            ScopedFileChooser use(chooser);
            Command(MainFrame::ID_LOAD_TLE);
        }
        EXPECT_EQ(driver.unexpected, 0); // no track dialog
        EXPECT_FALSE(frame->norad.valid);
        EXPECT_TRUE(RecordingLog::Get().Contains(
            wxLOG_Error, "The element set \"" + c.quoted + "\" cannot be used: lines 1 and 2 must each have 69 characters"))
            << RecordingLog::Get().Dump().substr(0, 2000);
        // The refused set is not kept: the state is that of no set loaded,
        // Save TLE Data (menu and Ctrl+S) is disabled and the status bar
        // names no set.
        EXPECT_FALSE(frame->tleLoaded);
        frame->DoMenuUpdates();
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(static_cast<int>(MainFrame::ID_SAVE_TLE)));
        const size_t asked = chooser.Requests().size();
        {
            ScopedFileChooser use(chooser);
            CommandEvenIfDisabled(MainFrame::ID_SAVE_TLE);
        }
        EXPECT_EQ(chooser.Requests().size(), asked); // no save dialog
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int field = 0; field < frame->statusBar->GetFieldsCount(); ++field)
            EXPECT_FALSE(frame->statusBar->GetStatusText(field).Contains(c.quoted.Left(11))) << field;
    }
}

TEST_F(RoadTest, APassBetweenTwoLabelTimesIsKeptAndDrawnWithoutRows)
{
    AcceptTrack();
    Load("one.tle");
    // The first pass: rise and set to the 0.1-minute step.
    Norad norad = frame->norad;
    SatOrbit run;
    ASSERT_TRUE(run.CalcOrbit(norad, 0.0, 1440.0, 0.1));
    double rise = -1.0;
    double set = -1.0;
    for (int i = 0; i < run.count && set < 0.0; ++i)
    {
        double az = 0.0;
        double el = 0.0;
        OrbitPointAzEl(run, i, frame->site.latitude, frame->site.longitude, frame->site.altitudeKm, az, el);
        if (el >= 0.0 && rise < 0.0)
            rise = run.t[i];
        else if (el < 0.0 && rise >= 0.0)
            set = run.t[i];
    }
    ASSERT_GT(set, rise);
    ASSERT_GT(rise, 1.0);
    // Labels half a minute before the rise and half a minute after the set.
    const double length = std::round((set - rise + 1.0) * 60.0) / 60.0;
    frame->track.start = frame->norad.GetEpoch() + wxTimeSpan::Seconds(std::llround((rise - 0.5) * 60.0));
    frame->track.lengthHours = length / 60.0;
    frame->track.labelStepMinutes = length;
    bool visible = false;
    EXPECT_TRUE(frame->CalcTrack(frame->norad, visible));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(frame->azElTrack.points.empty());
    EXPECT_TRUE(frame->azElLabels.rows.empty());
    EXPECT_TRUE(frame->track.hasPoints);

    frame->plot.zenithView = false;
    EXPECT_GT(CountPixels(PlotImage(), TrackTestColour), 10);
    RecordingLog::Get().Clear();
    ScopedFileChooser use(chooser);
    Command(MainFrame::ID_SAVE_AZEL_LIST);
    EXPECT_TRUE(RecordingLog::Get().Contains("No AzEl data to save!")) << RecordingLog::Get().Dump();
}

TEST_F(RoadTest, AFileOfTwelveThousandSetsListsEveryOneAndTheFilterNarrowsThem)
{
    // STARLINK-1000 to -6999 and ONEWEB-0000 to -5999, scrambled.
    std::string text;
    for (int i = 0; i < 12000; ++i)
    {
        const int j = (i * 7919) % 12000;
        text += (j < 6000 ? wxString::Format("STARLINK-%04d", 1000 + j) : wxString::Format("ONEWEB-%04d", j - 6000))
                    .utf8_string() +
                "\n1 25544U 98067A   20153.50000000 -.00002182  00000-0 -11606-4 0  2925\n"
                "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
    }
    const wxString path = folder + "/active.tle";
    ASSERT_TRUE(testenv::WriteBytes(path, text));

    driver.Then<SatSelectDlg>([&](SatSelectDlg& dialog) {
        // In the file's order by name.
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 12000);
        EXPECT_EQ(dialog.listCtrl->GetItemText(0, 0), "ONEWEB-0000");
        EXPECT_EQ(dialog.listCtrl->GetItemText(5999, 0), "ONEWEB-5999");
        EXPECT_EQ(dialog.listCtrl->GetItemText(11999, 0), "STARLINK-6999");
        EXPECT_EQ(dialog.listCtrl->GetItemText(11999, 1), "1998-067A");
        EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, "satellite-dialog-12000-sets").empty());
        dialog.filterField->SetValue("STARLINK-420");
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 10);
        EXPECT_EQ(dialog.listCtrl->GetItemText(0, 0), "STARLINK-4200");
        EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, "satellite-dialog-12000-sets-filtered").empty());
        dialog.listCtrl->SetItemState(7, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PressOK(dialog);
    });
    driver.Then<TLETrackSetDlg>([](TLETrackSetDlg& dialog) { dialog.EndModal(wxID_CANCEL); });
    chooser.AnswerOK(path);
    {
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_LOAD_TLE);
    }
    testenv::PumpEvents();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_TRUE(frame->tleLoaded);
    EXPECT_EQ(frame->tle.name, "STARLINK-4207");
}

TEST_F(RoadTest, F1InTheSatelliteDialogOpensItsHelpTopic)
{
    driver.Then<SatSelectDlg>([](SatSelectDlg& dialog) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        dialog.GetEventHandler()->ProcessEvent(key);
        wxTheApp->ProcessPendingEvents();
        dialog.EndModal(wxID_CANCEL);
    });
    Load("several.tle");
    EXPECT_EQ(help.shown, (std::vector<int>{15}));
    EXPECT_FALSE(frame->tleLoaded);
}

// The file named on the command line, as the application hands it to the
// main window before showing it: loaded once the first showing has drawn.
class StartupFileTest : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        DestroyFrame();
        road = new AnsweringFrame();
        frame = road;
        RecordingLog::Get().Clear();
    }

    // Shows the window with the start-up file set; the dialogs it opens are
    // answered by the steps queued on the driver.
    void ShowWith(const wxString& path)
    {
        frame->startupFile = path;
        frame->SetSize(1200, 850);
        frame->Show();
        testenv::PumpEvents();
    }

    // The file's satellite is on the window, the file heads the recent files
    // and the element-set folder is its folder.
    void ExpectLoadedAsARecentFile(const wxString& path, const wxString& satellite)
    {
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(driver.unexpected, 0);
        EXPECT_TRUE(frame->tleLoaded);
        EXPECT_EQ(frame->tle.name, satellite);
        EXPECT_EQ(frame->tleFileName, path);
        ASSERT_GT(frame->fileHistory->GetCount(), 0u);
        EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), path);
        EXPECT_EQ(frame->satPath, GetFilePath(path));
    }

    // Whether the window stood shown and drawn when a dialog came up.
    void NoteTheWindowWhenADialogComesUp(bool& drawn)
    {
        drawn = frame->IsShown() && frame->plotPanel && frame->plotPanel->m_bitmap &&
                frame->plotPanel->m_bitmap->IsOk() && frame->plotPanel->m_bitmap->GetWidth() > 1;
    }
};

TEST_F(StartupFileTest, AFileOfOneSetIsLoadedAsARecentFileIs)
{
    bool drawnBefore = false;
    driver.Then<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
        NoteTheWindowWhenADialogComesUp(drawnBefore);
        shownFile = dialog.fileField->GetValue();
        dialog.trackColour = TrackTestColour;
        PressOK(dialog);
    });
    const wxString path = testenv::TestDataPath("road/one.tle");
    ShowWith(path);

    ExpectLoadedAsARecentFile(path, "ISS (ZARYA)");
    EXPECT_TRUE(drawnBefore);
    EXPECT_EQ(shownFile, "one.tle");
    EXPECT_TRUE(frame->track.hasPoints);
    EXPECT_GT(CountPixels(PlotImage(), TrackTestColour), 0);
    // Loaded once: the member is emptied, and showing the window again
    // loads nothing.
    EXPECT_TRUE(frame->startupFile.empty());
    frame->Hide();
    frame->Show();
    testenv::PumpEvents();
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(frame->fileHistory->GetCount(), 1u);
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, path)) << RecordingLog::Get().Dump();
}

TEST_F(StartupFileTest, AFileOfSeveralSetsAsksForTheSatellite)
{
    bool drawnBefore = false;
    driver.Then<SatSelectDlg>([&](SatSelectDlg& dialog) {
        NoteTheWindowWhenADialogComesUp(drawnBefore);
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 4);
        dialog.filterField->SetValue("noaa");
        ASSERT_EQ(dialog.listCtrl->GetItemCount(), 1);
        dialog.listCtrl->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PressOK(dialog);
    });
    AcceptTrack();
    const wxString path = testenv::TestDataPath("road/several.tle");
    ShowWith(path);

    ExpectLoadedAsARecentFile(path, "NOAA 19");
    EXPECT_TRUE(drawnBefore);
    EXPECT_EQ(shownSatellite, "NOAA 19");
}

TEST_F(StartupFileTest, ANameThatGivesNoElementSetIsReported)
{
    const wxString text = folder + "/notes.txt";
    ASSERT_TRUE(testenv::WriteBytes(text, "shopping list\nmilk\n"));
    const wxString fifo = folder + "/pipe.tle";
    ASSERT_TRUE(MakeNotAFile(fifo, NotAFile::FifoWithoutWriter));
    const wxString dir = folder + "/sets.tle";
    ASSERT_TRUE(MakeNotAFile(dir, NotAFile::Folder));
    const wxString missing = folder + "/gone.tle";
    const wxString zeros = folder + "/disk.img";
    ASSERT_TRUE(testenv::MakeSparseFile(zeros.utf8_string(), 2LL * 1024 * 1024 * 1024));
    struct Case
    {
        wxString path;
        wxString message;
        bool read; // the file was read (and so joins the recent files)
    };
    const Case cases[] = {
        {text,
         "No element set found in file:\n" + text +
             "\nEach set needs a name line followed by line 1 and line 2, each of 69 characters.",
         true},
        {fifo, "Error - Failed to open file:\n" + fifo, false},
        {dir, "Error - Failed to open file:\n" + dir, false},
        {missing, "Error - File not found:\n" + missing, false},
        {zeros, "Error Reading from File:\n" + zeros, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        DestroyFrame();
        road = new AnsweringFrame();
        frame = road;
        RecordingLog::Get().Clear();
        // What is said about the file (the first showing also reports the
        // topography file missing from the test's data folder).
        auto errors = [&c] {
            std::vector<wxString> found;
            for (const LoggedRecord& record : RecordingLog::Get().Records())
                if (record.level == wxLOG_Error && record.text.Contains(c.path))
                    found.push_back(record.text);
            return found;
        };
        // Nothing is said while the window is being shown: the file is
        // taken up once the first showing is over.
        frame->startupFile = c.path;
        frame->SetSize(1200, 850);
        frame->Show();
        EXPECT_TRUE(errors().empty()) << RecordingLog::Get().Dump();
        testenv::PumpEvents();
        EXPECT_EQ(driver.unexpected, 0);
        EXPECT_FALSE(frame->tleLoaded);
        EXPECT_EQ(errors(), std::vector<wxString>{c.message}) << RecordingLog::Get().Dump();
        const bool listed =
            frame->fileHistory->GetCount() > 0 && frame->fileHistory->GetHistoryFile(0) == c.path;
        EXPECT_EQ(listed, c.read);
    }
    ASSERT_TRUE(wxRemoveFile(zeros));
}
