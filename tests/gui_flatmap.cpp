// The world-map view's geometry at given client sizes: the picture fitted to
// its shape, positions to pixels and back (clamped beside the picture), the
// 1:1 zoom window of the high-resolution map pushed inside the image at its
// edges, and the graticule spacing. Expected values are worked out by hand
// from the map's equirectangular layout (2048 x 1024: longitude at column
// (lon + 180) 2047/360, latitude at row 1023 - (lat + 90) 1023/180).
#include "CanvasHarness.h"
#include "FlatMap.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace canvastest;

namespace
{
PlotPanel* MakeMap(wxWindow* parent)
{
    return new FlatMap(parent);
}

// A view of the given client size in a hidden frame.
struct MapFrame
{
    MapFrame(int width, int height) : frame(width, height, MakeMap), map(static_cast<FlatMap&>(frame.Panel())) {}
    CanvasFrame frame;
    FlatMap& map;
};

enum class Picture
{
    BuiltIn,     // the built-in 640 x 320 map
    None,        // no valid picture
    Hires,       // a 2048 x 1024 high-resolution map
    SmallHires   // a high-resolution map smaller than the view (300 x 150)
};

void UsePicture(FlatMap& map, Picture picture, std::unique_ptr<wxBitmap>& hires)
{
    if (picture == Picture::None)
        map.defaultMap = wxNullBitmap;
    if (picture == Picture::Hires)
        hires = std::make_unique<wxBitmap>(2048, 1024, 24);
    if (picture == Picture::SmallHires)
        hires = std::make_unique<wxBitmap>(300, 150, 24);
    map.hiresMap = hires.get();
}
} // namespace

TEST(FlatMapGeometry, TheViewHasTheBuiltInMapsSizeAndASunkenBorder)
{
    MapFrame f(640, 320);
    EXPECT_TRUE(f.map.HasFlag(wxBORDER_SUNKEN));
    ASSERT_TRUE(f.map.defaultMap.IsOk());
    EXPECT_EQ(f.map.defaultMap.GetSize(), wxSize(640, 320));
    // The minimum size leaves a client area of 640 x 320 inside the border.
    FlatMap fresh(&f.frame.Frame());
    const wxSize border = fresh.GetSize() - fresh.GetClientSize();
    EXPECT_EQ(fresh.GetMinSize(), wxSize(640, 320) + border);
    fresh.SetMinClientWidth(800);
    EXPECT_EQ(fresh.GetMinSize(), wxSize(800, 400) + border);
}

TEST(FlatMapGeometry, FitToImageAspectKeepsThePicturesShape)
{
    struct Case
    {
        int width, height;
        Picture picture;
        bool zoom;
        int fitWidth, fitHeight;
    };
    const Case cases[] = {
        {640, 320, Picture::BuiltIn, false, 640, 320},
        // Too wide: width = nearest((320 - 1) x 2) + 1; the right 21 columns stay black.
        {660, 320, Picture::BuiltIn, false, 639, 320},
        // Too high: height = nearest((640 - 1) / 2) + 1.
        {640, 330, Picture::BuiltIn, false, 640, 321},
        {600, 400, Picture::BuiltIn, false, 600, 301},
        {1000, 300, Picture::BuiltIn, false, 599, 300},
        {499, 250, Picture::BuiltIn, false, 499, 250},
        {660, 320, Picture::None, false, 660, 320},
        {660, 320, Picture::Hires, false, 639, 320},
        // Zoomed, the window has the client size: shown 1:1.
        {640, 320, Picture::Hires, true, 640, 320},
        {700, 330, Picture::Hires, true, 700, 330},
        // A map smaller than the view is shown 1:1 from the top left.
        {640, 320, Picture::SmallHires, true, 300, 150},
    };
    for (const Case& c : cases)
    {
        MapFrame f(c.width, c.height);
        std::unique_ptr<wxBitmap> hires;
        UsePicture(f.map, c.picture, hires);
        bool zoom = c.zoom;
        double lat = 0.0, lon = 0.0;
        f.map.SetZoomWindow(zoom, lat, lon);
        EXPECT_EQ(zoom, c.zoom);
        wxRect r(0, 0, c.width, c.height);
        f.map.FitToImageAspect(r);
        EXPECT_EQ(r, wxRect(0, 0, c.fitWidth, c.fitHeight)) << c.width << "x" << c.height;
        // DrawMap maps the world window onto exactly that rectangle.
        f.map.DrawMap();
        int column = 0, row = 0;
        f.map.ToPixel(f.map.lonMax, f.map.latMin, column, row);
        EXPECT_EQ(column, c.fitWidth - 1) << c.width << "x" << c.height;
        EXPECT_EQ(row, c.fitHeight - 1) << c.width << "x" << c.height;
    }
}

