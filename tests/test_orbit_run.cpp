// Propagation runs: the points of a window, invalid windows and runs that
// leave the model's domain.
#include "Norad.h"
#include "OrbitTestUtil.h"
#include "RecordingLog.h"
#include "SatOrbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const char* const kInvalidWindow = "Invalid orbit track window.";
const char* const kOutOfMemory =
    "Not enough memory to calculate the number of Orbit Points Specified.";

Norad ValidNorad()
{
    Norad n;
    EXPECT_TRUE(n.SetTLE(orbittest::ReportSgp4Set()));
    return n;
}

void ExpectEmpty(const SatOrbit& run)
{
    EXPECT_FALSE(run.valid);
    EXPECT_EQ(run.count, 0);
    EXPECT_EQ(run.ThetaG, 0.0);
    EXPECT_TRUE(run.x.empty());
    EXPECT_TRUE(run.t.empty());
    EXPECT_TRUE(run.vz.empty());
}

// A set that decays during its second day (the verification set 22312).
TLEData DecayingSet()
{
    return orbittest::MakeSet(
        "DECAYING",
        "1 22312U 93002D   06094.46235912  .99999999  81888-5  49949-3 0  3953",
        "2 22312  62.1486  77.4698 0308723 267.9229  88.7392 15.95744531 98783");
}
} // namespace

TEST(OrbitRun, WindowsAndPointCounts)
{
    const struct
    {
        double start, stop, step;
        int count;
        double firstT, lastT;
    } cases[] = {
        {0, 1440, 0.1, 14400, 0, 1439.9},   // no point at the stop time
        {0, 0.3, 0.1, 2, 0, 0.1},           // 0.3 / 0.1 is just under 3
        {0, -100, -1, 100, 0, -99},         // backward from the epoch
        {10, 20, 2.5, 4, 10, 17.5},
        {0, 1, 1, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        Norad n = ValidNorad();
        SatOrbit run;
        RecordingLog::Get().Clear();
        EXPECT_TRUE(run.CalcOrbit(n, c.start, c.stop, c.step)) << c.stop;
        EXPECT_TRUE(run.valid);
        EXPECT_FALSE(run.propagationFailed);
        ASSERT_EQ(run.count, c.count) << c.stop;
        EXPECT_EQ(run.x.size(), static_cast<size_t>(c.count));
        EXPECT_NEAR(run.t.front(), c.firstT, 1e-9);
        EXPECT_NEAR(run.t[run.count - 1], c.lastT, 1e-9);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

        // The object keeps the last point in km and km/s.
        EXPECT_EQ(n.X, run.x[run.count - 1]);
        EXPECT_EQ(n.Y, run.y[run.count - 1]);
        EXPECT_EQ(n.ZDOT, run.vz[run.count - 1]);
        const double r = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        EXPECT_GT(r, 6500.0);
        EXPECT_LT(r, 6800.0);
        const double v = std::sqrt(n.XDOT * n.XDOT + n.YDOT * n.YDOT + n.ZDOT * n.ZDOT);
        EXPECT_GT(v, 7.0);
        EXPECT_LT(v, 8.5);
    }
}

TEST(OrbitRun, EpochAndSiderealAngle)
{
    Norad n = ValidNorad();
    SatOrbit run;
    ASSERT_TRUE(run.CalcOrbit(n, 0, 10, 1));
    EXPECT_TRUE(run.epoch.IsValid());
    EXPECT_EQ(run.epoch, n.GetEpoch());
    Norad fresh = ValidNorad();
    EXPECT_DOUBLE_EQ(run.ThetaG, fresh.ThetaG(fresh.EPOCH) * 180.0 / 3.14159265358979);
    EXPECT_GE(run.ThetaG, 0.0);
    EXPECT_LT(run.ThetaG, 360.0);
}

TEST(OrbitRun, WindowsWithoutPointsFailQuietly)
{
    const struct
    {
        double start, stop, step;
    } cases[] = {
        {5, 5, 1},        // stop equal to start
        {0, 0.5, 1},      // step longer than the window
        {-10, 5, 1},      // the run never starts before the epoch
    };
    for (const auto& c : cases)
    {
        Norad n = ValidNorad();
        SatOrbit run;
        ASSERT_TRUE(run.CalcOrbit(n, 0, 100, 1));
        RecordingLog::Get().Clear();
        EXPECT_FALSE(run.CalcOrbit(n, c.start, c.stop, c.step)) << c.start;
        ExpectEmpty(run);
        EXPECT_FALSE(run.propagationFailed);
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    }
}

TEST(OrbitRun, InvalidWindowsAreReported)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        double start, stop, step;
    } cases[] = {
        {"zero step", 0, 100, 0},
        {"not-a-number step", 0, 100, nan},
        {"infinite step", 0, 100, inf},
        {"step away from the stop", 0, 100, -1},
        {"stop before start", 100, 0, 1},
        {"more points than 32 bits hold", 0, 1e12, 1e-3},
        {"infinite stop", 0, inf, 1},
    };
    for (const auto& c : cases)
    {
        Norad n = ValidNorad();
        SatOrbit run;
        ASSERT_TRUE(run.CalcOrbit(n, 0, 100, 1));
        RecordingLog::Get().Clear();
        EXPECT_FALSE(run.CalcOrbit(n, c.start, c.stop, c.step)) << c.what;
        ExpectEmpty(run);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, kInvalidWindow))
            << c.what << ": " << RecordingLog::Get().Dump();
        EXPECT_FALSE(RecordingLog::Get().Contains(kOutOfMemory)) << c.what;
    }
}

