// A file that another program keeps writing to while it is read (a log that
// grows, `yes >> file`) is read as far as it reached when it was opened: the
// readers end, and hold what was there then.
#include "TagLineReader.h"
#include "TextFileReader.h"
#include "wxJSONFile.h"

#include "LargeFiles.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/ffile.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace
{
bool Append(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "ab");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// Every line of the reader.
std::vector<std::string> Lines(TextFileReader& reader)
{
    std::vector<std::string> lines;
    wxString line;
    while (reader.ReadLine(line))
        lines.push_back(line.utf8_string());
    return lines;
}

std::vector<std::string> Pieces(TagLineReader& reader)
{
    std::vector<std::string> pieces;
    while (!reader.Eof())
    {
        wxString piece;
        reader.Refill(piece);
        pieces.push_back(piece.utf8_string());
    }
    return pieces;
}

// A memory stream that says it is shorter than it is, as a file says what
// size it has when it is opened and then grows.
// The stream reads the bytes where they are: they must outlive it.
class GrowingStream : public wxMemoryInputStream
{
public:
    GrowingStream(const std::string& bytes, size_t sizeAtOpen)
        : wxMemoryInputStream(bytes.data(), bytes.size()), m_sizeAtOpen(sizeAtOpen)
    {
    }
    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_sizeAtOpen); }

private:
    size_t m_sizeAtOpen;
};
} // namespace

TEST(GrowingFiles, TheTextReaderEndsWhereTheFileEndedWhenItWasOpened)
{
    // A file read in one go, one read block by block, and one larger than
    // the text kept while its encoding is checked (read twice).
    for (const size_t lines : {10u, 100000u, 3000000u})
    {
        SCOPED_TRACE(lines);
        const wxString path = testenv::MakeTempDir("grow") + "/lines.txt";
        ASSERT_TRUE(testenv::WriteBytes(path, testenv::Repeated("a\n", lines)));
        TextFileReader reader(path);
        ASSERT_TRUE(reader.IsOpened());
        EXPECT_EQ(reader.SizeAtOpen(), 2 * lines);
        ASSERT_TRUE(Append(path, testenv::Repeated("grown\n", 100000)));
        const std::vector<std::string> read = Lines(reader);
        EXPECT_FALSE(reader.HadReadError());
        EXPECT_EQ(read.size(), lines);
        EXPECT_EQ(read.back(), "a");
    }
}

TEST(GrowingFiles, AFileThatWasEmptyWhenOpenedIsReadAsEmpty)
{
    const wxString path = testenv::MakeTempDir("grow") + "/empty.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, ""));
    TextFileReader reader(path);
    ASSERT_TRUE(reader.IsOpened());
    ASSERT_TRUE(Append(path, "grown\n"));
    EXPECT_TRUE(Lines(reader).empty());
    EXPECT_FALSE(reader.HadReadError());
}

TEST(GrowingFiles, TheTagReaderEndsWhereTheFileEndedWhenItWasFirstOpened)
{
    const std::string text = "<gpx>\n" + testenv::Repeated("<wpt lat=\"1\" lon=\"2\"></wpt>\n", 20000);
    const wxString folder = testenv::MakeTempDir("grow");
    const wxString path = folder + "/points.gpx";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    ASSERT_TRUE(testenv::WriteBytes(folder + "/copy.gpx", text));
    TagLineReader copy(folder + "/copy.gpx");
    const std::vector<std::string> pieces = Pieces(copy);
    ASSERT_GT(pieces.size(), 20000u);
    // Not rewindable: Rewind opens the file again.
    TagLineReader reader(path);
    ASSERT_TRUE(reader.IsOpened());
    ASSERT_TRUE(Append(path, testenv::Repeated("<wpt lat=\"3\" lon=\"4\"></wpt>\n", 1000)));
    EXPECT_EQ(Pieces(reader), pieces);

    ASSERT_TRUE(Append(path, testenv::Repeated("<wpt lat=\"5\" lon=\"6\"></wpt>\n", 1000)));
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(Pieces(reader), pieces);
    EXPECT_FALSE(reader.HadReadError());
}

TEST(GrowingFiles, AJSONDocumentIsReadNoFurtherThanTheLengthOfItsStream)
{
    RecordingLog::Get().Clear();
    const std::string document = "{\"type\":\"Point\",\"coordinates\":[151.2,-33.5]}";
    const std::string grown = document + ",{\"type\":\"Point\"}";
    GrowingStream stream(grown, document.size());
    nlohmann::json value;
    EXPECT_TRUE(wxJSONFile::LoadFromFile(stream, value));
    EXPECT_EQ(value.dump(), "{\"coordinates\":[151.2,-33.5],\"type\":\"Point\"}");
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}
