// KML files: placemarks, geometries, shared and inline styles, style maps.
#include "KMLStyle.h"
#include "MapList.h"
#include "MapListTestUtil.h"
#include "RecordingLog.h"
#include "StandardColours.h"
#include "TagLineReader.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

using maptest::ColourText;
using maptest::Describe;
using maptest::WriteMapFile;

namespace
{
// Wraps a body in a complete document. The kml start tag stays on one line because a start tag
// split over lines is not recognised, as BrokenTagThatLeavesNothingIsReported shows.
std::string Kml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
           "<Document>\n" + body + "\n</Document>\n</kml>\n";
}

// The inner elements come before the Point, so name, style and altitude mode are known when the
// coordinates are read. KML puts longitude first: "151.2,-33.9" is described as -33.9,151.2.
std::string PointPlacemark(const std::string& inner, const std::string& coordinates)
{
    return "<Placemark>\n" + inner + "\n<Point>\n<coordinates>" + coordinates +
           "</coordinates>\n</Point>\n</Placemark>";
}

// KML writes colours as aabbggrr, so ff0000ff is opaque red and ColourText gives 255,0,0,255 in
// the order red, green, blue, alpha.
const std::string kRedLabel =
    "<Style id=\"red\">\n<LabelStyle>\n<color>ff0000ff</color>\n</LabelStyle>\n</Style>";

struct KMLCase
{
    // Shown in failure messages, and also searched by OneLineFilesGiveTheSamePoints: a row with
    // "comment" in its name is left out there.
    const char* name;
    std::string text;
    bool result;
    const char* expected;     // Describe() of the list
    const char* firstColour;  // colour of the first point, "" for no check
};

