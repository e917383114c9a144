// Line reading with automatic decoding, for every text reader of the program.
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/txtstrm.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> ReadAll(const wxString& path, bool* error = nullptr)
{
    TextFileReader reader(path);
    EXPECT_TRUE(reader.IsOpened()) << path;
    std::vector<std::string> lines;
    wxString line;
    while (reader.ReadLine(line))
        lines.push_back(line.utf8_string());
    EXPECT_FALSE(reader.ReadLine(line)) << "no line after the end";
    EXPECT_TRUE(line.empty());
    if (error)
        *error = reader.HadReadError();
    return lines;
}

class TextFileReaderTest : public testing::Test
{
protected:
    void SetUp() override { SetTextEncodingFallback(); }

    wxString Write(const std::string& bytes)
    {
        const wxString path = testenv::MakeTempDir("txt") + "/f.txt";
        EXPECT_TRUE(testenv::WriteBytes(path, bytes));
        return path;
    }
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(TextFileReaderTest, SplitsLinesAtEveryKindOfLineBreak)
{
    struct Case
    {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo\rthree", {"one", "two", "three"}},
        {"a\n\nb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {" \t padded \t \n", {" \t padded \t "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(Write(c.bytes)), c.lines) << testing::PrintToString(c.bytes);
}

TEST_F(TextFileReaderTest, DecodesByByteOrderMarkUtf8OrWindows1252)
{
    const std::string zurich = "Z\xC3\xBCrich"; // "Zürich" in UTF-8
    struct Case
    {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBFZ\xC3\xBCrich\nx", {zurich, "x"}},
        {"UTF-8 without BOM", "Z\xC3\xBCrich\r\n\xE2\x82\xAC", {zurich, "\xE2\x82\xAC"}},
        {"UTF-16LE", std::string("\xFF\xFEZ\0\xFC\0r\0i\0c\0h\0\n\0y\0", 18), {zurich, "y"}},
        {"UTF-16BE", std::string("\xFE\xFF\0Z\0\xFC\0r\0i\0c\0h", 14), {zurich}},
        {"UTF-32LE", std::string("\xFF\xFE\0\0Z\0\0\0\xFC\0\0\0", 12), {"Z\xC3\xBC"}},
        // Not valid UTF-8: Windows-1252 (0x80 is the euro sign, 0x93/0x94
        // curly quotes, 0xFC u-umlaut).
        {"Windows-1252", "Z\xFCrich\n\x80 5\r\n\x93q\x94", {zurich, "\xE2\x82\xAC 5", "\xE2\x80\x9Cq\xE2\x80\x9D"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(Write(c.bytes)), c.lines) << c.what;
}

TEST_F(TextFileReaderTest, MissingFilesAndFoldersDoNotOpenAndLogNothing)
{
    const wxString dir = testenv::MakeTempDir("none");
    RecordingLog::Get().Clear();
    for (const wxString& path : {dir + "/missing.tle", dir, wxString()})
    {
        TextFileReader reader(path);
        EXPECT_FALSE(reader.IsOpened()) << path;
        wxString line = "x";
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_TRUE(line.empty());
    }
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(TextFileReaderTest, TellsAReadErrorFromTheEnd)
{
    bool error = true;
    ReadAll(Write("a\nb\n"), &error);
    EXPECT_FALSE(error);

    // Reading the start of a process's own memory map fails with an I/O error.
    TextFileReader reader("/proc/self/mem");
    if (!reader.IsOpened())
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    RecordingLog::Get().Clear();
    wxString line;
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.HadReadError());
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(TextFileReaderTest, ServesTheTagScannerThroughItsStream)
{
    TextFileReader reader(Write("<kml>\n  <Placemark>\n<name>A &amp; B</name>"));
    ASSERT_TRUE(reader.IsOpened());
    wxString buffer, tag;
    bool atEnd = false;
    ASSERT_TRUE(ReadNextTag(buffer, tag, reader.Stream(), atEnd));
    EXPECT_EQ(tag, "<kml>");
    EXPECT_TRUE(SkipToText(buffer, reader.Stream(), "<name>"));
    EXPECT_EQ(buffer, "<name>A &amp; B</name>");
}
