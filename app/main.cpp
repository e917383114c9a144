// The program's entry point.
#include "MainApp.h"

#include <wx/debug.h>
#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
#ifdef NDEBUG
    // Release builds ignore failed toolkit assertions.
    wxSetAssertHandler(nullptr);
#endif
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
