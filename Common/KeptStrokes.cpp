/*
 * Draws lines, paths and filled shapes, and replays those drawn before as runs of solid pixels.
 * Stroke and StrokePath both lead to Keep, which builds a key from the state of the cairo context,
 * hashes it with the outline and looks for a kept shape. A shape met for the first time is drawn
 * by cairo; the second time Record draws it on a mask and turns the mask into runs, which Put
 * writes to the surface. The colour is not part of the key, since Put takes it from the context at
 * each call. Whatever cannot be keyed or put falls back to Draw.
 */
#include "KeptStrokes.h"

#include "SurfacePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
std::uint64_t Bits(double v)
{
    // Hashing the bits sets 0.0 and -0.0 apart though they compare equal; such a pair is merely
    // kept as two shapes.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The pixel that the back end makes of the opaque colour: each of its
// channels as 16 bits, then the top 8 of them.
std::uint32_t PixelOf(double red, double green, double blue)
{
    // 0.5 becomes 32768 of 65535 and then 128; 1.0 becomes 65535 and then 255. Values outside 0 to
    // 1 are clamped first, so that no channel spills into its neighbour.
    auto channel = [](double c)
    { return static_cast<std::uint32_t>(std::min(std::max(c, 0.0), 1.0) * 65535.0 + 0.5) >> 8; };
    return SurfacePixels::Opaque | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

bool SameSegments(const std::vector<StrokeBatches::Segment>& a, const std::vector<StrokeBatches::Segment>& b)
{
    // Order and direction count: the same lines listed in another order, or with from and to
    // swapped, are another shape.
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].from != b[k].from || a[k].to != b[k].to)
            return false;
    return true;
}
} // namespace

bool KeptStrokes::Key::operator==(const Key& other) const
{
    return shape == other.shape && clip == other.clip && surface == other.surface && pen == other.pen;
}

// Flattens a cairo path into doubles, the kind of each step followed by the x and y of its points.
// Move to (1,2), line to (3,4), close becomes 0 1 2 1 3 4 3. A null or failed path gives an empty
// list, which Keep then treats as nothing to keep.
std::vector<double> KeptStrokes::StepsOf(const cairo_path_t* path)
{
    std::vector<double> steps;
    if (!path || path->status != CAIRO_STATUS_SUCCESS)
        return steps;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t& header = path->data[i];
        steps.push_back(static_cast<double>(header.header.type));
        // The header's length counts the header itself, so the points are the elements 1 to length
        // - 1.
        for (int k = 1; k < header.header.length; ++k)
        {
            steps.push_back(path->data[i + k].point.x);
            steps.push_back(path->data[i + k].point.y);
        }
    }
    return steps;
}

