// GeoJSON map files and the JSON file helper.
#include "MapList.h"
#include "MapListTestUtil.h"
#include "RecordingLog.h"
#include "StandardColours.h"
#include "TestEnv.h"
#include "wxJSONFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>
#include <vector>

using maptest::ColourText;
using maptest::Describe;
using maptest::WriteMapFile;

namespace
{
// Both arguments are pasted in as raw JSON, so "null" gives a null geometry and a string value
// must bring its own quotes.
std::string Feature(const std::string& geometry, const std::string& properties = "{}")
{
    return "{\"type\":\"Feature\",\"properties\":" + properties + ",\"geometry\":" + geometry + "}";
}

// Joins the features with commas and adds none at the ends, so an empty vector gives a valid empty
// array.
std::string Collection(const std::vector<std::string>& features)
{
    std::string s = "{\"type\":\"FeatureCollection\",\"features\":[";
    for (size_t i = 0; i < features.size(); ++i)
        s += (i ? "," : "") + features[i];
    return s + "]}";
}

struct GeoCase
{
    const char* name;
    // A std::string because many texts are assembled from Feature() and Collection(), which is
    // also why the table is built in a function.
    std::string text;
    // The expected return value of LoadFile. It is false for a readable file that yields no points
    // too, and then the message is empty.
    bool result;
    const char* expected; // Describe() of the list (emptied on failure)
    const char* message;  // an error record that must appear, "" for none at all
};

// In the expected text an entry starts with 1 for a marked point or 0 for a line vertex, and a
// slash stands for a terminator. Latitude comes first there, while GeoJSON puts longitude first,
// so [151,-34,58] is expected as 1(-34,151,a58).
std::vector<GeoCase> Cases()
{
    const std::string point = "{\"type\":\"Point\",\"coordinates\":[151.21,-33.87]}";
    // Some results are easy to break by accident. The label is the first non-empty one of name,
    // title and description, yet a null name counts as the text "null". An altitude that is not a
    // number is ignored, while a bad latitude or longitude fails the whole load. A bad polygon
    // ring is reported under the name MultiLineString. Longitudes may run to 360 either way,
    // latitudes to 90, both limits included.
    return {
        {"point", point, true, "1(-33.87,151.21) /", ""},
        {"point with altitude and integers", "{\"type\":\"Point\",\"coordinates\":[151,-34,58]}", true,
         "1(-34,151,a58) /", ""},
        {"non-numeric altitude", "{\"type\":\"Point\",\"coordinates\":[151,-34,\"x\"]}", true,
         "1(-34,151) /", ""},
        {"line string", "{\"type\":\"LineString\",\"coordinates\":[[1,2],[3,4],[5,6]]}", true,
         "0(2,1) 0(4,3) 0(6,5) /", ""},
        {"multi point", "{\"type\":\"MultiPoint\",\"coordinates\":[[1,2],[3,4]]}", true,
         "1(2,1) / 1(4,3) /", ""},
        {"multi line string", "{\"type\":\"MultiLineString\",\"coordinates\":[[[1,2],[3,4]],[],[[5,6]]]}",
         true, "0(2,1) 0(4,3) / 0(6,5) /", ""},
        {"polygon with a hole",
         "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[1,1],[0,0]],[[0.2,0.2],[0.4,0.2],[0.2,0.2]]]}",
         true, "0(0,0) 0(0,1) 0(1,1) 0(0,0) / 0(0.2,0.2) 0(0.2,0.4) 0(0.2,0.2) /", ""},
        {"multi polygon", "{\"type\":\"MultiPolygon\",\"coordinates\":[[[[0,0],[1,0],[0,0]]],[[[5,5],[6,5],[5,5]]]]}",
         true, "0(0,0) 0(0,1) 0(0,0) / 0(5,5) 0(5,6) 0(5,5) /", ""},
        {"geometry collection passes its label down",
         "{\"type\":\"GeometryCollection\",\"name\":\"Set\",\"geometries\":[" + point +
             ",{\"type\":\"GeometryCollection\",\"geometries\":[{\"type\":\"Point\",\"title\":\"Own\","
             "\"coordinates\":[1,2]}]}]}",
         true, "1(-33.87,151.21,'Set') / 1(2,1,'Own') /", ""},
        {"feature with a name", Feature(point, "{\"name\":\"Sydney\"}"), true,
         "1(-33.87,151.21,'Sydney') /", ""},
        {"label from title, then description",
         Collection({Feature(point, "{\"title\":\"T\",\"description\":\"D\"}"),
                     Feature(point, "{\"name\":\"\",\"description\":\"D\"}")}),
         true, "1(-33.87,151.21,'T') / 1(-33.87,151.21,'D') /", ""},
        {"name null is labelled null", Feature(point, "{\"name\":null}"), true,
         "1(-33.87,151.21,'null') /", ""},
        {"label cut at /n", Feature(point, "{\"name\":\"A/north\"}"), true, "1(-33.87,151.21,'A') /", ""},
        {"label markup removed and entities decoded",
         Feature(point, "{\"name\":\"<b>A</b> &amp; B &lt;x&gt;&nbsp;&quot;\"}"), true,
         "1(-33.87,151.21,'A & B <x> &quot;') /", ""},
        {"null geometry adds nothing and the load goes on",
         Collection({Feature("null"), Feature(point, "{\"name\":\"After\"}")}), true,
         "1(-33.87,151.21,'After') /", ""},
        {"comments are accepted", "// places\n{\"type\":\"Point\", /* here */ \"coordinates\":[1,2]}", true,
         "1(2,1) /", ""},
        {"empty collection gives nothing", Collection({}), false, "", ""},
        {"only null geometries give nothing", Collection({Feature("null")}), false, "", ""},
        {"empty coordinates give nothing", "{\"type\":\"LineString\",\"coordinates\":[]}", false, "", ""},
        {"latitude 95", "{\"type\":\"Point\",\"coordinates\":[1,95]}", false, "",
         "Invalid GeoJSON file: invalid Point coordinates format."},
        {"longitude -361", "{\"type\":\"Point\",\"coordinates\":[-361,5]}", false, "",
         "Invalid GeoJSON file: invalid Point coordinates format."},
        {"latitude and longitude at their limits", "{\"type\":\"MultiPoint\",\"coordinates\":[[360,90],[-360,-90]]}",
         true, "1(90,360) / 1(-90,-360) /", ""},
        {"string coordinate", "{\"type\":\"Point\",\"coordinates\":[\"151\",-33]}", false, "",
         "Invalid GeoJSON file: invalid Point coordinates format."},
        {"one number only", "{\"type\":\"Point\",\"coordinates\":[151]}", false, "",
         "Invalid GeoJSON file: invalid Point coordinates format."},
        {"multi point element not an array", "{\"type\":\"MultiPoint\",\"coordinates\":[[1,2],3]}", false,
         "", "Invalid GeoJSON file: invalid MultiPoint coordinates format."},
        {"line string element not an array", "{\"type\":\"LineString\",\"coordinates\":[[1,2],3]}", false,
         "", "Invalid GeoJSON file: invalid LineString coordinates format."},
        {"polygon ring not an array", "{\"type\":\"Polygon\",\"coordinates\":[3]}", false, "",
         "Invalid GeoJSON file: invalid MultiLineString coordinates format."},
        {"coordinates not an array", "{\"type\":\"Point\",\"coordinates\":5}", false, "",
         "Invalid GeoJSON file: \"coordinates\" member is not array."},
        {"lower-case type", "{\"type\":\"point\",\"coordinates\":[1,2]}", false, "",
         "Invalid GeoJSON file: GeoJSON object has invalid type.\npoint\n"},
        {"lower-case geometry type", Feature("{\"type\":\"point\",\"coordinates\":[1,2]}"), false, "",
         "Invalid GeoJSON file: Geometry object has invalid type.\npoint\n"},
        {"feature as a geometry", Feature(Feature("null")), false, "",
         "Invalid GeoJSON file: Geometry object has invalid type.\nFeature\n"},
        {"root not an object", "[1,2]", false, "", "Invalid JSON file."},
        {"missing type", "{\"coordinates\":[1,2]}", false, "",
         "Invalid GeoJSON file: GeoJSON object missing \"type\" member."},
        {"collection without features", "{\"type\":\"FeatureCollection\"}", false, "",
         "Invalid GeoJSON file: FeatureCollection object missing \"features\" member."},
        {"features not an array", "{\"type\":\"FeatureCollection\",\"features\":{}}", false, "",
         "Invalid GeoJSON file: \"features\" member is not array."},
        {"not a feature in a collection", Collection({point}), false, "",
         "Invalid GeoJSON file: Expected a feature object not Point."},
        {"feature without geometry", Collection({"{\"type\":\"Feature\"}"}), false, "",
         "Invalid GeoJSON file: Feature object missing \"geometry\" member."},
        {"collection without geometries", "{\"type\":\"GeometryCollection\"}", false, "",
         "Invalid GeoJSON file: GeometryCollection object missing \"geometries\" member."},
        {"geometries not an array", "{\"type\":\"GeometryCollection\",\"geometries\":1}", false, "",
         "Invalid GeoJSON file: \"geometries\" member is not array."},
        {"first invalid feature stops the load",
         Collection({Feature(point), Feature("{\"type\":\"Point\",\"coordinates\":[1]}"), Feature(point)}),
         false, "", "Invalid GeoJSON file: invalid Point coordinates format."},
        {"features before the type", "{\"features\":[" + Feature(point) + "],\"type\":\"FeatureCollection\"}", true,
         "1(-33.87,151.21) /", ""},
        {"a later features member replaces an earlier one",
         "{\"type\":\"FeatureCollection\",\"features\":[" + Feature(point, "{\"name\":\"First\"}") +
             "],\"features\":[" + Feature(point, "{\"name\":\"Second\"}") + "]}",
         true, "1(-33.87,151.21,'Second') /", ""},
        {"a later features member that is no array",
         "{\"type\":\"FeatureCollection\",\"features\":[" + Feature(point) + "],\"features\":5}", false, "",
         "Invalid GeoJSON file: \"features\" member is not array."},
        {"a later features member replaces a failing one",
         "{\"type\":\"FeatureCollection\",\"features\":[" + Feature("{\"type\":\"Point\",\"coordinates\":[1]}") +
             "],\"features\":[" + Feature(point) + "]}",
         true, "1(-33.87,151.21) /", ""},
        {"features of a feature are not read",
         "{\"type\":\"Feature\",\"features\":[" + Feature("{\"type\":\"Point\",\"coordinates\":[5,6]}") +
             "],\"geometry\":" + point + "}",
         true, "1(-33.87,151.21) /", ""},
        {"features of a geometry are not read, even failing ones",
         "{\"type\":\"Point\",\"features\":[3],\"coordinates\":[1,2]}", true, "1(2,1) /", ""},
        {"features of an object without a type",
         "{\"features\":[" + Feature(point) + "]}", false, "",
         "Invalid GeoJSON file: GeoJSON object missing \"type\" member."},
        {"parse error", "{\"type\":\"Point\",", false, "", "ERROR: the JSON document is not well-formed"},
        {"empty file", "", false, "", "ERROR: the JSON document is not well-formed"},
        {"number too large", "{\"type\":\"Point\",\"coordinates\":[1e999,2]}", false, "",
         "ERROR: the JSON document is not well-formed"},
    };
}

// The outer object is one level and the arrays are the other levels - 1, so Nested(64) writes 63
// opening brackets. The argument must be at least 2, since with 1 the coordinates member would
// have no value.
std::string Nested(int levels)
{
    // An object holding arrays: levels containers in all.
    return "{\"type\":\"Point\",\"coordinates\":" + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + "}";
}
} // namespace

