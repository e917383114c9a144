// The world-map view's buffer: the picture, the equator, the dotted
// graticule at its three spacings, the marker shapes and labels, lines that
// wrap at the date line, and map-list overlays (polylines, markers, labels,
// range circles, curved lines). Most cases draw on a black view (no picture)
// so that every drawn pixel can be told apart.
#include "CanvasHarness.h"
#include "FlatMap.h"
#include "MapList.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace canvastest;

namespace
{
const wxColour Black(0, 0, 0);
const wxColour Blue(0, 0, 255);
const wxColour Grey(192, 192, 192);
const wxColour Red(255, 0, 0);
const wxColour Green(0, 160, 0);
const wxColour Cyan(0, 200, 255);
const wxColour White(255, 255, 255);

PlotPanel* MakeMap(wxWindow* parent)
{
    return new FlatMap(parent);
}

// A whole-world view of the given client size; black unless picture is set.
struct MapFrame
{
    MapFrame(int width, int height, bool picture = false)
        : frame(width, height, MakeMap), map(static_cast<FlatMap&>(frame.Panel()))
    {
        if (!picture)
            map.defaultMap = wxNullBitmap;
        bool zoom = false;
        double lat = 0.0, lon = 0.0;
        map.SetZoomWindow(zoom, lat, lon);
    }
    wxPoint Pixel(double lat, double lon)
    {
        int column = 0, row = 0;
        map.ToPixel(lon, lat, column, row);
        return wxPoint(column, row);
    }
    CanvasFrame frame;
    FlatMap& map;
};

bool Is(const wxImage& image, const wxPoint& p, const wxColour& colour)
{
    return PixelAt(image, p.x, p.y) == colour;
}

// Pixels of the colour within `radius` pixels of p.
int Near(const wxImage& image, const wxPoint& p, const wxColour& colour, int radius = 1)
{
    return CountPixels(image, wxRect(p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1),
                       [&](const wxColour& c) { return c == colour; });
}

int CountColour(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    return CountPixels(image, area, [&](const wxColour& c) { return c == colour; });
}
} // namespace

TEST(FlatMapDrawing, TheEquatorRunsAcrossTheWholePicture)
{
    for (const bool picture : {false, true})
    {
        MapFrame f(640, 320, picture);
        f.map.DrawMap();
        const wxImage image = BufferImage(f.map);
        // Row nearest(159.5) = 160, from the first column to the last.
        EXPECT_EQ(CountColour(image, wxRect(0, 160, 640, 1), Blue), 640) << picture;
        if (!picture)
        {
            EXPECT_EQ(CountColour(image, wxRect(0, 0, 640, 320), Blue), 640);
            EXPECT_EQ(CountNot(image, wxRect(0, 0, 640, 320), Black), 640);
        }
        else
        {
            // The built-in map fills the view: land and sea, not black.
            EXPECT_EQ(CountColour(image, wxRect(0, 0, 640, 320), Black), 0);
        }
        SaveBufferPng(f.map, picture ? "flatmap-equator-picture" : "flatmap-equator");
    }
}

TEST(FlatMapDrawing, WithoutEquatorOrPictureTheViewIsBlack)
{
    MapFrame f(660, 320);
    f.map.showEquator = false;
    f.map.DrawMap();
    EXPECT_EQ(CountNot(BufferImage(f.map), wxRect(0, 0, 660, 320), Black), 0);
}

TEST(FlatMapDrawing, APictureOfAnotherShapeLeavesABlackStrip)
{
    MapFrame f(660, 320, true);
    f.map.showEquator = false;
    f.map.DrawMap();
    const wxImage image = BufferImage(f.map);
    // 639 columns of map, the 21 to their right black.
    EXPECT_EQ(CountNot(image, wxRect(639, 0, 21, 320), Black), 0);
    EXPECT_EQ(CountColour(image, wxRect(0, 0, 639, 320), Black), 0);
}

