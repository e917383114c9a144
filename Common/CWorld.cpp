/*
 * Solves the two standard geodesic problems on the WGS-84 ellipsoid and on a plain sphere, turns
 * grid coordinates into latitude and longitude, and tidies degree, minute and second fields. The
 * two ellipsoid solutions share the series helpers of the unnamed namespace and iterate until a
 * longitude or an arc settles. For a grid position on an older Australian datum, the grid
 * conversion comes first and the datum shift second, with the same datum code passed to both. Only
 * the view point is kept in the object; the other calculations work on their arguments alone.
 */
#include "CWorld.h"

#include "AngleConstants.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
// Degree conversions from the orbit code's pi.
using angles::AsinRadToDeg;
using angles::DegToRad;
using angles::Pi;
using angles::RadToDeg;

// WGS-84.
constexpr double WgsA = 6378137.0;
// The flattening f. The four constants below follow from a and f as a(1 - f), 1 - f, (a² - b²) /
// b² and f / 16, so a change of ellipsoid has to change them together.
constexpr double WgsF = 0.0033528106647474805;
constexpr double WgsB = 6356752.314245179;
constexpr double WgsOneMinusF = 0.9966471893352525;
constexpr double WgsSecondEcc2 = 0.006739496742276434;
constexpr double WgsFOver16 = 0.00020955066654671753;

constexpr double SphereRadiusKm = 6371.0;

// Grid projections.
constexpr double Grs80A = 6378137.0;
constexpr double Grs80InvF = 298.257222101;
constexpr double AnsA = 6378160.0;
constexpr double AnsInvF = 298.25;
// This is 2f - f² for f = 1 / 298.25, and the next constant is a(1 - e²). The datum shift uses
// them; the grid conversion derives its own e2 from f.
constexpr double AnsE2 = 0.006694541854587637;
constexpr double AnsAOneMinusE2 = 6335461.140924743;
constexpr double GridK0 = 0.9996;
constexpr double FalseEasting = 500000.0;
constexpr double FalseNorthing = 10000000.0;

// In radians; a last step of this size is about 6 cm on the ground.
constexpr double ConvergenceLimit = 1e-8;
// Bounds loops that may not settle, as can happen to the inverse solution between nearly antipodal
// points. The last values are then used and the caller is not told.
constexpr int MaxIterations = 50;

double Fraction(double value)
{
    return value - std::floor(value);
}

// Keeps a result of ArcTan2 in degrees below 360 (the cut pi can round the
// product up to exactly 360).
double BelowFullCircle(double degrees)
{
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

// Vincenty's delta sigma series.
double DeltaSigma(double B, double sinSigma, double cosSigma, double cos2SigmaM)
{
    const double c2 = cos2SigmaM * cos2SigmaM;
    return B * sinSigma *
           (cos2SigmaM + B / 4.0 *
                             (cosSigma * (-1.0 + 2.0 * c2) -
                              B / 6.0 * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) * (-3.0 + 4.0 * c2)));
}

// A turns an arc on the auxiliary sphere into a length, b A sigma, and B scales DeltaSigma. Along
// the equator cos2Alpha is 0, so A is 1, B is 0 and the correction vanishes.
void SeriesAB(double cos2Alpha, double& A, double& B)
{
    const double u2 = cos2Alpha * WgsSecondEcc2;
    A = 1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2)));
    B = u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)));
}

// sin(alpha) clamped to [-1, 1]; cos^2(alpha) is then exactly 0 at the ends.
void ClampSinAlpha(double& sinAlpha, double& cos2Alpha)
{
    if (std::fabs(sinAlpha) >= 1.0)
    {
        sinAlpha = sinAlpha > 0 ? 1.0 : -1.0;
        cos2Alpha = 0.0;
    }
    else
        cos2Alpha = 1.0 - sinAlpha * sinAlpha;
}

// Gives lambda - L, the longitude difference on the auxiliary sphere less the one on the
// ellipsoid. The inverse solution adds it to L, the direct one subtracts it from lambda.
double LongitudeCorrection(double sinAlpha, double cos2Alpha, double sigma, double sinSigma,
                           double cosSigma, double cos2SigmaM)
{
    const double C = WgsFOver16 * cos2Alpha * (4.0 + WgsF * (4.0 - 3.0 * cos2Alpha));
    return (1.0 - C) * WgsF * sinAlpha *
           (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)));
}