TEST(FlatMapGeometry, PositionsMapToPixelsOfTheWholeWorld)
{
    MapFrame f(640, 320);
    bool zoom = false;
    double lat = 0.0, lon = 0.0;
    f.map.SetZoomWindow(zoom, lat, lon);
    f.map.DrawMap();
    struct Case
    {
        double lat, lon;
        int column, row;
    };
    const Case cases[] = {
        {0.0, 0.0, 320, 160},     // nearest(319.5), nearest(159.5)
        {90.0, -180.0, 0, 0},
        {-90.0, 180.0, 639, 319},
        {45.0, 90.0, 479, 80},    // 270 x 639/360 = 479.25; 319 - 135 x 319/180 = 79.75
        {-33.8688, 151.2093, 588, 220}, // 331.2093 x 1.775 = 587.9; 319 - 56.1312 x 1.77222 = 219.5
    };
    for (const Case& c : cases)
    {
        int column = -1, row = -1;
        f.map.ToPixel(c.lon, c.lat, column, row);
        EXPECT_EQ(column, c.column) << c.lat << "," << c.lon;
        EXPECT_EQ(row, c.row) << c.lat << "," << c.lon;
    }
}

TEST(FlatMapGeometry, PixelsMapBackToPositionsAndClampBesideThePicture)
{
    struct Case
    {
        int width, height;
        bool zoom;
        int column, row;
        double lat, lon;
    };
    const Case cases[] = {
        {640, 320, false, 0, 0, 90.0, -180.0},
        {640, 320, false, 639, 319, -90.0, 180.0},
        // lon = 320 x 360/639 - 180, lat = (319 - 160) x 180/319 - 90
        {640, 320, false, 320, 160, -0.282131661, 0.281690141},
        // 660 x 320 shows a 639-column picture: column 638 is longitude 180.
        {660, 320, false, 638, 0, 90.0, 180.0},
        {660, 320, false, 650, 100, 90.0 - 100 * 180.0 / 319, 180.0},
        {660, 320, false, -3, -7, 90.0, -180.0},
        {660, 320, false, 700, 500, -90.0, 180.0},
        // Zoomed at 0, 0: the window's corners (columns 704..1343, rows 352..671).
        {640, 320, true, 0, 0, 28.064516129, -56.189545677},
        {640, 320, true, 639, 319, -28.064516129, 56.189545677},
        {640, 320, true, 900, -50, 28.064516129, 56.189545677},
    };
    for (const Case& c : cases)
    {
        MapFrame f(c.width, c.height);
        std::unique_ptr<wxBitmap> hires;
        UsePicture(f.map, c.zoom ? Picture::Hires : Picture::BuiltIn, hires);
        bool zoom = c.zoom;
        double lat = 0.0, lon = 0.0;
        f.map.SetZoomWindow(zoom, lat, lon);
        f.map.DrawMap();
        f.map.PixelToPosition(c.column, c.row, lat, lon);
        EXPECT_NEAR(lat, c.lat, 1e-8) << c.column << "," << c.row;
        EXPECT_NEAR(lon, c.lon, 1e-8) << c.column << "," << c.row;
    }
}

TEST(FlatMapGeometry, PixelToPositionIsTheInverseOfTheMapping)
{
    for (const bool zoomed : {false, true})
    {
        MapFrame f(640, 320);
        std::unique_ptr<wxBitmap> hires;
        UsePicture(f.map, Picture::Hires, hires);
        bool zoom = zoomed;
        double lat = -33.8688, lon = 151.2093;
        f.map.SetZoomWindow(zoom, lat, lon);
        f.map.DrawMap();
        for (int column = 0; column < 640; column += 13)
            for (int row = 0; row < 320; row += 7)
            {
                f.map.PixelToPosition(column, row, lat, lon);
                int c = -1, r = -1;
                f.map.ToPixel(lon, lat, c, r);
                EXPECT_EQ(c, column);
                EXPECT_EQ(r, row);
            }
    }
}

TEST(FlatMapGeometry, ZoomWindowIsClampedInsideTheImage)
{
    struct Case
    {
        double lat, lon;
        int x, y;
        double lonMin, lonMax, latMin, latMax;
    };
    // Window 640 x 320 of 2048 x 1024. Centre column nearest((lon + 180) 2047/360),
    // row nearest((90 - lat) 1023/180); x = column - 320, y = row - 160,
    // pushed inside the image.
    const Case cases[] = {
        // Row 511.5 rounds down the image to 512: the window is centred on the equator.
        {0.0, 0.0, 704, 352, -56.189545677, 56.189545677, -28.064516129, 28.064516129},
        // Latitude 89: row 6, y pushed to 0 (the top edge).
        {89.0, 0.0, 704, 0, -56.189545677, 56.189545677, 33.870967742, 90.0},
        // Longitude 179: column 2041, x pushed to 2048 - 640.
        {0.0, 179.0, 1408, 352, 67.620908647, 180.0, -28.064516129, 28.064516129},
        {-33.8688, 151.2093, 1408, 544, 67.620908647, 180.0, -61.847507331, -5.718475073},
        {-89.0, -179.0, 0, 704, -180.0, -67.620908647, -90.0, -33.870967742},
        {90.0, 180.0, 1408, 0, 67.620908647, 180.0, 33.870967742, 90.0},
    };
    for (const Case& c : cases)
    {
        MapFrame f(640, 320);
        std::unique_ptr<wxBitmap> hires;
        UsePicture(f.map, Picture::Hires, hires);
        bool zoom = true;
        double lat = c.lat, lon = c.lon;
        f.map.SetZoomWindow(zoom, lat, lon);
        EXPECT_TRUE(zoom);
        EXPECT_TRUE(f.map.zoomed);
        EXPECT_EQ(f.map.zoomWindow, wxRect(c.x, c.y, 640, 320)) << c.lat << "," << c.lon;
        EXPECT_NEAR(f.map.lonMin, c.lonMin, 1e-8);
        EXPECT_NEAR(f.map.lonMax, c.lonMax, 1e-8);
        EXPECT_NEAR(f.map.latMin, c.latMin, 1e-8);
        EXPECT_NEAR(f.map.latMax, c.latMax, 1e-8);
        // The centre given back is the centre of the window shown.
        EXPECT_NEAR(lat, (c.latMin + c.latMax) / 2, 1e-8);
        EXPECT_NEAR(lon, (c.lonMin + c.lonMax) / 2, 1e-8);
        // Asking again for the centre given back shows the same window.
        f.map.SetZoomWindow(zoom, lat, lon);
        EXPECT_EQ(f.map.zoomWindow, wxRect(c.x, c.y, 640, 320));
    }
}

