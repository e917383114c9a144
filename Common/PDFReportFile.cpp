/*
 * Builds a report as markup text and passes it to a PDF document in complete blocks. Every opening
 * and closing method sends its tags through one buffer, which Write empties only when neither a
 * paragraph nor a table is open, so a table reaches the document in one piece. Counters of open
 * tables, rows and cells let a new row or cell close the one before it, and callers may leave out
 * most end calls. Saving closes what is still open and works once per object.
 */
#include "PDFReportFile.h"

#include "PdfDocument.h"
#include "ReportText.h"

#include <wx/log.h>

PDFReportFile::PDFReportFile(const wxString& path)
    : m_fileName(path), m_document(std::make_unique<PdfDocument>(wxPORTRAIT, "mm", wxPAPER_A4))
{
    m_document->SetMargins(20, 15);
    m_document->SetDisplayMode(PdfZoom::FullPage, PdfLayout::Continuous, 100);
    m_document->AddPage(wxPORTRAIT, wxPAPER_A4);
}

PDFReportFile::~PDFReportFile()
{
    // The result is dropped here. A caller that needs to know about a failed save must call Save
    // or Close itself.
    Close();
}

bool PDFReportFile::HasDocument() const
{
    return m_document && m_document->IsOk();
}

FileWriteResult PDFReportFile::Save()
{
    if (m_fileName.empty() || !m_document)
        return FileWriteResult::OpenFailed;
    // Markup still in the buffer has not reached the document and would be absent from the saved
    // file.
    if (!m_markup.empty())
        CloseAll();
    FileWriteResult saved = m_document->Save(m_fileName);
    // Cleared after a failure as well, so there is no second attempt, and the destructor does not
    // write the file again after an explicit save.
    m_fileName.clear();
    // The file is made only when the document is saved: a file that cannot
    // be made in its folder is a failed save. Only a target that cannot be
    // opened at all (a folder, a FIFO without a reader) is told apart.
    if (saved == FileWriteResult::TemporaryFailed)
        saved = FileWriteResult::WriteFailed;
    return saved;
}

bool PDFReportFile::Close()
{
    return Save() == FileWriteResult::Written;
}

void PDFReportFile::WriteHeader()
{
    m_document->SetCreator(m_version);
    m_document->SetAuthor(m_version);
    m_document->SetTitle(m_title);
    m_document->SetSubject(m_title);
    m_document->SetFont("Helvetica", "B", 18);
    WriteHeading(m_title, 1);
    StartParagraph("ver");
    Write(m_version);
    Write("<br />");
    EndParagraph();
    // Set after EndParagraph, which has by then handed the title and version to the document.
    m_document->SetFont("Helvetica", "", 10);
    m_document->SetLineHeight(4);
}

void PDFReportFile::Write(const wxString& text)
{
    m_markup += text;
    if (m_paragraphOpen || m_openTables >= 1)
        return;
    wxLogDebug("%s", "\n=====================================\n" + m_markup);
    m_document->WriteXml(m_markup);
    m_markup.clear();
}

void PDFReportFile::EndParagraph()
{
    // The tags close in the reverse of the order in which they were opened: bold inside font
    // inside paragraph.
    if (m_boldOpen)
        m_markup += "</b>";
    if (m_fontOpen)
        m_markup += "</font>";
    if (m_paragraphOpen)
        m_markup += "</p>";
    // The flags must fall before the empty Write, which otherwise would see an open paragraph and
    // keep the buffer.
    m_boldOpen = m_fontOpen = m_paragraphOpen = false;
    Write(wxString());
}

void PDFReportFile::StartParagraph(const wxString& cls)
{
    if (m_paragraphOpen)
        EndParagraph();
    // Set before the first Write, or the opening tag would go to the document alone, without its
    // text and end tag.
    m_paragraphOpen = true;
    if (cls == "red")
    {
        Write("<p><font color=\"red\">");
        m_fontOpen = true;
    }
    else if (cls == "mid")
    {
        Write("<p align=\"center\">");
    }
    else if (cls == "midred")
    {
        Write("<p align=\"center\"><font color=\"red\">");
        m_fontOpen = true;
    }
    else if (cls == "top")
    {
        Write("<p align=\"center\"><font size=\"12\"><b>");
        m_fontOpen = m_boldOpen = true;
    }
    else if (cls == "ver")
    {
        Write("<p><font size=\"8\">");
        m_fontOpen = true;
    }
    else if (cls == "note")
    {
        Write("<p align=\"justify\"><font size=\"8\">");
        m_fontOpen = true;
    }
    else
    {
        Write("<p>");
    }
}