TEST(FlatMapDrawing, GraticuleDotsAtEachSpacing)
{
    struct Case
    {
        int width, height;
        int dotsOnMeridian;  // grey pixels on the meridian at -170 degrees
        int dotsOnEquator;   // grey pixels on the equator row
        int dotsOnMeridian160; // on the meridian at -160
    };
    const Case cases[] = {
        // 20-degree lines with a dot every 2 degrees: -170 is no meridian but
        // each of the 10 parallels (-90, -70, ..., 90) has a dot there; the
        // equator is no parallel: only the 19 meridians cross it.
        {499, 250, 10, 19, 91},
        // 10-degree lines, a dot every 2 degrees: 91 dots along a meridian,
        // 181 along the equator.
        {640, 320, 91, 181, 91},
        // Wider than 1000 pixels: a dot every degree.
        {1100, 550, 181, 361, 181},
    };
    for (const Case& c : cases)
    {
        MapFrame f(c.width, c.height);
        f.map.showEquator = false;
        f.map.showGrid = true;
        f.map.DrawMap();
        const wxImage image = BufferImage(f.map);
        const int meridian = f.Pixel(0, -170).x;
        const int meridian160 = f.Pixel(0, -160).x;
        const int equator = f.Pixel(0, 0).y;
        EXPECT_EQ(CountColour(image, wxRect(meridian, 0, 1, c.height), Grey), c.dotsOnMeridian) << c.width;
        EXPECT_EQ(CountColour(image, wxRect(meridian160, 0, 1, c.height), Grey), c.dotsOnMeridian160)
            << c.width;
        EXPECT_EQ(CountColour(image, wxRect(0, equator, c.width, 1), Grey), c.dotsOnEquator) << c.width;
        // Dots, not lines: between two dots of a meridian the pixels stay black.
        const wxPoint a = f.Pixel(1, -160);
        EXPECT_TRUE(Is(image, a, Black) || c.width > 1000) << c.width;
        // Grey appears nowhere but on the lines' dots.
        EXPECT_EQ(CountNot(image, wxRect(0, 0, c.width, c.height), Black),
                  CountColour(image, wxRect(0, 0, c.width, c.height), Grey));
        if (c.width == 640)
            SaveBufferPng(f.map, "flatmap-graticule");
    }
}

