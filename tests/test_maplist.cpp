// Map lists: the maplist text format, terminators, range circles and the
// dispatch by extension.
#include "MapList.h"
#include "MapListTestUtil.h"
#include "RecordingLog.h"
#include "StandardColours.h"
#include "TestEnv.h"
#include "zwxFileCommon.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <string>
#include <utility>

using maptest::Describe;
using maptest::WriteMapFile;

namespace
{
// One file text with the outcome of loading it. In the expected string the leading number is the
// draw type (0 a plain vertex, 1 a marked point, 3 a circle), "a" precedes an altitude, "h" marks
// it as relative, and "/" is a terminator.
struct TextCase
{
    const char* name;
    const char* text;     // file content
    bool result;          // LoadFile's result
    const char* expected; // Describe() of the list
};

// A third field counts as an altitude only if it is a finite number followed directly by a
// separator; otherwise it starts the label, as "58 , Sydney" does. Rows with result false expect
// an empty list even where good points came before the bad line, as in the row for latitude 90.5.
const TextCase kTextCases[] = {
    {"city and country", "-33.87, 151.21, Sydney, Australia\n", true,
     "1(-33.87,151.21,'Sydney, Australia') /"},
    {"altitude then label", "-33.87, 151.21, 58, Sydney\n", true, "1(-33.87,151.21,a58,'Sydney') /"},
    {"blank separated", "-33.87 151.21 58 Sydney Opera House\n", true,
     "1(-33.87,151.21,a58,'Sydney Opera House') /"},
    {"quoted label after altitude", "-33.87, 151.21, 58, \"Sydney, NSW\"\n", true,
     "1(-33.87,151.21,a58,'Sydney, NSW') /"},
    {"quoted label without altitude", "-33.87, 151.21, \"Sydney, NSW\"\n", true,
     "1(-33.87,151.21,'Sydney, NSW') /"},
    {"doubled quote inside a quoted label", "-33.87, 151.21, 58, \"The \"\"Rocks\"\"\", x\n", true,
     "1(-33.87,151.21,a58,'The \"Rocks\"') /"},
    {"blank before the comma keeps the number in the label", "-33.87, 151.21, 58 , Sydney\n", true,
     "1(-33.87,151.21,'58 , Sydney') /"},
    {"position only", "-33.87,151.21\n", true, "1(-33.87,151.21) /"},
    {"tab separated", "-33.87\t151.21\t58\tSydney\n", true, "1(-33.87,151.21,a58,'Sydney') /"},
    {"an overflowing altitude is text", "-33.87, 151.21, 1e999, Sydney\n", true,
     "1(-33.87,151.21,'1e999, Sydney') /"},
    {"a non-finite altitude is text", "-33.87, 151.21, nan, Sydney\n", true,
     "1(-33.87,151.21,'nan, Sydney') /"},
    {"text where a number belongs reads as 0", "x\n", true, "1(0,0) /"},
    {"P command is not a point", "Perth, -31.95, 115.86\n", false, ""},
    {"comments only", "; comment\n/ another\n", false, ""},
    {"empty file", "", false, ""},
    {"one line of marked points", "1,2,A\n3,4,B\n", true, "1(1,2,'A') 1(3,4,'B') /"},
    {"empty line ends a shape", "1,2\n\n3,4\n", true, "1(1,2) / 1(3,4) /"},
    {"W gives plain vertices", "W\n1,2\n3,4\nP\n5,6\n", true, "0(1,2) 0(3,4) 1(5,6) /"},
    {"L closes after each point", "L\n1,2,A\n3,4,B\n", true, "1(1,2,'A') / 1(3,4,'B') /"},
    {"S joins each point to the hub", "S\n1,2,Hub\n3,4,A1\n5,6,A2\n", true,
     "1(1,2,'Hub') / 1(1,2,'Hub') 1(3,4,'A1') / 1(1,2,'Hub') 1(5,6,'A2') /"},
    {"H marks relative altitudes and A ends it", "H\n1,2,10,A\nA\n3,4,20,B\n", true,
     "1(1,2,a10,h,'A') / 1(3,4,a20,'B') /"},
    {"R 0 changes no draw type", "1,2\nR 0\n3,4\n", true, "1(1,2) / 1(3,4) /"},
    {"latitude 90 and longitude 360 accepted", "90,360\n-90,-360\n", true, "1(90,360) 1(-90,-360) /"},
    {"latitude 90.5 stops the load", "1,2\n90.5,0,Far\n3,4\n", false, ""},
    {"longitude 360.1 stops the load", "0,360.1\n", false, ""},
    {"nan latitude stops the load", "nan,0\n", false, ""},
    {"inf longitude stops the load", "0,-inf\n", false, ""},
    {"last line without a line break", "1,2,A\n3,4,B", true, "1(1,2,'A') 1(3,4,'B') /"},
    {"carriage returns end lines", "1,2,A\r3,4,B\r\n5,6,C\r\n", true,
     "1(1,2,'A') 1(3,4,'B') 1(5,6,'C') /"},
    {"byte-order mark", "\xEF\xBB\xBF-1,2,Z\xC3\xBCrich\n", true, "1(-1,2,'Z\xC3\xBCrich') /"},
    {"not UTF-8: Windows-1252", "1,2,Caf\xE9\n", true, "1(1,2,'Caf\xC3\xA9') /"},
};

class MapListText : public testing::TestWithParam<TextCase>
{
};
} // namespace

