// Look angles against an independent earth-fixed computation, ITU-R P.834
// refraction, and the plotted track.
#include "AzElTrack.h"
#include "Norad.h"
#include "OrbitTestUtil.h"
#include "SatOrbit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;
const double kA = 6378.137;              // WGS-84 semi-major axis, km
const double kF = 1.0 / 298.257223563;   // WGS-84 flattening
const double kE2 = kF * (2.0 - kF);

struct Vec
{
    double x, y, z;
};

Vec SiteEcef(double latDeg, double lonDeg, double hKm)
{
    const double phi = latDeg * kDeg, lam = lonDeg * kDeg;
    const double n = kA / std::sqrt(1.0 - kE2 * std::sin(phi) * std::sin(phi));
    return {(n + hKm) * std::cos(phi) * std::cos(lam),
            (n + hKm) * std::cos(phi) * std::sin(lam),
            (n * (1.0 - kE2) + hKm) * std::sin(phi)};
}

Vec Geocentric(double latDeg, double lonDeg, double r)
{
    const double phi = latDeg * kDeg, lam = lonDeg * kDeg;
    return {r * std::cos(phi) * std::cos(lam), r * std::cos(phi) * std::sin(lam),
            r * std::sin(phi)};
}

// Geometric azimuth and elevation (degrees) of an earth-fixed point from a
// site, through the local east-north-up frame.
void TopocentricAngles(const Vec& target, double latDeg, double lonDeg, double hKm,
                       double& az, double& el)
{
    const Vec s = SiteEcef(latDeg, lonDeg, hKm);
    const double dx = target.x - s.x, dy = target.y - s.y, dz = target.z - s.z;
    const double phi = latDeg * kDeg, lam = lonDeg * kDeg;
    const double e = -std::sin(lam) * dx + std::cos(lam) * dy;
    const double n = -std::sin(phi) * std::cos(lam) * dx -
                     std::sin(phi) * std::sin(lam) * dy + std::cos(phi) * dz;
    const double u = std::cos(phi) * std::cos(lam) * dx +
                     std::cos(phi) * std::sin(lam) * dy + std::sin(phi) * dz;
    az = std::atan2(e, n) / kDeg;
    if (az < 0)
        az += 360.0;
    el = std::atan2(u, std::hypot(e, n)) / kDeg;
}

// ITU-R P.834: the refraction of a free-space elevation theta0 (degrees) at
// a site h km high, and the one of an apparent elevation.
double TauFreeSpace(double h, double t)
{
    return 1.0 / (1.728 + 0.5411 * t + 0.03723 * t * t +
                  h * (0.1815 + 0.06272 * t + 0.0138 * t * t) +
                  h * h * (0.01727 + 0.008288 * t));
}

double TauApparent(double h, double t)
{
    return 1.0 / (1.314 + 0.6437 * t + 0.02869 * t * t +
                  h * (0.2305 + 0.09428 * t + 0.01096 * t * t) + 0.008583 * h * h);
}

// Apparent elevation after P.834 for sites up to 3 km; satellites below the
// limit of visibility are left alone.
double Refracted(double h, double theta0)
{
    const double hh = std::max(0.0, h);
    if (hh > 3.0)
        return theta0;
    const double thetaM = -0.875 * std::sqrt(hh);
    if (theta0 < thetaM - TauApparent(hh, thetaM))
        return theta0;
    return theta0 + TauFreeSpace(hh, theta0);
}

double AngleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

struct LookCase
{
    double siteLat, siteLon, siteAlt, satLat, satLon, satR;
};

const LookCase kLookCases[] = {
    {-33.8675, 151.2, 0.05, -30.0, 155.0, 6378.0 + 550.0},
    {-33.8675, 151.2, 0.05, -50.0, 140.0, 6378.0 + 800.0},
    {51.4779, -0.0015, 0.02, 60.0, 10.0, 6378.0 + 700.0},
    {51.4779, -0.0015, 0.02, 0.0, -30.0, 42164.0},
    {40.0, -105.0, 1.6, 20.0, -120.0, 26560.0},
    {-77.85, 166.67, 0.2, -60.0, -170.0, 7378.0},
    {0.0, 0.0, 0.0, 0.0, 90.0, 42164.0},      // geostationary on the horizon
    {10.0, 20.0, 3.5, 15.0, 25.0, 7000.0},    // above 3 km: no refraction
    {10.0, 20.0, -0.4, 12.0, 30.0, 7000.0},   // below sea level: h' = 0
    {-45.0, -70.0, 2.9, -45.0, 110.0, 7000.0},  // far below the horizon
    {89.0, 45.0, 0.0, 70.0, 225.0, 7500.0},     // across the pole
};
} // namespace

