// Small pieces both sky plots draw with: texts of the information blocks
// (fixed-point numbers and the site's latitude and longitude in degrees,
// minutes and seconds; numbers always use "." whatever the locale), text
// placement and the north-mark arrow.
#pragma once

#include "ReportText.h" // FormatFixed: fixed numbers with "." in any locale

#include <wx/string.h>

class PlotPanel;


// "Latitude  34° 0' 0\" S,   Longitude 151° 0' 0\" E": degrees in a field
// of three, seconds to three decimals without trailing zeros; "N" only for a
// latitude above 0, "E" only for a longitude above 0.
wxString PlotLatLonText(double latitude, double longitude);

// Text alignment: horizontal 0 left end, 1 centre, 2 right end on the point;
// vertical 0 text above the point, 1 centred on it, 2 below it.
void PlotAlign(PlotPanel& panel, int horizontal, int vertical);
// Moves to (x, y) in the current mapping and draws the text there.
void PlotTextAt(PlotPanel& panel, double x, double y, const wxString& text);
// An arrow from elevation 0 up to 5 at the azimuth, its barbs ending one
// degree of azimuth to either side at the barb elevation, labelled at its
// tip with the current alignment.
void PlotNorthMark(PlotPanel& panel, double azimuth, double barbElevation, const wxString& label);