TEST(FlatMapDrawing, ZoomedGraticuleHasADotEveryDegree)
{
    MapFrame f(640, 320);
    wxBitmap hires(2048, 1024, 24);
    {
        wxMemoryDC dc(hires);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    f.map.hiresMap = &hires;
    bool zoom = true;
    double lat = 0.0, lon = 0.0;
    f.map.SetZoomWindow(zoom, lat, lon);
    f.map.showEquator = false;
    f.map.showGrid = true;
    f.map.DrawMap();
    const wxImage image = BufferImage(f.map);
    // The window spans -56.19 to 56.19 degrees across and -28.06 to 28.06
    // up: the parallel at 10 degrees has a dot at every whole degree from
    // -56 to 56, the meridian at 50 degrees one from -28 to 28.
    EXPECT_EQ(CountColour(image, wxRect(0, f.Pixel(10, 0).y, 640, 1), Grey), 113);
    EXPECT_EQ(CountColour(image, wxRect(f.Pixel(0, 50).x, 0, 1, 320), Grey), 57);
    f.map.hiresMap = nullptr;
}

TEST(FlatMapDrawing, MarkerShapes)
{
    struct Case
    {
        int type;
        std::vector<wxPoint> inked;  // offsets from the marker's pixel (marker size 2)
        std::vector<wxPoint> empty;
        wxSize box;                  // size of the drawn pixels' bounding box
    };
    const Case cases[] = {
        {FlatMap::MarkerCross, {{-2, 2}, {2, -2}, {-2, -2}, {2, 2}, {0, 0}}, {{0, -2}, {2, 0}}, {5, 5}},
        {FlatMap::MarkerTriangle, {{-2, -2}, {2, -2}, {0, -2}, {0, 2}}, {{0, 0}, {-2, 2}}, {5, 5}},
        {FlatMap::MarkerDot, {{0, 0}}, {{1, 0}, {0, 1}}, {1, 1}},
        {FlatMap::MarkerDiamond, {{-2, 0}, {0, -2}, {2, 0}, {0, 2}}, {{0, 0}, {2, 2}}, {5, 5}},
        {FlatMap::MarkerPlus, {{0, 4}, {0, -4}, {-4, 0}, {4, 0}, {0, 0}}, {{2, 2}, {-2, -2}}, {9, 9}},
        {FlatMap::MarkerSquare, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 0}}, {5, 5}},
        {7, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 0}}, {5, 5}},
        // The circle is filled with the canvas's white brush.
        {FlatMap::MarkerCircle, {{0, 0}, {0, -2}}, {{-3, -3}, {3, 3}, {-2, -2}}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        MapFrame f(640, 320);
        f.map.showEquator = false;
        f.map.DrawMap();
        ASSERT_EQ(f.map.m_markerSize, 2);
        f.map.DrawMarker(20.0, -60.0, White, wxString(), c.type);
        const wxImage image = BufferImage(f.map);
        const wxPoint at = f.Pixel(20.0, -60.0);
        for (const wxPoint& d : c.inked)
            EXPECT_TRUE(Is(image, at + d, White)) << "type " << c.type << " at " << d.x << "," << d.y;
        for (const wxPoint& d : c.empty)
            EXPECT_TRUE(Is(image, at + d, Black)) << "type " << c.type << " at " << d.x << "," << d.y;
        const wxRect ink = InkBox(image, Black);
        if (c.box.x > 0)
            EXPECT_EQ(ink, wxRect(at.x - c.box.x / 2, at.y - c.box.y / 2, c.box.x, c.box.y)) << "type " << c.type;
        else
            EXPECT_TRUE(wxRect(at.x - 3, at.y - 3, 7, 7).Contains(ink)) << "type " << c.type;
        // The current point is the marker's position.
        EXPECT_EQ(wxPoint(f.map.m_currentPixelX, f.map.m_currentPixelY), at);
    }
}

TEST(FlatMapDrawing, MarkerLongitudeIsBroughtIntoRangeOnce)
{
    MapFrame east(640, 320), west(640, 320);
    for (MapFrame* f : {&east, &west})
    {
        f->map.showEquator = false;
        f->map.DrawMap();
    }
    east.map.DrawMarker(10.0, 190.0, White, wxString(), FlatMap::MarkerSquare);
    west.map.DrawMarker(10.0, -170.0, White, wxString(), FlatMap::MarkerSquare);
    const wxImage a = BufferImage(east.map), b = BufferImage(west.map);
    EXPECT_EQ(InkBox(a, Black), InkBox(b, Black));
    EXPECT_FALSE(InkBox(a, Black).IsEmpty());

    // With 0..360 longitudes, -10 is drawn at 350.
    MapFrame wide(640, 320);
    wide.map.lon360 = true;
    wide.map.lonMin = 0.0;
    wide.map.lonMax = 360.0;
    wide.map.showEquator = false;
    wide.map.DrawMap();
    wide.map.DrawMarker(0.0, -10.0, White, wxString(), FlatMap::MarkerDot);
    int column = 0, row = 0;
    wide.map.ToPixel(350.0, 0.0, column, row);
    EXPECT_TRUE(Is(BufferImage(wide.map), wxPoint(column, row), White));
}

