#include "KeptStrokes.h"

#include "SurfacePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
void Mix(std::uint64_t& hash, std::uint64_t value)
{
    // FNV-1a over the value's bytes.
    for (int k = 0; k < 8; ++k)
    {
        hash ^= (value >> (8 * k)) & 0xFFu;
        hash *= 1099511628211ull;
    }
}

std::uint64_t Bits(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

bool Whole(double v)
{
    return v == std::floor(v) && std::fabs(v) < 1e6;
}

// The pixel that the back end makes of the opaque colour: each of its
// channels as 16 bits, then the top 8 of them.
std::uint32_t PixelOf(double red, double green, double blue)
{
    auto channel = [](double c)
    { return static_cast<std::uint32_t>(std::min(std::max(c, 0.0), 1.0) * 65535.0 + 0.5) >> 8; };
    return SurfacePixels::Opaque | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

// How far a stroke's pixels may lie from its segments' bounds.
int Reach(const std::vector<double>& pen)
{
    return static_cast<int>(std::ceil(std::min(std::max(pen[0], 0.0), 1024.0))) + 2;
}
} // namespace

bool KeptStrokes::Key::operator==(const Key& other) const
{
    if (shape != other.shape || clip != other.clip || surface != other.surface || pen != other.pen ||
        segments.size() != other.segments.size())
        return false;
    for (size_t k = 0; k < segments.size(); ++k)
        if (segments[k].from != other.segments[k].from || segments[k].to != other.segments[k].to)
            return false;
    return true;
}

void KeptStrokes::Draw(cairo_t* cr, const std::vector<StrokeBatches::Segment>& segments, double offset,
                       const wxSize& surface, Shape shape)
{
    if (shape == Shape::Segments)
    {
        StrokeBatches::Stroke(cr, segments, offset, surface);
        return;
    }
    if (segments.empty())
        return;
    cairo_move_to(cr, segments[0].from.x + offset, segments[0].from.y + offset);
    for (const StrokeBatches::Segment& s : segments)
        cairo_line_to(cr, s.to.x + offset, s.to.y + offset);
    cairo_stroke(cr);
}

bool KeptStrokes::KeyOf(cairo_t* cr, const std::vector<StrokeBatches::Segment>& segments, double offset,
                        const wxSize& surface, Shape shape, Key& key, std::uint64_t& hash)
{
    if (segments.empty() || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1.0 || m.yx != 0.0 || m.xy != 0.0 || m.yy != 1.0 || m.x0 != 0.0 || m.y0 != 0.0)
        return false;
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS ||
        alpha != 1.0)
        return false;
    cairo_surface_t* target = cairo_get_target(cr);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (dx != 0.0 || dy != 0.0 || !SurfacePixels(target).IsOk())
        return false;
    // The clipping: one rectangle of whole pixels (the surface when there
    // is none).
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool box = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1 &&
                     Whole(list->rectangles[0].x) && Whole(list->rectangles[0].y) &&
                     Whole(list->rectangles[0].width) && Whole(list->rectangles[0].height);
    if (box)
        key.clip = wxRect(static_cast<int>(list->rectangles[0].x), static_cast<int>(list->rectangles[0].y),
                          static_cast<int>(list->rectangles[0].width), static_cast<int>(list->rectangles[0].height));
    cairo_rectangle_list_destroy(list);
    if (!box)
        return false;

    key.surface = surface;
    key.pen = {cairo_get_line_width(cr),
               static_cast<double>(cairo_get_line_cap(cr)),
               static_cast<double>(cairo_get_line_join(cr)),
               cairo_get_miter_limit(cr),
               cairo_get_tolerance(cr),
               offset,
               0.0};
    const int dashes = cairo_get_dash_count(cr);
    if (dashes > 0)
    {
        std::vector<double> dash(static_cast<size_t>(dashes));
        cairo_get_dash(cr, dash.data(), &key.pen[6]);
        key.pen.insert(key.pen.end(), dash.begin(), dash.end());
    }
    key.shape = shape;
    key.segments = segments;

    hash = 14695981039346656037ull;
    Mix(hash, static_cast<std::uint64_t>(shape));
    for (const StrokeBatches::Segment& s : segments)
    {
        Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.from.x)) << 32) |
                      static_cast<std::uint32_t>(s.from.y));
        Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.to.x)) << 32) |
                      static_cast<std::uint32_t>(s.to.y));
    }
    for (double v : key.pen)
        Mix(hash, Bits(v));
    Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.clip.x)) << 32) |
                  static_cast<std::uint32_t>(key.clip.y));
    Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.clip.width)) << 32) |
                  static_cast<std::uint32_t>(key.clip.height));
    Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(surface.x)) << 32) |
                  static_cast<std::uint32_t>(surface.y));
    return true;
}

