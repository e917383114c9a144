// Element-set parsing, model constants, sidereal time and epoch of Norad.
// The propagators are in NoradSGP4.cpp and NoradSDP4.cpp.
#include "Norad.h"

#include "AngleConstants.h"
#include "CivilDate.h"

#include <wx/longlong.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace
{
// The C locale, so that numbers always read with "." as the decimal point.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

std::string Narrow(const wxString& text)
{
    return std::string(text.ToAscii().data());
}

// strtod rules with "."; text without a number reads 0.
double ReadNumber(const wxString& text)
{
    const std::string s = Narrow(text);
    return strtod_l(s.c_str(), nullptr, CLocale());
}

// atoi rules.
int ReadInteger(const wxString& text)
{
    const std::string s = Narrow(text);
    return static_cast<int>(strtol_l(s.c_str(), nullptr, 10, CLocale()));
}

// A sign and digits with an implied leading decimal point: " 12345" reads
// 0.12345, "-11606" reads -0.11606.
double ReadMantissa(const wxString& field)
{
    wxString rest = field;
    rest.Trim(false);
    bool negative = false;
    if (rest.StartsWith("-"))
    {
        negative = true;
        rest.Remove(0, 1);
    }
    const double value = ReadNumber("0." + rest);
    return negative ? -value : value;
}

// 10^k formed exactly by repeated multiplication.
double PowerOfTen(int k)
{
    double p = 1.0;
    const int n = k < 0 ? -k : k;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return k < 0 ? 1.0 / p : p;
}

// The quotient rounded towards minus infinity (times before 1970 are
// negative counts).
long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeapYear(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// True when the epoch field names a day of a year: a two-digit year (57 to
// 99 in the 1900s, else the 2000s) and a day of that year from 1 to its last,
// with its fraction.
bool IsEpochOfAYear(double epoch)
{
    if (!std::isfinite(epoch) || epoch < 0.0 || epoch >= 100000.0)
        return false;
    const double yy = std::floor(epoch / 1000.0);
    const long long year = static_cast<long long>(yy < 57 ? 2000 + yy : 1900 + yy);
    const double day = std::floor(epoch - yy * 1000.0);
    return day >= 1.0 && day <= (IsLeapYear(year) ? 366.0 : 365.0);
}
} // namespace

Norad::Norad()
    : IDEEP(0), IBEXP(0), IEXP(0), XMO(0), XNODEO(0), OMEGAO(0), EO(0),
      XINCL(0), XNO(0), XNDT2O(0), XNDD6O(0), BSTAR(0), X(0), Y(0), Z(0),
      XDOT(0), YDOT(0), ZDOT(0), EPOCH(0), DS50(0)
{
    XJ2 = 0.001082616;
    XJ3 = -2.53881e-6;
    XJ4 = -1.65597e-6;
    XKE = 0.0743669161;
    XKMPER = 6378.135;
    XMNPDA = 1440.0;
    AE = 1.0;
    QO = 120.0;
    S0 = 78.0;
    CK2 = 0.5 * XJ2 * AE * AE;
    CK4 = -0.375 * XJ4 * AE * AE * AE * AE;
    const double base = (QO - S0) * AE / XKMPER;
    QOMS2T = base * base * base * base;
    S = AE + S0 / XKMPER;
    E6A = 1.0e-6;
    TOTHRD = 2.0 / 3.0;
    PI = angles::Pi;
    PIO2 = PI / 2.0;
    TWOPI = 2.0 * PI;
    X3PIO2 = 1.5 * PI;
    DE2RA = PI / 180.0;

    // The deep-space terms get their values in DeepInit; PREEP starts as a
    // value no epoch day equals, so that the first initialisation computes
    // the lunar geometry.
    DAY = XNODCE = ATIME = DELT = SAVTSN = 0;
    PREEP = std::numeric_limits<double>::quiet_NaN();
    STEP2 = 259200.0;
    STEPN = -720.0;
    STEPP = 720.0;
    SE = SI = SL = SH = SGH = EE2 = XI2 = XI3 = XL2 = XL3 = XL4 = XGH2 =
        XGH3 = XGH4 = XH2 = XH3 = E3 = 0;
    THGR = XNQ = SSE = SSI = SSL = SSH = SSG = 0;
    XLAMO = XLI = XNI = 0;
    D2201 = D2211 = D3210 = D3222 = D4410 = D4422 = D5220 = D5232 = D5421 =
        D5433 = 0;
    DEL1 = DEL2 = DEL3 = FASX2 = FASX4 = FASX6 = OMEGAQ = XFACT = 0;
    SE2 = SI2 = SL2 = SGH2 = SH2 = SE3 = SI3 = SL3 = SGH3 = SH3 = SL4 =
        SGH4 = 0;
    ZMOS = ZMOL = XQNCL = OMGDT = 0;
    IRESFL = ISYNFL = 0;
    valid = false;
    propagationFailed = false;

    AODP = XNODP = COSIO = SINIO = X3THM1 = X1MTH2 = X7THM1 = ETA = C1 = C4 =
        C5 = D2 = D3 = D4 = T2COF = T3COF = T4COF = T5COF = XMDOT = OMGDOT =
            XNODOT = XNODCF = OMGCOF = XMCOF = XLCOF = AYCOF = DELMO = SINMO =
                0;
    ISIMP = 0;
    EOSQ = BETAO = BETAO2 = THETA2 = SINOMO = COSOMO = 0;
    SINIQDIV = 1;
    ZCOSIL = ZSINIL = ZSINHL = ZCOSHL = ZCOSGL = ZSINGL = 0;
    PE = PINC = PL = PGH = PH = 0;
}

Norad::~Norad() = default;

bool Norad::SetTLE(TLEData tle)
{
    name = tle.name;
    line1 = tle.line1;
    line2 = tle.line2;
    valid = false;
    if (ParseTLE())
        valid = true;
    return valid;
}

bool Norad::CheckTLELine(wxString line)
{
    if (line.length() != 69)
        return false;
    int sum = 0;
    for (size_t i = 0; i < 68; ++i)
    {
        const wxUniChar c = line[i];
        if (c >= '0' && c <= '9')
            sum += static_cast<int>(c.GetValue() - '0');
        else if (c == '-')
            sum += 1;
    }
    const wxUniChar check = line[68];
    return check == wxUniChar('0' + sum % 10);
}

bool Norad::ParseTLE()
{
    if (line1.length() != 69 || line2.length() != 69)
        return false;
    if (line1[0] != '1' || line2[0] != '2')
        return false;
    if (line1.Mid(2, 5) != line2.Mid(2, 5))
        return false;
    if (!CheckTLELine(line1) || !CheckTLELine(line2))
        return false;
    // An epoch that is no day of a year (not a number, out of range, day 0)
    // makes the set invalid like a wrong check digit.
    const double epoch = ReadNumber(line1.Mid(18, 14));
    if (!IsEpochOfAYear(epoch))
        return false;

    // Columns below are 1-based as in the element-set format: Mid(c - 1, n).
    catalogueNumber = line1.Mid(2, 5);
    const wxString yearText = line1.Mid(9, 2);
    const int launchYear = ReadInteger(yearText);
    const wxString pieceText = line1.Mid(11, 6);
    EPOCH = epoch;
    const double ndot2 = ReadNumber(line1.Mid(33, 10));
    const double nddotMantissa = ReadMantissa(line1.Mid(44, 6));
    IEXP = ReadInteger(line1.Mid(50, 2));
    const double bstarMantissa = ReadMantissa(line1.Mid(53, 6));
    IBEXP = ReadInteger(line1.Mid(59, 2));

    XINCL = ReadNumber(line2.Mid(8, 8));
    XNODEO = ReadNumber(line2.Mid(17, 8));
    wxString ecc = line2.Mid(26, 7);
    ecc.Trim(false);
    EO = ReadNumber("0." + ecc);
    OMEGAO = ReadNumber(line2.Mid(34, 8));
    XMO = ReadNumber(line2.Mid(43, 8));
    XNO = ReadNumber(line2.Mid(52, 11));

    designation = wxString::Format(launchYear <= 50 ? "20%s-%s" : "19%s-%s",
                                   yearText, pieceText);
    designation.Trim(true);

    XNDT2O = ndot2;
    XNDD6O = nddotMantissa;
    BSTAR = bstarMantissa;
    ConvertElements();
    return true;
}

void Norad::ConvertElements()
{
    XMO *= DE2RA;
    XNODEO *= DE2RA;
    OMEGAO *= DE2RA;
    XINCL *= DE2RA;

    XNO = XNO * TWOPI / XMNPDA;
    XNDT2O = XNDT2O * TWOPI / (XMNPDA * XMNPDA);
    XNDD6O = XNDD6O * PowerOfTen(IEXP) * TWOPI / (XMNPDA * XMNPDA * XMNPDA);
    BSTAR = BSTAR * PowerOfTen(IBEXP) / AE;

    const double a1 = std::pow(XKE / XNO, TOTHRD);
    const double cosi = std::cos(XINCL);
    const double betaoSq = 1.0 - EO * EO;
    const double k = 1.5 * CK2 * (3.0 * cosi * cosi - 1.0) / (betaoSq * std::sqrt(betaoSq));
    const double del1 = k / (a1 * a1);
    const double a0 =
        a1 * (1.0 - del1 * (0.5 * TOTHRD +
                            del1 * (1.0 + 1.654320987654321 * del1)));
    const double del0 = k / (a0 * a0);
    const double xnodp = XNO / (1.0 + del0);
    IDEEP = (TWOPI / xnodp / XMNPDA >= 0.15625) ? 1 : 0;
}

double Norad::ThetaG(double epoch)
{
    // Truncations toward zero are done in floating point, so that no epoch
    // can overflow an integer.
    double jy = std::trunc((epoch + 2.0e-7) * 0.001);
    const double d = epoch - jy * 1000.0;
    if (jy < 57)
        jy += 100;
    const double n = std::trunc((jy >= 70) ? (jy - 69) / 4 : (jy - 72) / 4);
    DS50 = 7305.0 + 365.0 * (jy - 70) + n + d;
    const double theta = 1.72944494 + 6.3003880987 * DS50;
    const double i = std::trunc(theta / TWOPI);
    double result = theta - i * TWOPI;
    if (result < 0.0)
        result += TWOPI;
    return result;
}

bool Norad::GetEpochMicroseconds(long long& microseconds) const
{
    if (!IsEpochOfAYear(EPOCH))
        return false;
    const double yy = std::floor(EPOCH / 1000.0);
    const long long year =
        static_cast<long long>(yy < 57 ? 2000 + yy : 1900 + yy);
    const double dayFraction = EPOCH - yy * 1000.0;
    const double dayOfYear = std::floor(dayFraction);

    // The fraction is taken to the field's resolution of 1e-8 day (864 us)
    // first: the double holding EPOCH is a hair off what the field says
    // (".51875000" is 0.51874999999927): cut as it stands, 12:27:00.000
    // would read 12:26:59.999. Each step is a whole number of microseconds.
    const long long steps = std::llround((dayFraction - dayOfYear) * 1e8);
    const long long days =
        DaysFromCivil(year, 1, 1) + static_cast<long long>(dayOfYear) - 1;
    microseconds = days * 86400000000LL + steps * 864;
    return true;
}

wxDateTime Norad::GetEpoch() const
{
    long long us = 0;
    if (!GetEpochMicroseconds(us))
        return wxDateTime();
    return wxDateTime(wxLongLong(FloorDiv(us, 1000)));
}

double Norad::MinutesSinceEpoch(const wxDateTime& time) const
{
    long long us = 0;
    // Milliseconds beyond some 280,000 years from 1970 would not fit as
    // microseconds.
    const long long ms = time.IsValid() ? time.GetValue().GetValue() : 0;
    if (!time.IsValid() || ms > 9000000000000000LL || ms < -9000000000000000LL ||
        !GetEpochMicroseconds(us))
        return std::numeric_limits<double>::quiet_NaN();
    const long long offset = ms * 1000 - us;
    return static_cast<double>(offset) / 60e6;
}

wxDateTime Norad::TimeAfterEpoch(double minutes) const
{
    long long us = 0;
    // Beyond some 30,000 years either way the count of microseconds
    // would not fit.
    if (!(std::fabs(minutes) < 1.5e10) || !GetEpochMicroseconds(us))
        return wxDateTime();
    const long long instant = us + std::llround(minutes * 60e6);
    return wxDateTime(wxLongLong(FloorDiv(instant + 500, 1000)));
}

wxDateTime Norad::FirstWholeSecondOfEpoch() const
{
    long long us = 0;
    if (!GetEpochMicroseconds(us))
        return wxDateTime();
    // The ceiling of the count of seconds.
    return wxDateTime(wxLongLong(-FloorDiv(-us, 1000000) * 1000));
}

namespace
{
// The sine and cosine of an angle turned by turn, from its own sine and
// cosine (a unit vector).
void Turn(double sinx, double cosx, double turn, double& sine, double& cosine)
{
    // A small turn's sine and cosine by their series, whose next terms lie
    // below the last bit.
    double st = 0.0, ct = 0.0;
    if (std::fabs(turn) < 1e-2)
    {
        const double t2 = turn * turn;
        st = turn * (1.0 - t2 / 6.0 * (1.0 - t2 / 20.0 * (1.0 - t2 / 42.0)));
        ct = 1.0 - t2 / 2.0 * (1.0 - t2 / 12.0 * (1.0 - t2 / 30.0 * (1.0 - t2 / 56.0)));
    }
    else
    {
        st = std::sin(turn);
        ct = std::cos(turn);
    }
    sine = sinx * ct + cosx * st;
    cosine = cosx * ct - sinx * st;
}

// The quarter turns AcTan puts before the arc tangent of the ratio: none in
// the first quadrant (and for 0, 0), one or three on the vertical axis, two
// left of it and four in the fourth quadrant.
double QuarterTurns(double sinx, double cosx)
{
    if (cosx == 0.0)
        return sinx == 0.0 ? 0.0 : (sinx > 0.0 ? 1.0 : 3.0);
    if (cosx < 0.0)
        return 2.0;
    return sinx < 0.0 ? 4.0 : 0.0;
}
} // namespace

void Norad::TurnedSinCos(double sinx, double cosx, double turn, double& sine, double& cosine)
{
    // The direction of (cosx, sinx) is the angle's sine and cosine. AcTan
    // counts its quarter turns in the model's pi, a little short of the
    // true one: its angle is the direction's plus that shortfall once for
    // every two quarter turns, which the turn takes in.
    const double norm = std::sqrt(sinx * sinx + cosx * cosx);
    if (!(norm > 0.0) || !std::isfinite(norm))
    {
        const double angle = AcTan(sinx, cosx) + turn;
        sine = std::sin(angle);
        cosine = std::cos(angle);
        return;
    }
    const double shortfall = angles::Pi - angles::CirclePi;
    Turn(sinx / norm, cosx / norm, turn + 0.5 * QuarterTurns(sinx, cosx) * shortfall, sine, cosine);
}

double Norad::AcTan(double sinx, double cosx)
{
    const double quarters = QuarterTurns(sinx, cosx) * (angles::Pi / 2.0);
    return cosx == 0.0 ? quarters : quarters + std::atan(sinx / cosx);
}
