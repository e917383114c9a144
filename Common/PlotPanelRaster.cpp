// The canvas's raster work: the back buffer and its painting, the crisp
// stand-in for hatch brushes, and the raster operations that the cairo back
// end of GTK 3 lacks (wxAND, wxAND_REVERSE), applied in place to the
// buffer's own pixels.
#include "PlotPanel.h"

#include "HatchFill.h"
#include "StrokeBatches.h"
#include "SurfacePixels.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The pixels that a dot of the context's pen (a line from a pixel to
// itself) inks, relative to that pixel, when the back end's result is plain:
// a solid, opaque pen with round caps, one pixel wide (a disc of diameter 1
// on the pixel's centre: that pixel) or two (a disc of diameter 2 on the
// pixel's top left corner: the four pixels around it), plain copying,
// anti-aliasing off and coordinates neither scaled nor moved. The result
// is empty when the dot is not plain in this sense.
struct DotShape
{
    wxPoint pixels[4];
    int count = 0;
};

DotShape PlainDot(wxDC& dc, cairo_t*& cr)
{
    DotShape dot;
    const wxPen pen = dc.GetPen();
    const int width = pen.IsOk() ? pen.GetWidth() : 0;
    if ((width != 1 && width != 2) || pen.GetStyle() != wxPENSTYLE_SOLID || pen.GetCap() != wxCAP_ROUND ||
        pen.GetColour().Alpha() != wxALPHA_OPAQUE || dc.GetLogicalFunction() != wxCOPY)
        return dot;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Odd widths are drawn half a pixel off, on the pixels' centres.
    if (!gc || gc->ShouldOffset() != (width == 1) || gc->GetContentScaleFactor() != 1.0)
        return dot;
    cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!cr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE)
        return dot;
    if (!SurfacePixels::InPixels(cr))
        return dot;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x1 != std::floor(x1) || y1 != std::floor(y1) || x2 != std::floor(x2) || y2 != std::floor(y2))
        return dot;
    if (width == 1)
        dot.pixels[dot.count++] = wxPoint(0, 0);
    else
        for (const wxPoint& p : {wxPoint(-1, -1), wxPoint(0, -1), wxPoint(-1, 0), wxPoint(0, 0)})
            dot.pixels[dot.count++] = p;
    return dot;
}

constexpr std::uint32_t kTransparent = SurfacePixels::Transparent;

// Sets the dot's pixels on each of the points, within the clipping (a
// pixel is inked when its centre lies inside it); the back end draws each
// dot when the dot is not plain or the pixels cannot be reached. Setting the
// few pixels costs far less than the back end's stroke.
void SetDots(wxDC& dc, const DotShape& dot, cairo_t* cr, const wxPoint* points, size_t count)
{
    const SurfacePixels pixels(dc);
    if (dot.count == 0 || !pixels.IsOk())
    {
        for (size_t k = 0; k < count; ++k)
            dc.DrawLine(points[k], points[k]);
        return;
    }
    const std::uint32_t value = SurfacePixels::Opaque | SurfacePixels::Ink(dc.GetPen().GetColour());
    // Clipping to one rectangle of whole pixels (nearly always so) holds
    // the pixels of that rectangle; any other is asked of each pixel.
    wxRect area(pixels.Size()), clip;
    const bool box = SurfacePixels::ClipBox(cr, clip);
    if (box)
        area.Intersect(clip);
    const int right = area.GetRight(), bottom = area.GetBottom();
    wxPoint least(right + 1, bottom + 1), most(area.x - 1, area.y - 1); // of the pixels set
    for (size_t k = 0; k < count; ++k)
        for (int d = 0; d < dot.count; ++d)
        {
            const wxPoint pixel = points[k] + dot.pixels[d];
            if (pixel.x < area.x || pixel.x > right || pixel.y < area.y || pixel.y > bottom ||
                (!box && !cairo_in_clip(cr, pixel.x + 0.5, pixel.y + 0.5)))
                continue;
            *pixels.Row(pixel.y, pixel.x) = value;
            least = wxPoint(std::min(least.x, pixel.x), std::min(least.y, pixel.y));
            most = wxPoint(std::max(most.x, pixel.x), std::max(most.y, pixel.y));
        }
    if (least.x <= most.x)
        pixels.Changed(wxRect(least, most));
}

