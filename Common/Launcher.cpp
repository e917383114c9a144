/*
 * Keeps one process-wide launcher pointer that Set swaps and Get reads; while it is null, Get
 * returns a function-local system launcher, built at first use, that calls wxWidgets.
 */
#include "Launcher.h"

#include <wx/mimetype.h>
#include <wx/utils.h>

namespace
{
Launcher* g_installed = nullptr;
}

Launcher& Launcher::Get()
{
    static SystemLauncher system;
    return g_installed ? *g_installed : static_cast<Launcher&>(system);
}

Launcher* Launcher::Set(Launcher* launcher)
{
    Launcher* previous = g_installed;
    g_installed = launcher;
    return previous;
}

bool SystemLauncher::OpenInBrowser(const wxString& url)
{
    return wxLaunchDefaultBrowser(url);
}

bool SystemLauncher::OpenWithDefaultApp(const wxString& path)
{
    return wxLaunchDefaultApplication(path);
}
