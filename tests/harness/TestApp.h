// The plain application object of the GUI test programs (not MainApp): it
// starts the toolkit, registers the image handlers and opens no window.
#pragma once

#include "AppServices.h"

#include <wx/app.h>

class TestApp : public wxApp, public AppServices
{
public:
    bool OnInit() override;
    int OnExit() override;

    // The data folder FindDataFile looks in first; empty: the program's own
    // folder (tests set it to the build folder or to a folder of their own).
    wxString dataFolder;
    wxString GetDataFolder() const override { return dataFolder; }
};

// Starts the toolkit with a TestApp; false when no display can be opened.
bool StartTestToolkit(int& argc, char** argv);
void StopTestToolkit();
