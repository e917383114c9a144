// The PDF report writer and the PDF pointing-angle report.
#include "LEOAzElLabels.h"
#include "Norad.h"
#include "PDFReportFile.h"
#include "RecordingLog.h"
#include "ReportTestTools.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <functional>

namespace
{
// Checks the PDF writer at two levels: the markup it hands over, picked out of the debug log, and
// the finished pages, read back with pdfinfo, pdffonts, qpdf and pdftotext. Blocks runs a set of
// writer calls on a temporary file and collects the logged markup, which it knows by the separator
// in front; Markup joins the pieces for whole-string comparison. The log recorder and the log
// level are shared by the whole process, so records are cleared before each use and the level is
// put back.
const wxString Separator = "\n=====================================\n";

// The markup blocks the writer handed to the document while running calls
// (the writer logs each block at debug level), without the empty ones.
std::vector<wxString> Blocks(const std::function<void(PDFReportFile&)>& calls)
{
    RecordingLog::Get().Clear();
    const wxLogLevel level = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Debug); // the program drops these records
    {
        // The inner scope destroys the writer before the level is restored, so whatever it logs up
        // to its end is still recorded.
        PDFReportFile file(testenv::MakeTempDir() + "/b.pdf");
        calls(file);
        file.Close();
    }
    wxLog::SetLogLevel(level);
    std::vector<wxString> blocks;
    for (const LoggedRecord& r : RecordingLog::Get().Records())
        if (r.level == wxLOG_Debug && r.text.StartsWith(Separator) &&
            r.text.length() > Separator.length())
            blocks.push_back(r.text.Mid(Separator.length()));
    return blocks;
}

// All blocks joined.
wxString Markup(const std::function<void(PDFReportFile&)>& calls)
{
    // Joining loses where one block ended and the next began; a test of how markup is split has to
    // use Blocks.
    wxString all;
    for (const wxString& block : Blocks(calls))
        all += block;
    return all;
}

using reporttest::FixedModelYear;
} // namespace

TEST(PDFReportFile, BuildsTheMarkupOfEachOperation)
{
    struct Case
    {
        const char* name;
        std::function<void(PDFReportFile&)> calls;
        const char* expected;
    };
    // Level 2 is two sizes below level 1, but level 7 gives 10 where the same steps would reach 6,
    // so the size stops shrinking.
    const Case cases[] = {
        {"heading level 1", [](PDFReportFile& f) { f.WriteHeading("T", 1); },
         "<p align=\"left\"><font size=\"18\"><b>T</b></font></p>"},
        {"heading level 2", [](PDFReportFile& f) { f.WriteHeading("T", 2); },
         "<p align=\"left\"><font size=\"16\"><b>T</b></font></p>"},
        {"heading level 7", [](PDFReportFile& f) { f.WriteHeading("T", 7); },
         "<p align=\"left\"><font size=\"10\"><b>T</b></font></p>"},
        {"class names are exact", [](PDFReportFile& f) { f.StartParagraph("Mid"); f.Write("x"); f.EndParagraph(); },
         "<p>x</p>"},
        {"paragraph classes",
         [](PDFReportFile& f) {
             // No paragraph is ended inside the loop: each StartParagraph has to close the one
             // before it, and only the last needs the EndParagraph below.
             for (const char* cls : {"red", "mid", "midred", "top", "ver", "note"})
             {
                 f.StartParagraph(cls);
                 f.Write(cls);
             }
             f.EndParagraph();
         },
         "<p><font color=\"red\">red</font></p><p align=\"center\">mid</p>"
         "<p align=\"center\"><font color=\"red\">midred</font></p>"
         "<p align=\"center\"><font size=\"12\"><b>top</b></font></p>"
         "<p><font size=\"8\">ver</font></p><p align=\"justify\"><font size=\"8\">note</font></p>"},
        {"borderless table without widths", [](PDFReportFile& f) { f.StartTable("nofrill", {}); f.EndTable(); },
         "<table border=\"0\" cellpadding=\"2\"><tbody></tbody></table><br />"},
        {"table of rows",
         [](PDFReportFile& f) {
             // Widths are printed with one decimal; 12.25 is an exact tie in binary and comes out
             // as 12.2.
             f.StartTable("", {40.0, 12.25});
             // Tabs separate cells. The trailing tab here adds no third cell, while the double tab
             // in the next row gives an empty one in the middle. That next row also starts without
             // an EndRow between them.
             f.WriteRow("a\tb\t", "mid");
             f.WriteRow("c\t\td", "");
             f.EndRow();
             f.EndTable();
         },
         "<table border=\"1\" cellpadding=\"2\"><colgroup><col width=\"40.0\" /> "
         "<col width=\"12.2\" /> </colgroup><tbody>"
         "<tr><td><p align=\"center\">a</p></td><td><p align=\"center\">b</p></td></tr>"
         "<tr><td><p>c</p></td><td><p></p></td><td><p>d</p></td></tr></tbody></table><br />"},
        {"close all ends open tables", [](PDFReportFile& f) { f.StartTable(""); f.StartRow(); f.WriteCell("x", ""); f.CloseAll(); },
         "<table border=\"1\" cellpadding=\"2\"><tbody><tr><td><p>x</p></td></tr></tbody></table><br />"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Markup(c.calls), c.expected) << c.name;
}

TEST(PDFReportFile, ATableReachesTheDocumentInOneBlock)
{
    const std::vector<wxString> blocks = Blocks([](PDFReportFile& f) {
        f.EndTable(); // a stray end before the table changes nothing
        f.StartTable("");
        for (int i = 0; i < 5; ++i)
        {
            f.WriteRow("a\tb", "mid");
            f.EndRow();
        }
        f.EndTable();
    });
    // Must stop the test when it fails, because the lines below index the first two blocks.
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "<br />");
    // Opening and closing tags in the same block show that the five rows between them were not
    // handed over piecemeal.
    EXPECT_TRUE(blocks[1].StartsWith("<table")) << blocks[1];
    EXPECT_TRUE(blocks[1].EndsWith("</table><br />")) << blocks[1];
}

