// Every reader of a named file ends quickly in bounded memory whatever it is
// given: a file of two gigabytes without a line break (a sparse file, a disk
// image) is refused with the read-error message, and a file whose honest
// content needs more memory than is left is refused the same way instead of
// ending the program; real files far larger than any user's still load.
#include "HorizonList.h"
#include "MapList.h"
#include "TLEList.h"
#include "TextFileReader.h"
#include "wxJSONFile.h"
#include "zwxFileCommon.h"

#include "ChildProcess.h"
#include "LargeFiles.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cstdio>
#include <functional>
#include <string>

namespace
{
struct Reader
{
    const char* what;
    const char* fileName;
    // Loads the file with the program's reader; true when it loaded nothing
    // and left what was loaded before as it was.
    std::function<bool(const wxString& path)> refuses;
};

bool MapRefuses(const wxString& path)
{
    MapList list;
    return !list.LoadFile(path) && list.empty();
}

const Reader Readers[] = {
    {"element sets", "sets.tle",
     [](const wxString& path) {
         TLEList list;
         return !list.LoadFile(path) && list.empty() && list.fileName.empty();
     }},
    {"horizon profile", "horizon.txt",
     [](const wxString& path) {
         HorizonList profile;
         profile.push_back(HorizonPoint{10, 5, "loaded before"});
         return !profile.LoadFile(path) && profile.size() == 1 && profile.front().label == "loaded before";
     }},
    {"maplist text", "places.txt", MapRefuses},
    {"maplist CSV", "places.csv", MapRefuses},
    {"AMG grid list", "grid.amg", MapRefuses},
    {"GPX", "track.gpx", MapRefuses},
    {"KML", "map.kml", MapRefuses},
    {"GeoJSON", "map.geojson", MapRefuses},
};

const Reader& ReaderFor(const std::string& what)
{
    for (const Reader& reader : Readers)
        if (what == reader.what)
            return reader;
    ADD_FAILURE() << "no reader " << what;
    return Readers[0];
}

// What the child says after loading the file: whether the reader refused it
// as asked, then every record logged.
std::string LoadInChild(const Reader& reader, const wxString& path)
{
    RecordingLog::Get().Clear();
    const bool refused = reader.refuses(path);
    return std::string(refused ? "refused" : "loaded") + "\n" + RecordingLog::Get().Dump();
}

std::string RefusedAsAReadError(const wxString& path)
{
    return "refused\n[" + std::to_string(wxLOG_Error) + "] Error Reading from File:\n" + path.utf8_string() + "\n";
}

class ReaderBounds : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTextEncodingFallback();
        RecordingLog::Get().Clear();
    }
};
} // namespace

TEST_F(ReaderBounds, TwoGigabytesOfZerosAreRefusedWithinSecondsInLittleMemory)
{
    const long long size = 2LL * 1024 * 1024 * 1024;
    for (const Reader& reader : Readers)
    {
        SCOPED_TRACE(reader.what);
        const wxString path = testenv::MakeTempDir("zeros") + "/" + reader.fileName;
        ASSERT_TRUE(testenv::MakeSparseFile(path.utf8_string(), size));
        const testenv::ChildOutcome outcome = testenv::RunInChild([&] { return LoadInChild(reader, path); });
        ASSERT_TRUE(wxRemoveFile(path));
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.report, RefusedAsAReadError(path));
        EXPECT_LT(outcome.seconds, 30.0);
        EXPECT_LT(outcome.maxResidentKiB, 400 * 1024);
    }
}

TEST_F(ReaderBounds, AFileThatNeedsMoreMemoryThanIsLeftIsRefusedAndTheProgramGoesOn)
{
    if (testenv::UnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
    // Each file's content is ordinary, only too much for the 32 MB the child
    // may still map: 100,000 element sets, a profile of a million points, a
    // maplist of 2,700 range circles of 363 points each (from 50 kB of
    // text) and a GeoJSON MultiPoint of 700,000 positions.
    std::string horizon;
    for (int i = 0; i < 1000000; ++i)
        horizon += std::to_string(i / 3000) + " 5\n";
    std::string circles = "R 10\n";
    for (int i = 0; i < 2700; ++i)
        circles += "-33." + std::to_string(i) + ",151.0,Site\n";
    std::string positions = "{\"type\":\"MultiPoint\",\"coordinates\":[";
    for (int i = 0; i < 700000; ++i)
        positions += std::string(i ? "," : "") + "[151." + std::to_string(i) + ",-33.5]";
    positions += "]}";
    const struct
    {
        const char* reader;
        std::string text;
    } cases[] = {
        {"element sets", testenv::ElementSetsText(100000)},
        {"horizon profile", horizon},
        {"maplist text", circles},
        {"GeoJSON", positions},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reader);
        const Reader& reader = ReaderFor(c.reader);
        const wxString path = testenv::MakeTempDir("memory") + "/" + reader.fileName;
        ASSERT_TRUE(testenv::WriteBytes(path, c.text));
        // The same file loads where memory is left.
        const testenv::ChildOutcome unlimited = testenv::RunInChild([&] { return LoadInChild(reader, path); });
        EXPECT_TRUE(unlimited.exited);
        EXPECT_EQ(unlimited.report.substr(0, 7), "loaded\n");
        const testenv::ChildOutcome limited =
            testenv::RunInChild([&] { return LoadInChild(reader, path); }, 32 * 1024 * 1024);
        EXPECT_TRUE(limited.exited);
        EXPECT_EQ(limited.report, RefusedAsAReadError(path));
        ASSERT_TRUE(wxRemoveFile(path));
    }
}

TEST_F(ReaderBounds, AHundredThousandElementSetsAndFiftyThousandPlacesStillLoad)
{
    const wxString folder = testenv::MakeTempDir("large");
    const std::string sets = testenv::ElementSetsText(100000);
    EXPECT_GT(sets.size(), 14u * 1000 * 1000);
    ASSERT_TRUE(testenv::WriteBytes(folder + "/sets.tle", sets));
    TLEList list;
    ASSERT_TRUE(list.LoadFile(folder + "/sets.tle"));
    EXPECT_EQ(list.size(), 100000u);
    EXPECT_EQ(list.front().name, "SAT 0");
    EXPECT_EQ(list.back().name, "SAT 99999");

    ASSERT_TRUE(testenv::WriteBytes(folder + "/places.geojson", testenv::PlacesGeoJSONText(50000)));
    MapList places;
    ASSERT_TRUE(places.LoadFile(folder + "/places.geojson"));
    EXPECT_EQ(places.size(), 100000u); // each place and its terminator
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(ReaderBounds, AGeoJSONFileLargerThanADocumentMayBeIsRefusedBeforeItIsRead)
{
    const wxString path = testenv::MakeTempDir("json") + "/big.geojson";
    for (long long size : {static_cast<long long>(wxJSONFile::MaxBytes) + 1, 1LL << 40})
    {
        SCOPED_TRACE(size);
        ASSERT_TRUE(testenv::MakeSparseFile(path.utf8_string(), size));
        const testenv::ChildOutcome outcome =
            testenv::RunInChild([&] { return LoadInChild(ReaderFor("GeoJSON"), path); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.report, RefusedAsAReadError(path));
        EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 16 * 1024);
    }
    ASSERT_TRUE(wxRemoveFile(path));
}
