#include "MainApp.h"

#include "AboutDialog.h"
#include "HelpViewer.h"
#include "MainFrame.h"
#include "MyAppTraits.h"
#include "SafeFileWriter.h"
#include "zwxFileCommon.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace
{
const wxString SwitchDescription =
    wxString::FromUTF8("displays\xc2\xa0this help\xc2\xa0on\xc2\xa0the\xc2\xa0"
                       "command\xc2\xa0line\xc2\xa0parameters");
} // namespace

// The identity texts are the ones every part of the program sees by default.
MainApp::MainApp()
    : appName(AppServices::GetAppName()), vendorName(AppServices::GetVendorName()),
      appTitle(AppServices::GetAppTitle()), appVersion(AppServices::GetAppVersion()),
      webPage(AppServices::GetWebPage()), noticeText(AppServices::GetNoticeText())
{
}

MainApp::~MainApp() = default;

wxAppTraits* MainApp::CreateTraits()
{
    return new MyAppTraits;
}

void MainApp::DescribeCommandLine(wxCmdLineParser& parser)
{
    parser.AddSwitch("h", "help", SwitchDescription);
    parser.AddParam("input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool MainApp::ParseCommandLine(wxCmdLineParser& parser, wxString& inputFile)
{
    DescribeCommandLine(parser);
    int parsed;
    {
        wxLogNull quiet;
        parsed = parser.Parse(false);
    }
    if (parsed != 0 || parser.Found("h"))
    {
        const AppServices defaults;
        parser.SetLogo(defaults.GetAppTitle() + " by " + defaults.GetVendorName() + "\n");
        parser.Usage();
        return false;
    }
    inputFile = parser.GetParamCount() > 0 ? NormaliseInputFile(parser.GetParam(0)) : wxString();
    return true;
}

wxString MainApp::NormaliseInputFile(const wxString& parameter)
{
    wxFileName file(parameter);
    // A leading "~" or "~user" stands for that home folder. One that no home
    // folder is known for is a folder name under the current folder (the
    // toolkit would drop it and leave a path relative to nothing).
    if (parameter.StartsWith("~") && file.GetDirCount() > 0 && wxGetUserHome(file.GetDirs()[0].Mid(1)).empty())
        file.Assign("./" + parameter);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG);
    return file.GetFullPath();
}

bool MainApp::OnInit()
{
    // A save that runs past a limit on the file size, or into a FIFO whose
    // reader has gone, fails and is reported instead of ending the program.
    SafeFileWriter::CatchWriteSignals();
    SetTextEncodingFallback();
    wxInitAllImageHandlers();
    SetVendorName(vendorName);
    SetVendorDisplayName(vendorName);
    SetAppName(appName);
    SetAppDisplayName(appName);

    // The program's folder; each data file is looked up on its own, beside
    // the program, then in the resources folder.
    dataFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxFileName book(FindDataFile(appName + ".zip"));
    book.ClearExt();
    helpController = new HtmlHelpBook(book.GetFullPath());
    HelpViewer::Set(helpController);

    wxCmdLineParser parser(argc, argv);
    wxString inputFile;
    if (!ParseCommandLine(parser, inputFile))
    {
        HelpViewer::Set(nullptr);
        delete helpController;
        helpController = nullptr;
        return false;
    }

    // The main window sets the user's locale (numbers stay C-locale). Its
    // menus and control panel are built while the splash is up.
    MainFrame* frame = new MainFrame(MainFrame::ControlsLater{});
    SetTopWindow(frame);
    frame->startupFile = inputFile;

    wxLog::FlushActive();

    // The splash stays until the main window has been shown: it is hidden
    // when its time is up, but its destruction would keep the main window
    // from the screen a little longer. While it waits, the hidden window is
    // completed and made ready, and the busy cursor (the stock hourglass: no
    // animated system cursor here) is made; both are done after it all the
    // same if the splash was never drawn.
    auto makeBusyCursor = [this] {
        if (!busyCursor.IsOk())
            busyCursor = wxCursor(wxCURSOR_WAIT);
    };
    AboutDialog splash(frame, appName, appTitle, noticeText);
    splash.splashMode = true;
    splash.whileShown = [frame, makeBusyCursor] {
        frame->CompleteWindow();
        frame->PrepareFirstShow();
        makeBusyCursor();
    };
    splash.ShowModal();
    frame->CompleteWindow();
    makeBusyCursor();
    frame->Show(true);
    return true;
}

int MainApp::OnExit()
{
    if (helpController)
    {
        helpController->Quit();
        HelpViewer::Set(nullptr);
        delete helpController;
        helpController = nullptr;
    }
    return wxApp::OnExit();
}