TEST(OrbitRun, DecayKeepsThePointsBefore)
{
    Norad n;
    ASSERT_TRUE(n.SetTLE(DecayingSet()));
    SatOrbit run;
    RecordingLog::Get().Clear();
    EXPECT_TRUE(run.CalcOrbit(n, 0, 1440, 1));
    EXPECT_TRUE(run.valid);
    EXPECT_TRUE(run.propagationFailed);
    ASSERT_GT(run.count, 100);
    ASSERT_LT(run.count, 1440);
    // Every kept point is a finite position above the ground.
    for (int i = 0; i < run.count; ++i)
    {
        const double r = std::sqrt(run.x[i] * run.x[i] + run.y[i] * run.y[i] +
                                   run.z[i] * run.z[i]);
        ASSERT_TRUE(std::isfinite(r)) << i;
        ASSERT_GT(r, 6378.0) << i;
    }
    // Entries past the count carry no point.
    EXPECT_EQ(run.x[run.count], 0.0);
    EXPECT_EQ(run.t.back(), 0.0);
    EXPECT_NE(run.ThetaG, 0.0);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

    // A window that starts after the decay has no point at all, and says why.
    SatOrbit late;
    EXPECT_FALSE(late.CalcOrbit(n, 1000, 1100, 1));
    ExpectEmpty(late);
    EXPECT_TRUE(late.propagationFailed);

    // A following good run clears the state.
    Norad good = ValidNorad();
    EXPECT_TRUE(late.CalcOrbit(good, 0, 10, 1));
    EXPECT_FALSE(late.propagationFailed);
}

TEST(OrbitRun, HyperbolicMeanEccentricityFails)
{
    // Drag large enough to drive the mean eccentricity below -0.001 at once.
    Norad n;
    ASSERT_TRUE(n.SetTLE(orbittest::MakeSet(
        "HEAVY DRAG",
        "1 88888U          80275.98708465  .00073094  13844-3  99999+3 0    87",
        "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058")));
    SatOrbit run;
    EXPECT_FALSE(run.CalcOrbit(n, 10, 20, 1));
    EXPECT_TRUE(run.propagationFailed);
    ExpectEmpty(run);
}
