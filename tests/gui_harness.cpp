// The GUI test harness itself: a hidden frame with the busy cursor, kept
// reference pictures that must exist and match, input helpers that refuse
// controls and menu items a user could not use, and the event counter.
#include "AppServices.h"
#include "CanvasHarness.h"
#include "DialogDriver.h"
#include "DialogInput.h"
#include "EventCounter.h"
#include "FileSizeLimit.h"
#include "MainFrameFixture.h"
#include "RecordingLog.h"
#include "ScriptedFileChooser.h"
#include "TestEnv.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <optional>
#include <set>
#include <string>

TEST(GuiHarness, OpensAHiddenFrameAndShowsBusyCursor)
{
    ASSERT_TRUE(wxTheApp && wxTheApp->IsGUI());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(200, 100));
    frame->Show();
    testenv::PumpEvents();
    EXPECT_TRUE(frame->IsShown());
    {
        AppBusyCursor busy;
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
    frame->Destroy();
    testenv::PumpEvents();
}

namespace
{
// Sets (or, without a value, removes) an environment variable for the
// lifetime of the object; the value before comes back after.
class ScopedEnv
{
public:
    ScopedEnv(const wxString& name, const std::optional<wxString>& value) : m_name(name)
    {
        wxString before;
        if (wxGetEnv(name, &before))
            m_before = before;
        if (value)
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }
    ~ScopedEnv()
    {
        if (m_before)
            wxSetEnv(m_name, *m_before);
        else
            wxUnsetEnv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString m_name;
    std::optional<wxString> m_before;
};

wxImage Plain(const wxColour& colour)
{
    wxImage image(6, 4);
    image.SetRGB(wxRect(0, 0, 6, 4), colour.Red(), colour.Green(), colour.Blue());
    return image;
}
} // namespace

TEST(ReferencePictures, AMissingReferenceFailsTheTestWithItsPath)
{
    ScopedEnv comparing("ZENVORA_UPDATE_REFERENCES", std::nullopt);
    const wxString reference = testenv::MakeTempDir("references") + "/gone.png";
    const std::string path = reference.utf8_string();
    EXPECT_NE(canvastest::DifferenceFromFile(Plain(*wxRED), reference).utf8_string().find(path), std::string::npos);
    EXPECT_NONFATAL_FAILURE(canvastest::CheckAgainstReference(Plain(*wxRED), reference, "saved.png"), path);
    EXPECT_FALSE(wxFileExists(reference));

    // A picture saved under a name without a kept reference fails with the
    // reference's path.
    canvastest::CanvasFrame canvas(40, 30);
    const std::string kept = canvastest::ReferencePath("harness-picture-without-reference").utf8_string();
    EXPECT_NONFATAL_FAILURE(canvastest::SaveBufferPng(canvas.Panel(), "harness-picture-without-reference"), kept);
}

TEST(ReferencePictures, ADifferingPictureFailsUnlessTheRunWritesReferences)
{
    const wxString folder = testenv::MakeTempDir("references");
    const wxString reference = folder + "/kept.png";
    {
        ScopedEnv updating("ZENVORA_UPDATE_REFERENCES", wxString("1"));
        EXPECT_TRUE(canvastest::UpdatingReferences());
        canvastest::CheckAgainstReference(Plain(*wxRED), reference, "saved.png");
        ASSERT_TRUE(wxFileExists(reference));
        EXPECT_FALSE(wxFileExists(reference + ".new"));
        EXPECT_EQ(testenv::FolderEntries(folder), std::set<std::string>{"kept.png"}) << "no temporary is left";
    }
    ScopedEnv comparing("ZENVORA_UPDATE_REFERENCES", std::nullopt);
    EXPECT_FALSE(canvastest::UpdatingReferences());
    EXPECT_EQ(canvastest::DifferenceFromFile(Plain(*wxRED), reference), wxString());
    canvastest::CheckAgainstReference(Plain(*wxRED), reference, "saved.png");
    EXPECT_NONFATAL_FAILURE(canvastest::CheckAgainstReference(Plain(*wxBLUE), reference, "saved.png"),
                            "24 pixels differ from " + reference.utf8_string());
    // Only "1" asks for references to be written.
    ScopedEnv other("ZENVORA_UPDATE_REFERENCES", wxString("yes"));
    EXPECT_NONFATAL_FAILURE(canvastest::CheckAgainstReference(Plain(*wxBLUE), reference, "saved.png"), "differ");
}

namespace
{
// A dialog with one button, one check box and a custom OK button, each
// counting what reaches its handler.
class CountingDialog : public wxDialog
{
public:
    static const int ButtonId = 4321;

