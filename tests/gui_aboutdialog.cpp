// The About box: caption, build line, OK button, splash mode, and the texts
// drawn over the background picture (checked on a screenshot).
#include "AboutDialog.h"
#include "TestEnv.h"
#include "TransparentStaticText.h"
#include "wxImagePanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>

namespace
{
const char* const Title = "Zenvora version 1.0";
const char* const Notice = "Copyright (c) 2020 Quorrin Software. All rights reserved.";

// Screenshot of the whole screen, also saved as a PNG in the build folder.
wxImage Screenshot(const wxString& name)
{
    const wxString path = wxFileName(ZENVORA_BINARY_DIR, name).GetFullPath();
    wxRemoveFile(path);
    const wxString command = "import -window root png:" + path;
    if (std::system(command.utf8_str()) != 0)
        return wxImage();
    return wxImage(path, wxBITMAP_TYPE_PNG);
}

// Lets the window system map and paint the windows (the test main runs no
// event loop of its own).
void Settle()
{
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int i = 0; i < 10; ++i)
    {
        testenv::PumpEvents();
        wxMilliSleep(50);
    }
}

// Screenshots need a display of their own: tests that run at the same time
// put their windows on the shared one. Returns true in the run on the private
// display (the caller goes on with the test); otherwise runs the named test
// there, checks that it passed and returns false.
bool OnPrivateDisplay(const char* test)
{
    if (wxGetenv("ZENVORA_PRIVATE_DISPLAY"))
        return true;
    const wxString command = wxString::Format(
        "xvfb-run -a -s \"-screen 0 1280x800x24\" env ZENVORA_PRIVATE_DISPLAY=1 %s --gtest_filter=AboutDialog.%s",
        wxStandardPaths::Get().GetExecutablePath(), test);
    wxArrayString out, err;
    const long code = wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString log;
    for (const wxString& line : out)
        log += line + "\n";
    EXPECT_EQ(code, 0) << log;
    return false;
}

int CountPixels(const wxImage& shot, const wxRect& rect, bool (*test)(unsigned char, unsigned char, unsigned char))
{
    int count = 0;
    const wxRect r = rect.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            if (test(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)))
                ++count;
    return count;
}
} // namespace

TEST(AboutDialog, CaptionBuildLineAndOkButton)
{
    AboutDialog about(nullptr, "Zenvora", Title, Notice);
    EXPECT_EQ(about.GetTitle(), "About Zenvora...");
    EXPECT_EQ(about.buildText, "  Build: Linux-unicode-x64");
    EXPECT_EQ(about.buildTextCtrl->GetLabel(), about.buildText);
    EXPECT_EQ(about.titleText->GetLabel(), Title);
    EXPECT_EQ(about.noticeTextCtrl->GetLabel(), Notice);
    ASSERT_NE(about.okButton, nullptr);
    EXPECT_EQ(about.okButton->GetId(), wxID_OK);
    EXPECT_EQ(about.okButton->GetLabelText(), "OK");
    EXPECT_TRUE(about.imagePanel->stretch);
    EXPECT_FALSE(about.splashMode);
    EXPECT_FALSE(about.splashTimer->IsRunning());
    EXPECT_TRUE(wxDynamicCast(about.titleText, TransparentStaticText) != nullptr);
    EXPECT_TRUE(wxClassInfo::FindClass("TransparentStaticText")->IsDynamic());
    EXPECT_FALSE(wxClassInfo::FindClass("wxImagePanel")->IsDynamic());
}

