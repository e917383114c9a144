#include "ProfileLayer.h"

#include "HorizonList.h"
#include "PlotPanel.h"
#include "PlotPanelChangers.h"
#include "PlotText.h"
#include "ReportText.h"
#include "SkyView.h"
#include "StandardColours.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace
{
// Azimuths of the profile running round the sky (the sky disc and the
// horizon plot's chart in every window): all shifted by the whole turns
// that bring the first point into [0, 360), and a point below its
// predecessor one turn further, so that the azimuth keeps increasing. (A
// point that would still lie below its predecessor, or more than a turn
// above it, is taken within the turn above it: a profile read from a file
// never needs this, and no step between two points spans more than a turn.)
std::vector<double> RunningAzimuths(const HorizonList& horizon)
{
    std::vector<double> azimuths;
    azimuths.reserve(horizon.size());
    if (horizon.empty())
        return azimuths;
    const double first = horizon.front().azimuth;
    const double turns = std::isfinite(first) ? -360.0 * std::floor(first / 360.0) : 0.0;
    for (const HorizonPoint& point : horizon)
    {
        double a = point.azimuth + turns;
        if (!azimuths.empty())
        {
            const double previous = azimuths.back();
            if (previous > a)
                a += 360.0;
            if (!(previous <= a && a <= previous + 360.0))
                a = previous + SkyView::OneTurn(a - previous);
        }
        azimuths.push_back(a);
    }
    return azimuths;
}

// A profile listed round the whole circle that stops short of its first
// point one turn on (one point a degree from 0 to 359, every 10 degrees from
// 0 to 350): at least three points of different azimuth, a span short of a
// turn, and a gap from the last point to the first one turn on no wider than
// the wider of its first and last steps between points of different azimuth.
bool StopsShortOfAWholeTurn(const std::vector<double>& azimuths)
{
    if (azimuths.empty())
        return false;
    const double first = azimuths.front(), last = azimuths.back();
    const double gap = first + 360.0 - last;
    if (!(gap > 0.0))
        return false;
    int different = 1;
    double firstStep = 0.0, lastStep = 0.0;
    for (size_t k = 1; k < azimuths.size(); ++k)
        if (azimuths[k] != azimuths[k - 1])
        {
            ++different;
            if (firstStep == 0.0)
                firstStep = azimuths[k] - first;
        }
    for (size_t k = azimuths.size(); k-- > 0;)
        if (azimuths[k] != last)
        {
            lastStep = last - azimuths[k];
            break;
        }
    return different >= 3 && gap <= std::max(firstStep, lastStep);
}

// The profile as drawn: its points running round the sky, and, when it stops
// short of a whole turn (StopsShortOfAWholeTurn), its first point again one
// turn on, so that it runs on across the gap. wholeTurn: the profile drawn
// goes round the whole circle.
struct RunningProfile
{
    std::vector<double> azimuths, elevations;
    bool wholeTurn = false;
};

RunningProfile ProfileAsDrawn(const HorizonList& horizon)
{
    RunningProfile profile;
    profile.azimuths = RunningAzimuths(horizon);
    profile.elevations.reserve(horizon.size() + 1);
    for (const HorizonPoint& point : horizon)
        profile.elevations.push_back(point.elevation);
    if (profile.azimuths.empty())
        return profile;
    if (StopsShortOfAWholeTurn(profile.azimuths))
    {
        profile.azimuths.push_back(profile.azimuths.front() + 360.0);
        profile.elevations.push_back(profile.elevations.front());
        profile.wholeTurn = true;
    }
    else
        profile.wholeTurn = profile.azimuths.back() - profile.azimuths.front() >= 360.0;
    return profile;
}
} // namespace

ProfileLayer::ProfileLayer(const SkyView& view, const HorizonList& horizon) : m_view(view), m_horizon(horizon)
{
}