TEST(FlatMapDrawing, MarkerLabelStandsAboveRightOfTheMarker)
{
    MapFrame f(640, 320);
    f.map.showEquator = false;
    f.map.DrawMap();
    f.map.DrawMarker(0.0, 0.0, White, "Sydney", FlatMap::MarkerDot);
    const wxImage image = BufferImage(f.map);
    const wxPoint at = f.Pixel(0.0, 0.0);
    const wxRect ink = InkBox(image, Black);
    // After DrawMap the label's lower-left corner is at the marker.
    EXPECT_GE(ink.GetLeft(), at.x);
    EXPECT_GT(ink.GetRight(), at.x + 20);
    EXPECT_LT(ink.GetTop(), at.y - 4);
    EXPECT_LE(ink.GetBottom(), at.y + 1);
}

TEST(FlatMapDrawing, LinesAcrossTheDateLineAreSplitAtTheEdge)
{
    struct Position
    {
        double lat, lon;
    };
    struct Case
    {
        const char* name;
        double lat1, lon1, lat2, lon2;
        std::vector<Position> inked; // within a pixel of these
        std::vector<Position> empty; // nothing within a pixel of these
    };
    const Case cases[] = {
        // 170 to -170: 170 -> (180, 15) and (-180, 15) -> -170; nothing in between.
        {"east first", 10, 170, 20, -170, {{12.5, 175}, {15, 180}, {15, -180}, {17.5, -175}}, {{15, 0}, {15, 90}, {15, -90}}},
        {"west first", 20, -170, 10, 170, {{12.5, 175}, {15, 180}, {15, -180}, {17.5, -175}}, {{15, 0}, {15, 90}, {15, -90}}},
        // Exactly half a turn apart on either side of the middle: split.
        {"straddling 180", 0, -90, 0, 90, {{0, -135}, {0, -180}, {0, 180}, {0, 135}}, {{0, 0}, {0, 45}, {0, -45}}},
        // Exactly half a turn from the middle itself: one straight line.
        {"from the middle", 30, 0, 30, 180, {{30, 0}, {30, 90}, {30, 179}}, {{30, -90}, {30, -179}}},
        {"short", 5, 10, 5, 20, {{5, 15}}, {{5, 30}, {5, 0}}},
        // Longitudes above 180 are reduced once: 190 is -170.
        {"beyond 180", 10, 170, 20, 190, {{12.5, 175}, {17.5, -175}}, {{15, 0}}},
    };
    for (const Case& c : cases)
    {
        MapFrame f(640, 320);
        f.map.showEquator = false;
        f.map.DrawMap();
        f.map.SetPenColour(Red);
        f.map.DrawLine(c.lat1, c.lon1, c.lat2, c.lon2);
        const wxImage image = BufferImage(f.map);
        for (const Position& p : c.inked)
            EXPECT_GT(Near(image, f.Pixel(p.lat, p.lon), Red), 0) << c.name << ": " << p.lat << "," << p.lon;
        for (const Position& p : c.empty)
            EXPECT_EQ(Near(image, f.Pixel(p.lat, p.lon), Red), 0) << c.name << ": " << p.lat << "," << p.lon;
    }
}

TEST(FlatMapDrawing, CurvedLinesFollowTheEarthsSurface)
{
    // From (50 N, 100 W) to (50 N, 0): the great circle reaches
    // atan(tan 50 / cos 50) = 61.66 N at 50 W; the straight line stays at 50.
    struct Case
    {
        int kind; // 0 straight, 1 geodesic, 2 great circle
        bool atMidLatitude;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}})
    {
        MapFrame f(640, 320);
        f.map.showEquator = false;
        f.map.DrawMap();
        f.map.SetPenColour(Red);
        if (c.kind == 0)
            f.map.DrawLine(50, -100, 50, 0);
        else if (c.kind == 1)
            f.map.DrawGeodesicLine(20, 50, -100, 50, 0);
        else
            f.map.DrawGreatCircleLine(20, 50, -100, 50, 0);
        const wxImage image = BufferImage(f.map);
        EXPECT_EQ(Near(image, f.Pixel(61.66, -50), Red, 2) > 0, c.atMidLatitude) << c.kind;
        EXPECT_EQ(Near(image, f.Pixel(50, -50), Red, 2) > 0, !c.atMidLatitude) << c.kind;
        // Both ends are reached.
        EXPECT_GT(Near(image, f.Pixel(50, -100), Red), 0) << c.kind;
        EXPECT_GT(Near(image, f.Pixel(50, 0), Red), 0) << c.kind;
    }
    // No pieces, nothing drawn.
    MapFrame f(640, 320);
    f.map.showEquator = false;
    f.map.DrawMap();
    f.map.DrawGeodesicLine(0, 50, -100, 50, 0);
    f.map.DrawGreatCircleLine(-3, 50, -100, 50, 0);
    EXPECT_EQ(CountNot(BufferImage(f.map), wxRect(0, 0, 640, 320), Black), 0);
}