// Rows serve two tests: once as written and, for those that load, once more with each line break
// turned into a blank. A new row must therefore give the same points in both forms. Colours are
// worked out from aabbggrr: 80FF00AA has alpha 128, blue 255, green 0 and red 170, hence
// "170,0,255,128".
std::vector<KMLCase> Cases()
{
    return {
        {"point", Kml(PointPlacemark("<name>Sydney</name>", "151.2,-33.9")), true,
         "1(-33.9,151.2,'Sydney') /", "255,255,255,255"},
        {"shared style before the placemark",
         Kml(kRedLabel + PointPlacemark("<styleUrl>#red</styleUrl>", "1,2")), true, "1(2,1) /",
         "255,0,0,255"},
        {"shared style after the placemark",
         Kml(PointPlacemark("<styleUrl>#red</styleUrl>", "1,2") + kRedLabel), true, "1(2,1) /",
         "255,0,0,255"},
        {"upper-case colour digits", Kml("<Style id=\"s\"><LabelStyle><color>80FF00AA</color>"
                                         "</LabelStyle></Style>" +
                                         PointPlacemark("<styleUrl>#s</styleUrl>", "1,2")),
         true, "1(2,1) /", "170,0,255,128"},
        {"style map follows its normal pair",
         Kml(kRedLabel +
             "<Style id=\"blue\"><LabelStyle><color>ffff0000</color></LabelStyle></Style>\n"
             "<StyleMap id=\"map\">\n<Pair>\n<key>normal</key>\n<styleUrl>#red</styleUrl>\n</Pair>\n"
             "<Pair>\n<key>highlight</key>\n<styleUrl>#blue</styleUrl>\n</Pair>\n</StyleMap>\n" +
             PointPlacemark("<styleUrl>#map</styleUrl>", "1,2")),
         true, "1(2,1) /", "255,0,0,255"},
        {"highlight pair on one line with a normal-looking id",
         Kml(kRedLabel + "<Style id=\"normalBlue\"><LabelStyle><color>ffff0000</color></LabelStyle></Style>"
                         "<StyleMap id=\"map\"><Pair><key>highlight</key><styleUrl>#normalBlue</styleUrl></Pair>"
                         "<Pair><key>normal</key><styleUrl>#red</styleUrl></Pair></StyleMap>" +
             PointPlacemark("<styleUrl>#map</styleUrl>", "1,2")),
         true, "1(2,1) /", "255,0,0,255"},
        {"style map leading back to itself keeps the colours in force",
         Kml("<StyleMap id=\"a\"><Pair><key>normal</key><styleUrl>#b</styleUrl></Pair></StyleMap>\n"
             "<StyleMap id=\"b\"><Pair><key>normal</key><styleUrl>#a</styleUrl></Pair></StyleMap>\n" +
             PointPlacemark("<styleUrl>#a</styleUrl>", "1,2")),
         true, "1(2,1) /", "255,255,255,255"},
        {"unknown style reference keeps the colours in force",
         Kml(PointPlacemark("<styleUrl>#nothing</styleUrl>", "1,2")), true, "1(2,1) /",
         "255,255,255,255"},
        {"inline style colours the placemark",
         Kml(PointPlacemark("<Style><LabelStyle><color>ff00ff00</color></LabelStyle></Style>", "1,2")),
         true, "1(2,1) /", "0,255,0,255"},
        {"relative altitude", Kml(PointPlacemark("<altitudeMode>relativeToGround</altitudeMode>",
                                                 "151.2,-33.9,100")),
         true, "1(-33.9,151.2,a100,h) /", ""},
        {"absolute altitude",
         Kml(PointPlacemark("<altitudeMode>absolute</altitudeMode>", "151.2,-33.9,100")), true,
         "1(-33.9,151.2,a100) /", ""},
        {"no altitude without an altitude mode", Kml(PointPlacemark("", "151.2,-33.9,100")), true,
         "1(-33.9,151.2) /", ""},
        {"clamped altitude mode gives no altitude",
         Kml(PointPlacemark("<altitudeMode>clampToGround</altitudeMode>", "151.2,-33.9,100")), true,
         "1(-33.9,151.2) /", ""},
        {"CDATA name loses tags and decodes entities",
         Kml(PointPlacemark("<name><![CDATA[<b>A</b> &amp; B]]></name>", "1,2")), true,
         "1(2,1,'A & B') /", ""},
        {"plain name keeps entities", Kml(PointPlacemark("<name>A &amp; B</name>", "1,2")), true,
         "1(2,1,'A &amp; B') /", ""},
        {"placemark without a name after a named one",
         Kml(PointPlacemark("<name>One</name>", "1,2") + PointPlacemark("", "3,4")), true,
         "1(2,1,'One') / 1(4,3) /", ""},
        {"comment over several lines hides a placemark",
         Kml("<!-- start\n" + PointPlacemark("<name>Hidden</name>", "9,9") + "\n-->\n" +
             PointPlacemark("<name>Shown</name>", "1,2")),
         true, "1(2,1,'Shown') /", ""},
        {"line string: only the first vertex is labelled",
         Kml("<Style id=\"l\"><LineStyle><color>ff0000ff</color></LineStyle></Style>"
             "<Placemark><name>Road</name><styleUrl>#l</styleUrl><LineString><coordinates>\n"
             "1,2,3 4,5,6\n7,8\n</coordinates></LineString></Placemark>"),
         true, "0(2,1,'Road') 0(5,4) 0(8,7) /", "255,0,0,255"},
        {"tuples and the closing tag on one line",
         Kml("<Placemark><LineString><coordinates>1,2,3 4,5,6</coordinates></LineString></Placemark>"),
         true, "0(2,1) 0(5,4) /", ""},
        {"polygon with a hole gives two rings",
         Kml("<Placemark><name>Park</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
             "0,0 1,0 1,1 0,0</coordinates></LinearRing></outerBoundaryIs><innerBoundaryIs><LinearRing>"
             "<coordinates>0.2,0.2 0.4,0.2 0.2,0.2</coordinates></LinearRing></innerBoundaryIs>"
             "</Polygon></Placemark>"),
         true, "0(0,0,'Park') 0(0,1) 0(1,1) 0(0,0) / 0(0.2,0.2) 0(0.2,0.4) 0(0.2,0.2) /", ""},
        {"second style does not inherit the first's line colour",
         Kml("<Style id=\"a\"><LineStyle><color>ff0000ff</color></LineStyle></Style>\n"
             "<Style id=\"b\"><LabelStyle><color>ff00ff00</color></LabelStyle></Style>\n"
             "<Placemark><styleUrl>#b</styleUrl><LineString><coordinates>1,2 3,4</coordinates>"
             "</LineString></Placemark>"),
         true, "0(2,1) 0(4,3) /", "255,255,255,255"},
        {"non-finite and out-of-range positions are passed over",
         Kml(PointPlacemark("", "nan,2") + PointPlacemark("", "1,95") +
             "<Placemark><LineString><coordinates>1,2 inf,3 5,6</coordinates></LineString></Placemark>"),
         true, "0(2,1) 0(6,5) /", ""},
        {"no kml element", "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>", false,
         "", ""},
        {"no point", Kml("<name>Empty</name>"), false, "", ""},
        {"empty tag name", Kml(PointPlacemark("", "1,2") + "<>"), false, "", ""},
        {"file ends where a name is expected", "<kml><Placemark><Point><coordinates>1,2</coordinates>"
                                              "</Point><name>\n",
         false, "", ""},
    };
}
} // namespace

