/*
 * Builds a PDF in memory through libharu and serves as the drawing target of the markup layout.
 * WriteXml parses a block of markup and hands its tree to PdfMarkupLayout, which measures and
 * draws through the private overrides here and moves the cursor m_y down the current page. Callers
 * work in the document's unit with y growing downwards from the top edge; the drawing methods
 * convert that to points measured from the bottom edge. Library errors are latched in m_failed by
 * the error callback, and Save refuses to write once it is set.
 */
#include "PdfDocument.h"

#include "SafeFileWriter.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <hpdf.h>

#include <algorithm>

namespace
{
// A point is 1/72 inch and an inch 25.4 mm, so the 210 mm width of A4 becomes about 595.28 points.
constexpr double PointsPerMm = 72.0 / 25.4;
// Frame lines of table cells.
constexpr double FrameLineWidthMm = 0.2;
constexpr double DefaultMarginMm = 10.0;
constexpr double BottomMarginMm = 20.0;

struct PaperSize
{
    wxPaperSize id;
    double width; // portrait, mm
    double height;
};
const PaperSize PaperSizes[] = {
    {wxPAPER_A4, 210.0, 297.0},     {wxPAPER_A3, 297.0, 420.0},
    {wxPAPER_A5, 148.0, 210.0},     {wxPAPER_LETTER, 215.9, 279.4},
    {wxPAPER_LEGAL, 215.9, 355.6},
};

// Returns null for a size that is not in the table. AddPage uses the result for m_paper without a
// check, so m_paper may only be given ids that were found here first.
const PaperSize* FindPaper(wxPaperSize id)
{
    for (const auto& paper : PaperSizes)
        if (paper.id == id)
            return &paper;
    return nullptr;
}

// True when elements of the markup nest deeper than limit. Comments, CDATA
// sections, processing instructions and declarations open nothing; a quoted
// attribute value may hold ">". The markup is scanned before the toolkit
// builds its tree, whose depth nothing else bounds.
bool NestsDeeperThan(const wxString& markup, int limit)
{
    // Returns the index of the marker's last character, so that the ++i of the loop goes on right
    // behind it. Without a marker the result is the length, which ends the scan.
    const auto skipTo = [&](size_t from, const wxString& end) {
        const size_t at = markup.find(end, from);
        return at == wxString::npos ? markup.length() : at + end.length() - 1;
    };
    int depth = 0;
    for (size_t i = 0; i < markup.length(); ++i)
    {
        if (markup[i] != '<')
            continue;
        if (markup.compare(i, 4, "<!--") == 0)
        {
            i = skipTo(i + 4, "-->");
            continue;
        }
        if (markup.compare(i, 9, "<![CDATA[") == 0)
        {
            i = skipTo(i + 9, "]]>");
            continue;
        }
        const bool closing = i + 1 < markup.length() && markup[i + 1] == '/';
        const bool opensNothing =
            i + 1 < markup.length() && (markup[i + 1] == '?' || markup[i + 1] == '!');
        size_t j = i + 1;
        // Holds the quote character that opened the current attribute value, or 0 outside one.
        // Only the same character closes it, so in title="it's > 1" neither the apostrophe nor the
        // ">" ends anything.
        wxUniChar quote = 0;
        for (; j < markup.length(); ++j)
        {
            const wxUniChar c = markup[j];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                break;
            }
        }
        // A tag that is never closed ends the scan; judging it is left to the XML parser.
        if (j >= markup.length())
            break;
        // With limit 1, "<p><br/></p>" goes to depth 1, skips the self-closed br and returns to 0,
        // while "<p><b>" reaches 2 and is refused. The floor at 0 keeps surplus closing tags from
        // offsetting elements that open later.
        if (closing)
            depth = std::max(0, depth - 1);
        else if (!opensNothing && markup[j - 1] != '/' && ++depth > limit)
            return true;
        i = j;
    }
    return false;
}

HPDF_Doc Doc(void* pdf)
{
    return static_cast<HPDF_Doc>(pdf);
}

HPDF_Page Page(void* page)
{
    return static_cast<HPDF_Page>(page);
}
} // namespace