TEST(GeoJSON, ReadsTheRulesAndReportsTheFirstError)
{
    for (const GeoCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        // The log is shared by all tests, so it is emptied for each case; otherwise a message from
        // an earlier case could satisfy or spoil the checks below.
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_EQ(list.LoadFile(WriteMapFile("f.geojson", c.text)), c.result);
        // This is checked for failures as well: points read before the error must not stay in the
        // list.
        EXPECT_EQ(Describe(list), c.expected);
        if (*c.message)
        {
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message)) << RecordingLog::Get().Dump();
        }
        else
        {
            // A case without a message must log nothing at any level, not merely no error.
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        }
    }
}

TEST(GeoJSON, TheFirstFailingFeatureIsReportedOnceAndAParseErrorBeforeIt)
{
    const std::string point = "{\"type\":\"Point\",\"coordinates\":[151.21,-33.87]}";
    const std::string bad = Feature("{\"type\":\"Point\",\"coordinates\":[1]}");
    // This feature fails with a different message from the one above, so a loader that went on
    // after the first failure would be noticed by its second record.
    const std::string wrongType = Feature("{\"type\":\"point\",\"coordinates\":[1,2]}");

    // Features after the first failing one are not read: one message only.
    RecordingLog::Get().Clear();
    MapList list;
    // The good feature comes first, so the empty list below shows that points already read are
    // discarded.
    EXPECT_FALSE(list.LoadFile(WriteMapFile("two-bad.geojson", Collection({Feature(point), bad, wrongType}))));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].text, "Invalid GeoJSON file: invalid Point coordinates format.");
    EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);

    // A file that does not parse reports only that, wherever the failing
    // feature is.
    RecordingLog::Get().Clear();
    // Cutting the last brace and adding ",}" puts a stray comma after the features array. The
    // syntax error thus comes after all three features, when the failing one has already been
    // passed.
    const std::string broken = Collection({Feature(point), bad, Feature(point)});
    EXPECT_FALSE(list.LoadFile(WriteMapFile("bad-then-broken.geojson", broken.substr(0, broken.size() - 1) + ",}")));
    // A parse error takes two records, the position first and the general message second. A third
    // would be the feature's own error.
    ASSERT_EQ(RecordingLog::Get().Records().size(), 2u) << RecordingLog::Get().Dump();
    EXPECT_TRUE(RecordingLog::Get().Records()[0].text.StartsWith("JSON parse error at line 1"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[1].text, "ERROR: the JSON document is not well-formed");

    // And a root that is not a collection reports what is wrong with the
    // root, not with its features.
    RecordingLog::Get().Clear();
    // The type "Features" is not a known one, so the failing feature inside must not be mentioned.
    EXPECT_FALSE(list.LoadFile(WriteMapFile("no-collection.geojson", "{\"type\":\"Features\",\"features\":[" + bad + "]}")));
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].text, "Invalid GeoJSON file: GeoJSON object has invalid type.\nFeatures\n");
}

