// One NORAD two-line element set with the SGP4/SDP4 model of Spacetrack
// Report No. 3 (WGS-72 constants): parsing and checking of the two lines, the
// model constants and the whole working state of both propagators.
//
// Every piece of propagator state lives in the object, so a copy propagates
// exactly like the object it was copied from, and runs of different objects
// do not disturb each other. The symbols are those of the report.
#pragma once

#include "TLEData.h"

#include <wx/datetime.h>
#include <wx/string.h>

class Norad
{
public:
    Norad();
    virtual ~Norad();
    Norad(const Norad&) = default;
    Norad& operator=(const Norad&) = default;

    // Takes the set, checks and parses it; returns (and stores in valid)
    // whether it can be propagated.
    bool SetTLE(TLEData tle);
    // Checks and parses line1 and line2; false (nothing changed) when a check
    // fails: lengths, line numbers, catalogue numbers, checksums, and an
    // epoch that is no day of a year (not a number, out of range, day 0).
    bool ParseTLE();
    // Length (69) and check digit of one element line.
    static bool CheckTLELine(wxString line);

    // Greenwich sidereal angle (rad, [0, 2*pi)) at an epoch in the
    // YYDDD.DDDDDDDD form; stores DS50.
    double ThetaG(double epoch);
    // The epoch as a UTC date-time, cut to the millisecond (invalid for an
    // impossible day of year).
    wxDateTime GetEpoch() const;
    // The epoch exactly as the field states it: microseconds since
    // 1970-01-01 00:00 UTC, false for an impossible day of year. The field's
    // 8 digits of day are steps of 864 microseconds, so whole seconds fall
    // only every 27 s; GetEpoch is this instant cut to the millisecond.
    bool GetEpochMicroseconds(long long& microseconds) const;
    // Minutes from the epoch to a time (negative before it), not rounded:
    // the propagation time of that instant; not a number when either is
    // invalid.
    double MinutesSinceEpoch(const wxDateTime& time) const;
    // The instant the given minutes after the epoch, to the nearest
    // millisecond (invalid for an invalid epoch or minutes).
    wxDateTime TimeAfterEpoch(double minutes) const;
    // The first whole second at or after the epoch: where a track window set
    // from the epoch starts (invalid for an invalid epoch).
    wxDateTime FirstWholeSecondOfEpoch() const;
    // Angle in [0, 2*pi) with the given sine and cosine.
    static double AcTan(double sinx, double cosx);
    // The sine and cosine of AcTan(sinx, cosx) + turn, without the angle.
    static void TurnedSinCos(double sinx, double cosx, double turn, double& sine, double& cosine);

    // Propagate to tsince minutes after the epoch (near-earth / deep-space
    // model). A non-zero iflag first initialises from the elements and is
    // set to 0. Writes X..ZDOT in earth radii and earth radii per minute, and
    // propagationFailed.
    void SGP4(int& iflag, const double& tsince);
    void SDP4(int& iflag, const double& tsince);

    // ---- element set ----
    wxString line2;
    wxString line1;
    int IDEEP;  // 1: deep-space (SDP4), 0: near-earth (SGP4)
    int IBEXP;  // power of ten of BSTAR
    int IEXP;   // power of ten of the second derivative of mean motion
    wxString name;             // satellite name
    wxString catalogueNumber;  // line 1 columns 3-7, as they stand
    wxString designation;      // international designator, e.g. "1998-067A"

    double XMO;     // mean anomaly (rad)
    double XNODEO;  // right ascension of the ascending node (rad)
    double OMEGAO;  // argument of perigee (rad)
    double EO;      // eccentricity
    double XINCL;   // inclination (rad)
    double XNO;     // mean motion (rad/min)
    double XNDT2O;  // first derivative of mean motion / 2 (rad/min^2)
    double XNDD6O;  // second derivative of mean motion / 6 (rad/min^3)
    double BSTAR;   // drag term (1/earth radii)

    // Position and velocity of the last step: earth radii and earth radii per
    // minute as the propagators write them; a propagation run rescales them
    // to km and km/s in place.
    double X, Y, Z;
    double XDOT, YDOT, ZDOT;

