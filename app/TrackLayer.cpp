#include "TrackLayer.h"

#include "PlotPanel.h"
#include "PlotPanelChangers.h"
#include "PlotText.h"
#include "SkyView.h"

#include <cmath>

TrackLayer::TrackLayer(const SkyView& view) : m_view(view)
{
}

namespace
{
// The azimuth step from one track point to the next, the shorter way round:
// (-180, 180].
double Step(double from, double to)
{
    return SkyView::HalfTurn(SkyView::OneTurn(to - from));
}
} // namespace

void TrackLayer::DrawTrack(const std::vector<AzElPoint>& points, const wxColour& colour, int widthPixels) const
{
    if (points.empty())
        return;
    PlotPanel& p = m_view.Canvas();
    // The sky disc and the default chart take the track in (-180, 180]; any
    // other chart each point at its place in the window, and again one turn
    // further for every further turn the window holds.
    const AzimuthWindow& window = m_view.Window();
    const bool disc = m_view.IsDisc();
    const bool placed = !disc && !window.IsDefault();
    const int turns = placed ? window.ExtraTurns() : 0;
    const double left = window.left, right = window.right;
    const PlotPenColourChanger pen(p, colour);
    const PlotPenWidthChanger width(p, widthPixels);
    // A line joins two points when both are above the horizon (the
    // separator ends a line). On the disc it is the chord between them. On
    // the chart the step between them runs the shorter way round; where
    // that takes it across an edge of the chart, it is drawn to that edge at
    // the elevation it has there, and on from the other edge. The points
    // joined since the last move are drawn as one run when the next move
    // comes, and at the end.
    std::vector<wxRealPoint> run;
    auto lineTo = [&](double azimuth, double elevation) { run.emplace_back(azimuth, elevation); };
    auto moveTo = [&](double azimuth, double elevation)
    {
        p.LinesTo(run);
        run.clear();
        p.MoveTo(azimuth, elevation);
    };
    for (int turn = 0; turn <= turns; ++turn)
    {
        double lastAz = 0.0, lastEl = -90.0;
        bool first = true;
        for (const AzElPoint& point : points)
        {
            const double a = placed ? window.Place(point.azimuth) + 360.0 * turn : SkyView::HalfTurn(point.azimuth);
            const double e = point.elevation;
            const bool joined = !first && e > 0.0 && lastEl > 0.0;
            const double step = joined ? Step(lastAz, a) : 0.0;
            if (joined && (disc || std::fabs(lastAz + step - a) < 1e-9))
                lineTo(a, e);
            else if (joined && std::isfinite(step) && step != 0.0)
            {
                // The step meets a seam of the places: from the last point
                // along the step as far as the chart goes, then into this
                // point from the edge it comes in at.
                auto elevationAt = [&](double from, double azimuth)
                { return lastEl + (azimuth - from) / step * (e - lastEl); };
                auto inChart = [&](double azimuth) { return left <= azimuth && azimuth <= right; };
                const double end = lastAz + step, start = a - step;
                if (inChart(lastAz))
                {
                    const double exit = step > 0.0 ? right : left;
                    if (inChart(end))
                        lineTo(end, e);
                    else
                        lineTo(exit, elevationAt(lastAz, exit));
                }
                // A start in the chart is another place's last point, whose
                // step is drawn from there.
                if (inChart(a) && !inChart(start))
                {
                    const double entry = step > 0.0 ? left : right;
                    moveTo(entry, elevationAt(start, entry));
                    lineTo(a, e);
                }
                else
                    moveTo(a, e);
            }
            else
                moveTo(a, e);
            first = false;
            lastAz = a;
            lastEl = e;
        }
    }
    p.LinesTo(run);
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
