#include "AppServices.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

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
