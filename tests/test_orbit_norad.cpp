// Element-set parsing, model constants, epoch, sidereal time and copying of
// Norad.
#include "Norad.h"
#include "OrbitTestUtil.h"
#include "SatOrbit.h"

#include <gtest/gtest.h>
#include <wx/longlong.h>

#include <cmath>
#include <cstdlib>

using orbittest::MakeSet;
using orbittest::ReportSdp4Set;
using orbittest::ReportSgp4Set;
using orbittest::WithColumns;

namespace
{
// A degree in radians from the 14-decimal pi, 3.14159265358979 / 180. The expectations use the
// same short value as the model constants so that they can match to a few units in the last place.
const double kDe2ra = 0.017453292519943278;
const double kTwoPi = 6.28318530717958;

// An ISS-like set with an ordinary international designator.
TLEData IssSet()
{
    // Base set for most parsing tests. They overwrite one field by its column, counted from 1, and
    // renew the check digit, so a result can be traced to that field alone.
    return MakeSet("ISS (ZARYA)",
                   "1 25544U 98067A   20001.50000000  .00001264  00000-0  29621-4 0  9990",
                   "2 25544  51.6443 147.9886 0005077 102.5373 257.6280 15.49514427 60001");
}

long long EpochMs(const Norad& n)
{
    // The inner GetValue gives wxWidgets' 64-bit count of milliseconds since 1970 UTC, the outer
    // one the native integer. Dates before 1970 are negative.
    return n.GetEpoch().GetValue().GetValue();
}
} // namespace

TEST(NoradParse, ReportSetFields)
{
    Norad n;
    ASSERT_TRUE(n.SetTLE(ReportSgp4Set()));
    EXPECT_TRUE(n.valid);
    EXPECT_EQ(n.name, "SGP4 TEST");
    EXPECT_EQ(n.catalogueNumber, "88888");
    // Blank designator columns: "20", two blanks, the minus sign.
    EXPECT_EQ(n.designation, "20  -");
    EXPECT_EQ(n.IDEEP, 0);
    EXPECT_DOUBLE_EQ(n.EPOCH, 80275.98708465);
    EXPECT_DOUBLE_EQ(n.EO, 0.0086731);
    EXPECT_DOUBLE_EQ(n.XINCL, 72.8435 * kDe2ra);
    EXPECT_DOUBLE_EQ(n.XNODEO, 115.9689 * kDe2ra);
    EXPECT_DOUBLE_EQ(n.OMEGAO, 52.6988 * kDe2ra);
    EXPECT_DOUBLE_EQ(n.XMO, 110.5714 * kDe2ra);
    // Revolutions per day become radians per minute: 16.05824518 * 2 pi / 1440 is about 0.07007.
    // The two derivatives below divide by 1440 once and twice more, as they are per day squared
    // and cubed.
    EXPECT_DOUBLE_EQ(n.XNO, 16.05824518 * kTwoPi / 1440.0);
    EXPECT_DOUBLE_EQ(n.XNDT2O, 0.00073094 * kTwoPi / (1440.0 * 1440.0));
    // The power of ten is kept apart from the value, which already includes it: mantissa 0.13844
    // with exponent -3.
    EXPECT_EQ(n.IEXP, -3);
    EXPECT_DOUBLE_EQ(n.XNDD6O, 0.13844e-3 * kTwoPi / (1440.0 * 1440.0 * 1440.0));
    EXPECT_EQ(n.IBEXP, -4);
    EXPECT_DOUBLE_EQ(n.BSTAR, 0.66816e-4);
    // The source lines are stored unchanged beside the parsed numbers.
    EXPECT_EQ(n.line1, ReportSgp4Set().line1);
    EXPECT_EQ(n.line2, ReportSgp4Set().line2);
}

TEST(NoradParse, DesignatorCatalogueAndDeepSpace)
{
    Norad n;
    ASSERT_TRUE(n.SetTLE(IssSet()));
    // The two-digit launch year is expanded and a hyphen put in, so "98067A" becomes "1998-067A".
    EXPECT_EQ(n.designation, "1998-067A");
    EXPECT_EQ(n.catalogueNumber, "25544");
    EXPECT_EQ(n.IDEEP, 0);

    Norad d;
    ASSERT_TRUE(d.SetTLE(ReportSdp4Set()));
    EXPECT_EQ(d.IDEEP, 1);
    EXPECT_DOUBLE_EQ(d.BSTAR, 0.14311e-1);
    EXPECT_DOUBLE_EQ(d.XNDD6O, 0.0);
}

