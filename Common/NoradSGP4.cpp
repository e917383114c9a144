// The SGP4 near-earth model of Spacetrack Report No. 3, and the parts of the
// step that SGP4 and SDP4 share.
#include "Norad.h"

#include <algorithm>
#include <cmath>

namespace
{
// Limits of the Kepler iteration: the largest correction of one pass
// (radians) and the most passes taken.
constexpr double MaxKeplerStep = 0.95;
constexpr int MaxKeplerPasses = 50;
} // namespace

// Derives the constants that stay fixed for an orbit, so that a step only has to evaluate terms in
// time. It must run before FinishStep, which reads COSIO, SINIO, X3THM1, X1MTH2, X7THM1, XLCOF and
// AYCOF. With deep true it returns before the near-earth block and leaves C5, OMGCOF, XMCOF,
// DELMO, SINMO and D2 to T5COF as they were.
void Norad::InitCommon(bool deep)
{
    // Recover the original mean motion and semi-major axis.
    const double a1 = std::pow(XKE / XNO, TOTHRD);
    COSIO = std::cos(XINCL);
    const double theta2 = COSIO * COSIO;
    X3THM1 = 3.0 * theta2 - 1.0;
    const double eosq = EO * EO;
    const double betao2 = 1.0 - eosq;
    const double betao = std::sqrt(betao2);
    const double del1 = 1.5 * CK2 * X3THM1 / (a1 * a1 * betao * betao2);
    // XNO gives only a first axis, a1. This series corrects it for the earth's flattening, and
    // delo repeats the correction with the better axis ao. Below about 54.7 degrees of inclination
    // X3THM1 is positive, so XNODP ends up below XNO and AODP above ao.
    const double ao =
        a1 * (1.0 - del1 * (0.5 * TOTHRD +
                            del1 * (1.0 + 1.654320987654321 * del1)));
    const double delo = 1.5 * CK2 * X3THM1 / (ao * ao * betao * betao2);
    XNODP = XNO / (1.0 + delo);
    AODP = ao / (1.0 - delo);

    // Perigee below 220 km: the simplified drag equations.
    ISIMP = 0;
    // ISIMP = 1 also skips the block that fills D2 to T5COF below, and SGP4 tests the same flag
    // before reading them, so the tests must stay in step.
    if (!deep && AODP * (1.0 - EO) / AE < 220.0 / XKMPER + AE)
        ISIMP = 1;

    // Atmospheric density parameters for low perigees.
    double s4 = S;
    double qoms24 = QOMS2T;
    const double perigee = (AODP * (1.0 - EO) - AE) * XKMPER;
    if (perigee < 156.0)
    {
        // s4 is a height in km until base has been taken, and only then a distance from the
        // earth's centre. A perigee of 120 km gives s4 = 42 and 78 km in base; one of 90 km is
        // held at s4 = 20, giving 100 km. The two rules meet at 98 km, where both give 20.
        s4 = perigee - 78.0;
        if (perigee <= 98.0)
            s4 = 20.0;
        const double base = (120.0 - s4) * AE / XKMPER;
        qoms24 = base * base * base * base;
        s4 = s4 / XKMPER + AE;
    }

    const double pinvsq = 1.0 / (AODP * AODP * betao2 * betao2);
    if (deep)
    {
        SINOMO = std::sin(OMEGAO);
        COSOMO = std::cos(OMEGAO);
    }
    const double tsi = 1.0 / (AODP - s4);
    ETA = AODP * EO * tsi;
    const double etasq = ETA * ETA;
    const double eeta = EO * ETA;
    // ETA passes 1 when the perigee distance is less than s4. pow with exponent 3.5 returns NaN
    // for a negative base, hence the magnitude.
    const double psisq = std::fabs(1.0 - etasq);
    const double tsi2 = tsi * tsi;
    const double coef = qoms24 * tsi2 * tsi2;
    const double coef1 = coef / std::pow(psisq, 3.5);

    const double c2 =
        coef1 * XNODP *
        (AODP * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
         0.75 * CK2 * tsi / psisq * X3THM1 *
             (8.0 + 3.0 * etasq * (8.0 + etasq)));
    // C1 scales the drag terms: with BSTAR = 0 it is 0, and so are T2COF, XNODCF and D2 to T5COF,
    // which leaves pure gravity drift.
    C1 = BSTAR * c2;
    SINIO = std::sin(XINCL);
    const double a3ovk2 = -XJ3 / CK2 * AE * AE * AE;
    X1MTH2 = 1.0 - theta2;

    C4 = 2.0 * XNODP * coef1 * AODP * betao2 *
         (ETA * (2.0 + 0.5 * etasq) + EO * (0.5 + 2.0 * etasq) -
          2.0 * CK2 * tsi / (AODP * psisq) *
              (-3.0 * X3THM1 *
                   (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
               0.75 * X1MTH2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                   std::cos(2.0 * OMEGAO)));

    const double theta4 = theta2 * theta2;
    const double temp1 = 3.0 * CK2 * pinvsq * XNODP;
    const double temp2 = temp1 * CK2 * pinvsq;
    const double temp3 = 1.25 * CK4 * pinvsq * pinvsq * XNODP;
    XMDOT = XNODP + 0.5 * temp1 * betao * X3THM1 +
            0.0625 * temp2 * betao * (13.0 - 78.0 * theta2 + 137.0 * theta4);
    // Zero near 63.4 degrees of inclination, where theta2 is 1/5. The leading term of the perigee
    // drift vanishes there and only the smaller temp2 and temp3 terms remain.
    const double x1m5th = 1.0 - 5.0 * theta2;
    OMGDOT = -0.5 * temp1 * x1m5th +
             0.0625 * temp2 * (7.0 - 114.0 * theta2 + 395.0 * theta4) +
             temp3 * (3.0 - 36.0 * theta2 + 49.0 * theta4);
    const double xhdot1 = -temp1 * COSIO;
    XNODOT = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * theta2) +
                       2.0 * temp3 * (3.0 - 7.0 * theta2)) *
                          COSIO;

    XNODCF = 3.5 * betao2 * xhdot1 * C1;
    T2COF = 1.5 * C1;
    XLCOF = 0.125 * a3ovk2 * SINIO * (3.0 + 5.0 * COSIO) / (1.0 + COSIO);
    AYCOF = 0.25 * a3ovk2 * SINIO;
    X7THM1 = 7.0 * theta2 - 1.0;

    EOSQ = eosq;
    BETAO = betao;
    BETAO2 = betao2;
    THETA2 = theta2;
    if (deep)
        return;

    // Near-earth only. An eccentricity of exactly 0 has no C3 or XMCOF term
    // (both divide by it).
    const double c3 =
        EO != 0.0 ? coef * tsi * a3ovk2 * XNODP * AE * SINIO / EO : 0.0;
    C5 = 2.0 * coef1 * AODP * betao2 *
         (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    OMGCOF = BSTAR * c3 * std::cos(OMEGAO);
    XMCOF = eeta != 0.0 ? -TOTHRD * coef * BSTAR * AE / eeta : 0.0;
    // The value at epoch of the cube that SGP4 forms at each time. Subtracting it there makes the
    // drag shift of the mean anomaly start from 0.
    const double q0 = 1.0 + ETA * std::cos(XMO);
    DELMO = q0 * q0 * q0;
    SINMO = std::sin(XMO);

    if (ISIMP == 0)
    {
        // Each coefficient carries one more power of C1 than the one before: D2 the second, D3 the
        // third, D4 the fourth. temp hands the third power on to D3 and D4, so the order of these
        // lines matters.
        const double c1sq = C1 * C1;
        D2 = 4.0 * AODP * tsi * c1sq;
        const double temp = D2 * tsi * C1 / 3.0;
        D3 = (17.0 * AODP + s4) * temp;
        D4 = 0.5 * temp * AODP * tsi * (221.0 * AODP + 31.0 * s4) * C1;
        T3COF = D2 + 2.0 * c1sq;
        T4COF = 0.25 * (3.0 * D3 + C1 * (12.0 * D2 + 10.0 * c1sq));
        T5COF = 0.2 * (3.0 * D4 + 12.0 * C1 * D3 + 6.0 * D2 * D2 +
                       15.0 * c1sq * (2.0 * D2 + c1sq));
    }
}

