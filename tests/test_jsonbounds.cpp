// GeoJSON files are read in memory bounded by a small multiple of their
// size: a string or number longer than wxJSONFile::MaxTokenBytes is a parse
// error, and a value tree that would take more than wxJSONFile::MaxTreeBytes
// is refused as a read error, however the file's text lays it out.
#include "MapList.h"
#include "TextFileReader.h"
#include "wxJSONFile.h"
#include "zwxFileCommon.h"

#include "ChildProcess.h"
#include "LargeFiles.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <functional>
#include <string>

namespace
{
// What a load of the map says: whether it loaded, how many
// points it holds, then every record logged.
std::string LoadMap(const wxString& path)
{
    RecordingLog::Get().Clear();
    MapList list;
    const bool loaded = list.LoadFile(path);
    return std::string(loaded ? "loaded " : "refused ") + std::to_string(list.size()) + "\n" +
           RecordingLog::Get().Dump();
}

std::string Error(const std::string& text)
{
    return "[" + std::to_string(wxLOG_Error) + "] " + text + "\n";
}

std::string NotWellFormed(const std::string& reason)
{
    return Error(reason) + Error("ERROR: the JSON document is not well-formed");
}

class JSONBounds : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTextEncodingFallback();
        RecordingLog::Get().Clear();
    }
};
} // namespace

TEST_F(JSONBounds, AStringOrNumberLongerThanTheBoundIsAParseErrorWhereItStarts)
{
    const size_t most = wxJSONFile::MaxTokenBytes;
    // The label's string (quotes included), its pieces joined, and the
    // number of a position, each as long as it may be, then one byte longer.
    const auto label = [](size_t bytes) {
        return "{\"type\":\"Point\",\"coordinates\":[151.2,-33.5],\n  \"name\":\"" + std::string(bytes - 2, 'a') +
               "\"}";
    };
    const auto pieces = [](size_t bytes) {
        return "{\"type\":\"Point\",\"coordinates\":[151.2,-33.5],\n  \"name\":\"" + std::string(bytes / 2, 'a') +
               "\" /* two */ \"" + std::string(bytes - bytes / 2 - 3, 'b') + "\"}";
    };
    const auto number = [](size_t bytes) {
        return "{\"type\":\"Point\",\n  \"coordinates\":[151." + std::string(bytes - 4, '1') + ",-33.5]}";
    };
    const struct
    {
        const char* what;
        std::function<std::string(size_t)> text;
        const char* reason;
    } cases[] = {
        {"string", label, "JSON parse error at line 2, column 10: a string longer than 1048576 bytes."},
        {"joined string", pieces, "JSON parse error at line 2, column 10: a string longer than 1048576 bytes."},
        {"number", number, "JSON parse error at line 2, column 18: a number longer than 1048576 bytes."},
    };
    const wxString path = testenv::MakeTempDir("token") + "/long.geojson";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testenv::WriteBytes(path, c.text(most)));
        EXPECT_EQ(LoadMap(path), "loaded 2\n");
        ASSERT_TRUE(testenv::WriteBytes(path, c.text(most + 1)));
        EXPECT_EQ(LoadMap(path), "refused 0\n" + NotWellFormed(c.reason));
    }
}

TEST_F(JSONBounds, ANumberOfTensOfMegabytesIsRefusedInLittleMoreMemoryThanTheFile)
{
    const std::string text = "[" + std::string(64 * 1024 * 1024, '1') + "]";
    const wxString path = testenv::MakeTempDir("number") + "/number.geojson";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] { return LoadMap(path); });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report,
              "refused 0\n" + NotWellFormed("JSON parse error at line 1, column 2: a number longer than 1048576 bytes."));
    // The file's bytes are held while they are checked; the parser took
    // twelve times the number's length.
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 2 * 64 * 1024);
}

TEST_F(JSONBounds, AValueTreeLargerThanTheBoundIsRefusedAsAReadError)
{
    // One line of three million positions (42 MB): its tree alone would take
    // 300 MB, then its points 150 MB more.
    const std::string text =
        "{\"type\":\"LineString\",\"coordinates\":[" + testenv::Repeated("[151.2,-33.5],", 3000000) + "[1,2]]}";
    const wxString path = testenv::MakeTempDir("tree") + "/line.geojson";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] { return LoadMap(path); });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "refused 0\n" + Error("Error Reading from File:\n" + path.utf8_string()));
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 320 * 1024);
}

TEST_F(JSONBounds, AFileLeftOpenAtItsEndIsClosedThereWithoutACopyOfIt)
{
    // 100 MB of blanks inside an array the file never closes.
    const std::string text =
        "{\"type\":\"Point\",\"coordinates\":[151.2,-33.5],\"notes\":[" + std::string(100 * 1024 * 1024, ' ');
    const wxString path = testenv::MakeTempDir("open") + "/open.geojson";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] { return LoadMap(path); });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "loaded 2\n");
    // The file's bytes once, not twice (the parser's own record of the run
    // of blanks it passes over takes about as much again). Under the address
    // sanitizer the growth is that of the bytes allocated, which count the
    // whole of the record's new block when it doubles from 64 to 128 MiB,
    // not only the half written to at once: 292 MiB (a second copy of the
    // file makes it 392).
    const long mostKiB = testenv::UnderAddressSanitizer() ? 320 * 1024 : 280 * 1024;
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, mostKiB);
}

TEST_F(JSONBounds, ElementsHandedOverFreeTheirShareOfTheBound)
{
    // A collection whose features together would pass the bound loads: each
    // feature's tree goes once its points are made.
    std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
    const std::string feature = "{\"type\":\"Feature\",\"properties\":{\"tags\":[" +
                                testenv::Repeated("1,", 2000) +
                                "1]},\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.2,-33.5]}}";
    // Each feature's tree takes some 70 kB.
    for (int i = 0; i < 5000; ++i)
        text += (i ? "," : "") + feature;
    text += "]}";
    const wxString path = testenv::MakeTempDir("features") + "/places.geojson";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    EXPECT_EQ(LoadMap(path), "loaded 10000\n");
}