TEST(AboutDialog, TextsAreDrawnOverTheBackgroundPicture)
{
    if (!OnPrivateDisplay("TextsAreDrawnOverTheBackgroundPicture"))
        return;
    AboutDialog about(nullptr, "Zenvora", Title, Notice);
    // A dark purple background of a known colour, smaller than the panel so
    // that stretching shows too.
    wxImage back(40, 20);
    back.SetRGB(wxRect(0, 0, 40, 20), 60, 0, 90);
    about.imagePanel->bitmap = wxBitmap(back);
    about.Move(100, 100);
    about.Show();
    Settle();
    about.Refresh();
    Settle();
    const wxImage shot = Screenshot("gui_aboutdialog.png");
    ASSERT_TRUE(shot.IsOk()) << "no screenshot";

    // The OK button is visible in the normal About box.
    EXPECT_TRUE(about.okButton->IsShownOnScreen());

    // The picture covers the whole panel, corners included.
    const wxRect panel = about.imagePanel->GetScreenRect();
    auto isBack = [](unsigned char r, unsigned char g, unsigned char b) { return r == 60 && g == 0 && b == 90; };
    for (const wxPoint& corner : {panel.GetTopLeft(), panel.GetTopRight(), panel.GetBottomLeft(), panel.GetBottomRight()})
        EXPECT_EQ(CountPixels(shot, wxRect(corner, wxSize(1, 1)), isBack), 1) << corner.x << "," << corner.y;

    // Each label shows its letters in its own colour, with the picture (not a
    // box of the label's own background) between them.
    struct Expect
    {
        const TransparentStaticText* label;
        bool (*letter)(unsigned char, unsigned char, unsigned char);
    };
    const Expect labels[] = {
        {about.titleText, [](unsigned char r, unsigned char g, unsigned char b) { return r > 200 && g > 200 && b < 80; }},
        {about.noticeTextCtrl,
         [](unsigned char r, unsigned char g, unsigned char b) { return r < 60 && g > 90 && g < 170 && b > 200; }},
    };
    for (const Expect& e : labels)
    {
        const wxRect rect = e.label->GetScreenRect();
        const int area = rect.width * rect.height;
        EXPECT_GT(CountPixels(shot, rect, e.letter), 20) << "letters not drawn: " << e.label->GetLabel();
        EXPECT_GT(CountPixels(shot, rect, isBack), area / 3) << "no picture behind: " << e.label->GetLabel();
    }
    about.Hide();
}

TEST(AboutDialog, BuiltInPicturesAreShown)
{
    if (!OnPrivateDisplay("BuiltInPicturesAreShown"))
        return;
    AboutDialog about(nullptr, "Zenvora", Title, Notice);
    EXPECT_TRUE(about.imagePanel->bitmap.IsOk());
    EXPECT_TRUE(about.GetIcon().IsOk());
    about.Move(100, 100);
    about.Show();
    Settle();
    const wxImage shot = Screenshot("gui_aboutdialog_pictures.png");
    ASSERT_TRUE(shot.IsOk()) << "no screenshot";
    // The background picture, not the plain dialog colour, fills the panel.
    const wxRect panel = about.imagePanel->GetScreenRect();
    const wxColour plain = about.GetBackgroundColour();
    static unsigned char pr, pg, pb;
    pr = plain.Red();
    pg = plain.Green();
    pb = plain.Blue();
    const int plainPixels = CountPixels(shot, panel, [](unsigned char r, unsigned char g, unsigned char b) {
        return r == pr && g == pg && b == pb;
    });
    EXPECT_LT(plainPixels, panel.width * panel.height / 10);
    about.Hide();
}

TEST(AboutDialog, SplashHidesOkCentresAndClosesItself)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    {
    AboutDialog splash(parent, "Zenvora", Title, Notice);
    splash.splashMode = true;
    bool checked = false;
    bool okShown = true;
    bool timerRunning = false;
    wxPoint centre;
    wxTheApp->CallAfter([&] {
        checked = true;
        okShown = splash.okButton->IsShown();
        timerRunning = splash.splashTimer && splash.splashTimer->IsRunning();
        const wxRect rect = splash.GetScreenRect();
        centre = wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    });
    EXPECT_EQ(splash.ShowModal(), wxID_OK);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(timerRunning);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 2);
    }
    parent->Destroy();
    testenv::PumpEvents();
}

// The creator's work of splash mode runs once, with the splash drawn and
// still waiting for its time to pass.
TEST(AboutDialog, SplashRunsItsWorkOnceWhileItWaits)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    {
    AboutDialog splash(parent, "Zenvora", Title, Notice);
    splash.splashMode = true;
    int runs = 0;
    bool shown = false;
    bool waiting = false;
    splash.whileShown = [&] {
        ++runs;
        shown = splash.IsShown();
        waiting = splash.splashTimer->IsRunning();
    };
    EXPECT_EQ(splash.ShowModal(), wxID_OK);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(splash.whileShown);
    }
    parent->Destroy();
    testenv::PumpEvents();
}
