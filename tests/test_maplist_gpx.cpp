// GPX files: waypoints, routes and track segments through the tag scanner.
#include "MapList.h"
#include "MapListTestUtil.h"
#include "RecordingLog.h"
#include "StandardColours.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

using maptest::Describe;
using maptest::WriteMapFile;

namespace
{
// One row of the table: the file's text, what LoadFile must return and what Describe must print
// afterwards. In the printed form a leading 1 is a waypoint and 0 a route or track vertex, then
// come latitude, longitude, the elevation after an a and the name in quotes. A slash closes each
// waypoint, route or track segment, so two segments of three points print two slashes.
struct GPXCase
{
    // Becomes part of the test's name through CaseName, so it must still differ from the other
    // rows after that conversion: GoogleTest refuses duplicate parameter names within a suite.
    const char* name;
    const char* text;
    // Rows with false here expect an empty description, even where a valid waypoint comes before
    // the fault, as in the two rows with an empty tag name: a failed load leaves no points behind.
    bool result;
    const char* expected;
};

// A point that can't be used is dropped without failing the load as long as another point remains.
// The limits themselves are still valid: latitude -90 with longitude 360 is kept, while 95 and 361
// are dropped.
const GPXCase kCases[] = {
    {"self-contained waypoint", "<gpx>\n<wpt lat=\"-33.5\" lon=\"151.25\"/>\n</gpx>\n", true,
     "1(-33.5,151.25) /"},
    {"waypoint with name and elevation",
     "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<ele>12.5</ele>\n<name> Home </name>\n</wpt>\n</gpx>\n", true,
     "1(1,2,a12.5,'Home') /"},
    {"elevation on the next line", "<gpx><wpt lat=\"1\" lon=\"2\"><ele>\n  7\n</ele></wpt></gpx>", true,
     "1(1,2,a7) /"},
    {"non-numeric elevation reads as 0", "<gpx><wpt lat=\"1\" lon=\"2\"><ele>high</ele></wpt></gpx>",
     true, "1(1,2,a0) /"},
    {"name running on to the next line", "<gpx><wpt lat=\"1\" lon=\"2\"><name>Sydney\nOpera</name></wpt></gpx>",
     true, "1(1,2,'Sydney') /"},
    {"entities and CDATA are not decoded",
     "<gpx><wpt lat=\"1\" lon=\"2\"><name>A &amp; B</name></wpt>\n"
     "<wpt lat=\"3\" lon=\"4\"><name><![CDATA[C]]></name></wpt></gpx>",
     true, "1(1,2,'A &amp; B') / 1(3,4) /"},
    {"track of two segments",
     "<gpx><trk><name>Walk</name>\n<trkseg>\n<trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"2\" lon=\"2\"/>"
     "<trkpt lat=\"3\" lon=\"3\"/>\n</trkseg><trkseg>\n<trkpt lat=\"4\" lon=\"4\"/>"
     "<trkpt lat=\"5\" lon=\"5\"/><trkpt lat=\"6\" lon=\"6\"/></trkseg></trk></gpx>",
     true, "0(1,1) 0(2,2) 0(3,3) / 0(4,4) 0(5,5) 0(6,6) /"},
    {"named track points keep their names",
     "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><ele>3</ele><name>P1</name></trkpt>"
     "<trkpt lat=\"2\" lon=\"2\"></trkpt></trkseg></trk></gpx>",
     true, "0(1,1,a3,'P1') 0(2,2) /"},
    {"route and waypoint",
     "<gpx><rte><name>Coast</name><rtept lat=\"1\" lon=\"2\"></rtept><rtept lat=\"3\" lon=\"4\"/></rte>"
     "<wpt lat=\"5\" lon=\"6\"/></gpx>",
     true, "0(1,2) 0(3,4) / 1(5,6) /"},
    {"last line without a line break",
     "<gpx><trk><trkseg>\n<trkpt lat=\"1\" lon=\"2\">\n</trkpt></trkseg></trk></gpx>", true,
     "0(1,2) /"},
    {"upper-case names are recognised", "<GPX><WPT lat=\"1\" lon=\"2\"/></GPX>", true, "1(1,2) /"},
    {"upper-case attribute marks are not", "<gpx><wpt LAT=\"1\" LON=\"2\"/></gpx>", false, ""},
    {"single-quoted attributes are not found", "<gpx><wpt lat='1' lon='2'/></gpx>", false, ""},
    {"a point tag without lon gives no point",
     "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\"/></trkseg></trk></gpx>", true,
     "0(1,2) /"},
    {"a waypoint without lat gives no point",
     "<gpx><wpt lat=\"1\" lon=\"2\"/><wpt lon=\"4\"><name>X</name></wpt></gpx>", true, "1(1,2) /"},
    {"non-finite coordinates give no point",
     "<gpx><wpt lat=\"nan\" lon=\"2\"/><wpt lat=\"1\" lon=\"inf\"/><wpt lat=\"1\" lon=\"2\"/></gpx>",
     true, "1(1,2) /"},
    {"coordinates out of range give no point",
     "<gpx><wpt lat=\"95\" lon=\"2\"/><wpt lat=\"1\" lon=\"361\"/><wpt lat=\"-90\" lon=\"360\"/></gpx>",
     true, "1(-90,360) /"},
    {"no gpx element", "<wpt lat=\"1\" lon=\"2\"/>", false, ""},
    {"no point", "<gpx><metadata><name>x</name></metadata></gpx>", false, ""},
    {"empty tag name", "<gpx><wpt lat=\"1\" lon=\"2\"/><></gpx>", false, ""},
    {"empty closing tag name", "<gpx><wpt lat=\"1\" lon=\"2\"/></></gpx>", false, ""},
};

class GPXText : public testing::TestWithParam<GPXCase>
{
};
} // namespace

