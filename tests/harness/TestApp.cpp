/*
 * Starts and stops the toolkit around a TestApp, with the recording log installed last, once
 * OnInit has succeeded.
 */
#include "TestApp.h"
#include "TestEnv.h"

#include <wx/image.h>
#include <wx/init.h>

bool TestApp::OnInit()
{
    wxInitAllImageHandlers();
    SetAppName("Zenvora");
    SetVendorName("Quorrin Software");
    return true;
}

int TestApp::OnExit()
{
    return wxApp::OnExit();
}

static wxAppConsole* CreateTestApp()
{
    return new TestApp;
}

bool StartTestToolkit(int& argc, char** argv)
{
    // Must come before wxEntryStart, which creates the application object through this function.
    wxApp::SetInitializerFunction(CreateTestApp);
    if (!wxEntryStart(argc, argv))
        return false;
    if (!wxTheApp->CallOnInit())
        return false;
    testenv::InstallRecordingLog();
    return true;
}

void StopTestToolkit()
{
    // OnExit has to run before the cleanup, which deletes the application object.
    if (wxTheApp)
        wxTheApp->OnExit();
    wxEntryCleanup();
}
