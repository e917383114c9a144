#include "HatchFill.h"

#include "SurfacePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kPatternSide = 8;            // a hatch's pattern is 8 x 8 pixels
constexpr unsigned char kCovered = 0xFF;   // a pixel the polygon fills (no anti-aliasing)

// The rows of the style's pattern, bit x of row y for the pixel (x, y).
struct PatternRows
{
    unsigned char bits[kPatternSide] = {};
};

PatternRows RowsOf(wxBrushStyle style)
{
    PatternRows rows;
    for (int y = 0; y < kPatternSide; ++y)
        for (int x = 0; x < kPatternSide; ++x)
            if (HatchFill::Inks(style, x, y))
                rows.bits[y] = static_cast<unsigned char>(rows.bits[y] | (1u << x));
    return rows;
}
} // namespace

HatchFill::~HatchFill()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_coverage)
        cairo_surface_destroy(m_coverage);
}

bool HatchFill::Inks(wxBrushStyle style, int x, int y)
{
    const bool back = (x + y == 7), forward = (x == y), across = (y == 3), down = (x == 3);
    switch (style)
    {
    case wxBRUSHSTYLE_BDIAGONAL_HATCH: return back;
    case wxBRUSHSTYLE_FDIAGONAL_HATCH: return forward;
    case wxBRUSHSTYLE_CROSSDIAG_HATCH: return back || forward;
    case wxBRUSHSTYLE_CROSS_HATCH: return across || down;
    case wxBRUSHSTYLE_HORIZONTAL_HATCH: return across;
    case wxBRUSHSTYLE_VERTICAL_HATCH: return down;
    default: return false;
    }
}

bool HatchFill::Reserve(int width, int height)
{
    if (m_coverage && width <= m_width && height <= m_height)
        return true;
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_coverage)
        cairo_surface_destroy(m_coverage);
    m_cr = nullptr;
    m_width = std::max(width, m_width);
    m_height = std::max(height, m_height);
    // A new image surface is all zero.
    m_coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
    if (cairo_surface_status(m_coverage) == CAIRO_STATUS_SUCCESS)
        m_cr = cairo_create(m_coverage);
    if (!m_cr || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
    {
        if (m_cr)
            cairo_destroy(m_cr);
        cairo_surface_destroy(m_coverage);
        m_cr = nullptr;
        m_coverage = nullptr;
        m_width = m_height = 0;
        return false;
    }
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m_cr, 0.0, 0.0, 0.0, 1.0);
    return true;
}

