// Help topics, desktop notifications, the About box and the update check.
#include "MainFrame.h"

#include "AboutDialog.h"
#include "AppServices.h"
#include "CheckUpdatesWxurl.h"
#include "HelpViewer.h"
#include "Launcher.h"
#include "Notifier.h"
#include "Resources.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cmath>

// Answers the help, licence, about and update-check commands, and passes notices on to the user.
// Each help route ends in the shared HelpViewer, which is given a topic number or asked for its
// contents page. F1 takes a longer way: OnCharHook posts a context-help command, and OnHelpContext
// then picks the topic from helpTopic, which other commands set while they run. The update check
// fetches a version text, has CompareVersions judge it against the program's own, and offers the
// web page only for a newer one.
void MainFrame::OnHelp(wxCommandEvent&)
{
    HelpViewer::Get().ShowTopic(1);
}

void MainFrame::OnLicence(wxCommandEvent&)
{
    HelpViewer::Get().ShowTopic(2);
}

void MainFrame::OnHelpContext(wxCommandEvent& event)
{
    // A helpTopic of -1 means that the event carries a page number, counted from topic 6: page 2
    // opens topic 8. With any other value the event's number is ignored; 0 opens the contents.
    long topic = helpTopic;
    if (topic == -1)
        topic = event.GetExtraLong() + 6;
    if (topic == 0)
        HelpViewer::Get().ShowContents();
    else if (topic >= 1 && topic <= HelpViewer::LastTopic)
        HelpViewer::Get().ShowTopic(static_cast<int>(topic));
    else
        wxLogError("Unknown Help Topic %i.", static_cast<int>(topic));
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    // While the window is disabled, as it is under a modal dialog, F1 is passed on like any other
    // key.
    if (IsEnabled() && event.GetKeyCode() == WXK_F1)
    {
        wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTEXT);
        help.SetExtraLong(0);
        // The command is queued and so runs after this key event has ended; returning without Skip
        // uses up the key.
        wxPostEvent(this, help);
        return;
    }
    // Without Skip, ordinary typing would not reach the controls.
    event.Skip();
}

void MainFrame::DoNotify(wxString text, int style)
{
    if (closing)
        NotifyOrShowBox(notifier.get(), text, style);
    else
        NotifyOrLog(notifier.get(), text, style, this);
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    const AppServices& app = GetAppServices();
    AboutDialog about(this, app.GetAppName(), app.GetAppTitle(), app.GetNoticeText());
    about.splashMode = false;
    about.ShowModal();
}

MainFrame::UpdateVerdict MainFrame::CompareVersions(bool found, const wxString& latest, const wxString& own)
{
    if (!found)
        return UpdateVerdict::NoneFound;
    // Equal texts are settled before any parsing, so two identical versions count as up to date
    // even if they are not numbers.
    if (latest == own)
        return UpdateVerdict::UpToDate;
    double latestNumber = 0.0;
    double ownNumber = 0.0;
    // The whole text must read as a number with a decimal point, whatever the locale: "2.5"
    // against "2.4" gives Newer, while "1.2.3" gives NoneFound. The finite test is needed because
    // a text such as "inf" can parse and would beat every real version.
    if (!latest.ToCDouble(&latestNumber) || !own.ToCDouble(&ownNumber) || !std::isfinite(latestNumber) ||
        !std::isfinite(ownNumber))
        return UpdateVerdict::NoneFound;
    return latestNumber > ownNumber ? UpdateVerdict::Newer : UpdateVerdict::UpToDate;
}

bool MainFrame::AskYesNo(const wxString& text, const wxString& caption)
{
    wxMessageDialog dialog(this, text, caption, wxYES_NO | wxICON_QUESTION);
    dialog.SetIcons(LoadResourceIconBundle("programicon"));
    return dialog.ShowModal() == wxID_YES;
}

void MainFrame::OnCheckUpdate(wxCommandEvent&)
{
    const AppServices& app = GetAppServices();
    wxString latest;
    bool found = false;
    {
        // One synchronous step under the busy cursor: no command, close or
        // menu of the window runs until the check has ended, which it does
        // within CheckUpdates::CheckSeconds whatever the server does.
        wxBusyCursor busy;
        found = CheckUpdates::GetVersion(app.GetAppName(), latest);
    }
    // The busy cursor's scope has closed by now, so the messages and the question appear under the
    // normal cursor.
    switch (CompareVersions(found, latest, app.GetAppVersion()))
    {
    case UpdateVerdict::NoneFound:
        wxLogMessage("No updates found.");
        break;
    case UpdateVerdict::UpToDate:
        wxLogMessage("%s is up to date.", app.GetAppName());
        break;
    case UpdateVerdict::Newer:
        if (AskYesNo(wxString::Format("A newer version of %s (%s) is available.\n\nDo you want to go online to "
                                      "download it?\n",
                                      app.GetAppName(), latest),
                     "Update Available"))
        {
            if (!Launcher::Get().OpenInBrowser(app.GetWebPage()))
                wxLogError("Failed to open link in browser:\n%s\n", app.GetWebPage());
        }
        break;
    }
}
