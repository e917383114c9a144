// The shared file messages, safe file names and the write check of
// zwxFileCommon.h.
#include "zwxFileCommon.h"

#include <wx/log.h>

void OpenFailedMessage(const wxString& fileName)
{
    wxLogError("Error - Failed to open file:\n%s", fileName);
}

void FileNotFoundMessage(const wxString& fileName)
{
    wxLogError("Error - File not found:\n%s", fileName);
}

void FileWriteErrorMessage(const wxString& fileName)
{
    wxLogError("Error Writing to File:\n%s", fileName);
}

void FileReadErrorMessage(const wxString& fileName)
{
    wxLogError("Error Reading from File:\n%s", fileName);
}

void DefaultViewerFailMessage(const wxString& fileName)
{
    wxLogError("Failed to open file in default viewer:\n%s", fileName);
}

wxString EscapeAmpersands(wxString text)
{
    if (text.empty())
        return text;
    text.Replace("&", "&amp;");
    text.Replace("&amp;amp;", "&amp;");
    return text;
}

wxString MakeSafeFileName(wxString text)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
    {
        if ((*it).GetValue() > 127)
            *it = '_';
    }
    static const char pathCharacters[] = "/\\:*?\"<>|";
    for (const char* c = pathCharacters; *c; ++c)
        text.Replace(wxString(*c), "-");
    text.Replace(" ", "_");
    const wxString forbidden = wxFileName::GetForbiddenChars();
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
    {
        if (forbidden.Find(*it) != wxNOT_FOUND)
            *it = '-';
    }
    wxString name;
    name.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar::value_type v = (*it).GetValue();
        if (v >= 33 && v <= 126)
            name += *it;
    }
    TrimLeftChars(name, "_-");
    TrimRightChars(name, "_-");
    if (name.length() > 200)
        name.Truncate(200);
    return name;
}

bool CanWriteFile(wxFileName file)
{
    // A relative name is taken relative to the working folder; "~" and
    // environment variables are never expanded.
    if (file.IsOk() && !file.GetFullPath().StartsWith("/"))
        file.Assign(wxFileName::GetCwd() + "/" + file.GetFullPath());
    const wxString path = file.GetFullPath();
    if (!file.IsOk())
    {
        wxLogError("Error - invalid filename:\n%s\n", path);
        return false;
    }
    if (!file.DirExists())
    {
        wxLogError("Error - folder does not exist:\n%s\n", path);
        return false;
    }
    if (!file.IsDirWritable())
    {
        wxLogError("Error - no write permission on this folder:\n%s\n", path);
        return false;
    }
    if (file.FileExists() && !file.IsFileWritable())
    {
        wxLogError("Error - File is in use, or you do not have write permission:\n%s\n", path);
        return false;
    }
    return true;
}
