// GeoJSON colours named by the toolkit's colour database, which a GUI
// program has.
#include "MapList.h"
#include "MapListTestUtil.h"

#include <gtest/gtest.h>

// Loads a one-point GeoJSON feature for each stroke value and compares the first entry's colour as
// red, green, blue and alpha text: "BLUE" is found although in capitals, and an unknown name gives
// opaque white, not a failed load.
TEST(GeoJSONColourNames, NamesOfTheColourDatabase)
{
    struct
    {
        const char* stroke;
        const char* colour;
    } cases[] = {{"red", "255,0,0,255"}, {"BLUE", "0,0,255,255"}, {"no such colour", "255,255,255,255"}};
    for (const auto& c : cases)
    {
        MapList list;
        ASSERT_TRUE(list.LoadFile(maptest::WriteMapFile(
            "n.geojson", std::string("{\"type\":\"Feature\",\"properties\":{\"stroke\":\"") + c.stroke +
                             "\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2]}}")));
        EXPECT_EQ(maptest::ColourText(list.front().colour), c.colour) << c.stroke;
    }
}
