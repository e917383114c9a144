// The HTML report writer and the HTML pointing-angle report.
#include "HTMLReportFile.h"
#include "LEOAzElLabels.h"
#include "RecordingLog.h"
#include "ReportTestTools.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <functional>
#include <stdexcept>
#include <type_traits>

namespace
{
using reporttest::FixedModelYear;

// What the writer puts in a file for the given calls (after no header).
std::string Written(const std::function<void(HTMLReportFile&)>& calls)
{
    const wxString path = testenv::MakeTempDir() + "/w.htm";
    HTMLReportFile file(path);
    calls(file);
    // Only a committed document is read back. The reading happens while the writer still exists,
    // so the text has to be complete on disk when Commit returns. A failure gives a text that
    // matches no expected one.
    if (file.Commit() != FileWriteResult::Written)
        return "(not written)";
    return testenv::ReadBytes(path);
}

// The numbers exercise the one-decimal format padded to five characters: 0.04 becomes two blanks
// and 0.0, 12.345 becomes a blank and 12.3. The azimuth of -90 is printed as it is, not turned to
// 270.
LEOAzElLabels SmallTable(const wxString& name)
{
    LEOAzElLabels table;
    table.name = name;
    table.rows.push_back({5.0, 0.04, "2020-06-01 13:05:00"});
    table.rows.push_back({-90.0, 12.345, "2020-06-01 13:06:00"});
    return table;
}

// Everything before the satellite's heading. The title holds the file name, so the document has to
// be saved as pass.htm to match. The program's version appears in the title, the generator tag and
// the line below the heading; a new version changes all three.
const char* const ExpectedHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
    "<html>\n"
    "\t<head>\n"
    "\t\t<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=UTF-8\">\n"
    "\t\t<title>pass.htm - LEO SATELLITE POINTING ANGLES - Zenvora version 1.0</title>\n"
    "\t\t<meta name=\"GENERATOR\" content=\"Zenvora version 1.0\">\n"
    "\t\t<meta name=\"ROBOTS\" content=\"NOINDEX,NOFOLLOW\">\n"
    "\t\t<style type=\"text/css\">\n"
    "\t\t<!--\n"
    "\t\t\tbody { background:#e0ffff; color:black; margin-left:80px;}\n"
    "\t\t\ttable { border: solid blue; border-width:1px; padding:0; border-spacing:0; "
    "margin-left:auto; margin-right:auto; text-align:center; float:left;}\n"
    "\t\t\ttable.nofrill { border: none;}\n"
    "\t\t\tTP,TD { border: solid black; border-width:1px; padding:2px;}\n"
    "\t\t\tTP.nofrill,TD.nofrill { border: none;}\n"
    "\t\t\tH1 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 18pt; text-align:left; margin-top:0px; margin-bottom:6pt;}\n"
    "\t\t\tH2 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 16pt; text-align:left; margin-top:6pt; margin-bottom:6pt; }\n"
    "\t\t\tH3 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 10pt; text-align:left; margin-top:10pt; margin-bottom:1pt;}\n"
    "\t\t\tP { margin-top:2pt; margin-bottom:2pt; margin-left:6pt; margin-right:6pt; "
    "font-family: \"Arial\", sans-serif; font-size: 10pt; text-align:left; }\n"
    "\t\t\tTD P {text-align:left; }\n"
    "\t\t\tTD P.red {text-align:center; background-color:#e00000;}\n"
    "\t\t\tP.mid,TD P.mid {text-align:center; }\n"
    "\t\t\tP.top,TD P.top {text-align:center; font-size: 12pt; font-weight:bold;}\n"
    "\t\t\tP.ver {font-size: 8pt;}\n"
    "\t\t\tP.note {font-size: 8pt; width:700px; text-align:justify; }\n"
    "\t\t\tP.nomarg {margin-left:0px;}\n"
    "\t\t-->\n"
    "\t\t</style>\n"
    "\t</head>\n"
    "<body>\n"
    "\n"
    "<h1>LEO SATELLITE POINTING ANGLES</h1>\n"
    "<p class=\"ver\">Zenvora version 1.0<br></p>\n"
    "\n";

// The rest of the report for SmallTable("SAT & 1") at Sydney & Co, 33.86 S
// 151.2 E, 58 m, in 2025 (declination 12.8 degrees east there).
const char* const ExpectedBody =
    "<h3>LEO SATELLITE - SAT &amp; 1</h3>\n"
    "\n<table class=\"nofrill\" >\n"
    "\n<tr class=\"nofrill\" >\n"
    "\n\t<td class=\"nofrill\"><h3>Earth Station Location: Sydney &amp; Co</h3>\n"
    "\n<table >\n"
    "\n<tr>\n"
    "\n\t<td><p>Latitude : \n"
    "\n\t<td><p>33\xC2\xB0 51' 36\" S"
    "\n<tr>\n"
    "\n\t<td><p>Longitude : \n"
    "\n\t<td><p>151\xC2\xB0 12' 0\" E"
    "\n<tr>\n"
    "\n\t<td><p>Altitude : \n"
    "\n\t<td><p>58 m\n"
    "\n</table>&nbsp;\n"
    "<br style=\"clear:left\">\n"
    "\n</table>&nbsp;\n"
    "<br style=\"clear:left\">\n"
    "<p class=\"ver\">Approximate local magnetic deviation relative to True North:  12.8\xC2\xB0 "
    "&nbsp;&nbsp;(WMM-2020, Epoch: 2025)</p>\n"
    "<p class=\"note\">Note all azimuth values given below are relative to True North.\n"
    "<br>\n"
    "<h3>Antenna Pointing Angles:</h3>\n"
    "\n<table >\n"
    "\n<tr>\n"
    "\n\t<td><p>Time (UTC)\n "
    "\n\t<td><p>Azimuth\n"
    "\n\t<td><p>Elevation\n"
    "\n<tr>\n"
    "\n\t<td><p class=\"mid\">2020-06-01 13:05:00"
    "\n\t<td><p class=\"mid\">  5.0"
    "\n\t<td><p class=\"mid\">  0.0"
    "\n</tr>\n"
    "\n<tr>\n"
    "\n\t<td><p class=\"mid\">2020-06-01 13:06:00"
    "\n\t<td><p class=\"mid\">-90.0"
    "\n\t<td><p class=\"mid\"> 12.3"
    "\n</tr>\n"
    "\n</table>&nbsp;\n"
    "<br style=\"clear:left\">\n"
    "\n</body>\n</html>\n";
} // namespace

