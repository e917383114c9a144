/*
 * Turns the entered left and right limits into the open azimuth spans of a chart, testing for a
 * full circle before laying out single turns.
 */
#include "AntennaLimits.h"

#include "AngleConstants.h"
#include "SkyView.h"

#include <cmath>

bool AntennaLimits::ReachesEveryAzimuth() const
{
    const double span = rightDeg - leftDeg;
    if (span >= 360.0 - angles::WholeTurnTolerance)
        return true; // a turn or more, whole or not (a 450-degree rotator)
    const double turns = std::round(span / 360.0);
    return turns != 0.0 && std::fabs(span - 360.0 * turns) <= angles::WholeTurnTolerance;
}

std::vector<AntennaLimits::Span> AntennaLimits::OpenSpans(const AzimuthWindow& window) const
{
    std::vector<Span> spans;
    if (leftDeg == rightDeg || ReachesEveryAzimuth())
    {
        spans.push_back({window.left, window.right});
        return spans;
    }
    if (!std::isfinite(leftDeg) || !std::isfinite(rightDeg))
        return spans;
    const double span = SkyView::OneTurn(rightDeg - leftDeg);
    // In a window from -180 to 180 a left limit of 170 stays at 170. The loop then starts two
    // turns lower, at -550, and goes on with -190 and 170.
    const double start = window.Place(leftDeg);
    // From a turn whose span ends left of the chart.
    for (double a = start - 360.0 * (std::ceil((start - window.left) / 360.0) + 1.0); a <= window.right; a += 360.0)
        spans.push_back({a, a + span});
    return spans;
}
