/*
 * Checks the WMM2020 field model against published values and against its own rules: the layout of
 * the coefficient lines, the model name and year, grid variation, cached results, the poles and a
 * comma-decimal locale. Field evaluations go through Evaluate, which calls a static member of
 * CMagneticDeclination and packs its four outputs into a Field. That call takes no object, so
 * whatever it keeps between evaluations belongs to the class, and the tests that evaluate
 * construct a CMagneticDeclination first. Keep that order when adding a test.
 */
#include "MagneticDeclination.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

namespace
{
// The year comes first here but last in the arguments of Evaluate, so pass the members by name
// rather than by position.
struct WmmCase
{
    double year, altitudeKm, latitude, longitude;
    double declination, inclination, totalIntensity;
};

// The official WMM2020 test values for 2020.0 to 2022.0: date, height above
// the ellipsoid (km), geodetic latitude and longitude, declination and
// inclination (degrees), total intensity F (nT).
const WmmCase OfficialTestValues[] = {
    {2020.0, 28, 89, -121, -112.41, 88.46, 56102.7},
    {2020.0, 48, 80, -96, -37.40, 88.03, 55704.7},
    {2020.0, 54, 82, 87, 51.30, 87.48, 56575.2},
    {2020.0, 65, 43, 93, 0.71, 63.87, 55348.7},
    {2020.0, 51, -33, 109, -5.78, -67.64, 56957.9},
    {2020.0, 39, -59, -8, -15.79, -58.82, 28845.4},
    {2020.0, 3, -50, -103, 28.10, -55.01, 38917.2},
    {2020.0, 94, -29, -110, 15.82, -38.38, 31116.9},
    {2020.0, 66, 14, 143, 0.12, 13.08, 35847.5},
    {2020.0, 18, 0, 21, 1.05, -26.46, 32745.6},
    {2020.5, 6, -36, -137, 20.16, -52.21, 41630.3},
    {2020.5, 63, 26, 81, 0.43, 40.84, 45914.9},
    {2020.5, 69, 38, -144, 13.39, 56.99, 42730.3},
    {2020.5, 50, -70, -133, 57.40, -72.18, 54230.7},
    {2020.5, 8, -52, -75, 15.39, -49.50, 31257.7},
    {2020.5, 8, -66, 17, -32.56, -59.78, 35945.6},
    {2020.5, 22, -37, 140, 9.15, -68.61, 59514.7},
    {2020.5, 40, -12, -129, 10.83, -15.68, 30427.4},
    {2020.5, 44, 33, -118, 11.46, 57.97, 45042.6},
    {2020.5, 50, -81, -67, 28.65, -67.74, 48387.8},
    {2021.0, 74, -57, 3, -22.29, -59.07, 27814.7},
    {2021.0, 46, -24, -122, 14.02, -34.29, 32480.6},
    {2021.0, 69, 23, 63, 1.08, 35.82, 42493.9},
    {2021.0, 33, -3, -147, 9.74, -2.35, 31164.8},
    {2021.0, 47, -72, -22, -6.05, -61.27, 38392.0},
    {2021.0, 62, -14, 99, -1.71, -45.11, 47080.5},
    {2021.0, 83, 86, -46, -36.71, 86.83, 54268.0},
    {2021.0, 82, -64, 87, -80.81, -75.25, 55349.8},
    {2021.0, 34, -19, 43, -14.32, -52.47, 32746.2},
    {2021.0, 56, -81, 40, -59.03, -68.54, 48841.2},
    {2021.5, 14, 0, 80, -3.41, -17.32, 41182.8},
    {2021.5, 12, -82, -68, 30.36, -68.18, 49880.9},
    {2021.5, 44, -46, -42, -11.54, -53.82, 24482.1},
    {2021.5, 43, 17, 52, 1.23, 23.87, 39261.7},
    {2021.5, 64, 10, 78, -1.71, 7.37, 39639.4},
    {2021.5, 12, 33, -145, 12.36, 52.51, 40872.8},
    {2021.5, 12, -79, 115, -136.34, -77.43, 59702.9},
    {2021.5, 14, -33, -114, 18.10, -44.23, 34640.0},
    {2021.5, 19, 29, 66, 2.13, 45.97, 46961.7},
    {2021.5, 86, -11, 167, 10.11, -31.45, 38906.8},
    {2022.0, 37, -66, -5, -16.99, -59.27, 33563.5},
    {2022.0, 67, 72, -115, 15.47, 85.19, 56120.8},
    {2022.0, 44, 22, 174, 6.56, 31.91, 33995.6},
    {2022.0, 54, 54, 178, 1.43, 65.41, 49573.8},
    {2022.0, 57, -43, 50, -47.43, -62.96, 36883.0},
    {2022.0, 44, -43, -111, 24.32, -52.71, 37392.8},
    {2022.0, 12, -63, 178, 57.08, -79.33, 62510.5},
    {2022.0, 38, 27, -169, 8.76, 42.60, 35598.4},
    {2022.0, 61, 59, -77, -17.63, 79.04, 55751.4},
    {2022.0, 67, -47, -32, -14.09, -57.63, 24389.9},
};

// The grid member holds -999 where no grid variation applies, so test for that before using it as
// an angle.
struct Field
{
    double declination = 0, inclination = 0, total = 0, grid = 0;
};

Field Evaluate(double altitudeKm, double latitude, double longitude, double year)
{
    Field f;
    CMagneticDeclination::E0000(1, 12, altitudeKm, latitude, longitude, year, f.declination, f.inclination, f.total,
                                f.grid);
    return f;
}

// EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place, so this asks for
// practically identical results, not merely close ones.
void ExpectSame(const Field& a, const Field& b)
{
    EXPECT_DOUBLE_EQ(a.declination, b.declination);
    EXPECT_DOUBLE_EQ(a.inclination, b.inclination);
    EXPECT_DOUBLE_EQ(a.total, b.total);
    EXPECT_DOUBLE_EQ(a.grid, b.grid);
}
} // namespace

