#include "TrackLayer.h"

#include "PlotPanel.h"
#include "PlotPanelChangers.h"
#include "PlotText.h"
#include "SkyView.h"

#include <cmath>

TrackLayer::TrackLayer(const SkyView& view) : m_view(view)
{
}

void TrackLayer::DrawTrack(const std::vector<AzElPoint>& points, const wxColour& colour, int widthPixels) const
{
    if (points.empty())
        return;
    PlotPanel& p = m_view.Canvas();
    // The sky disc and the default chart take the track in (-180, 180]; any
    // other chart each point at its place in the window, and again one turn
    // further for every further turn the window holds.
    const AzimuthWindow& window = m_view.Window();
    const bool placed = !m_view.IsDisc() && !window.IsDefault();
    const int turns = placed ? window.ExtraTurns() : 0;
    const PlotPenColourChanger pen(p, colour);
    const PlotPenWidthChanger width(p, widthPixels);
    // A line joins two points only when both are above the horizon and the
    // azimuth does not jump (below the horizon, or across the seam of the
    // chart: azimuth 180 on the default chart).
    for (int turn = 0; turn <= turns; ++turn)
    {
        double lastAz = 0.0, lastEl = -90.0;
        bool first = true;
        for (const AzElPoint& point : points)
        {
            const double a = placed ? window.Place(point.azimuth) + 360.0 * turn : SkyView::HalfTurn(point.azimuth);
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
}

void TrackLayer::DrawTimeLabels(const LEOAzElLabels& labels, const wxFont& font, const wxColour& colour) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotFontChanger fontChanger(p, font);
    const PlotPenColourChanger pen(p, colour);
    const PlotTextPlacementChanger placement(p);
    PlotAlign(p, 0, 0);
    for (const AzElLabel& row : labels.rows)
    {
        if (!(row.elevation > 0.0))
            continue;
        // Every place of the label in the window (one on the chart from -180
        // to 180); the sky disc shows one.
        std::vector<double> places = m_view.Places(row.azimuth);
        if (m_view.IsDisc() && places.size() > 1)
            places.resize(1);
        for (double a : places)
            DrawTimeLabel(a, row.elevation, row.timeText);
    }
}

void TrackLayer::DrawTimeLabel(double azimuth, double elevation, const wxString& text) const
{
    if (!(elevation > 0.0 && m_view.Left() < azimuth && azimuth < m_view.Right()))
        return;
    PlotPanel& p = m_view.Canvas();
    const PlotTextPlacementChanger placement(p);
    if (m_view.IsDisc())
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
