#include "LimitsLayer.h"

#include "AngleConstants.h"
#include "PlotPanel.h"
#include "PlotPanelChangers.h"
#include "SkyView.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
wxBrush HatchBrush(const wxColour& colour)
{
    return wxBrush(colour, wxBRUSHSTYLE_CROSSDIAG_HATCH);
}

// A polygon filled with the panel's hatch brush and outlined with its pen.
// The fill is drawn without a pen: the back end shifts the whole shape,
// brush pattern included, by half a pixel to centre a one-pixel outline,
// which smears a hatch pattern; rectangles do not suffer from this.
void HatchedPolygon(PlotPanel& p, const std::vector<wxPoint>& points)
{
    if (!p.m_dc || points.empty())
        return;
    p.m_dc->SetPen(*wxTRANSPARENT_PEN);
    p.DrawPolygon(points, wxODDEVEN_RULE);
    p.m_dc->SetPen(p.m_plotPen);
    p.m_dc->SetBrush(*wxTRANSPARENT_BRUSH);
    p.DrawPolygon(points, wxODDEVEN_RULE);
    p.m_dc->SetBrush(p.m_plotBrush);
}
} // namespace

LimitsLayer::LimitsLayer(const SkyView& view, const wxColour& outline, const wxColour& shade)
    : m_view(view), m_outline(outline), m_shade(shade)
{
}

void LimitsLayer::Draw(const AntennaLimits& limits) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotPenColourChanger pen(p, m_outline);
    const PlotBrushChanger brush(p, *wxTRANSPARENT_BRUSH);
    const PlotLogicalFunctionChanger function(p, wxAND_REVERSE);
    if (m_view.IsDisc())
    {
        if (limits.upperDeg < 90.0)
            DrawElevationDisc(limits.upperDeg);
        if (!limits.ReachesEveryAzimuth())
            DrawAzimuthSector(limits.rightDeg, limits.leftDeg, limits.lowerDeg, limits.upperDeg);
        if (limits.lowerDeg > 0.0)
            DrawAzimuthSector(0.0, 0.0, 0.0, limits.lowerDeg);
    }
    else
        DrawWindowLimits(limits);
}

void LimitsLayer::DrawWindowLimits(const AntennaLimits& limits) const
{
    PlotPanel& p = m_view.Canvas();
    const double xL = m_view.Left(), xR = m_view.Right(), yT = m_view.Upper();
    const double lower = limits.lowerDeg, upper = limits.upperDeg;
    // At each turn the open span has a boundary line at either end, and the
    // chart from its end to the next turn's start is hatched over the whole
    // height.
    std::vector<std::pair<double, double>> open;
    for (const AntennaLimits::Span& span : limits.OpenSpans(m_view.Window()))
    {
        const double a = span.fromDeg, b = span.toDeg;
        if (xL < a && a <= xR)
        {
            p.MoveTo(a, 0.0);
            p.LineTo(a, yT);
        }
        if (xL <= b && b < xR)
        {
            p.MoveTo(b, 0.0);
            p.LineTo(b, yT);
        }
        if (std::max(a, xL) < std::min(b, xR))
            open.emplace_back(std::max(a, xL), std::min(b, xR));
        if (std::max(b, xL) < std::min(a + 360.0, xR))
            DrawLimitBox(std::max(b, xL), std::min(a + 360.0, xR), yT, 0.0);
    }
    if (open.empty() || lower == upper)
        return; // the whole chart is hatched, or the antenna reaches every elevation
    const bool lowerLine = 0.0 < lower && lower <= yT;
    const bool upperLine = 0.0 <= upper && upper < yT;
    if (lowerLine)
    {
        p.MoveTo(xL, lower);
        p.LineTo(xR, lower);
    }
    if (upperLine)
    {
        p.MoveTo(xL, upper);
        p.LineTo(xR, upper);
    }
    for (const auto& [from, to] : open)
    {
        if (lowerLine)
            DrawLimitBox(from, to, lower, 0.0);
        if (upperLine)
            DrawLimitBox(from, to, yT, upper);
        else if (lower < 0.0 && upper < 0.0)
            DrawLimitBox(from, to, yT, upper); // the whole height
        else if (lower > yT && upper > yT)
            DrawLimitBox(from, to, yT, 0.0); // the window lies above the chart
    }
}