TEST(MagneticDeclination, MatchesEveryOfficialTestValue)
{
    CMagneticDeclination model;
    for (const WmmCase& c : OfficialTestValues)
    {
        SCOPED_TRACE(testing::Message() << c.year << " " << c.altitudeKm << " km " << c.latitude << " "
                                        << c.longitude);
        const Field f = Evaluate(c.altitudeKm, c.latitude, c.longitude, c.year);
        // The table gives angles to two decimals, hence 0.01. A plain difference is enough because
        // no listed declination lies near the jump at 180 degrees; the largest in size is -136.34.
        EXPECT_NEAR(f.declination, c.declination, 0.01);
        EXPECT_NEAR(f.inclination, c.inclination, 0.01);
        EXPECT_NEAR(f.total, c.totalIntensity, 1.0);
    }
}

TEST(MagneticDeclination, TableHasTheFileLayout)
{
    EXPECT_EQ(WMMCofLines[0], "    2020.0            WMM-2020        12/10/2019");
    int records = 0;
    for (int i = 1; i <= 90; ++i)
    {
        EXPECT_EQ(WMMCofLines[i].length(), 48u) << i;
        long n = 0, m = 0;
        // Columns 0 to 2 hold n and columns 3 to 5 hold m. ASSERT leaves the test at an unreadable
        // number, since the index check below would mean nothing without both.
        ASSERT_TRUE(WMMCofLines[i].Mid(0, 3).Trim(false).ToLong(&n)) << i;
        ASSERT_TRUE(WMMCofLines[i].Mid(3, 3).Trim(false).ToLong(&m)) << i;
        // Records run n = 1..12, m = 0..n in order.
        EXPECT_EQ(n * (n + 1) / 2 + m, i) << i;
        ++records;
    }
    EXPECT_EQ(records, 90);
    EXPECT_EQ(WMMCofLines[91], wxString(48, '9'));
    EXPECT_EQ(WMMCofLines[92], wxString(48, '9'));
    for (int i = 93; i < 100; ++i)
        EXPECT_TRUE(WMMCofLines[i].empty()) << i;
    EXPECT_EQ(WMMCofLines[1], "  1  0  -29404.5       0.0        6.7        0.0");
    EXPECT_EQ(WMMCofLines[90], " 12 12      -0.3       0.5       -0.1       -0.1");
}

TEST(MagneticDeclination, ModelNameAndYear)
{
    EXPECT_EQ(GetModelName(), "WMM-2020");
    // The model year follows the clock but stops at 2025, the end of the WMM2020 period: a clock
    // in 2023 gives 2023, one in 2030 gives 2025.
    const double expected = std::min(wxDateTime::Now().GetYear(), 2025);
    EXPECT_EQ(CurrentModelYear(), expected);
    EXPECT_EQ(CurrentModelYear(), std::floor(CurrentModelYear()));
    EXPECT_LE(CurrentModelYear(), 2025.0);
}