TEST(KML, ReadsTheRules)
{
    for (const KMLCase& c : Cases())
    {
        // All rows run inside one test, so the trace is what tells which row a failure belongs to.
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that a message logged by one row isn't counted against the
        // next.
        RecordingLog::Get().Clear();
        MapList list;
        EXPECT_EQ(list.LoadFile(WriteMapFile("f.kml", c.text)), c.result);
        EXPECT_EQ(Describe(list), c.expected);
        // The checks above don't stop the test, so a row that wrongly loads nothing still gets
        // here, and front() must not be called on an empty list.
        if (*c.firstColour && !list.empty())
        {
            EXPECT_EQ(ColourText(list.front().colour), c.firstColour);
        }
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST(KML, OneLineFilesGiveTheSamePoints)
{
    for (const KMLCase& c : Cases())
    {
        // Rows that must fail are left out, since only the points of successful loads are compared
        // here.
        if (!c.result || std::string(c.name).find("comment") != std::string::npos)
            continue; // a comment over several lines is the point of that case
        SCOPED_TRACE(c.name);
        std::string oneLine;
        // A blank takes the place of the line break, because a break can be all that separates two
        // tuples. In the line string row, "4,5,6" and "7,8" stand on successive lines; joined
        // directly they would read "4,5,67,8" and lose a vertex.
        for (char ch : c.text)
            oneLine += ch == '\n' ? ' ' : ch;
        MapList list;
        EXPECT_TRUE(list.LoadFile(WriteMapFile("one.kml", oneLine)));
        EXPECT_EQ(Describe(list), c.expected);
    }
}

TEST(KML, ReadsWhatGpsbabelWrites)
{
    // Styles, style maps, nested folders and CDATA descriptions over several
    // lines.
    MapList list;
    ASSERT_TRUE(list.LoadFile(testenv::TestDataPath("maps/gpsbabel-places.kml")));
    // The tracks appear twice: as single named points and as a line called 'Path', where only the
    // first vertex carries the name. No altitude is printed for any of them.
    EXPECT_EQ(Describe(list),
              "1(-33.8568,151.215,'Sydney Opera House') / 1(-35.3081,149.124,'Parliament House') / "
              "1(-33.9,151.1,'Harbour Walk-0') / 1(-33.91,151.12,'Harbour Walk-1') / "
              "1(-33.92,151.14,'Harbour Walk-2') / "
              "0(-33.9,151.1,'Path') 0(-33.91,151.12) 0(-33.92,151.14) / "
              "1(-33.8,151.28,'Manly') / 1(-33.89,151.27,'Bondi') / "
              "0(-33.8,151.28,'Path') 0(-33.89,151.27) /");
    // The track path takes the line colour of its shared style (aabbggrr).
    for (const MapPoint& p : list)
    {
        // Markers and terminators are passed over, since only the vertices of a path take the line
        // colour.
        if (p.drawType == MapPoint::LINE_VERTEX)
        {
            // Written as aabbggrr this colour is 99ffac59: alpha 153, blue 255, green 172, red 89.
            EXPECT_EQ(ColourText(p.colour), "89,172,255,153");
        }
    }
}

TEST(KML, BrokenTagThatLeavesNothingIsReported)
{
    RecordingLog::Get().Clear();
    MapList list;
    // The valid placemark inside doesn't help, because the kml element around it is never
    // recognised. The "no kml element" row also returns false but logs nothing; here the error is
    // required.
    const wxString path = WriteMapFile(
        "broken.kml", "<kml\n xmlns=\"http://www.opengis.net/kml/2.2\">\n" +
                          PointPlacemark("", "1,2") + "\n</kml>\n");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "No usable data found in file:\n" + path))
        << RecordingLog::Get().Dump();
}

