// The horizon plot's azimuth window: the chart runs from its left limit
// eastward to its right limit.
//
// The limits are taken as the user entered them; a right limit not greater
// than the left is raised by one turn (170 to -170 is the sky from 170
// through south to 190). Whatever is drawn stands at its azimuth plus or
// minus the whole turns that put it in the window; only the track and the
// compass words of the default window -180 to 180 keep the plots' own
// layout there (the track in (-180, 180], "SOUTH" at both ends).
#pragma once

#include <wx/string.h>

#include <vector>

struct AzimuthWindow
{
    double left = -180.0;
    double right = 180.0;
    bool raised = false; // the right limit was raised by one turn

    // The window of the limits as entered: equal or non-finite limits, a
    // right limit still not greater than the left after raising it, or a
    // span beyond 720 degrees give -180 to 180.
    static AzimuthWindow FromLimits(double left, double right);

    // -180 to 180, where the track and the compass words keep their own
    // layout.
    bool IsDefault() const { return left == -180.0 && right == 180.0; }

    // The azimuth plus or minus the whole turns that put it in [left, right]
    // (the lowest such place in a window of a turn or more); an azimuth that
    // has no place in the window goes next to the nearer end.
    double Place(double azimuth) const;
    // Every place of the azimuth in [left, right], from the left (none when
    // it has no place in the window).
    std::vector<double> Places(double azimuth) const;
    // Whole turns beyond the first that the window holds: places of one
    // azimuth lie this many turns above Place.
    int ExtraTurns() const;

    // The text of an azimuth axis number: in a raised window a number above
    // 180 is shown minus 360.
    wxString AxisNumber(double value) const;
};
