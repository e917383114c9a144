// The real desktop notifier: a confirmation is either shown or, where the
// desktop cannot show it, logged; it is never lost.
#include "Notifier.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>

TEST(DesktopNotifier, ConfirmationIsShownOrLogged)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Zenvora");
    {
        DesktopNotifier notifier("Zenvora", frame);
        RecordingLog::Get().Clear();
        const bool shown = notifier.Show("Preferences Saved.", wxICON_INFORMATION);
        RecordingLog::Get().Clear();
        NotifyOrLog(&notifier, "Preferences Saved.", wxICON_INFORMATION);
        if (!shown)
        {
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "Preferences Saved."))
                << RecordingLog::Get().Dump();
        }
        notifier.Close();
        // Once closed, nothing can be shown any more: the text goes to the log.
        EXPECT_FALSE(notifier.Show("Preferences Loaded.", wxICON_INFORMATION));
        RecordingLog::Get().Clear();
        NotifyOrLog(&notifier, "Unable to save preferences. (E1)", wxICON_WARNING);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Warning, "Unable to save preferences. (E1)"));
    }
    frame->Destroy();
    testenv::PumpEvents();
}
