// The pointing-angle table: its calculation, the choice of the output file and
// the CSV report.
#include "AzElTrack.h"
#include "EpochTestUtil.h"
#include "LEOAzElLabels.h"
#include "Norad.h"
#include "OrbitTestUtil.h"
#include "RecordingLog.h"
#include "ReportTestTools.h"
#include "SatOrbit.h"
#include "ScriptedFileChooser.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdio>

namespace
{
// GoogleTest's ASSERT macros return from the function without a value, so a helper that returns a
// Norad has to use EXPECT: a refused set is recorded as a failure and the test still runs on.
Norad GeoNorad()
{
    Norad norad;
    EXPECT_TRUE(norad.SetTLE(reporttest::GeoSet()));
    return norad;
}

// An ISS set whose epoch field, 26349.51875000, is 2026-12-15 12:27:00.000
// exactly (its double is a hair below).
Norad WholeSecondIss()
{
    Norad norad;
    // Day 349 of 2026 is 15 December, and 0.51875 of a day is 747 minutes, that is 12:27. Tests
    // that print or parse times around this epoch depend on that date.
    EXPECT_TRUE(norad.SetTLE(orbittest::MakeSet(
        "ISS (ZARYA)", "1 25544U 98067A   26349.51875000  .00001264  00000-0  31071-4 0  9990",
        "2 25544  51.6443 116.5434 0002306 110.5432 351.2541 15.49375478229410")));
    return norad;
}

// Minutes from 2026-12-15 12:27:00 UTC to a row time of December 2026.
double MinutesFromIssEpoch(const wxString& timeText)
{
    // Only the day, hour, minute and second enter the sum, so the result holds for December 2026
    // alone; the year and month are checked for that reason. For "2026-12-16 00:10:30" it is 1440
    // - 720 - 17 + 0.5 = 703.5 minutes.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    EXPECT_EQ(std::sscanf(timeText.utf8_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 6)
        << timeText;
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, 12);
    return (day - 15) * 1440.0 + (hour - 12) * 60.0 + (minute - 27) + second / 60.0;
}

// A small table set by hand, for the exact report texts.
LEOAzElLabels SmallTable(const wxString& name)
{
    LEOAzElLabels table;
    table.name = name;
    // Each row is azimuth, elevation and time text. The values are picked for rounding to two
    // decimals: 12.345 is expected as 12.35, and 359.996 would round up to 360.00, which no report
    // may print.
    table.rows.push_back({5.0, 0.04, "2020-06-01 13:05:00"});
    table.rows.push_back({-90.0, 12.345, "2020-06-01 13:06:00"});
    table.rows.push_back({359.996, 45.5, "2020-06-01 13:07:00"});
    return table;
}
} // namespace

TEST(LEOAzElLabels, AnInvalidElementSetGivesNoDataAndNoRows)
{
    // Starting from a filled table shows that Calculate drops the old rows and name even when it
    // gets no further; a new table would be empty anyway.
    LEOAzElLabels table = SmallTable("old");
    Norad invalid;
    table.Calculate(invalid, -33.86, -174.6, 0.058, 0, 60, 1);
    EXPECT_TRUE(table.noData);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(table.name.empty());
}

TEST(LEOAzElLabels, ADayAtOneMinuteStepsOfAGeostationarySatellite)
{
    Norad norad = GeoNorad();
    LEOAzElLabels table;
    // After the site's latitude, longitude and altitude in kilometres come the start, end and step
    // in minutes after the epoch. The end is left out: 0 to 1440 by 1 gives 1440 rows, the last at
    // 23:59.
    table.Calculate(norad, -33.86, -174.6, 0.058, 0, 1440, 1);
    EXPECT_FALSE(table.noData);
    EXPECT_EQ(table.name, "ZENVORA TEST GEO");
    ASSERT_EQ(table.rows.size(), 1440u);
    EXPECT_EQ(table.rows.front().timeText, "2020-06-01 00:00:00");
    EXPECT_EQ(table.rows.back().timeText, "2020-06-01 23:59:00");
    // Seen almost due north from 33.86 S: elevation atan((cos(lat) - R/r) /
    // sin(lat)) = 50.6 degrees for R = 6378.137 km, r = 42164 km.
    for (const AzElLabel& row : table.rows)
    {
        EXPECT_NEAR(row.elevation, 50.63, 0.15) << row.timeText;
        // A single tolerance around 0 works only because a southern site's azimuths are folded to
        // (-180, 180]. Unfolded, a direction slightly west of north would read near 360 and fail.
        EXPECT_NEAR(row.azimuth, 0.0, 1.5) << row.timeText;
    }
    // the rows follow each other minute by minute
    wxDateTime previous;
    for (const AzElLabel& row : table.rows)
    {
        wxDateTime time;
        ASSERT_TRUE(time.ParseFormat(row.timeText, "%Y-%m-%d %H:%M:%S"));
        // The first row has no predecessor, and previous is still invalid then, so 1440 rows give
        // 1439 comparisons.
        if (previous.IsValid())
        {
            EXPECT_EQ((time - previous).GetSeconds(), 60) << row.timeText;
        }
        previous = time;
    }
}