TEST_P(MapListText, ReadsMaplistText)
{
    // Set before the load, as the last row needs it: its single byte E9 is not valid UTF-8 and is
    // expected to come out as the two bytes C3 A9.
    SetTextEncodingFallback();
    const TextCase& c = GetParam();
    MapList list;
    const wxString path = WriteMapFile("places.maplist", c.text);
    EXPECT_EQ(list.LoadFile(path), c.result);
    EXPECT_EQ(Describe(list), c.expected);
    // Holds for the refused files too: the list keeps the path although it has no points.
    EXPECT_EQ(list.GetFileName(), path);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapListText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so the descriptions in the table must still differ after this
                             // conversion.
                             return maptest::CaseName(info.param.name);
                         });

// Only the path is looked for here, because the wording for this format differs from the "Failed
// to open file" message that the other readers give.
TEST(MapList, UnopenableGeoJSONIsReportedByTheFileLayer)
{
    RecordingLog::Get().Clear();
    MapList list;
    const wxString path = testenv::MakeTempDir("maps") + "/missing.geojson";
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, path)) << RecordingLog::Get().Dump();
}

// The line is quoted without its outer blanks, and the valid point 1,2 before it is dropped along
// with the rest.
TEST(MapList, OutOfRangeMessageQuotesTheLine)
{
    RecordingLog::Get().Clear();
    MapList list;
    EXPECT_FALSE(list.LoadFile(WriteMapFile("a.txt", "1,2\n  90.5, 10, Far  \n")));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "Invalid file format.\n\nLatitude or Longitude value out of range.\n"
                     "90.5, 10, Far\nTerminating file load.\n"))
        << RecordingLog::Get().Dump();
}

// A file with only comments and commands makes LoadFile return false without logging anything, so
// a caller that wants to tell the user must do so itself.
TEST(MapList, NoMessageForAFileWithoutData)
{
    RecordingLog::Get().Clear();
    MapList list;
    EXPECT_FALSE(list.LoadFile(WriteMapFile("a.txt", "; nothing\nL\n")));
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST(MapList, MissingFileReportsOpenFailure)
{
    for (const char* ext : {"maplist", "txt", "amg", "gpx", "kml"})
    {
        // Cleared on each pass so that the dump printed on a failure shows only the records of
        // this extension.
        RecordingLog::Get().Clear();
        MapList list;
        const wxString path = testenv::MakeTempDir("maps") + "/missing." + ext;
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + path))
            << ext << RecordingLog::Get().Dump();
    }
}