TEST(NoradParse, LaunchYearPivotAt50)
{
    // Launch years up to 50 belong to 2000 and later, 51 to 99 to the last century. This is not
    // the pivot of the epoch, which changes at 57. Trailing blanks are dropped, but a piece of
    // three letters is kept whole.
    const struct
    {
        const char* columns;  // columns 10-17
        const char* expected;
    } cases[] = {{"00001A  ", "2000-001A"},
                 {"50001A  ", "2050-001A"},
                 {"51001A  ", "1951-001A"},
                 {"99123ABC", "1999-123ABC"}};
    for (const auto& c : cases)
    {
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 10, c.columns));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set)) << c.columns;
        EXPECT_EQ(n.designation, c.expected);
    }
}

TEST(NoradParse, MantissaFields)
{
    // The point is implied before the five digits, and the last two characters are a signed power
    // of ten: " 12345-1" is 0.12345 * 10^-1 = 0.012345. The sign in front belongs to the mantissa.
    const struct
    {
        const char* bstar;  // columns 54-61
        double expected;
    } cases[] = {{"-11606-4", -0.11606e-4},
                 {" 00000-0", 0.0},
                 {" 12345-1", 0.012345},
                 {" 50000+1", 5.0},
                 {"-10000+0", -0.1}};
    for (const auto& c : cases)
    {
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 54, c.bstar));
        // The same text as second derivative of mean motion (columns 45-52).
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 45, c.bstar));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set)) << c.bstar;
        EXPECT_DOUBLE_EQ(n.BSTAR, c.expected) << c.bstar;
        // Same mantissa rule as for BSTAR, then the change from revolutions per day cubed to
        // radians per minute cubed. Using one text in both fields shows that they are read alike.
        EXPECT_DOUBLE_EQ(n.XNDD6O, c.expected * kTwoPi / (1440.0 * 1440.0 * 1440.0))
            << c.bstar;
    }
}

TEST(NoradParse, EccentricityHasImpliedPoint)
{
    TLEData set = IssSet();
    // Seven digits with no point in the text: "0001234" means 0.0001234, not 1234.
    set.line2 = orbittest::WithCheckDigit(WithColumns(set.line2, 27, "0001234"));
    Norad n;
    ASSERT_TRUE(n.SetTLE(set));
    EXPECT_DOUBLE_EQ(n.EO, 0.0001234);
}

TEST(NoradParse, PeriodOf225MinutesSelectsDeepSpace)
{
    // Mean motions around 6.4 rev/day (225 minutes) for a circular orbit.
    const struct
    {
        const char* motion;  // columns 53-63
        int ideep;
    } cases[] = {{" 6.30000000", 1}, {" 6.39000000", 1}, {" 6.42000000", 0},
                 {" 6.50000000", 0}, {"16.00000000", 0}, {" 1.00270000", 1}};
    for (const auto& c : cases)
    {
        TLEData set = IssSet();
        set.line2 = orbittest::WithCheckDigit(WithColumns(set.line2, 53, c.motion));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set)) << c.motion;
        EXPECT_EQ(n.IDEEP, c.ideep) << c.motion;
    }
}

