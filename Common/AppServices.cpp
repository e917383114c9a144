#include "AppServices.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString AppServices::GetWebPage() const
{
    return ZENVORA_WEB_PAGE;
}

wxString AppServices::GetNoticeText() const
{
    return "Copyright (c) 2020 Quorrin Software. All rights reserved.";
}

const wxCursor& AppServices::GetBusyCursor() const
{
    static const wxCursor none;
    return none;
}

const AppServices& GetAppServices()
{
    static const AppServices defaults;
    if (wxAppConsole* app = wxAppConsole::GetInstance())
    {
        if (const AppServices* services = dynamic_cast<const AppServices*>(app))
            return *services;
    }
    return defaults;
}

wxString FindDataFile(const wxString& name)
{
    wxString folder = GetAppServices().GetDataFolder();
    if (folder.empty())
        folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxFileName local(folder, name);
    if (local.FileExists())
        return local.GetFullPath();
    return wxFileName(wxStandardPaths::Get().GetResourcesDir(), name).GetFullPath();
}

static bool HasGuiApp()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

AppBusyCursor::AppBusyCursor() : m_active(HasGuiApp())
{
    if (!m_active)
        return;
    const wxCursor& cursor = GetAppServices().GetBusyCursor();
    wxBeginBusyCursor(cursor.IsOk() ? &cursor : wxHOURGLASS_CURSOR);
}

AppBusyCursor::~AppBusyCursor()
{
    if (m_active)
        wxEndBusyCursor();
}
