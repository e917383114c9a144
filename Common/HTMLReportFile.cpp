/*
 * Streams an HTML report into a safe file writer, every piece of markup passing through WriteText.
 * The start and end methods share counts of open tables, rows and cells and a flag for an open
 * paragraph, which decide whether an end tag is written. Title and version are put out by
 * WriteHeader, so they are set before it, and the content follows. CloseAll ends the tables still
 * open and resets this state, but does not commit the file.
 */
#include "HTMLReportFile.h"

#include "ReportText.h"
#include "zwxFileCommon.h"

#include <wx/strconv.h>

#include <algorithm>

HTMLReportFile::HTMLReportFile(const wxString& path)
    : m_fileName(EscapeMarkup(GetFileFullName(path))), m_writer(path)
{
}

void HTMLReportFile::WriteText(const wxString& text)
{
    if (!IsOpened() || text.empty())
        return;
    // A text that cannot be converted writes nothing.
    const wxScopedCharBuffer bytes = text.mb_str(wxConvUTF8);
    // The length is in bytes of UTF-8, not characters: "é" is one character but two bytes.
    m_writer.Write(bytes.data(), bytes.length());
}

void HTMLReportFile::WriteHeader(const wxString& background)
{
    WriteText("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">\n");
    WriteText("<html>\n");
    WriteText("\t<head>\n");
    WriteText("\t\t<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=UTF-8\">\n");
    WriteText("\t\t<title>" + m_fileName + " - " + m_title + " - " + m_version + "</title>\n");
    WriteText("\t\t<meta name=\"GENERATOR\" content=\"" + m_version + "\">\n");
    WriteText("\t\t<meta name=\"ROBOTS\" content=\"NOINDEX,NOFOLLOW\">\n");
    WriteText("\t\t<style type=\"text/css\">\n");
    WriteText("\t\t<!--\n");
    WriteText("\t\t\tbody { background:" + background + "; color:black; margin-left:80px;}\n");
    WriteText("\t\t\ttable { border: solid blue; border-width:1px; padding:0; border-spacing:0; "
              "margin-left:auto; margin-right:auto; text-align:center; float:left;}\n");
    WriteText("\t\t\ttable.nofrill { border: none;}\n");
    WriteText("\t\t\tTP,TD { border: solid black; border-width:1px; padding:2px;}\n");
    WriteText("\t\t\tTP.nofrill,TD.nofrill { border: none;}\n");
    WriteText("\t\t\tH1 { color: black; background: none; font-weight: bold; font-family: "
              "\"Arial\", sans-serif; font-size: 18pt; text-align:left; margin-top:0px; "
              "margin-bottom:6pt;}\n");
    WriteText("\t\t\tH2 { color: black; background: none; font-weight: bold; font-family: "
              "\"Arial\", sans-serif; font-size: 16pt; text-align:left; margin-top:6pt; "
              "margin-bottom:6pt; }\n");
    WriteText("\t\t\tH3 { color: black; background: none; font-weight: bold; font-family: "
              "\"Arial\", sans-serif; font-size: 10pt; text-align:left; margin-top:10pt; "
              "margin-bottom:1pt;}\n");
    WriteText("\t\t\tP { margin-top:2pt; margin-bottom:2pt; margin-left:6pt; margin-right:6pt; "
              "font-family: \"Arial\", sans-serif; font-size: 10pt; text-align:left; }\n");
    WriteText("\t\t\tTD P {text-align:left; }\n");
    WriteText("\t\t\tTD P.red {text-align:center; background-color:#e00000;}\n");
    WriteText("\t\t\tP.mid,TD P.mid {text-align:center; }\n");
    WriteText("\t\t\tP.top,TD P.top {text-align:center; font-size: 12pt; font-weight:bold;}\n");
    WriteText("\t\t\tP.ver {font-size: 8pt;}\n");
    WriteText("\t\t\tP.note {font-size: 8pt; width:700px; text-align:justify; }\n");
    WriteText("\t\t\tP.nomarg {margin-left:0px;}\n");
    WriteText("\t\t-->\n");
    WriteText("\t\t</style>\n");
    WriteText("\t</head>\n");
    WriteText("<body>\n\n");
    WriteText("<h1>" + m_title + "</h1>\n");
    WriteText("<p class=\"ver\">" + m_version + "<br></p>\n\n");
}

void HTMLReportFile::StartParagraph(const wxString& cls)
{
    // Paragraphs cannot nest, so one still open is ended before the new tag.
    if (m_paragraphOpen)
        EndParagraph();
    WriteText(cls.empty() ? wxString("<p>") : "<p class=\"" + cls + "\">");
    m_paragraphOpen = true;
}

void HTMLReportFile::EndParagraph()
{
    if (m_paragraphOpen)
        WriteText("</p>\n");
    m_paragraphOpen = false;
}

void HTMLReportFile::StartTable(const wxString& cls)
{
    if (m_paragraphOpen)
        EndParagraph();
    WriteText("\n<table " + (cls.empty() ? wxString() : "class=\"" + cls + "\" ") + ">\n");
    ++m_openTables;
    m_paragraphOpen = false;
}

void HTMLReportFile::EndTable()
{
    if (m_openTables > 0)
        WriteText("\n</table>&nbsp;\n");
    // The style sheet floats tables to the left; this break makes what follows start below the
    // table instead of beside it.
    WriteText("<br style=\"clear:left\">\n");
    if (m_openTables > 0) // a stray end never makes the count negative
        --m_openTables;
    // The table's last cell and row end with it, without tags of their own. For a table nested in
    // a cell, the counts of tables, rows and cells go from 2, 2, 2 to 1, 1, 1, leaving the outer
    // ones open.
    if (m_openCells > 0)
        --m_openCells;
    if (m_openRows > 0)
        --m_openRows;
    m_paragraphOpen = false;
}

void HTMLReportFile::StartRow(const wxString& cls)
{
    WriteText("\n<tr" + (cls.empty() ? wxString() : " class=\"" + cls + "\" ") + ">\n");
    // At most one row is counted per open table: a further row in the same table implicitly ends
    // the one before, so the count stays.
    if (m_openRows < m_openTables)
        ++m_openRows;
    // The previous row's cell ends too. In a single table with one row and one cell counted, a
    // second StartRow keeps rows at 1 and lowers cells to 0, until StartCell raises it again.
    if (m_openCells >= m_openRows)
        --m_openCells;
    m_paragraphOpen = false;
}

void HTMLReportFile::EndRow()
{
    if (m_openRows > 0)
    {
        WriteText("\n</tr>\n");
        --m_openRows;
    }
    // No cell outlives its row: with one row and one cell open, rows drops to 0 and cells follows
    // to 0.
    m_openCells = std::min(m_openCells, m_openRows);
    m_paragraphOpen = false;
}

void HTMLReportFile::StartCell(const wxString& cls)
{
    WriteText("\n\t<td" + (cls.empty() ? wxString() : " class=\"" + cls + "\"") + ">");
    if (m_openCells < m_openRows)
        ++m_openCells;
    // The new cell implicitly ends a paragraph left open in the one before, so the flag is cleared
    // without writing an end tag.
    m_paragraphOpen = false;
}

void HTMLReportFile::WriteCell(const wxString& text, const wxString& cls)
{
    StartCell(wxString());
    StartParagraph(cls);
    // Paragraph and cell stay open, so a following WriteText adds to the same cell.
    WriteText(text);
}

void HTMLReportFile::WriteRow(const wxString& text, const wxString& cls)
{
    // The row is left open as well; the next StartRow or EndTable ends it.
    StartRow(wxString());
    for (const wxString& field : SplitRowFields(text))
        WriteCell(field, cls);
}

void HTMLReportFile::WriteHeading(const wxString& text)
{
    WriteText(wxString::Format("<h%i>", 3) + text + wxString::Format("</h%i>\n", 3));
    m_paragraphOpen = false;
}

void HTMLReportFile::CloseAll()
{
    // The first call is unconditional, so with no table open the clearing break is still written.
    // Each further call lowers the table count by one, which ends the loop.
    EndTable();
    while (m_openTables > 0)
        EndTable();
    m_openRows = 0;
    m_openCells = 0;
    m_paragraphOpen = false;
}