double HaversineBearing(double phi1, double phi2, double dLambda)
{
    double bearing = std::atan2(std::sin(dLambda) * std::cos(phi2),
                                std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)) *
                     RadToDeg;
    // atan2 gives -180 to 180, so due west arrives as -90 and leaves as 270.
    if (bearing < 0)
        bearing += 360.0;
    return bearing;
}
} // namespace

CWorld::CWorld()
{
    SetViewPoint(0, 0, 42164570);
}

CWorld::~CWorld() = default;

// Takes the latitude as an angle at the earth's centre, with the x axis through latitude 0,
// longitude 0 and the z axis through the north pole. East does not depend on latitude, so it stays
// a unit vector even at the poles.
void CWorld::SetViewPoint(double latitude, double longitude, double r)
{
    const double phi = latitude * DegToRad;
    const double lambda = longitude * DegToRad;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double cl = std::cos(lambda), sl = std::sin(lambda);
    m_viewPos[0] = r * cp * cl;
    m_viewPos[1] = r * cp * sl;
    m_viewPos[2] = r * sp;
    m_viewEast[0] = -sl;
    m_viewEast[1] = cl;
    m_viewEast[2] = 0;
    m_viewNorth[0] = -sp * cl;
    m_viewNorth[1] = -sp * sl;
    m_viewNorth[2] = cp;
    m_viewUp[0] = cp * cl;
    m_viewUp[1] = cp * sl;
    m_viewUp[2] = sp;
    // The sight line to the horizon touches a sphere of radius WgsA at a right angle, so
    // Pythagoras gives its length: about 41679 km from the constructor's distance, and 0 on or
    // inside the sphere.
    const double h2 = r * r - WgsA * WgsA;
    m_horizonDistance = h2 > 0 ? std::sqrt(h2) : 0.0;
    // Half the angle the earth fills in the view, about 8.7 degrees from the constructor's
    // distance. The tests keep asin within its domain; r = 0 gives an infinite ratio and so 90.
    const double ratio = WgsA / r;
    if (ratio >= 1.0)
        m_earthAngularRadius = 90.0;
    else if (ratio <= -1.0)
        m_earthAngularRadius = -90.0;
    else
        m_earthAngularRadius = std::asin(ratio) * AsinRadToDeg;
    m_viewRadius = r;
}

// The first field with a fraction decides the angle, and the fields after it are ignored and
// rebuilt. Input signs are dropped, so only the flag can make the result negative.
double CWorld::NormaliseDMS(double& degrees, double& minutes, double& seconds, bool positive)
{
    degrees = std::fabs(degrees);
    minutes = std::fabs(minutes);
    seconds = std::fabs(seconds);

    double value;
    bool resplit = true;
    if (Fraction(degrees) > 1e-8)
        value = degrees;
    else
    {
        value = degrees + minutes / 60.0;
        // 33 degrees 30.5 minutes gives 33.508333 whatever the seconds, and is re-split into 33,
        // 30, 30. With whole degrees and minutes the fields stay as given, so 75 minutes remains
        // 75.
        if (!(Fraction(minutes) > 1e-8))
        {
            value += seconds / 3600.0;
            resplit = false;
        }
    }

    if (resplit)
    {
        const double a = std::fabs(value);
        double d = std::floor(a);
        const double minutesExact = (a - d) * 60.0;
        double m = std::floor(minutesExact);
        double s = RoundTo((minutesExact - m) * 60.0, 6);
        // Rounding can bring the seconds to 60, which has to carry: 10.99999999999 degrees splits
        // into 10, 59, 60 and becomes 11, 0, 0. The returned angle is not rounded.
        if (s >= 60.0)
        {
            s = 0;
            m += 1;
            if (m >= 60.0)
            {
                m = 0;
                d += 1;
            }
        }
        degrees = d;
        minutes = m;
        seconds = s;
    }
    return positive ? value : -value;
}

