#include "AppConfig.h"

#include "AppServices.h"
#include "RegularFile.h"
#include "SafeFileWriter.h"
#include "TextDecoder.h"
#include "zwxFileCommon.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wxcrt.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The toolkit's two ideas of white space in the preferences file: blanks in
// front of a line or a value are skipped as the locale classifies them
// (U+3000 is one in a UTF-8 locale), the end of a key is trimmed of ASCII
// blanks only.
bool IsLeadingSpace(wxUniChar c)
{
    return wxIsspace(static_cast<wxChar>(c)) != 0;
}

bool IsAsciiSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A group or key name with the backslash escapes of the file resolved.
wxString Unescape(const wxString& text)
{
    wxString out;
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\\' && ++i == text.length())
            break;
        out += text[i];
    }
    return out;
}

// The path of a group header's name as the toolkit makes it ("a//b" is
// "a/b", ".." goes up); false for a ".." above the top, which the toolkit
// warns about. The toolkit skips a "." part but keeps its dot in front of
// the next one: "a/./b" is "a/.b", and "./." is "..".
bool GroupPath(const wxString& name, wxString& path)
{
    std::vector<wxString> parts;
    wxString part;
    for (size_t i = 0; i <= name.length(); ++i)
    {
        if (i < name.length() && name[i] != '/')
        {
            part += name[i];
            continue;
        }
        if (part == ".")
            continue;
        if (part == "..")
        {
            if (parts.empty())
                return false;
            parts.pop_back();
        }
        else if (!part.empty())
        {
            parts.push_back(part);
        }
        part.clear();
    }
    path.clear();
    for (const wxString& p : parts)
        path << '/' << p;
    return true;
}

// A "[group]" line as the toolkit reads it: the name runs to the first "]"
// that is not escaped, and only blanks or a comment may follow. False when
// the toolkit would report the line.
bool ParseGroupLine(const wxString& line, size_t start, wxString& path)
{
    size_t i = start;
    for (;;)
    {
        if (++i >= line.length())
            return false;
        if (line[i] == ']')
            break;
        if (line[i] == '\\' && ++i >= line.length())
            return false;
    }
    for (size_t j = i + 1; j < line.length(); ++j)
    {
        if (line[j] == '#' || line[j] == ';')
            break;
        if (line[j] != ' ' && line[j] != '\t')
            return false;
    }
    return GroupPath(Unescape(line.Mid(start + 1, i - start - 1)), path);
}

// A "key=value" line as the toolkit reads it. False when the toolkit would
// report it or stop on it: no "=", a key empty once unescaped, a key with the
// toolkit's "!" mark of fixed entries, a value ending in a lone backslash, a
// quoted value with a quote inside or after it.
bool ParseKeyLine(const wxString& line, size_t start, wxString& key)
{
    size_t i = start;
    while (i < line.length() && line[i] != '=')
    {
        if (line[i] == '\\' && ++i >= line.length())
            break;
        ++i;
    }
    if (i >= line.length())
        return false;
    size_t keyEnd = i;
    while (keyEnd > start && IsAsciiSpace(line[keyEnd - 1]))
        --keyEnd;
    key = Unescape(line.Mid(start, keyEnd - start));
    // A "/" in a key is taken for a path when the entry is read, so such an
    // entry could never be read by its own name.
    if (key.empty() || key[0] == '!' || key.find_first_of("[]/") != wxString::npos)
        return false;

    size_t v = i + 1;
    while (v < line.length() && IsLeadingSpace(line[v]))
        ++v;
    const bool quoted = v < line.length() && line[v] == '"';
    for (size_t j = quoted ? v + 1 : v; j < line.length(); ++j)
    {
        if (line[j] == '\\')
        {
            if (++j == line.length())
                return false;
        }
        else if (quoted && line[j] == '"' && j != line.length() - 1)
        {
            return false;
        }
    }
    return true;
}

// One group of the file as it is handed to the toolkit.
struct Section
{
    wxString header;             // the "[group]" line; empty for the top
    std::vector<wxString> lines; // its entries and comments
    std::map<wxString, size_t> keys; // lower-case key -> index in lines
};

// The decoded text of the file at path, by the program's one decoding rule
// (TextDecoder.h). Nothing at the path gives an empty text. What is there
// but not read gives an empty text and the refusal: anything but a regular
// file, and a file of more than AppConfig::MaxFileBytes, whose size is taken
// from the file as opened (and which is never read further than one byte
// past the limit, should it grow meanwhile). A failing read gives an empty
// text too.
wxString ReadFileText(const wxString& path, AppConfig::Refusal& refusal)
{
    refusal = AppConfig::Refusal::None;
    if (path.empty() || !wxFileName::Exists(path))
        return wxString();
    wxFFile file;
    if (!RegularFile::Open(path, file))
    {
        refusal = AppConfig::Refusal::Unreadable;
        return wxString();
    }
    wxLogNull quiet; // a failing read reads as an empty file, as ever
    const wxFileOffset size = file.Length();
    if (size > AppConfig::MaxFileBytes)
    {
        refusal = AppConfig::Refusal::TooLarge;
        return wxString();
    }
    if (size < 0)
        return wxString();
    std::string bytes(static_cast<size_t>(AppConfig::MaxFileBytes) + 1, '\0');
    const size_t got = file.Read(&bytes[0], bytes.size());
    if (file.Error())
        return wxString();
    if (got > static_cast<size_t>(AppConfig::MaxFileBytes))
    {
        refusal = AppConfig::Refusal::TooLarge;
        return wxString();
    }
    bytes.resize(got);
    return TextDecoder::DecodeText(bytes);
}

