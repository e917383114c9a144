// The launcher, notifier and update-server seams: installed doubles are used
// and restored, and a notification that cannot be shown goes to the log.
#include "Launcher.h"
#include "Notifier.h"
#include "RecordingLauncher.h"
#include "RecordingLog.h"
#include "RecordingNotifier.h"
#include "UpdateServer.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

// Swaps the program-wide launcher, notifier factory and update server for doubles, uses each
// through its normal access point, then puts the former one back. The launcher is restored by a
// scope object, the other two by handing back what the setter returned. Notifications are followed
// to their end, either a record in a local vector or an entry in the shared recording log.
TEST(LauncherSeam, RecordsInsteadOfLaunchingAndRestores)
{
    Launcher* system = &Launcher::Get();
    RecordingLauncher recording;
    {
        ScopedLauncher installed(recording);
        EXPECT_TRUE(Launcher::Get().OpenInBrowser("https://celestrak.org/NORAD/elements/"));
        recording.succeed = false;
        EXPECT_FALSE(Launcher::Get().OpenWithDefaultApp("/tmp/report.pdf"));
    }
    EXPECT_EQ(&Launcher::Get(), system);
    EXPECT_EQ(recording.browserUrls, std::vector<wxString>{"https://celestrak.org/NORAD/elements/"});
    EXPECT_EQ(recording.openedFiles, std::vector<wxString>{"/tmp/report.pdf"});
    EXPECT_NE(dynamic_cast<SystemLauncher*>(system), nullptr);
}

TEST(NotifierSeam, FactoryMakesTheNotifierOfAWindow)
{
    std::vector<NotificationRecord> shown;
    // The lambda holds a reference to the local vector, so the former factory has to be back in
    // place before this test ends.
    NotifierFactory previous = SetNotifierFactory([&](const wxString& title, wxWindow*) {
        return std::make_unique<RecordingNotifier>(shown, title);
    });
    std::unique_ptr<Notifier> notifier = MakeNotifier("Zenvora", nullptr);
    SetNotifierFactory(previous);

    // The log is shared, so entries left from earlier would fail the empty check below.
    RecordingLog::Get().Clear();
    NotifyOrLog(notifier.get(), "Preferences Saved.", wxICON_INFORMATION);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Zenvora");
    EXPECT_EQ(shown[0].text, "Preferences Saved.");
    EXPECT_EQ(shown[0].style, wxICON_INFORMATION);
    EXPECT_TRUE(RecordingLog::Get().Records().empty());
}

TEST(NotifierSeam, NotificationThatCannotBeShownGoesToTheStatusBarOrTheLog)
{
    std::vector<NotificationRecord> shown;
    RecordingNotifier failing(shown, "Zenvora", false);
    struct Case
    {
        Notifier* notifier;
        int style;
        wxLogLevel level;
    };
    // A notifier that cannot show the text puts it on the status bar (never
    // a box); without a notifier it is logged. The text is logged as it is,
    // not as a format.
    const wxString text = "Unable to save preferences. (E1) 100%s";
    for (const Case& c : {Case{&failing, wxICON_WARNING, wxLOG_Status}, Case{&failing, wxICON_INFORMATION, wxLOG_Status},
                          Case{nullptr, wxICON_WARNING, wxLOG_Warning}, Case{nullptr, wxICON_INFORMATION, wxLOG_Message}})
    {
        // Cleared on each pass, so that entry 0 belongs to this case alone.
        RecordingLog::Get().Clear();
        NotifyOrLog(c.notifier, text, c.style);
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u);
        EXPECT_EQ(RecordingLog::Get().Records()[0].level, c.level);
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, text);
    }
    // The failing notifier leaves no record, so a record stands for a notification that was shown.
    EXPECT_TRUE(shown.empty());
}

TEST(UpdateServerSeam, InstalledAddressIsUsedAndRestored)
{
    FixedUpdateServer loopback("http://127.0.0.1:8123/");
    // The seam is given the address of a local object, so the former pointer must go back before
    // the test returns. The check in between is an EXPECT, which lets the restore run even when it
    // fails.
    const UpdateServer* previous = UpdateServer::Set(&loopback);
    EXPECT_EQ(UpdateServer::Get().GetBaseUrl(), "http://127.0.0.1:8123/");
    UpdateServer::Set(previous);
    EXPECT_EQ(UpdateServer::Get().GetBaseUrl(), ZENVORA_UPDATE_BASE_URL);
}
