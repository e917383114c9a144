// The SDP4 deep-space model of Spacetrack Report No. 3: the near-earth secular
// terms, lunar-solar secular and periodic terms, and the numerically
// integrated resonance of 12-hour and synchronous orbits.
#include "Norad.h"

#include <cmath>

namespace
{
// ZNS and ZNL are rates in rad/min, since DeepPeriodic multiplies them by minutes: 2*pi /
// 1.19459e-5 is about 525970 min, or 365.26 days.
const double ZNS = 1.19459e-5;
const double C1SS = 2.9864797e-6;
const double ZES = 0.01675;
const double ZNL = 1.5835218e-4;
const double C1L = 4.7968065e-7;
const double ZEL = 0.0549;
// These are cosine and sine of one angle, so they must change together. DeepInit repeats the same
// two numbers as literals in its lunar geometry.
const double ZCOSIS = 0.91744867;
const double ZSINIS = 0.39785416;
const double ZSINGS = -0.98088458;
const double ZCOSGS = 0.1945905;
const double Q22 = 1.7891679e-6;
const double Q31 = 2.1460748e-6;
const double Q33 = 2.2123015e-7;
const double ROOT22 = 1.7891679e-6;
const double ROOT32 = 3.7393792e-7;
const double ROOT44 = 7.3636953e-9;
const double ROOT52 = 1.1428639e-7;
const double ROOT54 = 2.1765803e-9;
const double G22 = 5.7686396;
const double G32 = 0.95240898;
const double G44 = 1.8014998;
const double G52 = 1.0508330;
const double G54 = 4.4108898;
// Rotation of the sidereal angle in rad/min; one turn takes about 1436 min.
const double THDT = 4.3752691e-3;

// sin i of the epoch as a divisor: an equatorial orbit (sin i = 0) would make
// the node terms 0 / 0.
double SineDivisor(double siniq)
{
    // The sign survives the clamp, and an exact 0 becomes +1e-12. With SH already zeroed at low
    // inclination, the quotient is then 0 instead of not a number.
    const double minimum = 1.0e-12;
    if (std::fabs(siniq) >= minimum)
        return siniq;
    return siniq < 0.0 ? -minimum : minimum;
}
} // namespace

// Secular terms come first, then resonance, then drag on the axis and eccentricity, then
// lunar-solar periodics, and FinishStep turns the result into position and velocity. The order
// matters because each stage works on the elements left by the one before.
void Norad::SDP4(int& iflag, const double& tsince)
{
    if (iflag != 0)
    {
        // InitCommon has to run before DeepInit, which reads the mean motion, axis, angle rates
        // and epoch sines and cosines of this initialisation.
        InitCommon(true);
        iflag = 0;
        DeepInit();
    }
    // Cleared on every call, so one failed time does not mark later times as failed.
    propagationFailed = false;
    const double t = tsince;

    // Secular gravity and drag.
    double xmdf = XMO + XMDOT * t;
    double omgadf = OMEGAO + OMGDOT * t;
    const double xnoddf = XNODEO + XNODOT * t;
    const double tsq = t * t;
    double xnode = xnoddf + XNODCF * tsq;
    const double tempa = 1.0 - C1 * t;
    const double tempe = BSTAR * C4 * t;
    const double templ = T2COF * tsq;
    // DeepSecular overwrites em and xinc in every case but changes xn only for a resonant orbit,
    // so xn must enter holding the epoch mean motion.
    double xn = XNODP;
    double em = 0.0;
    double xinc = 0.0;
    DeepSecular(xmdf, omgadf, xnode, em, xinc, xn, t);
    const double a = std::pow(XKE / xn, TOTHRD) * tempa * tempa;
    double e = em - tempe;
    // Written as a negated range so that a NaN, which fails every comparison, also ends in
    // FailStep.
    if (!(e < 1.0 && e >= -0.001))
    {
        FailStep();
        return;
    }
    // The drag term is added after DeepSecular because a resonant orbit has its mean anomaly
    // replaced there, which would discard anything added earlier.
    double xmam = xmdf + XNODP * templ;
    DeepPeriodic(e, xinc, omgadf, xnode, xmam, t);
    // The periodics may move e in either direction. A mean value of -0.0005 passes the first check
    // but fails here unless PE lifts it to 0 or above.
    if (!(e >= 0.0 && e <= 1.0))
    {
        FailStep();
        return;
    }
    const double xl = xmam + omgadf + xnode;
    // The axis was shrunk by tempa squared, so the mean motion is derived again from it to keep
    // the two consistent.
    xn = XKE / (a * std::sqrt(a));
    FinishStep(a, e, omgadf, xnode, xl, xinc, xn);
}