PdfDocument::PdfDocument(int orientation, const wxString& unit, wxPaperSize paper)
{
    const wxString u = unit.Lower();
    if (u == "pt")
        m_pointsPerUnit = 1.0;
    else if (u == "cm")
        m_pointsPerUnit = PointsPerMm * 10.0;
    else if (u == "in")
        m_pointsPerUnit = 72.0;
    else
    {
        if (u != "mm")
            wxLogWarning("Unknown PDF unit \"%s\": millimetres are used.", unit);
        m_pointsPerUnit = PointsPerMm;
    }
    m_orientation = orientation == wxLANDSCAPE ? wxLANDSCAPE : wxPORTRAIT;
    if (FindPaper(paper))
        m_paper = paper;
    else
        wxLogWarning("Unknown PDF paper size %d: A4 is used.", static_cast<int>(paper));

    // Needs m_pointsPerUnit from above. In centimetres the factor is 0.1, so the 10 mm default
    // margin is stored as 1.0.
    const double unitsPerMm = PointsPerMm / m_pointsPerUnit;
    m_left = m_top = m_right = DefaultMarginMm * unitsPerMm;
    m_bottom = BottomMarginMm * unitsPerMm;
    m_font.size = 12.0;

    // The library hands this pointer back to OnLibraryError. The class cannot be copied, so the
    // pointer stays right for as long as the document lives.
    m_pdf = HPDF_New(&PdfDocument::OnLibraryError, this);
    if (!m_pdf)
    {
        wxLogError("The PDF library could not create a document.");
        return;
    }
    HPDF_SetCompressionMode(Doc(m_pdf), HPDF_COMP_ALL);
}

PdfDocument::~PdfDocument()
{
    // Pages and fonts belong to the library's document and go with it; the other handles must not
    // be released separately.
    if (m_pdf)
        HPDF_Free(Doc(m_pdf));
}

// Keeps the codes of the first error only, since later ones are often its consequences. It returns
// normally, so the failed library call goes on to report null or an error code to its caller.
// Nothing resets m_failed: one error makes every later Save fail.
void PdfDocument::OnLibraryError(unsigned long error, unsigned long detail, void* self)
{
    PdfDocument* doc = static_cast<PdfDocument*>(self);
    if (!doc->m_failed)
    {
        doc->m_error = error;
        doc->m_errorDetail = detail;
    }
    doc->m_failed = true;
    wxLogDebug("PDF library error 0x%04lX (detail %lu).", error, detail);
}

void PdfDocument::SetMargins(double left, double top, double right)
{
    m_left = std::max(0.0, left);
    m_top = std::max(0.0, top);
    // Uses the left margin after its clamping: SetMargins(15, 10) gives 15 on the right,
    // SetMargins(-5, 10) gives 0.
    m_right = right < 0.0 ? m_left : right;
}

void PdfDocument::SetDisplayMode(PdfZoom zoom, PdfLayout layout, double zoomFactor)
{
    // Only stored here; ApplyViewerSettings passes the values to the library during Save.
    m_zoom = zoom;
    m_layout = layout;
    m_zoomFactor = zoomFactor;
}

void PdfDocument::AddPage(int orientation, wxPaperSize paper)
{
    if (!m_pdf)
        return;
    // An accepted orientation or paper is remembered, so it also holds for later pages, including
    // those started by automatic page breaks.
    if (orientation == wxPORTRAIT || orientation == wxLANDSCAPE)
        m_orientation = orientation;
    if (paper != wxPAPER_NONE && FindPaper(paper))
        m_paper = paper;
    HPDF_Page page = HPDF_AddPage(Doc(m_pdf));
    // On failure the previous page, its size and the cursor stay current.
    if (!page)
        return;
    const PaperSize* size = FindPaper(m_paper);
    double widthMm = size->width;
    double heightMm = size->height;
    // The table lists portrait sizes, so A4 landscape becomes 297 by 210 mm.
    if (m_orientation == wxLANDSCAPE)
        std::swap(widthMm, heightMm);
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(widthMm * PointsPerMm));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(heightMm * PointsPerMm));
    // Line width and stroke colour are graphics state of a single page and have to be set again on
    // each new one.
    HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(FrameLineWidthMm * PointsPerMm));
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);

    const double unitsPerMm = PointsPerMm / m_pointsPerUnit;
    m_pageWidth = widthMm * unitsPerMm;
    m_pageHeight = heightMm * unitsPerMm;
    m_page = page;
    if (!m_firstPage)
        m_firstPage = page;
    ++m_pageCount;
    m_y = m_top;
}