// Takes the points into the context's bounding box, as each would be: the
// box of them all, by its corners.
void BoundPoints(wxDC& dc, const std::vector<wxPoint>& points)
{
    if (points.empty())
        return;
    wxPoint least = points[0], most = points[0];
    for (const wxPoint& q : points)
    {
        least = wxPoint(std::min(least.x, q.x), std::min(least.y, q.y));
        most = wxPoint(std::max(most.x, q.x), std::max(most.y, q.y));
    }
    dc.CalcBoundingBox(least.x, least.y);
    dc.CalcBoundingBox(most.x, most.y);
}

// The cairo context of the toolkit's context when shapes can be drawn
// straight on it: drawing is plain copying, with coordinates neither scaled
// nor moved. Null otherwise.
cairo_t* PlainContext(wxDC& dc)
{
    if (dc.GetLogicalFunction() != wxCOPY)
        return nullptr;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr || gc->GetContentScaleFactor() != 1.0 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return nullptr;
    return SurfacePixels::InPixels(cr) ? cr : nullptr;
}

// The cairo context on which a line of the context's pen can be stroked
// straight after the toolkit has stroked a path: the pen it set is still
// the context's, the context is plain (PlainContext) and the pen draws.
// Null otherwise.
cairo_t* DirectStrokes(wxDC& dc)
{
    const wxPen pen = dc.GetPen();
    if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT)
        return nullptr;
    return PlainContext(dc);
}

// The toolkit puts its pen on its cairo context when it strokes a path; an
// empty path puts it there and inks nothing, unless the context still holds
// what the same pen left there (seen). The context then, when lines can be
// stroked straight on it (DirectStrokes), and the offset the toolkit moves
// them by (half a pixel for odd widths).
cairo_t* PenOnContext(wxDC& dc, double& offset, ContextPen& seen)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc)
        return nullptr;
    const wxPen& pen = dc.GetPen();
    cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!seen.Holds(gc, pen, cr))
    {
        gc->StrokePath(gc->CreatePath());
        seen.Remember(gc, pen, cr);
    }
    offset = gc->ShouldOffset() ? 0.5 : 0.0;
    return DirectStrokes(dc);
}

// The back end smooths hatch brushes; a stipple of the same 8 x 8 pattern
// (transparent between the lines) keeps hatching crisp with anti-aliasing
// off. The stipple holds the pattern many times over: the back end fills
// an area tile by tile, and larger tiles are far fewer.
constexpr int kCrispRepeats = 8; // the pattern's repeats along each side of the stipple

wxBrush MakeCrispBrush(wxBrushStyle style, const wxColour& colour)
{
    const int tile = 8 * kCrispRepeats;
    wxImage pattern(tile, tile);
    pattern.SetRGB(wxRect(0, 0, tile, tile), colour.Red(), colour.Green(), colour.Blue());
    pattern.InitAlpha();
    for (int row = 0; row < tile; ++row)
        for (int column = 0; column < tile; ++column)
            pattern.SetAlpha(column, row,
                             HatchFill::Inks(style, column % 8, row % 8) ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT);
    return wxBrush(wxBitmap(pattern));
}
} // namespace

// wxAND and wxAND_REVERSE for a back end that has no such raster
// operations. Each shape is drawn with COPY onto a mask that is transparent
// everywhere else; a pixel that came out opaque was drawn, in that colour
// (the source S); a pixel the shape covered only partly (an edge of smoothed
// text) or with a colour that is not opaque counts as not drawn. Flushing
// combines the drawn pixels with the buffer's (the destination D) in place,
// AND giving S & D and AND_REVERSE S & ~D, and makes the mask transparent
// again; it touches only the rectangle the shapes may have drawn on.
class PlotPanel::RasterEmulation
{
public:
    explicit RasterEmulation(const wxSize& size) : m_maskBitmap(size.x, size.y, 32), m_size(size)
    {
        m_mask.SelectObject(m_maskBitmap);
        const SurfacePixels mask(m_mask);
        if (mask.Covers(wxRect(size)))
            mask.Fill(wxRect(size), kTransparent);
    }
    ~RasterEmulation() { m_mask.SelectObject(wxNullBitmap); }

