// The readers bound what they build from a file, not only the lines they
// read: a horizon profile stops at HorizonList::MaxPoints and an element-set
// file at TLEList::MaxSets, each refused as a read error with what was
// loaded before left as it was, in memory far below what the whole file
// would have taken. (The map readers' bound is tested with each format.)
#include "HorizonList.h"
#include "TLEList.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include "ChildProcess.h"
#include "LargeFiles.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::string ReadErrorRecord(const wxString& path)
{
    return "[" + std::to_string(wxLOG_Error) + "] Error Reading from File:\n" + path.utf8_string() + "\n";
}

class ReaderBuilds : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTextEncodingFallback();
        RecordingLog::Get().Clear();
    }
};
} // namespace

TEST_F(ReaderBuilds, AHorizonProfileOfMorePointsThanTheBoundIsRefusedAndTheShownOneStays)
{
    // One segment of points, then a second segment: its drop and rise count.
    const std::string full = testenv::Repeated("10 5\n", HorizonList::MaxPoints - 3) + "\n20 4\n";
    const std::string over = testenv::Repeated("10 5\n", HorizonList::MaxPoints - 3) + "\n20 4\n30 6\n";
    const wxString folder = testenv::MakeTempDir("horizon");
    ASSERT_TRUE(testenv::WriteBytes(folder + "/full.txt", full));
    ASSERT_TRUE(testenv::WriteBytes(folder + "/over.txt", over));

    HorizonList profile;
    EXPECT_TRUE(profile.LoadFile(folder + "/full.txt"));
    EXPECT_EQ(profile.size(), HorizonList::MaxPoints);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

    profile.assign(1, HorizonPoint{10, 5, "shown"});
    EXPECT_FALSE(profile.LoadFile(folder + "/over.txt"));
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile.front().label, "shown");
    EXPECT_EQ(RecordingLog::Get().Dump(), ReadErrorRecord(folder + "/over.txt"));
}

TEST_F(ReaderBuilds, AHorizonFileOfMillionsOfPointsIsRefusedInLittleMemory)
{
    // 80 MB of points: 20 million of them, which took 1.9 GB.
    const wxString path = testenv::MakeTempDir("horizon") + "/huge.txt";
    ASSERT_TRUE(testenv::WriteBytes(path, testenv::Repeated("1 1\n", 20 * HorizonList::MaxPoints)));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        RecordingLog::Get().Clear();
        HorizonList profile;
        const bool loaded = profile.LoadFile(path);
        return std::string(loaded ? "loaded\n" : "refused\n") + RecordingLog::Get().Dump();
    });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "refused\n" + ReadErrorRecord(path));
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 400 * 1024);
}

TEST_F(ReaderBuilds, AnElementSetFileOfMoreSetsThanTheBoundIsRefusedInLittleMemory)
{
    // 1.2 million sets would take a gigabyte as the list holds them.
    const wxString path = testenv::MakeTempDir("sets") + "/many.tle";
    ASSERT_TRUE(testenv::WriteBytes(path, testenv::ElementSetsText(static_cast<int>(TLEList::MaxSets) * 6 / 5)));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        RecordingLog::Get().Clear();
        TLEList list;
        const bool loaded = list.LoadFile(path);
        return std::string(loaded ? "loaded " : "refused ") + std::to_string(list.size()) + " [" +
               list.fileName.utf8_string() + "]\n" + RecordingLog::Get().Dump();
    });
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "refused 0 []\n" + ReadErrorRecord(path));
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 450 * 1024);
}

TEST_F(ReaderBuilds, LongNamesThatShareTheirStartSortByTheRestWithoutRegardToCase)
{
    const std::string start(300, 'n');
    const std::string line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    const std::string line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    std::string text;
    for (const char* end : {"b", "A", "ab", "", "a"})
        text += start + std::string(end) + "\n" + line1 + "\n" + line2 + "\n";
    const wxString path = testenv::MakeTempDir("sets") + "/long.tle";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    TLEList list;
    ASSERT_TRUE(list.LoadFile(path));
    std::vector<std::string> ends;
    for (const TLEData& set : list)
        ends.push_back(set.name.utf8_string().substr(start.size()));
    // As the name comparison orders them; equal names keep their file order.
    EXPECT_EQ(ends, (std::vector<std::string>{"", "A", "a", "ab", "b"}));
}

