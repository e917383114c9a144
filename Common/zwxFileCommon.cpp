// Path parts and the open/save file dialogs of zwxFileCommon.h.
#include "zwxFileCommon.h"

#include "FileChooser.h"

#include <wx/defs.h>
#include <wx/filedlg.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

#include <vector>

namespace
{
// Makes a POSIX path absolute against the working folder and resolves "."
// and ".." (".." above the root stays at the root). Nothing is expanded: "~"
// and "$NAME" are ordinary names. A path that ends in a separator, "." or
// ".." names a folder and keeps a trailing separator. False for an empty path
// or when the working folder is unknown.
bool NormalisePath(const wxString& path, wxFileName& result)
{
    if (path.empty())
        return false;
    wxString full = path;
    if (!full.StartsWith("/"))
    {
        const wxString cwd = wxFileName::GetCwd();
        if (cwd.empty())
            return false;
        full = cwd + "/" + full;
    }
    std::vector<wxString> parts;
    bool isFolder = full.EndsWith("/");
    wxStringTokenizer tokens(full, "/", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        const wxString part = tokens.GetNextToken();
        isFolder = false;
        if (part == ".")
        {
            isFolder = true;
        }
        else if (part == "..")
        {
            isFolder = true;
            if (!parts.empty())
                parts.pop_back();
        }
        else
        {
            parts.push_back(part);
        }
    }
    if (full.EndsWith("/"))
        isFolder = true;
    wxString normal;
    for (const wxString& part : parts)
        normal += "/" + part;
    if (normal.empty() || isFolder)
        normal += "/";
    result.Assign(normal, wxPATH_UNIX);
    return result.IsOk();
}

// Shows the current file chooser in the nearest existing folder of folder,
// with the first filter selected.
FileChooserAnswer ChooseFile(wxWindow* parent, const wxString& title, const wxString& folder,
                             const wxString& defaultFile, const wxString& wildcard, long style)
{
    FileChooserRequest request;
    request.parent = parent;
    request.title = title;
    request.defaultDir = ExistingFolderOrDocuments(folder);
    request.defaultFile = defaultFile;
    request.wildcard = wildcard;
    request.style = style;
    request.filterIndex = 0;
    return CurrentFileChooser().Choose(request);
}
} // namespace

wxString GetFilePath(wxString path)
{
    wxFileName name;
    if (!NormalisePath(path, name))
        return wxString();
    return name.GetPath(wxPATH_GET_VOLUME);
}

wxString GetFileFullName(wxString path)
{
    wxFileName name;
    if (!NormalisePath(path, name))
        return wxString();
    return name.GetFullName();
}

wxString GetFileExt(wxString path)
{
    wxFileName name;
    if (!NormalisePath(path, name))
        return wxString();
    return name.GetExt();
}

wxString RemoveFileExt(wxString path)
{
    const int slash = path.Find('/', true);
    const int dot = path.Find('.', true);
    // The dot must lie in the last name and not be its first character.
    if (dot > 0 && dot > slash + 1)
    {
        path.Truncate(static_cast<size_t>(dot));
        TrimRightChars(path, ".");
    }
    return path;
}

wxString ExistingFolderOrDocuments(wxString folder)
{
    wxString result = folder;
    wxFileName dir = wxFileName::DirName(folder, wxPATH_UNIX);
    while (!result.empty() && !dir.DirExists())
    {
        if (dir.GetDirCount() == 0)
        {
            result.clear();
            break;
        }
        dir.RemoveLastDir();
        result = dir.GetPath(wxPATH_GET_VOLUME);
    }
    if (result.empty() || !folder.StartsWith("/") || result == "/")
        return wxStandardPaths::Get().GetAppDocumentsDir();
    return result;
}

int OpenFileDialog(wxWindow* parent, wxString wildcard, wxString& folder, wxString& path,
                   wxString& extension, wxString title)
{
    if (title.empty())
        title = "Select Input File...";
    const FileChooserAnswer answer =
        ChooseFile(parent, title, folder, path, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (answer.endCode != wxID_OK)
    {
        path.clear();
        extension.clear();
        return answer.endCode;
    }
    path = answer.path;
    extension = GetFileExt(path).Lower();
    folder = answer.directory;
    return path.empty() ? wxID_CANCEL : wxID_OK;
}

int SaveFileDialog(wxWindow* parent, wxString wildcard, wxString& folder, wxString& path,
                   wxString& extension, wxString title)
{
    const wxString defaultName = path.empty() ? wxString() : GetFileFullName(path);
    if (title.empty())
        title = "Select Output File Name...";
    const FileChooserAnswer answer =
        ChooseFile(parent, title, folder, defaultName, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (answer.endCode != wxID_OK)
        return answer.endCode;
    path = answer.path;
    extension = GetFileExt(path).Lower();
    folder = answer.directory;
    if (path.empty())
        return wxID_CANCEL;
    if (!CanWriteFile(wxFileName(path)))
        return wxID_CANCEL;
    return wxID_OK;
}
