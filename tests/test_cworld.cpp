/*
 * Checks the geodesic, great-circle, degrees-minutes-seconds, grid and datum functions of CWorld
 * against tables of reference values and against a datum formula worked out here. A table row
 * supplies the inputs and the expected outputs; positions are compared as a distance on the ground
 * through PositionError, directions through AngleDiff, so that neither a full turn nor a short
 * degree of longitude near a pole distorts the error. Because AngleDiff ignores whole turns, the
 * range of a returned angle needs its own checks. Several tests reuse the same output variables
 * from one call to the next.
 */
#include "CWorld.h"
#include "GeodesyReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace geodesy;

namespace
{
constexpr double Pi = 3.14159265358979323846;

// Difference of two directions in degrees, whatever their turn.
double AngleDiff(double a, double b)
{
    // std::remainder brings the difference into -180 to 180, so the result lies between 0 and 180.
    // For 359.9999 and 0.0001 the plain difference is 359.9998, its remainder -0.0002 and the
    // result 0.0002 degrees.
    return std::fabs(std::remainder(a - b, 360.0));
}

// One row for the inverse problem, angles in degrees. The rows are brace-initialised, so the order
// of the fields is the order of the columns.
struct InverseCase
{
    double lat1, lon1, lat2, lon2;
    double azimuth1, azimuth2, distanceKm; // azimuth2: from point 2 back to point 1
};

// One row for the direct problem. The expected results come last, so azimuth2 ends the row here,
// while InverseCase has it before the distance.
struct DirectCase
{
    double lat1, lon1, azimuth1, distanceKm;
    double lat2, lon2, azimuth2; // azimuth2: from the destination back to the start
};

// Reference values computed with GeographicLib's GeodSolve (exact geodesics;
// "-e 6371000 0" for the sphere). The reverse azimuths are GeodSolve's azi2
// turned by 180 degrees. The first rows are the Flinders Peak - Buninyong
// line of the GDA94 technical manual. Near-antipodal pairs are left out.
const InverseCase EllipsoidInverse[] = {
    {-37.95103341666667, 144.42486788888888, -37.65282113888889, 143.92649552777777, 306.8681592029, 127.1736306290, 54.9722711392},
    {-33.8675, 151.207, 51.5074, -0.1278, 319.2927313365, 60.3630112975, 16989.0476671517},
    {0.0, 0.0, 0.0, 90.0, 90.0000000000, 270.0000000000, 10018.7541713946},
    {0.0, 10.0, 0.0, -30.0, 270.0000000000, 90.0000000000, 4452.7796317309},
    {0.0, 179.5, 0.0, -179.5, 90.0000000000, 270.0000000000, 111.3194907933},
    {-33.9, 151.2, 21.3, -157.8, 49.2170566437, 222.4510276661, 8155.6446705473},
    {10.0, 20.0, 50.0, 20.0, 0.0000000000, 180.0000000000, 4434.9922084498},
    {50.0, 20.0, 10.0, 20.0, 180.0000000000, 0.0000000000, 4434.9922084498},
    {89.9, 0.0, 89.9, 180.0, 0.0000000000, 0.0000000000, 22.3387956825},
    {60.0, 0.0, -60.0, 170.0, 94.2020794320, 274.2020794320, 19454.8500930994},
    {-35.3, 149.1, -35.30001, 149.10001, 140.6550610364, 320.6550552578, 0.0014346293},
    {40.64, -73.78, 1.36, 103.99, 3.3057734780, 357.4878402082, 15347.5129405129},
    {0.0, 0.0, 30.0, 1e-05, 0.0000174318, 180.0000201117, 3320.1133979406},
    {-12.5, 130.8, -42.9, 147.3, 157.7957349556, 329.8042418200, 3725.7246284079},
};

// The start at 170 degrees east crosses the 180th meridian and is expected at -171.87, so the
// longitude has to be folded. The line due south expects a reverse azimuth of 360, not 0, and the
// line of length 0 expects its start back with a reverse azimuth of 180.
const DirectCase EllipsoidDirect[] = {
    {-37.95103341666667, 144.42486788888888, 306.8681583000, 54.9722710000, -37.652821145866, 143.926495523103, 127.1736297290},
    {-33.8675, 151.207, 45.0000000000, 1000.0000000000, -27.280463098500, 158.338099418504, 221.3632487456},
    {0.0, 0.0, 90.0000000000, 5000.0000000000, 0.000000000000, 44.915764205976, 270.0000000000},
    {0.0, 0.0, 0.0000000000, 10000.0000000000, 89.982400758563, 0.000000000000, 180.0000000000},
    {-35.3, 149.1, 180.0000000000, 0.0200000000, -35.300180267748, 149.100000000000, 360.0000000000},
    {60.0, -10.0, 270.0000000000, 3000.0000000000, 50.551091131447, -55.394721319408, 51.9362472660},
    {10.0, 170.0, 80.0000000000, 2000.0000000000, 12.603676063124, -171.867030970091, 263.5835659853},
    {-45.0, -60.0, 135.0000000000, 12000.0000000000, -15.036520409428, 75.687662757166, 211.2302420513},
    {89.0, 0.0, 10.0000000000, 500.0000000000, 86.503939452497, 167.158094022300, 357.1513090750},
    {0.0, 100.0, 0.0000000000, 0.0000000000, 0.000000000000, 100.000000000000, 180.0000000000},
};

// The same pairs of points as in EllipsoidInverse, now on a sphere of radius 6371 km. A quarter of
// the equator shows the difference: 6371 * Pi / 2 is 10007.543 km here, against 10018.754 km on
// the ellipsoid.
const InverseCase SphereInverse[] = {
    {-37.95103341666667, 144.42486788888888, -37.65282113888889, 143.92649552777777, 306.9838742487, 127.2893456669, 54.9254319040},
    {-33.8675, 151.207, 51.5074, -0.1278, 319.1715494255, 60.7146894906, 16993.6852444599},
    {0.0, 0.0, 0.0, 90.0, 90.0000000000, 270.0000000000, 10007.5433980103},
    {0.0, 10.0, 0.0, -30.0, 270.0000000000, 90.0000000000, 4447.7970657823},
    {0.0, 179.5, 0.0, -179.5, 90.0000000000, 270.0000000000, 111.1949266446},
    {-33.9, 151.2, 21.3, -157.8, 49.0400876342, 222.2799824343, 8172.5210540363},
    {10.0, 20.0, 50.0, 20.0, 0.0000000000, 180.0000000000, 4447.7970657823},
    {50.0, 20.0, 10.0, 20.0, 180.0000000000, 0.0000000000, 4447.7970657823},
    {89.9, 0.0, 89.9, 180.0, 0.0000000000, 0.0000000000, 22.2389853289},
    {60.0, 0.0, -60.0, 170.0, 94.3328739521, 274.3328739521, 19459.6416630487},
    {-35.3, 149.1, -35.30001, 149.10001, 140.7808275017, 320.7808217231, 0.0014352679},
    {40.64, -73.78, 1.36, 103.99, 3.3296060887, 357.4733304198, 15339.4324364025},
    {0.0, 0.0, 30.0, 1e-05, 0.0000173205, 180.0000200000, 3335.8477993369},
    {-12.5, 130.8, -42.9, 147.3, 157.9073708159, 329.9170178565, 3734.5238711738},
};

const DirectCase SphereDirect[] = {
    {-37.95103341666667, 144.42486788888888, 306.8681583000, 54.9722710000, -37.653360891123, 143.925309221637, 127.1743587117},
    {-33.8675, 151.207, 45.0000000000, 1000.0000000000, -27.299687452941, 158.352385471880, 221.3549874190},
    {0.0, 0.0, 90.0000000000, 5000.0000000000, 0.000000000000, 44.966080295937, 270.0000000000},
    {0.0, 0.0, 0.0000000000, 10000.0000000000, 89.932160591873, 0.000000000000, 180.0000000000},
    {-35.3, 149.1, 180.0000000000, 0.0200000000, -35.300179864321, 149.100000000000, 360.0000000000},
    {60.0, -10.0, 270.0000000000, 3000.0000000000, 50.513451105392, -55.515443919979, 51.8402193862},
    {10.0, 170.0, 80.0000000000, 2000.0000000000, 12.589737446670, -171.844770773907, 263.5856520735},
    {-45.0, -60.0, 135.0000000000, 12000.0000000000, -14.962987844184, 75.859358979063, 211.1679606380},
    {89.0, 0.0, 10.0000000000, 500.0000000000, 86.483917953149, 167.174371319967, 357.1675559390},
    {0.0, 100.0, 0.0000000000, 0.0000000000, 0.000000000000, 100.000000000000, 180.0000000000},
};

// An azimuth error that moves the far point by at most 0.1 m (with a floor
// for very short lines, where the direction is of no consequence).
double AzimuthTolerance(double distanceKm)
{
    // The allowed sideways shift divided by the length is an angle in radians: for 1000 km it is
    // 0.1 / 1000000, or about 0.0000057 degrees. The length counts as at least 1 m, so a line of
    // length 0 gives some 5.7 degrees and no division by zero. The bound of 1e-7 would take over
    // only beyond about 57000 km, longer than the lines in the tables.
    return std::max(0.1 / std::max(distanceKm * 1000.0, 1.0) * 180.0 / Pi, 1e-7);
}
} // namespace

