// Reading and writing element-set files (TLEList.h).
#include "TLEList.h"

#include "AppServices.h"
#include "CaseBlindSort.h"
#include "LoadGuard.h"
#include "SafeFileWriter.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <utility>

const wxString TLEList::OpenWildcard =
    "TLE Data Files (*.tle;*.txt)|*.tle;*.txt|Two Line Elements (*.tle)|*.tle|Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*||";
const wxString TLEList::SaveWildcard = "Two Line Elements (*.tle)|*.tle|Text Files (*.txt)|*.txt||";
const wxString TLEList::DefaultExt = "tle";
const wxString TLEList::OpenTitle = "Select TLE Input File...";
const wxString TLEList::SaveTitle = "Select TLE Output File Name...";

namespace
{
// An element line: at least 69 characters, starting with its line number.
bool IsElementLine(const wxString& line, char number)
{
    return line.length() >= 69 && line[0] == number;
}

void AppendLine(std::string& text, const TLEText& line)
{
    text += line.utf8_string();
    text += '\n';
}
} // namespace

bool TLEList::OpenFile(wxWindow* parent, wxString& folder, wxString* chosenPath)
{
    clear();
    fileName.clear();
    wxString path, extension;
    const bool chosen = OpenFileDialog(parent, OpenWildcard, folder, path, extension, OpenTitle) == wxID_OK;
    if (chosenPath)
        *chosenPath = chosen ? path : wxString();
    if (!chosen)
        return false;
    AppBusyCursor busy;
    return LoadFile(path);
}

TLEList::~TLEList()
{
    // The allocator keeps what small blocks free inside its heap; for a
    // list of thousands of sets that is tens of megabytes. (A list loaded
    // again in place reuses that memory instead.)
    constexpr size_t LargeList = 10000;
    const bool large = size() >= LargeList;
    clear();
    if (large)
        malloc_trim(0);
}

bool TLEList::LoadFile(const wxString& path)
{
    return LoadGuard::Run(path, [&] { return ReadFile(path); },
                          [&] {
                              clear();
                              fileName.clear();
                          });
}

bool TLEList::ReadFile(const wxString& path)
{
    clear();
    fileName.clear();
    TextFileReader reader(path);
    if (!reader.IsOpened())
    {
        OpenFailedMessage(path);
        return false;
    }
    fileName = path;

    enum class Expect
    {
        Name,
        Line1,
        Line2
    } expect = Expect::Name;
    bool gotLine = false;
    bool tooMany = false;
    // The sets are held as UTF-8, so that a file of millions is refused as
    // soon as it is known to hold more than MaxSets of them, before it has
    // taken more than a few hundred megabytes.
    TLEData set;
    wxString line;
    while (reader.ReadLine(line))
    {
        gotLine = true;
        TrimLeftChars(line, wxS(" \t"));
        TrimRightChars(line, wxS(" \t"));
        switch (expect)
        {
        case Expect::Name:
            if (!line.empty())
            {
                set.name = line;
                expect = Expect::Line1;
            }
            break;
        case Expect::Line1:
            // Anything but a first element line abandons the set and is
            // consumed with it.
            if (IsElementLine(line, '1'))
            {
                set.line1 = line;
                expect = Expect::Line2;
            }
            else
            {
                expect = Expect::Name;
            }
            break;
        case Expect::Line2:
            if (IsElementLine(line, '2'))
            {
                set.line2 = line;
                push_back(std::move(set));
                tooMany = size() > MaxSets;
            }
            expect = Expect::Name;
            break;
        }
        if (tooMany)
            break;
    }
    if (reader.HadReadError() || tooMany)
        FileReadErrorMessage(path);
    if (reader.HadReadError() || tooMany || !gotLine)
    {
        clear();
        fileName.clear();
        return false;
    }
    // In the order of NameLess.
    SortCaseBlind(
        *this, [](const TLEData& set) -> wxString { return set.name; },
        [](const TLEData& set) { return set.name.Left(kCaseBlindKeyChars); });
    return true;
}

bool TLEList::ChooseAndSaveFile(wxWindow* parent, wxString& folder, const wxString& filter,
                                const wxString& suggestedName)
{
    if (empty())
    {
        wxLogError("Found no satellites to list!  ");
        return false;
    }
    wxString path = RemoveFileExt(fileName);
    if (!suggestedName.empty())
        path = MakeSafeFileName(suggestedName);
    if (path.empty())
        path = "SatelliteTLEList";
    wxString extension = DefaultExt;
    if (SaveFileDialog(parent, SaveWildcard, folder, path, extension, SaveTitle) != wxID_OK)
        return false;

    AppBusyCursor busy;
    std::string text = "\xEF\xBB\xBF";
    for (const TLEData& set : *this)
    {
        if (!filter.empty() && !set.name.Contains(filter))
            continue;
        AppendLine(text, set.name);
        AppendLine(text, set.line1);
        AppendLine(text, set.line2);
    }
    // An existing file is replaced only once everything was written.
    if (!ReportFileWriteResult(SafeFileWriter::WriteWholeFile(path, text), path))
        return false;
    fileName = path;
    return true;
}

void TLEList::Add(const TLEData& set)
{
    push_back(set);
}

namespace
{
// The text up to its first null character, as a formatted "%s" shows it.
wxString UpToNull(const wxString& text)
{
    const size_t null = text.find(wxUniChar(0));
    return null == wxString::npos ? text : text.substr(0, null);
}
} // namespace

wxString TLEList::DesignationText(const TLEData& set)
{
    // Columns 10-11 hold the launch year, 12-17 the launch number and piece.
    // The year is read as strtol reads it (blanks, a sign, digits); any other
    // character ends it, as one outside ASCII does. Where the line's first
    // 17 characters are ASCII, as in nearly every file, each is one of its
    // bytes and the text is put together from them.
    if (set.line1.StartsWithAscii(17))
    {
        const std::string& bytes = set.line1.utf8_string();
        wchar_t text[2 + 2 + 1 + 6];
        size_t length = 2;
        // The characters of columns first + 1 on, up to a null.
        const auto field = [&](size_t first, size_t count) {
            for (size_t i = first; i < first + count && i < bytes.size() && bytes[i] != '\0'; ++i)
                text[length++] = static_cast<wchar_t>(bytes[i]);
        };
        field(9, 2);
        char year[3] = {};
        for (size_t i = 2; i < length; ++i)
            year[i - 2] = static_cast<char>(text[i]);
        const bool nineteen = std::strtol(year, nullptr, 10) > 50;
        text[0] = nineteen ? L'1' : L'2';
        text[1] = nineteen ? L'9' : L'0';
        text[length++] = L'-';
        field(11, 6);
        while (text[length - 1] == L' ' || text[length - 1] == L'\t')
            --length;
        return wxString(text, length);
    }
    const wxString year = set.line1.Mid(9, 2);
    char yearText[3] = {};
    for (size_t i = 0; i < year.length(); ++i)
        yearText[i] = year[i].IsAscii() ? static_cast<char>(year[i].GetValue()) : 'x';
    const long yy = std::strtol(yearText, nullptr, 10);
    wxString text = (yy <= 50 ? "20" : "19") + UpToNull(year) + "-" + UpToNull(set.line1.Mid(11, 6));
    TrimRightChars(text, " \t");
    return text;
}

bool TLEList::NameLess(const TLEData& a, const TLEData& b)
{
    return a.name.CmpNoCase(b.name) < 0;
}
