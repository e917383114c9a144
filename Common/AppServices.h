// The application object's identity texts, data folder and busy cursor, as
// read by code outside the application itself.
//
// The running application provides them by deriving from AppServices as well
// as from wxApp; when the running application does not (tests, tools), the
// defaults below are used, so every class can run without MainApp.
#pragma once

#include <wx/arrstr.h>
#include <wx/cursor.h>
#include <wx/string.h>

class AppServices
{
public:
    virtual ~AppServices() = default;

    virtual wxString GetAppName() const { return "Zenvora"; }
    virtual wxString GetVendorName() const { return "Quorrin Software"; }
    virtual wxString GetAppTitle() const { return "Zenvora version 1.0"; }
    virtual wxString GetAppVersion() const { return "1.0"; }
    virtual wxString GetWebPage() const;
    virtual wxString GetNoticeText() const;
    // The program's own folder, where FindDataFile looks first; empty means
    // the executable's folder.
    virtual wxString GetDataFolder() const { return wxString(); }
    // The cursor shown by long operations; an invalid cursor means the stock
    // hourglass.
    virtual const wxCursor& GetBusyCursor() const;
};

// The running application's services, or the defaults.
const AppServices& GetAppServices();

// The full paths at which a data file is looked for, in order: beside the
// program (GetDataFolder), then in the toolkit's resources folder. Each file
// is looked up on its own.
wxArrayString DataFileCandidates(const wxString& name);

// Full path of a data file: the first of its candidates at which a file of
// any kind stands (RegularFile::Missing; its reader refuses what it cannot
// read); when there is none, the first candidate (beside the program).
wxString FindDataFile(const wxString& name);

// "Error - File not found:\n%s" for a data file, naming every path at which
// it was looked for.
void DataFileNotFoundMessage(const wxString& name);

// Shows the application's busy cursor for the lifetime of the object; the
// cursor is released on every path out of the scope.
class AppBusyCursor
{
public:
    AppBusyCursor();
    ~AppBusyCursor();
    AppBusyCursor(const AppBusyCursor&) = delete;
    AppBusyCursor& operator=(const AppBusyCursor&) = delete;

private:
    bool m_active; // false without a GUI application (nothing to show)
};