TEST(NoradParse, RejectedSets)
{
    const TLEData good = IssSet();
    struct Case
    {
        const char* what;
        TLEData set;
    };
    std::vector<Case> cases;
    cases.push_back({"line 1 of 68 characters", good});
    // Cutting at 68 characters removes only the check digit, so this is a test of length and not
    // of content.
    cases.back().set.line1 = good.line1.Left(68);
    cases.push_back({"line 2 with a trailing blank", good});
    cases.back().set.line2 = good.line2 + " ";
    cases.push_back({"line 1 with a carriage return", good});
    cases.back().set.line1 = good.line1 + "\r";
    cases.push_back({"line 1 not starting with 1", good});
    // The check digit is renewed after the change, so the wrong line number is the only reason
    // left to refuse the set.
    cases.back().set.line1 = orbittest::WithCheckDigit("3" + good.line1.Mid(1));
    cases.push_back({"line 2 not starting with 2", good});
    cases.back().set.line2 = orbittest::WithCheckDigit("1" + good.line2.Mid(1));
    cases.push_back({"different catalogue numbers", good});
    // Both lines are valid by themselves here; only the comparison between them can fail.
    cases.back().set.line2 =
        orbittest::WithCheckDigit(WithColumns(good.line2, 3, "25545"));
    cases.push_back({"wrong check digit, line 1", good});
    cases.back().set.line1 = good.line1.Left(68) +
        wxString(wxUniChar('0' + (good.line1.Mid(68, 1)[0].GetValue() - '0' + 1) % 10));
    cases.push_back({"wrong check digit, line 2", good});
    cases.back().set.line2 = good.line2.Left(68) +
        wxString(wxUniChar('0' + (good.line2.Mid(68, 1)[0].GetValue() - '0' + 9) % 10));
    cases.push_back({"empty set", TLEData()});

    for (const Case& c : cases)
    {
        Norad n;
        // A good set is loaded first, so the checks below can tell that a failed parse clears
        // valid but leaves the earlier numbers in place. Code that ignores the result and valid
        // would go on with the old satellite.
        ASSERT_TRUE(n.SetTLE(ReportSgp4Set()));
        EXPECT_FALSE(n.SetTLE(c.set)) << c.what;
        EXPECT_FALSE(n.valid) << c.what;
        // The rejected text is kept; the numbers are those of the last parse.
        EXPECT_EQ(n.line1, c.set.line1) << c.what;
        EXPECT_EQ(n.catalogueNumber, "88888") << c.what;
        EXPECT_DOUBLE_EQ(n.EO, 0.0086731) << c.what;
    }
}

TEST(NoradParse, Checksum)
{
    // 67 zeros add nothing to the sum, so with one character in front and a check digit behind,
    // the line has its 69 characters and the first character alone decides the expected digit.
    const wxString filler(wxUniChar('0'), 67);
    const struct
    {
        wxString line;
        bool ok;
    } cases[] = {
        {"-" + filler + "1", true},             // minus counts 1
        {"+" + filler + "0", true},             // plus counts 0
        {"." + filler + "0", true},             // point counts 0
        {"A" + filler + "0", true},             // letters count 0
        {" " + filler + "0", true},             // blanks count 0
        {"9" + filler + "9", true},
        {wxString(wxUniChar('9'), 68) + "2", true},  // 612 mod 10
        {"-" + filler + "0", false},
        {"-" + filler + "A", false},
        {"-" + filler, false},                  // 68 characters
        {"-" + filler + "10", false},           // 70 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(Norad::CheckTLELine(c.line), c.ok) << c.line;
    EXPECT_TRUE(Norad::CheckTLELine(ReportSgp4Set().line1));
    EXPECT_TRUE(Norad::CheckTLELine(ReportSdp4Set().line2));
}

TEST(NoradParse, ModelConstants)
{
    Norad n;
    // An object that has not parsed a set is not valid, though its constants are already filled
    // in.
    EXPECT_FALSE(n.valid);
    EXPECT_EQ(n.IDEEP, 0);
    EXPECT_TRUE(n.name.empty());
    EXPECT_DOUBLE_EQ(n.CK2, 0.000541308);
    EXPECT_DOUBLE_EQ(n.CK4, 6.2098875e-7);
    EXPECT_DOUBLE_EQ(n.QOMS2T, 1.880279159015271e-9);
    EXPECT_DOUBLE_EQ(n.S, 1.0122292801892716);
    // Compared exactly: the model uses the 14-decimal pi, and a fuller value would shift its
    // results in the last digits.
    EXPECT_EQ(n.PI, 3.14159265358979);
    EXPECT_DOUBLE_EQ(n.TWOPI, 6.28318530717958);
    EXPECT_DOUBLE_EQ(n.X3PIO2, 4.712388980384685);
    EXPECT_DOUBLE_EQ(n.DE2RA, 0.017453292519943278);
    EXPECT_DOUBLE_EQ(n.XKE, 0.0743669161);
    // Earth's equatorial radius in kilometres. The interleaving test multiplies X and Z by the
    // same number to reach the positions in SatOrbit.
    EXPECT_DOUBLE_EQ(n.XKMPER, 6378.135);
}

TEST(NoradEpoch, UtcDateTimes)
{
    // Day 1.0 is the start of 1 January, so "20001.50000000" is noon on that day. Two-digit years
    // below 57 are 20xx and the rest 19xx, which the rows for 56 and 57 pin from both sides.
    const struct
    {
        const char* epoch;  // columns 19-32
        long long unixMs;   // 0 for an invalid date
    } cases[] = {
        {"20001.50000000", 1577880000000LL},   // 2020-01-01 12:00:00.000
        {"56001.00000000", 2713910400000LL},   // 2056-01-01
        {"57001.00000000", -410227200000LL},   // 1957-01-01
        {"20366.50000000", 1609416000000LL},   // 2020-12-31 12:00 (leap year)
        {"00179.78495062", 962131819733LL},    // milliseconds cut, not rounded
    };
    for (const auto& c : cases)
    {
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, c.epoch));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set)) << c.epoch;
        EXPECT_EQ(EpochMs(n), c.unixMs) << c.epoch;
    }
    // A day of year 0 or past the last day gives the invalid date-time.
    for (double epoch : {21366.0, 20000.5, 20367.0, -1.0, 100001.0})
    {
        Norad n;
        ASSERT_TRUE(n.SetTLE(IssSet()));
        // EPOCH is written directly because SetTLE refuses such values. GetEpoch therefore has to
        // check the number itself, including the length of the year: day 366 exists in 2020 but
        // not in 2021.
        n.EPOCH = epoch;
        EXPECT_FALSE(n.GetEpoch().IsValid()) << epoch;
    }
}

