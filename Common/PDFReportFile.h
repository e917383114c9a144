// Writes a report as a PDF document: a header with title and version,
// headings, paragraphs of named classes and tables from tab-separated rows.
// The writer builds the markup of PdfDocument (PdfMarkupLayout.h) and hands
// each finished block (a paragraph, a heading, a whole table) to the document;
// the document is saved to the file by Save or Close (or the destructor).
//
// Paragraph classes: "red", "mid" (centred), "midred", "top" (centred, 12 pt,
// bold), "ver" (8 pt), "note" (justified, 8 pt); any other class is a plain
// paragraph. Table class "nofrill" draws no frames. Lengths are millimetres.
//
// Text given to the writer is markup: callers escape text from data.
#pragma once

#include "FileWriteResult.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class PdfDocument;

class PDFReportFile
{
public:
    // A4 portrait document with its first page; margins left 20 mm, top 15
    // mm, right as left; shown in full pages, one column.
    explicit PDFReportFile(const wxString& path);
    // Closes (saves once), then releases the document.
    ~PDFReportFile();
    PDFReportFile(const PDFReportFile&) = delete;
    PDFReportFile& operator=(const PDFReportFile&) = delete;

    // Where Close saves; empty once Close has run.
    const wxString& GetFileName() const { return m_fileName; }
    // True when the document could be made.
    bool HasDocument() const;

    // Set before WriteHeader.
    void SetTitle(const wxString& title) { m_title = title; }
    void SetVersion(const wxString& version) { m_version = version; }
    const wxString& GetTitle() const { return m_title; }
    const wxString& GetVersion() const { return m_version; }

    // Saves the document to the file name (PdfDocument::Save); OpenFailed
    // when there is no file name (a second save) or no document, or the
    // target cannot be opened, and WriteFailed for every other failure.
    // Closes open markup first.
    FileWriteResult Save();
    // Save; false unless the document was written.
    bool Close();

    // Document properties (creator and author: the version; title and
    // subject: the title), the title heading, the version paragraph, then the
    // body font (Helvetica 10 pt, line height 4 mm).
    void WriteHeader();
    // Appends markup; hands it to the document when no paragraph and no table
    // is open.
    void Write(const wxString& text);
    void StartParagraph(const wxString& cls);
    void EndParagraph();
    void StartTable(const wxString& cls, const std::vector<double>& widths = {});
    void EndTable();
    // Closes every open paragraph, cell, row and table.
    void CloseAll();
    void StartRow();
    void EndRow();
    void EndCell();
    // A cell holding a paragraph of the class with the text.
    void WriteCell(const wxString& text, const wxString& cls);
    // A row with one cell per tab-separated field (no cell for an empty piece
    // after the last tab).
    void WriteRow(const wxString& text, const wxString& cls);
    // A heading paragraph: level 1 18 pt, level 2 16 pt, any other 10 pt; bold.
    void WriteHeading(const wxString& text, int level);

private:
    wxString m_fileName;
    std::unique_ptr<PdfDocument> m_document;
    bool m_paragraphOpen = false;
    int m_openRows = 0;
    int m_openCells = 0;
    int m_openTables = 0;
    wxString m_title = "REPORT TITLE";
    wxString m_version;
    wxString m_markup;
    bool m_fontOpen = false;
    bool m_boldOpen = false;
};