    wxMemoryDC& Mask() { return m_mask; }
    const wxSize& Size() const { return m_size; }

    void Touch(const wxRect& area)
    {
        const wxRect inside = area.Intersect(wxRect(m_size));
        if (inside.IsEmpty())
            return;
        m_dirty = m_dirty.IsEmpty() ? inside : m_dirty.Union(inside);
    }

    void Flush(wxMemoryDC& buffer, wxRasterOperationMode mode)
    {
        if (m_dirty.IsEmpty())
            return;
        const wxRect r = m_dirty;
        m_dirty = wxRect();
        const SurfacePixels mask(m_mask), target(buffer);
        if (!mask.Covers(r) || !target.Covers(r))
        {
            wxFAIL_MSG("the canvas's pixels cannot be reached");
            return;
        }
        // All bits of the destination kept for AND, all flipped for
        // AND_REVERSE; a combined pixel is opaque. Most of the rectangle is
        // usually untouched: transparent runs of the mask are skipped four
        // pixels at a time.
        const RasterInk ink(mode);
        auto combine = [&ink](std::uint32_t& m, std::uint32_t& d)
        {
            if (m >= SurfacePixels::Opaque)
                ink.Put(d, m);
            m = kTransparent;
        };
        for (int y = r.y; y < r.y + r.height; ++y)
        {
            std::uint32_t* m = mask.Row(y, r.x);
            std::uint32_t* d = target.Row(y, r.x);
            int x = 0;
            for (; x + 4 <= r.width; x += 4)
            {
                std::uint64_t first = 0, second = 0;
                std::memcpy(&first, m + x, sizeof first);
                std::memcpy(&second, m + x + 2, sizeof second);
                if ((first | second) == 0)
                    continue;
                for (int k = x; k < x + 4; ++k)
                    combine(m[k], d[k]);
            }
            for (; x < r.width; ++x)
                combine(m[x], d[x]);
        }
        mask.Changed(r);
        target.Changed(r);
    }

    // Forgets pending shapes without combining them.
    void Discard()
    {
        const SurfacePixels mask(m_mask);
        if (!m_dirty.IsEmpty() && mask.Covers(m_dirty))
            mask.Fill(m_dirty, kTransparent);
        m_dirty = wxRect();
    }

private:
    wxBitmap m_maskBitmap;
    wxMemoryDC m_mask;
    wxSize m_size;
    wxRect m_dirty;
};

PlotPanel::PlotPanel(wxWindow* parent, long borderStyle)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | borderStyle, "panel")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ResetBuffer();
}

PlotPanel::~PlotPanel()
{
    m_emulation.reset();
    if (m_dc)
        m_dc->SelectObject(wxNullBitmap);
    m_backgroundBrush.reset();
    m_bitmap.reset();
    m_dc.reset();
}