TEST(NoradEpoch, TheFieldsTimeToTheMillisecondWhateverTheDoublesError)
{
    // Cutting the stored double would lose a millisecond: 0.51874999999927 * 86400000 is
    // 44819999.99994, which cuts to 12:26:59.999, while the field states 12:27:00.000. The error
    // of the double must be removed before the cut.
    const struct
    {
        const char* epoch; // columns 19-32
        const char* utc;   // what the field states, milliseconds cut
    } cases[] = {
        {"26349.51875000", "2026-12-15 12:27:00.000"}, // the double is 0.51874999999927
        {"99001.51875000", "1999-01-01 12:27:00.000"}, // coarser double before 2000
        {"00001.00000000", "2000-01-01 00:00:00.000"},
        {"26365.99999999", "2026-12-31 23:59:59.999"}, // 86399999.136 ms
        {"00179.78495062", "2000-06-27 18:50:19.733"}, // 67819733.568 ms
    };
    for (const auto& c : cases)
    {
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, c.epoch));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set)) << c.epoch;
        EXPECT_EQ(n.GetEpoch().Format("%Y-%m-%d %H:%M:%S.%l", wxDateTime::UTC).utf8_string(), c.utc) << c.epoch;
    }
    // Every whole second an eight-digit day fraction can state (the
    // multiples of 27 s), early and late in the two-digit years.
    for (const char* year : {"26349", "99001", "56366", "57001"})
    {
        // One step is 1e-8 day. 31250 of them are 0.0003125 day, or 27 seconds, which gives 3200
        // epochs for each year.
        for (long long steps = 0; steps < 100000000LL; steps += 31250)
        {
            // Zero padding keeps the fraction at eight digits and the field at 14 characters, so
            // columns 19 to 32 are filled exactly.
            const wxString epoch = wxString::Format("%s.%08lld", year, steps);
            TLEData set = IssSet();
            set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, epoch));
            Norad n;
            ASSERT_TRUE(n.SetTLE(set)) << epoch;
            // 1e-8 day is 0.864 ms, so the expected time comes from integers alone: 31250 * 864 /
            // 1000 = 27000 ms.
            const long long msOfDay = steps * 864 / 1000;
            ASSERT_EQ(msOfDay % 1000, 0) << epoch;
            const long long ms = EpochMs(n);
            // The remainder of a negative number is negative in C++, so a day is added and the
            // remainder taken again. Without that the epochs of 1957 would not compare with a time
            // of day.
            EXPECT_EQ(((ms % 86400000LL) + 86400000LL) % 86400000LL, msOfDay) << epoch;
        }
    }
}

