// The antenna's movement limits: hatched areas where the antenna cannot
// point, as boxes on the horizon plot and as a disc, sectors and a ring on
// the zenith plot. The hatching is drawn with the raster operation AND
// REVERSE, so it darkens what lies under it.
#include "MainFrame.h"

#include "AngleConstants.h"
#include "PlotPanel.h"
#include "PlotText.h"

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

// Azimuth limits a whole number of turns apart (not equal ones): the antenna
// turns all the way round and reaches every azimuth.
bool TurnsWholeCircles(double left, double right)
{
    const double span = right - left;
    const double turns = std::round(span / 360.0);
    return turns != 0.0 && std::fabs(span - 360.0 * turns) <= angles::WholeTurnTolerance;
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

void MainFrame::DrawAntennaLimits()
{
    if (!plotPanel || !(plot.antennaLimits && plot.showAntennaLimits))
        return;
    PlotPanel& p = *plotPanel;
    const wxColour previousColour = p.SetPenColour(plot.colours[ColourForeground]);
    const wxBrush previousBrush = p.GetBrush(*wxTRANSPARENT_BRUSH);
    p.SetLogicalFunction(wxAND_REVERSE);

    const wxColour shade = plot.colours[ColourAntennaShade];
    const double left = plot.antAzLeft, right = plot.antAzRight;
    const double lower = plot.antElLower, upper = plot.antElUpper;
    if (plot.zenithView)
    {
        if (upper < 90.0)
            DrawElevationDisc(upper, shade);
        if (!TurnsWholeCircles(left, right))
            DrawAzimuthSector(right, left, lower, upper, shade);
        if (lower > 0.0)
            DrawAzimuthSector(0.0, 0.0, 0.0, lower, shade);
    }
    else
        DrawWindowLimits(left, right, lower, upper, shade);

    p.SetLogicalFunction(wxCOPY);
    p.GetBrush(previousBrush);
    p.SetPenColour(previousColour);
}

void MainFrame::DrawWindowLimits(double left, double right, double lower, double upper, const wxColour& colour)
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    double xL = 0, xR = 0, yB = 0, yT = 0;
    ChartLimits(xL, xR, yB, yT);
    // The antenna turns from its left limit eastward to its right one; equal
    // limits, or limits whole turns apart, leave every azimuth open. At each
    // turn the open span has a boundary line at either end, and the chart
    // from its right end to the next turn's left end is hatched over the
    // whole height.
    std::vector<std::pair<double, double>> open;
    if (left == right || TurnsWholeCircles(left, right))
        open.emplace_back(xL, xR);
    else if (std::isfinite(left) && std::isfinite(right))
    {
        const double span = PlotOneTurn(right - left);
        const double start = ChartWindow().Place(left);
        // From a turn whose blocked span ends left of the chart.
        for (double a = start - 360.0 * (std::ceil((start - xL) / 360.0) + 1.0); a <= xR; a += 360.0)
        {
            const double b = a + span;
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
                DrawLimitBox(std::max(b, xL), std::min(a + 360.0, xR), yT, 0.0, colour);
        }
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
            DrawLimitBox(from, to, lower, 0.0, colour);
        if (upperLine)
            DrawLimitBox(from, to, yT, upper, colour);
        else if (lower < 0.0 && upper < 0.0)
            DrawLimitBox(from, to, yT, upper, colour); // the whole height
        else if (lower > yT && upper > yT)
            DrawLimitBox(from, to, yT, 0.0, colour); // the window lies above the chart
    }
}

void MainFrame::DrawLimitBox(double x1, double x2, double y1, double y2, const wxColour& colour)
{
    if (!plotPanel || !plotPanel->m_dc)
        return;
    PlotPanel& p = *plotPanel;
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
    p.m_dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    p.m_dc->SetBrush(HatchBrush(colour));
    p.DrawRectangle(std::min(c1, c2), std::min(r1, r2), std::abs(c2 - c1), std::abs(r2 - r1));
    p.m_dc->SetPen(p.m_plotPen);
    p.m_dc->SetBrush(p.m_plotBrush);
}

void MainFrame::DrawAzimuthSector(double a1, double a2, double e1, double e2, const wxColour& colour)
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    const wxBrush previous = p.GetBrush(HatchBrush(colour));
    // Both azimuths in one turn, so that the one-degree edges below never
    // run longer than a full circle; equal azimuths give the full circle.
    a1 = PlotOneTurn(a1);
    a2 = PlotOneTurn(a2);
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
    p.GetBrush(previous);
}

void MainFrame::DrawElevationDisc(double elevation, const wxColour& colour)
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    const wxBrush previous = p.GetBrush(HatchBrush(colour));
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
    p.GetBrush(previous);
}
