// The antenna's movement limits as the user entered them, and the azimuths
// they leave open: the one account both plots hatch from (the horizon
// chart's boxes, the zenith plot's sector).
#pragma once

#include "AzimuthWindow.h"

#include <vector>

struct AntennaLimits
{
    double leftDeg = 0.0;   // the antenna turns from here eastward ...
    double rightDeg = 0.0;  // ... to here
    double lowerDeg = 0.0;  // elevation limits
    double upperDeg = 90.0;

    // An azimuth span the antenna reaches, from its left limit eastward.
    struct Span
    {
        double fromDeg, toDeg;
    };

    // The antenna turns all the way round: its right limit lies a turn or
    // more beyond its left one (0 to 450, -200 to 200), or the limits are
    // whole turns apart the other way (not equal ones).
    bool ReachesEveryAzimuth() const;
    // The spans open on the chart of the window, from the left: one for each
    // turn, from the turn whose span ends left of the chart to the last that
    // starts in it, as entered (not cut to the chart); the blocked sky of a
    // turn runs from its span's end to the next turn's start. Limits that
    // reach every azimuth, or equal ones, give one span, the whole chart;
    // limits not finite give none.
    std::vector<Span> OpenSpans(const AzimuthWindow& window) const;
};
