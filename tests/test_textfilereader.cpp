// Line reading with automatic decoding, for every text reader of the program.
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/txtstrm.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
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

TEST_F(TextFileReaderTest, EveryByteDecodesAndTheReadingReachesTheEnd)
{
    const struct
    {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"Windows-1252 undefined bytes", "a\x81\nb\x9D", {"a\xC2\x81", "b\xC2\x9D"}},
        {"UTF-8 byte-order mark and a bad byte", "\xEF\xBB\xBF" "a\xFF\nb", {"a\xEF\xBF\xBD", "b"}},
        {"UTF-16 lone surrogate", std::string("\xFF\xFE" "a\0\x00\xD8\n\0b\0", 10), {"a\xEF\xBF\xBD", "b"}},
        {"UTF-16 odd last byte", std::string("\xFF\xFE" "a\0\n\0b", 7), {"a", "\xEF\xBF\xBD"}},
        {"a NUL is a character", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases)
    {
        bool error = true;
        EXPECT_EQ(ReadAll(Write(c.bytes), &error), c.lines) << c.what;
        EXPECT_FALSE(error) << c.what;
    }
}

TEST_F(TextFileReaderTest, ALineBreakSplitBetweenBlocksIsOne)
{
    // A file with a byte-order mark is decoded 64 KiB at a time: a carriage
    // return that ends one block and the line feed that starts the next are
    // one line break (65532 = 65536 - 3 - 1), and a character cut between
    // blocks is whole (65530).
    for (std::size_t before : {65532u, 65530u})
    {
        const std::string first(before, 'x');
        const Lines lines = ReadAll(Write("\xEF\xBB\xBF" + first + "\r\n\xE2\x82\xAC\r\rz"));
        ASSERT_EQ(lines.size(), 4u) << before;
        EXPECT_EQ(lines[0], first);
        EXPECT_EQ(lines[1], "\xE2\x82\xAC");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "z");
    }
}

TEST_F(TextFileReaderTest, ALargeFileIsUtf8OnlyWhenAllOfItIs)
{
    // Larger than what is kept in memory while the encoding is found.
    const std::string line = std::string(99, 'a') + "\n";
    std::string body;
    for (int i = 0; i < 50000; ++i)
        body += line;
    for (bool badAtTheEnd : {false, true})
    {
        const std::string bytes = "Z\xC3\xBCrich\n" + body + (badAtTheEnd ? "\xFC" : "end");
        const wxString path = Write(bytes);
        TextFileReader reader(path);
        ASSERT_TRUE(reader.IsOpened());
        EXPECT_EQ(reader.GetEncoding(),
                  badAtTheEnd ? TextDecoder::Encoding::Windows1252 : TextDecoder::Encoding::UTF8);
        wxString text;
        ASSERT_TRUE(reader.ReadLine(text));
        EXPECT_EQ(text.utf8_string(), badAtTheEnd ? "Z\xC3\x83\xC2\xBCrich" : "Z\xC3\xBCrich");
        int count = 0;
        wxString last;
        while (reader.ReadLine(text))
        {
            ++count;
            last = text;
        }
        EXPECT_EQ(count, 50001);
        EXPECT_EQ(last.utf8_string(), badAtTheEnd ? "\xC3\xBC" : "end");
        EXPECT_FALSE(reader.HadReadError());
    }
}

TEST_F(TextFileReaderTest, CharactersOneByOne)
{
    TextFileReader reader(Write("\xEF\xBB\xBF" "a\r\n\xE2\x82\xAC\xFF"));
    std::wstring text;
    wxChar c = 0;
    while (reader.ReadChar(c))
        text += c;
    EXPECT_EQ(text, std::wstring(L"a\r\n\x20AC\xFFFD"));
    EXPECT_FALSE(reader.ReadChar(c));
    EXPECT_FALSE(reader.HadReadError());
}

