/*
 * Checks and stores the chart's azimuth range, then finds where an azimuth falls in it; Places
 * steps up from Place by the turns that ExtraTurns counts.
 */
#include "AzimuthWindow.h"

#include "NumberFormat.h"

#include <cmath>

AzimuthWindow AzimuthWindow::FromLimits(double left, double right)
{
    AzimuthWindow window;
    if (!std::isfinite(left) || !std::isfinite(right) || left == right)
        return window;
    bool raised = false;
    if (right < left)
    {
        right += 360.0;
        raised = true;
    }
    if (right <= left || right - left > 720.0)
        return window;
    window.left = left;
    window.right = right;
    window.raised = raised;
    return window;
}

double AzimuthWindow::Place(double azimuth) const
{
    if (!std::isfinite(azimuth))
        return azimuth;
    // In a window from 170 to 190, azimuth -175 is raised by ceil(345 / 360) = 1 turn to 185.
    const double above = azimuth + 360.0 * std::ceil((left - azimuth) / 360.0); // the lowest place >= left
    if (above <= right)
        return above;
    const double below = above - 360.0;
    // A tie goes above: in that window azimuth 0 becomes 360, not 0.
    return (above - right <= left - below) ? above : below;
}

std::vector<double> AzimuthWindow::Places(double azimuth) const
{
    std::vector<double> places;
    const double first = Place(azimuth);
    for (int turn = 0; turn <= ExtraTurns(); ++turn)
    {
        const double a = first + 360.0 * turn;
        // Place may answer outside the window, and the topmost turn may pass its right end.
        if (left <= a && a <= right)
            places.push_back(a);
    }
    return places;
}

int AzimuthWindow::ExtraTurns() const
{
    const double turns = std::floor((right - left) / 360.0);
    return turns > 0.0 ? static_cast<int>(turns) : 0;
}

wxString AzimuthWindow::AxisNumber(double value) const
{
    return FormatNumber(raised && value > 180.0 ? value - 360.0 : value, 3);
}
