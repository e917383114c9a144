// Look angles from an earth station and the plotted track of one satellite.
#pragma once

#include "SatOrbit.h"

#include <wx/string.h>

#include <vector>

class Norad;

struct AzElPoint
{
    double azimuth;    // degrees
    double elevation;  // degrees
};

// Azimuth (degrees, [0, 360), clockwise from north) and elevation (degrees,
// ITU-R P.834 refraction included) of a point at geocentric latitude satLat,
// east longitude satLon and distance satDist (km) from the earth's centre,
// seen from a site at geodetic latitude siteLat, longitude siteLon (degrees,
// south and west negative) and altitude siteAlt (km) on WGS-84.
void CalcAzEl(double satLat, double satLon, double satDist, double siteLat,
              double siteLon, double siteAlt, double& azimuth,
              double& elevation);

// Look angles of point i of a propagation run from the site: sub-satellite
// latitude, earth-fixed longitude and distance of the point, then CalcAzEl.
// Azimuth in [0, 360).
void OrbitPointAzEl(const SatOrbit& orbit, int i, double siteLat,
                    double siteLon, double siteAlt, double& azimuth,
                    double& elevation);

class AzElTrack
{
public:
    AzElTrack();
    ~AzElTrack();

    // Clears the track, runs the orbit from start to stop with step (minutes
    // since the epoch) and keeps the points at or above the horizon, with one
    // separator where the track dips below it. Site latitude and longitude in
    // degrees, altitude in km.
    void Calculate(Norad& norad, double lat, double lon, double alt,
                   double start, double stop, double step);
    // Empties the points and the name; max elevation 0; flags unchanged.
    void Clear();

    // Visible points (azimuth in (-180, 180], elevation >= 0) in time order,
    // with the separator (0, -90) between visible stretches.
    std::vector<AzElPoint> points;
    wxString name;        // satellite name of the last successful calculation
    double maxElevation;  // highest elevation of every point of the run
    // The element set was not valid or the run gave no point.
    bool noTrack;
    bool gap;             // the last point processed lay below the horizon
    AzElPoint separator;  // (0, -90)
    // The run stopped where the model left its domain (the element set
    // cannot be propagated over the window: decayed or invalid).
    bool propagationFailed;
    // The propagation run of the last calculation, kept so that the next
    // one reuses its memory.
    SatOrbit run;
};