TEST(KMLStyleList, FindStyleFollowsStyleMaps)
{
    KMLStyleList styles;
    KMLStyle plain;
    plain.id = "plain";
    plain.lineColour = Green;
    KMLStyle map;
    map.id = "map";
    // A style with a target stands for a style map: the lookup goes on with the id named there
    // instead of returning this entry.
    map.target = "plain";
    KMLStyle loop1, loop2, dangling;
    loop1.id = "loop1";
    loop1.target = "loop2";
    loop2.id = "loop2";
    loop2.target = "loop1";
    dangling.id = "dangling";
    dangling.target = "none";
    // Same id as plain but another line colour, which makes it possible to tell which of the two a
    // lookup returned.
    KMLStyle second = plain;
    second.lineColour = Red;
    // The map goes in before the style it points to, so the lookup can't rely on targets being
    // added first. The red duplicate goes in last and must lose to the green one.
    for (const KMLStyle& s : {map, plain, loop1, loop2, dangling, second})
        styles.Add(s);

    KMLStyle found;
    ASSERT_TRUE(styles.FindStyle("map", found));
    // The result is the style at the end of the chain, not the map entry the search began with.
    EXPECT_EQ(found.id, "plain");
    EXPECT_EQ(found.lineColour, Green); // the first style of an id counts
    EXPECT_FALSE(styles.FindStyle("Map", found)); // ids are case-sensitive
    // Two maps pointing at each other must end in false rather than an endless search. This is
    // what lets a placemark with such a reference keep the colours in force.
    EXPECT_FALSE(styles.FindStyle("loop1", found));
    EXPECT_FALSE(styles.FindStyle("dangling", found));
    EXPECT_FALSE(styles.FindStyle("", found));

    // The same answers for styles appended directly to the list.
    KMLStyleList direct;
    // These entries bypass Add, so FindStyle must not depend on anything that only Add prepares.
    for (const KMLStyle& s : styles)
        direct.push_back(s);
    ASSERT_TRUE(direct.FindStyle("map", found));
    EXPECT_EQ(found.lineColour, Green);
    EXPECT_FALSE(direct.FindStyle("loop2", found));
    // Clearing must also make the lookup forget the old ids. If anything of the first plain
    // survived, the search after the next Add could still come back with green instead of red.
    styles.clear();
    EXPECT_FALSE(styles.FindStyle("map", found));
    styles.Add(second);
    ASSERT_TRUE(styles.FindStyle("plain", found));
    EXPECT_EQ(found.lineColour, Red);
}