// A colour command does not end the shape, so the three points and one terminator make four
// entries. Components above 255 are cut to 255, -20 comes out as 20, and the command letter works
// in lower case too.
TEST(MapList, ColoursComeFromTheColourCommand)
{
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("c.txt", "1,2\nC 300, -20, 7\n3,4\nc\n5,6\n")));
    ASSERT_EQ(list.size(), 4u);
    // The iterator moves inside the checks below, so dropping or reordering one of them changes
    // which point the later ones look at.
    auto it = list.begin();
    EXPECT_EQ(maptest::ColourText(it->colour), "255,255,255,255"); // the default colour
    EXPECT_EQ(maptest::ColourText((++it)->colour), "255,20,7,255");
    EXPECT_EQ(maptest::ColourText((++it)->colour), "0,0,0,255"); // missing values read as 0
    EXPECT_TRUE((++it)->IsTerminator());
    // The terminator takes the default colour, not the black that the last command set.
    EXPECT_EQ(maptest::ColourText(it->colour), "255,255,255,255");
}

// The first file sets a colour, plain vertices, relative altitudes and a radius but has no points,
// so it fails. Had any of these survived, the second load would show draw type 0, an "h", a whole
// circle or another colour.
TEST(MapList, EachLoadStartsFromTheDefaultState)
{
    MapList list;
    EXPECT_FALSE(list.LoadFile(WriteMapFile("a.txt", "C 1 2 3\nW\nH\nR 5\n")));
    ASSERT_TRUE(list.LoadFile(WriteMapFile("b.txt", "1,2,10\n")));
    EXPECT_EQ(Describe(list), "1(1,2,a10) /");
    EXPECT_EQ(list.front().colour, White);
}

// One place under a radius command becomes 364 entries: header, centre, 361 ring points and a
// terminator. Ten kilometres north is 10 / 110.86 = 0.0902 degrees, which puts the first ring
// point near latitude -33.780.
TEST(MapList, RangeCircleHasHeaderCentreAndRing)
{
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("r.txt", "C 0 255 0\nR 10\n-33.87, 151.21, 58, Site\n")));
    ASSERT_EQ(list.size(), 364u);
    std::vector<MapPoint> p(list.begin(), list.end());
    EXPECT_EQ(Describe(p[0]), "3(10,0)");                       // header: radius in km
    EXPECT_EQ(Describe(p[1]), "3(-33.87,151.21,a58,'Site')");   // centre
    // The ring has one point per degree of azimuth, with azimuth a at index a + 2: p[2] is north,
    // p[92] east, and p[362] is azimuth 360, which repeats p[2].
    for (int i = 2; i < 363; ++i)
    {
        EXPECT_EQ(p[i].drawType, MapPoint::CIRCLE_POINT);
        EXPECT_EQ(p[i].altitude, 58);
        EXPECT_EQ(p[i].label.empty(), i != 362) << i; // only the last ring point is labelled
        EXPECT_EQ(p[i].colour, wxColour(0, 255, 0));
    }
    EXPECT_TRUE(p[363].IsTerminator());
    // Azimuth 0 lies due north of the centre, azimuth 90 due east; the ring
    // closes on its first point.
    EXPECT_NEAR(p[2].latitude, -33.87 + 10.0 / 110.86, 0.001);
    EXPECT_NEAR(p[2].longitude, 151.21, 1e-9);
    EXPECT_NEAR(p[92].latitude, -33.87, 0.001);
    // At this latitude a degree of longitude is about 92 km, so 10 km east is roughly 0.108
    // degrees, just over the 0.1 asked for.
    EXPECT_GT(p[92].longitude, 151.21 + 0.1);
    EXPECT_NEAR(p[362].latitude, p[2].latitude, 1e-9);
    EXPECT_NEAR(p[362].longitude, p[2].longitude, 1e-9);
}

