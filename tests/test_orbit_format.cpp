// Number and angle texts, the full-circle arc tangent, rounding, the shared
// colours and the degree sign.
#include "NumberFormat.h"
#include "OrbitTestUtil.h"
#include "StandardColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
// This pi stops at 14 decimals. Half of it is 1.570796326794895, the value the ArcTan2 test
// demands exactly, so adding digits here would not change that expectation.
const double kPi = 3.14159265358979;
// Built from the code point and not from DegreeSign, so the expected texts do not depend on the
// constant that another test checks.
const wxString kDeg = wxString(wxUniChar(0x00B0));

struct NumberCase
{
    double value;
    // The most digits kept after the point. Trailing zeros are dropped, so 12.0 with 3 decimals is
    // "12".
    int decimals;
    const char* text;
};

// The rows pin where plain notation ends: 0.001 and 10000000 stay plain, while 0.0009999 and
// 10000000.5 take an exponent with three decimals. Zero is plain and loses its minus sign, and
// rounding may carry into the whole part, as 359.9996 gives "360".
const NumberCase kNumbers[] = {
    {12.5, 3, "12.5"},
    {12.0, 3, "12"},
    {0.001, 3, "0.001"},
    {10000000.0, 3, "10000000"},
    {-3.25, 3, "-3.25"},
    {10000000.5, 3, "1.000e+07"},
    {0.0005, 3, "5.000e-04"},
    {0.0009999, 3, "9.999e-04"},
    {-0.0005, 3, "-5.000e-04"},
    {0.0, 3, "0"},
    {-0.0, 3, "0"},
    {59.5, 3, "59.5"},
    {100.0, 3, "100"},
    {-33.8675, 6, "-33.8675"},
    {151.123456789, 6, "151.123457"},
    {0.4567, 1, "0.5"},
    {1234.5678, 1, "1234.6"},
    {359.9996, 3, "360"},
    {0.0123456, 3, "0.012"},
    {123456.0, 1, "123456"},
};

struct DmsCase
{
    double angle;
    // Selects the letter pair: N or S when true, E or W when false.
    bool latitude;
    const char* degrees;
    const char* minutes;
    const char* seconds;
    const char* letter;
};

// 45.5125 leaves 0.5125 * 60 = 30.75 minutes, and 0.75 * 60 = 45 seconds. 10.99999999 is only
// 0.000036 seconds short of 11, so the rounding carries through seconds and minutes. The letter
// follows the unrounded sign: -0.0000001 is W although all its numbers are 0, but -0.0 counts as
// positive.
const DmsCase kDms[] = {
    {-33.8675, true, "33", "52", "3", "S"},
    {151.2, false, "151", "12", "0", "E"},
    {10.99999999, true, "11", "0", "0", "N"},
    {-0.0000001, false, "0", "0", "0", "W"},
    {-0.0, true, "0", "0", "0", "N"},
    {0.0, false, "0", "0", "0", "E"},
    {45.5125, true, "45", "30", "45", "N"},
    {-122.4194155, false, "122", "25", "9.896", "W"},
    {59.99999, true, "59", "59", "59.964", "N"},
    {89.9999999, true, "90", "0", "0", "N"},
};

wxString Dms(const DmsCase& c)
{
    return wxString(c.degrees) + kDeg + " " + c.minutes + "' " + c.seconds + "\" " +
           c.letter;
}
} // namespace

