// The World Magnetic Model (WMM-2020 coefficients, compiled in): magnetic
// declination, inclination, total intensity and grid variation at a site.
//
// The model routine keeps one process-wide state (coefficient tables and the
// cache of the last inputs); constructing any CMagneticDeclination
// (re)initialises it. Used on the GUI thread only.
#pragma once

#include <wx/string.h>

// The text of the WMM-2020 coefficient file, one line per element: the
// header, 90 coefficient records (n = 1..12, m = 0..n), two lines of nines,
// then empty lines that are never reached.
extern const wxString WMMCofLines[100];

class CMagneticDeclination
{
public:
    // Loads the compiled-in coefficients up to degree 12 (entry 0).
    CMagneticDeclination();
    virtual ~CMagneticDeclination();

    // The model routine. Entry 0 initialises from WMMCofLines up to
    // maxDegree (the other inputs are ignored). Entry 1 evaluates the field
    // at altitudeKm above the WGS-84 ellipsoid, geodetic latitude and
    // longitude (east positive) in degrees and a decimal year, giving the
    // declination (degrees east of true north positive), inclination
    // (degrees, positive down), total intensity (nT) and grid variation
    // (degrees, -999 when |latitude| < 55).
    static void E0000(int entry, int maxDegree, double altitudeKm, double latitude, double longitude,
                      double time, double& declination, double& inclination, double& totalIntensity,
                      double& gridVariation);
};

// The current calendar year (local time) as a whole number, at most 2025.
double CurrentModelYear();

// The model name of the coefficient header ("WMM-2020").
wxString GetModelName();
