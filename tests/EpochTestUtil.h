// Element sets whose epochs fall on and off the whole second, and the check
// that a pointing table's printed row times are the times of its angles.
#pragma once

#include "AzElTrack.h"
#include "LEOAzElLabels.h"
#include "Norad.h"
#include "OrbitTestUtil.h"
#include "SatOrbit.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace epochtest
{
struct EpochCase
{
    const char* field;         // columns 19-32 of line 1
    const char* utc;           // the instant the field states: its UTC whole second ...
    int microseconds;          // ... and the microseconds after it (8 digits of day = 864 us)
    const char* typedStart;    // a start as the track dialog takes it, after the epoch
    const char* proposedStart; // the first whole second at or after the epoch
};

inline const EpochCase Epochs[] = {
    {"26349.51875000", "2026-12-15 12:27:00", 0, "2026-12-15 12:40:00", "2026-12-15 12:27:00"},
    {"26349.51234567", "2026-12-15 12:17:46", 665888, "2026-12-15 12:30:00", "2026-12-15 12:17:47"},
    // less than a millisecond after a whole second
    {"26349.50000001", "2026-12-15 12:00:00", 864, "2026-12-15 12:13:00", "2026-12-15 12:00:01"},
    // less than a millisecond before one
    {"26349.49999999", "2026-12-15 11:59:59", 999136, "2026-12-15 12:12:00", "2026-12-15 12:00:00"},
    // the last moments of a year, of a leap year and of a century
    {"26365.99999999", "2026-12-31 23:59:59", 999136, "2027-01-01 00:10:00", "2027-01-01 00:00:00"},
    {"24366.99999999", "2024-12-31 23:59:59", 999136, "2025-01-01 00:10:00", "2025-01-01 00:00:00"},
    {"99365.99999999", "1999-12-31 23:59:59", 999136, "2000-01-01 00:10:00", "2000-01-01 00:00:00"},
};

// An ISS element set with the given epoch field.
inline TLEData IssAt(const char* field)
{
    return orbittest::MakeSet(
        "ISS (ZARYA)",
        orbittest::WithColumns("1 25544U 98067A   26349.51875000  .00001264  00000-0  31071-4 0  9990", 19, field),
        "2 25544  51.6443 116.5434 0002306 110.5432 351.2541 15.49375478229410");
}

// Microseconds since 1970-01-01 00:00 UTC of a "%Y-%m-%d %H:%M:%S" UTC text,
// counted by the C library.
inline long long UtcMicroseconds(const wxString& text)
{
    std::tm tm{};
    const int read = std::sscanf(text.utf8_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                 &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
    EXPECT_EQ(read, 6) << text;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<long long>(timegm(&tm)) * 1000000LL;
}

inline long long EpochMicroseconds(const EpochCase& c)
{
    return UtcMicroseconds(c.utc) + c.microseconds;
}

// Minutes from the epoch of the case to a UTC text.
inline double MinutesAfter(const EpochCase& c, const wxString& text)
{
    return static_cast<double>(UtcMicroseconds(text) - EpochMicroseconds(c)) / 60e6;
}

// Every row's printed time, read back and propagated from the epoch by a run
// of one point, gives the row's azimuth and elevation to 0.001 degree, and
// every printed time ends in the given seconds.
inline void ExpectRowsAtTheirTimes(const LEOAzElLabels& table, const Norad& norad, const EpochCase& c, double lat,
                                   double lon, double altKm, const wxString& seconds)
{
    for (const AzElLabel& row : table.rows)
    {
        SCOPED_TRACE(row.timeText.utf8_string());
        EXPECT_TRUE(row.timeText.EndsWith(seconds));
        const double minutes = MinutesAfter(c, row.timeText);
        Norad propagator = norad;
        SatOrbit orbit;
        ASSERT_TRUE(orbit.CalcOrbit(propagator, minutes, minutes + 1, 1));
        ASSERT_EQ(orbit.count, 1);
        double azimuth = 0.0, elevation = 0.0;
        OrbitPointAzEl(orbit, 0, lat, lon, altKm, azimuth, elevation);
        EXPECT_NEAR(std::remainder(row.azimuth - azimuth, 360.0), 0.0, 0.001) << row.azimuth;
        EXPECT_NEAR(row.elevation, elevation, 0.001);
    }
}
} // namespace epochtest
