// Test double of the launcher seam: records every request, launches nothing,
// and answers with `succeed`. Installed with ScopedLauncher.
#pragma once

#include "Launcher.h"

#include <wx/string.h>

#include <vector>

class RecordingLauncher : public Launcher
{
public:
    bool OpenInBrowser(const wxString& url) override;
    bool OpenWithDefaultApp(const wxString& path) override;

    bool succeed = true;
    std::vector<wxString> browserUrls;
    std::vector<wxString> openedFiles;
};