void PdfDocument::SetCreator(const wxString& text)
{
    if (m_pdf)
        HPDF_SetInfoAttr(Doc(m_pdf), HPDF_INFO_CREATOR, ToWinAnsi(text).c_str());
}

void PdfDocument::SetAuthor(const wxString& text)
{
    if (m_pdf)
        HPDF_SetInfoAttr(Doc(m_pdf), HPDF_INFO_AUTHOR, ToWinAnsi(text).c_str());
}

void PdfDocument::SetTitle(const wxString& text)
{
    if (m_pdf)
        HPDF_SetInfoAttr(Doc(m_pdf), HPDF_INFO_TITLE, ToWinAnsi(text).c_str());
}

void PdfDocument::SetSubject(const wxString& text)
{
    if (m_pdf)
        HPDF_SetInfoAttr(Doc(m_pdf), HPDF_INFO_SUBJECT, ToWinAnsi(text).c_str());
}

bool PdfDocument::SetFont(const wxString& family, const wxString& style, double size)
{
    const wxString name = family.Lower();
    const wxString s = style.Upper();
    // All three arguments are checked before m_font is touched, so a refused call changes nothing.
    if ((name != "helvetica" && name != "arial") || (!s.empty() && s != "B") || size < 0.0)
    {
        wxLogWarning("PDF font not available: \"%s\" \"%s\" %g.", family, style, size);
        return false;
    }
    // Leaving out the style switches bold off, whereas leaving out the size keeps the current one.
    m_font.bold = s == "B";
    if (size > 0.0)
        m_font.size = size;
    return true;
}

void PdfDocument::SetLineHeight(double height)
{
    m_lineHeight = std::max(0.0, height);
}

void PdfDocument::WriteXml(const wxString& markup)
{
    if (!m_pdf || markup.empty())
        return;
    // The scan sees the markup without the root element added below, so that wrapper does not use
    // up a level.
    if (NestsDeeperThan(markup, PdfMarkupLayout::MaxNesting))
    {
        wxLogError("PDF markup that is not well-formed was left out (elements nested deeper than "
                   "%d levels):\n%s",
                   PdfMarkupLayout::MaxNesting, markup.Left(200));
        return;
    }
    // XML allows a single root element. The wrapper lets a block hold bare text or several
    // paragraphs side by side, such as "<p>a</p><p>b</p>".
    const wxString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml>" + markup + "</xml>";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The stream reads straight from the buffer without copying it, so utf8 has to outlive the
    // Load call.
    wxMemoryInputStream in(utf8.data(), utf8.length());
    wxXmlDocument xml;
    bool loaded;
    {
        wxLogNull quiet; // the reason is reported below, once
        // Without this flag the blank in "<b>a</b> <b>b</b>" would be lost and the two words would
        // run together.
        loaded = xml.Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES);
    }
    if (!loaded || !xml.GetRoot())
    {
        wxLogError("PDF markup that is not well-formed was left out:\n%s", markup.Left(200));
        return;
    }
    // The page has to exist before the layout starts: the area's width and height come from
    // m_pageWidth and m_pageHeight, which are 0 until the first AddPage.
    if (!m_page)
        AddPage();
    PdfMarkupLayout(*this).LayOut(*xml.GetRoot());
}

bool PdfDocument::SaveAsFile(const wxString& path)
{
    return Save(path) == FileWriteResult::Written;
}

FileWriteResult PdfDocument::Save(const wxString& path)
{
    if (!m_pdf)
        return FileWriteResult::WriteFailed;
    if (m_pageCount == 0)
        AddPage();
    // Runs before the m_failed check so that an error raised by these settings also stops the
    // save.
    ApplyViewerSettings();
    if (m_failed)
    {
        wxLogDebug("PDF document not saved after library error 0x%04lX (detail %lu).", m_error,
                   m_errorDetail);
        return FileWriteResult::WriteFailed;
    }
    HPDF_Doc pdf = Doc(m_pdf);
    if (HPDF_SaveToStream(pdf) != HPDF_OK || m_failed)
        return FileWriteResult::WriteFailed;
    const HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
    std::string bytes(size, '\0');
    // Goes in as the size of the buffer and comes back as the number of bytes read; a short read
    // counts as a failure.
    HPDF_UINT32 length = size;
    if (size > 0 &&
        (HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(&bytes[0]), &length) != HPDF_OK ||
         length != size || m_failed))
        return FileWriteResult::WriteFailed;
    HPDF_ResetStream(pdf);
    return SafeFileWriter::WriteWholeFile(path, bytes);
}