TEST(NoradEpoch, TheFieldsInstantToTheMicrosecondAndItsFirstWholeSecond)
{
    // One unit of the last digit is 864 microseconds, so whole microseconds state the field
    // exactly. For .51234567 the time of day is 51234567 * 864 = 44266665888 microseconds, or
    // 12:17:46.665888.
    const struct
    {
        const char* epoch;        // columns 19-32
        long long unixUs;         // the instant the field states
        const char* firstSecond;  // the first whole second at or after it
        const char* nearestMs;    // the instant to the nearest millisecond
    } cases[] = {
        {"20001.50000000", 1577880000000000LL, "2020-01-01 12:00:00", "2020-01-01 12:00:00.000"},
        {"26349.51234567", 1797337066665888LL, "2026-12-15 12:17:47", "2026-12-15 12:17:46.666"},
        {"26349.50000001", 1797336000000864LL, "2026-12-15 12:00:01", "2026-12-15 12:00:00.001"},
        {"26365.99999999", 1798761599999136LL, "2027-01-01 00:00:00", "2026-12-31 23:59:59.999"},
        {"99365.99999999", 946684799999136LL, "2000-01-01 00:00:00", "1999-12-31 23:59:59.999"},
        {"57001.00000001", -410227199999136LL, "1957-01-01 00:00:01", "1957-01-01 00:00:00.001"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.epoch);
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, c.epoch));
        Norad n;
        ASSERT_TRUE(n.SetTLE(set));
        long long us = 0;
        ASSERT_TRUE(n.GetEpochMicroseconds(us));
        EXPECT_EQ(us, c.unixUs);
        // GetEpoch stays the instant cut to the millisecond.
        EXPECT_EQ(EpochMs(n), (c.unixUs - ((c.unixUs % 1000) + 1000) % 1000) / 1000);
        // Rounds up, never down: 12:17:46.665888 gives 12:17:47, and the last moments of a year
        // lead into the next one. An epoch already on a whole second stays there.
        const wxDateTime first = n.FirstWholeSecondOfEpoch();
        EXPECT_EQ(first.Format("%Y-%m-%d %H:%M:%S.%l", wxDateTime::UTC).utf8_string(),
                  std::string(c.firstSecond) + ".000");
        // An offset of 0 rounds to the nearest millisecond, whereas GetEpoch cuts. For .665888
        // seconds the results are .666 and .665, so the two are not interchangeable.
        EXPECT_EQ(n.TimeAfterEpoch(0.0).Format("%Y-%m-%d %H:%M:%S.%l", wxDateTime::UTC).utf8_string(),
                  c.nearestMs);
        // The first whole second is its exact offset after the epoch, and
        // that offset leads back to it.
        const double offset = n.MinutesSinceEpoch(first);
        EXPECT_GE(offset, 0.0);
        // Offsets are in minutes, so 1/60 is one second. The first whole second is always less
        // than that after the epoch.
        EXPECT_LT(offset, 1.0 / 60.0);
        // The difference is formed in integer microseconds and divided once, by 60e6 per minute,
        // so the size of the date costs no precision.
        EXPECT_DOUBLE_EQ(offset, static_cast<double>(first.GetValue().GetValue() * 1000 - c.unixUs) / 60e6);
        EXPECT_EQ(n.TimeAfterEpoch(offset), first);
    }
}

TEST(NoradEpoch, TimesAfterTheEpochAreExactMinutesToTheNearestMillisecond)
{
    TLEData set = IssSet();
    set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, "26349.51234567"));
    Norad n;
    ASSERT_TRUE(n.SetTLE(set));
    // 12:30:00 is 733.334112 s after 12:17:46.665888.
    const wxDateTime half = wxDateTime(wxLongLong(1797337800000LL));
    // The offset counts from the exact microsecond. Measured from the cut value of GetEpoch it
    // would be 0.888 ms too long.
    EXPECT_DOUBLE_EQ(n.MinutesSinceEpoch(half), 733.334112 / 60.0);
    EXPECT_EQ(n.TimeAfterEpoch(733.334112 / 60.0), half);
    // A day of one-minute steps from there stays on the whole minute.
    for (int k = 0; k <= 1440; k += 7)
    {
        // The fraction of the epoch must not creep in: each sum has to round to a whole minute in
        // milliseconds, up to k = 1435, the last multiple of 7 in the day.
        EXPECT_EQ(n.TimeAfterEpoch(733.334112 / 60.0 + k * 1.0).GetValue().GetValue(),
                  1797337800000LL + k * 60000LL)
            << k;
    }
    // Before the epoch the offset is negative.
    EXPECT_DOUBLE_EQ(n.MinutesSinceEpoch(wxDateTime(wxLongLong(1797337066000LL))), -0.665888 / 60.0);
    // Rounding also works backwards in time: 0.665888 seconds before the epoch is 12:17:46.000.
    EXPECT_EQ(n.TimeAfterEpoch(-0.665888 / 60.0).GetValue().GetValue(), 1797337066000LL);

    // Nothing for an invalid epoch, time or offset.
    const Norad none;
    long long us = 0;
    EXPECT_FALSE(none.GetEpochMicroseconds(us));
    EXPECT_FALSE(none.FirstWholeSecondOfEpoch().IsValid());
    EXPECT_FALSE(none.TimeAfterEpoch(0.0).IsValid());
    // NaN and not 0, because 0 is a real answer, the epoch itself.
    EXPECT_TRUE(std::isnan(none.MinutesSinceEpoch(half)));
    EXPECT_TRUE(std::isnan(n.MinutesSinceEpoch(wxDateTime())));
    EXPECT_FALSE(n.TimeAfterEpoch(std::nan("")).IsValid());
    // A finite offset can still lie beyond what 64-bit milliseconds hold, so testing for NaN alone
    // is not enough.
    EXPECT_FALSE(n.TimeAfterEpoch(1e300).IsValid());
}