TEST(CWorldVincenty, InverseMatchesGeographicLib)
{
    for (const InverseCase& c : EllipsoidInverse)
    {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
        // No correct result can be -1, so an output that the call leaves untouched fails the
        // checks below.
        double az1 = -1, az2 = -1, d = -1;
        CWorld::VincentyInverse(c.lat1, c.lon1, c.lat2, c.lon2, az1, az2, d);
        EXPECT_NEAR(d, c.distanceKm, 1e-4); // 0.1 m
        EXPECT_LE(AngleDiff(az1, c.azimuth1), AzimuthTolerance(c.distanceKm)) << az1;
        EXPECT_LE(AngleDiff(az2, c.azimuth2), AzimuthTolerance(c.distanceKm)) << az2;
        // AngleDiff takes 360 for 0, so the range is tested apart: VincentyInverse has to return 0
        // for due north, not 360.
        EXPECT_GE(az1, 0.0);
        EXPECT_LT(az1, 360.0);
        EXPECT_GE(az2, 0.0);
        EXPECT_LT(az2, 360.0);
    }
}

TEST(CWorldVincenty, DirectMatchesGeographicLib)
{
    for (const DirectCase& c : EllipsoidDirect)
    {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " az " << c.azimuth1 << " " << c.distanceKm);
        double lat2 = -999, lon2 = -999, az2 = -1;
        CWorld::VincentyDirect(c.lat1, c.lon1, c.azimuth1, c.distanceKm, lat2, lon2, az2);
        // A limit on the ground treats all latitudes alike. At latitude 89 a degree of longitude
        // is only about 2 km long, so one limit in degrees could not suit every row.
        EXPECT_LE(PositionError(lat2, lon2, c.lat2, c.lon2), 0.1) << lat2 << " " << lon2;
        EXPECT_LE(AngleDiff(az2, c.azimuth2), AzimuthTolerance(c.distanceKm)) << az2;
        // The reverse azimuth of VincentyDirect is expected above 0 and up to 360 inclusive,
        // whereas VincentyInverse includes 0 and leaves out 360. The row heading due south ends
        // exactly on that border.
        EXPECT_GT(az2, 0.0);
        EXPECT_LE(az2, 360.0);
        EXPECT_GT(lon2, -180.0);
        EXPECT_LT(lon2, 180.0);
    }
}