// A second table of the same window is made in the memory of the first
// run.
TEST(LEOAzElLabels, ASecondCalculationReusesTheRunsMemory)
{
    Norad norad = GeoNorad();
    LEOAzElLabels table;
    table.Calculate(norad, -33.86, -174.6, 0.058, 0, 1440, 1);
    // The addresses are kept only to be compared, never read through, since a reallocation in the
    // second run would leave them dangling.
    const double* x = table.run.x.data();
    const double* vz = table.run.vz.data();
    const size_t rows = table.rows.size();
    table.Calculate(norad, -33.86, -174.6, 0.058, 0, 1440, 1);
    EXPECT_EQ(table.run.x.data(), x);
    EXPECT_EQ(table.run.vz.data(), vz);
    EXPECT_EQ(table.rows.size(), rows);
}

TEST(LEOAzElLabels, SouthernSitesFoldTheAzimuth)
{
    // The satellite stands to the west of these sites.
    struct Case
    {
        double lat;
        double low, high; // expected azimuth range
    };
    // The same westerly direction is written differently by latitude: 290 degrees becomes -70
    // south of the equator. The case at latitude 0 pins down that the fold starts strictly below
    // the equator.
    const Case cases[] = {
        {-33.86, -90, -30}, // south of the equator: (-180, 180]
        {0.0, 260, 280},    // on the equator: [0, 360)
        {33.86, 180, 270},  // north
    };
    for (const Case& c : cases)
    {
        Norad norad = GeoNorad();
        LEOAzElLabels table;
        table.Calculate(norad, c.lat, -150.0, 0, 0, 3, 1);
        ASSERT_EQ(table.rows.size(), 3u) << c.lat;
        for (const AzElLabel& row : table.rows)
        {
            EXPECT_GE(row.azimuth, c.low) << c.lat;
            EXPECT_LE(row.azimuth, c.high) << c.lat;
        }
    }
}

TEST(LEOAzElLabels, ASatelliteBelowTheHorizonGivesNoRowsButItsName)
{
    Norad norad = GeoNorad();
    LEOAzElLabels table;
    table.Calculate(norad, 0.0, 5.0, 0, 0, 60, 1); // the other side of the earth
    // An empty table has two meanings that callers can tell apart: noData is set for an unusable
    // element set, while a usable satellite that never rises leaves it false and keeps its name.
    EXPECT_FALSE(table.noData);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.name, "ZENVORA TEST GEO");
}

TEST(LEOAzElLabels, RowTimesAreTheStartPlusWholeSteps)
{
    struct Case
    {
        double start, step;
        const char* first;
        const char* second;
    };
    // The last two cases pull against each other. A start at 0.999 s must print as second 00, so
    // times are not rounded to the nearest second, yet a step that falls a hair short of 61 s as a
    // double must still print 00:01:01, so bare truncation fails too.
    const Case cases[] = {
        {0, 0.5, "2020-06-01 00:00:00", "2020-06-01 00:00:30"},
        {10.5, 1, "2020-06-01 00:10:30", "2020-06-01 00:11:30"},
        {1.0 / 60 / 1000 * 999, 1, "2020-06-01 00:00:00", "2020-06-01 00:01:00"}, // 999 ms
        {0, 1 + 1.0 / 60, "2020-06-01 00:00:00", "2020-06-01 00:01:01"},        // 1 min 1 s, a hair below
    };
    for (const Case& c : cases)
    {
        Norad norad = GeoNorad();
        LEOAzElLabels table;
        table.Calculate(norad, -33.86, -174.6, 0, c.start, c.start + 3 * c.step, c.step);
        ASSERT_GE(table.rows.size(), 2u);
        EXPECT_EQ(table.rows.front().timeText, c.first) << c.start << " " << c.step;
        EXPECT_EQ((++table.rows.begin())->timeText, c.second) << c.start << " " << c.step;
    }
}