TEST(NoradEpoch, AnEpochThatIsNoDayOfAYearRejectsTheSet)
{
    // Each with valid check digits; such epochs once reached the sidereal
    // time and the date pickers as out-of-range conversions or invalid dates.
    const char* const epochs[] = {
        "nan           ", "NAN           ", "inf           ", "-inf          ",
        "1e300         ", "99999999999100", "-0001.50000000", "21000.50000000",
        "21366.00000000", "20367.00000000", "20000.50000000", "00000.00000000",
        "              ", "abc           ",
    };
    for (const char* epoch : epochs)
    {
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, epoch));
        // Makes sure that the check digit is right, so the refusal below can only come from the
        // epoch.
        ASSERT_TRUE(Norad::CheckTLELine(set.line1)) << epoch;
        Norad n;
        ASSERT_TRUE(n.SetTLE(ReportSgp4Set()));
        EXPECT_FALSE(n.SetTLE(set)) << "[" << epoch << "]";
        EXPECT_FALSE(n.valid) << epoch;
        // Nothing of the rejected set is taken.
        EXPECT_DOUBLE_EQ(n.EPOCH, 80275.98708465) << epoch;
        EXPECT_EQ(n.catalogueNumber, "88888") << epoch;
    }
    // The first and last days of a year are days of it.
    for (const char* epoch : {"20366.99999999", "21365.99999999", "00001.00000000", "99001.0       "})
    {
        // 2020 has a day 366 and 2021 ends with day 365, and any fraction of the last day still
        // belongs to it. Blanks after a short number are accepted, as in the last text.
        TLEData set = IssSet();
        set.line1 = orbittest::WithCheckDigit(WithColumns(set.line1, 19, epoch));
        Norad n;
        EXPECT_TRUE(n.SetTLE(set)) << epoch;
        EXPECT_TRUE(n.GetEpoch().IsValid()) << epoch;
    }
}

TEST(NoradEpoch, IndependentOfTimeZone)
{
    const char* old = std::getenv("TZ");
    // Copied before setenv, since the pointer from getenv may not outlive a change of the
    // environment.
    const std::string saved = old ? old : "";
    setenv("TZ", "Australia/Sydney", 1);
    // Makes the C library read TZ again; the variable alone need not change a zone already in use.
    tzset();
    Norad n;
    ASSERT_TRUE(n.SetTLE(IssSet()));
    // Taken while Sydney is the local zone and compared after the old zone is back. An epoch read
    // as local time would be eleven hours off in January.
    const long long ms = EpochMs(n);
    EXPECT_EQ(n.GetEpoch().Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC),
              "2020-01-01 12:00:00");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(ms, 1577880000000LL);
}

