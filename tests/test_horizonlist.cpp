/*
 * Loads horizon profiles from files written for the cases and compares the points, the labels and
 * the logged messages. Some tests start from a list with one stale point, which tells three
 * outcomes apart: an accepted file replaces it, a format error leaves it, and a file that cannot
 * be found leaves the list empty. Messages go to one recording log shared by the tests, so it has
 * to be cleared before a load whose messages count. Encodings, a read error and a locale with a
 * decimal comma are tried separately.
 */
#include "HorizonList.h"
#include "RecordingLog.h"
#include "TestEnv.h"
#include "zwxFileCommon.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{
struct Point
{
    double azimuth, elevation;
    const char* label;
};

// errorLine gives two expectations at once: 0 means that LoadFile returns true and logs nothing,
// another number that it returns false and names that line.
struct LoadCase
{
    const char* name;
    std::string content;
    std::vector<Point> points;
    int errorLine; // 0: no format error
};

// The file name for a case, written into a fresh folder.
wxString WriteCase(const std::string& content)
{
    // The folder is made once and shared; the counter keeps each file name new, so a case cannot
    // read the file of another.
    static int counter = 0;
    static const wxString dir = testenv::MakeTempDir("horizon");
    const wxString path = dir + wxString::Format("/h%d.txt", ++counter);
    EXPECT_TRUE(testenv::WriteBytes(path, content));
    return path;
}

std::vector<Point> Expect(std::initializer_list<Point> points)
{
    return std::vector<Point>(points);
}

// The point each case's list holds before the load.
const Point StalePoint{1, 2, "stale"};

std::vector<Point> Stale()
{
    return {StalePoint};
}

// A blank line between points brings the horizon down to 0: after 20 8, a blank line and 30 4 the
// list gets 20 0 and 30 0 in between. These two appear only when another point follows, so blank
// lines at either end add nothing. Azimuths may repeat but not go back, not even across a break,
// and there is no wrap through north: 350 followed by 10 is refused. An accepted file without
// points leaves an empty list, not the stale one.
const LoadCase Cases[] = {
    {"comments and blank lines only", "; site survey\n\n/ nothing here\n \t,\n", {}, 0},
    {"two segments", "10 5\n20 8\n\n30 4\n40 6\n",
     Expect({{10, 5, ""}, {20, 8, ""}, {20, 0, ""}, {30, 0, ""}, {30, 4, ""}, {40, 6, ""}}), 0},
    {"final blank lines are dropped", "10 5\n20 8\n\n30 4\n40 6\n\n\n",
     Expect({{10, 5, ""}, {20, 8, ""}, {20, 0, ""}, {30, 0, ""}, {30, 4, ""}, {40, 6, ""}}), 0},
    {"leading blank lines open no segment", "\n\n; header\n10 5\n20 8", Expect({{10, 5, ""}, {20, 8, ""}}), 0},
    {"several blank lines make one break", "10 5\n\n\n,,\n30 4\n",
     Expect({{10, 5, ""}, {10, 0, ""}, {30, 0, ""}, {30, 4, ""}}), 0},
    {"separators and labels",
     "45, 10.5, Tree\n50 10\n120,3\n130\t\t2.5\tShed  \n140 , 7 ,, Mast;x\n",
     Expect({{45, 10.5, "Tree"}, {50, 10, ""}, {120, 3, ""}, {130, 2.5, "Shed"}, {140, 7, "Mast;x"}}), 0},
    {"label keeps inner blanks and commas", "90, 12, Water tower, north,\n",
     Expect({{90, 12, "Water tower, north"}}), 0},
    {"equal azimuths give a vertical step", "10 0\n10 20\n20 20\n20 0\n",
     Expect({{10, 0, ""}, {10, 20, ""}, {20, 20, ""}, {20, 0, ""}}), 0},
    {"trimmed lines, CR LF and a missing last line break", "  10 5 \r\n\t20 8,\r\n\r\n30 4",
     Expect({{10, 5, ""}, {20, 8, ""}, {20, 0, ""}, {30, 0, ""}, {30, 4, ""}}), 0},
    {"exponent and signs", "1e1 -2.5\n+2e1 1E0\n", Expect({{10, -2.5, ""}, {20, 1, ""}}), 0},
    // Format errors refuse the file: the profile held stays. The line number
    // counts blank and comment lines.
    {"azimuth going back", "; survey\n350 5\n\n10 2\n20 3\n", Stale(), 4},
    {"azimuth going back after a point", "10 5\n20 6\n15 7\n", Stale(), 3},
    {"only an azimuth", "10 5\n45\n", Stale(), 2},
    {"azimuth and a comma", "10 5\n45,\n", Stale(), 2},
    {"one character after the azimuth", "10 5\n45x\n", Stale(), 2},
    {"error after a break", "10 5\n20 6\n\n; next\n5 1\n", Stale(), 5},
    {"an azimuth that is no number", "10 5\nnan 6\n", Stale(), 2},
    {"an infinite elevation after a break", "10 5\n\n20 -inf\n", Stale(), 3},
    {"error in a later segment", "10 5\n\n30 4\n25 1\n", Stale(), 4},
    {"words where the angles should be", "0, 5\nabc, def\n90, 10\n180, 12\n", Stale(), 2},
    {"an elevation that is no number", "0 5\n45 high\n", Stale(), 2},
    {"a sign and no digits", "0 5\n; next\n- 4\n", Stale(), 3},
};
} // namespace