void ProfileLayer::Draw(const wxColour& outline, const wxColour& fill) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotPenColourChanger pen(p, outline);
    PlotBrushChanger brush(p, p.m_plotBrush);

    std::vector<wxPoint> polygon;
    auto add = [&](double azimuth, double elevation)
    {
        wxPoint q;
        p.ToPixel(azimuth, elevation, q.x, q.y);
        polygon.push_back(q);
    };
    const size_t n = m_horizon.size();
    bool build = n > 0;
    if (build && n > polygon.max_size())
    {
        wxLogError("Insufficient memory for %i horizon points.", static_cast<int>(std::min<size_t>(n, INT_MAX)));
        build = false;
    }
    if (build && m_view.IsDisc())
    {
        // Along the profile at one-degree steps of azimuth, then back along
        // the horizon: filled, this covers the sky below the profile. A
        // profile round the whole circle (one that stops a step short of it
        // runs on across the gap at one-degree steps too) returns once round
        // the horizon the other way (through its first point), one over part
        // of the circle along the horizon under its own span only.
        const RunningProfile profile = ProfileAsDrawn(m_horizon);
        const std::vector<double>& azimuths = profile.azimuths;
        const std::vector<double>& elevations = profile.elevations;
        polygon.reserve(azimuths.size() + 2 + 362);
        double lastAz = azimuths.front(), lastEl = elevations.front();
        add(lastAz, lastEl);
        for (size_t k = 1; k < azimuths.size(); ++k)
        {
            const double a = azimuths[k];
            const double e = elevations[k];
            for (double m = lastAz + 1.0; m < a; m += 1.0)
                add(m, lastEl + (m - lastAz) * (e - lastEl) / (a - lastAz));
            add(a, e);
            lastAz = a;
            lastEl = e;
        }
        const double firstAz = azimuths.front();
        if (profile.wholeTurn)
            add(firstAz, elevations.front());
        const double end = profile.wholeTurn ? lastAz - 360.0 : firstAz;
        for (double m = lastAz; m > end; m -= 1.0)
            add(m, 0.0);
        add(end, 0.0);
    }
    else if (build)
    {
        // The chart: the profile running round the sky, as a line and as the
        // area below it, once for every turn at which it reaches into the
        // window (on the chart from -180 to 180 a point above 180 thus
        // stands one turn lower, at every site).
        const RunningProfile profile = ProfileAsDrawn(m_horizon);
        const std::vector<double>& azimuths = profile.azimuths;
        const std::vector<double>& elevations = profile.elevations;
        brush.Set(wxBrush(fill, wxBRUSHSTYLE_SOLID));
        for (const SkyView::Copy& copy : m_view.Copies(azimuths))
        {
            const double shift = copy.shiftDeg;
            polygon.clear();
            polygon.reserve(copy.end - copy.begin + 2);
            p.MoveTo(azimuths[copy.begin] + shift, elevations[copy.begin]);
            add(azimuths[copy.begin] + shift, 0.0);
            for (size_t k = copy.begin; k < copy.end; ++k)
            {
                p.LineTo(azimuths[k] + shift, elevations[k]);
                add(azimuths[k] + shift, elevations[k]);
            }
            add(azimuths[copy.end - 1] + shift, 0.0);
            p.DrawPolygon(polygon, wxODDEVEN_RULE);
        }
        polygon.clear();
    }
    brush.Set(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    if (!polygon.empty())
        p.DrawPolygon(polygon, wxODDEVEN_RULE);
}

void ProfileLayer::DrawLabels(const wxFont& font, const wxColour& colour) const
{
    PlotPanel& p = m_view.Canvas();
    const PlotFontChanger fontChanger(p, font);
    const PlotPenColourChanger pen(p, colour);
    const PlotTextPlacementChanger placement(p, 900);
    PlotAlign(p, 0, 1);
    const PlotTextColourChanger box(p, StandardColours[16]);

    const double azLeft = m_view.Left(), azRight = m_view.Right();
    // In the sky disc each label reads from its point towards the zenith.
    auto skyLabel = [&](double azimuth, double elevation, const wxString& text)
    {
        const double a = SkyView::OneTurn(azimuth);
        p.m_textAngle = 900 + (std::isfinite(a) ? static_cast<int>(10.0 * a) : 0);
        p.MoveTo(azimuth, elevation);
        p.DrawText(" " + ShownText(text));
    };
    auto chartLabel = [&](double azimuth, double elevation, const wxString& text)
    {
        if (azLeft < azimuth && azimuth < azRight)
        {
            p.MoveTo(azimuth, elevation);
            p.DrawText(" " + ShownText(text));
        }
    };
    // The points in order; their azimuths in the sky disc as stored, on the
    // chart running round the sky, once for every turn at which the profile
    // reaches into the window.
    std::vector<const HorizonPoint*> points;
    points.reserve(m_horizon.size());
    std::vector<double> azimuths;
    for (const HorizonPoint& point : m_horizon)
    {
        points.push_back(&point);
        if (m_view.IsDisc())
            azimuths.push_back(point.azimuth);
    }
    if (!m_view.IsDisc())
        azimuths = RunningAzimuths(m_horizon);
    // A run of points with one label is labelled at its first point and,
    // when another label follows, at its last point too.
    for (const SkyView::Copy& copy : m_view.Copies(azimuths))
    {
        wxString lastLabel;
        double lastAz = 0.0, lastEl = 0.0;
        if (copy.begin > 0)
        {
            lastLabel = points[copy.begin - 1]->label;
            lastAz = azimuths[copy.begin - 1] + copy.shiftDeg;
            lastEl = points[copy.begin - 1]->elevation;
        }
        for (size_t k = copy.begin; k < copy.end; ++k)
        {
            const HorizonPoint& point = *points[k];
            const double a = azimuths[k] + copy.shiftDeg;
            const double e = point.elevation;
            if (point.label != lastLabel)
            {
                if (m_view.IsDisc())
                {
                    if (!lastLabel.empty())
                        skyLabel(lastAz, lastEl, lastLabel);
                    if (!point.label.empty())
                        skyLabel(a, e, point.label);
                }
                else
                {
                    if (!lastLabel.empty())
                        chartLabel(lastAz, lastEl, lastLabel);
                    if (!point.label.empty())
                        chartLabel(a, e, point.label);
                }
            }
            lastLabel = point.label;
            lastAz = a;
            lastEl = e;
        }
    }
}
