/*
 * Computes the direction and strength of the Earth's magnetic field at a place and time from a
 * built-in table of spherical harmonic coefficients. E0000 with entry 0 parses the table, scales
 * it and clears the cache; entry 1 then evaluates the series and turns the sums into declination,
 * inclination, total intensity and grid variation. The constructor makes the entry 0 call, so an
 * object is ready for entry 1 at once. Coefficients and cached terms lie in one static state
 * shared by all objects, so a new object resets it for the others too, and calls must not overlap.
 */
#include "MagneticDeclination.h"

#include "AngleConstants.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/log.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

// clang-format off
const wxString WMMCofLines[100] = {
    "    2020.0            WMM-2020        12/10/2019",
    "  1  0  -29404.5       0.0        6.7        0.0",
    "  1  1   -1450.7    4652.9        7.7      -25.1",
    "  2  0   -2500.0       0.0      -11.5        0.0",
    "  2  1    2982.0   -2991.6       -7.1      -30.2",
    "  2  2    1676.8    -734.8       -2.2      -23.9",
    "  3  0    1363.9       0.0        2.8        0.0",
    "  3  1   -2381.0     -82.2       -6.2        5.7",
    "  3  2    1236.2     241.8        3.4       -1.0",
    "  3  3     525.7    -542.9      -12.2        1.1",
    "  4  0     903.1       0.0       -1.1        0.0",
    "  4  1     809.4     282.0       -1.6        0.2",
    "  4  2      86.2    -158.4       -6.0        6.9",
    "  4  3    -309.4     199.8        5.4        3.7",
    "  4  4      47.9    -350.1       -5.5       -5.6",
    "  5  0    -234.4       0.0       -0.3        0.0",
    "  5  1     363.1      47.7        0.6        0.1",
    "  5  2     187.8     208.4       -0.7        2.5",
    "  5  3    -140.7    -121.3        0.1       -0.9",
    "  5  4    -151.2      32.2        1.2        3.0",
    "  5  5      13.7      99.1        1.0        0.5",
    "  6  0      65.9       0.0       -0.6        0.0",
    "  6  1      65.6     -19.1       -0.4        0.1",
    "  6  2      73.0      25.0        0.5       -1.8",
    "  6  3    -121.5      52.7        1.4       -1.4",
    "  6  4     -36.2     -64.4       -1.4        0.9",
    "  6  5      13.5       9.0       -0.0        0.1",
    "  6  6     -64.7      68.1        0.8        1.0",
    "  7  0      80.6       0.0       -0.1        0.0",
    "  7  1     -76.8     -51.4       -0.3        0.5",
    "  7  2      -8.3     -16.8       -0.1        0.6",
    "  7  3      56.5       2.3        0.7       -0.7",
    "  7  4      15.8      23.5        0.2       -0.2",
    "  7  5       6.4      -2.2       -0.5       -1.2",
    "  7  6      -7.2     -27.2       -0.8        0.2",
    "  7  7       9.8      -1.9        1.0        0.3",
    "  8  0      23.6       0.0       -0.1        0.0",
    "  8  1       9.8       8.4        0.1       -0.3",
    "  8  2     -17.5     -15.3       -0.1        0.7",
    "  8  3      -0.4      12.8        0.5       -0.2",
    "  8  4     -21.1     -11.8       -0.1        0.5",
    "  8  5      15.3      14.9        0.4       -0.3",
    "  8  6      13.7       3.6        0.5       -0.5",
    "  8  7     -16.5      -6.9        0.0        0.4",
    "  8  8      -0.3       2.8        0.4        0.1",
    "  9  0       5.0       0.0       -0.1        0.0",
    "  9  1       8.2     -23.3       -0.2       -0.3",
    "  9  2       2.9      11.1       -0.0        0.2",
    "  9  3      -1.4       9.8        0.4       -0.4",
    "  9  4      -1.1      -5.1       -0.3        0.4",
    "  9  5     -13.3      -6.2       -0.0        0.1",
    "  9  6       1.1       7.8        0.3       -0.0",
    "  9  7       8.9       0.4       -0.0       -0.2",
    "  9  8      -9.3      -1.5       -0.0        0.5",
    "  9  9     -11.9       9.7       -0.4        0.2",
    " 10  0      -1.9       0.0        0.0        0.0",
    " 10  1      -6.2       3.4       -0.0       -0.0",
    " 10  2      -0.1      -0.2       -0.0        0.1",
    " 10  3       1.7       3.5        0.2       -0.3",
    " 10  4      -0.9       4.8       -0.1        0.1",
    " 10  5       0.6      -8.6       -0.2       -0.2",
    " 10  6      -0.9      -0.1       -0.0        0.1",
    " 10  7       1.9      -4.2       -0.1       -0.0",
    " 10  8       1.4      -3.4       -0.2       -0.1",
    " 10  9      -2.4      -0.1       -0.1        0.2",
    " 10 10      -3.9      -8.8       -0.0       -0.0",
    " 11  0       3.0       0.0       -0.0        0.0",
    " 11  1      -1.4      -0.0       -0.1       -0.0",
    " 11  2      -2.5       2.6       -0.0        0.1",
    " 11  3       2.4      -0.5        0.0        0.0",
    " 11  4      -0.9      -0.4       -0.0        0.2",
    " 11  5       0.3       0.6       -0.1       -0.0",
    " 11  6      -0.7      -0.2        0.0        0.0",
    " 11  7      -0.1      -1.7       -0.0        0.1",
    " 11  8       1.4      -1.6       -0.1       -0.0",
    " 11  9      -0.6      -3.0       -0.1       -0.1",
    " 11 10       0.2      -2.0       -0.1        0.0",
    " 11 11       3.1      -2.6       -0.1       -0.0",
    " 12  0      -2.0       0.0        0.0        0.0",
    " 12  1      -0.1      -1.2       -0.0       -0.0",
    " 12  2       0.5       0.5       -0.0        0.0",
    " 12  3       1.3       1.3        0.0       -0.1",
    " 12  4      -1.2      -1.8       -0.0        0.1",
    " 12  5       0.7       0.1       -0.0       -0.0",
    " 12  6       0.3       0.7        0.0        0.0",
    " 12  7       0.5      -0.1       -0.0       -0.0",
    " 12  8      -0.2       0.6        0.0        0.1",
    " 12  9      -0.5       0.2       -0.0       -0.0",
    " 12 10       0.1      -0.9       -0.0       -0.0",
    " 12 11      -1.1      -0.0       -0.0        0.0",
    " 12 12      -0.3       0.5       -0.1       -0.1",
    "999999999999999999999999999999999999999999999999",
    "999999999999999999999999999999999999999999999999",
    "", "", "", "", "", "", "",
};
// clang-format on