TEST(LookAngles, MatchIndependentEarthFixedComputation)
{
    for (const LookCase& c : kLookCases)
    {
        double az = 0, el = 0;
        CalcAzEl(c.satLat, c.satLon, c.satR, c.siteLat, c.siteLon, c.siteAlt, az, el);
        double expAz = 0, expEl = 0;
        TopocentricAngles(Geocentric(c.satLat, c.satLon, c.satR), c.siteLat, c.siteLon,
                          c.siteAlt, expAz, expEl);
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 360.0);
        EXPECT_NEAR(AngleDiff(az, expAz), 0.0, 1e-8) << c.siteLat << " " << c.satLon;
        EXPECT_NEAR(el, Refracted(c.siteAlt, expEl), 1e-8) << c.siteLat << " " << c.satLon;
    }
}

TEST(LookAngles, StraightAboveAndOnTheMeridian)
{
    const double sites[][3] = {{-33.8675, 151.2, 0.05}, {51.5, -0.1, 3.5},
                               {0.0, -78.5, 2.8},       {-60.0, -65.0, 3.2},
                               {70.0, 25.0, 0.0},       {12.0, 0.0, 0.0}};
    for (const auto& s : sites)
    {
        // A point 500 km up the site's ellipsoid normal.
        const double phi = s[0] * kDeg, lam = s[1] * kDeg;
        const Vec site = SiteEcef(s[0], s[1], s[2]);
        const Vec up = {site.x + 500.0 * std::cos(phi) * std::cos(lam),
                        site.y + 500.0 * std::cos(phi) * std::sin(lam),
                        site.z + 500.0 * std::sin(phi)};
        const double r = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
        const double lat = std::asin(up.z / r) / kDeg;
        const double lon = std::atan2(up.y, up.x) / kDeg;
        double az = 0, el = 0;
        CalcAzEl(lat, lon, r, s[0], s[1], s[2], az, el);
        // At the zenith P.834 still adds 0.0028 degrees for low sites.
        EXPECT_NEAR(el, 90.0, s[2] > 3.0 ? 1e-6 : 0.003) << s[0];

        // On the site's meridian: north at azimuth 0, south at 180.
        CalcAzEl(s[0] + 5.0, s[1], 7000.0, s[0], s[1], s[2], az, el);
        if (s[0] + 5.0 < 90.0)
        {
            EXPECT_NEAR(az, 0.0, 1e-9) << s[0];
        }
        CalcAzEl(s[0] - 5.0, s[1], 7000.0, s[0], s[1], s[2], az, el);
        EXPECT_NEAR(az, 180.0, 1e-9) << s[0];
        // A hair west of north is still below 360.
        CalcAzEl(s[0] + 5.0, s[1] - 1e-16, 7000.0, s[0], s[1], s[2], az, el);
        EXPECT_LT(az, 360.0);
        EXPECT_NEAR(AngleDiff(az, 0.0), 0.0, 1e-9);
        // East of the site on the equator side: azimuth between 0 and 180.
        CalcAzEl(s[0], s[1] + 5.0, 7000.0, s[0], s[1], s[2], az, el);
        EXPECT_GT(az, 0.0);
        EXPECT_LT(az, 180.0);
    }
}

// A run point exactly over a pole (x = y = 0) lies at latitude +90 or -90,
// not on the other pole.
TEST(LookAngles, PointsOverThePoles)
{
    for (double z : {7000.0, -7000.0})
    {
        SatOrbit run;
        run.x = {0.0};
        run.y = {0.0};
        run.z = {z};
        run.t = {0.0};
        run.count = 1;
        const double siteLat = z > 0 ? 89.5 : -89.5;
        double az = 0, el = 0, expAz = 0, expEl = 0;
        OrbitPointAzEl(run, 0, siteLat, 30.0, 3.5, az, el);
        TopocentricAngles({0.0, 0.0, z}, siteLat, 30.0, 3.5, expAz, expEl);
        EXPECT_GT(expEl, 80.0);
        EXPECT_NEAR(el, expEl, 1e-8) << z;
    }
}