// Takes the next line of text from pos on, without its line break (a line
// ends at a line feed, a carriage return or both); false when no line is
// left. The last line counts without a line break.
bool NextLine(const wxString& text, size_t& pos, wxString& line)
{
    if (pos >= text.length())
        return false;
    size_t end = pos;
    while (end < text.length() && text[end] != '\n' && text[end] != '\r')
        ++end;
    line.assign(text, pos, end - pos);
    pos = end;
    if (pos < text.length() && text[pos++] == '\r' && pos < text.length() && text[pos] == '\n')
        ++pos;
    return true;
}

// The file's text with the lines the toolkit's parser would complain about
// (or assert on) left out: lines that are neither a comment, a group header
// nor a "key=value" pair the toolkit takes, and the entries under a header
// that is left out. The toolkit compares names without regard to case, so a
// group that comes again is merged into its first header, and of a key given
// twice in a group the later line is kept (the toolkit's own choice).
// What is not read (ReadFileText) gives an empty text and the refusal, and
// so does a file that would give the toolkit more than
// AppConfig::MaxEntries entries and groups to build (each level of a group's
// path counted as one): the toolkit's cost grows with their square, and a
// path of many thousand levels exhausts its stack.
wxString ReadWellFormedText(const wxString& path, AppConfig::Refusal& refusal)
{
    const wxString text = ReadFileText(path, refusal);
    size_t built = 0; // entries and group levels so far

    std::vector<Section> sections(1);
    std::map<wxString, size_t> groups; // lower-case group path -> section
    size_t current = 0;
    bool skipping = false; // under a header that was left out
    wxString line;
    size_t pos = 0;
    while (NextLine(text, pos, line))
    {
        if (line.find(wxUniChar(0)) != wxString::npos)
            continue;
        size_t start = 0;
        for (;;)
        {
            while (start < line.length() && IsLeadingSpace(line[start]))
                ++start;
            // A byte-order mark in front of a line's text is no part of it:
            // saved at the start of the file (the first key of the top is
            // written first), it would name the file's encoding.
            if (start == line.length() || line[start] != wxUniChar(0xFEFF))
                break;
            line.erase(start, 1);
        }
        if (start == line.length() || line[start] == ';' || line[start] == '#')
        {
            if (!skipping)
                sections[current].lines.push_back(line);
            continue;
        }
        if (line[start] == '[')
        {
            wxString groupPath;
            skipping = !ParseGroupLine(line, start, groupPath);
            if (skipping)
                continue;
            if (groupPath.empty())
            {
                current = 0; // the top of the file
                continue;
            }
            const auto found = groups.find(groupPath.Lower());
            if (found != groups.end())
            {
                current = found->second;
                continue;
            }
            built += static_cast<size_t>(groupPath.Freq('/'));
            if (built > AppConfig::MaxEntries)
            {
                refusal = AppConfig::Refusal::TooLarge;
                return wxString();
            }
            current = sections.size();
            groups[groupPath.Lower()] = current;
            sections.push_back(Section{line.Mid(start), {}, {}});
            continue;
        }
        wxString key;
        if (skipping || !ParseKeyLine(line, start, key))
            continue;
        Section& section = sections[current];
        const auto found = section.keys.find(key.Lower());
        if (found != section.keys.end())
        {
            section.lines[found->second] = line;
            continue;
        }
        if (++built > AppConfig::MaxEntries)
        {
            refusal = AppConfig::Refusal::TooLarge;
            return wxString();
        }
        section.keys[key.Lower()] = section.lines.size();
        section.lines.push_back(line);
    }
    wxString kept;
    for (const Section& section : sections)
    {
        if (!section.header.empty())
            kept << section.header << '\n';
        for (const wxString& entry : section.lines)
            kept << entry << '\n';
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
    // Values are read as they stand: a "$" in a folder or file name is no
    // environment variable.
    SetExpandEnvVars(false);
}

std::unique_ptr<AppConfig> AppConfig::Open()
{
    const wxString path = FilePath();
    Refusal refusal = Refusal::None;
    const wxString text = ReadWellFormedText(path, refusal);
    wxStringInputStream stream(text);
    std::unique_ptr<AppConfig> config(new AppConfig(stream, path));
    config->m_refusal = refusal;
    return config;
}

bool AppConfig::DoReadString(const wxString& key, wxString* value) const
{
    wxString stored;
    if (!wxFileConfig::DoReadString(key, &stored) || stored.length() > MaxValueLength)
        return false;
    *value = stored;
    return true;
}

bool AppConfig::HasEntry(const wxString& key) const
{
    wxString value;
    return wxFileConfig::HasEntry(key) && DoReadString(key, &value);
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
    // Through a symbolic link to its target, so that the link stays, and as
    // every other file: it stays the same file (its other links, owner,
    // access list and attributes).
    SafeFileWriter file(m_path);
    if (!file.IsOpened())
        return false;
    if (!Save(file.OutputStream(), wxConvUTF8) || file.Failed())
        return false;
    return file.Commit() == FileWriteResult::Written;
}
