// Published reference positions of the Australian grid and datum shifts,
// shared by the geodesy tests and the AMG entry dialog's tests, and the
// position error they are measured with.
#pragma once

#include "CWorld.h"

#include <cmath>

namespace geodesy
{
constexpr double MetresPerDegree = 111320.0; // enough to express 0.1 m and 1 mm

// Position error in metres between two latitude/longitude pairs.
inline double PositionError(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = (lat1 - lat2) * MetresPerDegree;
    const double dLon =
        std::remainder(lon1 - lon2, 360.0) * MetresPerDegree * std::cos(lat2 * 3.14159265358979323846 / 180.0);
    return std::hypot(dLat, dLon);
}

struct GridCase
{
    int zone;
    double easting, northing;
    double latitude, longitude;
};

// MGA94 (GRS80): the two worked examples of the GDA94 technical manual
// (Flinders Peak and Buninyong, zone 55), as published.
const GridCase ManualExamples[] = {
    {55, 273741.2966, 5796489.7769, -(37 + 57 / 60.0 + 3.7203 / 3600), 144 + 25 / 60.0 + 29.5244 / 3600},
    {55, 228854.0513, 5828259.0384, -(37 + 39 / 60.0 + 10.1561 / 3600), 143 + 55 / 60.0 + 35.3839 / 3600},
};

// Exact transverse Mercator inverse from GeographicLib's TransverseMercatorProj
// (k0 0.9996, central meridian 6 zone - 183) on GRS80 (MGA94) and on the
// Australian National Spheroid (AMG66/AMG84).
const GridCase MgaReference[] = {
    {56, 334000, 6252000, -33.85926170543746, 151.20551468692599},
    {55, 320000, 5812000, -37.82167343462856, 144.95487511710974},
    {50, 391000, 6466000, -31.93670285160408, 115.84684161939082},
    {54, 280000, 6130000, -34.94865866287029, 138.59083484442866},
    {52, 700000, 8600000, -12.65781735247599, 130.84153544071225},
    {55, 800000, 5200000, -43.29303172405069, 150.69807113454732},
    {49, 210000, 7500000, -22.58208233223909, 108.17964075167686},
    {56, 500000, 6000000, -36.14471809978956, 153.0},
    {53, 650000, 7000000, -27.11431726375362, 136.51329506057999},
};
const GridCase AmgReference[] = {
    {56, 334000, 6252000, -33.85914457271138, 151.20552365310789},
    {55, 320000, 5812000, -37.82154245335917, 144.95488616922916},
    {50, 391000, 6466000, -31.93659237775316, 115.84684718309137},
    {54, 280000, 6130000, -34.94853780484622, 138.59084713200764},
    {52, 700000, 8600000, -12.65777378003220, 130.84152848228587},
    {55, 800000, 5200000, -43.29288185776121, 150.69804856568740},
    {49, 210000, 7500000, -22.58200456434599, 108.17965253429098},
    {56, 500000, 6000000, -36.14459285558483, 153.0},
    {53, 650000, 7000000, -27.11422362589062, 136.51328831889145},
    {55, 273741.2966, 5796489.7769, -37.95090206809965, 144.42488183993933},
};

struct DatumCase
{
    int datum;
    double lat, lon;
    double wgsLat, wgsLon; // published transformation
    double toleranceMetres;
};

// Published transformations of the EPSG dataset, evaluated with PROJ's cct:
// EPSG:1278 and EPSG:1279 use the same three shifts as a full geocentric
// translation; EPSG:1460 (AGD66, New South Wales and Victoria) and EPSG:1280
// (AGD84, Queensland, South and Western Australia) are the seven-parameter
// transformations to GDA94.
const DatumCase PublishedShifts[] = {
    {DatumAMG66, -37.95, 144.42, -37.9485012598, 144.4213299574, 1.0},  // EPSG:1278
    {DatumAMG66, -33.87, 151.21, -33.8684142925, 151.2111605656, 1.0},  // EPSG:1278
    {DatumAMG66, -27.47, 153.03, -27.4683959532, 153.0310579879, 1.0},  // EPSG:1278
    {DatumAMG66, -37.95, 144.42, -37.9484958384, 144.4213183471, 5.0},  // EPSG:1460
    {DatumAMG66, -33.87, 151.21, -33.8684232302, 151.2111559422, 5.0},  // EPSG:1460
    {DatumAMG84, -31.95, 115.86, -31.9487814626, 115.8614675522, 1.0},  // EPSG:1279
    {DatumAMG84, -27.47, 153.03, -27.4683906742, 153.0310675116, 1.0},  // EPSG:1279
    {DatumAMG84, -34.93, 138.60, -34.9285447343, 138.6013651989, 1.0},  // EPSG:1279
    {DatumAMG84, -31.95, 115.86, -31.9487801316, 115.8614821094, 5.0},  // EPSG:1280
    {DatumAMG84, -27.47, 153.03, -27.4683955105, 153.0310732430, 5.0},  // EPSG:1280
    {DatumAMG84, -34.93, 138.60, -34.9285409328, 138.6013664413, 5.0},  // EPSG:1280
};
} // namespace geodesy
