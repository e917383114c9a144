#include "SkyView.h"

#include "MainFrameState.h"

#include <algorithm>
#include <cmath>

SkyView::SkyView(PlotPanel& canvas, const AzimuthWindow& window, double elLowerDeg, double elUpperDeg, bool disc)
    : m_canvas(canvas), m_window(window), m_elLowerDeg(elLowerDeg), m_elUpperDeg(elUpperDeg), m_disc(disc)
{
}

SkyView SkyView::FromSettings(PlotPanel& canvas, const PlotSettings& plot)
{
    double lower = plot.elBottom, upper = plot.elTop;
    if (!std::isfinite(lower) || !std::isfinite(upper) || lower == upper)
    {
        lower = 0.0;
        upper = 90.0;
    }
    return SkyView(canvas, AzimuthWindow::FromLimits(plot.azLeft, plot.azRight), lower, upper, plot.zenithView);
}

std::vector<double> SkyView::Shifts(double first, double last) const
{
    std::vector<double> shifts;
    if (!std::isfinite(first) || !std::isfinite(last))
        return shifts;
    const double lowest = std::ceil((m_window.left - last) / 360.0);
    const double highest = std::floor((m_window.right - first) / 360.0);
    for (double k = lowest; k <= highest; ++k)
        shifts.push_back(360.0 * k);
    return shifts;
}

std::vector<SkyView::Copy> SkyView::Copies(const std::vector<double>& azimuths) const
{
    std::vector<Copy> copies;
    if (azimuths.empty())
        return copies;
    if (m_disc)
    {
        copies.push_back({0.0, 0, azimuths.size()});
        return copies;
    }
    for (const double shift : Shifts(azimuths.front(), azimuths.back()))
    {
        // The points within a turn of the window, and the nearest point
        // beyond that at either end, found by halving: a copy costs the
        // points it shows, whatever the length of the run. What a copy
        // leaves out lies more than a turn outside the chart, so that the
        // copy's ends (a profile's closing edges) stay off the chart too.
        const double from = m_window.left - shift - 360.0, to = m_window.right - shift + 360.0;
        auto begin = std::lower_bound(azimuths.begin(), azimuths.end(), from);
        if (begin != azimuths.begin())
            --begin;
        auto end = std::upper_bound(begin, azimuths.end(), to);
        if (end != azimuths.end())
            ++end;
        copies.push_back({shift, static_cast<std::size_t>(begin - azimuths.begin()),
                          static_cast<std::size_t>(end - azimuths.begin())});
    }
    return copies;
}

double SkyView::OneTurn(double azimuth)
{
    double a = std::fmod(azimuth, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a; // -1e-17 + 360 rounds to 360
}

double SkyView::HalfTurn(double azimuth)
{
    return azimuth > 180.0 ? azimuth - 360.0 : azimuth;
}