TEST(NoradSiderealTime, MatchesIau1982Gmst)
{
    // Julian date of January 0.0 of a year, from the Gregorian calendar.
    auto jdJanuary0 = [](int y) {
        const int p = y - 1;
        // The integer divisions count the leap days up to the year before. For 2000 this gives
        // 2451543.5, and adding day 1.0 gives 2451544.5, midnight at the start of 1 January 2000.
        return 1721425.5 + 365.0 * p + p / 4 - p / 100 + p / 400 - 1.0;
    };
    // Plain numbers without leading zeros: 179.78495062 is day 179 of year 00, and 1.0 is the
    // first day of 2000.
    const double epochs[] = {80275.98708465, 80230.29629788, 179.78495062,
                             6176.5,         20001.5,        26100.25,
                             56365.9,        57001.0,        99365.5,
                             70001.0,        1.0,            23123.456789};
    for (double epoch : epochs)
    {
        const int yy = static_cast<int>(epoch / 1000.0);
        // Must use the same pivot as the epoch parser, or the years from 57 on would be compared a
        // century apart.
        const int year = yy < 57 ? 2000 + yy : 1900 + yy;
        const double day = epoch - yy * 1000.0;
        const double jd = jdJanuary0(year) + day;
        const double tu = (jd - 2451545.0) / 36525.0;
        const double seconds = 67310.54841 +
                               (876600.0 * 3600.0 + 8640184.812866) * tu +
                               0.093104 * tu * tu - 6.2e-6 * tu * tu * tu;
        // 240 seconds of time make one degree, as 86400 seconds make 360. At tu = 0 the angle is
        // 67310.54841 / 240 = 280.4606 degrees.
        double gmst = std::fmod(seconds / 240.0, 360.0);
        if (gmst < 0)
            gmst += 360.0;

        Norad n;
        // Needs no parsed set. The call also stores the days since 1950 in DS50, which the last
        // check reads, so it has to come first.
        const double theta = n.ThetaG(epoch);
        EXPECT_GE(theta, 0.0);
        EXPECT_LT(theta, kTwoPi);
        double diff = theta * 180.0 / 3.14159265358979 - gmst;
        // Takes the shorter way round the circle: angles of 359.9996 and 0.0002 degrees differ by
        // 0.0006, not by almost a full turn.
        diff -= 360.0 * std::round(diff / 360.0);
        EXPECT_NEAR(diff, 0.0, 0.001) << "epoch " << epoch;
        // Days since 1950 January 0.0 (Julian date 2433281.5).
        EXPECT_NEAR(n.DS50, jd - 2433281.5, 1e-7) << "epoch " << epoch;
    }
}

TEST(NoradAcTan, Quadrants)
{
    const double pi = 3.14159265358979;
    // The sine comes first and the result lies from 0 to below two pi. Both arguments 0 give 0.
    const struct
    {
        double s, c, expected;
    } cases[] = {{0, 0, 0},          {1, 0, pi / 2},      {-1, 0, 1.5 * pi},
                 {0, -1, pi},        {0, 1, 0},           {1, 1, pi / 4},
                 {-1, 1, 1.75 * pi}, {1, -1, 0.75 * pi},  {-1, -1, 1.25 * pi}};
    for (const auto& c : cases)
        EXPECT_NEAR(Norad::AcTan(c.s, c.c), c.expected, 1e-12)
            << c.s << ", " << c.c;
}

namespace
{
// Compares exactly, because equal state and equal arithmetic must give equal bits. A failed
// assertion returns from this helper only; the calling test goes on.
void ExpectSameRun(const SatOrbit& a, const SatOrbit& b)
{
    // Guards the loop, which indexes both runs by the count of the first.
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i)
    {
        ASSERT_EQ(a.x[i], b.x[i]) << i;
        ASSERT_EQ(a.y[i], b.y[i]) << i;
        ASSERT_EQ(a.z[i], b.z[i]) << i;
        ASSERT_EQ(a.vz[i], b.vz[i]) << i;
    }
}
} // namespace

TEST(NoradCopy, CopyPropagatesLikeTheOriginal)
{
    for (const TLEData& set : {ReportSgp4Set(), ReportSdp4Set()})
    {
        Norad fresh;
        ASSERT_TRUE(fresh.SetTLE(set));
        SatOrbit reference;
        // Comes from an object used for nothing else, so it shows what a first propagation gives.
        ASSERT_TRUE(reference.CalcOrbit(fresh, 0, 1440, 7.5));

        Norad original;
        ASSERT_TRUE(original.SetTLE(set));
        SatOrbit warmUp;
        // Runs over other times and another step before the copy is made, so anything a
        // propagation leaves behind in the object would show up as a difference later.
        ASSERT_TRUE(warmUp.CalcOrbit(original, 100, 900, 0.5));
        Norad copy;
        copy = original;
        EXPECT_EQ(copy.name, set.name);
        EXPECT_TRUE(copy.valid);

        // Another set propagated in between changes nothing.
        Norad other;
        // Takes the set of the other kind, so a near-earth run and a deep-space run alternate.
        // State shared between objects would be overwritten here.
        ASSERT_TRUE(other.SetTLE(set.name == "SGP4 TEST" ? ReportSdp4Set()
                                                          : ReportSgp4Set()));
        SatOrbit otherRun;
        ASSERT_TRUE(otherRun.CalcOrbit(other, 0, 1440, 1));

        SatOrbit fromCopy, fromOriginal;
        ASSERT_TRUE(fromCopy.CalcOrbit(copy, 0, 1440, 7.5));
        ASSERT_TRUE(fromOriginal.CalcOrbit(original, 0, 1440, 7.5));
        ExpectSameRun(reference, fromCopy);
        ExpectSameRun(reference, fromOriginal);

        // The copy constructor is checked apart from assignment, and on an object that has been
        // through another run.
        Norad constructed(original);
        SatOrbit fromConstructed;
        ASSERT_TRUE(fromConstructed.CalcOrbit(constructed, 0, 1440, 7.5));
        ExpectSameRun(reference, fromConstructed);
    }
}

