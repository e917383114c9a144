// Shared set-up of the main-window tests: a fresh configuration folder for
// every test, recorded notifications and help requests, and a main window
// made and destroyed by the test (not by MainApp).
#pragma once

#include "AppConfig.h"
#include "HelpViewer.h"
#include "MainFrame.h"
#include "Notifier.h"
#include "RecordingHelpViewer.h"
#include "RecordingLog.h"
#include "RecordingNotifier.h"
#include "TLEList.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

// The main window with its yes/no questions answered by the test: each
// question's text and caption are recorded, and `answer` is the reply.
class AnsweringFrame : public MainFrame
{
public:
    bool answer = true;
    std::vector<wxString> questions;
    std::vector<wxString> captions;

protected:
    bool AskYesNo(const wxString& text, const wxString& caption) override
    {
        questions.push_back(text);
        captions.push_back(caption);
        return answer;
    }
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_configHome = testenv::MakeTempDir("config");
        wxSetEnv("XDG_CONFIG_HOME", m_configHome);
        m_previousFactory = SetNotifierFactory([this](const wxString& title, wxWindow*) {
            return std::unique_ptr<Notifier>(new RecordingNotifier(notes, title));
        });
        m_previousHelp = HelpViewer::Set(&help);
        RecordingLog::Get().Clear();
    }

    void TearDown() override
    {
        DestroyFrame();
        HelpViewer::Set(m_previousHelp);
        SetNotifierFactory(m_previousFactory);
    }

    MainFrame* MakeFrame()
    {
        DestroyFrame();
        frame = new MainFrame();
        return frame;
    }

    // Shows the window at 1200 x 850, then forgets what the log recorded.
    void ShowFrame()
    {
        frame->SetSize(1200, 850);
        frame->Show();
        testenv::PumpEvents();
        RecordingLog::Get().Clear();
    }

    void DestroyFrame()
    {
        if (!frame)
            return;
        frame->Destroy();
        frame = nullptr;
        testenv::PumpEvents();
    }

    // Writes the preferences file with the given text.
    void WriteConfig(const std::string& text)
    {
        ASSERT_TRUE(AppConfig::MakeFolder());
        ASSERT_TRUE(testenv::WriteBytes(AppConfig::FilePath(), text));
    }

    std::string ReadConfig() const { return testenv::ReadBytes(AppConfig::FilePath()); }

    bool Notified(const wxString& text) const
    {
        for (const NotificationRecord& note : notes)
        {
            if (note.text == text)
                return true;
        }
        return false;
    }

    // The ISS element set of tests/data/plots on the frame, for one day from
    // its epoch with a label every minute, computed for the site held.
    void LoadIssDay()
    {
        TLEList list;
        ASSERT_TRUE(list.LoadFile(testenv::TestDataPath("plots/iss.tle")));
        ASSERT_EQ(list.size(), 1u);
        frame->tle = list.front();
        ASSERT_TRUE(frame->norad.SetTLE(frame->tle));
        frame->tleLoaded = true;
        frame->track.start = frame->norad.GetEpoch();
        frame->track.lengthHours = 24.0;
        frame->track.labelStepMinutes = 1.0;
        frame->track.end = frame->track.start + wxTimeSpan::Hours(24);
        frame->ApplySite(true);
        ASSERT_FALSE(frame->azElTrack.points.empty());
    }

    // Sends a menu command to the frame as choosing its menu item would: the
    // frame's menus are brought up to date first, as before a menu opens, and
    // an item that is then disabled fails the test and is not sent. Ids
    // without a menu item are sent as they are.
    void Command(long id, long extra = 0)
    {
        frame->DoMenuUpdates();
        const wxMenuBar* bar = frame->GetMenuBar();
        const wxMenuItem* item = bar ? bar->FindItem(static_cast<int>(id)) : nullptr;
        if (item && !item->IsEnabled())
        {
            ADD_FAILURE() << "the menu item \"" << item->GetItemLabelText().utf8_string() << "\" (id " << id
                          << ") is disabled: a user could not choose it";
            return;
        }
        CommandEvenIfDisabled(id, extra);
    }

    // A key pressed with modifiers (wxACCEL_CTRL, ...) as the window's
    // accelerators take it: the menu item whose accelerator it is gets
    // chosen, as by Command, which fails the test when the item is disabled
    // (the toolkit then ignores the key). A key that is no accelerator of
    // any menu item fails the test.
    void Accelerator(int flags, int key)
    {
        const wxMenuBar* bar = frame->GetMenuBar();
        for (size_t m = 0; bar && m < bar->GetMenuCount(); ++m)
        {
            for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            {
                std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == key)
                {
                    Command(item->GetId());
                    return;
                }
            }
        }
        ADD_FAILURE() << "no menu item has the accelerator " << key;
    }

    // Sends the command whatever the state of its menu item: for tests of a
    // handler's own guard behind a disabled item (which assert that state
    // first).
    void CommandEvenIfDisabled(long id, long extra = 0)
    {
        wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
        event.SetEventObject(frame);
        event.SetExtraLong(extra);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    MainFrame* frame = nullptr;
    std::vector<NotificationRecord> notes;
    RecordingHelpViewer help;

private:
    wxString m_configHome;
    NotifierFactory m_previousFactory;
    HelpViewer* m_previousHelp = nullptr;
};
