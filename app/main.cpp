// The program's entry point.
#include "MainApp.h"

#include <wx/cmdline.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

namespace
{
// A variable that is set but empty names no display either.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool HasWindowSystem()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// Without a window system the toolkit cannot start, but the command line can
// still be answered: a usage request or a syntax error prints the usage.
bool UsageWithoutWindowSystem(int argc, char** argv)
{
    // The base library alone, with a console application object instead of
    // MainApp.
    const wxAppInitializerFunction makeApp = wxApp::GetInitializerFunction();
    wxApp::SetInitializerFunction(nullptr);
    bool usage = false;
    {
        wxInitializer base;
        if (base.IsOk())
        {
            wxCmdLineParser parser(argc, argv);
            wxString inputFile;
            usage = !MainApp::ParseCommandLine(parser, inputFile);
        }
    }
    wxApp::SetInitializerFunction(makeApp);
    return usage;
}
} // namespace

int main(int argc, char** argv)
{
#ifdef NDEBUG
    // Release builds ignore failed toolkit assertions.
    wxSetAssertHandler(nullptr);
#endif
    wxLog::SetLogLevel(wxLOG_Info);
    if (!HasWindowSystem() && UsageWithoutWindowSystem(argc, argv))
        return -1; // as when the program ends at its start-up
    return wxEntry(argc, argv);
}