TEST(MagneticDeclination, GridVariationOnlyInPolarRegions)
{
    CMagneticDeclination model;
    // Below 55 degrees there is no grid variation.
    EXPECT_EQ(Evaluate(0, -34, 151, 2021).grid, -999.0);
    EXPECT_EQ(Evaluate(0, 54.9, 10, 2021).grid, -999.0);

    // Each row fixes only the sign of the longitude term: -1 in the north, 1 in the south. The
    // declination itself comes from the model, so the rows need no published grid values.
    struct GridCase
    {
        double latitude, longitude;
        double sign; // grid = declination + sign * longitude, then folded
    };
    const GridCase cases[] = {
        {60, -10, -1}, // north, west: declination + |longitude|
        {60, 20, -1},  // north, east: declination - longitude
        {-70, 40, 1},  // south, east: declination + longitude
        {-70, -60, 1}, // south, west: declination - |longitude|
        {55, 170, -1}, // exactly 55 counts
        {-80, 175, 1}, // folds past +180
        {80, 175, -1},
        {-62, -178, 1}, // folds past -180
    };
    for (const GridCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
        const Field f = Evaluate(0, c.latitude, c.longitude, 2021);
        // Declination and longitude each lie within 180 degrees of zero, so their sum stays within
        // 360 and one fold is enough. A declination of 10 at longitude 175 in the south would give
        // 185, which folds to -175.
        double expected = f.declination + c.sign * c.longitude;
        if (expected > 180)
            expected -= 360;
        if (expected < -180)
            expected += 360;
        EXPECT_NEAR(f.grid, expected, 1e-12);
        EXPECT_GE(f.grid, -180.0);
        EXPECT_LE(f.grid, 180.0);
    }
}

TEST(MagneticDeclination, CacheGivesTheSameResultsAsAFreshStart)
{
    // Same altitude and latitude, different longitudes; then a changed time
    // only, then a changed altitude only.
    struct Call
    {
        double alt, lat, lon, year;
    };
    // Neighbouring rows differ in longitude, then year, then altitude, then latitude, and last in
    // longitude and year together. Reordering them would change which stored intermediate results
    // get reused.
    const Call calls[] = {
        {0.5, -33.9, 151.2, 2021.0}, {0.5, -33.9, 115.9, 2021.0}, {0.5, -33.9, 115.9, 2023.0},
        {10.0, -33.9, 115.9, 2023.0}, {10.0, 45.0, 115.9, 2023.0}, {10.0, 45.0, -75.0, 2020.5},
    };
    CMagneticDeclination model;
    Field cached[6];
    for (int i = 0; i < 6; ++i)
        cached[i] = Evaluate(calls[i].alt, calls[i].lat, calls[i].lon, calls[i].year);
    // The first run must be complete before this loop, since constructing an object between the
    // calls is what stands for a fresh start. Each call is then repeated without its predecessors.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        CMagneticDeclination fresh;
        ExpectSame(Evaluate(calls[i].alt, calls[i].lat, calls[i].lon, calls[i].year), cached[i]);
    }
}

TEST(MagneticDeclination, GeographicPoles)
{
    CMagneticDeclination model;
    // At the poles declination is measured from the meridian of the given
    // longitude; the field there is finite and nearly vertical.
    for (double lat : {90.0, -90.0})
    {
        // Longitude 0 is used here and for the nearby point, so both declinations refer to the
        // same meridian. The 0.0001 degree between them is about 11 m on the ground.
        const Field f = Evaluate(0, lat, 0, 2021);
        EXPECT_TRUE(std::isfinite(f.declination)) << lat;
        EXPECT_TRUE(std::isfinite(f.total)) << lat;
        EXPECT_GT(std::fabs(f.inclination), 70.0) << lat;
        EXPECT_GT(f.total, 50000.0) << lat;
        // Near the pole the same horizontal field is seen.
        const Field near = Evaluate(0, lat > 0 ? 89.9999 : -89.9999, 0, 2021);
        EXPECT_NEAR(near.declination, f.declination, 0.05) << lat;
        EXPECT_NEAR(near.total, f.total, 5.0) << lat;
    }
}

TEST(MagneticDeclination, CoefficientsReadTheSameInACommaDecimalLocale)
{
    CMagneticDeclination reference;
    const Field expected = Evaluate(0.1, -35.3, 149.1, 2021.5);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    // Constructed and evaluated while the comma is the decimal sign, so a locale-dependent parse
    // of a coefficient such as -29404.5 would stop at the dot and shift the result.
    CMagneticDeclination german;
    const Field f = Evaluate(0.1, -35.3, 149.1, 2021.5);
    const wxString name = GetModelName();
    // Restored before the checks, so later tests run in the earlier locale whatever these find.
    std::setlocale(LC_ALL, previous.c_str());
    ExpectSame(f, expected);
    EXPECT_EQ(name, "WMM-2020");
}