// Computes position and velocity at tsince, in minutes from epoch. A nonzero iflag rebuilds the
// constants and is then cleared, so a caller that changes the elements must set it again. Times
// may come in any order, because each step starts from the epoch values and not from the previous
// step.
void Norad::SGP4(int& iflag, const double& tsince)
{
    if (iflag != 0)
    {
        InitCommon(false);
        iflag = 0;
    }
    propagationFailed = false;
    const double t = tsince;

    // Secular gravity and atmospheric drag.
    const double xmdf = XMO + XMDOT * t;
    const double omgadf = OMEGAO + OMGDOT * t;
    const double xnoddf = XNODEO + XNODOT * t;
    double omega = omgadf;
    double xmp = xmdf;
    const double tsq = t * t;
    const double xnode = xnoddf + XNODCF * tsq;
    double tempa = 1.0 - C1 * t;
    double tempe = BSTAR * C4 * t;
    double templ = T2COF * tsq;
    // At t = 0 these terms vanish: q cubed equals DELMO and sin(xmp) equals SINMO, so tempa stays
    // 1, tempe 0, and the step starts with a = AODP and e = EO.
    if (ISIMP == 0)
    {
        const double delomg = OMGCOF * t;
        const double q = 1.0 + ETA * std::cos(xmdf);
        const double delm = XMCOF * (q * q * q - DELMO);
        const double temp = delomg + delm;
        // The shift is added to the mean anomaly and taken from the perigee, so their sum in xl
        // does not change.
        xmp = xmdf + temp;
        omega = omgadf - temp;
        const double tcube = tsq * t;
        const double tfour = t * tcube;
        tempa = tempa - D2 * tsq - D3 * tcube - D4 * tfour;
        tempe = tempe + BSTAR * C5 * (std::sin(xmp) - SINMO);
        templ = templ + T3COF * tcube + tfour * (T4COF + t * T5COF);
    }
    const double a = AODP * tempa * tempa;
    const double e = EO - tempe;
    // Written as a negated range so that NaN fails too. Drag may push a nearly circular orbit
    // slightly below 0: e = -0.0005 passes, -0.0015 does not. On failure X to ZDOT keep the values
    // of the step before.
    if (!(e < 1.0 && e >= -0.001))
    {
        FailStep();
        return;
    }
    const double xl = xmp + omega + xnode + XNODP * templ;
    const double xn = XKE / (a * std::sqrt(a));
    FinishStep(a, e, omega, xnode, xl, XINCL, xn);
}

