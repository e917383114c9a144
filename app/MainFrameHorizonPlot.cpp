// The horizon plot: azimuth across, elevation up, with the title, the site
// block, the lower-left lines, the north-mark legend, axes, grid, compass
// words and north marks around the track, the horizon profile and the
// antenna limits.
#include "MainFrame.h"

#include "PlotPanel.h"
#include "PlotText.h"
#include "SkyView.h"
#include "StandardColours.h"

#include <cmath>
#include <utility>
#include <vector>


// Draws the whole horizon plot in one pass, from the background up to the north marks. The titles
// and side texts come first, placed on the canvas; SetPlotArea and SetRanges then switch the panel
// to degrees of azimuth and elevation for all that follows. One SkyView supplies the ranges and
// the places where an azimuth falls in the window, so frame, grid, words and marks agree. Later
// steps lie over earlier ones, which makes the order of the calls part of the picture. Nothing is
// drawn without a plot panel.
void MainFrame::DrawHorizonPlot()
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    const wxColour foreground = plot.colours[ColourForeground];

    p.ClearPlot();
    p.SetPenColour(foreground);
    if (BackgroundOverCanvas() && !CanvasPicture())
        DrawBackground(); // a picture was drawn with the buffer's reset

    // Title and site block.
    p.SetFont(plot.fonts[FontTitle]);
    PlotAlign(p, 1, 0);
    // The 71 is the middle of the plot area set further down: (15 + 127) / 2.
    PlotTextAt(p, 71, 93, plot.title);

    // The limits must be both in use and set to show. The flag also moves the site lines up from
    // 89 and 85 to 90 and 87, which makes room for a third line at 84.
    const bool limitsShown = plot.antennaLimits && plot.showAntennaLimits;
    p.SetFont(plot.fonts[FontSiteText]);
    PlotAlign(p, 1, 0);
    wxString siteLine = PlotLatLonText(site.latitude, site.longitude);
    if (!site.locationName.empty())
        siteLine += ",   Site Name: " + ShownText(site.locationName);
    PlotTextAt(p, 71, limitsShown ? 90 : 89, siteLine);
    PlotTextAt(p, 71, limitsShown ? 87 : 85, "Site Altitude " + FormatFixed(site.altitudeKm * 1000.0, 4, 0) + " m");
    if (limitsShown)
        PlotTextAt(p, 71, 84,
               "Antenna Limits: Azimuth " + FormatFixed(plot.antAzLeft, 4, 1) + DegreeSign + " to " +
                   FormatFixed(plot.antAzRight, 4, 1) + DegreeSign + ", Elevation " + FormatFixed(plot.antElLower, 3, 1) +
                   DegreeSign + " to " + FormatFixed(plot.antElUpper, 3, 1) + DegreeSign);

    p.SetFont(plot.fonts[FontAxisTitles]);
    PlotAlign(p, 1, 0);
    PlotTextAt(p, 71, 3, "Satellite Azimuth (" + DegreeSign + "TN)");

    DrawLowerLeftLines();
    // The legend hands back the declination, which places the MN marks at the end.
    const double declination = DrawNorthLegend();

    p.SetFont(plot.fonts[FontAxisTitles]);
    PlotAlign(p, 1, 1);
    p.m_textAngle = 900;
    PlotTextAt(p, 7, 50, "Satellite Elevation (" + DegreeSign + ")");

    // The chart.
    const SkyView view = PlotSkyView();
    const double azLeft = view.Left(), azRight = view.Right(), elLower = view.Lower(), elUpper = view.Upper();
    // This reference points into view, so it must not outlive it; the label callback below uses it
    // too.
    const AzimuthWindow& window = view.Window();
    p.SetPlotArea(15, 127, 15, 82);
    // The rectangle comes from the plot area just set, and it must be filled before the frame and
    // the track or it would cover them.
    if (plot.backType > BackgroundNone && plot.backLocation == BackgroundChartArea)
        DrawBackgroundIn(wxRect(p.m_plotLeft, p.m_plotTop, p.m_plotRight - p.m_plotLeft, p.m_plotBottom - p.m_plotTop));
    PlotAlign(p, 0, 0);
    // A window of 360 degrees gets steps of 30 and 2, one of 180 degrees steps of 10 and 1;
    // exactly 210 still counts as narrow.
    const bool wide = azRight - azLeft > 210.0;
    const double azMajor = wide ? 30.0 : 10.0;
    const double azMinor = wide ? 2.0 : 1.0;
    const double elMajor = 10.0;
    // From here on, positions are given in degrees.
    p.SetRanges(azLeft, azRight, elLower, elUpper);

    p.SetPenColour(foreground);
    p.MoveTo(azLeft, elLower);
    p.LineTo(azLeft, elUpper);
    p.LineTo(azRight, elUpper);
    p.LineTo(azRight, elLower);
    p.LineTo(azLeft, elLower);

    p.SetBrushColour(StandardColours[16]);
    DrawTrack();
    if (plot.showHorizon)
        DrawHorizon();
    if (limitsShown)
        DrawAntennaLimits();

    // The layers above draw in colours of their own, so the foreground is set again; axes and grid
    // then lie over them.
    p.SetPenColour(foreground);
    // Comes to 15 for a wide window and 5 for a narrow one.
    const double longTicks = std::floor(azMajor / 2.0);
    p.DrawAxes(azLeft, elLower, azMinor, 1.0, longTicks, 5.0);
    p.DrawAxes(azRight, elLower, azMinor, 1.0, longTicks, 5.0);
    p.DrawGrid(azMajor, elMajor);

    // The call returns the width in force before, which is put back after the north lines.
    const int width = p.SetPenWidth(2);
    for (const double north : view.Places(0.0))
    {
        p.MoveTo(north, 0.0);
        p.LineTo(north, 90.0);
    }
    p.SetPenWidth(width);

    if (plot.showHorizon && plot.showHorizonLabels)
        DrawHorizonLabels();

    p.SetFont(plot.fonts[FontAxisNumbers]);
    p.DrawAxisLabels(azLeft, elLower, azRight, elUpper, azMajor, elMajor,
                     [&window](double azimuth) { return window.AxisNumber(azimuth); });

    // Height of a character in degrees of elevation: 16 pixels at 8 pixels a degree give 2. It is
    // measured while the axis-number font is set, and is 0 where there is no device context or no
    // scale to divide by.
    const double h = (p.m_dc && p.m_yScale != 0.0) ? p.m_dc->GetCharHeight() / p.m_yScale : 0.0;
    // The compass words stand at the chart's upper edge and would be cut by the clipping, which
    // comes back for the north marks.
    if (p.m_dc)
        p.m_dc->DestroyClippingRegion();
    p.m_clipping = false;

    p.SetPenColour(foreground);
    p.SetFont(plot.fonts[FontCompass]);
    PlotAlign(p, 1, 0);
    if (window.IsDefault())
    {
        PlotTextAt(p, -90.0, elUpper, "WEST");
        PlotTextAt(p, 0.0, elUpper, "NORTH");
        PlotTextAt(p, 90.0, elUpper, "EAST");
        PlotTextAt(p, 180.0, elUpper, "SOUTH");
        // South lies at both ends of the default window; this one is raised by half a character
        // height, so with h at 2 it stands at 91 over an upper edge of 90.
        PlotTextAt(p, -180.0, elUpper + h / 2.0, "SOUTH");
    }
    else
    {
        // Each word once at every place of its azimuth in the window.
        for (const auto& [azimuth, word] : {std::pair<double, const char*>{270.0, "WEST"}, {0.0, "NORTH"},
                                            {90.0, "EAST"}, {180.0, "SOUTH"}})
            for (const double a : view.Places(azimuth))
                PlotTextAt(p, a, elUpper, word);
    }

    p.ClipToPlotArea();
    p.SetPenColour(plot.colours[ColourNorthMarks]);
    PlotAlign(p, 1, 0);
    for (const double north : view.Places(0.0))
        PlotNorthMark(p, north, 4.0, "TN");
    // A declination that is not finite gives no MN marks.
    if (std::isfinite(declination))
        for (const double north : view.Places(declination))
            PlotNorthMark(p, north, 4.0, "MN");
    p.MoveTo(azLeft, elLower);
}