TEST(GeoJSON, ParseErrorGivesTheLibraryTextFirst)
{
    RecordingLog::Get().Clear();
    MapList list;
    EXPECT_FALSE(list.LoadFile(WriteMapFile("bad.json", "{\"type\": tru}")));
    const auto& records = RecordingLog::Get().Records();
    // The exact count is asserted before indexing, and it also shows that no GeoJSON message
    // follows the two parse messages.
    ASSERT_EQ(records.size(), 2u) << RecordingLog::Get().Dump();
    EXPECT_TRUE(records[0].text.Contains("parse error")) << records[0].text;
    EXPECT_EQ(records[1].text, "ERROR: the JSON document is not well-formed");
}

// Loads one strict file as the reference, then expects several loosely written versions of it to
// give the same description without any log record.
TEST(GeoJSON, TolerantFilesGiveTheSamePointsAsStrictOnes)
{
    // Labels come from "name"; a point with a colour and boolean and null
    // properties, and a line.
    const std::string strict =
        "{\"type\":\"FeatureCollection\",\"features\":["
        "{\"type\":\"Feature\",\"properties\":{\"name\":\"Sydney Opera\",\"stroke\":\"#ff0000\","
        "\"shown\":true,\"hidden\":false,\"note\":null},"
        "\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.21,-33.86]}},"
        "{\"type\":\"Feature\",\"properties\":{\"name\":\"Bridge\"},"
        "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[151.2,-33.85],[151.22,-33.85]]}}]}";
    MapList reference;
    ASSERT_TRUE(reference.LoadFile(WriteMapFile("strict.geojson", strict)));
    const std::string expected = Describe(reference);
    // Without this check the comparisons below could pass with descriptions that all lack the
    // label.
    ASSERT_NE(expected.find("Sydney Opera"), std::string::npos) << expected;

    struct Tolerant
    {
        const char* what;
        std::string text;
    };
    // The strict text ends in six closing brackets, so cutting six characters leaves it ending in
    // the number -33.85. Each of the other cases changes only the notation: comments, the case of
    // literals, or strings split into pieces that are joined again, even across a line break or a
    // comment. The last case ends in a line comment without a line break, after which the missing
    // brackets still have to be supplied.
    const Tolerant cases[] = {
        {"comments",
         "// places\n{\"type\":\"FeatureCollection\", /* two */ \"features\":["
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Sydney Opera\",\"stroke\":\"#ff0000\","
         "\"shown\":true,\"hidden\":false,\"note\":null}, // the house\n"
         "\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.21,-33.86]}},"
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Bridge\"},"
         "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[151.2,-33.85],[151.22,-33.85]]}}]}"},
        {"literals in any letter case",
         "{\"type\":\"FeatureCollection\",\"features\":["
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Sydney Opera\",\"stroke\":\"#ff0000\","
         "\"shown\":TRUE,\"hidden\":False,\"note\":Null},"
         "\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.21,-33.86]}},"
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Bridge\"},"
         "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[151.2,-33.85],[151.22,-33.85]]}}]}"},
        {"strings in adjacent pieces",
         "{\"type\":\"Feature\" \"Collection\",\"features\":["
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Sydney \"\n  \"Op\" /* x */ \"era\","
         "\"stroke\":\"#ff\" \"0000\",\"shown\":true,\"hidden\":false,\"note\":null},"
         "\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.21,-33.86]}},"
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Bri\"\"dge\"},"
         "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[151.2,-33.85],[151.22,-33.85]]}}]}"},
        {"closing brackets missing at the end", strict.substr(0, strict.size() - 6)},
        {"all of them, and a line comment at the end",
         "{\"type\":\"FeatureCollection\",\"features\":["
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Sydney\" \" Opera\",\"stroke\":\"#ff0000\","
         "\"shown\":tRuE,\"hidden\":FALSE,\"note\":NULL},"
         "\"geometry\":{\"type\":\"Point\",\"coordinates\":[151.21,-33.86]}},"
         "{\"type\":\"Feature\",\"properties\":{\"name\":\"Bridge\"},"
         "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[151.2,-33.85],[151.22,-33.85\n// end"},
    };
    for (const Tolerant& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_TRUE(list.LoadFile(WriteMapFile("tolerant.geojson", c.text))) << RecordingLog::Get().Dump();
        EXPECT_EQ(Describe(list), expected);
        // Accepting a loose notation must be silent; not even a warning may appear.
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }

    // What stays wrong is still refused: a word that is no literal, a
    // bracket that does not close what is open, a string left open.
    for (const std::string& bad : {std::string("{\"type\":\"Point\",\"coordinates\":[1,2],\"x\":yes}"),
                                   std::string("{\"type\":\"Point\",\"coordinates\":[1,2}"),
                                   std::string("{\"type\":\"Point\",\"coordinates\":[1,2],\"x\":\"open")})
    {
        // Each refused text gets an empty log, so the message found below belongs to this text and
        // not to the one before.
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_FALSE(list.LoadFile(WriteMapFile("bad.geojson", bad))) << bad;
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "ERROR: the JSON document is not well-formed")) << bad;
    }
}