TEST(CWorldVincenty, SpecialCases)
{
    double az1 = -1, az2 = -1, d = -1;
    CWorld::VincentyInverse(-33.5, 151.25, -33.5, 151.25, az1, az2, d);
    EXPECT_EQ(az1, 0.0);
    EXPECT_EQ(az2, 0.0);
    EXPECT_EQ(d, 0.0);

    // One meridian: exactly north/south, the distance still computed.
    CWorld::VincentyInverse(-40, 147, -30, 147, az1, az2, d);
    EXPECT_EQ(az1, 0.0);
    EXPECT_EQ(az2, 180.0);
    EXPECT_NEAR(d, 1109.4, 1.0);
    CWorld::VincentyInverse(-30, 147, -40, 147, az1, az2, d);
    EXPECT_EQ(az1, 180.0);
    EXPECT_EQ(az2, 0.0);

    // On the equator the series has no cos 2 sigma_m term: no NaN.
    CWorld::VincentyInverse(0, -75, 0, -60, az1, az2, d);
    EXPECT_TRUE(std::isfinite(d));
    // 15 degrees of the equator at 111.31949 km each, with 6378.137 km as radius, make 1669.792
    // km.
    EXPECT_NEAR(d, 15 * 111.31949079327357, 1e-4);
    EXPECT_DOUBLE_EQ(az1, 90.0);
    EXPECT_DOUBLE_EQ(az2, 270.0);

    // Exactly antipodal points on the equator (the iteration cannot settle):
    // a number, not NaN.
    CWorld::VincentyInverse(0, 0, 0, 180, az1, az2, d);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_TRUE(std::isfinite(az1));
    EXPECT_TRUE(std::isfinite(az2));

    // Distance 0 gives the start back, its longitude folded.
    double lat2, lon2;
    CWorld::VincentyDirect(-35.3, 149.1, 77, 0, lat2, lon2, az2);
    EXPECT_NEAR(lat2, -35.3, 1e-12);
    EXPECT_NEAR(lon2, 149.1, 1e-12);
    CWorld::VincentyDirect(10, 190, 77, 0, lat2, lon2, az2);
    EXPECT_NEAR(lon2, -170, 1e-12);
    // -180 and 180 name the same meridian; the result has to be 180, so the folded range excludes
    // its lower end.
    CWorld::VincentyDirect(10, -180, 77, 0, lat2, lon2, az2);
    EXPECT_NEAR(lon2, 180, 1e-12);
    // Due east along the equator.
    CWorld::VincentyDirect(0, 10, 90, 1113.1949079327357, lat2, lon2, az2);
    EXPECT_NEAR(lat2, 0, 1e-12);
    EXPECT_NEAR(lon2, 20, 1e-9);
    EXPECT_NEAR(az2, 270, 1e-9);
}