TEST(LookAngles, RefractionFollowsItuRP834)
{
    // The correction of the free-space elevation and P.834's reverse formula
    // (apparent to free-space) undo each other to within 0.01 degree.
    for (double h : {0.0, 0.5, 1.0, 2.0, 3.0})
        for (double sat : {0.0, 2.0, 5.0, 10.0, 20.0, 45.0})
        {
            const double siteLat = -20.0, siteLon = 120.0;
            double az = 0, el = 0, geoAz = 0, geoEl = 0;
            CalcAzEl(sat - 20.0 + 3.0, siteLon + 4.0, 7000.0 + 30.0 * sat, siteLat,
                     siteLon, h, az, el);
            TopocentricAngles(Geocentric(sat - 20.0 + 3.0, siteLon + 4.0,
                                         7000.0 + 30.0 * sat),
                              siteLat, siteLon, h, geoAz, geoEl);
            if (geoEl < 0.0)
                continue;
            EXPECT_GT(el, geoEl);
            EXPECT_NEAR(el - TauApparent(h, el), geoEl, 0.01) << h << " " << geoEl;
        }

    // A sea-level site raises 0 degrees by 1 / 1.728: a satellite 7000 km
    // from the centre, on the equator's tangent plane at a site on the
    // equator; 3 km is corrected, 3.001 km not; satellites well below the
    // horizon are not.
    {
        const double satLon = std::acos(kA / 7000.0) / kDeg;
        double az = 0, el = 0, geoAz = 0, geoEl = 0;
        CalcAzEl(0.0, satLon, 7000.0, 0.0, 0.0, 0.0, az, el);
        TopocentricAngles(Geocentric(0.0, satLon, 7000.0), 0.0, 0.0, 0.0, geoAz, geoEl);
        ASSERT_NEAR(geoEl, 0.0, 1e-9);
        EXPECT_NEAR(az, 90.0, 1e-9);
        EXPECT_NEAR(el, 1.0 / 1.728, 1e-9);
    }
    const LookCase low = {10.0, 20.0, 3.0, 10.0, 42.0, 7000.0};
    for (double h : {3.0, 3.001})
    {
        double az = 0, el = 0, geoAz = 0, geoEl = 0;
        CalcAzEl(low.satLat, low.satLon, low.satR, low.siteLat, low.siteLon, h, az, el);
        TopocentricAngles(Geocentric(low.satLat, low.satLon, low.satR), low.siteLat,
                          low.siteLon, h, geoAz, geoEl);
        if (h == 3.0)
        {
            EXPECT_GT(el - geoEl, 0.05) << geoEl;
        }
        else
        {
            EXPECT_NEAR(el, geoEl, 1e-9);
        }
    }
    double az = 0, el = 0, geoAz = 0, geoEl = 0;
    CalcAzEl(10.0, 60.0, 7000.0, 10.0, 20.0, 0.0, az, el);
    TopocentricAngles(Geocentric(10.0, 60.0, 7000.0), 10.0, 20.0, 0.0, geoAz, geoEl);
    ASSERT_LT(geoEl, -1.0);
    EXPECT_NEAR(el, geoEl, 1e-9);
}

namespace
{
// Greenwich mean sidereal time (IAU 1982), degrees, at a Julian date.
double Gmst(double jd)
{
    const double tu = (jd - 2451545.0) / 36525.0;
    const double s = 67310.54841 + (876600.0 * 3600.0 + 8640184.812866) * tu +
                     0.093104 * tu * tu - 6.2e-6 * tu * tu * tu;
    double g = std::fmod(s / 240.0, 360.0);
    return g < 0 ? g + 360.0 : g;
}

double JulianDate(const wxDateTime& utc)
{
    return 2440587.5 + utc.GetValue().ToDouble() / 86400000.0;
}

// Look angles of an inertial position at minutes t after the epoch, rotated
// into the earth-fixed frame with the IAU-1982 sidereal time.
void IndependentLook(const SatOrbit& run, int i, double lat, double lon, double h,
                     double& az, double& el)
{
    const double g = Gmst(JulianDate(run.epoch) + run.t[i] / 1440.0) * kDeg;
    const Vec ecef = {std::cos(g) * run.x[i] + std::sin(g) * run.y[i],
                      -std::sin(g) * run.x[i] + std::cos(g) * run.y[i], run.z[i]};
    TopocentricAngles(ecef, lat, lon, h, az, el);
    el = Refracted(h, el);
}

const double kSiteLat = -31.0;
const double kSiteLon = 136.0;
const double kSiteAlt = 0.1;
} // namespace

