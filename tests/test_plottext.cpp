// Texts of the plots' information blocks: latitude and longitude in degrees,
// minutes and seconds, and fixed-point numbers, whatever the locale.
#include "PlotText.h"

#include "StandardColours.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(PlotText, LatitudeAndLongitudeLine)
{
    const wxString d = DegreeSign;
    struct Case
    {
        double lat, lon;
        const char* text;
    };
    const Case cases[] = {
        {-34.0, 151.0, "Latitude  34%s 0' 0\" S,   Longitude 151%s 0' 0\" E"},
        {0.0, 0.0, "Latitude   0%s 0' 0\" S,   Longitude   0%s 0' 0\" W"},
        // 60 rounded seconds carry into the minutes and on into the degrees.
        {33.9999999, -0.5, "Latitude  34%s 0' 0\" N,   Longitude   0%s 30' 0\" W"},
        {-33.8675, 151.2070, "Latitude  33%s 52' 3\" S,   Longitude 151%s 12' 25.2\" E"},
        {45.123456, 7.5, "Latitude  45%s 7' 24.442\" N,   Longitude   7%s 30' 0\" E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlotLatLonText(c.lat, c.lon), wxString::Format(c.text, d, d)) << c.lat << " " << c.lon;
}

TEST(PlotText, FixedNumbersUseAPointInAnyLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string keep = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(FormatFixed(-150.0, 4, 1), "-150.0");
    EXPECT_EQ(FormatFixed(5.25, 4, 1), " 5.2"); // to_chars rounds the binary value half to even
    EXPECT_EQ(FormatFixed(0.0, 4, 0), "   0");
    EXPECT_EQ(FormatFixed(1234.6, 4, 0), "1235");
    std::setlocale(LC_NUMERIC, keep.c_str());
}
