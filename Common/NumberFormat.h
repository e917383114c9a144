// Number and angle texts used by every table, plot label and report, and the
// two numeric helpers they rest on. The texts always use "." as the decimal
// point, whatever the user's locale.
#pragma once

#include <wx/string.h>

// Angle of the vector (x, y) in radians, in [0, 2*pi); y (the sine side) comes
// first. Uses pi cut to 3.14159265358979, like the rest of the orbit code.
double ArcTan2(double y, double x);

// value rounded to places decimal places (negative places round to tens,
// hundreds, ...); half-way values go towards plus infinity (-2.5 -> -2).
// |value * 10^places| must stay below 2^31.
double RoundTo(double value, int places);

// The value with decimals (1 or more) digits after the point, trailing zeros
// and a trailing point removed ("12.5", "12", "-3.25"); exponent form
// ("5.000e-04", "1.000e+07") when |value| < 0.001 or |value| > 10,000,000;
// "0" for zero.
wxString FormatNumber(double value, int decimals);

// Whole degrees, whole minutes and seconds (rounded to three decimals, never
// 60: a rounded 60 is carried) of the magnitude of an angle.
void SplitDMS(double angle, double& degrees, double& minutes, double& seconds);

// Degrees, minutes and seconds of a latitude (latitude true: N/S) or a
// longitude (E/W), for example 33° 52' 3" S. Seconds to three decimals,
// never 60.
wxString FormatDMS(double angle, bool latitude);