// Starts with lambda = L and refines it until the triangle on the auxiliary sphere fits the
// ellipsoid. From longitude 0 to 1 on the equator it settles at L / (1 - f), so b times the arc
// equals a times L, 111.319 km.
void CWorld::VincentyInverse(double lat1, double lon1, double lat2, double lon2, double& azimuth1,
                             double& azimuth2, double& distanceKm)
{
    if (lon1 == lon2 && lat1 == lat2)
    {
        azimuth1 = azimuth2 = distanceKm = 0;
        return;
    }

    // Reduced latitudes put the points on the auxiliary sphere. A pole needs no case of its own:
    // the tangent is huge but finite there.
    const double tan1 = WgsOneMinusF * std::tan(lat1 * DegToRad);
    const double tan2 = WgsOneMinusF * std::tan(lat2 * DegToRad);
    const double U1 = tan1 == 0 ? 0.0 : std::atan(tan1);
    const double U2 = tan2 == 0 ? 0.0 : std::atan(tan2);
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    // Not folded, since only the sine and cosine of lambda matter: 179 to -179 gives -358 degrees,
    // which acts like 2.
    const double L = (lon2 - lon1) * DegToRad;

    double lambda = L;
    double sinLambda = 0, cosLambda = 1;
    double sinSigma = 0, cosSigma = 1, sigma = 0;
    double cos2Alpha = 1, cos2SigmaM = 0;
    for (int iteration = 0; iteration < MaxIterations; ++iteration)
    {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        // atan covers only -90 to 90 degrees, so arcs past a quarter turn come out negative: for
        // 120 degrees it gives -60, and adding Pi restores 120.
        sigma = std::atan(sinSigma / cosSigma);
        if (sigma < 0)
            sigma += Pi;
        // Exactly antipodal points: the geodesic runs over a pole.
        double sinAlpha = sinSigma == 0 ? 0.0 : cosU1 * cosU2 * sinLambda / sinSigma;
        // Has to run before the next step, which divides by the cos2Alpha set here.
        ClampSinAlpha(sinAlpha, cos2Alpha);
        // On the equator cos^2(alpha) is 0 and the term has no meaning; it is
        // multiplied by zero wherever it is used.
        cos2SigmaM = cos2Alpha == 0 ? 0.0 : cosSigma - 2.0 * sinU1 * sinU2 / cos2Alpha;
        const double lambdaNew =
            L + LongitudeCorrection(sinAlpha, cos2Alpha, sigma, sinSigma, cosSigma, cos2SigmaM);
        // Compared before lambda is overwritten. The sines, cosines and sigma still belong to the
        // lambda this round began with, and the results after the loop are built from them.
        const bool converged = std::fabs(lambdaNew - lambda) <= ConvergenceLimit;
        lambda = lambdaNew;
        if (converged)
            break;
    }

    double A, B;
    SeriesAB(cos2Alpha, A, B);
    const double deltaSigma = DeltaSigma(B, sinSigma, cosSigma, cos2SigmaM);
    distanceKm = std::fabs(WgsB * A * (sigma - deltaSigma)) / 1000.0;

    azimuth1 = BelowFullCircle(ArcTan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda) * RadToDeg);
    // The arctangent gives the direction in which the line runs on at the second point; taking off
    // 180 turns it back towards the first.
    azimuth2 = ArcTan2(cosU1 * sinLambda, cosU1 * sinU2 * cosLambda - sinU1 * cosU2) * RadToDeg - 180.0;
    if (azimuth2 < 0)
        azimuth2 += 360.0;
    azimuth2 = BelowFullCircle(azimuth2);

    // Along one meridian the azimuths are exactly 0 and 180, so rounding left by the general
    // formula is overwritten.
    if (lon1 == lon2)
    {
        azimuth1 = lat2 > lat1 ? 0.0 : 180.0;
        azimuth2 = lat2 > lat1 ? 180.0 : 0.0;
    }
}

