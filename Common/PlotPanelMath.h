// Small numeric helpers shared by the canvas's source files.
#pragma once

#include "AngleConstants.h"

#include <algorithm>
#include <cmath>

namespace plotmath
{
// Upper bound of every tick, grid, ring and label loop, so that a huge span
// or a tiny step cannot hang the program.
constexpr int kMaxSteps = 10000;
// Pixel coordinates are kept well inside the int range (and the drawing
// back end's): far-away points are drawn at a far-away pixel.
constexpr double kPixelLimit = 1.0e8;

// Half-up rounding: floor(v), plus one when the fraction is at least 0.5
// (2.5 gives 3, -2.5 gives -2).
inline double RoundHalfUp(double v)
{
    const double f = std::floor(v);
    return (v - f >= 0.5) ? f + 1.0 : f;
}

// RoundHalfUp as a pixel coordinate; 0 for a value that is no number.
inline int RoundPixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(RoundHalfUp(v), -kPixelLimit, kPixelLimit));
}

// The cosine and sine of an angle in degrees, from a table for the whole
// degrees of a turn either way (the rings, ticks and spokes of a polar
// grid, an azimuth profile), as the same calls give them for any other.
class WholeDegrees
{
public:
    static void CosSin(double degrees, double& cosine, double& sine)
    {
        if (std::fabs(degrees) < kTurn)
        {
            const int whole = static_cast<int>(degrees);
            if (whole == degrees)
            {
                static const WholeDegrees table;
                cosine = table.m_cos[whole + kTurn - 1];
                sine = table.m_sin[whole + kTurn - 1];
                return;
            }
        }
        Compute(degrees, cosine, sine);
    }

private:
    static constexpr int kTurn = 360;
    static void Compute(double degrees, double& cosine, double& sine)
    {
        const double theta = degrees * angles::DegToRad;
        cosine = std::cos(theta);
        sine = std::sin(theta);
    }
    WholeDegrees()
    {
        for (int k = 1 - kTurn; k < kTurn; ++k)
            Compute(k, m_cos[k + kTurn - 1], m_sin[k + kTurn - 1]);
    }
    double m_cos[2 * kTurn - 1];
    double m_sin[2 * kTurn - 1];
};

inline bool StepUsable(double step)
{
    return std::isfinite(step) && step > 0;
}

// Calls visit(t) for t = from, from + step, ... (repeated addition) while
// more(t) holds after each step; the first value is always visited, and at
// most kMaxSteps values are.
template <class More, class Visit> void Walk(double from, double step, More more, Visit visit)
{
    double t = from;
    for (int k = 0; k < kMaxSteps; ++k)
    {
        visit(t);
        if (!StepUsable(step))
            return;
        t += step;
        if (!more(t))
            return;
    }
}
} // namespace plotmath
