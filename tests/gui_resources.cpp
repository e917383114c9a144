// The built-in pictures load by name at their sizes, and both world maps
// follow the equirectangular pixel convention (first column -180, last
// +180, first row +90, last -90).
#include "Resources.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace
{
// One expected picture: the name given to the loader and the exact size in pixels that must come
// back.
struct Named
{
    const char* name;
    int width, height;
};

// Sea is blue; land is green, olive or ice white, never blue-dominant.
bool IsSea(const wxImage& map, double lon, double lat)
{
    // Scaling by the width minus one puts longitude +180 on the last column instead of one past
    // it. On the 640-pixel map longitude 0 gives 319.5, which lround takes up to column 320.
    const int x = static_cast<int>(std::lround((lon + 180.0) / 360.0 * (map.GetWidth() - 1)));
    // Rows count downwards from the north: latitude 90 is row 0, and on a map 320 high -85 gives
    // 310.14, so row 310.
    const int y = static_cast<int>(std::lround((90.0 - lat) / 180.0 * (map.GetHeight() - 1)));
    const int r = map.GetRed(x, y), g = map.GetGreen(x, y), b = map.GetBlue(x, y);
    // Ice white has nearly equal channels and so misses both margins, although its blue is high.
    return b > r + 40 && b > g + 10;
}

struct Place
{
    const char* what;
    double lon, lat;
    bool sea;
};

// The points are spread so that a shifted or mirrored map disagrees somewhere: with east and west
// swapped, for example, Brazil would be read at longitude 50, in the Indian Ocean.
const Place kPlaces[] = {
    {"Central Africa", 22.0, 2.0, false},
    {"Gulf of Guinea", 0.0, 0.0, true},
    {"central Australia", 134.0, -25.0, false},
    {"Tasman Sea", 160.0, -38.0, true},
    {"Brazil", -50.0, -10.0, false},
    {"central Pacific", -150.0, 0.0, true},
    {"Siberia", 100.0, 62.0, false},
    {"Greenland", -40.0, 75.0, false},
    {"North Atlantic", -40.0, 40.0, true},
    {"Antarctica", 0.0, -85.0, false},
    {"Chukotka", 175.0, 66.0, false},   // east of the antimeridian jump
    {"Bering Sea", -175.0, 58.0, true}, // no band of land across the Arctic
    {"Arctic Ocean", 0.0, 86.0, true},
    {"Sahara", 10.0, 23.0, false},
    {"Indian Ocean", 75.0, -20.0, true},
};

// EXPECT rather than ASSERT lets one run report each misplaced point by name.
void ExpectConvention(const wxImage& map)
{
    for (const Place& p : kPlaces)
        EXPECT_EQ(IsSea(map, p.lon, p.lat), p.sea) << p.what;
}
} // namespace

TEST(Resources, EveryPictureLoadsAtItsSize)
{
    const Named pictures[] = {{"sky1", 640, 480},      {"aboutback", 480, 320}, {"programiconbmp", 32, 32},
                              {"vexlume", 60, 62},     {"defaultmap", 640, 320}, {"left", 12, 12},
                              {"right", 12, 12},       {"up", 12, 12},          {"down", 12, 12},
                              {"programicon", 32, 32}};
    for (const Named& n : pictures)
    {
        const wxBitmap bitmap = LoadResourceBitmap(n.name);
        // A picture that did not load has no size to compare, so the test stops here.
        ASSERT_TRUE(bitmap.IsOk()) << n.name;
        EXPECT_EQ(bitmap.GetWidth(), n.width) << n.name;
        EXPECT_EQ(bitmap.GetHeight(), n.height) << n.name;
    }
    EXPECT_FALSE(LoadResourceBitmap("nosuchpicture").IsOk());
    EXPECT_FALSE(LoadResourceImage("").IsOk());
}

TEST(Resources, ProgramIconComesInFourSizes)
{
    const wxIconBundle bundle = LoadResourceIconBundle("programicon");
    ASSERT_EQ(bundle.GetIconCount(), 4u);
    // GetIconOfExactSize does not settle for a near size, so together with the count of four this
    // pins the exact set of sizes.
    for (int size : {16, 32, 48, 128})
        EXPECT_EQ(bundle.GetIconOfExactSize(wxSize(size, size)).GetWidth(), size) << size;
    EXPECT_TRUE(LoadResourceIcon("programicon").IsOk());
    EXPECT_EQ(LoadResourceIcon("programicon").GetWidth(), 32);
}

TEST(Resources, ArrowsPointTheirWay)
{
    // The opaque part of each arrow leans towards its direction.
    struct Arrow { const char* name; int dx, dy; };
    // The y axis runs down the image, so up is dy = -1.
    for (const Arrow a : {Arrow{"left", -1, 0}, Arrow{"right", 1, 0}, Arrow{"up", 0, -1}, Arrow{"down", 0, 1}})
    {
        const wxImage img = LoadResourceImage(a.name);
        ASSERT_TRUE(img.IsOk() && img.HasAlpha()) << a.name;
        double sx = 0, sy = 0, total = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
            {
                // Each pixel pulls with its alpha, measured from 5.5, the middle of the indices 0
                // to 11.
                const double w = img.GetAlpha(x, y);
                sx += w * (x - 5.5);
                sy += w * (y - 5.5);
                total += w;
            }
        // A fully transparent picture would make the divisions below divide by zero.
        ASSERT_GT(total, 0) << a.name;
        // The centroid of a triangle lies towards its base, away from its tip.
        EXPECT_LT(sx / total * a.dx + sy / total * a.dy, 0) << a.name;
    }
}

TEST(Resources, BuiltInMapFollowsThePixelConvention)
{
    const wxImage map = LoadResourceImage("defaultmap");
    ASSERT_TRUE(map.IsOk());
    ExpectConvention(map);
}

TEST(Resources, HighResolutionMapFollowsThePixelConvention)
{
    wxImage map;
    // LoadFile needs the JPEG image handler to be registered already; this test does not add it.
    ASSERT_TRUE(map.LoadFile(wxString(ZENVORA_SOURCE_DIR) + "/data/map2048.jpg", wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(map.GetWidth(), 2048);
    EXPECT_EQ(map.GetHeight(), 1024);
    ExpectConvention(map);
}