TEST(LEOAzElLabels, AWholeSecondEpochGivesRowsOnTheWholeMinute)
{
    Norad norad = WholeSecondIss();
    LEOAzElLabels table;
    table.Calculate(norad, -33.86, 151.2, 0.058, 0, 1440, 1);
    ASSERT_GE(table.rows.size(), 10u);
    // With an epoch a hair below 12:27:00, careless truncation would print seconds of 59. The
    // one-day window ends on 16 December, so both of its dates share the prefix "2026-12-1".
    for (const AzElLabel& row : table.rows)
    {
        EXPECT_TRUE(row.timeText.StartsWith("2026-12-1")) << row.timeText;
        EXPECT_TRUE(row.timeText.EndsWith(":00")) << row.timeText;
    }
}

TEST(LEOAzElLabels, ARowsPrintedTimeIsTheTimeOfItsAngles)
{
    Norad norad = WholeSecondIss();
    const double lat = -33.86, lon = 151.2, altKm = 0.058;
    LEOAzElLabels table;
    table.Calculate(norad, lat, lon, altKm, 0, 1440, 1);
    ASSERT_FALSE(table.rows.empty());
    // The highest row of the day, where the angles move fastest.
    const AzElLabel* highest = &table.rows.front();
    // The pointer refers into table.rows, so the table must not be changed until the checks below
    // are done. Of equally high rows the first is kept.
    for (const AzElLabel& row : table.rows)
    {
        if (row.elevation > highest->elevation)
            highest = &row;
    }
    const AzElLabel* const checked[] = {&table.rows.front(), highest};
    for (const AzElLabel* row : checked)
    {
        // The check runs backwards from the printed text: its time is turned into minutes and the
        // orbit is computed afresh for that instant. A window of one step holds a single point,
        // index 0. Text that was a second off would miss the tight tolerance at the highest row.
        const double minutes = MinutesFromIssEpoch(row->timeText);
        SatOrbit orbit;
        ASSERT_TRUE(orbit.CalcOrbit(norad, minutes, minutes + 1, 1));
        ASSERT_EQ(orbit.count, 1);
        double azimuth = 0.0, elevation = 0.0;
        OrbitPointAzEl(orbit, 0, lat, lon, altKm, azimuth, elevation);
        // The reference azimuth has to be folded as the table does for a southern site, or 290
        // would be compared with -70.
        if (azimuth > 180.0)
            azimuth -= 360.0;
        EXPECT_NEAR(row->azimuth, azimuth, 1e-6) << row->timeText;
        EXPECT_NEAR(row->elevation, elevation, 1e-6) << row->timeText;
    }
}

TEST(LEOAzElLabels, RowTimesOfEpochsOnAndOffTheWholeSecondAreTheTimesOfTheirAngles)
{
    const double lat = -33.86, lon = 151.2, altKm = 0.058;
    for (const epochtest::EpochCase& c : epochtest::Epochs)
    {
        Norad norad;
        ASSERT_TRUE(norad.SetTLE(epochtest::IssAt(c.field))) << c.field;
        // A start typed on the whole minute and the first whole second of
        // the epoch, each given as the exact minutes after the epoch.
        for (const wxString start : {c.typedStart, c.proposedStart})
        {
            SCOPED_TRACE(wxString(c.field) + " from " + start);
            const double startMinutes = epochtest::MinutesAfter(c, start);
            LEOAzElLabels table;
            table.Calculate(norad, lat, lon, altKm, startMinutes, startMinutes + 1440, 1);
            ASSERT_GE(table.rows.size(), 10u);
            // The last three characters of the start are its seconds, such as ":00". Steps of a
            // whole minute leave them unchanged, so they are the ending expected of the rows.
            epochtest::ExpectRowsAtTheirTimes(table, norad, c, lat, lon, altKm, start.Right(3));
        }
    }
}