TEST(NoradCopy, InterleavedObjectsDoNotDisturbEachOther)
{
    Norad near, deep;
    ASSERT_TRUE(near.SetTLE(ReportSgp4Set()));
    ASSERT_TRUE(deep.SetTLE(ReportSdp4Set()));
    SatOrbit nearRef, deepRef;
    {
        // The references are made with copies, so near and deep enter the loop below without
        // having been propagated.
        Norad a = near, b = deep;
        ASSERT_TRUE(nearRef.CalcOrbit(a, 0, 1440, 10));
        ASSERT_TRUE(deepRef.CalcOrbit(b, 0, 1440, 10));
    }
    // One flag for each object, set to 1 once and kept through the loop. Sharing a flag or setting
    // it again at each step would mix up the two sequences.
    int nearFlag = 1, deepFlag = 1;
    for (int i = 0; i < nearRef.count; ++i)
    {
        // Serves both objects, since both references were calculated from 0 to 1440 in steps of
        // 10.
        const double t = nearRef.t[i];
        near.SGP4(nearFlag, t);
        deep.SDP4(deepFlag, t);
        // X is in earth radii and the stored run in kilometres, hence the factor.
        EXPECT_DOUBLE_EQ(near.X * 6378.135, nearRef.x[i]) << t;
        EXPECT_DOUBLE_EQ(deep.Z * 6378.135, deepRef.z[i]) << t;
    }
}

TEST(NoradCopy, SelfAssignmentAndReset)
{
    Norad n;
    ASSERT_TRUE(n.SetTLE(ReportSdp4Set()));
    SatOrbit run;
    ASSERT_TRUE(run.CalcOrbit(n, 0, 100, 1));
    const Norad before = n;
    Norad& alias = n;
    // Going through the reference makes this a true self-assignment. An operator that cleared the
    // target before copying would lose the fields compared below.
    n = alias;
    EXPECT_EQ(n.name, before.name);
    EXPECT_EQ(n.X, before.X);
    EXPECT_EQ(n.XLI, before.XLI);
    EXPECT_EQ(n.valid, before.valid);

    // Assigning a fresh object is the way to reset one: the flag, the name and the stored lines
    // all go back to empty.
    n = Norad();
    EXPECT_FALSE(n.valid);
    EXPECT_TRUE(n.name.empty());
    EXPECT_TRUE(n.line1.empty());
}

TEST(NoradLocale, CommaDecimalLocaleParsesTheSame)
{
    // Has to be parsed before the locale changes, or both objects would carry the same error and
    // still agree.
    Norad reference;
    ASSERT_TRUE(reference.SetTLE(ReportSgp4Set()));
    orbittest::ScopedCLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // The C library itself now reads "0.5" as 0 (the point is not decimal).
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
    Norad n;
    ASSERT_TRUE(n.SetTLE(ReportSgp4Set()));
    // Exact comparisons from here on: the locale must not alter even the last bit of a parsed
    // number.
    EXPECT_EQ(n.EPOCH, reference.EPOCH);
    EXPECT_EQ(n.EO, reference.EO);
    EXPECT_EQ(n.XNO, reference.XNO);
    EXPECT_EQ(n.XNDT2O, reference.XNDT2O);
    EXPECT_EQ(n.BSTAR, reference.BSTAR);
    EXPECT_EQ(n.XINCL, reference.XINCL);
    EXPECT_EQ(EpochMs(n), EpochMs(reference));
}