void KeptStrokes::Record(cairo_t* cr, const Key& key, Kept& kept)
{
    kept.key = key;
    kept.runs.clear();
    // The plane covers the segments with the pen's reach and a margin,
    // within the clipping: the sides that are not the clipping's lie far
    // from every part of the stroke, so that nothing is laid on them.
    const auto& segments = key.segments;
    int left = segments[0].from.x, right = left, top = segments[0].from.y, bottom = top;
    for (const StrokeBatches::Segment& s : segments)
    {
        left = std::min({left, s.from.x, s.to.x});
        right = std::max({right, s.from.x, s.to.x});
        top = std::min({top, s.from.y, s.to.y});
        bottom = std::max({bottom, s.from.y, s.to.y});
    }
    const int margin = Reach(key.pen) + 8;
    const wxRect area = wxRect(wxPoint(left, top), wxPoint(right, bottom))
                            .Inflate(margin)
                            .Intersect(key.clip)
                            .Intersect(wxRect(wxPoint(0, 0), key.surface));
    kept.bounds = area;
    if (area.IsEmpty())
        return;
    cairo_surface_t* plane = cairo_image_surface_create(CAIRO_FORMAT_A8, area.width, area.height);
    cairo_surface_set_device_offset(plane, -area.x, -area.y);
    cairo_t* pc = cairo_create(plane);
    cairo_set_antialias(pc, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(pc, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(pc, 0, 0, 0, 1);
    cairo_set_line_width(pc, cairo_get_line_width(cr));
    cairo_set_line_cap(pc, cairo_get_line_cap(cr));
    cairo_set_line_join(pc, cairo_get_line_join(cr));
    cairo_set_miter_limit(pc, cairo_get_miter_limit(cr));
    cairo_set_tolerance(pc, cairo_get_tolerance(cr));
    if (key.pen.size() > 7)
        cairo_set_dash(pc, key.pen.data() + 7, static_cast<int>(key.pen.size() - 7), key.pen[6]);
    cairo_rectangle(pc, key.clip.x, key.clip.y, key.clip.width, key.clip.height);
    cairo_clip(pc);
    Draw(pc, segments, key.pen[5], key.surface, key.shape);
    cairo_destroy(pc);
    cairo_surface_flush(plane);
    const unsigned char* data = cairo_image_surface_get_data(plane);
    const int stride = cairo_image_surface_get_stride(plane);
    if (cairo_surface_status(plane) == CAIRO_STATUS_SUCCESS && data)
        for (int y = 0; y < area.height; ++y)
        {
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < area.width;)
            {
                if (!row[x])
                {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < area.width && row[x])
                    ++x;
                kept.runs.push_back({area.y + y, area.x + start, x - start});
            }
        }
    cairo_surface_destroy(plane);
}

bool KeptStrokes::Put(cairo_t* cr, const Kept& kept)
{
    const SurfacePixels pixels(cairo_get_target(cr));
    if (!pixels.IsOk() || pixels.Size() != kept.key.surface)
        return false;
    double red = 0, green = 0, blue = 0, alpha = 0;
    cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha);
    const std::uint32_t value = PixelOf(red, green, blue);
    for (const Run& run : kept.runs)
        std::fill_n(pixels.Row(run.row, run.column), run.length, value);
    if (!kept.bounds.IsEmpty())
        pixels.Changed(kept.bounds);
    return true;
}

void KeptStrokes::Stroke(cairo_t* cr, const std::vector<StrokeBatches::Segment>& segments, double offset,
                         const wxSize& surface, Shape shape)
{
    Key key;
    std::uint64_t hash = 0;
    if (!KeyOf(cr, segments, offset, surface, shape, key, hash))
    {
        Draw(cr, segments, offset, surface, shape);
        return;
    }
    auto [first, last] = m_strokes.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (it->second.key == key && Put(cr, it->second))
            return;
    if (!m_seen.count(hash))
    {
        // Seen once: stroked. Strokes that never come again (those of a
        // window being resized) cost no more than that.
        if (m_seen.size() >= MaxStrokes)
            m_seen.clear();
        m_seen.insert(hash);
        Draw(cr, segments, offset, surface, shape);
        return;
    }
    Kept kept;
    Record(cr, key, kept);
    if (!Put(cr, kept))
    {
        Draw(cr, segments, offset, surface, shape);
        return;
    }
    const size_t items = kept.runs.size() + kept.key.segments.size();
    if (items > MaxItems)
        return;
    if (m_strokes.size() >= MaxStrokes || m_items + items > MaxItems)
        Clear();
    m_items += items;
    m_strokes.emplace(hash, std::move(kept));
}

void KeptStrokes::Clear()
{
    m_strokes.clear();
    m_seen.clear();
    m_items = 0;
}