// A round trip without outside values: the azimuth and length from VincentyInverse are fed to
// VincentyDirect, which has to end at the second point again. An error common to both functions
// would not show here; the tables above cover that.
TEST(CWorldVincenty, DirectInvertsInverse)
{
    const double points[][4] = {{-33.87, 151.21, -31.95, 115.86}, {64.1, -21.9, 40.7, -74.0}, {0, 0, -5, 170},
                                {-77.85, 166.67, -54.8, -68.3}};
    for (const auto& p : points)
    {
        double az1, az2, d, lat2, lon2, back;
        CWorld::VincentyInverse(p[0], p[1], p[2], p[3], az1, az2, d);
        CWorld::VincentyDirect(p[0], p[1], az1, d, lat2, lon2, back);
        EXPECT_LE(PositionError(lat2, lon2, p[2], p[3]), 0.1) << p[0] << " " << p[1];
        // The same direction may be 0 in one function and 360 in the other, hence AngleDiff and
        // not a plain comparison.
        EXPECT_LE(AngleDiff(back, az2), 1e-6);
    }
}

TEST(CWorldGreatCircle, MatchesTheSphere)
{
    // A default-constructed object has to work with the radius of 6371 km for which the sphere
    // tables were computed.
    CWorld world;
    for (const InverseCase& c : SphereInverse)
    {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
        double b1 = -1, b2 = -1, d = -1;
        world.GreatCircle(c.lat1, c.lon1, c.lat2, c.lon2, b1, b2, d);
        EXPECT_NEAR(d, c.distanceKm, 1e-4);
        EXPECT_LE(AngleDiff(b1, c.azimuth1), AzimuthTolerance(c.distanceKm)) << b1;
        EXPECT_LE(AngleDiff(b2, c.azimuth2), AzimuthTolerance(c.distanceKm)) << b2;
        EXPECT_GE(b1, 0.0);
        EXPECT_LE(b1, 360.0);
    }
    for (const DirectCase& c : SphereDirect)
    {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " bearing " << c.azimuth1 << " " << c.distanceKm);
        double lat2, lon2, b2;
        world.GreatCircleDestination(c.lat1, c.lon1, c.azimuth1, c.distanceKm, lat2, lon2, b2);
        EXPECT_LE(PositionError(lat2, lon2, c.lat2, c.lon2), 0.1) << lat2 << " " << lon2;
        // For the row of length 0 only the position is compared; the reverse bearing in the table
        // is not held against the function there.
        if (c.distanceKm > 0)
        {
            EXPECT_LE(AngleDiff(b2, c.azimuth2), AzimuthTolerance(c.distanceKm)) << b2;
        }
    }
}