TEST(PDFReportFile, ClosesOnce)
{
    // Kept apart from the writer, whose own file name is empty once it has closed.
    const wxString path = testenv::MakeTempDir() + "/once.pdf";
    PDFReportFile file(path);
    EXPECT_TRUE(file.HasDocument());
    file.WriteHeading("x", 1);
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.GetFileName().empty());
    EXPECT_FALSE(file.Close());
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(testenv::ReadBytes(path).rfind("%PDF-", 0), 0u);
}

TEST(LEOAzElLabelsPDF, ADayAtOneMinuteSteps)
{
    using reporttest::Quote;
    using reporttest::Run;
    FixedModelYear year;
    Norad norad;
    ASSERT_TRUE(norad.SetTLE(reporttest::GeoSet()));
    LEOAzElLabels table;
    // 1440 one-minute steps make 24 hours, and 1440 rows rather than 1441 mean that only one end
    // of the day gets a row.
    table.Calculate(norad, -33.86, -174.6, 0.058, 0, 1440, 1);
    ASSERT_EQ(table.rows.size(), 1440u);
    const wxString path = testenv::MakeTempDir() + "/day.pdf";
    // The ampersand and angle brackets would be read as markup if they were not escaped; the page
    // text below must show them literally.
    ASSERT_TRUE(table.SavePDFFile(path, -33.86, -174.6, 0.058, "Sydney & <East>"));

    const std::string info = Run("pdfinfo " + Quote(path));
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           LEO SATELLITE POINTING ANGLES\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         LEO SATELLITE POINTING ANGLES\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Zenvora version 1.0\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Zenvora version 1.0\n"), std::string::npos) << info;
    const std::string fonts = Run("pdffonts " + Quote(path));
    // The line break before and the space after pin the whole font name: Helvetica-Bold cannot
    // pass for Helvetica.
    EXPECT_NE(fonts.find("\nHelvetica "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("\nHelvetica-Bold "), std::string::npos) << fonts;
    int status = 0;
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    const std::string check = Run("qpdf --check " + Quote(path), status);
    EXPECT_EQ(status, 0) << check;

    // The layout option keeps a table row on one line, as the row pattern below requires.
    const wxString text = wxString::FromUTF8(Run("pdftotext -layout " + Quote(path) + " -"));
    EXPECT_TRUE(text.Contains("LEO SATELLITE - ZENVORA TEST GEO"));
    EXPECT_TRUE(text.Contains("Earth Station Location: Sydney & <East>"));
    EXPECT_TRUE(text.Contains("(WMM-2020, Epoch: 2025)"));
    // every row, in order, with the values of the table
    wxRegEx row("^ *([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}) +(-?[0-9]+\\.[0-9]) +(-?[0-9]+\\.[0-9]) *$");
    ASSERT_TRUE(row.IsValid());
    std::vector<wxString> found;
    // pdftotext ends pages with a form feed. Unless it is a delimiter too, it would stick to the
    // first line of the next page and the anchored pattern would miss a row there.
    wxStringTokenizer lines(text, "\n\f");
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        if (row.Matches(line))
            found.push_back(row.GetMatch(line, 1) + "|" + row.GetMatch(line, 2) + "|" +
                            row.GetMatch(line, 3));
    }
    // Built in the same form as the rows found, so one comparison catches rows lost, repeated or
    // reordered at page breaks.
    std::vector<wxString> expected;
    for (const AzElLabel& r : table.rows)
        expected.push_back(r.timeText + "|" + wxString::Format("%.1f", r.azimuth) + "|" +
                           wxString::Format("%.1f", r.elevation));
    EXPECT_EQ(found, expected);
    const std::string pages = Run("pdfinfo " + Quote(path) + " | grep '^Pages:'");
    // Without this, empty output from pdfinfo would pass the next check, whose line break keeps a
    // count such as 12 from matching as 1.
    EXPECT_NE(pages.find("Pages:"), std::string::npos);
    EXPECT_EQ(pages.find("Pages:           1\n"), std::string::npos) << pages;
}

