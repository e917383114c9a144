// One entry of a map list: a place, a line vertex, a shape terminator or a
// point of a range circle.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

struct MapPoint
{
    // Draw types. Within a run (the points between two terminators) points of
    // types LINE_VERTEX and MARKED_POINT form one line; a MARKED_POINT is also
    // shown as a place with a marker and its label. A run of CIRCLE_POINT
    // records is one range circle: header (latitude = radius in km), centre
    // (carries the label), 361 ring points. A TERMINATOR ends a run.
    static constexpr int LINE_VERTEX = 0;
    static constexpr int MARKED_POINT = 1;
    static constexpr int TERMINATOR = 2;
    static constexpr int CIRCLE_POINT = 3;

    // Altitude modes.
    static constexpr int ALTITUDE_ABSOLUTE = 0;          // above sea level
    static constexpr int ALTITUDE_RELATIVE_TO_GROUND = 1; // above the ground

    // Sentinels.
    static constexpr double NO_ALTITUDE = -9999.0;
    static constexpr double TERMINATOR_POSITION = -999.0; // latitude and longitude of a terminator

    double latitude = 0.0;  // degrees north; radius in km for a circle header
    double longitude = 0.0; // degrees east
    double altitude = NO_ALTITUDE; // metres
    int drawType = LINE_VERTEX;
    wxString label;
    wxColour colour = wxColour(0, 0, 0); // black
    int altitudeMode = ALTITUDE_ABSOLUTE;

    bool IsTerminator() const { return drawType == TERMINATOR; }
};