TEST(GeoJSON, ErrorsSayWhereTheyAreInReadableText)
{
    struct Case
    {
        const char* what;
        std::string text;
        // The whole text is compared, including line and column, so a change in wording or
        // counting fails here.
        const char* message; // the first record
    };
    const Case cases[] = {
        {"a misspelt literal", "{\n  \"type\": tru\n}",
         "JSON parse error at line 2, column 14: syntax error while parsing value - invalid literal; "
         "last read: '\"type\": tru<U+000A>'"},
        {"a name in Windows-1252", "{\"type\":\"Point\",\n \"name\":\"Z\xFCrich\"}",
         "JSON parse error at line 2, column 11: the text is not UTF-8 (byte 0xFC)."},
        {"a stray byte after a two-line comment", "/* one\ntwo */ {\"type\":\"Point\"\x80}",
         "JSON parse error at line 2, column 23: the text is not UTF-8 (byte 0x80)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_FALSE(list.LoadFile(WriteMapFile("where.geojson", c.text)));
        const auto& records = RecordingLog::Get().Records();
        ASSERT_EQ(records.size(), 2u) << RecordingLog::Get().Dump();
        // The record is converted to UTF-8 so that it is compared byte for byte with the expected
        // text.
        EXPECT_EQ(records[0].text.utf8_string(), c.message);
        EXPECT_EQ(records[1].text, "ERROR: the JSON document is not well-formed");
    }
}

// Tests both sides of the limit: 64 containers are parsed, 65 are refused.
TEST(GeoJSON, NestingIsLimitedTo64Levels)
{
    RecordingLog::Get().Clear();
    MapList list;
    // This load fails as well, because nested empty arrays are no coordinates. What matters is the
    // reason: the error must come from the GeoJSON check, which shows that the parser let 64
    // levels through.
    EXPECT_FALSE(list.LoadFile(WriteMapFile("deep.json", Nested(64))));
    EXPECT_FALSE(RecordingLog::Get().Contains("nested deeper")) << RecordingLog::Get().Dump();
    EXPECT_TRUE(RecordingLog::Get().Contains("invalid Point coordinates format"));

    RecordingLog::Get().Clear();
    EXPECT_FALSE(list.LoadFile(WriteMapFile("deeper.json", Nested(65))));
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "Invalid JSON file: arrays and objects nested deeper than 64 levels."))
        << RecordingLog::Get().Dump();

    RecordingLog::Get().Clear();
    // These brackets are never closed. As missing closing brackets at the end are otherwise
    // tolerated, the depth has to be what stops this file.
    EXPECT_FALSE(list.LoadFile(WriteMapFile("deepest.json", std::string(100000, '['))));
    EXPECT_TRUE(RecordingLog::Get().Contains("nested deeper than 64 levels"));
}