namespace
{
// Puts the ink on the pixels of d from from to to (columns) that the row
// of the pattern inks, save the two columns skipped (-1: none); only the
// pattern's pixels of each eight are visited.
void PutPattern(std::uint32_t* d, int from, int to, unsigned bits, const RasterInk& operation, std::uint32_t ink,
                int skipped = -1, int skippedToo = -1)
{
    // A copy of the operation, which the pixels written cannot alias.
    const RasterInk put = operation;
    auto checked = [&](int eight)
    {
        for (unsigned b = bits; b != 0; b &= b - 1)
        {
            const int x = eight + __builtin_ctz(b);
            if (x >= from && x < to && x != skipped && x != skippedToo)
                put.Put(d[x], ink);
        }
    };
    if (bits == 0 || from >= to)
        return;
    // The eights wholly inside the span and clear of the skipped columns
    // (a box's edges, at its ends) take the pattern's pixels unchecked.
    const int first = from - from % kPatternSide, last = (to - 1) - (to - 1) % kPatternSide;
    int inner = first + kPatternSide, innerEnd = last; // [inner, innerEnd): whole eights
    for (const int x : {skipped, skippedToo})
        if (x >= inner && x < innerEnd)
            innerEnd = inner; // a skipped column within: every eight is checked
    checked(first);
    if (innerEnd <= inner)
    {
        for (int eight = first + kPatternSide; eight <= last; eight += kPatternSide)
            checked(eight);
        return;
    }
    int offsets[kPatternSide];
    int count = 0;
    for (unsigned b = bits; b != 0; b &= b - 1)
        offsets[count++] = __builtin_ctz(b);
    if (put.Copies())
    {
        const std::uint32_t copied = SurfacePixels::Opaque | (ink & SurfacePixels::RGB);
        for (int eight = inner; eight < innerEnd; eight += kPatternSide)
            for (int k = 0; k < count; ++k)
                d[eight + offsets[k]] = copied;
    }
    else
        for (int eight = inner; eight < innerEnd; eight += kPatternSide)
            for (int k = 0; k < count; ++k)
                put.Put(d[eight + offsets[k]], ink);
    if (last != first)
        checked(last);
}

std::uint64_t HashOf(const std::vector<wxPoint>& points, wxPolygonFillMode rule, const wxRect& area)
{
    using Tools = KeptShapeTools;
    std::uint64_t hash = Tools::kHashStart;
    for (const wxPoint& p : points)
        Tools::Mix(hash, Tools::Pair(p.x, p.y));
    Tools::Mix(hash, static_cast<std::uint64_t>(rule));
    Tools::Mix(hash, Tools::Pair(area.x, area.y));
    Tools::Mix(hash, Tools::Pair(area.width, area.height));
    return hash;
}

// Where a fill lands: how the raster operation puts the hatch's ink, the
// surface's pixels, and the pixels within the fill's reach, the clipping
// and the surface. Not usable for another operation or surface.
struct Landing
{
    Landing(cairo_surface_t* target, wxRasterOperationMode mode, const wxRect& reach, const wxRect& clip)
        : put(mode), pixels(target), area(reach.Intersect(clip).Intersect(wxRect(pixels.Size())))
    {
    }
    bool IsOk() const { return put.IsOk() && pixels.IsOk(); }

    const RasterInk put;
    const SurfacePixels pixels;
    const wxRect area;
};
} // namespace

bool HatchFill::FillBox(cairo_surface_t* target, const wxRect& box, const wxRect& clip, wxBrushStyle style,
                        const wxColour& colour, const wxColour* outline, wxRasterOperationMode mode)
{
    const Landing landing(target, mode, box, clip);
    if (!landing.IsOk())
        return false;
    const RasterInk& put = landing.put;
    const SurfacePixels& pixels = landing.pixels;
    const wxRect& area = landing.area;
    if (area.IsEmpty())
        return true;
    const std::uint32_t hatch = SurfacePixels::Ink(colour), edge = outline ? SurfacePixels::Ink(*outline) : 0u;
    const PatternRows rows = RowsOf(style);
    const int left = box.x, right = box.x + box.width - 1, top = box.y, bottom = box.y + box.height - 1;
    for (int row = area.y; row < area.y + area.height; ++row)
    {
        std::uint32_t* d = pixels.Row(row);
        if (outline && (row == top || row == bottom))
        {
            for (int x = area.x; x < area.x + area.width; ++x)
                put.Put(d[x], edge);
            continue;
        }
        const int from = area.x, to = area.x + area.width;
        if (outline)
            for (const int x : {left, right})
                if (x >= from && x < to)
                    put.Put(d[x], edge);
        PutPattern(d, from, to, rows.bits[row % kPatternSide], put, hatch, outline ? left : -1, outline ? right : -1);
    }
    pixels.Changed(area);
    return true;
}

