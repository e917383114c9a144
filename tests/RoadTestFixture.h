// Shared set-up of the main-road tests: a shown main window whose yes/no
// questions are answered by the test, "Load TLE Orbit Data" of a fixture file
// with the dialogs answered step by step, and the plot's pixels. The process
// runs in a time zone with daylight saving.
#pragma once

#include "DialogDriver.h"
#include "MainFrameFixture.h"
#include "PlotPanel.h"
#include "ScriptedFileChooser.h"
#include "TLETrackSetDlg.h"

#include <wx/image.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <ctime>

// Daylight saving in the local time zone, set before any test runs.
[[maybe_unused]] inline const bool sydneyTime = [] {
    setenv("TZ", "Australia/Sydney", 1);
    tzset();
    return true;
}();

inline const wxColour TrackTestColour(255, 0, 255);

inline int CountPixels(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    {
        if (p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue())
            ++count;
    }
    return count;
}

class RoadTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        folder = testenv::MakeTempDir("road");
        DestroyFrame();
        road = new AnsweringFrame();
        frame = road;
        ShowFrame();
    }

    // "Load TLE Orbit Data" of a fixture; the dialogs are answered by the
    // steps queued on the driver before.
    void Load(const wxString& fixture) { LoadPath(testenv::TestDataPath("road/" + fixture)); }

    // The same for any file.
    void LoadPath(const wxString& path)
    {
        chooser.AnswerOK(path);
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_LOAD_TLE);
        testenv::PumpEvents();
    }

    // Shows the satellite of the one-set fixture, then loads path over it;
    // the log holds what the second load said.
    void LoadOverASatellite(const wxString& path)
    {
        AcceptTrack();
        Load("one.tle");
        ASSERT_TRUE(frame->tleLoaded);
        RecordingLog::Get().Clear();
        LoadPath(path);
    }

    // The track dialog step that accepts the proposed window in the test's
    // track colour.
    void AcceptTrack()
    {
        driver.Then<TLETrackSetDlg>([this](TLETrackSetDlg& dialog) {
            trackTopic = frame->helpTopic;
            shownFile = dialog.fileField->GetValue();
            shownSatellite = dialog.satelliteField->GetValue();
            dialog.trackColour = TrackTestColour;
            PressOK(dialog);
        });
    }

    wxImage PlotImage()
    {
        frame->Redraw();
        return frame->plotPanel->m_bitmap->ConvertToImage();
    }

    AnsweringFrame* road = nullptr;
    wxString folder;
    ScriptedFileChooser chooser;
    DialogDriver driver;
    int trackTopic = -1;
    wxString shownFile;
    wxString shownSatellite;
};