TEST(KML, NothingDependsOnWherePiecesOfTheFileEnd)
{
    // One line of 400 tuples with blanks after the commas, and a name of
    // 4,000 characters: read in pieces of about 512 characters, a tuple cut
    // after its longitude gave a wrong vertex and the name an empty label.
    std::string tuples;
    std::string expected;
    for (int i = 0; i < 400; ++i)
    {
        // The remainders keep the positions valid: longitudes run from 100.5 to 179.5 and
        // latitudes from -10.25 to -79.25, so no vertex is dropped for being out of range.
        const std::string lon = std::to_string(100 + i % 80) + ".5";
        const std::string lat = "-" + std::to_string(10 + i % 70) + ".25";
        // The blanks after the commas are part of the test, since a tuple must be read as a whole
        // despite them. The first one is "100.5, -10.25, 0 ".
        tuples += lon + ", " + lat + ", 0 ";
        // Only the first vertex carries the label, giving "0(-10.25,100.5,'Route') " for i = 0.
        // The altitude of 0 isn't printed because the placemark has no altitude mode.
        expected += "0(" + lat + "," + lon + (i == 0 ? ",'Route') " : ") ");
    }
    std::string name;
    // Each round adds eight characters, two of them blanks, which must come through undiminished
    // inside the name. The two calls after the loop remove the final pair, because blanks at the
    // end of a name would be trimmed, and leave 3,998 characters.
    for (int i = 0; i < 500; ++i)
        name += "Place" + std::to_string(i % 10) + "  ";
    name.pop_back();
    name.pop_back();
    const std::string text = Kml("<Placemark><name>Route</name><LineString><coordinates>" + tuples +
                                 "</coordinates></LineString></Placemark>" +
                                 PointPlacemark("<name>" + name + "</name>", "151.2,-33.9"));
    MapList list;
    ASSERT_TRUE(list.LoadFile(WriteMapFile("pieces.kml", text))) << RecordingLog::Get().Dump();
    EXPECT_EQ(Describe(list), expected + "/ 1(-33.9,151.2,'" + name + "') /");
}

TEST(KML, TextTooLongToReadIsReported)
{
    RecordingLog::Get().Clear();
    // Built from the reader's own limit, so the text stays too long if that limit is changed.
    const std::string huge(TagLineReader::MaxTextLength + 10, 'x');
    MapList list;
    const wxString path = WriteMapFile("huge.kml", Kml(PointPlacemark("<name>" + huge + "</name>", "1,2")));
    // An over-long name fails the whole load instead of being cut short, and the list ends up
    // empty. The message is the one for a read error, not the one for a file without usable data.
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n" + path))
        << RecordingLog::Get().Dump();
}

TEST(KML, BytesThatDoNotDecodeNoLongerStopTheLoad)
{
    // Such a byte once made the load run for ever while memory grew; in a
    // comment it once lost the comment's piece.
    const std::string inName = Kml(PointPlacemark("<name>A@B</name>", "2,1") + "\n" +
                                   PointPlacemark("<name>C</name>", "4,3"));
    // The bad byte sits in a comment that also hides a placemark at 9,9. If the comment's start or
    // end were lost, X would appear or C would go missing.
    const std::string inComment = Kml("<!-- a comment with @ in it\n" + PointPlacemark("<name>X</name>", "9,9") +
                                      " -->\n" + PointPlacemark("<name>C</name>", "4,3"));
    // The braces make copies of both strings, so the comparison with inName further down goes by
    // content and not by address.
    for (const std::string& text : {inName, inComment})
    {
        for (const maptest::BadBytesFile& file : maptest::BadBytesFiles(text))
        {
            RecordingLog::Get().Clear();
            MapList list;
            EXPECT_TRUE(list.LoadFile(WriteMapFile("bad.kml", file.bytes))) << file.what;
            // Only a byte in the name changes the description, so the expected name is built from
            // what the variant decodes to. A byte in the comment leaves the same single point
            // every time.
            EXPECT_EQ(Describe(list), text == inName ? maptest::WithBadBytes("1(1,2,'A@B') / 1(3,4,'C') /", file.decoded)
                                                     : "1(3,4,'C') /")
                << file.what;
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        }
    }
}

TEST(KML, AMapStopsAtTheBoundOnPoints)
{
    // One line of vertices, then its terminator.
    maptest::ExpectTheBoundOnPointsHolds("line.kml", [](size_t entries) {
        // All vertices share one terminator, so 1,000 entries need 999 tuples, where the waypoints
        // of the GPX test take two entries each.
        return "<kml><Placemark><LineString><coordinates>\n" + testenv::Repeated("151.2,-33.5 ", entries - 1) +
               "\n</coordinates></LineString></Placemark></kml>\n";
    });
}
