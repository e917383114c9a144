// One propagation run of a satellite: positions (km) and velocities (km/s) in
// the inertial frame of SGP4/SDP4 at evenly spaced times of a window.
#pragma once

#include <wx/datetime.h>

#include <vector>

class Norad;

class SatOrbit
{
public:
    SatOrbit();
    virtual ~SatOrbit();

    // Propagates norad (valid; its working state and X..ZDOT change) from
    // start towards stop in steps of step minutes since the epoch. True when
    // at least one point was computed. An invalid window (zero, non-finite or
    // backward step, too many points) logs "Invalid orbit track window." and
    // fails; a run whose model leaves its domain keeps the points before and
    // sets propagationFailed. Every vector then has one entry per point of
    // the window (0 past count); a later run of the same object reuses
    // their memory.
    bool CalcOrbit(Norad& norad, double start, double stop, double step);

    double ThetaG;           // Greenwich sidereal angle at epoch, degrees [0, 360)
    std::vector<double> x;   // km
    std::vector<double> y;
    std::vector<double> z;
    std::vector<double> t;   // minutes since epoch
    std::vector<double> vx;  // km/s
    std::vector<double> vy;
    std::vector<double> vz;
    int count;               // valid entries 0..count-1 of every vector
    bool valid;              // at least one point was computed
    wxDateTime epoch;        // epoch of the element set, UTC

    // The run stopped at a point where the model left its domain (decayed or
    // invalid element set); distinct from a window that holds no point. The
    // points before that time are kept.
    bool propagationFailed;
};