void PlotPanel::AntialiasOff(wxDC& dc) const
{
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void PlotPanel::ResetBuffer()
{
    ResetBufferFilled(*wxWHITE_BRUSH);
}

void PlotPanel::ResetBuffer(const wxColour& background)
{
    m_backgroundBrush = std::make_unique<wxBrush>(background, wxBRUSHSTYLE_SOLID);
    ResetBufferFilled(*m_backgroundBrush);
}

void PlotPanel::ResetBuffer(const wxColour& background, const wxBitmap& picture)
{
    m_backgroundBrush = std::make_unique<wxBrush>(background, wxBRUSHSTYLE_SOLID);
    const wxRect whole(GetClientSize());
    KeptPicture::Stretch stretch;
    if (picture.IsOk() &&
        KeptPicture::Describe(whole.GetSize(), picture, wxRect(0, 0, picture.GetWidth(), picture.GetHeight()), whole,
                              whole, stretch) &&
        m_keptPicture.HidesBelow(stretch))
    {
        ResetBufferFilled(*m_backgroundBrush, false);
        if (m_dc && m_keptPicture.Put(SurfacePixels(*m_dc), stretch))
            return;
    }
    ResetBufferFilled(*m_backgroundBrush);
    if (m_dc)
        CopyTo(picture, wxRect(m_dc->GetSize()));
}

void PlotPanel::ResetBufferFilled(const wxBrush& fill, bool clear)
{
    // Shapes of an emulated operation that were never combined are dropped;
    // the masks are kept for a buffer of the same size.
    if (m_emulation)
        m_emulation->Discard();
    m_logicalFunction = wxCOPY;

    // A buffer of the client size is kept with its context: a redraw at an
    // unchanged size takes no new memory. The bitmap is selected afresh, so
    // that a copy taken of it (its image, say) is no longer its pixels, and
    // the context's state goes back to that of a new one.
    const wxSize size = GetClientSize();
    const bool keep = m_dc && m_bitmap && m_bitmap->GetSize() == size;
    if (keep)
    {
        m_dc->SelectObject(wxNullBitmap);
        m_dc->SelectObject(*m_bitmap);
        m_dc->DestroyClippingRegion();
        m_dc->SetLogicalFunction(wxCOPY);
        m_dc->SetTextBackground(*wxWHITE);
    }
    else
    {
        if (m_dc)
            m_dc->SelectObject(wxNullBitmap);
        m_bitmap.reset();
        m_dc.reset();
    }
    if (!keep && size.x > 0 && size.y > 0)
    {
        m_bitmap = std::make_unique<wxBitmap>(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
        m_dc = std::make_unique<wxMemoryDC>();
        if (m_bitmap->IsOk())
            m_dc->SelectObject(*m_bitmap);
        if (!m_bitmap->IsOk() || !m_dc->IsOk())
        {
            m_dc.reset();
            m_bitmap.reset();
        }
        // A text measures the same in its font on a new buffer of the same
        // resolution (a window resized); on another, it is measured anew.
        const wxSize resolution = m_dc ? m_dc->GetPPI() : wxSize();
        if (resolution != m_extentsResolution)
        {
            DropTextExtents();
            m_extentsFont.clear();
            m_extentsResolution = resolution;
        }
    }
    if (m_emulation && (!m_dc || m_emulation->Size() != m_dc->GetSize()))
        m_emulation.reset();
    if (m_dc)
    {
        m_dc->SetBackground(fill);
        if (clear)
            m_dc->Clear();
        m_dc->SetMapMode(wxMM_TEXT);
        AntialiasOff(*m_dc);
        m_maxX = m_dc->GetSize().x - 1;
        m_maxY = m_dc->GetSize().y - 1;
    }
    else
    {
        // No buffer: nothing is drawn until the panel has an area again.
        m_maxX = 0;
        m_maxY = 0;
    }
    m_markerSize = (m_maxX > 799) ? 3 : 2;
    m_plotPen = *wxBLACK_PEN;
    m_plotPen.SetJoin(wxJOIN_ROUND);
    m_plotPen.SetStyle(wxPENSTYLE_SOLID);
    SelectPen();
    m_plotBrush = *wxWHITE_BRUSH;
    SelectBrush();
    if (m_dc)
    {
        m_dc->SetTextForeground(*wxBLACK);
        m_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    ClearPlot();
}

void PlotPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxSize bufferSize(0, 0);
    if (m_dc && m_bitmap)
    {
        FlushEmulation();
        bufferSize = m_bitmap->GetSize();
        dc.Blit(0, 0, bufferSize.x, bufferSize.y, m_dc.get(), 0, 0, wxCOPY);
    }
    wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        client = wxSize(0, 0);
    if (client != bufferSize && GetParent())
        GetParent()->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, wxID_REFRESH));
}

void PlotPanel::FlushEmulation()
{
    if (m_emulation && m_dc)
        m_emulation->Flush(*m_dc, m_logicalFunction);
}