// Prepares what DeepSecular and DeepPeriodic read: secular rates, periodic coefficients for Sun
// and Moon, and the resonance coefficients with the integrator start. Orbits outside both
// resonance bands leave early with IRESFL at 0.
void Norad::DeepInit()
{
    const double EQSQ = EOSQ;
    const double SINIQ = SINIO;
    const double COSIQ = COSIO;
    const double COSQ2 = THETA2;

    // ThetaG also stores DS50, which DAY is computed from below, so this call must stay ahead of
    // it.
    THGR = ThetaG(EPOCH);
    const double EQ = EO;
    XNQ = XNODP;
    const double AQNV = 1.0 / AODP;
    XQNCL = XINCL;
    const double XMAO = XMO;
    const double XPIDOT = OMGDOT + XNODOT;
    const double SINQ = std::sin(XNODEO);
    const double COSQ = std::cos(XNODEO);
    OMEGAQ = OMEGAO;
    OMGDT = OMGDOT;
    SINIQDIV = SineDivisor(SINIQ);

    // Lunar geometry of the epoch day, reused while the day stays the same.
    DAY = DS50 + 18261.5;
    // Everything set in this block depends on DAY alone, which is what makes skipping it valid. A
    // value that depends on the orbit's elements must not be moved inside.
    if (DAY != PREEP)
    {
        PREEP = DAY;
        XNODCE = 4.5236020 - 9.2422029e-4 * DAY;
        const double STEM = std::sin(XNODCE);
        const double CTEM = std::cos(XNODCE);
        ZCOSIL = 0.91375164 - 0.03568096 * CTEM;
        // ZCOSIL stays between about 0.878 and 0.949, so this root stays above 0.31. The divisions
        // by ZSINIL are therefore defined, and ZSINHL stays below 0.29, which keeps the next root
        // real.
        ZSINIL = std::sqrt(1.0 - ZCOSIL * ZCOSIL);
        ZSINHL = 0.089683511 * STEM / ZSINIL;
        ZCOSHL = std::sqrt(1.0 - ZSINHL * ZSINHL);
        const double C = 4.7199672 + 0.22997150 * DAY;
        const double GAM = 5.8351514 + 0.0019443680 * DAY;
        // fmod keeps the sign of its first argument, so a remainder of -1.0 needs the added turn
        // to become 5.283.
        ZMOL = std::fmod(C - GAM, TWOPI);
        if (ZMOL < 0.0)
            ZMOL += TWOPI;
        double ZX = AcTan(0.39785416 * STEM / ZSINIL,
                          ZCOSHL * CTEM + 0.91744867 * ZSINHL * STEM);
        ZX = GAM + ZX - XNODCE;
        ZCOSGL = std::cos(ZX);
        ZSINGL = std::sin(ZX);
        ZMOS = std::fmod(6.2565837 + 0.017201977 * DAY, TWOPI);
        if (ZMOS < 0.0)
            ZMOS += TWOPI;
    }

    // A time far from any real one makes the first DeepPeriodic call evaluate its terms, instead
    // of reusing those of an earlier initialisation within 30 minutes.
    SAVTSN = 1.0e20;

    // Solar terms.
    const double XNOI = 1.0 / XNQ;
    // The Sun takes the sine and cosine of the node as they are; the lunar call further down
    // passes those of the node minus the Moon's node angle, built with the angle-difference
    // formulas.
    DeepSolarLunarTerms(ZCOSGS, ZSINGS, ZCOSIS, ZSINIS, SINQ, COSQ, C1SS, ZNS,
                        ZES, XNOI);
    SSE = SE;
    SSI = SI;
    SSL = SL;
    SSH = SH / SINIQDIV;
    SSG = SGH - COSIQ * SSH;
    // The next DeepSolarLunarTerms call writes the same fields, so the solar coefficients are
    // saved here. From then on SE2 to SGH4 are solar, while EE2, E3 and XI2 to XH3 hold the lunar
    // values.
    SE2 = EE2;
    SI2 = XI2;
    SL2 = XL2;
    SGH2 = XGH2;
    SH2 = XH2;
    SE3 = E3;
    SI3 = XI3;
    SL3 = XL3;
    SGH3 = XGH3;
    SH3 = XH3;
    SL4 = XL4;
    SGH4 = XGH4;

    // Lunar terms.
    DeepSolarLunarTerms(ZCOSGL, ZSINGL, ZCOSIL, ZSINIL,
                        SINQ * ZCOSHL - COSQ * ZSINHL,
                        ZCOSHL * COSQ + ZSINHL * SINQ, C1L, ZNL, ZEL, XNOI);
    SSE += SE;
    SSI += SI;
    SSL += SL;
    // Uses the lunar SH directly, because SSH still holds the solar node rate at this point.
    SSG += SGH - COSIQ / SINIQDIV * SH;
    SSH += SH / SINIQDIV;

    // Geopotential resonance of 12-hour and synchronous orbits.
    IRESFL = 0;
    // Both flags are reset on each initialisation, since the early return below would otherwise
    // leave those of the previous elements.
    ISYNFL = 0;
    double BFACT = 0.0;
    // In rad/min these limits are periods of 1800 and 1200 minutes, both excluded.
    if (XNQ > 0.0034906585 && XNQ < 0.0052359877)
    {
        // Synchronous resonance.
        IRESFL = 1;
        ISYNFL = 1;
        // The G factors depend on eccentricity and the F factors on inclination. For a circular
        // orbit all three G values are 1.
        const double G200 = 1.0 + EQSQ * (-2.5 + 0.8125 * EQSQ);
        const double G310 = 1.0 + 2.0 * EQSQ;
        const double G300 = 1.0 + EQSQ * (-6.0 + 6.60937 * EQSQ);
        const double F220 = 0.75 * (1.0 + COSIQ) * (1.0 + COSIQ);
        const double F311 = 0.9375 * SINIQ * SINIQ * (1.0 + 3.0 * COSIQ) -
                            0.75 * (1.0 + COSIQ);
        double F330 = 1.0 + COSIQ;
        F330 = 1.875 * F330 * F330 * F330;
        // The lower-case del1 is the common factor 3 n^2 / a^2, distinct from the field DEL1
        // assigned below; swapping them would corrupt DEL2 and DEL3.
        const double del1 = 3.0 * XNQ * XNQ * AQNV * AQNV;
        DEL2 = 2.0 * del1 * F220 * G200 * Q22;
        DEL3 = 3.0 * del1 * F330 * G300 * Q33 * AQNV;
        DEL1 = del1 * F311 * G310 * Q31 * AQNV;
        FASX2 = 0.13130908;
        FASX4 = 2.8843198;
        FASX6 = 0.37448087;
        // Mean longitude relative to the rotating Earth, the variable the integrator advances.
        // BFACT is its rate at the epoch, built from the matching rates.
        XLAMO = XMAO + XNODEO + OMEGAO - THGR;
        BFACT = XMDOT + XPIDOT - THDT + SSL + SSG + SSH;
    }
    else if (XNQ < 0.00826 || XNQ > 0.00924 || EQ < 0.5)
    {
        // Resonance needs a period of about 680 to 761 minutes and an eccentricity of at least
        // 0.5. A 718-minute orbit (0.00875 rad/min) with e = 0.7 goes on; with e = 0.3 it returns
        // here. The integrator fields keep old values, which DeepSecular does not read while
        // IRESFL is 0.
        return; // no resonance
    }
    else
    {
        // 12-hour resonance.
        IRESFL = 1;
        const double EOC = EQ * EQSQ;
        const double G201 = -0.306 - (EQ - 0.64) * 0.440;
        double G211, G310, G322, G410, G422, G520;
        // Each G is a polynomial fit in pieces of e, and the pieces nearly meet: at e = 0.65 the
        // two forms of G211 give 1.888 and 1.891.
        if (EQ <= 0.65)
        {
            G211 = 3.616 - 13.247 * EQ + 16.290 * EQSQ;
            G310 = -19.302 + 117.390 * EQ - 228.419 * EQSQ + 156.591 * EOC;
            G322 = -18.9068 + 109.7927 * EQ - 214.6334 * EQSQ + 146.5816 * EOC;
            G410 = -41.122 + 242.694 * EQ - 471.094 * EQSQ + 313.953 * EOC;
            G422 = -146.407 + 841.880 * EQ - 1629.014 * EQSQ + 1083.435 * EOC;
            G520 = -532.114 + 3017.977 * EQ - 5740.0 * EQSQ + 3708.276 * EOC;
        }
        else
        {
            G211 = -72.099 + 331.819 * EQ - 508.738 * EQSQ + 266.724 * EOC;
            G310 = -346.844 + 1582.851 * EQ - 2415.925 * EQSQ + 1246.113 * EOC;
            G322 = -342.585 + 1554.908 * EQ - 2366.899 * EQSQ + 1215.972 * EOC;
            G410 = -1052.797 + 4758.686 * EQ - 7193.992 * EQSQ + 3651.957 * EOC;
            G422 = -3581.69 + 16178.11 * EQ - 24462.77 * EQSQ + 12422.52 * EOC;
            if (EQ <= 0.715)
                G520 = 1464.74 - 4664.75 * EQ + 3763.64 * EQSQ;
            else
                G520 = -5149.66 + 29936.92 * EQ - 54087.36 * EQSQ + 31324.56 * EOC;
        }
        double G533, G521, G532;
        // These three fits split at 0.7, not 0.65. An orbit with e = 0.68 takes the upper forms
        // above and the lower forms here.
        if (EQ < 0.7)
        {
            G533 = -919.2277 + 4988.61 * EQ - 9064.77 * EQSQ + 5542.21 * EOC;
            G521 = -822.71072 + 4568.6173 * EQ - 8491.4146 * EQSQ + 5337.524 * EOC;
            G532 = -853.666 + 4690.25 * EQ - 8624.77 * EQSQ + 5341.4 * EOC;
        }
        else
        {
            G533 = -37995.78 + 161616.52 * EQ - 229838.2 * EQSQ + 109377.94 * EOC;
            G521 = -51752.104 + 218913.95 * EQ - 309468.16 * EQSQ + 146349.42 * EOC;
            G532 = -40023.88 + 170470.89 * EQ - 242699.48 * EQSQ + 115605.82 * EOC;
        }
        const double SINI2 = SINIQ * SINIQ;
        // Every F below except F220 carries a factor SINIQ, so for an equatorial orbit only D2201
        // remains, with F220 = 3.
        const double F220 = 0.75 * (1.0 + 2.0 * COSIQ + COSQ2);
        const double F221 = 1.5 * SINI2;
        const double F321 = 1.875 * SINIQ * (1.0 - 2.0 * COSIQ - 3.0 * COSQ2);
        const double F322 = -1.875 * SINIQ * (1.0 + 2.0 * COSIQ - 3.0 * COSQ2);
        const double F441 = 35.0 * SINI2 * F220;
        const double F442 = 39.3750 * SINI2 * SINI2;
        const double F522 =
            9.84375 * SINIQ *
            (SINI2 * (1.0 - 2.0 * COSIQ - 5.0 * COSQ2) +
             0.33333333 * (-2.0 + 4.0 * COSIQ + 6.0 * COSQ2));
        const double F523 =
            SINIQ * (4.92187512 * SINI2 * (-2.0 - 4.0 * COSIQ + 10.0 * COSQ2) +
                     6.56250012 * (1.0 + 2.0 * COSIQ - 3.0 * COSQ2));
        const double F542 =
            29.53125 * SINIQ *
            (2.0 - 8.0 * COSIQ + COSQ2 * (-12.0 + 8.0 * COSIQ + 10.0 * COSQ2));
        const double F543 =
            29.53125 * SINIQ *
            (-2.0 - 8.0 * COSIQ + COSQ2 * (12.0 + 8.0 * COSIQ - 10.0 * COSQ2));
        const double XNO2 = XNQ * XNQ;
        const double AINV2 = AQNV * AQNV;
        // temp1 starts as 3 n^2 / a^2 and gains one factor 1/a before each next group of
        // coefficients, so these statements cannot be reordered.
        double temp1 = 3.0 * XNO2 * AINV2;
        double temp = temp1 * ROOT22;
        D2201 = temp * F220 * G201;
        D2211 = temp * F221 * G211;
        temp1 = temp1 * AQNV;
        temp = temp1 * ROOT32;
        D3210 = temp * F321 * G310;
        D3222 = temp * F322 * G322;
        temp1 = temp1 * AQNV;
        temp = 2.0 * temp1 * ROOT44;
        D4410 = temp * F441 * G410;
        D4422 = temp * F442 * G422;
        temp1 = temp1 * AQNV;
        temp = temp1 * ROOT52;
        D5220 = temp * F522 * G520;
        D5232 = temp * F523 * G532;
        temp = 2.0 * temp1 * ROOT54;
        D5421 = temp * F542 * G521;
        D5433 = temp * F543 * G533;
        // The resonant angle here is M + 2 * node - 2 * sidereal angle. Perigee is absent because
        // DeepDotTerms adds it term by term.
        XLAMO = XMAO + XNODEO + XNODEO - THGR - THGR;
        BFACT = XMDOT + XNODOT + XNODOT - THDT - THDT + SSL + SSH + SSH;
    }

    // Start of the resonance integrator.
    XFACT = BFACT - XNQ;
    // XFACT is the epoch rate of the angle without the mean motion, so XNI + XFACT gives back
    // BFACT at the start and follows XNI as it drifts.
    XLI = XLAMO;
    XNI = XNQ;
    ATIME = 0.0;
    STEPP = 720.0;
    STEPN = -720.0;
    // Half the square of the step, 720 * 720 / 2; a change of STEPP or STEPN must be carried over
    // here.
    STEP2 = 259200.0;
}