TEST(GeoJSON, Colours)
{
    // Short forms double each digit, so the 8 in #F008 becomes hex 88, which is 136. An alpha of
    // 0.5 is 127.5 of 255 and is expected as 128. An empty stroke gives way to color, but a stroke
    // that cannot be read does not: the result is then white, as it is with no colour at all.
    struct ColourCase
    {
        const char* properties;
        const char* colour;
    } cases[] = {
        {"{\"stroke\":\"#ff0000\"}", "255,0,0,255"},
        {"{\"stroke\":\"#00FF0080\"}", "0,255,0,128"},
        {"{\"stroke\":\"#00f\"}", "0,0,255,255"},
        {"{\"stroke\":\"#F008\"}", "255,0,0,136"},
        {"{\"stroke\":\"rgb(1, 2, 3)\"}", "1,2,3,255"},
        {"{\"stroke\":\"rgba(1, 2, 3, 0.5)\"}", "1,2,3,128"},
        {"{\"color\":\"#123456\"}", "18,52,86,255"},
        {"{\"stroke\":\"\",\"color\":\"#123456\"}", "18,52,86,255"},
        {"{\"stroke\":\"#12345\",\"color\":\"#123456\"}", "255,255,255,255"}, // unreadable stroke
        {"{\"stroke\":\"#ggg\"}", "255,255,255,255"},
        {"{\"stroke\":\"nonsense\"}", "255,255,255,255"},
        {"{}", "255,255,255,255"},
    };
    for (const ColourCase& c : cases)
    {
        MapList list;
        // A failed load would leave the list empty, so it has to end the test before front() is
        // called.
        ASSERT_TRUE(list.LoadFile(WriteMapFile(
            "c.json", Feature("{\"type\":\"Point\",\"coordinates\":[1,2]}", c.properties))))
            << c.properties;
        EXPECT_EQ(ColourText(list.front().colour), c.colour) << c.properties;
    }
}