void PDFReportFile::WriteHeading(const wxString& text, int level)
{
    if (m_paragraphOpen)
        EndParagraph();
    m_paragraphOpen = true;
    if (level == 1)
        Write("<p align=\"left\"><font size=\"18\"><b>");
    else if (level == 2)
        Write("<p align=\"left\"><font size=\"16\"><b>");
    else
        Write("<p align=\"left\"><font size=\"10\"><b>");
    m_fontOpen = m_boldOpen = true;
    Write(text);
    EndParagraph();
}

void PDFReportFile::StartTable(const wxString& cls, const std::vector<double>& widths)
{
    if (m_paragraphOpen)
        EndParagraph();
    // Raised before the markup is written, so that Write holds it back until the outermost table
    // ends. A table started inside a cell leaves that cell open and nests in it.
    ++m_openTables;
    m_paragraphOpen = false;
    wxString markup = "<table";
    markup += cls == "nofrill" ? " border=\"0\"" : " border=\"1\"";
    markup += " cellpadding=\"2\">";
    if (!widths.empty())
    {
        markup += "<colgroup>";
        for (double width : widths)
            markup += "<col width=\"" + FormatFixed(width, 3, 1) + "\" /> ";
        markup += "</colgroup>";
    }
    markup += "<tbody>";
    Write(markup);
}

void PDFReportFile::EndTable()
{
    EndParagraph();
    // As many open rows as tables means that the innermost table still has a row open. With an
    // inner table just started inside a cell there are 2 tables and 1 row, and the outer row is
    // left alone.
    if (m_openRows >= m_openTables)
        EndRow();
    if (m_openTables > 0)
        Write("</tbody></table>");
    Write("<br />");
    if (m_openTables > 0) // a stray end never makes the count negative
        --m_openTables;
    m_paragraphOpen = false;
    // Sends the buffer on once the count is back to 0. The earlier writes could not, as the table
    // still counted as open.
    Write(wxString());
}

void PDFReportFile::CloseAll()
{
    EndParagraph();
    while (m_openTables > 0)
        EndTable();
    m_openRows = 0;
    m_openCells = 0;
    m_paragraphOpen = false;
    Write(wxString());
}

void PDFReportFile::StartRow()
{
    EndParagraph();
    if (m_openRows >= m_openTables)
        EndRow();
    Write("<tr>");
    if (m_openRows < m_openTables)
        ++m_openRows;
    if (m_openCells >= m_openRows)
        --m_openCells;
    m_paragraphOpen = false;
}

void PDFReportFile::EndRow()
{
    EndParagraph();
    if (m_openRows > 0)
    {
        if (m_openCells >= m_openRows)
            EndCell();
        Write("</tr>");
        --m_openRows;
    }
    if (m_openCells > m_openRows)
        m_openCells = m_openRows;
    m_paragraphOpen = false;
}

void PDFReportFile::EndCell()
{
    EndParagraph();
    if (m_openCells > 0)
    {
        Write("</td>");
        --m_openCells;
    }
    m_paragraphOpen = false;
}

// Leaves the cell and its paragraph open; the next cell, row or table end closes them. For the
// fields "a" and "b" in one table, the second call finds 1 cell and 1 row open, ends the cell of
// "a" and opens its own.
void PDFReportFile::WriteCell(const wxString& text, const wxString& cls)
{
    EndParagraph();
    if (m_openCells >= m_openRows)
        EndCell();
    Write("<td>");
    if (m_openCells < m_openRows)
        ++m_openCells;
    m_paragraphOpen = false;
    StartParagraph(cls);
    Write(text);
}

void PDFReportFile::WriteRow(const wxString& text, const wxString& cls)
{
    // The row stays open after the last field, until the next StartRow, EndRow or EndTable.
    StartRow();
    for (const wxString& field : SplitRowFields(text))
        WriteCell(field, cls);
}