    double EPOCH;  // YYDDD.DDDDDDDD
    double DS50;   // days since 1950 January 0.0 of the epoch (ThetaG)

    // ---- model constants ----
    double CK2, CK4, E6A, QOMS2T, S, TOTHRD, XJ3, XKE, XKMPER, XMNPDA, AE,
        DE2RA, PI, PIO2, TWOPI, X3PIO2, XJ4, XJ2, S0, QO;

    // ---- deep-space terms (kept between SDP4 calls) ----
    double DAY, PREEP, XNODCE, ATIME, DELT, SAVTSN, STEP2, STEPN, STEPP;
    double SE, SI, SL, SH, SGH, EE2, XI2, XI3, XL2, XL3, XL4, XGH2, XGH3,
        XGH4, XH2, XH3, E3;
    double THGR, XNQ, SSE, SSI, SSL, SSH, SSG;
    double XLAMO, XLI, XNI;
    double D2201, D2211, D3210, D3222, D4410, D4422, D5220, D5232, D5421,
        D5433;
    double DEL1, DEL2, DEL3, FASX2, FASX4, FASX6, OMEGAQ, XFACT;
    double SE2, SI2, SL2, SGH2, SH2, SE3, SI3, SL3, SGH3, SH3, SL4, SGH4;
    double ZMOS, ZMOL, XQNCL, OMGDT;
    int IRESFL;  // resonance flag
    int ISYNFL;  // synchronous-resonance flag

    bool valid;  // true only after a successful SetTLE

    // True when the last SGP4/SDP4 step left the model's domain (a mean
    // eccentricity >= 1 or below -0.001, a deep-space perturbed eccentricity
    // outside [0, 1], or a non-finite result): the set cannot be propagated
    // to that time (decayed or invalid).
    bool propagationFailed;

private:
    void ConvertElements();

    // Initialisation shared by both models (steps 1 and 3 to 8 of the
    // near-earth initialisation); deep leaves out the near-earth-only terms.
    void InitCommon(bool deep);

    // The deep-space routines of the report (DPINIT, DPSEC, DPPER, the
    // coefficient block of one body, the resonance derivatives).
    void DeepInit();
    void DeepSecular(double& XLL, double& OMGASM, double& XNODES, double& EM,
                     double& XINC, double& XN, double T);
    void DeepPeriodic(double& E, double& XINC, double& OMGASM, double& XNODES,
                      double& XLL, double T);
    void DeepSolarLunarTerms(double ZCOSG, double ZSING, double ZCOSI,
                             double ZSINI, double ZSINH, double ZCOSH,
                             double CC, double ZN, double ZE, double XNOI);
    void DeepDotTerms(double& XLDOT, double& XNDOT, double& XNDDT);
    void DeepIntegratorStep();

    // Long-period periodics, Kepler's equation, short-period periodics and
    // orientation, common to both models; writes X..ZDOT.
    void FinishStep(double a, double e, double omega, double xnode, double xl,
                    double xinc, double xn);
    // Marks the step as outside the model's domain.
    void FailStep();

    // Values of the last initialisation.
    double AODP, XNODP, COSIO, SINIO, X3THM1, X1MTH2, X7THM1, ETA, C1, C4, C5,
        D2, D3, D4, T2COF, T3COF, T4COF, T5COF, XMDOT, OMGDOT, XNODOT, XNODCF,
        OMGCOF, XMCOF, XLCOF, AYCOF, DELMO, SINMO;
    int ISIMP;
    // Epoch values of the last initialisation used by the deep-space
    // routines: e^2, sqrt(1 - e^2), 1 - e^2, cos^2 i, sin and cos of the
    // argument of perigee, and sin i kept away from 0 for divisions.
    double EOSQ, BETAO, BETAO2, THETA2, SINOMO, COSOMO, SINIQDIV;
    // Lunar geometry of the day PREEP.
    double ZCOSIL, ZSINIL, ZSINHL, ZCOSHL, ZCOSGL, ZSINGL;
    // Lunar-solar periodic terms of the evaluation at SAVTSN.
    double PE, PINC, PL, PGH, PH;
};