    CountingDialog() : wxDialog(nullptr, wxID_ANY, "harness")
    {
        panel = new wxPanel(this);
        button = new wxButton(panel, ButtonId, "Count");
        box = new wxCheckBox(panel, wxID_ANY, "Tick");
        ok = new wxButton(this, wxID_OK, "OK");
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel);
        sizer->Add(ok);
        SetSizer(sizer);
        wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
        inner->Add(button);
        inner->Add(box);
        panel->SetSizer(inner);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++presses; }, ButtonId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++oks; }, wxID_OK);
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ++ticks; });
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!refuseOk); }, wxID_OK);
    }

    wxPanel* panel;
    wxButton* button;
    wxCheckBox* box;
    wxButton* ok;
    bool refuseOk = false;
    int presses = 0, oks = 0, ticks = 0;
};
} // namespace

TEST(DialogInput, ControlsAUserCouldNotUseFailTheTestAndGetNoEvent)
{
    CountingDialog dialog;
    dialog.Show();
    testenv::PumpEvents();
    dialogtest::Press(dialog, CountingDialog::ButtonId);
    dialogtest::Click(dialog.box, true);
    PressOK(dialog);
    EXPECT_EQ(dialog.presses, 1);
    EXPECT_EQ(dialog.ticks, 1);
    EXPECT_EQ(dialog.oks, 1);

    dialog.button->Disable();
    EXPECT_NONFATAL_FAILURE(dialogtest::Press(dialog, CountingDialog::ButtonId), "\"Count\" (id 4321) is disabled");
    dialog.button->Enable();
    dialog.button->Hide();
    EXPECT_NONFATAL_FAILURE(dialogtest::Press(dialog, CountingDialog::ButtonId), "\"Count\" (id 4321) is hidden");
    dialog.button->Show();
    // The windows a control sits in count too.
    dialog.panel->Hide();
    EXPECT_NONFATAL_FAILURE(dialogtest::Click(dialog.box, false), "\"Tick\"");
    dialog.panel->Show();
    dialog.panel->Disable();
    EXPECT_NONFATAL_FAILURE(dialogtest::Press(dialog, CountingDialog::ButtonId), "is disabled");
    EXPECT_NONFATAL_FAILURE(dialogtest::Click(dialog.box, false), "is disabled");
    EXPECT_TRUE(dialog.box->GetValue());
    dialog.panel->Enable();
    EXPECT_NONFATAL_FAILURE(dialogtest::Press(dialog, 999), "no control with id 999");
    EXPECT_EQ(dialog.presses, 1);
    EXPECT_EQ(dialog.ticks, 1);

    // The update-UI handlers run before the click, as idle time would let
    // them: an OK button they disable is not pressed.
    dialog.refuseOk = true;
    EXPECT_TRUE(dialog.ok->IsEnabled());
    EXPECT_NONFATAL_FAILURE(PressOK(dialog), "\"OK\" (id 5100) is disabled");
    EXPECT_EQ(dialog.oks, 1);
    // Tests of a handler's own guard send the click anyway.
    dialogtest::PressEvenIfDisabled(dialog, wxID_OK);
    EXPECT_EQ(dialog.oks, 2);
}

// A counter counts the events of its type and id while it lives and lets
// each go on to the window's own handler; once it has ended the window calls
// it no more (a call into it would be a write to a stack slot gone, which the
// sanitizer build reports).
TEST(EventCounter, CountsWhileItLivesAndPassesEachEventOn)
{
    CountingDialog dialog;
    dialog.Show();
    testenv::PumpEvents();
    {
        EventCounter presses(dialog, wxEVT_BUTTON, CountingDialog::ButtonId);
        dialogtest::Press(dialog, CountingDialog::ButtonId);
        PressOK(dialog);
        EXPECT_EQ(presses.count, 1);
        EXPECT_EQ(dialog.presses, 1);
        EXPECT_EQ(dialog.oks, 1);
    }
    dialogtest::Press(dialog, CountingDialog::ButtonId);
    EXPECT_EQ(dialog.presses, 2);
}

TEST_F(MainFrameTest, AMenuCommandADisabledItemWouldRefuseFailsTheTestAndIsNotSent)
{
    MakeFrame();
    ShowFrame();
    ScriptedFileChooser chooser;
    ScopedFileChooser use(chooser);
    // No pass yet: "Save Image" is disabled.
    EXPECT_NONFATAL_FAILURE(Command(MainFrame::ID_SAVE_IMAGE), "\"Save Image\"");
    EXPECT_TRUE(chooser.Requests().empty());
    // Tests of a handler's own guard send it anyway.
    CommandEvenIfDisabled(MainFrame::ID_SAVE_IMAGE);
    EXPECT_EQ(chooser.Requests().size(), 1u);

    // The menus are brought up to date first: an element set loaded since
    // they last were enables "Clear TLE".
    const wxMenuItem* clear = frame->GetMenuBar()->FindItem(static_cast<int>(MainFrame::ID_CLEAR_TLE));
    ASSERT_NE(clear, nullptr);
    frame->DoMenuUpdates();
    EXPECT_FALSE(clear->IsEnabled());
    LoadIssDay();
    EXPECT_FALSE(clear->IsEnabled());
    Command(MainFrame::ID_CLEAR_TLE);
    EXPECT_FALSE(frame->tleLoaded);
}