TEST(Formatting, ArcTan2)
{
    // Angles run from 0 up to a full circle, so (-1, 0) gives three quarters of a turn and not
    // minus a quarter. The undefined pair (0, 0) must give 0.
    const struct
    {
        double y, x, expected;
    } cases[] = {{0, 0, 0},
                 {1, 0, kPi / 2},
                 {-1, 0, 3 * kPi / 2},
                 {-1, 1, 7 * kPi / 4},
                 {0, -1, kPi},
                 {1, 1, kPi / 4},
                 {1, -1, 3 * kPi / 4},
                 {-1, -1, 5 * kPi / 4},
                 {0, 1, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ArcTan2(c.y, c.x), c.expected, 1e-12) << c.y << ", " << c.x;
    EXPECT_EQ(ArcTan2(1, 0), 1.570796326794895);
    // Against the C library over the whole circle.
    for (int deg = 0; deg < 360; deg += 7)
    {
        const double a = deg * kPi / 180.0;
        double expected = std::atan2(std::sin(a), std::cos(a));
        // std::atan2 returns negative angles for the lower half circle; a full turn brings them
        // into the range of ArcTan2.
        if (expected < 0)
            expected += 2 * kPi;
        EXPECT_NEAR(ArcTan2(std::sin(a), std::cos(a)), expected, 1e-12) << deg;
    }
}

TEST(Formatting, RoundTo)
{
    // Halves go towards plus infinity, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
    // Negative places round to the left of the point, so 250 to -2 places is 300.
    const struct
    {
        double value;
        int places;
        double expected;
    } cases[] = {{2.5, 0, 3},         {-2.5, 0, -2},       {250, -2, 300},
                 {249.9, -2, 200},    {-250, -2, -200},    {7, 0, 7},
                 {-7, 0, -7},         {1.23449, 3, 1.234}, {1.2345, 3, 1.235},
                 {-1.2355, 3, -1.235}, {59.9996, 3, 60},   {0.0004, 3, 0},
                 {12.3456789, 6, 12.345679}, {1234.5, -1, 1230}, {1235, -1, 1240}};
    for (const auto& c : cases)
        EXPECT_NEAR(RoundTo(c.value, c.places), c.expected, 1e-9)
            << c.value << " to " << c.places;
}

TEST(Formatting, FormatNumber)
{
    for (const NumberCase& c : kNumbers)
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
}

TEST(Formatting, FormatDms)
{
    for (const DmsCase& c : kDms)
        EXPECT_EQ(FormatDMS(c.angle, c.latitude), Dms(c)) << c.angle;
    // Never 60 seconds or 60 minutes, over a sweep of awkward values.
    for (int i = 0; i < 2000; ++i)
    {
        // The step is a hair under 30 seconds of arc, so every second angle falls close to a whole
        // minute, where rounding has to carry.
        const double angle = i * 0.0083333333 + 1e-7 * (i % 7);
        const wxString text = FormatDMS(angle, false);
        EXPECT_EQ(text.Find(" 60'"), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find("' 60"), wxNOT_FOUND) << text;
    }
}

// Near 8.9e14 a double still resolves eighths, so the half degree survives as 30 minutes.
TEST(Formatting, FormatDmsOfAnglesBeyondAnInteger)
{
    // Once out-of-range conversions of the whole degrees to an integer.
    EXPECT_EQ(FormatDMS(-888888888888888.5, true), wxString("888888888888888") + DegreeSign + " 30' 0\" S");
    EXPECT_EQ(FormatDMS(4e9, false), wxString("4000000000") + DegreeSign + " 0' 0\" E");
    EXPECT_TRUE(FormatDMS(std::nan(""), true).StartsWith("nan"));
}

TEST(Formatting, CommaDecimalLocaleKeepsThePoint)
{
    orbittest::ScopedCLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char probe[16];
    // Proves that the locale took effect; otherwise the loops below would pass without testing
    // anything.
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");  // the C library now writes a comma
    for (const NumberCase& c : kNumbers)
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
    for (const DmsCase& c : kDms)
        EXPECT_EQ(FormatDMS(c.angle, c.latitude), Dms(c)) << c.angle;
}

TEST(SharedColours, TableValues)
{
    const unsigned char rgb[44][3] = {
        {0, 0, 0},       {255, 0, 0},     {127, 0, 0},     {180, 0, 0},
        {0, 255, 0},     {0, 127, 0},     {0, 180, 0},     {0, 0, 255},
        {80, 80, 255},   {127, 127, 255}, {0, 0, 127},     {0, 0, 180},
        {0, 255, 255},   {255, 0, 255},   {255, 255, 0},   {128, 128, 0},
        {255, 255, 255}, {250, 250, 250}, {121, 86, 57},   {150, 74, 0},
        {95, 67, 46},    {192, 192, 192}, {128, 128, 128}, {64, 64, 64},
        {255, 128, 0},   {140, 0, 255},   {26, 26, 112},   {0, 0, 127},
        {0, 127, 255},   {164, 214, 228}, {0, 255, 127},   {74, 0, 130},
        {138, 43, 227},  {255, 64, 0},    {255, 0, 255},   {128, 0, 128},
        {255, 191, 204}, {220, 20, 60},   {127, 255, 0},   {127, 255, 0},
        {34, 139, 34},   {50, 205, 50},   {210, 105, 30},  {218, 165, 32}};
    // An assertion and not an expectation, because the loop would read past the 44 rows of rgb if
    // the count were larger.
    ASSERT_EQ(StandardColourCount, 44);
    for (int i = 0; i < StandardColourCount; ++i)
    {
        const wxColour& c = StandardColours[i];
        EXPECT_EQ(c.Red(), rgb[i][0]) << i;
        EXPECT_EQ(c.Green(), rgb[i][1]) << i;
        EXPECT_EQ(c.Blue(), rgb[i][2]) << i;
        EXPECT_EQ(c.Alpha(), 255) << i;
    }
    // Ties names to positions, so reordering the table fails here even if rgb is reordered with
    // it.
    EXPECT_EQ(StandardColours[0], Black);
    EXPECT_EQ(StandardColours[16], White);
    EXPECT_EQ(StandardColours[20], DarkBrown);
    EXPECT_EQ(StandardColours[29], PaleSkyBlue);
    EXPECT_EQ(StandardColours[43], Goldenrod);
    // Different names may share one value, and the table holds such pairs too, for instance rows
    // 10 and 27.
    EXPECT_EQ(DarkBlue, Navy);
    EXPECT_EQ(Magenta, Fuchsia);
    EXPECT_EQ(Chartreuse, Chartreuse2);
}

TEST(SharedColours, DegreeSign)
{
    EXPECT_EQ(DegreeSign.length(), 1u);
    EXPECT_EQ(DegreeSign[0].GetValue(), 0xB0u);
    EXPECT_EQ(DegreeSign.utf8_str().length(), 2u);  // C2 B0 in UTF-8
    // The sign is not ASCII, so a conversion that depended on the C locale could lose it.
    orbittest::ScopedCLocale c("C");
    EXPECT_EQ(FormatDMS(1.5, true), wxString("1") + DegreeSign + " 30' 0\" N");
}