TEST(LEOAzElLabels, ClearKeepsTheNoDataFlag)
{
    LEOAzElLabels table = SmallTable("x");
    table.noData = true;
    table.Clear();
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(table.name.empty());
    // Clear empties the contents but leaves the flag, so code that reuses a table cannot count on
    // Clear to reset it.
    EXPECT_TRUE(table.noData);
}

TEST(LEOAzElLabelsCSV, WritesTheExactBytes)
{
    const wxString path = testenv::MakeTempDir() + "/pass.csv";
    LEOAzElLabels table = SmallTable("SAT \"Q\", 1");
    // The altitude goes in as kilometres and is printed in metres, 0.0584 becoming 58.4. Quotes in
    // both names must come out doubled, and the comma in the site name must stay inside its quoted
    // field.
    ASSERT_TRUE(table.SaveCSVFile(path, -33.86, 151.2, 0.0584, "Sydney, \"Harbour\""));
    const std::string expected =
        "\xEF\xBB\xBF"
        "\"LEO SATELLITE POINTING ANGLES - SAT \"\"Q\"\", 1\"\n"
        "\"From Site:\",\"Sydney, \"\"Harbour\"\"\"\n"
        "\"Latitude:\",-33.86\n"
        "\"Longitude:\",151.2\n"
        "\"Altitude (m):\",58.4\n"
        "\n"
        "Time,Azimuth,Elevation\n"
        "2020-06-01 13:05:00,5.00,0.04\n"
        "2020-06-01 13:06:00,-90.00,12.35\n"
        "2020-06-01 13:07:00,0.00,45.50\n";
    EXPECT_EQ(testenv::ReadBytes(path), expected);
}

