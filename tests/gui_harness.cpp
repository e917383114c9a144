// The GUI test harness itself: a hidden frame with the busy cursor, and kept
// reference pictures that must exist and match.
#include "AppServices.h"
#include "CanvasHarness.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <optional>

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
    const wxString reference = testenv::MakeTempDir("references") + "/kept.png";
    {
        ScopedEnv updating("ZENVORA_UPDATE_REFERENCES", wxString("1"));
        EXPECT_TRUE(canvastest::UpdatingReferences());
        canvastest::CheckAgainstReference(Plain(*wxRED), reference, "saved.png");
        ASSERT_TRUE(wxFileExists(reference));
        EXPECT_FALSE(wxFileExists(reference + ".new"));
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
