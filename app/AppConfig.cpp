#include "AppConfig.h"

#include "AppServices.h"
#include "zwxFileCommon.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace
{
// True for the lines the configuration parser takes without complaint:
// blank, comment, "[group]" with a name, "key=value" with a key.
bool IsWellFormedLine(wxString line)
{
    line.Trim(true).Trim(false);
    if (line.empty() || line[0] == ';' || line[0] == '#')
        return true;
    if (line[0] == '[')
        return line.Last() == ']' && !line.Mid(1, line.length() - 2).Trim(true).Trim(false).empty() &&
               line.find(']') == line.length() - 1;
    const size_t equals = line.find('=');
    if (equals == wxString::npos)
        return false;
    wxString key = line.Left(equals);
    return !key.Trim(true).Trim(false).empty() && key.find_first_of("[]") == wxString::npos;
}

// The file's text with the malformed lines left out.
wxString ReadWellFormedText(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return wxString();
    wxString text;
    {
        wxLogNull quiet;
        wxFFile file(path, "rb");
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvAuto()))
            return wxString();
    }
    wxString kept;
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        if (line.find(wxUniChar(0)) == wxString::npos && IsWellFormedLine(line))
            kept << line << '\n';
    }
    return kept;
}
} // namespace

wxString AppConfig::FilePath()
{
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxFileName(base, wxString()).IsAbsolute())
    {
        const wxString home = wxGetHomeDir();
        if (home.empty() || !wxFileName(home, wxString()).IsAbsolute())
            return wxString();
        base = wxFileName(home, wxString()).GetPath() + "/.config";
    }
    const wxString name = GetAppServices().GetAppName();
    wxFileName file(base, name + ".ini");
    file.AppendDir(name);
    return file.GetFullPath();
}

AppConfig::AppConfig(wxInputStream& stream, const wxString& path) : wxFileConfig(stream, wxConvUTF8), m_path(path)
{
    DisableAutoSave();
}

std::unique_ptr<AppConfig> AppConfig::Open()
{
    const wxString path = FilePath();
    const wxString text = ReadWellFormedText(path);
    wxStringInputStream stream(text);
    return std::unique_ptr<AppConfig>(new AppConfig(stream, path));
}

bool AppConfig::MakeFolder()
{
    const wxString path = FilePath();
    if (path.empty())
        return false;
    const wxFileName file(path);
    if (wxFileName::DirExists(file.GetPath()))
        return true;
    wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
    return wxFileName::DirExists(file.GetPath());
}

bool AppConfig::Flush(bool)
{
    if (m_path.empty())
        return false;
    wxLogNull quiet; // the callers report the failure in their own words
    // Through a symbolic link to its target, so that the link stays.
    const wxString target = WriteTargetOf(m_path);
    if (target.empty())
        return false;
    wxTempFileOutputStream out(target);
    if (!out.IsOk())
        return false;
    if (!Save(out, wxConvUTF8) || !out.IsOk())
    {
        out.Discard();
        return false;
    }
    return out.Commit();
}
