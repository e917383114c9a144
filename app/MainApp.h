// The application object: the program's identity texts, its data folder,
// busy cursor and help book, and the start-up and shut-down sequence.
#pragma once

#include "AppServices.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/string.h>

class HtmlHelpBook;
class wxCmdLineParser;

class MainApp : public wxApp, public AppServices
{
public:
    MainApp();
    ~MainApp() override;

    bool OnInit() override;
    int OnExit() override;
    wxAppTraits* CreateTraits() override;

    // AppServices
    wxString GetAppName() const override { return appName; }
    wxString GetVendorName() const override { return vendorName; }
    wxString GetAppTitle() const override { return appTitle; }
    wxString GetAppVersion() const override { return appVersion; }
    wxString GetWebPage() const override { return webPage; }
    wxString GetNoticeText() const override { return noticeText; }
    wxString GetDataFolder() const override { return dataFolder; }
    const wxCursor& GetBusyCursor() const override { return busyCursor; }

    // Sets up the command-line table: the switch "h" ("help") and one optional
    // input file.
    static void DescribeCommandLine(wxCmdLineParser& parser);
    // Parses the command line. On a syntax error (after the parser's message)
    // or the switch "h", prints the usage headed by the title and vendor and
    // returns false; otherwise sets the input file and returns true.
    static bool ParseCommandLine(wxCmdLineParser& parser, wxString& inputFile);
    // The input file as the program keeps it: the normalised absolute path,
    // whether or not anything is there (the main window reports a name where
    // nothing is found when it comes to load it).
    static wxString NormaliseInputFile(const wxString& parameter);

    const wxString appName;
    const wxString vendorName;
    const wxString appTitle;
    const wxString appVersion;
    const wxString webPage;
    const wxString noticeText;
    wxString dataFolder;
    wxCursor busyCursor;
    HtmlHelpBook* helpController = nullptr;
};