namespace
{
constexpr int MaxOrder = 12;
constexpr int Size = MaxOrder + 1;

// The routine's own pi and degree factor.
constexpr double ModelDegToRad = angles::MagneticDegToRad;

// Earth constants of the routine, kept at their single-precision values.
constexpr double EarthA = static_cast<double>(6378.137f);
// The f suffix rounds each constant before it is widened, 6378.137 to about 6378.1372 for
// instance, so dropping it would shift the results slightly.
constexpr double EarthB = static_cast<double>(6356.7523142f);
constexpr double EarthRe = static_cast<double>(6371.2f);
constexpr double A2 = EarthA * EarthA;
constexpr double B2 = EarthB * EarthB;
constexpr double C2 = A2 - B2;
constexpr double A4 = A2 * A2;
constexpr double B4 = B2 * B2;
constexpr double C4 = A4 - B4;

// Process-wide state of the model routine.
struct ModelState
{
    int maxord = MaxOrder;
    double epoch = 0;
    // Gauss coefficients: g at [m][n], h at [n][m-1]; cd holds the secular
    // variation, tc the time-adjusted values.
    double c[Size][Size] = {};
    double cd[Size][Size] = {};
    double tc[Size][Size] = {};
    double snorm[Size][Size] = {};
    double k[Size][Size] = {};
    double p[Size][Size] = {};  // unnormalised Legendre functions [m][n]
    double dp[Size][Size] = {}; // and their derivatives
    double sp[Size] = {};
    double cp[Size] = {};
    double fn[Size] = {};
    double fm[Size] = {};
    double pp[Size] = {};
    // Cache of the last inputs and the spherical position derived from them.
    double otime = -1000, oalt = -1000, olat = -1000, olon = -1000;
    // Cosine and sine of the colatitude, distance from the Earth's centre in km, and cosine and
    // sine of the turn from spherical to geodetic axes.
    double ct = 0, st = 0, r = 1, ca = 0, sa = 0;
};

ModelState& State()
{
    static ModelState state;
    return state;
}

// Reads white-space separated numbers with "." as the decimal point,
// whatever the C library's locale.
class NumberScanner
{
public:
    // Keeps pointers into text, not a copy, so the string must outlive the scanner; the callers
    // pass a named local.
    explicit NumberScanner(const std::string& text) : m_pos(text.data()), m_end(text.data() + text.size()) {}