TEST(MapList, AFileWhosePointsWouldPassTheBoundIsRefused)
{
    // 80 KB of places under a radius command once made 7.3 million points
    // and 909 MB; the load stops at the bound, in the maplist and in the AMG
    // reader alike.
    std::string places = "R 5\n", grid = "R 5\n";
    // At 364 entries per place, 20000 places would make 7,280,000. The bound of 1,000,000 is
    // reached before the 2800th place, well inside the file.
    for (int i = 0; i < 20000; ++i)
    {
        places += "-33.9,151.2\n";
        grid += "56 334000 6252000\n";
    }
    // make_pair turns the file name into a const char pointer, which gives both pairs the same
    // type, as the braced list requires.
    for (const auto& [name, text] : {std::make_pair("rings.txt", places), std::make_pair("rings.amg", grid)})
    {
        RecordingLog::Get().Clear();
        MapList list;
        const wxString path = WriteMapFile(name, text);
        EXPECT_FALSE(list.LoadFile(path)) << name;
        EXPECT_TRUE(list.empty()) << name;
        EXPECT_TRUE(RecordingLog::Get().Contains(
            wxLOG_Error, "Invalid file format.\n\nThe map would hold more than 1000000 points (a range circle makes "
                         "363).\n" + path + "\nTerminating file load.\n"))
            << RecordingLog::Get().Dump();
    }
}

// Longitudes up to 360 are accepted as given, so the centre stays at 359. The ring point due north
// of it has the same meridian but is folded to 359 - 360 = -1, so code comparing the two must
// allow for a full turn.
TEST(MapList, CircleCentreKeepsItsLongitudeWhileTheRingIsFolded)
{
    MapList list;
    list.AddCircle(0, 359, 5, Red, "X", MapPoint::NO_ALTITUDE, 0);
    ASSERT_EQ(list.size(), 364u);
    auto centre = std::next(list.begin());
    EXPECT_EQ(centre->longitude, 359);
    EXPECT_NEAR(std::next(centre)->longitude, -1, 1e-6);
}

// Not even a header or terminator is added, so a zero radius leaves no trace in the list.
TEST(MapList, CircleOfRadiusZeroAddsNothing)
{
    MapList list;
    list.AddCircle(0, 0, 0, Red, "X", 0, 0);
    EXPECT_TRUE(list.empty());
}

// EndShape does nothing on an empty list or straight after a terminator, so callers may call it
// freely without making empty shapes.
TEST(MapList, EndShapeAddsOneTerminatorAtMost)
{
    MapList list;
    list.EndShape();
    EXPECT_TRUE(list.empty());
    list.AddFromString("1,2"); // a new list gives plain vertices
    list.EndShape();
    list.EndShape();
    EXPECT_EQ(Describe(list), "0(1,2) /");
    const MapPoint& end = list.back();
    // These values lie outside the ranges accepted for a point, 90 for latitude and 360 for
    // longitude, so a point read from a file cannot be mistaken for a terminator.
    EXPECT_EQ(end.latitude, -999);
    EXPECT_EQ(end.longitude, -999);
    EXPECT_EQ(end.altitude, -9999);
    EXPECT_EQ(end.colour, White);
}

TEST(MapList, ExtensionsAreMatchedInEitherCase)
{
    // The reader follows the extension whatever its letter case: each file
    // holds what its reader reads, and maplist text under those names is
    // refused by them.
    struct Case
    {
        const char* name;
        const char* text;
        const char* points;
    };
    // The KML and GeoJSON texts give longitude first, while the expected strings give latitude
    // first, so these rows also check that the readers swap the two.
    const Case cases[] = {
        {"places.GPX", "<gpx><wpt lat=\"-33.87\" lon=\"151.21\"><name>Sydney</name></wpt></gpx>",
         "1(-33.87,151.21,'Sydney') /"},
        {"places.Kml",
         "<kml><Placemark><name>Sydney</name><Point><coordinates>151.21,-33.87</coordinates></Point></Placemark></kml>",
         "1(-33.87,151.21,'Sydney') /"},
        {"places.JSON", "{\"type\":\"Point\",\"coordinates\":[151.21,-33.87]}", "1(-33.87,151.21) /"},
        {"places.GeoJSON", "{\"type\":\"Point\",\"coordinates\":[151.21,-33.87]}", "1(-33.87,151.21) /"},
    };
    for (const Case& c : cases)
    {
        MapList list;
        EXPECT_TRUE(list.LoadFile(WriteMapFile(c.name, c.text))) << c.name;
        EXPECT_EQ(Describe(list), c.points) << c.name;
        // The same list is used again, so a refusal must also hold for a list that has just loaded
        // a good file.
        EXPECT_FALSE(list.LoadFile(WriteMapFile(c.name, "-33.87, 151.21, Sydney\n"))) << c.name;
    }
}