// Each case gets a writer of its own and is compared whole, with line breaks and tabs, so any
// change to the layout of these elements shows here.
TEST(HTMLReportFile, WritesElementsAndKeepsCount)
{
    struct Case
    {
        const char* name;
        std::function<void(HTMLReportFile&)> calls;
        std::string expected;
    };
    // Tabs part the cells: a, empty, b, and the tab at the end opens no fourth cell. A row stays
    // open until it is ended, so the first case has no closing tag for it. EndTable without a
    // table still writes the line break but may not disturb the table opened afterwards, which
    // CloseAll ends once. EndRow without a row writes nothing. StartParagraph ends the paragraph
    // before it, so the second of the two EndParagraph calls finds none open and writes nothing,
    // while WriteHeading ends none.
    const Case cases[] = {
        {"row with a trailing tab", [](HTMLReportFile& f) { f.StartTable(""); f.WriteRow("a\t\tb\t", "mid"); },
         "\n<table >\n\n<tr>\n\n\t<td><p class=\"mid\">a\n\t<td><p class=\"mid\">\n\t<td><p class=\"mid\">b"},
        {"empty row", [](HTMLReportFile& f) { f.StartTable("x"); f.WriteRow("", ""); f.EndRow(); },
         "\n<table class=\"x\" >\n\n<tr>\n\n</tr>\n"},
        {"end without a table", [](HTMLReportFile& f) { f.EndTable(); },
         "<br style=\"clear:left\">\n"},
        {"stray ends leave later tables whole",
         [](HTMLReportFile& f) { f.EndTable(); f.EndRow(); f.StartTable(""); f.CloseAll(); },
         "<br style=\"clear:left\">\n\n<table >\n\n</table>&nbsp;\n<br style=\"clear:left\">\n"},
        {"paragraphs", [](HTMLReportFile& f) { f.StartParagraph(""); f.WriteText("a"); f.StartParagraph("note"); f.WriteText("b"); f.EndParagraph(); f.EndParagraph(); },
         "<p>a</p>\n<p class=\"note\">b</p>\n"},
        {"a heading leaves the paragraph open", [](HTMLReportFile& f) { f.StartParagraph(""); f.WriteHeading("H"); f.EndParagraph(); },
         "<p><h3>H</h3>\n"},
        {"cells and rows with classes", [](HTMLReportFile& f) { f.StartTable(""); f.StartRow("r"); f.StartCell("c"); f.WriteCell("t", ""); },
         "\n<table >\n\n<tr class=\"r\" >\n\n\t<td class=\"c\">\n\t<td><p>t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.calls), c.expected) << c.name;
}

TEST(HTMLReportFile, NothingIsWrittenWhenTheFileDidNotOpen)
{
    const wxString dir = testenv::MakeTempDir();
    // The same pieces written to a file that opened, and to two that did not:
    // one in a folder that does not exist, one that is a folder.
    auto writeReport = [](HTMLReportFile& file) {
        file.WriteHeader("#fff");
        file.WriteHeading("Pass");
        file.StartTable("nofrill");
        file.WriteRow("a\tb", "");
        file.CloseAll();
        file.WriteText("</body>\n</html>\n");
    };
    {
        HTMLReportFile opened(dir + "/ok.htm");
        ASSERT_TRUE(opened.IsOpened());
        writeReport(opened);
        EXPECT_EQ(opened.Commit(), FileWriteResult::Written);
    }
    // rfind with position 0 looks at the start only, so this tests what the file begins with.
    EXPECT_EQ(testenv::ReadBytes(dir + "/ok.htm").rfind("<!DOCTYPE HTML", 0), 0u);
    ASSERT_TRUE(wxMkdir(dir + "/folder.htm"));
    for (const wxString& path : {dir + "/missing/x.htm", dir + "/folder.htm"})
    {
        SCOPED_TRACE(path.utf8_string());
        HTMLReportFile file(path);
        EXPECT_FALSE(file.IsOpened());
        // Cleared after the constructor, which may have logged the failure to open; only messages
        // from the pieces written afterwards count.
        RecordingLog::Get().Clear();
        writeReport(file);
        // Nothing reported piece by piece, nothing made on disk.
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        // The calls on a writer that did not open pass in silence; the failure reaches the caller
        // through Commit.
        EXPECT_NE(file.Commit(), FileWriteResult::Written);
    }
    EXPECT_FALSE(wxDirExists(dir + "/missing"));
    EXPECT_TRUE(wxDirExists(dir + "/folder.htm"));
    wxArrayString files;
    // The count goes through subfolders as well, so a temporary file left behind would show.
    EXPECT_EQ(wxDir::GetAllFiles(dir, &files), 1u) << "only ok.htm";
}

// A report left unfinished (an early return, an exception) never replaces
// the file: only Commit puts a document in place.
TEST(HTMLReportFile, AnUnfinishedReportIsDiscarded)
{
    const wxString dir = testenv::MakeTempDir();
    const wxString path = dir + "/old.htm";
    const std::string old = "<p>the old report</p>\n";
    ASSERT_TRUE(testenv::WriteBytes(path, old));
    try
    {
        // The writer lives inside the try block, so the exception destroys it before the handler
        // runs. That is an end without Commit, and it has to drop what was written and leave the
        // old report alone.
        HTMLReportFile file(path);
        ASSERT_TRUE(file.IsOpened());
        file.WriteHeader("#fff");
        file.StartTable("");
        throw std::runtime_error("stopped half-way");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(testenv::ReadBytes(path), old);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir, &files), 1u) << "nothing left beside the report";
}

// The writer is no file of the toolkit's: nothing can close its stream
// behind its back.
static_assert(!std::is_convertible_v<HTMLReportFile*, wxFFile*>, "the report holds its writer");

TEST(LEOAzElLabelsHTML, WritesTheExactDocument)
{
    // Kept to the end of the test: the expected text holds the year 2025 and a declination of 12.8
    // degrees, which would otherwise move with the date.
    FixedModelYear year;
    const wxString path = testenv::MakeTempDir() + "/pass.htm";
    LEOAzElLabels table = SmallTable("SAT & 1");
    // The altitude goes in as km and comes out as 58 m. -33.86 becomes 33 degrees south: 0.86 * 60
    // = 51.6 minutes and 0.6 * 60 = 36 seconds.
    ASSERT_TRUE(table.SaveHTMLFile(path, -33.86, 151.2, 0.058, "Sydney & Co"));
    EXPECT_EQ(testenv::ReadBytes(path), std::string(ExpectedHead) + ExpectedBody);
}

TEST(LEOAzElLabelsHTML, TidyFindsNoErrorsAndNamesStayText)
{
    FixedModelYear year;
    // The file name reaches the title, so it carries markup characters just as the satellite and
    // station names do.
    const wxString path = testenv::MakeTempDir() + "/<odd> & \"name\".htm";
    LEOAzElLabels table = SmallTable("<script>alert(\"x\")</script>");
    ASSERT_TRUE(table.SaveHTMLFile(path, 51.5, -0.12, 0.01, "<b>Home</b> & \"away\""));
    const std::string html = testenv::ReadBytes(path);
    // Neither tag may survive as markup. The checks after these look for the escaped forms, since
    // a writer that dropped the names would pass here too.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<h3>LEO SATELLITE - &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</h3>"),
              std::string::npos);
    EXPECT_NE(html.find("Earth Station Location: &lt;b&gt;Home&lt;/b&gt; &amp; &quot;away&quot;"),
              std::string::npos);
    EXPECT_NE(html.find("<title>&lt;odd&gt; &amp; &quot;name&quot;.htm - "), std::string::npos);
    int status = 0;
    // The path holds quotes, blanks and an ampersand, which a shell would take apart if they were
    // not quoted.
    const std::string report = reporttest::Run("tidy -q -e " + reporttest::Quote(path), status);
    EXPECT_EQ(report.find("Error:"), std::string::npos) << report;
    EXPECT_LE(status, 1) << report; // 1: warnings on the HTML 4.01 markup only
}