TEST(HorizonList, LoadsTheFileFormat)
{
    for (const LoadCase& c : Cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = WriteCase(c.content);
        RecordingLog::Get().Clear();
        HorizonList list;
        list.push_back(HorizonPoint{StalePoint.azimuth, StalePoint.elevation, StalePoint.label});
        EXPECT_EQ(list.LoadFile(path), c.errorLine == 0);
        // An ASSERT, because the loop below indexes c.points by the position in the list.
        ASSERT_EQ(list.size(), c.points.size()) << RecordingLog::Get().Dump();
        size_t i = 0;
        for (const HorizonPoint& p : list)
        {
            EXPECT_DOUBLE_EQ(p.azimuth, c.points[i].azimuth) << i;
            EXPECT_DOUBLE_EQ(p.elevation, c.points[i].elevation) << i;
            EXPECT_EQ(p.label, wxString(c.points[i].label)) << i;
            ++i;
        }
        const auto& records = RecordingLog::Get().Records();
        if (c.errorLine == 0)
            EXPECT_TRUE(records.empty()) << RecordingLog::Get().Dump();
        else
        {
            // One message, the line number in its main text.
            ASSERT_EQ(records.size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(records[0].level, wxLOG_Error);
            EXPECT_EQ(records[0].text, wxString::Format("Error Reading from File:\n%s\nHorizon File format error: Line %i",
                                                        path, c.errorLine));
        }
    }
}

TEST(HorizonList, MissingFileAndFolder)
{
    const wxString dir = testenv::MakeTempDir("horizon-missing");
    // A folder given in place of a file counts as not found. Unlike a format error, this empties
    // the list.
    for (const wxString& path : {dir + "/none.txt", dir})
    {
        RecordingLog::Get().Clear();
        HorizonList list;
        list.push_back(HorizonPoint{1, 2, "stale"});
        list.LoadFile(path);
        EXPECT_TRUE(list.empty());
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n" + path));
    }
}

TEST(HorizonList, UnreadableFile)
{
    if (testenv::IsRoot())
        GTEST_SKIP() << "permissions do not apply to root";
    const wxString path = WriteCase("10 5\n");
    ASSERT_TRUE(wxFileName(path).SetPermissions(0));
    RecordingLog::Get().Clear();
    HorizonList list;
    list.LoadFile(path);
    EXPECT_TRUE(list.empty());
    // The file exists but cannot be opened, which has a message of its own, distinct from that for
    // a missing file.
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + path));
}

