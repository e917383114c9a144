// Small numeric helpers shared by the canvas's source files.
#pragma once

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
