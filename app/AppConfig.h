// The preferences file: one INI file named after the application in its own
// folder of the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config). Every read or write opens it anew through Open() and drops the
// object at the end.
#pragma once

#include <wx/string.h>

#include <memory>

class wxFileConfig;

class AppConfig
{
public:
    // Full path of the preferences file; empty when no configuration folder
    // can be named (no HOME and no XDG_CONFIG_HOME).
    static wxString FilePath();
    // The configuration object on that file (an empty configuration when the
    // file does not exist yet). Automatic saving is off: a writer calls
    // Flush() and looks at its result.
    static std::unique_ptr<wxFileConfig> Open();
    // Creates the file's folder and any missing parents (mode 0700); true
    // when the folder exists afterwards.
    static bool MakeFolder();
};
