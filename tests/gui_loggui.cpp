// The on-screen log target: single error boxes with "Copy" and "OK", other
// single records with one "OK", several records together in the log dialog,
// status records in field 0 of the status bar, debug records dropped.
#include "MyAppTraits.h"
#include "MyLogGui.h"
#include "Resources.h"
#include "ScriptedLogGui.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>

#include <memory>
#include <vector>

namespace
{
// The label of a stock button: its text, or on GTK the stock item's name.
bool IsStockLabel(const wxString& label, wxWindowID id, const char* gtkStockName)
{
    return wxStripMenuCodes(label) == wxGetStockLabel(id, wxSTOCK_NOFLAGS) || label == gtkStockName;
}

// Installs a ScriptedLogGui for one test and restores the harness's log.
class LogGuiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = wxLog::SetActiveTarget(&log);
        m_level = wxLog::GetLogLevel();
        wxLog::SetLogLevel(wxLOG_Info);
        PutOnClipboard("before");
    }
    void TearDown() override
    {
        wxLog::SetLogLevel(m_level);
        wxLog::SetActiveTarget(m_previous);
    }

    static void PutOnClipboard(const wxString& text)
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
    }
    static wxString Clipboard()
    {
        wxTextDataObject data;
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->GetData(data);
            wxTheClipboard->Close();
        }
        return data.GetText();
    }

    ScriptedLogGui log;

private:
    wxLog* m_previous = nullptr;
    wxLogLevel m_level = wxLOG_Info;
};

TEST_F(LogGuiTest, SingleErrorOffersCopyAndOkWithOkAsDefault)
{
    wxLogError("Error - File not found:\n%s", "/tmp/x.tle");
    log.Flush();
    ASSERT_EQ(log.boxes.size(), 1u);
    const ShownBox& box = log.boxes[0];
    EXPECT_EQ(box.message, "Error - File not found:\n/tmp/x.tle");
    EXPECT_EQ(box.caption, wxString("Zenvora Error"));
    EXPECT_TRUE(box.style & wxICON_ERROR);
    EXPECT_TRUE(box.style & wxOK);
    EXPECT_TRUE(box.style & wxCANCEL);
    EXPECT_TRUE(box.style & wxCANCEL_DEFAULT);
    // The buttons carry the stock Copy and OK labels.
    EXPECT_TRUE(IsStockLabel(box.okLabel, wxID_COPY, "gtk-copy")) << box.okLabel;
    EXPECT_TRUE(IsStockLabel(box.cancelLabel, wxID_OK, "gtk-ok")) << box.cancelLabel;
    EXPECT_EQ(wxGetStockLabel(wxID_COPY, wxSTOCK_NOFLAGS), "Copy");
    EXPECT_EQ(box.hasIcon, LoadResourceIcon("programicon").IsOk());
    // "OK" (the default, also Enter and Esc) copies nothing.
    EXPECT_EQ(Clipboard(), "before");
}

TEST_F(LogGuiTest, CopyPutsExactlyTheMessageOnTheClipboard)
{
    log.answer = wxID_OK; // the button labelled "Copy"
    wxLogError("Unknown Help Topic %i.", 17);
    log.Flush();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(Clipboard(), "Unknown Help Topic 17.");
}

TEST_F(LogGuiTest, WarningAndMessageHaveOneOkButton)
{
    struct Case
    {
        void (*logIt)();
        long icon;
        const char* suffix;
    };
    const Case cases[] = {
        {[] { wxLogWarning("Preferences Saved."); }, wxICON_WARNING, " Warning"},
        {[] { wxLogMessage("No updates found."); }, wxICON_INFORMATION, " Information"},
    };
    for (const Case& c : cases)
    {
        log.boxes.clear();
        c.logIt();
        log.Flush();
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_TRUE(log.boxes[0].style & c.icon);
        EXPECT_TRUE(log.boxes[0].style & wxOK);
        EXPECT_FALSE(log.boxes[0].style & wxCANCEL);
        EXPECT_EQ(log.boxes[0].caption, wxString("Zenvora") + c.suffix);
    }
}

TEST_F(LogGuiTest, SeveralRecordsGoTogetherIntoTheLogDialog)
{
    wxLogError("first");
    wxLogError("second");
    log.Flush();
    EXPECT_TRUE(log.boxes.empty());
    ASSERT_EQ(log.dialogs.size(), 1u);
    EXPECT_EQ(log.dialogs[0].size(), 2u);
}

TEST_F(LogGuiTest, StatusGoesToFieldZeroAtOnceAndDebugIsDropped)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->CreateStatusBar(4);
    wxLogStatus(frame, "Calculating orbit...");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Calculating orbit...");
    wxLogDebug("development output");
    log.Flush();
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_TRUE(log.dialogs.empty());
    frame->Destroy();
}

TEST(AppTraits, InstallTheProgramsLogTarget)
{
    MyAppTraits traits;
    std::unique_ptr<wxLog> target(traits.CreateLogTarget());
    EXPECT_NE(dynamic_cast<MyLogGui*>(target.get()), nullptr);
}
} // namespace