TEST(LookAngles, OrbitPointsMatchIndependentRotation)
{
    for (const TLEData& set : {orbittest::ReportSgp4Set(), orbittest::ReportSdp4Set()})
    {
        Norad n;
        ASSERT_TRUE(n.SetTLE(set));
        SatOrbit run;
        ASSERT_TRUE(run.CalcOrbit(n, 0, 1440, 0.5));
        int visible = 0;
        for (int i = 0; i < run.count; ++i)
        {
            double az = 0, el = 0, expAz = 0, expEl = 0;
            OrbitPointAzEl(run, i, kSiteLat, kSiteLon, kSiteAlt, az, el);
            IndependentLook(run, i, kSiteLat, kSiteLon, kSiteAlt, expAz, expEl);
            // A thousandth of a degree of earth rotation moves the site about
            // 0.1 km: a few hundredths of a degree seen from low orbit.
            ASSERT_NEAR(el, expEl, 0.03) << set.name << " t=" << run.t[i];
            if (expEl < 89.0)
            {
                ASSERT_NEAR(AngleDiff(az, expAz), 0.0, 0.05) << set.name << " t=" << run.t[i];
            }
            if (el >= 0)
                ++visible;
        }
        EXPECT_GT(visible, 10) << set.name;
    }
}

namespace
{
Norad ReportNorad()
{
    Norad n;
    EXPECT_TRUE(n.SetTLE(orbittest::ReportSgp4Set()));
    return n;
}

// Geostationary set over longitude lon (degrees east, approximately).
Norad Geostationary()
{
    Norad n;
    EXPECT_TRUE(n.SetTLE(orbittest::MakeSet(
        "GEO",
        "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
        "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891")));
    return n;
}

// East longitude of the run's first point, from the independent rotation.
double SubSatelliteLongitude(const SatOrbit& run)
{
    const double g = Gmst(JulianDate(run.epoch) + run.t[0] / 1440.0) * kDeg;
    const double xe = std::cos(g) * run.x[0] + std::sin(g) * run.y[0];
    const double ye = -std::sin(g) * run.x[0] + std::cos(g) * run.y[0];
    return std::atan2(ye, xe) / kDeg;
}
} // namespace

TEST(AzElTrackCalc, PassesWithSeparators)
{
    Norad n = ReportNorad();
    AzElTrack track;
    track.Calculate(n, kSiteLat, kSiteLon, kSiteAlt, 0, 1440, 0.1);
    EXPECT_FALSE(track.noTrack);
    EXPECT_FALSE(track.propagationFailed);
    EXPECT_EQ(track.name, "SGP4 TEST");
    ASSERT_FALSE(track.points.empty());
    EXPECT_GE(track.points.front().elevation, 0.0);  // never a separator first

    int separators = 0, stretches = 0;
    double highest = -90;
    bool inStretch = false;
    for (size_t i = 0; i < track.points.size(); ++i)
    {
        const AzElPoint& p = track.points[i];
        if (p.elevation < 0)
        {
            EXPECT_EQ(p.azimuth, 0.0);
            EXPECT_EQ(p.elevation, -90.0);
            EXPECT_TRUE(inStretch) << "two separators in a row at " << i;
            ++separators;
            inStretch = false;
            continue;
        }
        if (!inStretch)
            ++stretches;
        inStretch = true;
        EXPECT_GT(p.azimuth, -180.0);
        EXPECT_LE(p.azimuth, 180.0);
        highest = std::max(highest, p.elevation);
    }
    EXPECT_GE(stretches, 2);
    // The window ends with the satellite below the horizon: one separator
    // after every stretch.
    EXPECT_EQ(separators, inStretch ? stretches - 1 : stretches);
    EXPECT_DOUBLE_EQ(track.maxElevation, highest);

    // The same points as the run's look angles, in time order.
    SatOrbit run;
    Norad again = ReportNorad();
    ASSERT_TRUE(run.CalcOrbit(again, 0, 1440, 0.1));
    size_t k = 0;
    for (int i = 0; i < run.count; ++i)
    {
        double az = 0, el = 0;
        OrbitPointAzEl(run, i, kSiteLat, kSiteLon, kSiteAlt, az, el);
        if (el < 0)
            continue;
        while (k < track.points.size() && track.points[k].elevation < 0)
            ++k;
        ASSERT_LT(k, track.points.size());
        EXPECT_DOUBLE_EQ(track.points[k].elevation, el);
        EXPECT_DOUBLE_EQ(track.points[k].azimuth, az > 180 ? az - 360 : az);
        ++k;
    }
    EXPECT_EQ(k, track.points.size() - (inStretch ? 0 : 1));
}