// Computes the secular rates (SE, SI, SL, SGH, SH) and periodic coefficients of one body from its
// orientation, strength CC, mean motion ZN and eccentricity ZE. Results go to shared fields, so
// the caller must use or copy them before the next call. XQNCL must already be set.
void Norad::DeepSolarLunarTerms(double ZCOSG, double ZSING, double ZCOSI,
                                double ZSINI, double ZSINH, double ZCOSH,
                                double CC, double ZN, double ZE, double XNOI)
{
    const double EQ = EO;
    const double EQSQ = EOSQ;
    const double SINIQ = SINIO;
    const double COSIQ = COSIO;
    const double RTEQSQ = BETAO;
    const double BSQ = BETAO2;

    const double A1 = ZCOSG * ZCOSH + ZSING * ZCOSI * ZSINH;
    const double A3 = -ZSING * ZCOSH + ZCOSG * ZCOSI * ZSINH;
    const double A7 = -ZCOSG * ZSINH + ZSING * ZCOSI * ZCOSH;
    const double A8 = ZSING * ZSINI;
    const double A9 = ZSING * ZSINH + ZCOSG * ZCOSI * ZCOSH;
    const double A10 = ZCOSG * ZSINI;
    const double A2 = COSIQ * A7 + SINIQ * A8;
    const double A4 = COSIQ * A9 + SINIQ * A10;
    const double A5 = -SINIQ * A7 + COSIQ * A8;
    const double A6 = -SINIQ * A9 + COSIQ * A10;
    // X1 to X8 turn the A terms by the argument of perigee.
    const double X1 = A1 * COSOMO + A2 * SINOMO;
    const double X2 = A3 * COSOMO + A4 * SINOMO;
    const double X3 = -A1 * SINOMO + A2 * COSOMO;
    const double X4 = -A3 * SINOMO + A4 * COSOMO;
    const double X5 = A5 * SINOMO;
    const double X6 = A6 * SINOMO;
    const double X7 = A5 * COSOMO;
    const double X8 = A6 * COSOMO;
    const double Z31 = 12.0 * X1 * X1 - 3.0 * X3 * X3;
    const double Z32 = 24.0 * X1 * X2 - 6.0 * X3 * X4;
    const double Z33 = 12.0 * X2 * X2 - 3.0 * X4 * X4;
    double Z1 = 3.0 * (A1 * A1 + A2 * A2) + Z31 * EQSQ;
    double Z2 = 6.0 * (A1 * A3 + A2 * A4) + Z32 * EQSQ;
    double Z3 = 3.0 * (A3 * A3 + A4 * A4) + Z33 * EQSQ;
    const double Z11 = -6.0 * A1 * A5 + EQSQ * (-24.0 * X1 * X7 - 6.0 * X3 * X5);
    const double Z12 = -6.0 * (A1 * A6 + A3 * A5) +
                       EQSQ * (-24.0 * (X2 * X7 + X1 * X8) -
                               6.0 * (X3 * X6 + X4 * X5));
    const double Z13 = -6.0 * A3 * A6 + EQSQ * (-24.0 * X2 * X8 - 6.0 * X4 * X6);
    const double Z21 = 6.0 * A2 * A5 + EQSQ * (24.0 * X1 * X5 - 6.0 * X3 * X7);
    const double Z22 = 6.0 * (A4 * A5 + A2 * A6) +
                       EQSQ * (24.0 * (X2 * X5 + X1 * X6) -
                               6.0 * (X4 * X7 + X3 * X8));
    const double Z23 = 6.0 * A4 * A6 + EQSQ * (24.0 * X2 * X6 - 6.0 * X4 * X8);
    // The doubling happens in place and must follow the eccentricity terms already added to Z1, Z2
    // and Z3.
    Z1 = Z1 + Z1 + BSQ * Z31;
    Z2 = Z2 + Z2 + BSQ * Z32;
    Z3 = Z3 + Z3 + BSQ * Z33;
    const double S3 = CC * XNOI;
    const double S2 = -0.5 * S3 / RTEQSQ;
    const double S4 = S3 * RTEQSQ;
    // Proportional to e, so for a circular orbit SE, EE2 and E3 vanish and the eccentricity gets
    // no terms from this body.
    const double S1 = -15.0 * EQ * S4;
    const double S5 = X1 * X3 + X2 * X4;
    const double S6 = X2 * X3 + X1 * X4;
    const double S7 = X2 * X4 - X1 * X3;
    SE = S1 * ZN * S5;
    SI = S2 * ZN * (Z11 + Z13);
    SL = -ZN * S3 * (Z1 + Z3 - 14.0 - 6.0 * EQSQ);
    SGH = S4 * ZN * (Z31 + Z33 - 6.0);
    SH = -ZN * S2 * (Z21 + Z23);
    // Below 3 degrees the node rate is dropped, because the caller divides it by sin i. XH2 and
    // XH3 stay, as the low-inclination branch of DeepPeriodic uses their sum undivided.
    if (XQNCL < 5.2359877e-2)
        SH = 0.0;
    // Names ending in 2, 3 and 4 are later multiplied by F2, F3 and the sine of the body's true
    // anomaly in DeepPeriodic.
    EE2 = 2.0 * S1 * S6;
    E3 = 2.0 * S1 * S7;
    XI2 = 2.0 * S2 * Z12;
    XI3 = 2.0 * S2 * (Z13 - Z11);
    XL2 = -2.0 * S3 * Z2;
    XL3 = -2.0 * S3 * (Z3 - Z1);
    XL4 = -2.0 * S3 * (-21.0 - 9.0 * EQSQ) * ZE;
    XGH2 = 2.0 * S4 * Z32;
    XGH3 = 2.0 * S4 * (Z33 - Z31);
    XGH4 = -18.0 * S4 * ZE;
    XH2 = -2.0 * S2 * Z22;
    XH3 = -2.0 * S2 * (Z23 - Z21);
}