namespace
{
// The points a step of the kind has.
size_t StepPoints(double kind)
{
    switch (static_cast<cairo_path_data_type_t>(kind))
    {
    case CAIRO_PATH_MOVE_TO:
    case CAIRO_PATH_LINE_TO: return 1;
    case CAIRO_PATH_CURVE_TO: return 3;
    default: return 0;
    }
}

// Appends the steps as cairo_append_path appends a path, each point moved
// by offset, as the toolkit moves the path by a translation.
void AppendSteps(cairo_t* cr, const std::vector<double>& steps, double offset)
{
    // Each step takes one value for its kind and two for each point: 3 for a move or a line, 7 for
    // a curve, 1 for a close. StepsOf writes this layout and StepBounds walks it in the same way.
    for (size_t i = 0; i < steps.size(); i += 1 + 2 * StepPoints(steps[i]))
    {
        const double* p = steps.data() + i + 1;
        switch (static_cast<cairo_path_data_type_t>(steps[i]))
        {
        case CAIRO_PATH_MOVE_TO: cairo_move_to(cr, p[0] + offset, p[1] + offset); break;
        case CAIRO_PATH_LINE_TO: cairo_line_to(cr, p[0] + offset, p[1] + offset); break;
        case CAIRO_PATH_CURVE_TO:
            cairo_curve_to(cr, p[0] + offset, p[1] + offset, p[2] + offset, p[3] + offset, p[4] + offset,
                           p[5] + offset);
            break;
        default: cairo_close_path(cr); break;
        }
    }
}

// The pixels a path's points lie within (a curve lies within its points).
wxRect StepBounds(const std::vector<double>& steps)
{
    // Starts inside out, so that the first point sets all four sides and a list without points is
    // recognised by left > right.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (size_t i = 0; i < steps.size(); i += 1 + 2 * StepPoints(steps[i]))
        for (size_t k = 0; k < StepPoints(steps[i]); ++k)
        {
            const double x = steps[i + 1 + 2 * k], y = steps[i + 2 + 2 * k];
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (!(left <= right && top <= bottom) || !(std::fabs(left) < 1e6 && std::fabs(right) < 1e6 &&
                                                 std::fabs(top) < 1e6 && std::fabs(bottom) < 1e6))
        return wxRect();
    // Rounded outwards, and a rectangle made of two corners includes both: x from 2.3 to 5.1 gives
    // the columns 2 to 6, a width of 5.
    return wxRect(wxPoint(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top))),
                  wxPoint(static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))));
}
} // namespace

void KeptStrokes::Draw(cairo_t* cr, const Outline& outline, double offset, const wxSize& surface, Shape shape)
{
    const std::vector<StrokeBatches::Segment>& segments = outline.segments;
    // A path, when there is one, is used instead of the segments. Separate segments go to
    // StrokeBatches; for the other shapes they are joined into one line below.
    if (outline.path.empty() && shape == Shape::Segments)
    {
        StrokeBatches::Stroke(cr, segments, offset, surface);
        return;
    }
    if (!outline.path.empty())
        AppendSteps(cr, outline.path, offset);
    else if (!segments.empty())
    {
        cairo_move_to(cr, segments[0].from.x + offset, segments[0].from.y + offset);
        // Only the first segment's from is used. The segments have to be chained, each starting
        // where the one before ended, or the joined line differs from them.
        for (const StrokeBatches::Segment& s : segments)
            cairo_line_to(cr, s.to.x + offset, s.to.y + offset);
    }
    else
        return;
    if (shape == Shape::Fill)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

bool KeptStrokes::KeyOf(cairo_t* cr, double offset, const wxSize& surface, Shape shape, Key& key)
{
    if (!StrokeBatches::Plain(cr))
        return false;
    double red = 0, green = 0, blue = 0, alpha = 0;
    // Fails for a source that is not one solid colour. Alpha must be 1 because Put overwrites
    // pixels and blends nothing.
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS ||
        alpha != 1.0)
        return false;
    cairo_surface_t* target = cairo_get_target(cr);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    // The runs are addressed by the surface's own rows and columns, so a device offset would put
    // them in the wrong place.
    if (dx != 0.0 || dy != 0.0 || !SurfacePixels(target).IsOk())
        return false;
    // The clipping: one rectangle of whole pixels (the surface when there
    // is none), where something can be drawn.
    if (!SurfacePixels::ClipBox(cr, key.clip) || key.clip.IsEmpty())
        return false;

    key.shape = shape;
    key.surface = surface;
    if (shape == Shape::Fill)
    {
        // The order of these values is a contract with Record, which reads them back by index:
        // fill rule, tolerance, offset.
        key.pen = {static_cast<double>(cairo_get_fill_rule(cr)), cairo_get_tolerance(cr), offset};
        return true;
    }
    // For strokes Record relies on this order too: width, cap, join, miter limit, tolerance,
    // offset, dash offset, and the dashes from index 7 on. A new value put in between shifts the
    // indices there.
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
        // The dash offset is stored before the insert, which may move the vector's memory. Dashes
        // 4 and 2 with offset 1 give a pen of 9 values, with 1 at index 6 and 4 and 2 behind it.
        cairo_get_dash(cr, dash.data(), &key.pen[6]);
        key.pen.insert(key.pen.end(), dash.begin(), dash.end());
    }
    return true;
}