TEST(LEOAzElLabelsPDF, ControlCharactersInNamesKeepTheHeadings)
{
    // A C0 control, U+FFFE or U+FFFF in a name once dropped the heading as
    // markup that is not well-formed; they reach the page as U+FFFD, which
    // the Helvetica encoding shows as "?".
    FixedModelYear year;
    LEOAzElLabels table;
    // The literals are split because a hex escape takes in every hex digit that follows: B and C
    // would otherwise become part of the character code.
    table.name = wxString(L"A\x01" L"B\xFFFE" L"C\xFFFF");
    table.rows.push_back({5.0, 0.04, "2020-06-01 13:05:00"});
    const wxString path = testenv::MakeTempDir() + "/ctl.pdf";
    RecordingLog::Get().Clear();
    // Three characters to replace, among them DEL and a C1 control, hence three question marks in
    // the text expected below.
    ASSERT_TRUE(table.SavePDFFile(path, -33.86, 151.2, 0.058, wxString(L"Home\x1F\x7F\x9D" L"x")));
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    const std::string text = reporttest::Run("pdftotext -layout " + reporttest::Quote(path) + " -");
    EXPECT_NE(text.find("LEO SATELLITE - A?B?C?"), std::string::npos) << text;
    EXPECT_NE(text.find("Earth Station Location: Home???x"), std::string::npos) << text;
}

TEST(LEOAzElLabelsPDF, FailuresAreReportedAndFalse)
{
    LEOAzElLabels table;
    table.name = "S";
    table.rows.push_back({1, 2, "2020-06-01 00:00:00"});
    RecordingLog::Get().Clear();
    EXPECT_FALSE(table.SavePDFFile("", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error saving to empty file name."));
    RecordingLog::Get().Clear();
    // This device opens normally but fails writes for lack of space, so the error arises while
    // writing and not on opening.
    EXPECT_FALSE(table.SavePDFFile("/dev/full", 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n/dev/full"));
    RecordingLog::Get().Clear();
    // The folder "none" is not created, so here the file itself cannot be created.
    const wxString missing = testenv::MakeTempDir() + "/none/x.pdf";
    EXPECT_FALSE(table.SavePDFFile(missing, 0, 0, 0, "x"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + missing));
}