TEST(LEOAzElLabelsHTML, ControlCharactersInNamesBecomeReplacementCharacters)
{
    FixedModelYear year;
    const wxString path = testenv::MakeTempDir() + "/ctl.htm";
    // The literal is split because B is a hex digit and would join the escape before it. U+0001
    // and U+FFFE each have to turn into one U+FFFD.
    LEOAzElLabels table = SmallTable(wxString(L"A\x01" L"B\xFFFE"));
    // The tab is replaced too: in a name it counts as a control character like U+007F, and U+FFFF
    // is no valid character at all.
    ASSERT_TRUE(table.SaveHTMLFile(path, 51.5, -0.12, 0.01, wxString(L"S\t\x7F\xFFFF")));
    const std::string html = testenv::ReadBytes(path);
    // EF BF BD is U+FFFD in UTF-8, one for each replaced character.
    EXPECT_NE(html.find("<h3>LEO SATELLITE - A\xEF\xBF\xBD" "B\xEF\xBF\xBD</h3>"), std::string::npos) << html;
    EXPECT_NE(html.find("Earth Station Location: S\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos)
        << html;
    int status = 0;
    const std::string report = reporttest::Run("tidy -q -e " + reporttest::Quote(path), status);
    EXPECT_EQ(report.find("Error:"), std::string::npos) << report;
}

// Three failures at three stages: no name, a file that does not open, a write that fails. The log
// is cleared before each, so a message cannot come from the step before.
TEST(LEOAzElLabelsHTML, FailuresAreReportedAndFalse)
{
    LEOAzElLabels table = SmallTable("S");
    RecordingLog::Get().Clear();
    EXPECT_FALSE(table.SaveHTMLFile("", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error saving to empty file name."));
    RecordingLog::Get().Clear();
    const wxString missing = testenv::MakeTempDir() + "/none/x.htm";
    EXPECT_FALSE(table.SaveHTMLFile(missing, 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + missing));
    RecordingLog::Get().Clear();
    // /dev/full opens like a file but refuses what is written to it for lack of space, so this
    // reaches the write error.
    EXPECT_FALSE(table.SaveHTMLFile("/dev/full", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n/dev/full"));
}
