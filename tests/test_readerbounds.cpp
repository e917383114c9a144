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
#include <ostream>
#include <string>

namespace
{
struct Reader
{
    const char* what;
    const char* name; // the cases' names in the test list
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
    {"element sets", "ElementSets", "sets.tle",
     [](const wxString& path) {
         TLEList list;
         return !list.LoadFile(path) && list.empty() && list.fileName.empty();
     }},
    {"horizon profile", "HorizonProfile", "horizon.txt",
     [](const wxString& path) {
         HorizonList profile;
         profile.push_back(HorizonPoint{10, 5, "loaded before"});
         return !profile.LoadFile(path) && profile.size() == 1 && profile.front().label == "loaded before";
     }},
    {"maplist text", "MaplistText", "places.txt", MapRefuses},
    {"maplist CSV", "MaplistCsv", "places.csv", MapRefuses},
    {"AMG grid list", "AmgGridList", "grid.amg", MapRefuses},
    {"GPX", "Gpx", "track.gpx", MapRefuses},
    {"KML", "Kml", "map.kml", MapRefuses},
    {"GeoJSON", "GeoJson", "map.geojson", MapRefuses},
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

// Makes a large file in a child, so that the memory its text took is never
// left free in this process: a child limited in what it may still map would
// find it there and load more than its limit allows. True when it was
// written; size, when given, is the length of the text.
bool WriteInChild(const wxString& path, std::string (*text)(), std::size_t* size = nullptr)
{
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        const std::string bytes = text();
        return testenv::WriteBytes(path, bytes) ? std::to_string(bytes.size()) : std::string();
    });
    if (size)
        *size = outcome.report.empty() ? 0 : std::stoul(outcome.report);
    return outcome.exited && !outcome.report.empty();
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

// The heavy cases one by one, so that they can run at once (each is a test
// of its own in the test list).
template <typename Case>
class ReaderBoundsCase : public ReaderBounds, public testing::WithParamInterface<Case>
{
};

// A file whose ordinary content is too much for the memory left: which
// reader loads it, and the content.
struct MemoryCase
{
    const char* reader;
    const char* name;
    std::string (*text)();
};

// 100,000 element sets.
std::string ManyElementSets()
{
    return testenv::ElementSetsText(100000);
}

// A profile of a million points.
std::string LongHorizon()
{
    std::string horizon;
    for (int i = 0; i < 1000000; ++i)
        horizon += std::to_string(i / 3000) + " 5\n";
    return horizon;
}

// A maplist of 2,700 range circles of 363 points each, from 50 kB of text.
std::string ManyRangeCircles()
{
    std::string circles = "R 10\n";
    for (int i = 0; i < 2700; ++i)
        circles += "-33." + std::to_string(i) + ",151.0,Site\n";
    return circles;
}

// A GeoJSON MultiPoint of 450,000 positions (each a point and a
// terminator, within the map lists' bound).
std::string ManyPositions()
{
    std::string positions = "{\"type\":\"MultiPoint\",\"coordinates\":[";
    for (int i = 0; i < 450000; ++i)
        positions += std::string(i ? "," : "") + "[151." + std::to_string(i) + ",-33.5]";
    positions += "]}";
    return positions;
}

const MemoryCase MemoryCases[] = {
    {"element sets", "ElementSets", ManyElementSets},
    {"horizon profile", "HorizonProfile", LongHorizon},
    {"maplist text", "MaplistText", ManyRangeCircles},
    {"GeoJSON", "GeoJson", ManyPositions},
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.what;
}

void PrintTo(const MemoryCase& c, std::ostream* out)
{
    *out << c.reader;
}

using ZerosOfEveryReader = ReaderBoundsCase<Reader>;
using TooMuchForTheMemoryLeft = ReaderBoundsCase<MemoryCase>;
} // namespace

TEST_P(ZerosOfEveryReader, TwoGigabytesOfZerosAreRefusedWithinSecondsInLittleMemory)
{
    const long long size = 2LL * 1024 * 1024 * 1024;
    const Reader& reader = GetParam();
    const wxString path = testenv::MakeTempDir("zeros") + "/" + reader.fileName;
    ASSERT_TRUE(testenv::MakeSparseFile(path.utf8_string(), size));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] { return LoadInChild(reader, path); });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, RefusedAsAReadError(path));
    EXPECT_LT(outcome.seconds, 30.0);
    EXPECT_LT(outcome.maxResidentKiB, 400 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Readers, ZerosOfEveryReader, testing::ValuesIn(Readers), CaseName<Reader>);

TEST_P(TooMuchForTheMemoryLeft, AFileThatNeedsMoreMemoryThanIsLeftIsRefusedAndTheProgramGoesOn)
{
    if (testenv::UnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
    // The file's content is ordinary, only too much for the 32 MB the child
    // may still map.
    const MemoryCase& c = GetParam();
    const Reader& reader = ReaderFor(c.reader);
    const wxString path = testenv::MakeTempDir("memory") + "/" + reader.fileName;
    ASSERT_TRUE(WriteInChild(path, c.text));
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

INSTANTIATE_TEST_SUITE_P(Readers, TooMuchForTheMemoryLeft, testing::ValuesIn(MemoryCases), CaseName<MemoryCase>);

TEST_F(ReaderBounds, AHundredThousandElementSetsAndFiftyThousandPlacesStillLoad)
{
    // Loaded in a child too: the lists leave memory free behind them.
    const wxString folder = testenv::MakeTempDir("large");
    std::size_t size = 0;
    ASSERT_TRUE(WriteInChild(folder + "/sets.tle", ManyElementSets, &size));
    EXPECT_GT(size, 14u * 1000 * 1000);
    ASSERT_TRUE(WriteInChild(folder + "/places.geojson", [] { return testenv::PlacesGeoJSONText(50000); }));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        RecordingLog::Get().Clear();
        TLEList list;
        if (!list.LoadFile(folder + "/sets.tle"))
            return std::string("element sets refused\n") + RecordingLog::Get().Dump();
        std::string report = std::to_string(list.size()) + " element sets, " + list.front().name.utf8_string() +
                             " to " + list.back().name.utf8_string() + "\n";
        MapList places;
        if (!places.LoadFile(folder + "/places.geojson"))
            return report + "places refused\n" + RecordingLog::Get().Dump();
        return report + std::to_string(places.size()) + " places\n" + RecordingLog::Get().Dump();
    });
    EXPECT_TRUE(outcome.exited);
    // Each place and its terminator; nothing logged.
    EXPECT_EQ(outcome.report, "100000 element sets, SAT 0 to SAT 99999\n100000 places\n");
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