// Each printed azimuth lies in the site's range after it is rounded: [0, 360)
// at a northern site, (-180, 180] at a southern one, and none reads "-0".
TEST(LEOAzElLabels, PrintedAzimuthsStayInTheSitesRangeAfterRounding)
{
    struct Case
    {
        double azimuth, lat;
        // The width is a minimum: "0.0" is padded to five characters, while "-179.9" keeps its
        // six.
        int width, decimals;
        const char* text;
    };
    // The range has to be applied to the rounded value. In the south -179.996 rounds to -180.00,
    // which lies outside (-180, 180], and so prints as 180.00. At the equator -179.97 becomes
    // 180.03 and prints as 180.0.
    const Case cases[] = {
        // The CSV file's two decimals, north: the 360 end and the 0 end.
        {359.996, 40.0, 4, 2, "0.00"},      {359.994, 40.0, 4, 2, "359.99"}, {360.0, 40.0, 4, 2, "0.00"},
        {0.004, 40.0, 4, 2, "0.00"},        {-0.004, 40.0, 4, 2, "0.00"},    {0.005001, 40.0, 4, 2, "0.01"},
        // South: the two ends at 180 and the zero.
        {-179.996, -34.0, 4, 2, "180.00"},  {-179.994, -34.0, 4, 2, "-179.99"}, {179.996, -34.0, 4, 2, "180.00"},
        {180.0, -34.0, 4, 2, "180.00"},     {-0.004, -34.0, 4, 2, "0.00"},   {0.004, -34.0, 4, 2, "0.00"},
        {-90.0, -34.0, 4, 2, "-90.00"},     {359.996, -34.0, 4, 2, "0.00"},
        // The HTML and PDF reports' one decimal in five characters.
        {359.97, 40.0, 5, 1, "  0.0"},      {359.94, 40.0, 5, 1, "359.9"},   {-0.04, 40.0, 5, 1, "  0.0"},
        {-179.97, -34.0, 5, 1, "180.0"},    {-179.94, -34.0, 5, 1, "-179.9"}, {179.97, -34.0, 5, 1, "180.0"},
        {-0.04, -34.0, 5, 1, "  0.0"},      {-0.06, -34.0, 5, 1, " -0.1"},   {5.0, -34.0, 5, 1, "  5.0"},
        // The equator counts as north.
        {359.996, 0.0, 4, 2, "0.00"},       {-179.97, 0.0, 5, 1, "180.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LEOAzElLabels::AzimuthText(c.azimuth, c.lat, c.width, c.decimals), c.text)
            << c.azimuth << " at latitude " << c.lat << ", " << c.decimals << " decimals";
}

TEST(LEOAzElLabels, ReportsPrintTheBoundaryAzimuthsInRange)
{
    LEOAzElLabels table;
    table.name = "S";
    // Rows set by hand bypass Calculate, so these boundary values reach the file writers
    // unaltered.
    table.rows.push_back({359.996, 10.0, "2020-06-01 13:05:00"});
    table.rows.push_back({-0.004, 11.0, "2020-06-01 13:06:00"});
    const wxString folder = testenv::MakeTempDir();
    ASSERT_TRUE(table.SaveCSVFile(folder + "/n.csv", 51.5, 0, 0, "x"));
    const std::string north = testenv::ReadBytes(folder + "/n.csv");
    EXPECT_NE(north.find("13:05:00,0.00,10.00\n"), std::string::npos) << north;
    EXPECT_NE(north.find("13:06:00,0.00,11.00\n"), std::string::npos) << north;

    table.rows.clear();
    table.rows.push_back({-179.97, 10.0, "2020-06-01 13:05:00"});
    table.rows.push_back({-0.04, 11.0, "2020-06-01 13:06:00"});
    ASSERT_TRUE(table.SaveHTMLFile(folder + "/s.html", -34.0, 151.0, 0, "x"));
    const std::string south = testenv::ReadBytes(folder + "/s.html");
    EXPECT_NE(south.find("13:05:00\n\t<td><p class=\"mid\">180.0\n"), std::string::npos) << south;
    EXPECT_NE(south.find("13:06:00\n\t<td><p class=\"mid\">  0.0\n"), std::string::npos) << south;
    // The whole page is searched, not just the table, so the site's latitude, longitude and
    // altitude must not themselves contain these texts.
    EXPECT_EQ(south.find("-180.0"), std::string::npos);
    EXPECT_EQ(south.find("-0.0"), std::string::npos);
}

TEST(LEOAzElLabelsCSV, ControlCharactersInNamesBecomeReplacementCharacters)
{
    const wxString path = testenv::MakeTempDir() + "/ctl.csv";
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // \x01B would be one character and the letter B would be lost.
    LEOAzElLabels table = SmallTable(wxString(L"A\x01" L"B\xFFFF"));
    ASSERT_TRUE(table.SaveCSVFile(path, 0, 0, 0, wxString(L"S\r\n\x9D")));
    const std::string csv = testenv::ReadBytes(path);
    // EF BF BD is U+FFFD in UTF-8. Replacement is one for one, so the carriage return, line feed
    // and \x9D give three of them, and a line break in a name cannot split the CSV row.
    EXPECT_EQ(csv.substr(0, csv.find("\"Latitude:\"")),
              "\xEF\xBB\xBF\"LEO SATELLITE POINTING ANGLES - A\xEF\xBF\xBD" "B\xEF\xBF\xBD\"\n"
              "\"From Site:\",\"S\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"\n");
}

TEST(LEOAzElLabelsCSV, NumbersUseAPointWhateverTheLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    const wxString path = testenv::MakeTempDir() + "/de.csv";
    LEOAzElLabels table = SmallTable("S");
    const bool saved = table.SaveCSVFile(path, -33.5, 151.25, 0, "x");
    // The locale is put back before the result is asserted, because a failing ASSERT leaves the
    // test at once and later tests would then run with decimal commas.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    ASSERT_TRUE(saved);
    const std::string bytes = testenv::ReadBytes(path);
    EXPECT_NE(bytes.find("\"Latitude:\",-33.5\n"), std::string::npos);
    EXPECT_NE(bytes.find("\"Altitude (m):\",0\n"), std::string::npos);
    EXPECT_NE(bytes.find("13:06:00,-90.00,12.35\n"), std::string::npos);
}

TEST(LEOAzElLabelsCSV, FailuresAreReportedAndFalse)
{
    LEOAzElLabels table = SmallTable("S");
    RecordingLog::Get().Clear();
    EXPECT_FALSE(table.SaveCSVFile("", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error saving to empty file name."));

    RecordingLog::Get().Clear();
    const wxString missing = testenv::MakeTempDir() + "/no/such/dir/x.csv";
    EXPECT_FALSE(table.SaveCSVFile(missing, 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + missing));

    // the final flush fails: never success
    RecordingLog::Get().Clear();
    // On Linux /dev/full opens normally but refuses every write with "no space left", so the error
    // appears only when buffered data is flushed, after the open has succeeded.
    EXPECT_FALSE(table.SaveCSVFile("/dev/full", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n/dev/full"))
        << RecordingLog::Get().Dump();
}

TEST(LEOAzElLabelsChoose, AnEmptyTableAsksForNothing)
{
    ScriptedFileChooser chooser;
    // Locals are destroyed in reverse order, so this scope ends while the chooser it was given
    // still exists; keep the two declarations in this order.
    ScopedFileChooser use(chooser);
    RecordingLog::Get().Clear();
    LEOAzElLabels table;
    wxString folder = testenv::MakeTempDir();
    EXPECT_EQ(table.ChooseAndSaveFile(nullptr, folder, 0, 0, 0, "Sydney"), "");
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "No AzEl data to save!"));
    // The check for rows comes before the dialog, so the user is not asked for a name when there
    // is nothing to save.
    EXPECT_TRUE(chooser.Requests().empty());
}

TEST(LEOAzElLabelsChoose, ProposesASafeNameAndWritesByExtension)
{
    const wxString dir = testenv::MakeTempDir();
    struct Case
    {
        const char* file;
        const char* starts; // first bytes of the file written
    };
    // The extension picks the format whatever its case, and an unknown or absent one falls back to
    // CSV, as "e.txt" and "f" show.
    const Case cases[] = {
        {"a.csv", "\xEF\xBB\xBF\"LEO"},
        {"b.PDF", "%PDF-"},
        {"c.htm", "<!DOCTYPE HTML"},
        {"d.html", "<!DOCTYPE HTML"},
        {"g.HTML", "<!DOCTYPE HTML"},
        {"e.txt", "\xEF\xBB\xBF\"LEO"},
        {"f", "\xEF\xBB\xBF\"LEO"},
    };
    for (const Case& c : cases)
    {
        ScriptedFileChooser chooser;
        const wxString path = dir + "/" + c.file;
        chooser.AnswerOK(path);
        ScopedFileChooser use(chooser);
        LEOAzElLabels table = SmallTable("ISS (ZARYA)");
        // The folder is both input and output: it starts as one that does not exist and must end
        // as the folder of the chosen file.
        wxString folder = "/no/such/folder";
        EXPECT_EQ(table.ChooseAndSaveFile(nullptr, folder, -33.86, 151.2, 0.058, "Sydney"), path);
        EXPECT_EQ(folder, dir);
        ASSERT_EQ(chooser.Requests().size(), 1u);
        const FileChooserRequest& request = chooser.Requests()[0];
        EXPECT_EQ(request.title, "Select AzEl Output File Name...");
        EXPECT_EQ(request.wildcard, "Comma Separated (*.csv)|*.csv|Text Files (*.txt)|*.txt|"
                                    "HTML Format (*.htm)|*.htm|PDF Format (*.pdf)|*.pdf||");
        // The proposed name joins the site, the satellite and the first row's time. Spaces become
        // underscores and the colons of the time become hyphens, and no extension is added.
        EXPECT_EQ(wxFileName(request.defaultFile).GetFullName(),
                  "SatelliteAzElList-Sydney-ISS_(ZARYA)-2020-06-01_13-05-00");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test.
        EXPECT_EQ(testenv::ReadBytes(path).rfind(c.starts, 0), 0u) << c.file;
    }
}

TEST(LEOAzElLabelsChoose, NamesLeaveOutEmptyPartsAndCancelWritesNothing)
{
    const wxString dir = testenv::MakeTempDir();
    ScriptedFileChooser chooser;
    chooser.AnswerCancel();
    ScopedFileChooser use(chooser);
    LEOAzElLabels table = SmallTable("");
    wxString folder = dir;
    EXPECT_EQ(table.ChooseAndSaveFile(nullptr, folder, 0, 0, 0, ""), "");
    ASSERT_EQ(chooser.Requests().size(), 1u);
    // Empty site and satellite names take their separators with them, so no doubled hyphens
    // remain.
    EXPECT_EQ(wxFileName(chooser.Requests()[0].defaultFile).GetFullName(),
              "SatelliteAzElList-2020-06-01_13-05-00");
    EXPECT_EQ(folder, dir);
    wxArrayString files;
    // The directory was made for this test alone, so a count of zero proves that cancelling wrote
    // nothing.
    EXPECT_EQ(wxDir::GetAllFiles(dir, &files), 0u);
}
