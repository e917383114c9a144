/*
 * Shows the program's name, build and maker over a background picture, either as a modal box with
 * an OK button or as a splash that closes by itself. The constructor prepares the build text, the
 * layout and an idle timer; the caller then sets splashMode and whileShown before calling
 * ShowModal. In splash mode OnInitDialog starts the timer and, if there is work to do, waits for
 * the first paint. OnFirstPaint queues that work behind the drawing, and OnTimer ends the dialog.
 */
#include "AboutDialog.h"

#include "AppServices.h"
#include "Resources.h"
#include "TransparentStaticText.h"
#include "wxImagePanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <sys/utsname.h>

const long AboutDialog::ID_TIMER = wxNewId();

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_INIT_DIALOG(AboutDialog::OnInitDialog)
    EVT_TIMER(AboutDialog::ID_TIMER, AboutDialog::OnTimer)
wxEND_EVENT_TABLE()

namespace
{
const wxColour TitleColour(255, 255, 0);
const wxColour BuildColour(200, 200, 0);
const wxColour MakerColour(0, 128, 255);

wxFont LabelFont(int points, bool bold = false)
{
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_SWISS).FaceName("MS Sans Serif");
    if (bold)
        info.Bold();
    return wxFont(info);
}

TransparentStaticText* AddLabel(wxWindow* parent, const wxString& text, const wxColour& colour, const wxFont& font)
{
    auto* label = new TransparentStaticText;
    // The window has to exist before colour and font are set; the transparent style is for the
    // picture that lies behind the labels.
    label->Create(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW, "staticText");
    label->SetForegroundColour(colour);
    label->SetFont(font);
    return label;
}

wxStaticBitmap* AddPicture(wxWindow* parent, const wxString& name, const wxSize& minSize)
{
    auto* picture = new wxStaticBitmap(parent, wxID_ANY, LoadResourceBitmap(name), wxDefaultPosition,
                                       wxDefaultSize, 0, "staticBitmap");
    picture->SetMinSize(minSize);
    return picture;
}
} // namespace

wxString AboutDialog::MakeBuildText()
{
    // What the build line says is known without starting another program:
    // the system the program was built for, and the machine the kernel
    // reports.
#if defined(__linux__)
    wxString system = "Linux";
#elif defined(__APPLE__)
    wxString system = "Macintosh";
#else
    wxString system = "Unix";
#endif
    wxString architecture;
    struct utsname names;
    // A failing uname leaves architecture empty, and the pointer size decides: 8 bytes give "64
    // bit". A machine of "x86_64" gives "  Build: Linux-unicode-x64" on Linux, while other names
    // such as "aarch64" pass unchanged.
    if (uname(&names) == 0)
        architecture = wxString::FromAscii(names.machine);
    if (architecture == "x86_64" || architecture == "amd64")
        architecture = "x64";
    else if (architecture.empty())
        architecture = (sizeof(void*) == 8) ? "64 bit" : "32 bit";
    return "  Build: " + system + "-unicode-" + architecture;
}

AboutDialog::AboutDialog(wxWindow* parent, wxString applicationName, wxString title, wxString rightsNotice)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      buildText(MakeBuildText()), m_title(std::move(title)), m_rightsNotice(std::move(rightsNotice))
{
    // BuildLayout reads buildText, m_title and m_rightsNotice, which the initialiser list has
    // filled by now.
    BuildLayout();
    SetIcon(LoadResourceIcon("programicon"));
    SetTitle("About " + applicationName + "...");
    splashTimer = std::make_unique<wxTimer>(this, ID_TIMER);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::BuildLayout()
{
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    imagePanel = new wxImagePanel(this);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);

    // Two columns, with rows added as needed: the icon beside title and build, then the logo
    // beside the maker's lines.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);

    grid->Add(AddPicture(imagePanel, "programiconbmp", wxSize(32, 32)), 0,
              wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 15);

    auto* column1 = new wxBoxSizer(wxVERTICAL);
    titleText = AddLabel(imagePanel, m_title, TitleColour, LabelFont(10, true));
    column1->Add(titleText, 0, wxTOP, 5);
    buildTextCtrl = AddLabel(imagePanel, buildText, BuildColour, LabelFont(6));
    column1->Add(buildTextCtrl, 0, wxTOP, 4);
    grid->Add(column1, 0, wxALL, 10);
    column1->Layout();

    grid->Add(AddPicture(imagePanel, "vexlume", wxSize(60, 62)), 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL,
              20);

    auto* column2 = new wxBoxSizer(wxVERTICAL);
    column2->Add(AddLabel(imagePanel, "by QUORRIN SOFTWARE", MakerColour, LabelFont(8)), 0, wxBOTTOM, 5);
    column2->Add(AddLabel(imagePanel, GetAppServices().GetWebPage(), MakerColour, LabelFont(8)), 0, wxBOTTOM, 5);
    noticeTextCtrl = AddLabel(imagePanel, m_rightsNotice, MakerColour, LabelFont(8));
    column2->Add(noticeTextCtrl, 0, 0, 0);
    grid->Add(column2, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 15);

    panelSizer->Add(grid, 0, wxTOP | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 10);

    // wxID_OK is a stock id: the toolkit supplies its label and closes the dialog on a click.
    okButton = new wxButton(imagePanel, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "button");
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(okButton);
    buttons->Realize();
    panelSizer->Add(buttons, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);

    imagePanel->bitmap = LoadResourceBitmap("aboutback");
    imagePanel->stretch = true;
    imagePanel->Refresh();

    imagePanel->SetSizer(panelSizer, true);
    imagePanel->Layout();
    panelSizer->Fit(imagePanel);

    outer->Add(imagePanel, 1, wxEXPAND, 0);
    SetSizer(outer);
    Layout();
    outer->Fit(this);
}

void AboutDialog::OnInitDialog(wxInitDialogEvent& event)
{
    if (splashMode)
    {
        okButton->Hide();
        CentreOnScreen(wxBOTH);
        // The time counts from here, not from the first paint, so it includes the time whileShown
        // takes. Work that blocks for 1500 ms holds up the event loop past the 1000 ms, and the
        // splash closes once it returns.
        splashTimer->StartOnce(SplashMilliseconds);
        if (whileShown)
            imagePanel->Bind(wxEVT_PAINT, &AboutDialog::OnFirstPaint, this);
    }
    event.Skip();
}

void AboutDialog::OnFirstPaint(wxPaintEvent& event)
{
    // The picture is painted first; the work waits until the whole splash
    // has been drawn and handed to the display.
    event.Skip();
    // Removed at the first paint, so later repaints do not queue the work again.
    imagePanel->Unbind(wxEVT_PAINT, &AboutDialog::OnFirstPaint, this);
    CallAfter([this] {
        std::function<void()> work = std::move(whileShown);
        // A moved-from std::function may still hold something, so it is emptied by hand; the local
        // one keeps the work alive while it runs.
        whileShown = nullptr;
        if (work)
            work();
    });
}

void AboutDialog::OnTimer(wxTimerEvent& event)
{
    // The timer is kept until the dialog goes: it is still inside its own
    // notification here.
    splashTimer->Stop();
    // EndModal needs the dialog to have been started with ShowModal; the result is the same as
    // from the OK button.
    EndModal(wxID_OK);
    event.Skip();
}