TEST(GeoJSON, ReadsWhatOgr2ogrWrites)
{
    // Each file goes into a list of its own: the first holds points, the second a line, and the
    // third a polygon with two rings and a point.
    MapList places, tracks, areas;
    ASSERT_TRUE(places.LoadFile(testenv::TestDataPath("maps/ogr-places.geojson")));
    EXPECT_EQ(Describe(places),
              "1(-33.8568,151.215,'Sydney Opera House') / 1(-35.3081,149.124,'Parliament House') /");
    ASSERT_TRUE(tracks.LoadFile(testenv::TestDataPath("maps/ogr-tracks.geojson")));
    EXPECT_EQ(Describe(tracks), "0(-33.9,151.1,'Harbour Walk') 0(-33.91,151.12,'Harbour Walk') "
                                "0(-33.92,151.14,'Harbour Walk') /");
    ASSERT_TRUE(areas.LoadFile(testenv::TestDataPath("maps/ogr-areas.geojson")));
    std::vector<MapPoint> p(areas.begin(), areas.end());
    // Two rings of four vertices, each with its terminator, take entries 0 to 9; the point is
    // entry 10 and its terminator entry 11. The indexes below rely on this layout.
    ASSERT_EQ(p.size(), 12u) << Describe(areas);
    EXPECT_EQ(p[0].label, "Park & Lake"); // both rings carry the feature's label
    EXPECT_EQ(p[5].label, "Park & Lake");
    EXPECT_EQ(p[0].colour, Green);
    EXPECT_TRUE(p[4].IsTerminator());
    EXPECT_TRUE(p[9].IsTerminator());
    // The text for a single entry has no slash, since the terminator is an entry of its own.
    EXPECT_EQ(Describe(p[10]), "1(-33.1,151.3,'Lookout')");
    EXPECT_EQ(p[10].colour, Blue);
}

