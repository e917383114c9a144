// The application object's identity texts, data folder and busy cursor, as
// read by code outside the application itself.
//
// The running application provides them by deriving from AppServices as well
// as from wxApp; when the running application does not (tests, tools), the
// defaults below are used, so every class can run without MainApp.
#pragma once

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
    // Folder of the program's data files; empty means "look it up".
    virtual wxString GetDataFolder() const { return wxString(); }
    // The cursor shown by long operations; an invalid cursor means the stock
    // hourglass.
    virtual const wxCursor& GetBusyCursor() const;
};

// The running application's services, or the defaults.
const AppServices& GetAppServices();

// Full path of a data file: the executable's folder when the file is there,
// else the toolkit's resources folder (the path is returned even when the
// file exists in neither).
wxString FindDataFile(const wxString& name);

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