// A hundred thousand sets are held in a few times the memory of their file,
// not as text of four bytes a character.
TEST_F(ReaderBuilds, AHundredThousandSetsAreHeldInThreeTimesTheirFilesSize)
{
    if (testenv::UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
    const std::string text = testenv::ElementSetsText(100000);
    const wxString path = testenv::MakeTempDir("sets") + "/large.tle";
    ASSERT_TRUE(testenv::WriteBytes(path, text));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        malloc_trim(0);
        const long long start = testenv::ResidentKiB();
        TLEList list;
        list.LoadFile(path);
        return std::to_string(list.size()) + " " + std::to_string(testenv::ResidentKiB() - start);
    });
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(outcome.exited);
    size_t sets = 0;
    long long heldKiB = 0;
    ASSERT_EQ(std::sscanf(outcome.report.c_str(), "%zu %lld", &sets, &heldKiB), 2) << outcome.report;
    EXPECT_EQ(sets, 100000u);
    EXPECT_LT(heldKiB * 1024, 3 * static_cast<long long>(text.size()))
        << "held " << heldKiB << " KiB for a file of " << text.size() / 1024 << " KiB";
}

// Names of ten million characters (inside the line bound), a dozen of them,
// are read in memory of about their own size.
TEST_F(ReaderBuilds, ADozenNamesOfTenMillionCharactersAreReadInBoundedMemory)
{
    const std::string line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    const std::string line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    const std::string body = testenv::Repeated("abcdefghij", 999999);
    const wxString path = testenv::MakeTempDir("sets") + "/long.tle";
    {
        std::string text;
        // Out of order, so that the load sorts them; one character of two bytes each.
        for (const char* start : {"L", "C", "J", "A", "G", "D", "K", "B", "I", "E", "H", "F"})
            text += std::string(start) + " \xC3\x9C " + body + " END\n" + line1 + "\n" + line2 + "\n";
        ASSERT_TRUE(testenv::WriteBytes(path, text));
    }
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        TLEList list;
        list.LoadFile(path);
        std::string report = std::to_string(list.size());
        for (const TLEData& set : list)
            report += " " + set.name.utf8_string().substr(0, 1) + std::to_string(wxString(set.name).length());
        return report;
    });
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(outcome.exited);
    const std::string chars = std::to_string(body.size() + 8);
    std::string expected = "12";
    for (const char* start : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"})
        expected += " " + std::string(start) + chars;
    EXPECT_EQ(outcome.report, expected);
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 600 * 1024);
}

// A large list gives the memory of its sets back when it goes: the process
// is then back near where it was before the file was read.
TEST_F(ReaderBuilds, ALargeListGivesItsMemoryBackWhenItGoes)
{
    if (testenv::UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
    const wxString path = testenv::MakeTempDir("sets") + "/large.tle";
    ASSERT_TRUE(testenv::WriteBytes(path, testenv::ElementSetsText(100000)));
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        // What the test program freed before the child was forked goes
        // first, so that the list is read into memory of its own.
        malloc_trim(0);
        const long long start = testenv::ResidentKiB();
        long long held = 0;
        size_t sets = 0;
        {
            TLEList list;
            list.LoadFile(path);
            sets = list.size();
            held = testenv::ResidentKiB();
        }
        return std::to_string(sets) + " " + std::to_string(held - start) + " " +
               std::to_string(testenv::ResidentKiB() - start);
    });
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(outcome.exited);
    size_t sets = 0;
    long long heldKiB = 0, afterKiB = 0;
    ASSERT_EQ(std::sscanf(outcome.report.c_str(), "%zu %lld %lld", &sets, &heldKiB, &afterKiB), 3) << outcome.report;
    EXPECT_EQ(sets, 100000u);
    EXPECT_GT(heldKiB, 20 * 1024);
    EXPECT_LT(afterKiB, 10 * 1024) << "held " << heldKiB << " KiB";
}
