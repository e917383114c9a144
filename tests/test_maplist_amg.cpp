// AMG grid lists: grid records on one or several lines, the datum command and
// the maplist commands.
#include "CWorld.h"
#include "MapList.h"
#include "MapListTestUtil.h"
#include "RecordingLog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using maptest::WriteMapFile;

namespace
{
// MGA94 zone 56, E 334369, N 6250948 (Sydney) as latitude and longitude on
// GRS80, from GeographicLib's GeoConvert (UTM on WGS-84; the two ellipsoids
// differ by well under a millimetre here).
constexpr double kSydneyLat = -33.86880317108101;
constexpr double kSydneyLon = 151.20930389403586;

// Runs one text through the real loader as a .amg file and returns a copy of the entries, so they
// outlive the local list. A wrong result from LoadFile is only recorded here, so the test goes on
// and may receive an empty vector.
std::vector<MapPoint> Load(const std::string& text, bool expected = true)
{
    MapList list;
    EXPECT_EQ(list.LoadFile(WriteMapFile("grid.amg", text)), expected) << text;
    return std::vector<MapPoint>(list.begin(), list.end());
}

struct RecordCase
{
    const char* text;
    // -9999 is what a record without an altitude ends up with.
    double altitude;
    int altitudeMode;
    const char* label;
};

// Commas, tabs and blanks all separate fields. A number after the northing is the altitude, and
// the rest of that line is the label, with its quotes kept. When the zone stands alone on its
// line, the label comes from the line after the northing, so "25 dropped" is ignored and the
// altitude stays -9999.
const RecordCase kRecords[] = {
    {"56 334369 6250948\n", -9999, 0, ""},
    {"56 334369 6250948 Sydney\n", -9999, 0, "Sydney"},
    {"56, 334369, 6250948, 25, Sydney Town\n", 25, 0, "Sydney Town"},
    {"56\t334369\t6250948\t25\n", 25, 0, ""},
    {"H\n56 334369 6250948 25 Sydney\n", 25, 1, "Sydney"},
    {"56 334369 6250948 25 \"Opera House\"\n", 25, 0, "\"Opera House\""},
    {"56\n334369 6250948\nSydney Town\n", -9999, 0, "Sydney Town"},
    {"56\n334369\n6250948\n\"Opera House\"\n", -9999, 0, "\"Opera House\""},
    {"56\n334369 6250948 25 dropped\nLabel\n", -9999, 0, "Label"},
    {"  56 ,\n, 334369, 6250948\n\n", -9999, 0, ""},
};
} // namespace

TEST(AMGList, RecordLayouts)
{
    for (const RecordCase& c : kRecords)
    {
        const std::vector<MapPoint> points = Load(c.text);
        // One record gives the point and its terminator. The assertion has to come before
        // points[0] and points[1] are used.
        ASSERT_EQ(points.size(), 2u) << c.text;
        const MapPoint& p = points[0];
        // 1e-7 degrees of latitude is about a centimetre on the ground.
        EXPECT_NEAR(p.latitude, kSydneyLat, 1e-7) << c.text;
        EXPECT_NEAR(p.longitude, kSydneyLon, 1e-7) << c.text;
        EXPECT_EQ(p.altitude, c.altitude) << c.text;
        EXPECT_EQ(p.altitudeMode, c.altitudeMode) << c.text;
        EXPECT_EQ(p.label, c.label) << c.text;
        EXPECT_EQ(p.drawType, MapPoint::MARKED_POINT);
        EXPECT_TRUE(points[1].IsTerminator());
    }
}

TEST(AMGList, CentralMeridianOfZone55)
{
    // Zone 55 has its central meridian at 6 * 55 - 183 = 147 degrees, and easting 500000 lies
    // exactly on it, so the longitude is compared without a tolerance.
    const std::vector<MapPoint> points = Load("55 500000 5800000 Centre\n");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].latitude, -37.94758957178317, 1e-7);
    EXPECT_DOUBLE_EQ(points[0].longitude, 147.0);
}