namespace
{
// A line of n characters "x" between two short lines, in an encoding; the
// file for the line-length tests.
struct LongLineCase
{
    const char* what;
    const char* name; // the cases' names in the test list
    std::string (*encode)(const std::string& ascii);
};

std::string AsUtf8(const std::string& ascii)
{
    return ascii;
}

std::string AsUtf8WithMark(const std::string& ascii)
{
    return "\xEF\xBB\xBF" + ascii;
}

// Not valid UTF-8 from its first byte on: read as Windows-1252.
std::string AsWindows1252(const std::string& ascii)
{
    return "\xFC" + ascii;
}

std::string AsUtf16WithMark(const std::string& ascii)
{
    return "\xFF\xFE" + testenv::Utf16LE(ascii);
}

const LongLineCase LongLineCases[] = {
    {"UTF-8", "Utf8", AsUtf8},
    {"UTF-8 with byte-order mark", "Utf8WithMark", AsUtf8WithMark},
    {"Windows-1252", "Windows1252", AsWindows1252},
    {"UTF-16 with byte-order mark", "Utf16WithMark", AsUtf16WithMark},
};

void PrintTo(const LongLineCase& c, std::ostream* out)
{
    *out << c.what;
}

// The lengths around the bound, and their names in the test list.
const std::size_t AroundTheBound[] = {TextFileReader::MaxLineLength, TextFileReader::MaxLineLength + 1};

std::string LengthName(std::size_t length)
{
    return length > TextFileReader::MaxLineLength ? "OneOverTheBound" : "TheBound";
}

// The heavy cases one by one, so that they can run at once (each is a test
// of its own in the test list).
template <typename Case>
class TextFileReaderCase : public TextFileReaderTest, public testing::WithParamInterface<Case>
{
};

using LongLineOfEveryEncoding = TextFileReaderCase<std::tuple<LongLineCase, std::size_t>>;

std::string LongLineName(const testing::TestParamInfo<LongLineOfEveryEncoding::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + LengthName(std::get<1>(info.param));
}
} // namespace

TEST_P(LongLineOfEveryEncoding, ALineLongerThanTheBoundEndsTheReadingAsAReadError)
{
    const std::size_t bound = TextFileReader::MaxLineLength;
    EXPECT_EQ(bound, 16u * 1024 * 1024);
    const LongLineCase& c = std::get<0>(GetParam());
    const std::size_t length = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(c.what) + ", a line of " + std::to_string(length));
    const wxString path = Write(c.encode("first\r" + std::string(length, 'x') + "\r\nlast\n"));
    TextFileReader reader(path);
    ASSERT_TRUE(reader.IsOpened());
    wxString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_TRUE(line.EndsWith("first")) << line;
    const bool fits = length <= bound;
    EXPECT_EQ(reader.ReadLine(line), fits);
    EXPECT_EQ(line.length(), fits ? length : 0u);
    EXPECT_EQ(line.find_first_not_of('x'), wxString::npos);
    EXPECT_EQ(reader.ReadLine(line), fits);
    EXPECT_EQ(line, fits ? "last" : "");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(reader.HadReadError(), !fits);
    EXPECT_EQ(reader.LineTooLong(), !fits);
    ASSERT_TRUE(wxRemoveFile(path));
}

INSTANTIATE_TEST_SUITE_P(Encodings, LongLineOfEveryEncoding,
                         testing::Combine(testing::ValuesIn(LongLineCases), testing::ValuesIn(AroundTheBound)),
                         LongLineName);

namespace
{
// A file far longer than a line may be, without a line break where the
// bound is reached.
struct UnbrokenCase
{
    const char* what;
    const char* name;
    std::string (*bytes)(std::size_t size);
};

std::string Zeros(std::size_t size)
{
    return std::string(size, '\0');
}

std::string InvalidUtf8(std::size_t size)
{
    return std::string(size, '\xFF');
}

std::string AfterALine(std::size_t size)
{
    return "a line\n" + std::string(size, 'y');
}

const UnbrokenCase UnbrokenCases[] = {
    {"zeros", "Zeros", Zeros},
    {"invalid UTF-8", "InvalidUtf8", InvalidUtf8},
    {"after a line", "AfterALine", AfterALine},
};

void PrintTo(const UnbrokenCase& c, std::ostream* out)
{
    *out << c.what;
}

using UnbrokenFile = TextFileReaderCase<UnbrokenCase>;

using LongLineOfWideCharacters = TextFileReaderCase<std::tuple<std::size_t, std::size_t>>;

std::string WideLineName(const testing::TestParamInfo<LongLineOfWideCharacters::ParamType>& info)
{
    return "After" + std::to_string(std::get<0>(info.param)) + "Ascii_" + LengthName(std::get<1>(info.param));
}
} // namespace