// Finds the arc sigma for the distance by iteration, then solves the triangle for the end point. A
// distance of 0 needs no special case: it gives back the start, and azimuth 90 returns as 270.
void CWorld::VincentyDirect(double lat1, double lon1, double azimuth1, double distanceKm, double& lat2,
                            double& lon2, double& azimuth2)
{
    const double alpha1 = azimuth1 * DegToRad;
    const double sinAlpha1 = std::sin(alpha1), cosAlpha1 = std::cos(alpha1);
    const double tanU1 = WgsOneMinusF * std::tan(lat1 * DegToRad);
    const double U1 = tanU1 == 0 ? 0.0 : std::atan(tanU1);
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    // Only 2 sigma1 + sigma is used, so the quadrant does not matter; atan2
    // also copes with a start on the equator heading due east or west.
    const double sigma1 = std::atan2(tanU1, cosAlpha1);
    double sinAlpha = cosU1 * sinAlpha1;
    double cos2Alpha;
    ClampSinAlpha(sinAlpha, cos2Alpha);
    double A, B;
    SeriesAB(cos2Alpha, A, B);

    const double s = distanceKm * 1000.0;
    const double sigma0 = s / (WgsB * A);
    double sigma = sigma0;
    for (int iteration = 0; iteration < MaxIterations; ++iteration)
    {
        const double cos2SigmaM = std::cos(2.0 * sigma1 + sigma);
        const double sigmaNew = sigma0 + DeltaSigma(B, std::sin(sigma), std::cos(sigma), cos2SigmaM);
        const bool converged = std::fabs(sigmaNew - sigma) <= ConvergenceLimit;
        sigma = sigmaNew;
        if (converged)
            break;
    }
    // Computed again because the values inside the loop belong to the sigma before its last
    // update.
    const double sinSigma = std::sin(sigma), cosSigma = std::cos(sigma);
    const double cos2SigmaM = std::cos(2.0 * sigma1 + sigma);

    const double x = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double numerator = sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1;
    lat2 = numerator == 0 ? 0.0
                          : std::atan2(numerator, WgsOneMinusF * std::sqrt(sinAlpha * sinAlpha + x * x)) * RadToDeg;

    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double L = lambda - LongitudeCorrection(sinAlpha, cos2Alpha, sigma, sinSigma, cosSigma, cos2SigmaM);
    lon2 = lon1 + L * RadToDeg;
    // One turn is enough for a start within -180 to 180: 181 becomes -179.
    if (lon2 <= -180.0)
        lon2 += 360.0;
    else if (lon2 >= 180.0)
        lon2 -= 360.0;

    azimuth2 = std::atan2(sinAlpha, cosU1 * cosSigma * cosAlpha1 - sinU1 * sinSigma) * RadToDeg + 180.0;
}

// The longitude difference enters only through sines and cosines, so crossing the 180 degree
// meridian needs no folding. The return bearing comes from the same formula with the points
// swapped and the difference negated.
void CWorld::GreatCircle(double lat1, double lon1, double lat2, double lon2, double& bearing1,
                         double& bearing2, double& distanceKm) const
{
    const double phi1 = lat1 * DegToRad, phi2 = lat2 * DegToRad;
    const double dLambda = (lon2 - lon1) * DegToRad;
    const double sinHalfPhi = std::sin((phi2 - phi1) / 2.0);
    const double sinHalfLambda = std::sin(dLambda / 2.0);
    double a = sinHalfPhi * sinHalfPhi + std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda;
    // Rounding can take a just past 1 for antipodal points.
    a = std::min(a, 1.0);
    // One degree of arc gives 6371 * pi / 180, about 111.195 km.
    distanceKm = std::fabs(2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * SphereRadiusKm);
    bearing1 = HaversineBearing(phi1, phi2, dLambda);
    bearing2 = HaversineBearing(phi2, phi1, -dLambda);
}

void CWorld::GreatCircleDestination(double lat1, double lon1, double bearing1, double distanceKm,
                                    double& lat2, double& lon2, double& bearing2) const
{
    const double delta = distanceKm / SphereRadiusKm;
    const double theta = bearing1 * DegToRad;
    const double phi1 = lat1 * DegToRad;
    const double sinPhi2 = std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    double phi2;
    // At a pole rounding can push the sine past 1, where asin would give no number.
    if (sinPhi2 >= 1.0)
    {
        lat2 = 90.0;
        phi2 = lat2 * DegToRad;
    }
    else if (sinPhi2 <= -1.0)
    {
        lat2 = -90.0;
        phi2 = lat2 * DegToRad;
    }
    else
    {
        phi2 = std::asin(sinPhi2);
        lat2 = phi2 * AsinRadToDeg;
    }
    lon2 = lon1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                             std::cos(delta) - std::sin(phi1) * std::sin(phi2)) *
                      RadToDeg;
    double unusedBearing, unusedDistance;
    // The bearing back is measured from the finished end point; the other two results are dropped.
    GreatCircle(lat1, lon1, lat2, lon2, unusedBearing, bearing2, unusedDistance);
}