// Adds the lunar-solar rates to the angles, and for resonant orbits replaces mean anomaly and mean
// motion with integrated values. The integrator state persists between calls, so nearby times cost
// few steps.
void Norad::DeepSecular(double& XLL, double& OMGASM, double& XNODES,
                        double& EM, double& XINC, double& XN, double T)
{
    XLL = XLL + SSL * T;
    OMGASM = OMGASM + SSG * T;
    XNODES = XNODES + SSH * T;
    EM = EO + SSE * T;
    XINC = XINCL + SSI * T;
    // An inclination of -0.001 describes the same plane as +0.001 with the node half a turn
    // further on and the perigee half a turn back.
    if (XINC < 0.0)
    {
        XINC = -XINC;
        XNODES = XNODES + PI;
        OMGASM = OMGASM - PI;
    }
    if (IRESFL == 0)
        return;

    // Move the integrator, in whole steps, to the step before T.
    for (;;)
    {
        // Restarts from the epoch values when nothing is integrated yet or T lies on the other
        // side of the epoch. The exact test against 0 works because ATIME changes in whole steps
        // of 720.
        const bool restart = ATIME == 0.0 || (T >= 0.0 && ATIME < 0.0) ||
                             (T < 0.0 && ATIME >= 0.0);
        if (restart)
        {
            DELT = T >= 0.0 ? STEPP : STEPN;
            ATIME = 0.0;
            XNI = XNQ;
            XLI = XLAMO;
            break;
        }
        // With ATIME at 1440 and T = 1000 one step back leads to 720, and the remaining 280
        // minutes are extrapolated. For T = 300 it goes back to 0, where the restart restores the
        // exact epoch values.
        if (std::fabs(T) < std::fabs(ATIME))
        {
            DELT = T >= 0.0 ? STEPN : STEPP; // a step back towards the epoch
            DeepIntegratorStep();
            continue;
        }
        DELT = T > 0.0 ? STEPP : STEPN;
        break;
    }
    // T = 1500 from the epoch takes two steps to 1440, leaving 60 minutes for the expansion below.
    while (std::fabs(T - ATIME) >= STEPP)
        DeepIntegratorStep();

    const double FT = T - ATIME;
    double XLDOT, XNDOT, XNDDT;
    DeepDotTerms(XLDOT, XNDOT, XNDDT);
    // The remainder is a second-order expansion into local values. XNI, XLI and ATIME stay on the
    // 720-minute grid, so repeated calls within a step do not accumulate.
    XN = XNI + XNDOT * FT + XNDDT * FT * FT * 0.5;
    const double XL = XLI + XLDOT * FT + XNDOT * FT * FT * 0.5;
    // Undoes the definition of XLAMO at time T to recover the mean anomaly: one
    // sidereal-minus-node term and the perigee for synchronous orbits, two such terms and no
    // perigee for 12-hour ones. It needs the node and perigee already updated above.
    const double temp = -XNODES + THGR + T * THDT;
    XLL = XL - OMGASM + temp;
    if (ISYNFL == 0)
        XLL = XL + temp + temp;
}