void PlotPanel::SetLogicalFunction(wxRasterOperationMode mode)
{
    FlushEmulation();
    m_logicalFunction = mode;
    if (!m_dc)
        return;
    const bool emulated = (mode == wxAND || mode == wxAND_REVERSE);
    m_dc->SetLogicalFunction(emulated ? wxCOPY : mode);
    // Changing the raster operation switches anti-aliasing back on.
    AntialiasOff(*m_dc);
}

void PlotPanel::PenDot(wxDC& dc, int column, int row) const
{
    cairo_t* cr = nullptr;
    const DotShape dot = PlainDot(dc, cr);
    const wxPoint end(column, row);
    SetDots(dc, dot, cr, &end, 1);
}

void PlotPanel::StrokeSegments(wxDC& dc, const std::vector<wxPoint>& points, bool joined)
{
    // Each segment is stroked as a stroke of its own would be, as PenLine
    // draws it: one stroke of them all would not do, as the back end fills a
    // gap of one pixel between two parts of a shape on a row. They are
    // stroked straight on the toolkit's cairo context with the pen the
    // toolkit puts there (PenOnContext), without making a path object and
    // setting the pen again for each, and those that lie apart are stroked
    // together (StrokeBatches); the same segments stroked again in the same
    // pen are put from the pixels they inked (KeptStrokes).
    const size_t segments = SegmentCount(points, joined);
    auto from = [&](size_t k) -> const wxPoint& { return SegmentStart(points, joined, k); };
    auto to = [&](size_t k) -> const wxPoint& { return SegmentEnd(points, joined, k); };
    cairo_t* cr = nullptr;
    const DotShape dot = PlainDot(dc, cr);
    double offset = 0.0;
    cairo_t* direct = PenOnContext(dc, offset, m_contextPen);
    // A plain dot's pixels are set once all is stroked; the others are the
    // back end's dots, each a stroke from the end pixel to itself.
    if (direct)
    {
        std::vector<StrokeBatches::Segment> strokes;
        strokes.reserve(dot.count ? segments : 2 * segments);
        for (size_t k = 0; k < segments; ++k)
        {
            strokes.push_back({from(k), to(k)});
            if (!dot.count)
                strokes.push_back({to(k), to(k)});
        }
        m_keptStrokes.Stroke(direct, strokes, offset, dc.GetSize());
    }
    else
        for (size_t k = 0; k < segments; ++k)
        {
            dc.DrawLine(from(k), to(k));
            if (!dot.count)
                dc.DrawLine(to(k), to(k));
        }
    BoundPoints(dc, points);
    if (!dot.count)
        return;
    if (joined)
    {
        SetDots(dc, dot, cr, &points[1], segments);
        return;
    }
    std::vector<wxPoint> ends;
    ends.reserve(segments);
    for (size_t k = 0; k < segments; ++k)
        ends.push_back(to(k));
    SetDots(dc, dot, cr, ends.data(), ends.size());
}

bool PlotPanel::StrokeLine(wxDC& dc, const std::vector<wxPoint>& points)
{
    double offset = 0.0;
    cairo_t* direct = points.size() < 2 ? nullptr : PenOnContext(dc, offset, m_contextPen);
    if (!direct)
        return false;
    std::vector<StrokeBatches::Segment> line;
    line.reserve(points.size() - 1);
    for (size_t k = 1; k < points.size(); ++k)
        line.push_back({points[k - 1], points[k]});
    m_keptStrokes.Stroke(direct, line, offset, dc.GetSize(), KeptStrokes::Shape::Line);
    BoundPoints(dc, points);
    return true;
}

