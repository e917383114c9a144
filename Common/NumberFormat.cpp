#include "NumberFormat.h"

#include "AngleConstants.h"
#include "StandardColours.h"

#include <charconv>
#include <cmath>

namespace
{
const double kPi = angles::Pi;
const double kPiOver2 = angles::HalfPi;
const double kTwoPi = angles::TwoPi;

// Text of value with the given digits after the point, in fixed or exponent
// form; "." whatever the locale (the printf forms "%.*f" and "%.*e").
wxString FormatPlain(double value, int decimals, std::chars_format form)
{
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof(buffer), value, form, decimals);
    if (r.ec != std::errc())
        return wxString();
    return wxString::FromAscii(buffer, r.ptr - buffer);
}
} // namespace

double ArcTan2(double y, double x)
{
    if (x != 0.0)
    {
        double angle = std::atan(y / x);
        if (x < 0.0)
            angle += kPi;
        else if (y < 0.0)
            angle += kTwoPi;
        return angle;
    }
    if (y > 0.0)
        return kPiOver2;
    if (y < 0.0)
        return 3.0 * kPiOver2;
    return 0.0;
}

double RoundTo(double value, int places)
{
    double scale = 1.0;
    for (int i = 0; i < std::abs(places); ++i)
        scale *= 10.0;
    if (places < 0)
        scale = 1.0 / scale;
    const double y = value * scale;
    const double f = std::floor(y);
    // f is whole already; adding in double keeps values beyond 32 bits sane.
    return (f + (y - f >= 0.5 ? 1.0 : 0.0)) / scale;
}

wxString FormatNumber(double value, int decimals)
{
    if (value == 0.0)
        return "0";
    if (decimals < 1)
        decimals = 1;
    const double magnitude = std::fabs(value);
    if (magnitude < 0.001 || magnitude > 10000000.0)
        return FormatPlain(value, decimals, std::chars_format::scientific);

    wxString text = FormatPlain(value, decimals, std::chars_format::fixed);
    if (text.Find('.') == wxNOT_FOUND)
        return text; // not a number
    while (text.EndsWith("0"))
        text.RemoveLast();
    if (text.EndsWith("."))
        text.RemoveLast();
    return text;
}

void SplitDMS(double angle, double& degrees, double& minutes, double& seconds)
{
    const double a = std::fabs(angle);
    degrees = std::floor(a);
    minutes = std::floor((a - degrees) * 60.0);
    seconds = RoundTo(((a - degrees) * 60.0 - minutes) * 60.0, 3);
    if (seconds >= 60.0)
    {
        seconds = 0.0;
        minutes += 1.0;
        if (minutes >= 60.0)
        {
            minutes = 0.0;
            degrees += 1.0;
        }
    }
}

wxString FormatDMS(double angle, bool latitude)
{
    double d, m, seconds;
    SplitDMS(angle, d, m, seconds);
    const bool positive = angle >= 0.0; // -0.0 counts as positive
    wxString letter;
    if (latitude)
        letter = positive ? "N" : "S";
    else
        letter = positive ? "E" : "W";
    // The whole degrees and minutes as numbers without decimals: no angle
    // can overflow an integer.
    const auto whole = [](double value) { return FormatPlain(value, 0, std::chars_format::fixed); };
    return wxString::Format("%s%s %s' %s\" %s", whole(d), DegreeSign, whole(m), FormatNumber(seconds, 3),
                            letter);
}
