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
// The document is written to a temporary file beside the path
// (SafeFileWriter.h) that the inherited wxFFile operations write to; Commit
// (or the destructor) puts it in place of the path when everything was
// written, else the old file stays as it was. The stream is closed by the
// writer alone, never the base class's way.
#pragma once

#include "SafeFileWriter.h"

#include <wx/ffile.h>
#include <wx/string.h>

class HTMLReportFile : public wxFFile
{
public:
    // Opens the temporary file for the path; IsOpened() tells whether it
    // could be opened.
    explicit HTMLReportFile(const wxString& path);
    // Commits what was not committed yet.
    ~HTMLReportFile();
    HTMLReportFile(const HTMLReportFile&) = delete;
    HTMLReportFile& operator=(const HTMLReportFile&) = delete;

    // Flushes and closes the file once and, when everything was written,
    // puts it in place of the path. The file is closed afterwards whatever
    // the result.
    FileWriteResult Commit();
    // Commit, true when the document was put in place (the stream is never
    // closed the base class's way).
    bool Close() { return Commit() == FileWriteResult::Written; }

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
