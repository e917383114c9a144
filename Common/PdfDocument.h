// A PDF document built page by page over libharu: document properties, the
// base-14 Helvetica fonts in the WinAnsi encoding, and the layout of a small
// XML-like markup of paragraphs, fonts, line breaks and tables
// (PdfMarkupLayout.h), with automatic page breaks at the bottom margin.
//
// The document is built in memory; nothing reaches the disk before Save
// (or SaveAsFile). Errors of the PDF library are caught: they make the save
// fail.
#pragma once

#include "PdfMarkupLayout.h"
#include "FileWriteResult.h"

#include <wx/defs.h>
#include <wx/string.h>

// How a viewer shows the document when it opens it.
enum class PdfZoom
{
    Default,  // the viewer's choice
    FullPage, // the whole first page
    Factor    // the zoom factor given to SetDisplayMode
};

enum class PdfLayout
{
    Default,   // the viewer's choice
    Single,    // one page at a time
    Continuous // pages in one column
};

class PdfDocument : private PdfLayoutTarget
{
public:
    // orientation: wxPORTRAIT or wxLANDSCAPE; unit: "mm", "cm", "pt" or "in";
    // paper: wxPAPER_A4, wxPAPER_A3, wxPAPER_A5, wxPAPER_LETTER or
    // wxPAPER_LEGAL. The margins start at 10 mm, the bottom margin is 20 mm.
    explicit PdfDocument(int orientation = wxPORTRAIT, const wxString& unit = "mm",
                         wxPaperSize paper = wxPAPER_A4);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // False when the PDF library could not make the document.
    bool IsOk() const { return m_pdf != nullptr; }

    // Left, top and right margins in the document's unit; a negative right
    // margin takes the left one.
    void SetMargins(double left, double top, double right = -1.0);
    void SetDisplayMode(PdfZoom zoom, PdfLayout layout = PdfLayout::Continuous,
                        double zoomFactor = 100.0);

    // Starts a new page; orientation -1 and wxPAPER_NONE keep the document's.
    void AddPage(int orientation = -1, wxPaperSize paper = wxPAPER_NONE);
    int GetPageCount() const { return m_pageCount; }

    // Document properties of the info dictionary.
    void SetCreator(const wxString& text);
    void SetAuthor(const wxString& text);
    void SetTitle(const wxString& text);
    void SetSubject(const wxString& text);

    // The font that text starts with: family "Helvetica" (also "Arial"), style
    // "" or "B" (bold), size in points (0 keeps the size). False, with the font
    // unchanged, for anything else.
    bool SetFont(const wxString& family, const wxString& style = wxString(), double size = 0.0);
    // The least height of a line of text, in the document's unit.
    void SetLineHeight(double height);
    double GetLineHeight() const { return m_lineHeight; }

    // Lays out one block of markup (see PdfMarkupLayout.h) from the current
    // position; a new page is started first when there is none. A block that
    // is not well-formed is reported in the log and left out.
    void WriteXml(const wxString& markup);

    // Writes the document to the file (SafeFileWriter.h: an existing file
    // is replaced only by the whole document). WriteFailed, with nothing
    // written, when the library failed at any time.
    FileWriteResult Save(const wxString& path);
    // Save, true when the document was written.
    bool SaveAsFile(const wxString& path);

private:
    // PdfLayoutTarget
    double TextWidth(const std::string& text, const PdfTextStyle& style) override;
    void DrawText(double x, double baseline, const std::string& text,
                  const PdfTextStyle& style) override;
    void DrawRect(double x, double y, double width, double height) override;
    void NewPage() override;
    double AreaLeft() const override { return m_left; }
    double AreaRight() const override { return m_pageWidth - m_right; }
    double AreaTop() const override { return m_top; }
    double AreaBottom() const override { return m_pageHeight - m_bottom; }
    double CursorY() const override { return m_y; }
    void SetCursorY(double y) override { m_y = y; }
    double UnitsPerPoint() const override { return 1.0 / m_pointsPerUnit; }
    double LineHeight() const override { return m_lineHeight; }
    PdfTextStyle BaseStyle() const override { return m_font; }

    static void OnLibraryError(unsigned long error, unsigned long detail, void* self);
    void* Font(bool bold);
    void ApplyViewerSettings();

    // libharu handles: the document, the current and the first page, fonts
    void* m_pdf = nullptr;
    void* m_page = nullptr;
    void* m_firstPage = nullptr;
    void* m_regular = nullptr;
    void* m_bold = nullptr;
    int m_pageCount = 0;
    bool m_failed = false;
    unsigned long m_error = 0;
    unsigned long m_errorDetail = 0;

    double m_pointsPerUnit = 72.0 / 25.4;
    int m_orientation = wxPORTRAIT;
    wxPaperSize m_paper = wxPAPER_A4;
    double m_pageWidth = 0.0;  // of the current page, in the document's unit
    double m_pageHeight = 0.0;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    double m_y = 0.0;
    double m_lineHeight = 0.0;
    PdfTextStyle m_font;

    PdfZoom m_zoom = PdfZoom::Default;
    PdfLayout m_layout = PdfLayout::Default;
    double m_zoomFactor = 100.0;
};
