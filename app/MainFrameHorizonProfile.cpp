// The horizon profile: a filled area over the sky where terrain or
// buildings block it, and its labels, in either plot.
#include "MainFrame.h"

#include "PlotPanel.h"
#include "PlotText.h"
#include "ReportText.h"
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
                a = previous + PlotOneTurn(a - previous);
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

// The whole turns by which the running profile is shifted so that some of it
// lies in the window: one shift for each copy of the profile the chart shows.
std::vector<double> WindowShifts(const std::vector<double>& azimuths, const AzimuthWindow& window)
{
    std::vector<double> shifts;
    if (azimuths.empty() || !std::isfinite(azimuths.front()) || !std::isfinite(azimuths.back()))
        return shifts;
    const double lowest = std::ceil((window.left - azimuths.back()) / 360.0);
    const double highest = std::floor((window.right - azimuths.front()) / 360.0);
    for (double k = lowest; k <= highest; ++k)
        shifts.push_back(360.0 * k);
    return shifts;
}
} // namespace

void MainFrame::DrawHorizon()
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    const wxColour previous = p.SetPenColour(plot.colours[ColourForeground]);

    std::vector<wxPoint> polygon;
    auto add = [&](double azimuth, double elevation)
    {
        wxPoint q;
        p.ToPixel(azimuth, elevation, q.x, q.y);
        polygon.push_back(q);
    };
    const size_t n = horizon.size();
    bool build = n > 0;
    if (build && n > polygon.max_size())
    {
        wxLogError("Insufficient memory for %i horizon points.", static_cast<int>(std::min<size_t>(n, INT_MAX)));
        build = false;
    }
    if (build && plot.zenithView)
    {
        // Along the profile at one-degree steps of azimuth, then back along
        // the horizon: filled, this covers the sky below the profile. A
        // profile round the whole circle (one that stops a step short of it
        // runs on across the gap at one-degree steps too) returns once round
        // the horizon the other way (through its first point), one over part
        // of the circle along the horizon under its own span only.
        const RunningProfile profile = ProfileAsDrawn(horizon);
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
        const RunningProfile profile = ProfileAsDrawn(horizon);
        const std::vector<double>& azimuths = profile.azimuths;
        const std::vector<double>& elevations = profile.elevations;
        p.SetBrushColour(plot.colours[ColourHorizon]);
        polygon.reserve(azimuths.size() + 2);
        for (const double shift : WindowShifts(azimuths, ChartWindow()))
        {
            polygon.clear();
            p.MoveTo(azimuths.front() + shift, elevations.front());
            add(azimuths.front() + shift, 0.0);
            for (size_t k = 0; k < azimuths.size(); ++k)
            {
                p.LineTo(azimuths[k] + shift, elevations[k]);
                add(azimuths[k] + shift, elevations[k]);
            }
            add(azimuths.back() + shift, 0.0);
            p.DrawPolygon(polygon, wxODDEVEN_RULE);
        }
        polygon.clear();
    }
    p.SetBrushColour(plot.colours[ColourHorizon]);
    if (!polygon.empty())
        p.DrawPolygon(polygon, wxODDEVEN_RULE);
    p.SetPenColour(previous);
}

void MainFrame::DrawHorizonLabels()
{
    if (!plotPanel)
        return;
    PlotPanel& p = *plotPanel;
    p.SetFont(plot.fonts[plot.zenithView ? FontZenithHorizonLabels : FontHorizonLabels]);
    const wxColour previous = p.SetPenColour(plot.colours[ColourHorizonLabels]);
    p.m_textAngle = 900;
    PlotAlign(p, 0, 1);
    p.SetTextColour(StandardColours[16]);

    double azLeft = 0, azRight = 0, elLower = 0, elUpper = 0;
    ChartLimits(azLeft, azRight, elLower, elUpper);
    // In the sky disc each label reads from its point towards the zenith.
    auto skyLabel = [&](double azimuth, double elevation, const wxString& text)
    {
        const double a = PlotOneTurn(azimuth);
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
    // The azimuths of the points: in the sky disc as stored, on the chart
    // once for every turn at which the profile reaches into the window.
    std::vector<std::vector<double>> walks;
    if (plot.zenithView)
    {
        std::vector<double>& azimuths = walks.emplace_back();
        for (const HorizonPoint& point : horizon)
            azimuths.push_back(point.azimuth);
    }
    else
    {
        const std::vector<double> running = RunningAzimuths(horizon);
        for (const double shift : WindowShifts(running, ChartWindow()))
        {
            std::vector<double>& azimuths = walks.emplace_back();
            for (const double a : running)
                azimuths.push_back(a + shift);
        }
    }
    // A run of points with one label is labelled at its first point and,
    // when another label follows, at its last point too.
    for (const std::vector<double>& azimuths : walks)
    {
        wxString lastLabel;
        double lastAz = 0.0, lastEl = 0.0;
        auto az = azimuths.begin();
        for (const HorizonPoint& point : horizon)
        {
            const double a = *az++;
            const double e = point.elevation;
            if (point.label != lastLabel)
            {
                if (plot.zenithView)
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
    p.SetPenColour(previous);
    p.SetTextColour(wxNullColour);
}