TEST(GeoJSON, TypeIndex)
{
    // The order is part of the test: the index returned for each name must equal its place in this
    // array.
    const char* names[] = {"Point",   "MultiPoint",   "LineString",         "MultiLineString", "Polygon",
                           "MultiPolygon", "GeometryCollection", "Feature", "FeatureCollection"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(MapList::GeoJSONTypeIndex(names[i]), i);
    // Type names are matched with their exact letter case, and an unknown or empty name gives -1.
    EXPECT_EQ(MapList::GeoJSONTypeIndex("point"), -1);
    EXPECT_EQ(MapList::GeoJSONTypeIndex(""), -1);
}

TEST(wxJSONFile, ValueTextAndGetString)
{
    // The member u is the largest unsigned 64-bit number, 2^64 - 1, which would be wrong if it
    // passed through a signed integer or a double.
    const nlohmann::json value = nlohmann::json::parse(
        R"({"s":"text","i":-42,"u":18446744073709551615,"r":1.23456789012345,"e":1e20,
            "t":true,"f":false,"n":null,"a":[1,2,3],"o":{"x":1,"y":2}})");
    // Real numbers are given with nine significant digits, so 1.23456789012345 becomes 1.23456789.
    // Arrays and objects are not written out, only their size in brackets: [3] for three elements,
    // {2} for two members.
    struct
    {
        const char* member;
        const char* text;
    } cases[] = {{"s", "text"}, {"i", "-42"},  {"u", "18446744073709551615"}, {"r", "1.23456789"},
                 {"e", "1e+20"}, {"t", "true"}, {"f", "false"}, {"n", "null"}, {"a", "[3]"}, {"o", "{2}"}};
    for (const auto& c : cases)
    {
        // Starting from a known text in each round shows that GetString really wrote the result
        // and that nothing is left over from the member before.
        wxString text = "unchanged";
        wxJSONFile::GetString(value, c.member, text);
        EXPECT_EQ(text, c.text) << c.member;
    }
    wxString text = "unchanged";
    // A missing member leaves the caller's text as it was, so a caller can set a default first.
    wxJSONFile::GetString(value, "missing", text);
    EXPECT_EQ(text, "unchanged");
    // The same holds when the value is not an object and so has no named members.
    wxJSONFile::GetString(nlohmann::json::array({1}), "s", text);
    EXPECT_EQ(text, "unchanged");
}

TEST(wxJSONFile, ElementsOfTheNamedRootArrayAreHandedOverAsTheyAreRead)
{
    // The list inside "inner" has the right name but is not a member of the root, so its 6 must
    // not be handed over. The second root "list" repeats the name on purpose.
    const std::string bytes = R"({"list":[1,{"a":[2]},[3,[4]]],"other":[5],"inner":{"list":[6]},"list":[7]})";
    std::vector<std::string> events;
    wxJSONFile::ElementReader reader;
    reader.member = "list";
    // Called at the start of each matching array. A repeated member replaces the earlier one, so
    // this is where a caller drops what it collected so far.
    reader.restart = [&] { events.push_back("restart"); };
    // The element is stored as text at once, because the reader does not keep it in the tree after
    // the call. Nested containers arrive whole, as in [3,[4]], not piece by piece.
    reader.element = [&](nlohmann::json& element) { events.push_back(element.dump()); };
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    nlohmann::json value;
    ASSERT_TRUE(wxJSONFile::LoadFromFile(stream, value, reader));
    EXPECT_EQ(events, (std::vector<std::string>{"restart", "1", R"({"a":[2]})", "[3,[4]]", "restart", "7"}));
    // What was handed over is not kept; the rest of the tree is.
    EXPECT_EQ(value.dump(), R"({"inner":{"list":[6]},"list":[],"other":[5]})");

    // The depth limit holds inside the elements too.
    RecordingLog::Get().Clear();
    // With the root object and the list itself, 70 brackets make 72 levels, well over the limit of
    // 64.
    const std::string deep = "{\"list\":[" + std::string(70, '[') + std::string(70, ']') + "]}";
    wxMemoryInputStream deepStream(deep.data(), deep.size());
    // The reader is used again here and may add to events, which is no longer examined.
    EXPECT_FALSE(wxJSONFile::LoadFromFile(deepStream, value, reader));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "nested deeper than 64 levels"));
}

