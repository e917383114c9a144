// The program's angle constants, each value named once.
//
// The orbit code works with pi cut to 3.14159265358979; the look angles, the
// geodesy, the number formatting and the plots take their degree factors
// from the same value, so that their results agree with the propagator's.
// The magnetic model keeps its own shorter pi, and the geodesy one degree
// factor of its own for the results of its arc sines. Circles drawn on the
// plots use the full double-precision pi.
#pragma once

namespace angles
{
constexpr double Pi = 3.14159265358979;
constexpr double HalfPi = Pi / 2.0;
constexpr double TwoPi = 2.0 * Pi;
constexpr double DegToRad = Pi / 180.0;
constexpr double RadToDeg = 180.0 / Pi;

constexpr double MagneticPi = 3.14159265359;
constexpr double MagneticDegToRad = MagneticPi / 180.0;

constexpr double AsinRadToDeg = 57.2957795130823;

constexpr double CirclePi = 3.14159265358979323846;

// Degrees: antenna azimuth limits this close to a whole number of turns
// apart, or to a turn apart or more, let the antenna turn all the way round.
constexpr double WholeTurnTolerance = 1e-9;
} // namespace angles
