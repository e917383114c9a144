// The antenna's movement limits on the plots: the entry points the plots
// call, drawn by the limits layer on the plot's sky view.
#include "MainFrame.h"

#include "LimitsLayer.h"
#include "PlotPanel.h"
#include "SkyView.h"

// Draws the antenna's limits, and areas of the same kind given by the caller, on the current plot.
// Each drawing method builds the sky view anew from the plot settings, so a change of settings
// needs no update here, and hands the shape to a LimitsLayer that lasts for the one call. Without
// a plot panel they return before touching the view.
AntennaLimits MainFrame::PlotAntennaLimits() const
{
    return AntennaLimits{plot.antAzLeft, plot.antAzRight, plot.antElLower, plot.antElUpper};
}

void MainFrame::DrawAntennaLimits()
{
    // This is the one method here that looks at the two limit settings; the others draw whatever
    // they are given.
    if (!plotPanel || !(plot.antennaLimits && plot.showAntennaLimits))
        return;
    const SkyView view = PlotSkyView();
    LimitsLayer(view, plot.colours[ColourForeground], plot.colours[ColourAntennaShade]).Draw(PlotAntennaLimits());
}

void MainFrame::DrawWindowLimits(double left, double right, double lower, double upper, const wxColour& colour)
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    // The values are taken in the order left, right, lower, upper, as in PlotAntennaLimits.
    LimitsLayer(view, plot.colours[ColourForeground], colour).DrawWindowLimits(AntennaLimits{left, right, lower, upper});
}

void MainFrame::DrawLimitBox(double x1, double x2, double y1, double y2, const wxColour& colour)
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    LimitsLayer(view, plot.colours[ColourForeground], colour).DrawLimitBox(x1, x2, y1, y2);
}

void MainFrame::DrawAzimuthSector(double a1, double a2, double e1, double e2, const wxColour& colour)
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    LimitsLayer(view, plot.colours[ColourForeground], colour).DrawAzimuthSector(a1, a2, e1, e2);
}

void MainFrame::DrawElevationDisc(double elevation, const wxColour& colour)
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    LimitsLayer(view, plot.colours[ColourForeground], colour).DrawElevationDisc(elevation);
}