TEST(wxJSONFile, LoadFromFileReadsUTF8AndReportsStreamErrors)
{
    // A hex escape in C++ runs on while hex digits follow. The r is not one, so \xBC ends there
    // and the two bytes form a single UTF-8 letter.
    const std::string bytes = "{\"name\":\"Z\xC3\xBCrich\"}";
    wxMemoryInputStream good(bytes.data(), bytes.size());
    nlohmann::json value;
    ASSERT_TRUE(wxJSONFile::LoadFromFile(good, value));
    wxString text;
    wxJSONFile::GetString(value, "name", text);
    // The expected text is decoded explicitly, so the result does not depend on the locale's
    // encoding.
    EXPECT_EQ(text, wxString::FromUTF8("Z\xC3\xBCrich"));

    RecordingLog::Get().Clear();
    // The same word with the letter as the single byte 0xFC, which cannot occur in UTF-8.
    const std::string latin1 = "{\"name\":\"Z\xFCrich\"}";
    wxMemoryInputStream notUtf8(latin1.data(), latin1.size());
    EXPECT_FALSE(wxJSONFile::LoadFromFile(notUtf8, value));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "ERROR: the JSON document is not well-formed"));
    // The first line is readable and says where the text stops being UTF-8.
    ASSERT_FALSE(RecordingLog::Get().Records().empty());
    EXPECT_EQ(RecordingLog::Get().Records()[0].text,
              "JSON parse error at line 1, column 11: the text is not UTF-8 (byte 0xFC).");
}

namespace
{
// A stream of blanks of unknown length that ends only after `size` bytes,
// counting what was taken from it.
class BlankStream : public wxInputStream
{
public:
    explicit BlankStream(size_t size) : m_left(size) {}
    // Read by the test afterwards to see how far the consumer went.
    size_t handedOut = 0;

protected:
    // wxInputStream calls this for its data. Blanks are valid white space in JSON, so the content
    // gives a parser no reason to stop early.
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const size_t count = std::min(size, m_left);
        std::memset(buffer, ' ', count);
        m_left -= count;
        handedOut += count;
        // The end is signalled only by a read that finds nothing left. A shorter last block is
        // still delivered without an error, and the next call reports the end.
        if (count == 0)
            m_lasterror = wxSTREAM_EOF;
        return count;
    }

private:
    // Bytes still to be delivered; it cannot drop below zero because count is never larger than
    // it.
    size_t m_left;
};
} // namespace

TEST(wxJSONFile, AStreamLongerThanADocumentMayBeIsNotReadPastTheBound)
{
    // The stream holds 16 MiB more than the bound, so reading on to its end would clearly show in
    // handedOut.
    BlankStream stream(wxJSONFile::MaxBytes + 16 * 1024 * 1024);
    // This is a precondition of the test: with an unknown length, the loader cannot refuse the
    // stream beforehand and has to count while reading.
    ASSERT_EQ(stream.GetLength(), wxInvalidOffset);
    nlohmann::json value;
    RecordingLog::Get().Clear();
    EXPECT_FALSE(wxJSONFile::LoadFromFile(stream, value));
    // The 64 KiB on top leave room for reading in blocks, whose last one may go past the bound.
    EXPECT_LE(stream.handedOut, wxJSONFile::MaxBytes + 64 * 1024);
    // Only the stream error may be logged, with no parse message about the blanks read so far.
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].text, "JSON file input stream error!");
}

TEST(GeoJSON, AMapStopsAtTheBoundOnPoints)
{
    // One line of vertices, then its terminator.
    maptest::ExpectTheBoundOnPointsHolds("line.geojson", [](size_t entries) {
        // The repeated part gives entries - 2 vertices, the last one without a comma is written
        // separately, and the terminator completes the number. For 5 entries that is 3 + 1
        // vertices and 1 terminator. entries must be at least 2, or the unsigned subtraction wraps
        // around.
        return "{\"type\":\"LineString\",\"coordinates\":[" + testenv::Repeated("[151.2,-33.5],", entries - 2) +
               "[151.2,-33.5]]}";
    });
}