// One second-order step of DELT minutes. STEP2 serves both directions because the square of the
// step has no sign. ATIME must move together with XLI and XNI, since DeepDotTerms evaluates at
// ATIME.
void Norad::DeepIntegratorStep()
{
    double XLDOT, XNDOT, XNDDT;
    DeepDotTerms(XLDOT, XNDOT, XNDDT);
    XLI = XLI + XLDOT * DELT + XNDOT * STEP2;
    XNI = XNI + XNDOT * DELT + XNDDT * STEP2;
    ATIME = ATIME + DELT;
}

void Norad::DeepDotTerms(double& XLDOT, double& XNDOT, double& XNDDT)
{
    if (ISYNFL != 0)
    {
        XNDOT = DEL1 * std::sin(XLI - FASX2) +
                DEL2 * std::sin(2.0 * (XLI - FASX4)) +
                DEL3 * std::sin(3.0 * (XLI - FASX6));
        XNDDT = DEL1 * std::cos(XLI - FASX2) +
                2.0 * DEL2 * std::cos(2.0 * (XLI - FASX4)) +
                3.0 * DEL3 * std::cos(3.0 * (XLI - FASX6));
    }
    else
    {
        // The perigee is moved linearly to the integrator's own time ATIME, not to the requested
        // time.
        const double XOMI = OMEGAQ + OMGDT * ATIME;
        const double X2OMI = XOMI + XOMI;
        const double X2LI = XLI + XLI;
        XNDOT = D2201 * std::sin(X2OMI + XLI - G22) +
                D2211 * std::sin(XLI - G22) +
                D3210 * std::sin(XOMI + XLI - G32) +
                D3222 * std::sin(-XOMI + XLI - G32) +
                D4410 * std::sin(X2OMI + X2LI - G44) +
                D4422 * std::sin(X2LI - G44) +
                D5220 * std::sin(XOMI + XLI - G52) +
                D5232 * std::sin(-XOMI + XLI - G52) +
                D5421 * std::sin(XOMI + X2LI - G54) +
                D5433 * std::sin(-XOMI + X2LI - G54);
        // Derivative of XNDOT with respect to XLI, hence the factor 2 on the terms that contain
        // X2LI. Multiplying by XLDOT at the end makes it a time derivative, so XLDOT has to be set
        // first.
        XNDDT = D2201 * std::cos(X2OMI + XLI - G22) +
                D2211 * std::cos(XLI - G22) +
                D3210 * std::cos(XOMI + XLI - G32) +
                D3222 * std::cos(-XOMI + XLI - G32) +
                D5220 * std::cos(XOMI + XLI - G52) +
                D5232 * std::cos(-XOMI + XLI - G52) +
                2.0 * (D4410 * std::cos(X2OMI + X2LI - G44) +
                       D4422 * std::cos(X2LI - G44) +
                       D5421 * std::cos(XOMI + X2LI - G54) +
                       D5433 * std::cos(-XOMI + X2LI - G54));
    }
    XLDOT = XNI + XFACT;
    XNDDT = XNDDT * XLDOT;
}