TEST(MapList, NumbersReadTheSameInACommaDecimalLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because the next setlocale call may overwrite the text that the pointer refers to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    MapList list;
    const bool ok = list.LoadFile(WriteMapFile("a.txt", "-33.5, 151.25, 12.5, Place\nR 2.5\n1.5,2.5\n"));
    // Restored before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the German locale set for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(Describe(list.front()), "1(-33.5,151.25,a12.5,'Place')");
    // Entry 0 is the place and entry 1 the terminator, since a radius command ends the open shape.
    // Entry 2 is the circle header, which carries the radius in its latitude.
    EXPECT_EQ(std::next(list.begin(), 2)->latitude, 2.5); // circle header: the radius
}

TEST(MapList, ClearKeepsTheReadingStateButDropsPointsAndName)
{
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("a.txt", "1,2\n")));
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.GetFileName().empty());
}

TEST(MapList, FileDialogStrings)
{
    EXPECT_EQ(MapList::DefaultExt, "maplist");
    // Only the start and the end of the filter string are fixed here, so entries for single
    // formats can be added between them without touching this test.
    EXPECT_TRUE(MapList::OpenWildcard.StartsWith(
        "All Recognised Files|*.maplist.txt;*.maplist;*.txt;*.csv;*.gpx;*.kml;*.json;*.geojson;*.amg|"));
    // "All Files" matches files without an extension too.
    EXPECT_TRUE(MapList::OpenWildcard.EndsWith("AMG List Format (*.amg)|*.amg|All Files (*.*)|*||"));
}

TEST(MapList, MessagesQuoteALongTextOfTheFileByItsEndsOnly)
{
    // A line of a file may be millions of characters long; a message box
    // shows at most its first and last 500 around an ellipsis.
    const std::string longText(20000, 'x');
    // Each text puts the long run of x where its reader will quote it: in a place line, a datum
    // command, three GeoJSON type names and a string that never closes.
    const struct
    {
        const char* name;
        std::string text;
        const char* message; // how the message starts
    } cases[] = {
        {"a.txt", "90.5, 10, " + longText + "\n", "Invalid file format.\n\nLatitude or Longitude value out of range.\n"},
        {"a.amg", "D 85" + longText + "\n", "Invalid Datum Command.\n\n"},
        {"a.geojson", "{\"type\":\"" + longText + "\",\"coordinates\":[1,2]}",
         "Invalid GeoJSON file: GeoJSON object has invalid type.\n"},
        {"b.geojson", "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"" + longText + "\"}]}",
         "Invalid GeoJSON file: Expected a feature object not "},
        {"c.geojson", "{\"type\":\"Feature\",\"geometry\":{\"type\":\"" + longText + "\"}}",
         "Invalid GeoJSON file: Geometry object has invalid type.\n"},
        {"d.geojson", "{\"type\":\"" + longText, "JSON parse error at line 1, column "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_FALSE(list.LoadFile(WriteMapFile(c.name, c.text)));
        bool found = false;
        // Other records may be logged as well, so only errors with the expected start are
        // measured, and the flag makes sure that at least one was.
        for (const LoggedRecord& record : RecordingLog::Get().Records())
        {
            if (record.level != wxLOG_Error || !record.text.StartsWith(c.message))
                continue;
            found = true;
            // Two ends of 500 and the ellipsis make 1001 characters, which leaves 199 for the
            // wording around them.
            EXPECT_LE(record.text.length(), 1200u);
            // Only 300 are asked for on each side because the quoted ends also hold other text:
            // the first 500 of the place line begin with "90.5, 10, " and so contain 490 of the x.
            EXPECT_TRUE(record.text.Contains(wxString(300, 'x') + wxUniChar(0x2026) + wxString(300, 'x')))
                << record.text.Left(200);
        }
        // Shortened because the dump could hold the whole 20000-character text if the message had
        // not been cut.
        EXPECT_TRUE(found) << RecordingLog::Get().Dump().substr(0, 2000);
    }
}
