// The shared file messages, safe file names and the write check of
// zwxFileCommon.h.
#include "zwxFileCommon.h"

#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The characters a path keeps at each end when it is cut for a message.
constexpr size_t ShownPathEnd = 500;

// True when the link at path, owned by owner, may be followed. The system
// follows no link in a sticky folder that everyone may write (such as /tmp)
// unless it is the user's own or the folder owner's, so that nobody can send
// another user's writes where a link of theirs points; the same holds for
// the links the program follows itself.
bool MayFollowLink(const std::string& path, uid_t owner)
{
    if (owner == geteuid())
        return true;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || owner == info.st_uid;
}
} // namespace

wxString PathForMessage(const wxString& path)
{
    wxString shown;
    size_t start = 0;
    for (;;)
    {
        const size_t end = std::min(path.find('\n', start), path.length());
        if (end - start > 2 * ShownPathEnd)
            shown << path.substr(start, ShownPathEnd) << wxUniChar(0x2026)
                  << path.substr(end - ShownPathEnd, ShownPathEnd);
        else
            shown << path.substr(start, end - start);
        if (end == path.length())
            return shown;
        shown << '\n';
        start = end + 1;
    }
}

wxString QuotedForMessage(const wxString& text)
{
    return PathForMessage(text);
}

void OpenFailedMessage(const wxString& fileName)
{
    wxLogError("Error - Failed to open file:\n%s", PathForMessage(fileName));
}

void FileNotFoundMessage(const wxString& fileName)
{
    wxLogError("Error - File not found:\n%s", PathForMessage(fileName));
}

void FileWriteErrorMessage(const wxString& fileName)
{
    wxLogError("Error Writing to File:\n%s", PathForMessage(fileName));
}

void FileReadErrorMessage(const wxString& fileName)
{
    wxLogError("Error Reading from File:\n%s", PathForMessage(fileName));
}

void FileReadErrorMessage(const wxString& fileName, const wxString& detail)
{
    wxLogError("Error Reading from File:\n%s\n%s", PathForMessage(fileName), detail);
}

void DefaultViewerFailMessage(const wxString& fileName)
{
    wxLogError("Failed to open file in default viewer:\n%s", PathForMessage(fileName));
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
    const wxString shown = PathForMessage(path); // for the messages only
    if (!file.IsOk())
    {
        wxLogError("Error - invalid filename:\n%s\n", shown);
        return false;
    }
    // What a save reaches: the end of the chain of links (a chain that loops
    // or holds a link that is not followed leaves the path itself, which the
    // save then cannot open).
    const wxString reached = WriteTargetOf(path);
    const wxFileName target(reached.empty() ? path : reached, wxPATH_UNIX);
    // An existing file is written where it stands when no new file can be
    // made beside it (a device or a FIFO always is), so its folder does not
    // matter then.
    struct stat info;
    const bool exists = !reached.empty() && stat(reached.fn_str(), &info) == 0 && !S_ISDIR(info.st_mode);
    if (!exists && !target.DirExists())
    {
        wxLogError("Error - folder does not exist:\n%s\n", shown);
        return false;
    }
    if (!exists && !target.IsDirWritable())
    {
        wxLogError("Error - no write permission on this folder:\n%s\n", shown);
        return false;
    }
    if (target.FileExists() && !target.IsFileWritable())
    {
        wxLogError("Error - File is in use, or you do not have write permission:\n%s\n", shown);
        return false;
    }
    return true;
}

wxString WriteTargetOf(const wxString& path)
{
    // As many links as the system itself follows before it gives up.
    constexpr int MaxLinks = 40;
    std::string current = path.utf8_string();
    for (int followed = 0; followed <= MaxLinks; ++followed)
    {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return wxString::FromUTF8(current);
        if (!MayFollowLink(current, info.st_uid))
            return wxString();
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return wxString();
        std::string next(target.data(), static_cast<size_t>(length));
        if (next.empty())
            return wxString();
        if (next[0] != '/')
        {
            // Relative to the folder of the link.
            const size_t slash = current.rfind('/');
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
        current = next;
    }
    return wxString();
}