// Turns the elements at one time into position and velocity: long-period terms, Kepler's equation,
// short-period terms, then the orientation vectors. xl is the sum of mean anomaly, perigee and
// node.
void Norad::FinishStep(double a, double e, double omega, double xnode,
                       double xl, double xinc, double xn)
{
    const double beta = std::sqrt(1.0 - e * e);

    // Long-period periodics.
    const double axn = e * std::cos(omega);
    double temp = 1.0 / (a * beta * beta);
    const double xll = temp * XLCOF * axn;
    const double aynl = temp * AYCOF;
    const double xlt = xl + xll;
    const double ayn = e * std::sin(omega) + aynl;

    // Kepler's equation by Newton's method. Near perigee of a very
    // eccentric orbit the derivative is close to 0 and an unbounded step
    // overshoots by radians, so that ten passes wander far from the root;
    // each correction is therefore held to MaxKeplerStep, and passes are
    // taken until the correction is within E6A, a value is not finite, or
    // MaxKeplerPasses passes have been made. The terms of the last pass
    // belong to its starting value (temp2), not to the new estimate.
    double capu = std::fmod(xlt - xnode, TWOPI);
    if (capu < 0.0)
        capu += TWOPI;
    double temp2 = capu;
    double sinepw = 0, cosepw = 0, temp3 = 0, temp4 = 0, temp5 = 0, temp6 = 0;
    for (int pass = 0; pass < MaxKeplerPasses; ++pass)
    {
        sinepw = std::sin(temp2);
        cosepw = std::cos(temp2);
        temp3 = axn * sinepw;
        temp4 = ayn * cosepw;
        temp5 = axn * cosepw;
        temp6 = ayn * sinepw;
        // Newton's step for the eccentric anomaly measured from the node. With axn = 0.1, ayn = 0
        // and capu = 1 the first correction is 0.0841 / 0.9460, about 0.089.
        const double correction = (capu - temp4 + temp3 - temp2) / (1.0 - temp5 - temp6);
        // Must come before the clamp, which would turn an infinite correction into an ordinary
        // step of 0.95.
        if (!std::isfinite(correction))
        {
            FailStep();
            return;
        }
        if (std::fabs(correction) <= E6A)
            break;
        temp2 += std::clamp(correction, -MaxKeplerStep, MaxKeplerStep);
    }

    // Short-period preliminaries.
    const double ecose = temp5 + temp6;
    const double esine = temp3 - temp4;
    const double elsq = axn * axn + ayn * ayn;
    // Negative if the periodics lift the eccentricity above 1. The square roots below then give
    // NaN, which the check at the end reports.
    temp = 1.0 - elsq;
    const double pl = a * temp;
    const double r = a * (1.0 - ecose);
    double temp1 = 1.0 / r;
    const double rdot = XKE * std::sqrt(a) * esine * temp1;
    const double rfdot = XKE * std::sqrt(pl) * temp1;
    temp2 = a * temp1;
    const double betal = std::sqrt(temp);
    temp3 = 1.0 / (1.0 + betal);
    const double cosu = temp2 * (cosepw - axn + ayn * esine * temp3);
    const double sinu = temp2 * (sinepw - ayn - axn * esine * temp3);
    const double sin2u = 2.0 * sinu * cosu;
    const double cos2u = 2.0 * cosu * cosu - 1.0;
    temp1 = CK2 / pl;
    temp2 = temp1 / pl;

    // Short-period periodics.
    const double rk = r * (1.0 - 1.5 * temp2 * betal * X3THM1) +
                      0.5 * temp1 * X1MTH2 * cos2u;
    // uk = u + duk, with u = AcTan(sinu, cosu).
    const double duk = -0.25 * temp2 * X7THM1 * sin2u;
    const double xnodek = xnode + 1.5 * temp2 * COSIO * sin2u;
    const double xinck = xinc + 1.5 * temp2 * COSIO * SINIO * cos2u;
    const double rdotk = rdot - xn * temp1 * X1MTH2 * sin2u;
    const double rfdotk = rfdot + xn * temp1 * (X1MTH2 * cos2u + 1.5 * X3THM1);

    // Orientation vectors.
    double sinuk = 0.0, cosuk = 0.0;
    TurnedSinCos(sinu, cosu, duk, sinuk, cosuk);
    const double sinik = std::sin(xinck);
    const double cosik = std::cos(xinck);
    const double sinnok = std::sin(xnodek);
    const double cosnok = std::cos(xnodek);
    const double xmx = -sinnok * cosik;
    const double xmy = cosnok * cosik;
    // u is the unit vector towards the satellite and v the one 90 degrees ahead in the orbit
    // plane. With node and inclination 0 they are (cosuk, sinuk, 0) and (-sinuk, cosuk, 0).
    const double ux = xmx * sinuk + cosnok * cosuk;
    const double uy = xmy * sinuk + sinnok * cosuk;
    const double uz = sinik * sinuk;
    const double vx = xmx * cosuk - cosnok * sinuk;
    const double vy = xmy * cosuk - sinnok * sinuk;
    const double vz = sinik * cosuk;

    X = rk * ux;
    Y = rk * uy;
    Z = rk * uz;
    XDOT = rdotk * ux + rfdotk * vx;
    YDOT = rdotk * uy + rfdotk * vy;
    ZDOT = rdotk * uz + rfdotk * vz;

    // The members are already overwritten here, so a step that fails at this point leaves its
    // non-finite values in them.
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z) ||
        !std::isfinite(XDOT) || !std::isfinite(YDOT) || !std::isfinite(ZDOT))
        FailStep();
}

// Only raises the flag. Callers must test propagationFailed before they use the position.
void Norad::FailStep()
{
    propagationFailed = true;
}
