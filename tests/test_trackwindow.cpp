// The track window's end: start plus the length as entered, to the
// millisecond.
#include "MainFrameState.h"

#include <gtest/gtest.h>

TEST(TrackWindow, EveryWholeMinuteLengthEndsOnItsMinute)
{
    const wxDateTime start(1, wxDateTime::Jun, 2020, 12, 0, 0, 0);
    int wrong = 0;
    // Covers 49 × 60 = 2,940 lengths, because a fraction of an hour such as 5 / 60 has no exact
    // binary value and the product may fall just under the whole minute.
    for (int hours = 0; hours <= 48; ++hours)
        for (int minutes = 0; minutes < 60; ++minutes)
        {
            TrackSettings track;
            // The length as the settings dialog gives it: hours + minutes / 60.
            track.SetWindow(start, hours + minutes / 60.0);
            // Both sides are whole milliseconds, so an end a single one short counts as wrong: 1 h
            // 5 min must give exactly 3,900,000.
            const wxLongLong milliseconds = (track.end - start).GetMilliseconds();
            const wxLongLong expected = (hours * 60LL + minutes) * 60000LL;
            // The && counts each wrong length but reports just the first five.
            if (milliseconds != expected && ++wrong <= 5)
                ADD_FAILURE() << hours << " h " << minutes << " min ends " << (expected - milliseconds).ToString()
                              << " ms early, at " << track.end.Format("%H:%M:%S.%l", wxDateTime::UTC);
        }
    EXPECT_EQ(wrong, 0) << "of the 2940 lengths end early";
}

TEST(TrackWindow, TheShownEndOfOneHourFiveIsItsMinute)
{
    TrackSettings track;
    const wxDateTime start(1, wxDateTime::Jun, 2020, 12, 0, 0, 0);
    track.SetWindow(start, 1.0 + 5.0 / 60.0);
    // This format drops the milliseconds, so an end one millisecond early would show as 13:04:59.
    EXPECT_EQ(track.end.Format("%H:%M:%S").ToStdString(), "13:05:00");
    EXPECT_EQ(track.start, start);
    EXPECT_DOUBLE_EQ(track.lengthHours, 1.0 + 5.0 / 60.0);
}
