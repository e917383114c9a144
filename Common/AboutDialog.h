// The About box: the background picture with the program icon, the maker's
// logo, the title, build, maker and rights lines, and an OK button. In splash
// mode (start-up) it has no OK button, sits in the middle of the screen and
// closes itself after one second with the result wxID_OK.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class TransparentStaticText;
class wxButton;
class wxImagePanel;

class AboutDialog : public wxDialog
{
public:
    AboutDialog(wxWindow* parent, wxString applicationName, wxString title, wxString rightsNotice);
    ~AboutDialog() override;

    static const long ID_TIMER;
    // The splash closes itself this long after it is shown.
    static constexpr int SplashMilliseconds = 1000;

    // "  Build: " followed by the platform, "-unicode" and the architecture.
    static wxString MakeBuildText();

    // Set by the creator before showing.
    bool splashMode = false;
    // Splash mode: run once, as soon as the splash stands drawn on the
    // screen, while it waits for its time to pass (work of the creator's
    // that nothing on the screen shows). Not run if the splash is never
    // drawn.
    std::function<void()> whileShown;

    TransparentStaticText* titleText = nullptr;
    TransparentStaticText* noticeTextCtrl = nullptr;
    TransparentStaticText* buildTextCtrl = nullptr;
    wxImagePanel* imagePanel = nullptr;
    std::unique_ptr<wxTimer> splashTimer; // one-shot timer of splash mode
    wxButton* okButton = nullptr;
    wxString buildText;

private:
    void BuildLayout();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnFirstPaint(wxPaintEvent& event);

    wxString m_title;
    wxString m_rightsNotice;

    wxDECLARE_EVENT_TABLE();
};