// Each calculation runs the orbit in the memory of the one before: the
// seven buffers of the run stay where they are, and the track is the same.
TEST(AzElTrackCalc, RepeatedCalculationsReuseTheRunsMemory)
{
    Norad n = ReportNorad();
    AzElTrack track;
    track.Calculate(n, kSiteLat, kSiteLon, kSiteAlt, 0, 1440, 0.1);
    const std::vector<AzElPoint> first = track.points;
    const SatOrbit& run = track.run;
    const double* buffers[] = {run.x.data(), run.y.data(), run.z.data(), run.t.data(),
                               run.vx.data(), run.vy.data(), run.vz.data()};
    for (const double* buffer : buffers)
        ASSERT_NE(buffer, nullptr);
    for (const double stop : {1440.0, 600.0, 1440.0})
    {
        track.Calculate(n, kSiteLat, kSiteLon, kSiteAlt, 0, stop, 0.1);
        const double* again[] = {run.x.data(), run.y.data(), run.z.data(), run.t.data(),
                                 run.vx.data(), run.vy.data(), run.vz.data()};
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(again[i], buffers[i]) << "buffer " << i << ", stop " << stop;
    }
    ASSERT_EQ(track.points.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(track.points[i].azimuth, first[i].azimuth);
        EXPECT_EQ(track.points[i].elevation, first[i].elevation);
    }
}

TEST(AzElTrackCalc, NeverRisesAndThenClears)
{
    Norad geo = Geostationary();
    SatOrbit probe;
    Norad probeNorad = geo;
    ASSERT_TRUE(probe.CalcOrbit(probeNorad, 0, 1, 1));
    const double lon = SubSatelliteLongitude(probe);

    AzElTrack track;
    // Straight under it: the satellite stays near the zenith all day.
    track.Calculate(geo, 0.0, lon, 0.0, 0, 1440, 0.1);
    ASSERT_EQ(track.points.size(), 14400u);
    EXPECT_GT(track.maxElevation, 89.0);

    // From the far side of the earth it never rises; nothing is left of the
    // previous track.
    track.Calculate(geo, 0.0, lon + 180.0, 0.0, 0, 1440, 0.1);
    EXPECT_TRUE(track.points.empty());
    EXPECT_LT(track.maxElevation, -80.0);
    EXPECT_FALSE(track.noTrack);
    EXPECT_EQ(track.name, "GEO");
}

TEST(AzElTrackCalc, InvalidSetsAndFailedRuns)
{
    AzElTrack track;
    Norad invalid;
    track.Calculate(invalid, kSiteLat, kSiteLon, kSiteAlt, 0, 1440, 0.1);
    EXPECT_TRUE(track.noTrack);
    EXPECT_FALSE(track.propagationFailed);
    EXPECT_TRUE(track.points.empty());
    EXPECT_TRUE(track.name.empty());
    EXPECT_EQ(track.maxElevation, 0.0);

    Norad n = ReportNorad();
    track.Calculate(n, kSiteLat, kSiteLon, kSiteAlt, 5, 5, 0.1);
    EXPECT_TRUE(track.noTrack);
    EXPECT_TRUE(track.name.empty());

    Norad decaying;
    ASSERT_TRUE(decaying.SetTLE(orbittest::MakeSet(
        "DECAYING",
        "1 22312U 93002D   06094.46235912  .99999999  81888-5  49949-3 0  3953",
        "2 22312  62.1486  77.4698 0308723 267.9229  88.7392 15.95744531 98783")));
    track.Calculate(decaying, kSiteLat, kSiteLon, kSiteAlt, 0, 1440, 0.1);
    EXPECT_FALSE(track.noTrack);  // the points before the decay are kept
    EXPECT_TRUE(track.propagationFailed);
    track.Calculate(decaying, kSiteLat, kSiteLon, kSiteAlt, 1000, 1100, 0.1);
    EXPECT_TRUE(track.noTrack);
    EXPECT_TRUE(track.propagationFailed);
    EXPECT_TRUE(track.points.empty());

    track.Calculate(n, kSiteLat, kSiteLon, kSiteAlt, 0, 100, 0.1);
    EXPECT_FALSE(track.propagationFailed);
    track.Clear();
    EXPECT_TRUE(track.points.empty());
    EXPECT_TRUE(track.name.empty());
    EXPECT_EQ(track.maxElevation, 0.0);
    EXPECT_EQ(track.separator.elevation, -90.0);
}
