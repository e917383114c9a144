// The track window and the pointing table of element sets whose epochs fall
// on and off the whole second, through the real main window: the start the
// track dialog proposes, a start typed in it, a start before the epoch, the
// dialog's Reset, and the file name proposed for the table.
#include "DialogInput.h"
#include "EpochTestUtil.h"
#include "RoadTestFixture.h"

#include <wx/datectrl.h>
#include <wx/timectrl.h>

#include <cstdio>
#include <string>

namespace
{
const char* const UtcFormat = "%Y-%m-%d %H:%M:%S";

std::string UtcText(const wxDateTime& time)
{
    return time.Format(UtcFormat, wxDateTime::UTC).utf8_string();
}

// True when the date-time lies on a whole second.
bool OnTheWholeSecond(const wxDateTime& time)
{
    return time.GetValue() % 1000 == 0;
}

// Puts a UTC "%Y-%m-%d %H:%M:%S" text into the dialog's date and time
// pickers, as a user types it.
void TypeStart(TLETrackSetDlg& dialog, const wxString& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ASSERT_EQ(std::sscanf(text.utf8_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 6);
    dialog.datePicker->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                                           static_cast<wxDateTime::Month>(month - 1), year));
    dialog.timePicker->SetTime(hour, minute, second);
}

class EpochRoadTest : public RoadTest
{
protected:
    // "Load TLE Orbit Data" of the ISS set with the case's epoch; the track
    // dialog is answered by the steps queued on the driver before.
    void LoadIssAt(const epochtest::EpochCase& c)
    {
        const TLEData set = epochtest::IssAt(c.field);
        const wxString path = folder + "/epoch.tle";
        ASSERT_TRUE(testenv::WriteBytes(path, (set.name + "\n" + set.line1 + "\n" + set.line2 + "\n").utf8_string()));
        chooser.AnswerOK(path);
        ScopedFileChooser use(chooser);
        Command(MainFrame::ID_LOAD_TLE);
        testenv::PumpEvents();
        ASSERT_TRUE(frame->norad.valid);
    }
};
} // namespace

TEST_F(EpochRoadTest, TheTableStartsWhereTheWindowSaysAndItsTimesAreTheTimesOfItsAngles)
{
    for (const epochtest::EpochCase& c : epochtest::Epochs)
    {
        for (bool typed : {true, false})
        {
            const std::string start = typed ? c.typedStart : c.proposedStart;
            SCOPED_TRACE(c.field + std::string(typed ? " typed " : " proposed ") + start);
            driver.Then<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
                if (typed)
                    TypeStart(dialog, start);
                PressOK(dialog);
            });
            LoadIssAt(c);
            ASSERT_EQ(driver.Pending(), 0u);
            // The window's own line shows the start; the end is a day later.
            EXPECT_EQ(UtcText(frame->track.start), start);
            EXPECT_TRUE(OnTheWholeSecond(frame->track.start));
            EXPECT_EQ((frame->track.end - frame->track.start).GetMilliseconds(), wxLongLong(24 * 3600000LL));
            ASSERT_GE(frame->azElLabels.rows.size(), 10u);
            EXPECT_GE(epochtest::UtcMicroseconds(frame->azElLabels.rows.front().timeText),
                      epochtest::UtcMicroseconds(start));
            epochtest::ExpectRowsAtTheirTimes(frame->azElLabels, frame->norad, c, frame->site.latitude,
                                              frame->site.longitude, frame->site.altitudeKm, start.substr(16));

            // "Save AzEl List" proposes a name ending in the first row's time.
            chooser.AnswerCancel();
            {
                ScopedFileChooser use(chooser);
                Command(MainFrame::ID_SAVE_AZEL_LIST);
            }
            ASSERT_FALSE(chooser.Requests().empty());
            wxString firstRow = frame->azElLabels.rows.front().timeText;
            firstRow.Replace(" ", "_");
            firstRow.Replace(":", "-");
            EXPECT_TRUE(chooser.Requests().back().defaultFile.EndsWith(firstRow))
                << chooser.Requests().back().defaultFile;
        }
    }
}

TEST_F(EpochRoadTest, AStartSetFromTheEpochIsItsFirstWholeSecond)
{
    for (const epochtest::EpochCase& c : epochtest::Epochs)
    {
        SCOPED_TRACE(c.field);
        // The start proposed after the load and the one Reset Defaults sets;
        // then a start typed before the epoch on the epoch's own day.
        std::string proposed, reset;
        driver.Then<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
            proposed = UtcText(dialog.startTime);
            EXPECT_TRUE(OnTheWholeSecond(dialog.startTime));
            dialog.startTime = wxDateTime::UNow();
            dialogtest::Press(dialog, wxID_APPLY);
            reset = UtcText(dialog.startTime);
            EXPECT_TRUE(OnTheWholeSecond(dialog.startTime));
            TypeStart(dialog, wxString(c.utc).Left(10) + " 00:00:00");
            PressOK(dialog);
        });
        LoadIssAt(c);
        ASSERT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(proposed, c.proposedStart);
        EXPECT_EQ(reset, c.proposedStart);
        // The computation moved the start to the epoch's first whole second.
        EXPECT_EQ(UtcText(frame->track.start), c.proposedStart);
        EXPECT_TRUE(OnTheWholeSecond(frame->track.start));
        ASSERT_FALSE(frame->azElLabels.rows.empty());
        epochtest::ExpectRowsAtTheirTimes(frame->azElLabels, frame->norad, c, frame->site.latitude,
                                          frame->site.longitude, frame->site.altitudeKm,
                                          wxString(c.proposedStart).Right(3));

        // A stored start before the epoch is moved to the same second when
        // the track dialog opens.
        frame->track.start = wxDateTime(wxLongLong(epochtest::EpochMicroseconds(c) / 1000 - 5 * 3600000LL));
        std::string shown;
        driver.Then<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
            shown = UtcText(dialog.startTime);
            EXPECT_TRUE(OnTheWholeSecond(dialog.startTime));
            dialog.EndModal(wxID_CANCEL);
        });
        Command(MainFrame::ID_TRACK_SETTINGS);
        testenv::PumpEvents();
        ASSERT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(shown, c.proposedStart);
    }
}