TEST_P(GPXText, ReadsTheRules)
{
    // The log is one shared object, so messages left by an earlier test would break the check for
    // an empty log at the end.
    RecordingLog::Get().Clear();
    const GPXCase& c = GetParam();
    MapList list;
    // A mismatch here doesn't end the test, so the points are compared as well and a failure shows
    // both differences.
    EXPECT_EQ(list.LoadFile(WriteMapFile("f.gpx", c.text)), c.result);
    EXPECT_EQ(Describe(list), c.expected);
    // None of these cases reports anything.
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, GPXText, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GPXCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and the rows use free text with blanks and hyphens.
                             return maptest::CaseName(info.param.name);
                         });

TEST(GPX, ColoursOfWaypointsRoutesAndTracks)
{
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile(
        "c.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"/><rte><rtept lat=\"2\" lon=\"2\"/></rte>"
                 "<trk><trkseg><trkpt lat=\"3\" lon=\"3\"/></trkseg></trk></gpx>")));
    std::vector<MapPoint> p(list.begin(), list.end());
    // Each of the three points is followed by its own terminator, which gives six entries with the
    // real points at 0, 2 and 4. The size is asserted because the lines below index the vector.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].colour, White);
    EXPECT_EQ(p[2].colour, Blue);
    EXPECT_EQ(p[4].colour, Red);
}

TEST(GPX, ReadsWhatGpsbabelWrites)
{
    MapList list;
    ASSERT_TRUE(list.LoadFile(testenv::TestDataPath("maps/gpsbabel-places.gpx")));
    // Two waypoints, one route and one track, in that order. Entries without an elevation in the
    // file print no a part, and the track's points print no name.
    EXPECT_EQ(Describe(list),
              "1(-33.8568,151.215,a5,'Sydney Opera House') / "
              "1(-35.3081,149.124,a600,'Parliament House') / "
              "0(-33.8,151.28,'Manly') 0(-33.89,151.27,'Bondi') / "
              "0(-33.9,151.1,a10) 0(-33.91,151.12,a12.5) 0(-33.92,151.14,a15) /");
}