void LimitsLayer::DrawLimitBox(double x1, double x2, double y1, double y2) const
{
    PlotPanel& p = m_view.Canvas();
    if (!p.m_dc)
        return;
    // Corners far outside the chart are brought near it (the chart clips
    // the box), so that no limit value gives a huge rectangle.
    auto nearX = [&](double x)
    {
        const double lo = std::min(p.m_xWorldMin, p.m_xWorldMax), hi = std::max(p.m_xWorldMin, p.m_xWorldMax);
        return std::clamp(x, lo - (hi - lo), hi + (hi - lo));
    };
    auto nearY = [&](double y)
    {
        const double lo = std::min(p.m_yWorldMin, p.m_yWorldMax), hi = std::max(p.m_yWorldMin, p.m_yWorldMax);
        return std::clamp(y, lo - (hi - lo), hi + (hi - lo));
    };
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    p.ToPixel(nearX(x1), nearY(y1), c1, r1);
    p.ToPixel(nearX(x2), nearY(y2), c2, r2);
    p.m_dc->SetPen(wxPen(m_shade, 1, wxPENSTYLE_SOLID));
    p.m_dc->SetBrush(HatchBrush(m_shade));
    p.DrawRectangle(std::min(c1, c2), std::min(r1, r2), std::abs(c2 - c1), std::abs(r2 - r1));
    p.m_dc->SetPen(p.m_plotPen);
    p.m_dc->SetBrush(p.m_plotBrush);
}

void LimitsLayer::DrawAzimuthSector(double a1, double a2, double e1, double e2) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotBrushChanger brush(p, HatchBrush(m_shade));
    // Both azimuths in one turn, so that the one-degree edges below never
    // run longer than a full circle; equal azimuths give the full circle.
    a1 = SkyView::OneTurn(a1);
    a2 = SkyView::OneTurn(a2);
    if (a1 >= a2)
        a2 += 360.0;
    std::vector<wxPoint> polygon;
    polygon.reserve(725);
    auto add = [&](double azimuth, double elevation)
    {
        wxPoint q;
        p.ToPixel(azimuth, elevation, q.x, q.y);
        polygon.push_back(q);
    };
    add(a1, e2);
    add(a1, e1);
    for (double m = a1 + 1.0; m < a2; m += 1.0)
        add(m, e1);
    add(a2, e1);
    add(a2, e2);
    if (e2 < 90.0)
    {
        for (double m = a2 - 1.0; m > a1; m -= 1.0)
            add(m, e2);
    }
    HatchedPolygon(p, polygon);
}

void LimitsLayer::DrawElevationDisc(double elevation) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotBrushChanger brush(p, HatchBrush(m_shade));
    int xs = 0, ys = 0, xn = 0, yn = 0, xe = 0, ye = 0, xw = 0, yw = 0;
    p.ToPixel(180.0, elevation, xs, ys);
    p.ToPixel(0.0, elevation, xn, yn);
    p.ToPixel(90.0, elevation, xe, ye);
    p.ToPixel(270.0, elevation, xw, yw);
    const int r = (xe - xw + 1) / 2;
    // The circle with the bounding box (xw, ys, 2r, 2r), as a polygon of
    // one-degree steps: the canvas applies the emulated raster operation to
    // polygons drawn through it.
    const double cx = xw + r, cy = ys + r;
    std::vector<wxPoint> circle(360);
    for (int k = 0; k < 360; ++k)
    {
        const double t = k * angles::CirclePi / 180.0;
        circle[k] = wxPoint(static_cast<int>(std::lround(cx + r * std::cos(t))),
                            static_cast<int>(std::lround(cy + r * std::sin(t))));
    }
    if (r > 0)
        HatchedPolygon(p, circle);
}