TEST(CWorldGreatCircle, EdgeCases)
{
    CWorld world;
    double b1, b2, d;
    // Antipodes: rounding must not make the haversine NaN.
    world.GreatCircle(30, 0, -30, 180, b1, b2, d);
    EXPECT_NEAR(d, Pi * 6371, 1e-6);
    // 151 east lies opposite 151 - 180 = -29, so this pair is antipodal too, at half the
    // circumference of 20015.087 km.
    world.GreatCircle(-33.0, 151.0, 33.0, -29.0, b1, b2, d);
    EXPECT_NEAR(d, Pi * 6371, 1e-6);
    // The destination's longitude is not folded.
    double lat2, lon2;
    // The length is an arc of 20 degrees turned into km. The result stays 170 + 20 = 190, where
    // VincentyDirect would give -170, so a caller that needs -180 to 180 has to fold it.
    world.GreatCircleDestination(0, 170, 90, 20 * Pi / 180 * 6371, lat2, lon2, b2);
    EXPECT_NEAR(lat2, 0, 1e-9);
    EXPECT_NEAR(lon2, 190, 1e-9);
    // Over the pole the latitude stays within range.
    world.GreatCircleDestination(89, 0, 0, 2 * Pi / 180 * 6371, lat2, lon2, b2);
    // From 89 north, 2 degrees further north pass the pole by 1 degree: the latitude is 89 again,
    // on the opposite meridian. AngleDiff accepts 180 and -180 alike.
    EXPECT_NEAR(lat2, 89, 1e-9);
    EXPECT_NEAR(AngleDiff(lon2, 180), 0, 1e-9);
    world.GreatCircleDestination(0, 0, 0, Pi / 2 * 6371, lat2, lon2, b2);
    // The arc of 90 degrees ends on the pole itself, where rounding may not push the latitude past
    // 90. The tolerance is wider than above, because a latitude taken from its sine loses digits
    // near the pole.
    EXPECT_LE(lat2, 90.0);
    EXPECT_NEAR(lat2, 90, 1e-6);
}

// NormaliseDMS returns the signed angle in degrees and rewrites the three fields it was given,
// which come out without a sign.
TEST(CWorldDMS, Normalise)
{
    struct Case
    {
        double d, m, s;
        bool positive;
        double value;
        double outD, outM, outS;
    };
    // In the first row 0.8675 * 60 = 52.05 minutes and 0.05 * 60 = 3 seconds. Seconds are rounded
    // to six decimals: 59.99999999 minutes leave 59.9999994 seconds, given as 59.999999, while
    // 59.9999999999 minutes round to 60 seconds, which carries to 60 minutes and on to 46 degrees.
    // The returned value is not rounded with the fields and stays just below 46.
    const Case cases[] = {
        {33.8675, 0, 0, false, -33.8675, 33, 52, 3},          // decimal degrees re-split
        {33, 52.05, 99, true, 33.8675, 33, 52, 3},            // decimal minutes: seconds ignored
        {10, 75, 0, true, 11.25, 10, 75, 0},                  // whole fields kept, no carry
        {-10, -30, 0, true, 10.5, 10, 30, 0},                 // the sign comes from positive alone
        {151, 12, 36.5, true, 151.21013888888888, 151, 12, 36.5},
        {0, 0, 0, false, 0, 0, 0, 0},
        {12.99999999999, 0, 0, true, 12.99999999999, 13, 0, 0}, // seconds round to 60: carried twice
        {45, 59.9999999999, 0, true, 45.999999999998333, 46, 0, 0}, // from decimal minutes
        {45, 59.99999999, 0, true, 45.999999999833333, 45, 59, 59.999999},
        {7.5000001, 0, 0, true, 7.5000001, 7, 30, 0.00036},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.m << " " << c.s);
        // The table is constant and the call overwrites its arguments, so it works on copies.
        double d = c.d, m = c.m, s = c.s;
        EXPECT_NEAR(CWorld::NormaliseDMS(d, m, s, c.positive), c.value, 1e-12);
        EXPECT_EQ(d, c.outD);
        EXPECT_EQ(m, c.outM);
        EXPECT_NEAR(s, c.outS, 1e-9);
    }
}

