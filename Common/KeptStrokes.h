// Segments and lines stroked again, and polygons filled again, from the
// pixels that they inked: a plot strokes the same ticks, spokes, rings and
// track in the same pen, and fills the same horizon profile, at every
// redraw of an unchanged size. A stroke of a solid, opaque pen (or a fill
// of a solid, opaque colour) without anti-aliasing inks each of its pixels
// in that colour, whatever lay below, so the pixels of a shape seen again
// are kept, as runs along rows, from the shape drawn on a plane of their
// own, and put in the colour of the moment after that instead of drawing.
// The plane is drawn as the surface is (the same pen or fill rule, clipping
// and batches), so that the pixels are the same.
#pragma once

#include "KeptShapes.h"
#include "StrokeBatches.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct _cairo;
struct cairo_path;

class KeptStrokes
{
public:
    // How the segments are drawn: each stroked as a stroke of its own (in
    // batches, StrokeBatches::Stroke), stroked as one line through their
    // ends, each segment starting where the one before ended, as a polyline
    // is, or that line filled with the context's fill rule, as a polygon is.
    enum class Shape
    {
        Segments,
        Line,
        Fill
    };
    // Strokes (or fills) the segments with the context's pen (or source
    // and fill rule), or puts the pixels kept from the same shape: the same
    // shape, segments, pen (fill rule), offset, clipping and surface size.
    // A shape is kept the second time it is seen, when its source is solid
    // and opaque, anti-aliasing is off, the operator is OVER, the
    // coordinates are the surface's pixels and the clipping is one
    // rectangle of whole pixels.
    void Stroke(_cairo* cr, const std::vector<StrokeBatches::Segment>& segments, double offset, const wxSize& surface,
                Shape shape = Shape::Segments);
    // The same for a path of the toolkit's (an ellipse's curves), stroked
    // (Shape::Line) or filled (Shape::Fill) as the path appended to the
    // context would be, moved by offset: each step of the path is its kind
    // (cairo's: move, line, curve or close) and then its points.
    void StrokePath(_cairo* cr, const std::vector<double>& path, double offset, const wxSize& surface, Shape shape);
    // The steps of a cairo path, as StrokePath takes them.
    static std::vector<double> StepsOf(const cairo_path* path);
    // Lets go of every kept stroke.
    void Clear();
    size_t Count() const { return m_strokes.Count(); }

    // A plot strokes some hundreds of shapes; more start over rather than
    // grow, as do more runs and segments kept together than a few full
    // buffers' strokes hold (each some 12 to 16 bytes).
    static constexpr size_t MaxStrokes = 4096;
    static constexpr size_t MaxItems = size_t(1) << 21;

private:
    // Everything of a stroke but its segments.
    struct Key
    {
        Shape shape;
        // width, cap, join, miter limit, tolerance, offset, dash offset, dashes;
        // for a fill its rule, tolerance and offset
        std::vector<double> pen;
        wxRect clip;
        wxSize surface;
        bool operator==(const Key& other) const;
    };
    using Run = KeptShapeTools::Run;
    // What is stroked: segments, or a path's steps.
    struct Outline
    {
        const std::vector<StrokeBatches::Segment>& segments;
        const std::vector<double>& path;
    };
    struct Kept
    {
        Key key;
        std::vector<StrokeBatches::Segment> segments;
        std::vector<double> path;
        std::vector<Run> runs;
        wxRect bounds; // where the runs lie
    };
    // The key of the stroke, false when it cannot be kept.
    static bool KeyOf(_cairo* cr, double offset, const wxSize& surface, Shape shape, Key& key);
    static std::uint64_t Hash(const Key& key, const Outline& outline);
    // Strokes or fills the shape on the context.
    static void Draw(_cairo* cr, const Outline& outline, double offset, const wxSize& surface, Shape shape);
    // Draws it on a plane of its own with the key's pen (fill rule) and
    // clipping, and keeps the pixels inked.
    static void Record(const Key& key, const Outline& outline, Kept& kept);
    void Keep(_cairo* cr, const Outline& outline, double offset, const wxSize& surface, Shape shape);
    // Puts the kept pixels in the colour of the context's source.
    static bool Put(_cairo* cr, const Kept& kept);

    KeptShapes<Kept> m_strokes{MaxStrokes, MaxItems}; // items: runs and segments
};
