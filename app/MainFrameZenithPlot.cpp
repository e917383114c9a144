// The zenith plot: the whole sky as a disc (zenith in the centre, north at
// the bottom, east at the right) with the title and the site block on its
// left, the polar grid, compass words and north marks around the track, the
// horizon profile and the antenna limits.
#include "MainFrame.h"

#include "PlotPanel.h"
#include "PlotText.h"
#include "StandardColours.h"

#include <algorithm>
#include <cmath>

void MainFrame::DrawZenithPlot()
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    const wxColour foreground = plot.colours[ColourForeground];
    const wxColour sky = plot.colours[ColourPolarBackground];

    p.ClearPlot();
    p.SetPenColour(foreground);
    p.SetBrushColour(sky);
    if (BackgroundOverCanvas() && !CanvasPicture())
        DrawBackground(); // a picture was drawn with the buffer's reset

    p.SetFont(plot.fonts[FontTitle]);
    PlotAlign(p, 0, 0);
    PlotTextAt(p, 5, 93, plot.title);

    p.SetFont(plot.fonts[FontZenithSite]);
    PlotAlign(p, 0, 0);
    PlotTextAt(p, 5, 89, PlotLatLonText(site.latitude, site.longitude));
    PlotTextAt(p, 5, 85, "Site Altitude " + FormatFixed(site.altitudeKm * 1000.0, 4, 0) + " m");
    double y = 81;
    if (!site.locationName.empty())
    {
        PlotTextAt(p, 5, y, "Site Name: " + ShownText(site.locationName));
        y -= 4; // the limit lines follow below the site name
    }
    if (plot.antennaLimits && plot.showAntennaLimits)
    {
        PlotTextAt(p, 5, y, "Antenna Limits:");
        PlotTextAt(p, 5, y - 4,
                   "       Azimuth " + FormatFixed(plot.antAzLeft, 4, 1) + DegreeSign + " to " +
                       FormatFixed(plot.antAzRight, 4, 1) + DegreeSign + ",");
        PlotTextAt(p, 5, y - 8,
                   "       Elevation " + FormatFixed(plot.antElLower, 3, 1) + DegreeSign + " to " +
                       FormatFixed(plot.antElUpper, 3, 1) + DegreeSign);
    }

    DrawLowerLeftLines();
    const double declination = DrawNorthLegend();

    // The sky disc in the middle of the chart rectangle.
    p.SetPlotArea(40, 125, 4, 89);
    p.SetPenColour(foreground);
    p.SetBrushColour(sky);
    p.SetPolarDisc(0, 90);
    if (p.m_dc)
    {
        // Plain copying is in force: the disc goes straight onto the buffer.
        const int r = p.m_polarRadius;
        p.DrawEllipseBox(wxRect(p.m_polarCentreX - r, p.m_polarCentreY - r, 2 * r, 2 * r));
        p.m_dc->DestroyClippingRegion();
    }
    p.m_clipping = false;

    p.SetPenColour(foreground);
    p.SetBrushColour(sky);
    p.SetBrushColour(StandardColours[16]);
    DrawTrack();

    p.SetPenColour(foreground);
    p.SetBrushColour(sky);
    if (plot.showHorizon)
        DrawHorizon();
    if (plot.antennaLimits && plot.showAntennaLimits)
        DrawAntennaLimits();

    p.SetPenColour(foreground);
    p.DrawPolarGrid(1, 2, 10, 10);
    p.SetFont(plot.fonts[FontZenithAxisNumbers]);
    p.DrawPolarLabels(10, 10);

    if (plot.showHorizon && plot.showHorizonLabels)
        DrawHorizonLabels();

    // Compass words outside the rim.
    p.SetFont(plot.fonts[FontZenithCompass]);
    const int w = p.TextWidthPixels("XXXX");
    const int h = p.m_dc ? p.m_dc->GetCharHeight() : 0;
    int c = 0, r = 0;
    auto word = [&](double azimuth, int dx, int dy, int horizontal, int vertical, const wxString& text)
    {
        p.ToPixel(azimuth, 0.0, c, r);
        p.MoveToPixel(c + dx, r + dy);
        PlotAlign(p, horizontal, vertical);
        p.DrawText(text);
    };
    word(270.0, -w, 0, 2, 1, "West");
    word(90.0, w, 0, 0, 1, "East");
    word(0.0, 0, h, 1, 2, "North");
    word(180.0, 0, -h, 1, 0, "South");

    p.ClipToPlotArea();
    p.SetPenColour(plot.colours[ColourNorthMarks]);
    p.SetFont(plot.fonts[FontInfoLines]);
    PlotAlign(p, 1, 0);
    PlotNorthMark(p, 0.0, 3.0, "TN");
    if (std::isfinite(declination))
        PlotNorthMark(p, declination, 3.0, "MN");
}