TEST(GPX, OneLineFileGivesTheSamePoints)
{
    std::string text = testenv::ReadBytes(testenv::TestDataPath("maps/gpsbabel-places.gpx"));
    std::string oneLine;
    for (char c : text)
    {
        // Both characters are dropped with nothing put in their place, so this relies on no tag or
        // value in the data file needing a line break as its only separator.
        if (c != '\n' && c != '\r')
            oneLine += c;
    }
    MapList expected, minified;
    // The untouched file supplies the expectation, so the test compares two loads and needs no
    // change when the data file does.
    ASSERT_TRUE(expected.LoadFile(testenv::TestDataPath("maps/gpsbabel-places.gpx")));
    ASSERT_TRUE(minified.LoadFile(WriteMapFile("one.gpx", oneLine)));
    EXPECT_EQ(Describe(minified), Describe(expected));
}

TEST(GPX, LongTextBetweenTagsIsPassedOver)
{
    std::string text = "<gpx><wpt lat=\"1\" lon=\"2\"><desc>";
    // 20,000 words of five characters put 100,000 characters between two tags. The name that
    // follows must still reach the waypoint opened before them.
    for (int i = 0; i < 20000; ++i)
        text += "word ";
    text += "</desc><name>After</name></wpt></gpx>";
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("long.gpx", text)));
    EXPECT_EQ(Describe(list), "1(1,2,'After') /");
}

TEST(GPX, ALongNameIsKeptWhole)
{
    std::string name;
    for (int i = 0; i < 300; ++i)
        name += "Summit" + std::to_string(i % 10) + " ";
    // The last blank goes because names are trimmed at the ends, as the row with ' Home ' shows.
    // What is left is 300 * 8 - 1 = 2,399 characters.
    name.pop_back();
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("name.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"><name>" + name +
                                                           "</name></wpt></gpx>")));
    EXPECT_EQ(Describe(list), "1(1,2,'" + name + "') /");
}

TEST(GPX, BrokenTagThatLeavesNothingIsReported)
{
    RecordingLog::Get().Clear();
    MapList list;
    // The gpx start tag runs over two lines and is not recognised, so the valid waypoint after it
    // doesn't count. Unlike the rows of kCases that fail in silence, this case must log an error,
    // and the path is kept because the message ends with it.
    const wxString path = WriteMapFile(
        "broken.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"\n creator=\"x\">\n"
                      "<wpt lat=\"1\" lon=\"2\"/>\n</gpx>\n");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "No usable data found in file:\n" + path))
        << RecordingLog::Get().Dump();
}

TEST(GPX, BrokenTagElsewhereIsPassedOverSilently)
{
    RecordingLog::Get().Clear();
    MapList list;
    // Here the tag split over two lines is one the points don't depend on, so the load succeeds
    // and nothing is logged.
    EXPECT_TRUE(list.LoadFile(WriteMapFile(
        "b.gpx", "<gpx>\n<metadata\n a=\"1\">\n<wpt lat=\"1\" lon=\"2\"/>\n</gpx>\n")));
    EXPECT_EQ(Describe(list), "1(1,2) /");
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST(GPX, BytesThatDoNotDecodeNoLongerStopTheLoad)
{
    // Such a byte once made the load run for ever while memory grew.
    const std::string text = "<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>A@B</name></wpt>\n"
                             "<wpt lat=\"3\" lon=\"4\"><name>C</name></wpt>\n</gpx>\n";
    // Each variant brings its own bytes and the text they decode to, so the expected name is built
    // per variant. The second waypoint shows that reading carries on past the bad byte.
    for (const maptest::BadBytesFile& file : maptest::BadBytesFiles(text))
    {
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_TRUE(list.LoadFile(WriteMapFile("bad.gpx", file.bytes))) << file.what;
        EXPECT_EQ(Describe(list), maptest::WithBadBytes("1(1,2,'A@B') / 1(3,4,'C') /", file.decoded)) << file.what;
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST(GPX, AMapStopsAtTheBoundOnPoints)
{
    // Waypoints: each one a marked point and its terminator.
    maptest::ExpectTheBoundOnPointsHolds("waypoints.gpx", [](size_t entries) {
        // A waypoint takes two entries in the list, so 1,000 entries need 500 waypoints.
        return "<gpx>\n" + testenv::Repeated("<wpt lat=\"-33.5\" lon=\"151.2\"></wpt>\n", entries / 2) + "</gpx>\n";
    });
}