// Adds the lunar-solar periodic terms to the secular elements, directly at higher inclinations and
// through a form without division by sin i at low ones.
void Norad::DeepPeriodic(double& E, double& XINC, double& OMGASM,
                         double& XNODES, double& XLL, double T)
{
    // Taken before PINC is added; the low-inclination branch expands around this inclination.
    const double SINIS = std::sin(XINC);
    const double COSIS = std::cos(XINC);

    // Lunar-solar periodics, evaluated at most once per 30 minutes.
    if (std::fabs(SAVTSN - T) >= 30.0)
    {
        // After an evaluation at 0, calls at 10 and 20 reuse the terms and one at 30 renews them.
        // The output therefore depends slightly on the times asked for before.
        SAVTSN = T;
        double ZM = ZMOS + ZNS * T;
        // First-order step from mean to true anomaly, adding 2 e sin M.
        double ZF = ZM + 2.0 * ZES * std::sin(ZM);
        double SINZF = std::sin(ZF);
        // Equal to -cos(2 ZF) / 4, and F3 to -sin(2 ZF) / 4, so these terms repeat twice per
        // revolution of the body.
        double F2 = 0.5 * SINZF * SINZF - 0.25;
        double F3 = -0.5 * SINZF * std::cos(ZF);
        const double SES = SE2 * F2 + SE3 * F3;
        const double SIS = SI2 * F2 + SI3 * F3;
        const double SLS = SL2 * F2 + SL3 * F3 + SL4 * SINZF;
        const double SGHS = SGH2 * F2 + SGH3 * F3 + SGH4 * SINZF;
        const double SHS = SH2 * F2 + SH3 * F3;
        ZM = ZMOL + ZNL * T;
        ZF = ZM + 2.0 * ZEL * std::sin(ZM);
        SINZF = std::sin(ZF);
        F2 = 0.5 * SINZF * SINZF - 0.25;
        F3 = -0.5 * SINZF * std::cos(ZF);
        // The lunar half reads the fields left by the second DeepSolarLunarTerms call.
        const double SEL = EE2 * F2 + E3 * F3;
        const double SIL = XI2 * F2 + XI3 * F3;
        const double SLL = XL2 * F2 + XL3 * F3 + XL4 * SINZF;
        const double SGHL = XGH2 * F2 + XGH3 * F3 + XGH4 * SINZF;
        const double SHL = XH2 * F2 + XH3 * F3;
        PE = SES + SEL;
        PINC = SIS + SIL;
        PL = SLS + SLL;
        PGH = SGHS + SGHL;
        PH = SHS + SHL;
    }

    XINC = XINC + PINC;
    E = E + PE;

    // The test uses the epoch inclination (0.2 rad is about 11.5 degrees), so one element set
    // stays in the same branch for a whole run.
    if (XQNCL >= 0.2)
    {
        // Applied directly. The stored terms stay as evaluated: they are
        // used again by the next calls within 30 minutes.
        const double ph = PH / SINIQDIV;
        const double pgh = PGH - COSIO * ph;
        OMGASM = OMGASM + pgh;
        XNODES = XNODES + ph;
        XLL = XLL + PL;
        return;
    }

    // Lyddane modification for low inclinations.
    const double SINOK = std::sin(XNODES);
    const double COSOK = std::cos(XNODES);
    // ALFDP and BETDP are sin i times the sine and cosine of the node with first-order
    // corrections. Nothing is divided by sin i, so the node stays defined near the equator.
    const double ALFDP = SINIS * SINOK + PH * COSOK + PINC * COSIS * SINOK;
    const double BETDP = SINIS * COSOK - PH * SINOK + PINC * COSIS * COSOK;
    const double XLS = XLL + OMGASM + COSIS * XNODES + PL + PGH -
                       PINC * XNODES * SINIS;
    // Kept for the turn correction: with 6.30 before and 0.01 from AcTan, the difference of 6.29
    // adds one turn and gives 6.293.
    const double unperturbed = XNODES;
    XNODES = AcTan(ALFDP, BETDP);
    // AcTan gives [0, 2*pi); keep the node on the same turn as the
    // unperturbed one, or the orbit jumps when the node passes 0.
    if (std::fabs(unperturbed - XNODES) > PI)
        XNODES += TWOPI * std::floor((unperturbed - XNODES) / TWOPI + 0.5);
    XLL = XLL + PL;
    // Perigee is what remains of the perturbed longitude XLS. The node enters times cos i, so a
    // lost turn would not cancel: at cos i = 0.99 it would shift the sum of the angles by about
    // 0.063 rad.
    OMGASM = XLS - XLL - std::cos(XINC) * XNODES;
}