bool HatchFill::Fill(cairo_surface_t* target, const std::vector<wxPoint>& points, wxPolygonFillMode rule,
                     const wxRect& clip, const wxRect& bounds, wxBrushStyle style, const wxColour& colour,
                     wxRasterOperationMode mode)
{
    const Landing landing(target, mode, bounds, clip);
    if (!landing.IsOk())
        return false;
    const RasterInk& put = landing.put;
    const SurfacePixels& pixels = landing.pixels;
    const wxRect& area = landing.area;
    if (points.empty() || area.IsEmpty())
        return true;
    const std::uint32_t ink = SurfacePixels::Ink(colour);
    const PatternRows rows = RowsOf(style);
    const std::uint64_t hash = HashOf(points, rule, area);
    if (const Coverage* kept = m_kept.Find(hash, [&](const Coverage& c)
                                           { return c.rule == rule && c.area == area && c.points == points; }))
    {
        for (const Run& run : kept->runs)
            PutPattern(pixels.Row(run.row), run.column, run.column + run.length, rows.bits[run.row % kPatternSide],
                       put, ink);
        pixels.Changed(area);
        return true;
    }
    if (!Reserve(area.width, area.height))
        return false;

    // The polygon as the toolkit's context fills it: its points, the first
    // again at the end unless it is there already, filled without a pen, on
    // the coverage plane moved to the area's corner and clipped to the area.
    cairo_save(m_cr);
    cairo_translate(m_cr, -area.x, -area.y);
    cairo_rectangle(m_cr, area.x, area.y, area.width, area.height);
    cairo_clip(m_cr);
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (size_t k = 1; k < points.size(); ++k)
        cairo_line_to(m_cr, points[k].x, points[k].y);
    if (points.back() != points.front())
        cairo_line_to(m_cr, points[0].x, points[0].y);
    cairo_set_fill_rule(m_cr, rule == wxWINDING_RULE ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    cairo_surface_flush(m_coverage);

    unsigned char* coverage = cairo_image_surface_get_data(m_coverage);
    if (!coverage)
        return false;
    const int coverageStride = cairo_image_surface_get_stride(m_coverage);
    // A polygon filled the second time keeps the runs it covers.
    const bool keep = m_kept.SeenBefore(hash);
    Coverage keeping;
    if (keep)
        keeping = Coverage{points, rule, area, {}};
    // The plane is read eight pixels at a time, from the area's left edge;
    // the pattern's bits for those eight are the row's bits turned by the
    // area's column within the pattern, the same for every eight.
    const int shift = area.x % kPatternSide;
    for (int y = 0; y < area.height; ++y)
    {
        unsigned char* covered = coverage + static_cast<std::ptrdiff_t>(y) * coverageStride;
        const int row = area.y + y;
        const unsigned bits = rows.bits[row % kPatternSide];
        const unsigned turned = ((bits >> shift) | (bits << (kPatternSide - shift))) & 0xFFu;
        std::uint32_t* d = pixels.Row(row) + area.x;
        int x = 0;
        for (; x + kPatternSide <= area.width && turned != 0; x += kPatternSide)
        {
            std::uint64_t run = 0;
            std::memcpy(&run, covered + x, sizeof run);
            if (run == 0)
                continue; // most of a polygon's bounding box is usually outside it
            unsigned inked = turned;
            if (run != ~std::uint64_t{0})
                for (int k = 0; k < kPatternSide; ++k)
                    if (covered[x + k] != kCovered)
                        inked &= ~(1u << k);
            for (int k = 0; inked != 0; ++k, inked >>= 1)
                if (inked & 1u)
                    put.Put(d[x + k], ink);
        }
        for (; x < area.width && bits != 0; ++x)
            if (covered[x] == kCovered && (bits & (1u << ((area.x + x) % kPatternSide))))
                put.Put(d[x], ink);
        if (keep)
            KeptShapeTools::Runs(
                area.width, [covered](int c) { return covered[c] == kCovered; },
                [&](int start, int length) { keeping.runs.push_back({row, area.x + start, length}); });
        std::memset(covered, 0, static_cast<size_t>(area.width));
    }
    cairo_surface_mark_dirty_rectangle(m_coverage, 0, 0, area.width, area.height);
    pixels.Changed(area);
    if (keep)
    {
        const size_t items = keeping.runs.size() + keeping.points.size();
        m_kept.Keep(hash, std::move(keeping), items);
    }
    return true;
}