bool PlotPanel::FillAndStroke(wxDC& dc, wxPolygonFillMode rule,
                              const std::function<void(cairo_t*, double, KeptStrokes::Shape)>& draw)
{
    // The toolkit fills a shape with its brush and then strokes its outline
    // with its pen, both moved by the pen's offset. Here the same fill and
    // stroke go straight on its cairo context, the fill of a solid, opaque
    // brush and the stroke kept as the segments' are (KeptStrokes).
    const wxBrush brush = dc.GetBrush();
    const bool fills = brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
    cairo_t* cr = PlainContext(dc);
    if (!cr || (fills && (brush.GetStyle() != wxBRUSHSTYLE_SOLID || brush.GetColour().Alpha() != wxALPHA_OPAQUE)))
        return false;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (fills)
    {
        // An empty path filled puts the brush and the fill rule on the
        // context and inks nothing.
        gc->FillPath(gc->CreatePath(), rule);
        draw(cr, gc->ShouldOffset() ? 0.5 : 0.0, KeptStrokes::Shape::Fill);
    }
    // A pen that draws is put on the plain context (DirectStrokes).
    double offset = 0.0;
    if (cairo_t* direct = PenOnContext(dc, offset, m_contextPen))
        draw(direct, offset, KeptStrokes::Shape::Line);
    return true;
}

bool PlotPanel::FillPolygon(wxDC& dc, const std::vector<wxPoint>& points, wxPolygonFillMode rule)
{
    // The polygon is closed back to its first point unless it is there
    // already.
    if (points.size() < 2)
        return false;
    std::vector<StrokeBatches::Segment> line;
    line.reserve(points.size());
    for (size_t k = 1; k < points.size(); ++k)
        line.push_back({points[k - 1], points[k]});
    if (points.back() != points.front())
        line.push_back({points.back(), points.front()});
    const wxSize size = dc.GetSize();
    if (!FillAndStroke(dc, rule, [&](cairo_t* cr, double offset, KeptStrokes::Shape shape)
                       { m_keptStrokes.Stroke(cr, line, offset, size, shape); }))
        return false;
    BoundPoints(dc, points);
    return true;
}

bool PlotPanel::FillEllipse(wxDC& dc, const wxRect& box)
{
    // The toolkit's ellipse is a path of its own, filled (by the odd-even
    // rule) and stroked.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || box.width <= 0 || box.height <= 0)
        return false;
    wxGraphicsPath path = gc->CreatePath();
    path.AddEllipse(box.x, box.y, box.width, box.height);
    void* native = path.GetNativePath();
    const std::vector<double> steps = KeptStrokes::StepsOf(static_cast<const cairo_path_t*>(native));
    path.UnGetNativePath(native);
    const wxSize size = dc.GetSize();
    if (steps.empty() || !FillAndStroke(dc, wxODDEVEN_RULE, [&](cairo_t* cr, double offset, KeptStrokes::Shape shape)
                                        { m_keptStrokes.StrokePath(cr, steps, offset, size, shape); }))
        return false;
    dc.CalcBoundingBox(box.x, box.y);
    dc.CalcBoundingBox(box.x + box.width, box.y + box.height);
    return true;
}

bool PlotPanel::DescribeStretch(wxDC& dc, const wxBitmap& bitmap, const wxRect& from, const wxRect& to,
                                KeptPicture::Stretch& stretch) const
{
    cairo_t* cr = PlainContext(dc);
    wxRect clip;
    return cr && SurfacePixels::ClipBox(cr, clip) &&
           KeptPicture::Describe(dc.GetSize(), bitmap, from, to, clip, stretch);
}