namespace
{
MapPoint Point(double lat, double lon, int type, const wxString& label, const wxColour& colour)
{
    MapPoint p;
    p.latitude = lat;
    p.longitude = lon;
    p.drawType = type;
    p.label = label;
    p.colour = colour;
    return p;
}

// Two labelled marked points and a labelled plain line point in one run,
// then a 1000 km range circle around (30 S, 100 E).
MapList Overlay()
{
    MapList list;
    list.push_back(Point(10, 10, MapPoint::MARKED_POINT, "Alpha", Red));
    list.push_back(Point(10, 40, MapPoint::MARKED_POINT, "Beta", Red));
    list.push_back(Point(30, 40, MapPoint::LINE_VERTEX, "Gamma", Cyan));
    list.EndShape();
    list.AddCircle(-30, 100, 1000.0, Green, "Ring", 0.0, MapPoint::ALTITUDE_ABSOLUTE);
    return list;
}

// Pixels of the colour right of a point and above it (the upper half of a
// label centred on the point; the lines through the point stay outside).
int LabelInk(const wxImage& image, const wxPoint& p, const wxColour& colour)
{
    return CountColour(image, wxRect(p.x + 4, p.y - 8, 40, 7), colour);
}
} // namespace

TEST(FlatMapDrawing, MapListOverlayByLabelMode)
{
    struct Case
    {
        int labelMode;
        bool squares;        // squares at the marked points
        bool markedLabels;   // labels of the marked points
        bool plainLabel;     // label of the plain line point
        bool circleLabel;
    };
    const Case cases[] = {
        {0, true, true, false, true},
        {1, true, false, false, false},
        {2, false, true, false, false},
        {3, false, false, false, false},
        {4, true, true, true, false},
    };
    const MapList list = Overlay();
    for (const Case& c : cases)
    {
        MapFrame f(640, 320);
        f.map.showEquator = false;
        f.map.DrawMap();
        f.map.DrawMapList(&list, false, false, c.labelMode);
        const wxImage image = BufferImage(f.map);
        const wxPoint alpha = f.Pixel(10, 10), beta = f.Pixel(10, 40), gamma = f.Pixel(30, 40);
        // The run's lines, each in the colour of the point it leads to.
        EXPECT_TRUE(Is(image, f.Pixel(10, 25), Red)) << c.labelMode;
        EXPECT_TRUE(Is(image, f.Pixel(20, 40), Cyan)) << c.labelMode;
        // Square corners off the lines.
        EXPECT_EQ(Is(image, alpha + wxPoint(-2, -2), Red), c.squares) << c.labelMode;
        EXPECT_EQ(Is(image, alpha + wxPoint(2, 2), Red), c.squares) << c.labelMode;
        EXPECT_EQ(Is(image, beta + wxPoint(2, 2), Red), c.squares) << c.labelMode;
        EXPECT_FALSE(Is(image, gamma + wxPoint(2, 2), Cyan)) << c.labelMode;
        EXPECT_EQ(LabelInk(image, alpha, Red) > 0, c.markedLabels) << c.labelMode;
        EXPECT_EQ(LabelInk(image, beta, Red) > 0, c.markedLabels) << c.labelMode;
        EXPECT_EQ(LabelInk(image, gamma, Cyan) > 0, c.plainLabel) << c.labelMode;
        // The ring: 1000 km north of the centre is 9.02 degrees of latitude
        // (meridian arc at 25 S: 110.8 km a degree); the centre has no mark.
        EXPECT_GT(Near(image, f.Pixel(-20.98, 100), Green), 0) << c.labelMode;
        EXPECT_GT(Near(image, f.Pixel(-30, 100 + 1000 / 96.5), Green, 2), 0) << c.labelMode;
        EXPECT_EQ(Near(image, f.Pixel(-30, 100), Green, 3), 0) << c.labelMode;
        // The circle's label at its first ring point (due north).
        EXPECT_EQ(LabelInk(image, f.Pixel(-20.98, 100), Green) > 0, c.circleLabel) << c.labelMode;
        // The text alignment stays left, vertically centred.
        EXPECT_EQ(f.map.m_textHAlign, 0);
        EXPECT_EQ(f.map.m_textVAlign, 1);
        if (c.labelMode == 0)
            SaveBufferPng(f.map, "flatmap-overlay");
    }
}

