// The furniture of the polar zenith view: outer circle, elevation rings,
// diameters with elevation ticks, azimuth ticks, spokes and their labels.
#include "PlotPanel.h"

#include "PlotPanelMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace plotmath;

bool PlotPanel::SetPolarDisc(double rimElevation, double centreElevation)
{
    if (!std::isfinite(rimElevation) || !std::isfinite(centreElevation)
        || rimElevation == centreElevation)
        return false;
    m_polar = true;
    m_polarRimElevation = rimElevation;
    m_polarCentreElevation = centreElevation;
    m_polarElevationMin = std::min(rimElevation, centreElevation);
    m_polarElevationMax = std::max(rimElevation, centreElevation);
    m_polarCentreX = (m_plotLeft + m_plotRight) / 2;
    m_polarCentreY = (m_plotTop + m_plotBottom) / 2;
    m_polarRadius = std::min(m_plotRight - m_plotLeft, m_plotBottom - m_plotTop) / 2;
    m_polarScale = m_polarRadius / (centreElevation - rimElevation);
    return true;
}

void PlotPanel::DrawPolarGrid(double azimuthTickStep, double elevationTickStep, double spokeStep,
                              double ringStep)
{
    if (!m_polar || !m_dc)
        return;
    const double rim = m_polarRimElevation;
    const double centre = m_polarCentreElevation;

    m_dc->SetBrush(*wxTRANSPARENT_BRUSH);

    // Outer circle and rings are ANDed onto the picture, so that they darken
    // a background image instead of covering it. AND is idempotent, so the
    // shapes are combined with the buffer once, at the end.
    m_batchEmulation = true;
    SetLogicalFunction(wxAND);
    int previousWidth = SetPenWidth(2);
    const int radius = m_polarRadius;
    const wxRect circle(m_polarCentreX - radius, m_polarCentreY - radius, 2 * radius, 2 * radius);
    DrawEllipseBox(circle);
    SetPenWidth(previousWidth);

    if (StepUsable(ringStep))
    {
        for (int k = 1; k < kMaxSteps; ++k)
        {
            const double e = rim + k * ringStep;
            if (!(e < centre))
                break;
            // A closed polygon of one-degree segments, from azimuth 0 round
            // to 360, drawn as one line strip.
            std::vector<wxPoint> ring(361);
            for (int a = 0; a <= 360; ++a)
                ToPixel(a, e, ring[a].x, ring[a].y);
            PolyLine(ring);
            MoveTo(360.0, e);
        }
    }
    SetLogicalFunction(wxCOPY);
    m_batchEmulation = false;
    SelectBrush();

    previousWidth = SetPenWidth(2);
    MoveTo(0.0, rim);
    LineTo(180.0, rim);
    MoveTo(90.0, rim);
    LineTo(270.0, rim);
    SetPenWidth(previousWidth);

    // The elevation ticks across the diameters, the azimuth ticks at the
    // rim and the spokes are one shape of separate segments, each stroked
    // as a line of its own.
    std::vector<wxPoint> segments;
    Walk(rim, elevationTickStep, [&](double e) { return e < centre; },
         [&](double e)
         {
             int c = 0, r = 0;
             for (double azimuth : {270.0, 90.0})
             {
                 ToPixel(azimuth, e, c, r);
                 segments.emplace_back(c, r - 3);
                 segments.emplace_back(c, r + 3);
             }
             for (double azimuth : {0.0, 180.0})
             {
                 ToPixel(azimuth, e, c, r);
                 segments.emplace_back(c - 3, r);
                 segments.emplace_back(c + 3, r);
             }
         });

    const double tick = 4.0 / m_polarScale;
    bool ticks = false;
    double lastTick = 0.0;
    Walk(0.0, azimuthTickStep, [](double z) { return z < 360.0; },
         [&](double z)
         {
             segments.emplace_back();
             ToPixel(z, 0.0, segments.back().x, segments.back().y);
             segments.emplace_back();
             ToPixel(z, tick, segments.back().x, segments.back().y);
             ticks = true;
             lastTick = z;
         });

    bool spokes = false;
    Walk(0.0, spokeStep, [](double z) { return z < 360.0; },
         [&](double z)
         {
             segments.emplace_back();
             ToPixel(z, 0.0, segments.back().x, segments.back().y);
             segments.emplace_back(m_polarCentreX, m_polarCentreY);
             spokes = true;
         });
    PenSegments(segments, false);

    // The current point is where the last of them ended.
    if (spokes)
        MoveToPixel(m_polarCentreX, m_polarCentreY);
    else if (ticks)
        MoveTo(lastTick, tick);
    else if (!segments.empty())
        MoveToPixel(segments.back().x, segments.back().y);

    SelectBrush();
}

void PlotPanel::DrawPolarLabels(double azimuthLabelStep, double elevationLabelStep)
{
    if (!m_polar || !m_dc)
        return;
    const double s = azimuthLabelStep;
    const int q = m_fontPixelHeight / 4;
    m_textAngle = 0;

    auto label = [&](double azimuth, int hAlign, int vAlign, int shift)
    {
        int c = 0, r = 0;
        ToPixel(azimuth, 0.0, c, r);
        MoveToPixel(c + shift, r);
        m_textHAlign = hAlign;
        m_textVAlign = vAlign;
        DrawValue(azimuth, 1, "f");
    };
    // The labels between two quarter marks, from the mark + s while below
    // the next mark; the first is drawn even beyond it.
    auto run = [&](double from, double below, int hAlign, int vAlign)
    {
        if (!StepUsable(s))
            return;
        for (int k = 1; k < kMaxSteps; ++k)
        {
            const double z = from + k * s;
            label(z, hAlign, vAlign, 0);
            if (!(from + (k + 1) * s < below))
                break;
        }
    };

    label(0.0, 1, 2, 0);
    run(0.0, 90.0, 0, 2);
    label(90.0, 0, 1, q);
    run(90.0, 180.0, 0, 0);
    label(180.0, 1, 0, 0);
    run(180.0, 270.0, 2, 0);
    label(270.0, 2, 1, -q);
    run(270.0, 360.0, 2, 2);

    m_textHAlign = 0;
    m_textVAlign = 0;
    Walk(m_polarRimElevation, elevationLabelStep, [&](double e) { return e < m_polarCentreElevation; },
         [&](double e)
         {
             int c = 0, r = 0;
             ToPixel(270.0, e, c, r);
             MoveToPixel(c + q, r);
             DrawValue(e, 2, "f");
         });
}