void PlotPanel::KeepStretch(wxDC& dc, const KeptPicture::Stretch& stretch, const std::function<void(wxDC&)>& draw)
{
    // What lay below, the stretch, and the same stretch on a surface of the
    // same kind over pixels far from those: a pixel that comes out the same
    // on both does not show what lies below it.
    const wxRect& area = stretch.area;
    std::vector<std::uint32_t> before(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    {
        const SurfacePixels pixels(dc);
        if (!pixels.IsOk())
        {
            draw(dc);
            return;
        }
        for (int y = 0; y < area.height; ++y)
            std::copy_n(pixels.Row(area.y + y, area.x), area.width,
                        before.begin() + static_cast<std::ptrdiff_t>(y) * area.width);
    }
    draw(dc);
    wxBitmap scratch(stretch.surface.x, stretch.surface.y, wxBITMAP_SCREEN_DEPTH);
    if (!scratch.IsOk())
        return;
    wxMemoryDC other(scratch);
    if (!other.IsOk())
        return;
    other.SetMapMode(wxMM_TEXT);
    AntialiasOff(other);
    other.SetClippingRegion(area);
    {
        const SurfacePixels pixels(other);
        if (!pixels.IsOk())
            return;
        for (int y = 0; y < area.height; ++y)
        {
            std::uint32_t* row = pixels.Row(area.y + y, area.x);
            const std::uint32_t* b = before.data() + static_cast<std::ptrdiff_t>(y) * area.width;
            for (int x = 0; x < area.width; ++x)
                row[x] = KeptPicture::FarFrom(b[x]);
        }
        pixels.Changed(area);
    }
    draw(other);
    m_keptPicture.Keep(SurfacePixels(dc), before, SurfacePixels(other), stretch);
}

const wxBrush& PlotPanel::CrispBrush(const wxBrush& brush)
{
    if (!brush.IsOk() || !brush.IsHatch())
        return brush;
    const wxBrushStyle style = brush.GetStyle();
    const wxColour colour = brush.GetColour();
    if (!m_crispBrush.IsOk() || style != m_crispStyle || colour != m_crispColour)
    {
        m_crispBrush = MakeCrispBrush(style, colour);
        m_crispStyle = style;
        m_crispColour = colour;
    }
    return m_crispBrush;
}

bool PlotPanel::InksOnlyBlack(Ink ink) const
{
    if (ink == Ink::TextOrPicture || !m_dc)
        return false;
    auto black = [](const wxColour& c) { return c.IsOk() && c.GetRGBA() == wxColour(0, 0, 0).GetRGBA(); };
    const wxPen& pen = m_dc->GetPen();
    const bool penInks = pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT;
    if (penInks && (pen.GetStyle() == wxPENSTYLE_STIPPLE || pen.GetStyle() == wxPENSTYLE_STIPPLE_MASK ||
                    pen.GetStyle() == wxPENSTYLE_STIPPLE_MASK_OPAQUE || !black(pen.GetColour())))
        return false;
    // A hatch brush inks its lines in its colour (CrispBrush); any other
    // pattern has colours of its own.
    const wxBrush& brush = m_dc->GetBrush();
    const bool brushInks = ink == Ink::PenAndBrush && brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
    if (brushInks && ((brush.GetStyle() != wxBRUSHSTYLE_SOLID && !brush.IsHatch()) || !black(brush.GetColour())))
        return false;
    return true;
}

wxDC* PlotPanel::BeginPaint(Ink ink)
{
    if (!m_dc)
        return nullptr;
    ++m_shapesPainted;
    m_paintBrush = m_dc->GetBrush();
    const wxBrush& fill = CrispBrush(m_paintBrush);
    // Black ink ANDed with anything, or with its inverse, is black: the
    // shape then goes straight onto the buffer, as it would with COPY.
    // Shapes still waiting on the mask to be ANDed may stay there (black
    // wins in either order); those of AND_REVERSE are combined first.
    const bool emulated = (m_logicalFunction == wxAND || m_logicalFunction == wxAND_REVERSE);
    m_paintedOnMask = emulated && !InksOnlyBlack(ink);
    if (emulated && !m_paintedOnMask && m_logicalFunction == wxAND_REVERSE)
        FlushEmulation();
    if (!m_paintedOnMask)
    {
        if (m_paintBrush.IsOk() && m_paintBrush.IsHatch())
            m_dc->SetBrush(fill);
        return m_dc.get();
    }
    ++m_shapesEmulated;
    if (!m_emulation || m_emulation->Size() != m_dc->GetSize())
        m_emulation = std::make_unique<RasterEmulation>(m_dc->GetSize());
    // The mask draws as the buffer would, within the clipping in force on
    // the buffer, however it was set.
    wxRect clip;
    const bool clipped = m_dc->GetClippingBox(clip);
    wxMemoryDC& mask = m_emulation->Mask();
    mask.SetLogicalFunction(wxCOPY);
    AntialiasOff(mask);
    mask.SetPen(m_dc->GetPen());
    mask.SetBrush(fill);
    mask.SetFont(m_dc->GetFont());
    mask.SetTextForeground(m_dc->GetTextForeground());
    mask.SetTextBackground(m_dc->GetTextBackground());
    mask.SetBackgroundMode(m_dc->GetBackgroundMode());
    mask.DestroyClippingRegion();
    if (clipped)
        mask.SetClippingRegion(clip);
    return &mask;
}

void PlotPanel::EndPaint(const wxRect& bounds)
{
    if (!m_dc)
        return;
    if (!m_paintedOnMask)
    {
        if (m_paintBrush.IsOk() && m_paintBrush.IsHatch())
            m_dc->SetBrush(m_paintBrush);
        return;
    }
    m_emulation->Touch(bounds);
    if (!m_batchEmulation)
        FlushEmulation();
}

bool PlotPanel::FillHatched(const std::vector<wxPoint>& points, wxPolygonFillMode fillStyle, const wxRect& bounds)
{
    if (!m_dc || points.empty())
        return false;
    const wxBrush& brush = m_dc->GetBrush();
    const wxPen& pen = m_dc->GetPen();
    if (!brush.IsOk() || !brush.IsHatch() || (pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT))
        return false;
    // Without a pen the fill is not moved half a pixel: the stipple lies
    // from the buffer's origin.
    wxRect clip;
    cairo_surface_t* target = HatchTarget(false, clip);
    if (!target)
        return false;
    if (!m_hatchFill.Fill(target, points, fillStyle, clip, bounds, brush.GetStyle(), brush.GetColour(),
                          m_logicalFunction))
        return false;
    CountHatched();
    return true;
}

bool PlotPanel::FillHatchedBox(int column, int row, int width, int height)
{
    if (!m_dc)
        return false;
    const wxBrush& brush = m_dc->GetBrush();
    const wxPen& pen = m_dc->GetPen();
    if (!brush.IsOk() || !brush.IsHatch())
        return false;
    // An outline is a solid, opaque pen one pixel wide, with joins that
    // fill the corner pixels; the context then moves the stroke, not the
    // fill, half a pixel.
    const bool outlined = pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT;
    if (outlined && (pen.GetStyle() != wxPENSTYLE_SOLID || pen.GetWidth() != 1 ||
                     pen.GetColour().Alpha() != wxALPHA_OPAQUE ||
                     (pen.GetJoin() != wxJOIN_ROUND && pen.GetJoin() != wxJOIN_MITER)))
        return false;
    if (width < (outlined ? 2 : 1) || height < (outlined ? 2 : 1))
        return false;
    wxRect clip;
    cairo_surface_t* target = HatchTarget(outlined, clip);
    if (!target)
        return false;
    const wxColour outline = pen.GetColour();
    if (!m_hatchFill.FillBox(target, wxRect(column, row, width, height), clip, brush.GetStyle(), brush.GetColour(),
                             outlined ? &outline : nullptr, m_logicalFunction))
        return false;
    CountHatched();
    return true;
}

cairo_surface_t* PlotPanel::HatchTarget(bool offset, wxRect& clip)
{
    const bool emulated = (m_logicalFunction == wxAND || m_logicalFunction == wxAND_REVERSE);
    if (!m_dc || (!emulated && m_logicalFunction != wxCOPY))
        return nullptr;
    wxGraphicsContext* gc = m_dc->GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr || gc->ShouldOffset() != offset || gc->GetContentScaleFactor() != 1.0 ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE ||
        !SurfacePixels::InPixels(cr))
        return nullptr;
    // The clipping in force: one rectangle of whole pixels (the buffer's
    // when nothing is clipped), or none, where nothing is drawn.
    if (!SurfacePixels::ClipBox(cr, clip))
        return nullptr;
    // Shapes still waiting on the mask are combined first, as they were
    // drawn first.
    FlushEmulation();
    return cairo_get_target(cr);
}

void PlotPanel::CountHatched()
{
    ++m_shapesPainted;
    const bool emulated = (m_logicalFunction == wxAND || m_logicalFunction == wxAND_REVERSE);
    if (emulated && !InksOnlyBlack(Ink::PenAndBrush))
        ++m_shapesEmulated;
}
