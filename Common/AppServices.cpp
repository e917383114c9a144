/*
 * Gives code outside the application its identity texts, the paths of its data files and a scoped
 * busy cursor. GetAppServices picks the running application when it provides these services and
 * plain defaults otherwise, and the file search and the cursor build on that choice.
 */
#include "AppServices.h"

#include "RegularFile.h"
#include "zwxFileCommon.h"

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
        // The application object need not derive from AppServices; the cast then gives null and
        // the defaults are used.
        if (const AppServices* services = dynamic_cast<const AppServices*>(app))
            return *services;
    }
    return defaults;
}

wxArrayString DataFileCandidates(const wxString& name)
{
    wxArrayString paths;
    wxString folder = GetAppServices().GetDataFolder();
    if (folder.empty())
        folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    paths.push_back(wxFileName(folder, name).GetFullPath());
    const wxString resources = wxFileName(wxStandardPaths::Get().GetResourcesDir(), name).GetFullPath();
    // Both folders can be the same, and then the path is listed once. The list holds at least one
    // entry, which FindDataFile needs for front().
    if (resources != paths.front())
        paths.push_back(resources);
    return paths;
}

wxString FindDataFile(const wxString& name)
{
    const wxArrayString paths = DataFileCandidates(name);
    for (const wxString& path : paths)
    {
        if (!RegularFile::Missing(path))
            return path;
    }
    return paths.front();
}

void DataFileNotFoundMessage(const wxString& name)
{
    FileNotFoundMessage(wxJoin(DataFileCandidates(name), '\n', 0));
}

static bool HasGuiApp()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

// The answer is kept in m_active so that the destructor ends the busy cursor exactly when it was
// begun here.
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
