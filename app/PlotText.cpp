/*
 * Formats a site's coordinates as text and draws labels and the north arrow through the panel,
 * whose alignment, once set here, also governs later texts.
 */
#include "PlotText.h"

#include "NumberFormat.h"
#include "PlotPanel.h"
#include "StandardColours.h"

#include <cmath>

namespace
{
// "%3i° %1i' %s\" " of the magnitude of the angle.
wxString DMSText(double angle)
{
    double degrees, minutes, seconds;
    SplitDMS(angle, degrees, minutes, seconds);
    return FormatFixed(degrees, 3, 0) + DegreeSign + " " + FormatFixed(minutes, 1, 0) + "' " +
           FormatNumber(seconds, 3) + "\" ";
}
} // namespace

wxString PlotLatLonText(double latitude, double longitude)
{
    // The hemisphere letter alone carries the sign, as DMSText gives magnitudes: -33.5 reads 33°
    // 30' with S, and 0 gets S or W.
    return "Latitude " + DMSText(latitude) + (latitude > 0 ? "N" : "S") + ",   Longitude " + DMSText(longitude) +
           (longitude > 0 ? "E" : "W");
}

void PlotAlign(PlotPanel& panel, int horizontal, int vertical)
{
    panel.m_textHAlign = horizontal;
    panel.m_textVAlign = vertical;
}

void PlotTextAt(PlotPanel& panel, double x, double y, const wxString& text)
{
    panel.MoveTo(x, y);
    panel.DrawText(text);
}

void PlotNorthMark(PlotPanel& panel, double azimuth, double barbElevation, const wxString& label)
{
    panel.MoveTo(azimuth, 0.0);
    panel.LineTo(azimuth, 5.0);
    panel.LineTo(azimuth - 1.0, barbElevation);
    // Back to the tip, since the first barb left the position at its far end.
    panel.MoveTo(azimuth, 5.0);
    panel.LineTo(azimuth + 1.0, barbElevation);
    panel.MoveTo(azimuth, 5.0);
    panel.DrawText(label);
}
