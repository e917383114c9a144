// The satellite's track and its time labels, drawn the same way in both
// plots through the canvas's current mapping (chart or polar sky).
#include "MainFrame.h"

#include "PlotPanel.h"
#include "PlotText.h"

#include <cmath>
#include <vector>

void MainFrame::DrawTrack()
{
    if (!plotPanel || azElTrack.points.empty())
        return;
    PlotPanel& p = *plotPanel;

    // The sky disc and the default chart take the track in (-180, 180]; any
    // other chart each point at its place in the window, and again one turn
    // further for every further turn the window holds.
    const AzimuthWindow window = ChartWindow();
    const bool placed = !plot.zenithView && !window.IsDefault();
    const int turns = placed ? window.ExtraTurns() : 0;
    p.SetPenColour(plot.colours[ColourTrack]);
    const int width = p.SetPenWidth(track.lineWidth);
    // A line joins two points only when both are above the horizon and the
    // azimuth does not jump (below the horizon, or across the seam of the
    // chart: azimuth 180 on the default chart).
    for (int turn = 0; turn <= turns; ++turn)
    {
        double lastAz = 0.0, lastEl = -90.0;
        bool first = true;
        for (const AzElPoint& point : azElTrack.points)
        {
            const double a = placed ? window.Place(point.azimuth) + 360.0 * turn : PlotHalfTurn(point.azimuth);
            const double e = point.elevation;
            if (!first && e > 0.0 && lastEl > 0.0 && std::fabs(a - lastAz) < 90.0)
                p.LineTo(a, e);
            else
                p.MoveTo(a, e);
            first = false;
            lastAz = a;
            lastEl = e;
        }
    }
    p.SetPenWidth(width);

    if (azElLabels.rows.empty() || !plot.showTimeLabels)
        return;
    p.SetFont(plot.fonts[plot.zenithView ? FontZenithTimeLabels : FontTimeLabels]);
    p.SetPenColour(plot.colours[ColourTimeLabels]);
    PlotAlign(p, 0, 0);
    for (const AzElLabel& row : azElLabels.rows)
    {
        if (!(row.elevation > 0.0))
            continue;
        // Every place of the label in the window (one on the chart from -180
        // to 180); the sky disc shows one.
        std::vector<double> places = window.Places(row.azimuth);
        if (plot.zenithView && places.size() > 1)
            places.resize(1);
        for (double a : places)
            DrawTimeLabel(a, row.elevation, row.timeText);
    }
}

void MainFrame::DrawTimeLabel(double azimuth, double elevation, const wxString& text)
{
    if (!plotPanel)
        return;
    double azLeft = 0, azRight = 0, elLower = 0, elUpper = 0;
    ChartLimits(azLeft, azRight, elLower, elUpper);
    if (!(elevation > 0.0 && azLeft < azimuth && azimuth < azRight))
        return;
    PlotPanel& p = *plotPanel;
    if (plot.zenithView)
    {
        p.m_textAngle = 0;
        PlotAlign(p, 0, 1);
    }
    else
    {
        // Upwards from the point; near the top of the chart hanging down.
        p.m_textAngle = 900;
        PlotAlign(p, elevation > 70.0 ? 2 : 0, 1);
    }
    int c = 0, r = 0;
    p.ToPixel(azimuth, elevation, c, r);
    p.MoveToPixel(c, r);
    p.LineToPixelWorld(azimuth, elevation); // the diamond mark
    p.DrawText(" " + text + " ");
}