    // std::from_chars skips no blanks and takes no leading plus sign, so both are passed over
    // first. On failure value keeps what it held.
    template <typename T> bool Read(T& value)
    {
        SkipBlanks();
        if (m_pos < m_end && *m_pos == '+')
            ++m_pos;
        const auto result = std::from_chars(m_pos, m_end, value);
        if (result.ec != std::errc())
            return false;
        m_pos = result.ptr;
        return true;
    }

    std::string ReadWord()
    {
        SkipBlanks();
        const char* start = m_pos;
        while (m_pos < m_end && !IsBlank(*m_pos))
            ++m_pos;
        return std::string(start, m_pos);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipBlanks()
    {
        while (m_pos < m_end && IsBlank(*m_pos))
            ++m_pos;
    }

    const char* m_pos;
    const char* m_end;
};

// Takes the first two fields of the header row, 2020.0 and WMM-2020, and leaves the date unread.
// If no number can be read, epoch is 0 and the name is empty.
void ReadHeader(double& epoch, std::string& modelName)
{
    const std::string header = WMMCofLines[0].utf8_string();
    NumberScanner scan(header);
    epoch = 0;
    if (scan.Read(epoch))
        modelName = scan.ReadWord();
    else
        modelName.clear();
}

// Ending the main loop is queued with CallAfter, so this returns and Initialise goes on with the
// next record; without an application object only the log entry is made.
void ReportCorruptRecord()
{
    wxLogError("Corrupt record in model file WMM.COF.");
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->CallAfter([app] { app->ExitMainLoop(); });
}

// The order matters: the state is reset, the table is read, and then each coefficient is scaled in
// place exactly once. Scaling again without reading again would apply the factors twice.
void Initialise(int maxDegree)
{
    ModelState& s = State();
    s = ModelState();
    s.maxord = std::clamp(maxDegree, 1, MaxOrder);
    s.sp[0] = 0.0;
    s.cp[0] = s.p[0][0] = s.pp[0] = 1.0;
    s.dp[0][0] = 0.0;

    std::string modelName;
    ReadHeader(s.epoch, modelName);

    for (size_t line = 1; line < sizeof WMMCofLines / sizeof WMMCofLines[0]; ++line)
    {
        const std::string record = WMMCofLines[line].utf8_string();
        if (record.compare(0, 4, "9999") == 0)
            break;
        NumberScanner scan(record);
        int n = 0, m = 0;
        double g = 0, h = 0, gDot = 0, hDot = 0;
        if (!(scan.Read(n) && scan.Read(m) && scan.Read(g) && scan.Read(h) && scan.Read(gDot) &&
              scan.Read(hDot)))
            break; // past the end of the table
        // Rows are sorted by degree, so the first one beyond maxord ends the reading: with maxord
        // 5 that is row 6 0.
        if (n > s.maxord)
            break;
        if (m > n || m < 0 || n < 1)
        {
            ReportCorruptRecord();
            continue;
        }
        s.c[m][n] = g;
        s.cd[m][n] = gDot;
        if (m != 0)
        {
            // g fills the triangle m <= n and h the one below it, so both share one array: row 2 1
            // puts 2982.0 in c[1][2] and -2991.6 in c[2][0]. Order 0 has no h.
            s.c[n][m - 1] = h;
            s.cd[n][m - 1] = hDot;
        }
    }

    // Schmidt semi-normalised coefficients to unnormalised ones.
    s.snorm[0][0] = 1.0;
    for (int n = 1; n <= s.maxord; ++n)
    {
        s.snorm[0][n] = s.snorm[0][n - 1] * static_cast<double>(2 * n - 1) / static_cast<double>(n);
        int j = 2;
        for (int m = 0; m <= n; ++m)
        {
            // Factor of the three-term recursion in Synthesise: for n = 2, m = 0 it is 1 / 3,
            // which makes p[0][2] equal ct * ct - 1 / 3.
            s.k[m][n] = static_cast<double>((n - 1) * (n - 1) - m * m) / static_cast<double>((2 * n - 1) * (2 * n - 3));
            if (m > 0)
            {
                // j is 2 for m = 1 alone; the doubling reaches higher orders through the running
                // product. For n = 2, m = 1 this is 2 * 2 / 3, so snorm[1][2] is 1.5 * 1.1547 =
                // 1.7321.
                const double flnmj = static_cast<double>((n - m + 1) * j) / static_cast<double>(n + m);
                s.snorm[m][n] = s.snorm[m - 1][n] * std::sqrt(flnmj);
                j = 1;
                s.c[n][m - 1] *= s.snorm[m][n];
                s.cd[n][m - 1] *= s.snorm[m][n];
            }
            s.c[m][n] *= s.snorm[m][n];
            s.cd[m][n] *= s.snorm[m][n];
        }
        s.fn[n] = static_cast<double>(n + 1);
        s.fm[n] = static_cast<double>(n);
    }
    s.k[1][1] = 0.0;
    // No usable year, latitude or longitude equals -1000, so the next Synthesise call works out
    // every cached term.
    s.otime = s.oalt = s.olat = s.olon = -1000.0;
}

// Sums the series for one point, with alt in km, glat and glon in degrees and time in decimal
// years; angles come back in degrees and ti in nanotesla. Initialise must have run before. Terms
// whose inputs are unchanged are reused from the last call.
void Synthesise(double alt, double glat, double glon, double time, double& dec, double& dip, double& ti,
                double& gv)
{
    ModelState& s = State();
    const double dt = time - s.epoch;
    const double rlon = glon * ModelDegToRad;
    const double rlat = glat * ModelDegToRad;
    const double srlon = std::sin(rlon), crlon = std::cos(rlon);
    const double srlat = std::sin(rlat), crlat = std::cos(rlat);
    const double srlat2 = srlat * srlat, crlat2 = crlat * crlat;
    s.sp[1] = srlon;
    s.cp[1] = crlon;

    // The Legendre terms do not depend on longitude, so a move along a parallel at the same
    // altitude reuses them.
    const bool positionChanged = alt != s.oalt || glat != s.olat;
    if (positionChanged)
    {
        // Geodetic to spherical coordinates.
        const double q = std::sqrt(A2 - C2 * srlat2);
        const double q1 = alt * q;
        const double q2 = ((q1 + A2) / (q1 + B2)) * ((q1 + A2) / (q1 + B2));
        // At the equator and altitude 0, q and r equal EarthA, ct is 0, st is 1, ca is 1 and sa is
        // 0, so both sets of axes agree there.
        s.ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        s.st = std::sqrt(1.0 - s.ct * s.ct);
        const double r2 = alt * alt + 2.0 * q1 + (A4 - C4 * srlat2) / (q * q);
        s.r = std::sqrt(r2);
        const double d = std::sqrt(A2 * crlat2 + B2 * srlat2);
        s.ca = (alt + d) / s.r;
        s.sa = C2 * crlat * srlat / (s.r * d);
    }
    if (glon != s.olon)
    {
        for (int m = 2; m <= s.maxord; ++m)
        {
            // Sine and cosine of m times the longitude by the addition formulas, from orders 1 and
            // m - 1, so m must rise.
            s.sp[m] = s.sp[1] * s.cp[m - 1] + s.cp[1] * s.sp[m - 1];
            s.cp[m] = s.cp[1] * s.cp[m - 1] - s.sp[1] * s.sp[m - 1];
        }
    }
    const bool timeChanged = time != s.otime;
    const double ct = s.ct, st = s.st;
    const double aor = EarthRe / s.r;
    double ar = aor * aor;
    double br = 0, bt = 0, bp = 0, bpp = 0;
    for (int n = 1; n <= s.maxord; ++n)
    {
        // ar is EarthRe / r to the power n + 2: it starts squared and reaches the cube at n = 1.
        ar *= aor;
        for (int m = 0; m <= n; ++m)
        {
            if (positionChanged)
            {
                if (n == m)
                {
                    s.p[m][n] = st * s.p[m - 1][n - 1];
                    s.dp[m][n] = st * s.dp[m - 1][n - 1] + ct * s.p[m - 1][n - 1];
                }
                else if (n == 1 && m == 0)
                {
                    s.p[m][n] = ct * s.p[m][n - 1];
                    s.dp[m][n] = ct * s.dp[m][n - 1] - st * s.p[m][n - 1];
                }
                else if (n > 1)
                {
                    // For m = n - 1 the entry two degrees back lies below the diagonal, where
                    // there is no function, so it counts as zero: p[2][1] when n = 3.
                    if (m > n - 2)
                    {
                        s.p[m][n - 2] = 0.0;
                        s.dp[m][n - 2] = 0.0;
                    }
                    s.p[m][n] = ct * s.p[m][n - 1] - s.k[m][n] * s.p[m][n - 2];
                    s.dp[m][n] = ct * s.dp[m][n - 1] - st * s.p[m][n - 1] - s.k[m][n] * s.dp[m][n - 2];
                }
            }
            if (timeChanged)
            {
                // Carries each coefficient dt years on from the epoch: at 2025.0 the first g is
                // -29404.5 + 5 * 6.7 = -29371.0.
                s.tc[m][n] = s.c[m][n] + dt * s.cd[m][n];
                if (m != 0)
                    s.tc[n][m - 1] = s.c[n][m - 1] + dt * s.cd[n][m - 1];
            }
            const double par = ar * s.p[m][n];
            double temp1, temp2;
            if (m == 0)
            {
                temp1 = s.tc[m][n] * s.cp[m];
                temp2 = s.tc[m][n] * s.sp[m];
            }
            else
            {
                temp1 = s.tc[m][n] * s.cp[m] + s.tc[n][m - 1] * s.sp[m];
                temp2 = s.tc[m][n] * s.sp[m] - s.tc[n][m - 1] * s.cp[m];
            }
            // bt gathers the southward part of the field, bp the eastward and br the outward one.
            bt -= ar * temp1 * s.dp[m][n];
            bp += s.fm[m] * temp2 * par;
            br += s.fn[n] * temp1 * par;
            // At a geographic pole the east component needs its own series.
            if (st == 0.0 && m == 1)
            {
                // pp[n] stands for p[1][n] / st: pp[1] is 1 and pp[2] is ct. Higher orders keep a
                // factor st after that division, so they add nothing at a pole.
                if (n == 1)
                    s.pp[n] = s.pp[n - 1];
                else
                    s.pp[n] = ct * s.pp[n - 1] - s.k[m][n] * s.pp[n - 2];
                bpp += s.fm[m] * temp2 * ar * s.pp[n];
            }
        }
    }
    // At a pole the division would be 0 / 0, so the separate sum takes its place.
    if (st == 0.0)
        bp = bpp;
    else
        bp /= st;

    // Spherical to geodetic components.
    const double bx = -bt * s.ca - br * s.sa;
    const double by = bp;
    const double bz = bt * s.sa - br * s.ca;

    const double bh = std::sqrt(bx * bx + by * by);
    ti = std::sqrt(bh * bh + bz * bz);
    // atan2 keeps the quadrant, so declination runs from -180 to 180 with east positive; dip is
    // positive where the field points down.
    dec = std::atan2(by, bx) / ModelDegToRad;
    dip = std::atan2(bz, bh) / ModelDegToRad;

    // Between 55 degrees south and 55 north gv stays at -999, which callers must not take for an
    // angle.
    gv = -999.0;
    if (std::fabs(glat) >= 55.0)
    {
        if (glat > 0.0 && glon >= 0.0)
            gv = dec - glon;
        if (glat > 0.0 && glon < 0.0)
            gv = dec + std::fabs(glon);
        if (glat < 0.0 && glon >= 0.0)
            gv = dec + glon;
        if (glat < 0.0 && glon < 0.0)
            gv = dec - std::fabs(glon);
        // One turn is enough for longitudes within 180 degrees: dec 30 at longitude -170 in the
        // north gives 200 and then -160.
        if (gv > 180.0)
            gv -= 360.0;
        if (gv < -180.0)
            gv += 360.0;
    }

    // Saved last, because the comparisons above need the inputs of the previous call.
    s.otime = time;
    s.oalt = alt;
    s.olat = glat;
    s.olon = glon;
}
} // namespace

CMagneticDeclination::CMagneticDeclination()
{
    double unused[4];
    E0000(0, MaxOrder, 0, 0, 0, 0, unused[0], unused[1], unused[2], unused[3]);
}

CMagneticDeclination::~CMagneticDeclination() = default;

// Entry 0 uses maxDegree alone and leaves the outputs as they were; entry 1 ignores maxDegree. Any
// other entry does nothing.
void CMagneticDeclination::E0000(int entry, int maxDegree, double altitudeKm, double latitude, double longitude,
                                 double time, double& declination, double& inclination, double& totalIntensity,
                                 double& gridVariation)
{
    if (entry == 0)
        Initialise(maxDegree);
    else if (entry == 1)
        Synthesise(altitudeKm, latitude, longitude, time, declination, inclination, totalIntensity,
                   gridVariation);
}

// A whole year without a fraction for the date, capped so that the model is carried at most 5
// years past its epoch: 2023 stays 2023 and 2031 becomes 2025. Years before the epoch are not
// raised.
double CurrentModelYear()
{
    const int year = wxDateTime::Now().GetYear();
    return static_cast<double>(std::min(year, 2025));
}

// Parses the header row anew and drops the epoch, so it needs no Initialise and leaves the shared
// state alone.
wxString GetModelName()
{
    double epoch;
    std::string name;
    ReadHeader(epoch, name);
    return wxString(name);
}