TEST(FlatMapGeometry, WithoutZoomTheWholeWorldIsShown)
{
    struct Case
    {
        Picture picture;
        bool zoom;
        wxRect window;
    };
    const Case cases[] = {
        {Picture::BuiltIn, true, wxRect(0, 0, 1, 1)},  // no high-resolution map: zoom refused
        {Picture::Hires, false, wxRect(0, 0, 2048, 1024)},
        {Picture::BuiltIn, false, wxRect(0, 0, 1, 1)},
    };
    for (const Case& c : cases)
    {
        MapFrame f(640, 320);
        std::unique_ptr<wxBitmap> hires;
        UsePicture(f.map, c.picture, hires);
        bool zoom = c.zoom;
        double lat = 40.0, lon = 100.0;
        f.map.SetZoomWindow(zoom, lat, lon);
        EXPECT_FALSE(zoom);
        EXPECT_FALSE(f.map.zoomed);
        EXPECT_EQ(lat, 0.0);
        EXPECT_EQ(lon, 0.0);
        EXPECT_EQ(f.map.zoomWindow, c.window);
        EXPECT_EQ(f.map.lonMin, -180.0);
        EXPECT_EQ(f.map.lonMax, 180.0);
        EXPECT_EQ(f.map.latMin, -90.0);
        EXPECT_EQ(f.map.latMax, 90.0);
    }
}

TEST(FlatMapGeometry, AMapSmallerThanTheViewIsShownWholeWhenZoomed)
{
    MapFrame f(640, 320);
    std::unique_ptr<wxBitmap> hires;
    UsePicture(f.map, Picture::SmallHires, hires);
    bool zoom = true;
    double lat = 50.0, lon = 120.0;
    f.map.SetZoomWindow(zoom, lat, lon);
    EXPECT_TRUE(zoom);
    EXPECT_EQ(f.map.zoomWindow, wxRect(0, 0, 300, 150));
    EXPECT_DOUBLE_EQ(f.map.lonMin, -180.0);
    EXPECT_DOUBLE_EQ(f.map.lonMax, 180.0);
    EXPECT_DOUBLE_EQ(f.map.latMax, 90.0);
    EXPECT_DOUBLE_EQ(f.map.latMin, -90.0);
    EXPECT_NEAR(lat, 0.0, 1e-12);
    EXPECT_NEAR(lon, 0.0, 1e-12);
}

TEST(FlatMapGeometry, AZeroSizeViewDrawsNothing)
{
    MapFrame f(640, 320);
    f.frame.Resize(0, 0);
    bool zoom = false;
    double lat = 0.0, lon = 0.0;
    f.map.SetZoomWindow(zoom, lat, lon);
    f.map.DrawMap();
    EXPECT_FALSE(f.map.m_dc);
    f.map.DrawMarker(0.0, 0.0, *wxWHITE, "label", FlatMap::MarkerPlus);
    f.map.DrawLine(10.0, 170.0, 20.0, -170.0);
    f.map.PixelToPosition(5, 5, lat, lon);
    EXPECT_TRUE(std::isfinite(lat));
    EXPECT_TRUE(std::isfinite(lon));
}

TEST(FlatMapGeometry, GraticuleSpacingFollowsThePictureWidth)
{
    struct Case
    {
        bool zoomed;
        int width;
        double lineStep, dotStep;
    };
    const Case cases[] = {
        {false, 499, 20.0, 2.0}, {false, 500, 10.0, 2.0}, {false, 1000, 10.0, 2.0},
        {false, 1001, 10.0, 1.0}, {true, 300, 10.0, 1.0},
    };
    for (const Case& c : cases)
    {
        double line = 0.0, dot = 0.0;
        FlatMap::GraticuleSteps(c.zoomed, c.width, line, dot);
        EXPECT_EQ(line, c.lineStep) << c.width;
        EXPECT_EQ(dot, c.dotStep) << c.width;
    }
}