TEST(FlatMapDrawing, TerminatorsEndRunsAndEmptyListsDrawNothing)
{
    MapList list;
    list.push_back(Point(0, -60, MapPoint::LINE_VERTEX, "", Red));
    list.push_back(Point(0, -40, MapPoint::LINE_VERTEX, "", Red));
    list.EndShape();
    list.push_back(Point(0, 40, MapPoint::LINE_VERTEX, "", Red));
    list.push_back(Point(0, 60, MapPoint::LINE_VERTEX, "", Red));
    MapFrame f(640, 320);
    f.map.showEquator = false;
    f.map.DrawMap();
    f.map.DrawMapList(&list, true, false, 0);
    wxImage image = BufferImage(f.map);
    EXPECT_TRUE(Is(image, f.Pixel(0, -50), Red));
    EXPECT_TRUE(Is(image, f.Pixel(0, 50), Red));
    EXPECT_FALSE(Is(image, f.Pixel(0, 0), Red)); // no join across the terminator

    MapFrame g(640, 320);
    g.map.showEquator = false;
    g.map.DrawMap();
    const MapList empty;
    g.map.DrawMapList(&empty, false, false, 0);
    g.map.DrawMapList(nullptr, false, false, 0);
    EXPECT_EQ(CountNot(BufferImage(g.map), wxRect(0, 0, 640, 320), Black), 0);

    // A list cut short inside a circle group ends the drawing.
    MapList cut;
    cut.push_back(Point(1000, 0, MapPoint::CIRCLE_POINT, "", Green));
    cut.push_back(Point(0, 0, MapPoint::CIRCLE_POINT, "C", Green));
    g.map.DrawMapList(&cut, false, false, 0);
    EXPECT_EQ(CountNot(BufferImage(g.map), wxRect(0, 0, 640, 320), Black), 0);
}

TEST(FlatMapDrawing, CurvedMapListLinesAreSubdivided)
{
    MapList list;
    list.push_back(Point(50, -100, MapPoint::LINE_VERTEX, "", Red));
    list.push_back(Point(50, 0, MapPoint::LINE_VERTEX, "", Red));
    for (const bool geodesic : {true, false})
    {
        MapFrame f(640, 320);
        f.map.showEquator = false;
        f.map.DrawMap();
        f.map.DrawMapList(&list, geodesic, true, 0);
        const wxImage image = BufferImage(f.map);
        EXPECT_GT(Near(image, f.Pixel(61.66, -50), Red, 2), 0) << geodesic;
        EXPECT_EQ(Near(image, f.Pixel(50, -50), Red, 2), 0) << geodesic;
    }
}