void PdfDocument::ApplyViewerSettings()
{
    HPDF_Doc pdf = Doc(m_pdf);
    if (m_layout == PdfLayout::Single)
        HPDF_SetPageLayout(pdf, HPDF_PAGE_LAYOUT_SINGLE);
    else if (m_layout == PdfLayout::Continuous)
        HPDF_SetPageLayout(pdf, HPDF_PAGE_LAYOUT_ONE_COLUMN);
    if (m_zoom == PdfZoom::Default || !m_firstPage)
        return;
    // The open action needs a destination on a page, here the first. The factor is given in
    // percent: 150 becomes 1.5, and the clamp turns 5 into 0.08 and 5000 into 32. The page height
    // serves as the top position because PDF measures y from the bottom edge.
    HPDF_Destination destination = HPDF_Page_CreateDestination(Page(m_firstPage));
    if (!destination)
        return;
    if (m_zoom == PdfZoom::FullPage)
        HPDF_Destination_SetFit(destination);
    else
        HPDF_Destination_SetXYZ(destination, 0, HPDF_Page_GetHeight(Page(m_firstPage)),
                                static_cast<HPDF_REAL>(std::clamp(m_zoomFactor / 100.0, 0.08, 32.0)));
    HPDF_SetOpenAction(pdf, destination);
}

void* PdfDocument::Font(bool bold)
{
    // A reference to the member, so the handle fetched below is cached for the next call. A failed
    // fetch leaves it null; TextWidth then answers 0 and DrawText draws nothing.
    void*& font = bold ? m_bold : m_regular;
    if (!font && m_pdf)
        font = HPDF_GetFont(Doc(m_pdf), bold ? "Helvetica-Bold" : "Helvetica", "WinAnsiEncoding");
    return font;
}

double PdfDocument::TextWidth(const std::string& text, const PdfTextStyle& style)
{
    HPDF_Font font = static_cast<HPDF_Font>(Font(style.bold));
    if (!font || text.empty())
        return 0.0;
    const HPDF_TextWidth width = HPDF_Font_TextWidth(
        font, reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
    // The library gives widths in thousandths of the font size: 5000 at 12 points is 60 points, or
    // about 21.17 mm.
    return width.width * style.size / 1000.0 / m_pointsPerUnit;
}

void PdfDocument::DrawText(double x, double baseline, const std::string& text,
                           const PdfTextStyle& style)
{
    HPDF_Font font = static_cast<HPDF_Font>(Font(style.bold));
    if (!m_page || !font || text.empty())
        return;
    HPDF_Page page = Page(m_page);
    // Text can only be shown between BeginText and EndText, and paths only outside them, so each
    // call closes the text object it opens.
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(style.size));
    HPDF_Page_SetRGBFill(page, ((style.colour >> 16) & 0xFF) / 255.0f,
                         ((style.colour >> 8) & 0xFF) / 255.0f, (style.colour & 0xFF) / 255.0f);
    // Flips the y axis: on an A4 page in mm, a baseline 20 below the top lies 277 above the
    // bottom, about 785.2 points.
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x * m_pointsPerUnit),
                      static_cast<HPDF_REAL>((m_pageHeight - baseline) * m_pointsPerUnit),
                      text.c_str());
    HPDF_Page_EndText(page);
}

void PdfDocument::DrawRect(double x, double y, double width, double height)
{
    if (!m_page)
        return;
    HPDF_Page page = Page(m_page);
    // The library wants the lower left corner while y names the upper edge, so the height is
    // subtracted too: y 10 and height 5 on a page 297 high give 282.
    HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x * m_pointsPerUnit),
                        static_cast<HPDF_REAL>((m_pageHeight - y - height) * m_pointsPerUnit),
                        static_cast<HPDF_REAL>(width * m_pointsPerUnit),
                        static_cast<HPDF_REAL>(height * m_pointsPerUnit));
    HPDF_Page_Stroke(page);
}

void PdfDocument::NewPage()
{
    // Keeps orientation and paper and puts the cursor at the top margin, where the layout reads it
    // again after a break.
    AddPage();
}