// Finds the latitude at which the meridian has the same northing, then corrects it, and the
// longitude, by series in the distance from the central meridian. Easting 500000 and northing
// 10000000 give latitude 0 on the central meridian exactly.
void CWorld::AMGToLatLon(int zone, double easting, double northing, double& latitude, double& longitude,
                         int datum)
{
    const double a = datum == DatumMGA94 ? Grs80A : AnsA;
    const double f = 1.0 / (datum == DatumMGA94 ? Grs80InvF : AnsInvF);
    const double n = f / (2.0 - f);
    const double n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
    const double e2 = 2.0 * f - f * f;

    const double eP = easting - FalseEasting;
    const double nP = northing - FalseNorthing;
    // Zone 55 gives 147 degrees east.
    const double centralMeridian = 6.0 * zone - 183.0;

    // Rectifying latitude and foot-point latitude.
    const double G = a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
    const double mu = (nP / GridK0) / G;
    const double phiF = mu + (3.0 * n / 2.0 - 27.0 * n3 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * n2 / 16.0 - 55.0 * n4 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * n3 / 96.0) * std::sin(6.0 * mu) + (1097.0 * n4 / 512.0) * std::sin(8.0 * mu);

    const double sinPhiF = std::sin(phiF);
    const double w2 = 1.0 - e2 * sinPhiF * sinPhiF;
    const double rho = a * (1.0 - e2) / std::pow(w2, 1.5);
    const double nu = a / std::sqrt(w2);
    // The ratio of the two radii of curvature, from about 1.0067 at the equator down to 1 at a
    // pole.
    const double psi = nu / rho, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
    const double t = std::tan(phiF), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double x = eP / (GridK0 * nu);
    const double x3 = x * x * x, x5 = x3 * x * x, x7 = x5 * x * x;

    // Latitude.
    const double k = t / (GridK0 * rho);
    // The latitude terms hold even powers of the offset from the central meridian, so east and
    // west correct alike; the longitude terms below hold odd powers and change sign with it.
    const double lat1 = k * (x * eP / 2.0);
    const double lat2 = k * (eP * x3 / 24.0) * (-4.0 * psi2 + 9.0 * psi * (1.0 - t2) + 12.0 * t2);
    const double lat3 = k * (eP * x5 / 720.0) *
                        (8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2) +
                         15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4) + 180.0 * psi * (5.0 * t2 - 3.0 * t4) +
                         360.0 * t4);
    const double lat4 = k * (eP * x7 / 40320.0) * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6);
    const double phi = phiF - lat1 + lat2 - lat3 + lat4;

    // Longitude difference from the central meridian.
    const double secPhiF = 1.0 / std::cos(phiF);
    const double lon1 = x * secPhiF;
    const double lon2 = (x3 / 6.0) * secPhiF * (psi + 2.0 * t2);
    const double lon3 = (x5 / 120.0) * secPhiF *
                        (-4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (9.0 - 68.0 * t2) + 72.0 * psi * t2 + 24.0 * t4);
    const double lon4 = (x7 / 5040.0) * secPhiF * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6);
    const double omega = lon1 - lon2 + lon3 - lon4;

    latitude = phi * RadToDeg;
    longitude = centralMeridian + omega * RadToDeg;
}

void CWorld::DatumToWGS84(double latitude, double longitude, double& latitudeOut, double& longitudeOut,
                          int datum)
{
    if (datum == DatumMGA94)
    {
        latitudeOut = latitude;
        longitudeOut = longitude;
        return;
    }
    // These AGD66 shifts in metres also serve any code other than the two tested for.
    double dX = -127.8, dY = -52.3, dZ = 152.9; // AGD66
    if (datum == DatumAMG84)
    {
        dX = -128.5;
        dY = -53.0;
        dZ = 153.4;
    }
    const double phi = latitude * DegToRad;
    const double lambda = longitude * DegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const double w2 = 1.0 - AnsE2 * sinPhi * sinPhi;
    const double M = AnsAOneMinusE2 / std::pow(w2, 1.5);
    const double N = AnsA / std::sqrt(w2);
    // The bracket is a northward move in metres, and dividing by the meridian radius M makes it
    // radians. At 33 south, 151 east on AGD66 the move is about 176 m north and 108 m east.
    const double dPhi = (dZ * cosPhi - dX * sinPhi * cosLambda - dY * sinPhi * sinLambda -
                         0.594959323392456 * std::sin(2.0 * phi)) /
                        M;
    // Divides by the radius of the parallel, which shrinks to nothing at the poles, so the formula
    // needs a latitude well away from them.
    const double dLambda = (dY * cosLambda - dX * sinLambda) / (N * cosPhi);
    latitudeOut = latitude + dPhi * RadToDeg;
    longitudeOut = longitude + dLambda * RadToDeg;
}