TEST_P(UnbrokenFile, AFileWithoutLineBreaksIsRefusedOnceTheBoundIsRead)
{
    // Zeros, invalid UTF-8 and a last line without a line break: each far
    // longer than a line may be.
    const std::size_t size = TextFileReader::MaxLineLength + 4 * 1024 * 1024;
    const UnbrokenCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes(size);
    const wxString path = Write(bytes);
    std::vector<std::string> lines;
    {
        TextFileReader reader(path);
        wxString line;
        while (reader.ReadLine(line))
            lines.push_back(line.utf8_string());
        EXPECT_TRUE(reader.HadReadError());
        EXPECT_TRUE(reader.LineTooLong());
    }
    EXPECT_EQ(lines.size(), bytes[0] == 'a' ? 1u : 0u);
    ASSERT_TRUE(wxRemoveFile(path));
}

INSTANTIATE_TEST_SUITE_P(Files, UnbrokenFile, testing::ValuesIn(UnbrokenCases),
                         [](const testing::TestParamInfo<UnbrokenCase>& info) { return info.param.name; });

TEST_P(LongLineOfWideCharacters, TheCharactersOfALongLineAreCountedExactlyWhenTheEncodingIsChosen)
{
    // A line of two- and three-byte characters after a few ASCII ones (so
    // that the characters fall across every place in a word of eight bytes),
    // then a byte that is not UTF-8. A line of exactly the bound is followed
    // to that byte: the file is Windows-1252, where the line has more than
    // the bound of characters. One character more ends the reading at the
    // line: the text read is UTF-8, and the line is too long in it too.
    const std::size_t bound = TextFileReader::MaxLineLength;
    const std::size_t ascii = std::get<0>(GetParam());
    const std::size_t chars = std::get<1>(GetParam());
    SCOPED_TRACE(std::to_string(ascii) + " ASCII characters first, a line of " + std::to_string(chars));
    std::string line(ascii, 'a');
    line.reserve(3 * chars);
    for (std::size_t k = ascii; k < chars; ++k)
        line += k % 3 == 0 ? "\xE2\x82\xAC" : "\xC3\xBC"; // euro sign, u with diaeresis
    const wxString path = Write("first\n" + line + "\n\xFC\n");
    TextFileReader reader(path);
    wxString read;
    ASSERT_TRUE(reader.ReadLine(read));
    EXPECT_EQ(read, "first");
    EXPECT_EQ(reader.GetEncoding(),
              chars == bound ? TextDecoder::Encoding::Windows1252 : TextDecoder::Encoding::UTF8);
    EXPECT_FALSE(reader.ReadLine(read));
    EXPECT_TRUE(reader.LineTooLong());
    ASSERT_TRUE(wxRemoveFile(path));
}

INSTANTIATE_TEST_SUITE_P(Lines, LongLineOfWideCharacters,
                         testing::Combine(testing::Values(std::size_t{0}, std::size_t{3}, std::size_t{7}),
                                          testing::ValuesIn(AroundTheBound)),
                         WideLineName);

TEST_F(TextFileReaderTest, LineByLineTheEncodingIsChosenFromTheTextBeforeALineTooLong)
{
    // Valid UTF-8 up to a line too long to read, a byte that is not UTF-8
    // after it: read line by line, the reading ends at the long line, so the
    // text read is UTF-8; read as characters, the whole file counts.
    const std::string bytes =
        "Z\xC3\xBCrich\n" + std::string(TextFileReader::MaxLineLength + 1, 'x') + "\n\xFC\n";
    const wxString path = Write(bytes);
    {
        TextFileReader reader(path);
        wxString line;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line.utf8_string(), "Z\xC3\xBCrich");
        EXPECT_EQ(reader.GetEncoding(), TextDecoder::Encoding::UTF8);
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_TRUE(reader.LineTooLong());
    }
    {
        TextFileReader reader(path);
        EXPECT_EQ(reader.GetEncoding(), TextDecoder::Encoding::Windows1252);
        std::wstring start;
        wxChar c = 0;
        while (start.size() < 7 && reader.ReadChar(c))
            start += c;
        EXPECT_EQ(start, std::wstring(L"Z\x00C3\x00BCrich"));
        std::size_t count = start.size();
        while (reader.ReadChar(c))
            ++count;
        EXPECT_EQ(count, bytes.size()); // every byte a character
        EXPECT_FALSE(reader.HadReadError());
        EXPECT_FALSE(reader.LineTooLong());
    }
    ASSERT_TRUE(wxRemoveFile(path));
}