std::uint64_t KeptStrokes::Hash(const Key& key, const Outline& outline)
{
    using Tools = KeptShapeTools;
    // Everything that Key's comparison looks at is mixed in, along with the outline. A field added
    // to the key belongs in both; one left out here would only cause more collisions, one left out
    // of the comparison would put the wrong shape.
    std::uint64_t hash = Tools::kHashStart;
    Tools::Mix(hash, static_cast<std::uint64_t>(key.shape));
    for (const StrokeBatches::Segment& s : outline.segments)
    {
        Tools::Mix(hash, Tools::Pair(s.from.x, s.from.y));
        Tools::Mix(hash, Tools::Pair(s.to.x, s.to.y));
    }
    for (double v : outline.path)
        Tools::Mix(hash, Bits(v));
    for (double v : key.pen)
        Tools::Mix(hash, Bits(v));
    Tools::Mix(hash, Tools::Pair(key.clip.x, key.clip.y));
    Tools::Mix(hash, Tools::Pair(key.clip.width, key.clip.height));
    Tools::Mix(hash, Tools::Pair(key.surface.x, key.surface.y));
    return hash;
}

void KeptStrokes::Record(const Key& key, const Outline& outline, Kept& kept)
{
    kept.key = key;
    kept.segments = outline.segments;
    kept.path = outline.path;
    kept.runs.clear();
    // The plane covers the segments with the pen's reach and a margin,
    // within the clipping: the sides that are not the clipping's lie far
    // from every part of the stroke, so that nothing is laid on them.
    const bool fill = key.shape == Shape::Fill;
    // A fill has no pen, and its pen[0] is the fill rule rather than a width, so only the fixed
    // margin applies to it.
    const int margin = (fill ? 0 : StrokeBatches::Reach(key.pen[0])) + 10;
    const wxRect area = (outline.path.empty() ? StrokeBatches::Bounds(outline.segments) : StepBounds(outline.path))
                            .Inflate(margin)
                            .Intersect(key.clip)
                            .Intersect(wxRect(wxPoint(0, 0), key.surface));
    kept.bounds = area;
    // Without an area the shape is left with no runs, and Put then succeeds without drawing.
    if (area.IsEmpty())
        return;
    cairo_surface_t* plane = cairo_image_surface_create(CAIRO_FORMAT_A8, area.width, area.height);
    // Lets the drawing below use the surface's coordinates: the pixel at area.x, area.y falls on
    // the plane's first byte.
    cairo_surface_set_device_offset(plane, -area.x, -area.y);
    cairo_t* pc = cairo_create(plane);
    // Without antialiasing a pixel is either covered or not, which is all that a run can express.
    cairo_set_antialias(pc, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(pc, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(pc, 0, 0, 0, 1);
    if (fill)
    {
        cairo_set_fill_rule(pc, static_cast<cairo_fill_rule_t>(key.pen[0]));
        cairo_set_tolerance(pc, key.pen[1]);
    }
    else
    {
        cairo_set_line_width(pc, key.pen[0]);
        cairo_set_line_cap(pc, static_cast<cairo_line_cap_t>(key.pen[1]));
        cairo_set_line_join(pc, static_cast<cairo_line_join_t>(key.pen[2]));
        cairo_set_miter_limit(pc, key.pen[3]);
        cairo_set_tolerance(pc, key.pen[4]);
        // Indices 0 to 6 are always there for a stroke; a longer pen has dashes, and their number
        // is the size less 7.
        if (key.pen.size() > 7)
            cairo_set_dash(pc, key.pen.data() + 7, static_cast<int>(key.pen.size() - 7), key.pen[6]);
    }
    cairo_rectangle(pc, key.clip.x, key.clip.y, key.clip.width, key.clip.height);
    cairo_clip(pc);
    // The offset sits at index 2 of a fill's pen and at index 5 of a stroke's.
    Draw(pc, outline, key.pen[fill ? 2 : 5], key.surface, key.shape);
    cairo_destroy(pc);
    // Pending drawing must reach the plane's memory before its bytes are read.
    cairo_surface_flush(plane);
    const unsigned char* data = cairo_image_surface_get_data(plane);
    const int stride = cairo_image_surface_get_stride(plane);
    if (cairo_surface_status(plane) == CAIRO_STATUS_SUCCESS && data)
        for (int y = 0; y < area.height; ++y)
        {
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            KeptShapeTools::Runs(
                area.width, [row](int x) { return row[x] != 0; },
                [&](int start, int length) { kept.runs.push_back({area.y + y, area.x + start, length}); });
        }
    cairo_surface_destroy(plane);
}

bool KeptStrokes::Put(cairo_t* cr, const Kept& kept)
{
    const SurfacePixels pixels(cairo_get_target(cr));
    // The runs are written without further bounds checks, so the surface must have the size they
    // were recorded for.
    if (!pixels.IsOk() || pixels.Size() != kept.key.surface)
        return false;
    double red = 0, green = 0, blue = 0, alpha = 0;
    // The source is read afresh, so a shape kept while drawn in red can be put in blue. KeyOf has
    // already made sure, on this same context, that it is a solid opaque colour.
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
    const std::vector<double> none;
    Keep(cr, Outline{segments, none}, offset, surface, shape);
}

void KeptStrokes::StrokePath(cairo_t* cr, const std::vector<double>& path, double offset, const wxSize& surface,
                             Shape shape)
{
    const std::vector<StrokeBatches::Segment> none;
    // Draw treats a path alike for Segments and Line, so both are filed under Line and share one
    // kept shape.
    Keep(cr, Outline{none, path}, offset, surface, shape == Shape::Fill ? Shape::Fill : Shape::Line);
}

void KeptStrokes::Keep(cairo_t* cr, const Outline& outline, double offset, const wxSize& surface, Shape shape)
{
    Key key;
    // An outline without segments or steps, or a context whose state KeyOf refuses, is drawn
    // directly and leaves no trace in the kept shapes.
    if ((outline.segments.empty() && outline.path.empty()) || !KeyOf(cr, offset, surface, shape, key))
    {
        Draw(cr, outline, offset, surface, shape);
        return;
    }
    const std::uint64_t hash = Hash(key, outline);
    // The hash only narrows the search; key and outline are compared whole, so that a collision
    // cannot put another shape. If Put refuses a shape that was found, control goes on below and
    // ends in Draw at the latest.
    if (const Kept* kept = m_strokes.Find(hash, [&](const Kept& k)
                                          {
                                              return k.key == key && SameSegments(k.segments, outline.segments) &&
                                                     k.path == outline.path;
                                          });
        kept && Put(cr, *kept))
        return;
    if (!m_strokes.SeenBefore(hash))
    {
        // Seen once: stroked.
        Draw(cr, outline, offset, surface, shape);
        return;
    }
    // The second drawing already comes from the runs. Put is tried before the shape is stored, so
    // one that cannot be put on this surface is dropped.
    Kept kept;
    Record(key, outline, kept);
    if (!Put(cr, kept))
    {
        Draw(cr, outline, offset, surface, shape);
        return;
    }
    // Counted before the move empties kept. The size is in runs, segments and roughly the points
    // of the path: 200 runs and 50 segments make 250 items. Once the limit is passed, KeptShapes
    // starts over with this shape alone.
    const size_t items = kept.runs.size() + kept.segments.size() + kept.path.size() / 2;
    m_strokes.Keep(hash, std::move(kept), items);
}

void KeptStrokes::Clear()
{
    // The hashes of shapes seen once go as well, so every shape has to be drawn twice again before
    // it is kept.
    m_strokes.Clear();
}