TEST(HorizonList, DecodesLabels)
{
    // Every byte decodes: bytes that once ended the reading early without a
    // word (a profile kept 2 of its 3 points) give all the points.
    const auto utf16 = [](const std::string& ascii, const std::string& rawTail) {
        // Byte-order mark, encoded text, then raw bytes that are not encoded, so a text can end in
        // half a character.
        return "\xFF\xFE" + testenv::Utf16LE(ascii) + rawTail;
    };
    struct Case
    {
        const char* name;
        std::string content;
        size_t points;
        double lastAzimuth, lastElevation;
        wxString lastLabel;
    };
    SetTextEncodingFallback();
    // Literals are split after a byte-order mark because a hex escape takes in every hex digit
    // that follows: \xBF10 would be one escape. The length of 2 keeps the zero byte of the lone
    // surrogate, where a plain literal would end. A cut-off sequence at the end becomes U+FFFD in
    // the label, and the point it belongs to is still kept.
    const Case cases[] = {
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" "10 5 B\xC3\xA4ume\n", 1, 10, 5, wxString::FromUTF8("B\xC3\xA4ume")},
        {"Windows-1252", "10 5 B\xE4ume\n", 1, 10, 5, wxString::FromUTF8("B\xC3\xA4ume")},
        {"UTF-16 little-endian", utf16("10 5 x\n", ""), 1, 10, 5, "x"},
        {"Windows-1252 undefined byte", "10 5\n20 6\n30 7 A\x81", 3, 30, 7, wxString(L"A\x0081")},
        {"UTF-8 with a byte-order mark and a bad byte", "\xEF\xBB\xBF" "10 5\n20 6\n30 7 A\xC3", 3, 30, 7,
         wxString(L"A\xFFFD")},
        {"UTF-16 with a lone surrogate", utf16("10 5\n20 6\n30 7 A", std::string("\x00\xD8", 2)), 3, 30, 7,
         wxString(L"A\xFFFD")},
        {"UTF-16 with an odd last byte", utf16("10 5\n20 6\n30 7 A", "B"), 3, 30, 7, wxString(L"A\xFFFD")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingLog::Get().Clear();
        HorizonList list;
        list.LoadFile(WriteCase(c.content));
        ASSERT_EQ(list.size(), c.points);
        EXPECT_EQ(list.back().azimuth, c.lastAzimuth);
        EXPECT_EQ(list.back().elevation, c.lastElevation);
        EXPECT_EQ(list.back().label, c.lastLabel);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST(HorizonList, AReadErrorIsReported)
{
    // The start of a process's own memory map cannot be read.
    RecordingLog::Get().Clear();
    HorizonList list;
    // The path opens and fails only on reading, so the third kind of message is reached, not one
    // about finding or opening.
    list.LoadFile("/proc/self/mem");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n/proc/self/mem"))
        << RecordingLog::Get().Dump();
}

TEST(HorizonList, DecimalPointWhateverTheLocale)
{
    const wxString path = WriteCase("45.5, 10.25, Roof\n");
    // A null locale only asks for the current one. The name is copied, because the next setlocale
    // call may overwrite the buffer the pointer leads to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    HorizonList list;
    // In this locale a comma is the decimal mark, so number parsing that follows the locale would
    // stop at 45 and lose the .5.
    list.LoadFile(path);
    // Restored before the first ASSERT, because a failing one leaves the test at once and later
    // tests would run in the German locale.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().azimuth, 45.5);
    EXPECT_EQ(list.front().elevation, 10.25);
    EXPECT_EQ(list.front().label, "Roof");
}

TEST(HorizonList, DialogStrings)
{
    // Descriptions and patterns alternate between the bars, so an added file type needs both
    // parts.
    EXPECT_EQ(HorizonList::OpenWildcard, "All Recognised Files|*.txt;*.csv|Text Files (*.txt)|*.txt|Comma Separated "
                                         "(*.csv)|*.csv|All Files (*.*)|*||");
    EXPECT_EQ(HorizonList::DefaultExt, "txt");
    EXPECT_EQ(HorizonList::OpenTitle, "Choose Horizon Input File...");
}
