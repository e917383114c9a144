#include "AzElTrack.h"

#include "AngleConstants.h"
#include "Norad.h"
#include "NumberFormat.h"
#include "SatOrbit.h"

#include <algorithm>
#include <cmath>

namespace
{
const double kDegToRad = angles::DegToRad;
const double kRadToDeg = angles::RadToDeg;
const double kMinutesPerSiderealDay = 1436.0681666666667;

// Elevation (degrees) raised by the ITU-R P.834 refraction for a site at
// altitude h km; sites above 3 km get no correction.
double Refract(double elevation, double altitude)
{
    const double h = std::max(0.0, altitude);
    if (h > 3.0)
        return elevation;
    const double thetaM = -0.875 * std::sqrt(h);
    const double tau =
        1.0 / (1.314 + 0.6437 * thetaM + 0.02869 * thetaM * thetaM +
               h * (0.2305 + 0.09428 * thetaM + 0.01096 * thetaM * thetaM) +
               0.008583 * h * h);
    if (elevation < thetaM - tau)
        return elevation;
    const double t = elevation;
    return t + 1.0 / (1.728 + 0.5411 * t + 0.03723 * t * t +
                      h * (0.1815 + 0.06272 * t + 0.0138 * t * t) +
                      h * h * (0.01727 + 0.008288 * t));
}

// The angle in degrees, in [-90, 90], of a vector with the component y and the
// non-negative perpendicular magnitude x (an elevation, a latitude).
// ArcTan2 gives [0, 90] or [270, 360) here; the top end can come out a few
// units of the last place above 90 (the degree factor is taken from the cut
// pi), which must stay at the zenith or the pole rather than wrap round.
double UpAngle(double y, double x)
{
    double angle = ArcTan2(y, x) * kRadToDeg;
    if (angle > 180.0)
        angle -= 360.0;
    return std::min(angle, 90.0);
}

// Brings an angle into [0, 360].
double FoldLongitude(double lon)
{
    if (lon < 0.0 || lon > 360.0)
        lon = std::fmod(lon, 360.0);
    while (lon < 0.0)
        lon += 360.0;
    return lon;
}
} // namespace

void CalcAzEl(double satLat, double satLon, double satDist, double siteLat,
              double siteLon, double siteAlt, double& azimuth,
              double& elevation)
{
    const double phiS = std::fmod(satLat, 360.0) * kDegToRad;
    const double phi = std::fmod(siteLat, 360.0) * kDegToRad;
    const double dLon = std::fmod(satLon - siteLon, 360.0) * kDegToRad;
    const double h = siteAlt;

    // The site on the WGS-84 ellipsoid.
    const double a = 6378.137;
    const double e2 = 0.0066943799901413165;
    const double oneMinusE2 = 0.9933056200098587;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double n = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);

    // Range vector in the site's meridian plane frame.
    const double r = satDist;
    const double dx = r * std::cos(phiS) * std::cos(dLon) - (n + h) * cosPhi;
    const double dy = r * std::cos(phiS) * std::sin(dLon);
    const double dz = r * std::sin(phiS) - (n * oneMinusE2 + h) * sinPhi;

    const double north = dz * cosPhi - dx * sinPhi;
    const double east = dy;
    const double up = dx * cosPhi + dz * sinPhi;

    azimuth = ArcTan2(east, north) * kRadToDeg;
    // Just west of north the product rounds to 360 itself.
    if (azimuth >= 360.0)
        azimuth -= 360.0;
    const double el = UpAngle(up, std::sqrt(north * north + east * east));
    elevation = Refract(el, h);
}

void OrbitPointAzEl(const SatOrbit& orbit, int i, double siteLat,
                    double siteLon, double siteAlt, double& azimuth,
                    double& elevation)
{
    const double x = orbit.x[i];
    const double y = orbit.y[i];
    const double z = orbit.z[i];

    const double lat = UpAngle(z, std::sqrt(x * x + y * y));

    double lon = ArcTan2(y, x) * kRadToDeg;
    while (lon > 180.0)
        lon -= 360.0;
    while (lon <= -180.0)
        lon += 360.0;
    // Earth rotation since the epoch gives the east longitude.
    lon = FoldLongitude(lon - orbit.ThetaG -
                        orbit.t[i] / kMinutesPerSiderealDay * 360.0);

    const double r = std::sqrt(x * x + y * y + z * z);
    CalcAzEl(lat, lon, r, siteLat, siteLon, siteAlt, azimuth, elevation);
}

AzElTrack::AzElTrack()
    : maxElevation(0.0), noTrack(false), gap(true), separator{0.0, -90.0},
      propagationFailed(false)
{
}

AzElTrack::~AzElTrack()
{
    Clear();
}

void AzElTrack::Clear()
{
    points.clear();
    name.clear();
    maxElevation = 0.0;
}

void AzElTrack::Calculate(Norad& norad, double lat, double lon, double alt,
                          double start, double stop, double step)
{
    Clear();
    propagationFailed = false;
    noTrack = !norad.valid;
    if (!norad.valid)
        return;

    const bool ok = run.CalcOrbit(norad, start, stop, step);
    noTrack = !ok;
    propagationFailed = run.propagationFailed;
    if (!ok)
        return;

    gap = true;
    for (int i = 0; i < run.count; ++i)
    {
        double az = 0.0;
        double el = 0.0;
        OrbitPointAzEl(run, i, lat, lon, alt, az, el);
        if (az > 180.0)
            az -= 360.0;
        if (i == 0 || el > maxElevation)
            maxElevation = el;
        if (el >= 0.0)
        {
            points.push_back(AzElPoint{az, el});
            gap = false;
        }
        else if (!gap)
        {
            points.push_back(separator);
            gap = true;
        }
    }
    name = norad.name;
}