namespace
{
// Converts one grid position to latitude and longitude on its own datum. The trace names the row,
// since a failure is reported at this shared place for all callers.
void ExpectGrid(const GridCase& c, int datum, double toleranceMetres)
{
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " " << c.easting << " " << c.northing << " datum "
                                    << datum);
    double lat = 0, lon = 0;
    CWorld::AMGToLatLon(c.zone, c.easting, c.northing, lat, lon, datum);
    EXPECT_LE(PositionError(lat, lon, c.latitude, c.longitude), toleranceMetres) << lat << " " << lon;
}
} // namespace

TEST(CWorldGrid, ManualExamplesWithinAMillimetre)
{
    for (const GridCase& c : ManualExamples)
        ExpectGrid(c, DatumMGA94, 0.001);
}

TEST(CWorldGrid, MatchesExactTransverseMercator)
{
    for (const GridCase& c : MgaReference)
        ExpectGrid(c, DatumMGA94, 0.001);
    // Each row runs under both AMG codes with one expected position: the choice between them may
    // not alter the grid conversion. It matters only later, in DatumToWGS84.
    for (const GridCase& c : AmgReference)
    {
        ExpectGrid(c, DatumAMG66, 0.001);
        ExpectGrid(c, DatumAMG84, 0.001);
    }
}

TEST(CWorldGrid, CentralMeridian)
{
    // An easting of 500000 is the central meridian of a zone, at 6 * zone - 183: 111, 117 and 153
    // degrees here. The longitude has to hit it exactly.
    for (int zone : {49, 50, 56})
    {
        double lat, lon;
        CWorld::AMGToLatLon(zone, 500000, 6200000, lat, lon, DatumMGA94);
        EXPECT_EQ(lon, 6.0 * zone - 183);
    }
    double lat, lon;
    // A northing of 10000000 is the equator for the southern hemisphere, so the latitude has to be
    // exactly 0 as well.
    CWorld::AMGToLatLon(56, 500000, 10000000, lat, lon, DatumAMG66);
    EXPECT_EQ(lon, 153.0);
    EXPECT_EQ(lat, 0.0);
}

namespace
{
// Independent abridged Molodensky shift from the Australian National
// Spheroid to WGS-84 at height 0, from the ellipsoid parameters.
void ReferenceMolodensky(double lat, double lon, double dX, double dY, double dZ, double& latOut, double& lonOut)
{
    // The ellipsoid being left; da comes to -23 m. Lengths are in metres, angles in degrees
    // outside and radians inside.
    const double a = 6378160.0, f = 1 / 298.25;
    const double da = 6378137.0 - a, df = 1 / 298.257223563 - f;
    const double e2 = 2 * f - f * f;
    const double phi = lat * Pi / 180, lambda = lon * Pi / 180;
    // w is shared by the two radii of curvature: M along the meridian turns a northward shift in
    // metres into latitude, N across it serves the longitude.
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double M = a * (1 - e2) / std::pow(w, 1.5);
    const double N = a / std::sqrt(w);
    const double dPhi = (-dX * std::sin(phi) * std::cos(lambda) - dY * std::sin(phi) * std::sin(lambda) +
                         dZ * std::cos(phi) + (a * df + f * da) * std::sin(2 * phi)) /
                        M;
    // The division by cos(phi) rules out the poles; the points used go no further than latitude
    // 60.
    const double dLambda = (-dX * std::sin(lambda) + dY * std::cos(lambda)) / (N * std::cos(phi));
    latOut = lat + dPhi * 180 / Pi;
    lonOut = lon + dLambda * 180 / Pi;
}
} // namespace

