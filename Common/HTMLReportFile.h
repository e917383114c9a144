// Writes a report as an HTML 4.01 Transitional file with a fixed style sheet:
// a header with title and version, headings, paragraphs of named style
// classes and tables whose rows are given as tab-separated text. Every piece
// goes to the file at once (UTF-8, no byte-order mark); only counters of the
// open elements are kept. End tags of P, TD and TR are left implicit, as
// HTML 4.01 allows.
//
// Style classes: "nofrill" (tables and cells without borders) and the
// paragraph classes "red", "mid", "top", "ver", "note" and "nomarg".
//
// Text given to the writer is markup: callers escape text from data (the
// writer escapes the file name it shows itself). The caller writes the end
// of the document itself, then calls Commit.
//
// The document goes through a SafeFileWriter the report holds: Commit puts
// it in place of the path when everything was written, else the old file
// stays as it was. A report that is not committed (after an early return or
// an exception) is discarded.
#pragma once

#include "SafeFileWriter.h"

#include <wx/string.h>

class HTMLReportFile
{
public:
    // Opens the writer for the path; IsOpened() tells whether it could be
    // opened.
    explicit HTMLReportFile(const wxString& path);
    HTMLReportFile(const HTMLReportFile&) = delete;
    HTMLReportFile& operator=(const HTMLReportFile&) = delete;

    bool IsOpened() const { return m_writer.IsOpened(); }
    // True when nothing is open or a write has failed.
    bool Error() const { return m_writer.Failed(); }
    // Flushes and closes the file once and, when everything was written,
    // puts it in place of the path. The file is closed afterwards whatever
    // the result.
    FileWriteResult Commit() { return m_writer.Commit(); }

    // Set before WriteHeader.
    void SetTitle(const wxString& title) { m_title = title; }
    void SetVersion(const wxString& version) { m_version = version; }
    const wxString& GetTitle() const { return m_title; }
    const wxString& GetVersion() const { return m_version; }
    // Name and extension of the path, escaped as markup: shown in the
    // document title.
    const wxString& GetReportFileName() const { return m_fileName; }

    // Writes text as UTF-8; nothing when the file is not open.
    void WriteText(const wxString& text);

    // Document head and style sheet (body background as given, for example
    // "#e0ffff"), the opening of the body, the title heading and the version
    // paragraph.
    void WriteHeader(const wxString& background);
    void StartParagraph(const wxString& cls);
    void EndParagraph();
    void StartTable(const wxString& cls);
    void EndTable();
    void StartRow(const wxString& cls);
    void EndRow();
    void StartCell(const wxString& cls);
    // A cell holding a paragraph of the class with the text.
    void WriteCell(const wxString& text, const wxString& cls);
    // A row with one cell per tab-separated field (no cell for an empty piece
    // after the last tab).
    void WriteRow(const wxString& text, const wxString& cls);
    // A level-3 heading.
    void WriteHeading(const wxString& text);
    // Closes every open table and resets the counters.
    void CloseAll();

private:
    bool m_paragraphOpen = false;
    int m_openRows = 0;
    int m_openCells = 0;
    int m_openTables = 0;
    wxString m_title = "HTML REPORT FORMAT";
    wxString m_version;
    wxString m_fileName;
    SafeFileWriter m_writer;
};