TEST(AMGList, DatumCommandSelectsTheGridAndTheShift)
{
    // Index 2 is also the result without any command. Separators before the D, a lower-case d and
    // a fraction after the number are accepted, and the last command before a record wins.
    struct DatumCase
    {
        const char* command;
        int datum;
    } cases[] = {{"", 2}, {"D66\n", 0}, {"D84\n", 1}, {", d 84\n", 1}, {"D 94.5\n", 2}, {"D84\nD94\n", 2}};
    for (const DatumCase& c : cases)
    {
        const std::vector<MapPoint> points = Load(std::string(c.command) + "56 334369 6250948\n");
        ASSERT_EQ(points.size(), 2u) << c.command;
        double lat = 0, lon = 0;
        // The expected position comes from the same CWorld functions, so this loop checks which
        // datum the loader picks, not the projection itself.
        CWorld::AMGToLatLon(56, 334369, 6250948, lat, lon, c.datum);
        // Positions on datum 2 are taken as WGS84 directly; only 0 and 1 are shifted.
        if (c.datum != 2)
            CWorld::DatumToWGS84(lat, lon, lat, lon, c.datum);
        EXPECT_DOUBLE_EQ(points[0].latitude, lat) << c.command;
        EXPECT_DOUBLE_EQ(points[0].longitude, lon) << c.command;
    }
    // The same numbers on the older grid name a place some 200 m north-east.
    const std::vector<MapPoint> agd66 = Load("D66\n56 334369 6250948\n");
    // South latitudes are negative, so a positive difference means further north: 0.0009 to 0.0020
    // degrees is roughly 100 to 220 m.
    EXPECT_GT(agd66[0].latitude - kSydneyLat, 0.0009);
    EXPECT_LT(agd66[0].latitude - kSydneyLat, 0.0020);
}

TEST(AMGList, ErrorsStopTheLoadWithTheirMessage)
{
    struct ErrorCase
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"56 334369 6250948\nD 85\n",
         "Invalid Datum Command.\n\nD 85\nValid values 66, 84 or 94 only.\nTerminating file load.\n"},
        {"56 334369\n", "Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n"},
        {"56\n334369\n", "Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n"},
        {"56 334369 -6250948\n", "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"-56 334369 6250948\n", "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"56 nan 6250948\n", "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"56 334369 inf\n", "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
    };
    for (const ErrorCase& c : cases)
    {
        RecordingLog::Get().Clear();
        // The list must be empty even in the first case, where a valid record precedes the bad
        // command.
        EXPECT_TRUE(Load(c.text, false).empty()) << c.text;
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message))
            << c.text << RecordingLog::Get().Dump();
    }
}

TEST(AMGList, ZeroValuesAreAccepted)
{
    // Negative numbers are refused as invalid, but zero is not, even for the zone.
    EXPECT_EQ(Load("0 0 0\n").size(), 2u);
}

TEST(AMGList, FileWithoutRecordsGivesNothingSilently)
{
    RecordingLog::Get().Clear();
    // LoadFile returns false here as it does for an error; only the empty log tells the two apart.
    EXPECT_TRUE(Load("; only a comment\nD84\n", false).empty());
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST(AMGList, MaplistCommandsShapeTheRecords)
{
    const std::vector<MapPoint> spokes =
        Load("S\n56 334369 6250948 Hub\n56 334469 6250948 A1\n56 334369 6251048 A2\n");
    // The first record is the hub and is repeated before each later one: Hub, end, Hub, A1, end,
    // Hub, A2, end make 8 entries.
    ASSERT_EQ(spokes.size(), 8u);
    EXPECT_EQ(spokes[0].label, "Hub");
    EXPECT_TRUE(spokes[1].IsTerminator());
    EXPECT_EQ(spokes[2].label, "Hub");
    EXPECT_EQ(spokes[3].label, "A1");
    EXPECT_EQ(spokes[5].label, "Hub");
    EXPECT_EQ(spokes[6].label, "A2");

    const std::vector<MapPoint> circle = Load("C 0 0 255\nR 5\n56 334369 6250948 Site\n");
    ASSERT_EQ(circle.size(), 364u);
    // With R in force the first entry holds the radius in its latitude, and the record itself
    // follows as entry 1.
    EXPECT_EQ(circle[0].latitude, 5);
    EXPECT_EQ(circle[1].label, "Site");
    EXPECT_EQ(circle[1].colour, wxColour(0, 0, 255));

    const std::vector<MapPoint> line = Load("W\n56 334369 6250948\n56 334469 6250948\n");
    // Both vertices share one terminator, where two marked points would need two.
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].drawType, MapPoint::LINE_VERTEX);
    EXPECT_EQ(line[1].drawType, MapPoint::LINE_VERTEX);
}

TEST(AMGList, TheExtensionSelectsTheGridReaderInEitherCase)
{
    // Read as maplist text, the zone would be the latitude (56).
    const std::vector<MapPoint> lower = Load("55 500000 5800000 Centre\n");
    ASSERT_FALSE(lower.empty());
    for (const char* name : {"grid.AMG", "grid.Amg"})
    {
        MapList list;
        ASSERT_TRUE(list.LoadFile(WriteMapFile(name, "55 500000 5800000 Centre\n"))) << name;
        EXPECT_EQ(list.front().latitude, lower.front().latitude) << name;
        EXPECT_EQ(list.front().longitude, lower.front().longitude) << name;
        // Equality with the lower-case file would also hold if both were misread; a southern
        // latitude rules out the zone having been taken as latitude.
        EXPECT_LT(list.front().latitude, -30.0) << name;
    }
}