TEST(CWorldDatum, MatchesTheAbridgedFormulas)
{
    const double points[][2] = {{-37.95, 144.42}, {-12.46, 130.84}, {-42.88, 147.33}, {-31.95, 115.86},
                                {-10.5, 142.2},   {-25.0, 133.0},   {0, 0},           {60, -120}};
    for (const auto& p : points)
    {
        for (int datum : {DatumAMG66, DatumAMG84})
        {
            double lat, lon, refLat, refLon;
            CWorld::DatumToWGS84(p[0], p[1], lat, lon, datum);
            if (datum == DatumAMG66)
                ReferenceMolodensky(p[0], p[1], -127.8, -52.3, 152.9, refLat, refLon);
            else
                ReferenceMolodensky(p[0], p[1], -128.5, -53.0, 153.4, refLat, refLon);
            EXPECT_LE(PositionError(lat, lon, refLat, refLon), 0.001) << p[0] << " " << p[1] << " datum " << datum;
            // A real shift of some 200 m.
            EXPECT_GT(PositionError(lat, lon, p[0], p[1]), 50.0);
        }
    }
    // Any unknown code is taken as AGD66.
    double lat66, lon66, lat9, lon9;
    CWorld::DatumToWGS84(-30, 140, lat66, lon66, DatumAMG66);
    CWorld::DatumToWGS84(-30, 140, lat9, lon9, 9);
    EXPECT_EQ(lat66, lat9);
    EXPECT_EQ(lon66, lon9);
}

TEST(CWorldDatum, MatchesPublishedTransformations)
{
    for (const DatumCase& c : PublishedShifts)
    {
        double lat, lon;
        CWorld::DatumToWGS84(c.lat, c.lon, lat, lon, c.datum);
        EXPECT_LE(PositionError(lat, lon, c.wgsLat, c.wgsLon), c.toleranceMetres)
            << c.lat << " " << c.lon << " datum " << c.datum;
    }
}

TEST(CWorldDatum, MgaIsNotShiftedAndOutputsMayAliasInputs)
{
    double lat = -33.123456789, lon = 151.987654321;
    // The same two variables serve as input and output. For MGA94 the values have to come back
    // exactly as they went in.
    CWorld::DatumToWGS84(lat, lon, lat, lon, DatumMGA94);
    EXPECT_EQ(lat, -33.123456789);
    EXPECT_EQ(lon, 151.987654321);

    double expectLat, expectLon;
    CWorld::DatumToWGS84(-33.5, 151.5, expectLat, expectLon, DatumAMG84);
    lat = -33.5;
    lon = 151.5;
    // Both inputs have to be read before either output is written: if the new latitude were stored
    // first and then used for the longitude, the result would differ from the one with separate
    // variables.
    CWorld::DatumToWGS84(lat, lon, lat, lon, DatumAMG84);
    EXPECT_EQ(lat, expectLat);
    EXPECT_EQ(lon, expectLon);
}

TEST(CWorldGrid, AmgPositionThroughToWgs84)
{
    // An AMG66 grid position converted on its own datum, then shifted.
    double lat, lon;
    CWorld::AMGToLatLon(55, 273741.2966, 5796489.7769, lat, lon, DatumAMG66);
    EXPECT_LE(PositionError(lat, lon, -37.95090206809965, 144.42488183993933), 0.001);
    CWorld::DatumToWGS84(lat, lon, lat, lon, DatumAMG66);
    double refLat, refLon;
    ReferenceMolodensky(-37.95090206809965, 144.42488183993933, -127.8, -52.3, 152.9, refLat, refLon);
    // The tolerance is twice that of the single steps: 1 mm for the grid conversion and 1 mm for
    // the shift.
    EXPECT_LE(PositionError(lat, lon, refLat, refLon), 0.002);
}
