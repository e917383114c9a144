// The place list: labelled map points as places, sorted by city, duplicates
// removed; and the shipped major-cities list read through it.
#include "CityList.h"
#include "MapList.h"
#include "MapListTestUtil.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <vector>

using maptest::WriteMapFile;

namespace
{
// Runs the text through a real map file, MapList and CityList, and returns a copy that outlives
// both lists. A failed load is only recorded as a failure, because the fatal assertions cannot be
// used in a function that returns a value.
std::vector<CityPoint> Places(const std::string& maplist, bool split, bool sort = false)
{
    MapList map;
    EXPECT_TRUE(map.LoadFile(WriteMapFile("p.txt", maplist))) << maplist;
    CityList cities;
    cities.LoadFromMapList(map, split);
    if (sort)
        cities.SortAndRemoveDuplicates();
    return std::vector<CityPoint>(cities.begin(), cities.end());
}

// Writes places as city/country@latitude,longitude joined by " | ", so one string comparison
// covers order, count and fields; no places give an empty string.
std::string Text(const std::vector<CityPoint>& places)
{
    std::string s;
    for (const CityPoint& p : places)
    {
        s += (s.empty() ? "" : " | ") + p.city.utf8_string() + "/" + p.country.utf8_string() + "@" +
             maptest::Number(p.latitude) + "," + maptest::Number(p.longitude);
        // -9999 is the height of a place that has none, so it is left out and an "h" in the text
        // shows a real height.
        if (p.height != -9999)
            s += "h" + maptest::Number(p.height);
    }
    return s;
}

// data/majorcities.txt of the source tree, or the copy beside the built program.
wxString MajorCitiesFile()
{
    const wxString source = wxString(ZENVORA_SOURCE_DIR) + "/data/majorcities.txt";
    if (wxFileName::FileExists(source))
        return source;
    // Not checked for existence here; the test using the path asserts that it loads.
    return wxString(ZENVORA_BINARY_DIR) + "/majorcities.txt";
}
} // namespace

TEST(CityList, SplitsLabelsAtTheLastComma)
{
    struct Case
    {
        const char* line;
        bool split;
        // Blanks after the splitting comma are dropped but those before it stay with the city, as
        // in "Sydney /Australia". Without a comma, or without splitting, the whole label is the
        // city, and a point with no label gives no place.
        const char* expected;
    } cases[] = {
        {"1,2,Sydney, NSW, Australia", true, "Sydney, NSW/Australia@1,2"},
        {"1,2,Sydney,\t Australia", true, "Sydney/Australia@1,2"},
        {"1,2,Sydney,\t ,Australia", true, "Sydney,\t /Australia@1,2"},
        {"1,2,\"Sydney ,Australia\"", true, "Sydney /Australia@1,2"},
        {"1,2,\"Sydney,\"", true, "Sydney/@1,2"},
        {"1,2,Sydney", true, "Sydney/@1,2"},
        {"1,2,Sydney, NSW, Australia", false, "Sydney, NSW, Australia/@1,2"},
        {"1,2,58,Sydney, Australia", true, "Sydney/Australia@1,2h58"},
        {"1,2", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Places(std::string(c.line) + "\n", c.split)), c.expected) << c.line;
}

TEST(CityList, RelativeHeightIsNoSiteHeight)
{
    // The 100 read under H is dropped, while the 50 read under A is kept as the height.
    EXPECT_EQ(Text(Places("H\n1,2,100,Hill\nA\n3,4,50,Town\n", true)), "Hill/@1,2 | Town/@3,4h50");
}

TEST(CityList, RangeCircleGivesItsCentreOnly)
{
    EXPECT_EQ(Text(Places("R 10\n1,2,Tower\nL\n5,6,Next\n", true)), "Tower/@1,2 | Next/@5,6");
}

TEST(CityList, SortsByCityIgnoringCaseAndRemovesNeighbourDuplicates)
{
    // Sorted, the names run A, a, A, b, b, B, with equal ones in file order. The two b at 1,2
    // touch and become one; the two A at 3,4 stay because a at 5,6 stands between them.
    EXPECT_EQ(Text(Places("L\n1,2,b\n3,4,A\n5,6,a\n1,2,b\n7,8,B\n3,4,A\n", false, true)),
              "A/@3,4 | a/@5,6 | A/@3,4 | b/@1,2 | B/@7,8");
    // Height counts in the comparison, so the entry with height 10 survives beside the one at the
    // same point without.
    EXPECT_EQ(Text(Places("L\n1,2,Same\n1,2,Same\n1,2,10,Same\n5,6,Same\n", false, true)),
              "Same/@1,2 | Same/@1,2h10 | Same/@5,6");
    CityList empty;
    empty.SortAndRemoveDuplicates();
    EXPECT_TRUE(empty.empty());
}

TEST(CityList, AppendsWithoutClearing)
{
    MapList map;
    ASSERT_TRUE(map.LoadFile(WriteMapFile("p.txt", "1,2,One\n")));
    CityList cities;
    cities.LoadFromMapList(map, false);
    cities.LoadFromMapList(map, false);
    EXPECT_EQ(cities.size(), 2u);
    EXPECT_EQ(map.size(), 2u); // the map list is not changed
}

TEST(CityList, ShippedMajorCitiesAllHaveCityAndCountry)
{
    MapList map;
    ASSERT_TRUE(map.LoadFile(MajorCitiesFile())) << MajorCitiesFile();
    CityList cities;
    cities.LoadFromMapList(map, true);
    EXPECT_GE(cities.size(), 500u);
    for (const CityPoint& p : cities)
    {
        EXPECT_FALSE(p.city.empty()) << p.country;
        EXPECT_FALSE(p.country.empty()) << p.city;
        // Trim changes the string it is called on, so a copy is trimmed at both ends; equality
        // means the city has no blanks around it.
        EXPECT_EQ(p.city, wxString(p.city).Trim(true).Trim(false)) << p.city;
        EXPECT_EQ(p.height, -9999) << p.city;
        EXPECT_LE(std::abs(p.latitude), 90.0) << p.city;
        EXPECT_LE(std::abs(p.longitude), 180.0) << p.city;
    }
    const size_t listed = cities.size();
    cities.SortAndRemoveDuplicates();
    EXPECT_EQ(cities.size(), listed); // no place is listed twice

    // Washington shows that a comma inside a city name survives the split, and São Paulo that
    // non-ASCII names are decoded properly.
    bool washington = false, saoPaulo = false;
    for (const CityPoint& p : cities)
    {
        // The results accumulate over the loop, so a match at any position in the list counts.
        washington |= p.city == "Washington, D.C." && p.country == "United States";
        saoPaulo |= p.city == wxString::FromUTF8("S\xC3\xA3o Paulo") && p.country == "Brazil";
    }
    EXPECT_TRUE(washington);
    EXPECT_TRUE(saoPaulo);
}
