// Line segments stroked on a cairo context in few strokes, with the pixels
// that a stroke of each segment on its own gives.
//
// Without anti-aliasing the back end fills a path row by row, each row on
// its own, and fills a gap of one pixel between two parts of the path on a
// row. Where a path leaves the clipping's box (or the surface), the part
// outside is laid onto the box's side, where it can meet another part. So
// segments whose strokes lie apart, with more than a few pixels between
// them on every row they share, their parts outside the box counted where
// they are laid, ink as one path exactly the pixels they ink stroked one by
// one; and as no pixel is inked twice within one path, a translucent pen
// gives the same colours too (the pen's colour put over a pixel as often as
// before; the order of the same colour does not matter). The segments are
// sorted into batches of such segments, each stroked as one path; segments
// that meet or come near one another go into different batches.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

struct _cairo;

class StrokeBatches
{
public:
    struct Segment
    {
        wxPoint from, to; // pixels; equal ends stroke the pen's dot
    };

    // Strokes each segment with the context's pen, moved by offset (half a
    // pixel for odd widths), as a cairo_stroke of each alone would. surface:
    // the size of the surface drawn on. The segments go into batches where
    // anti-aliasing is off, the operator is OVER, the coordinates are
    // pixels and there are more than a few; otherwise each is stroked alone.
    static void Stroke(_cairo* cr, const std::vector<Segment>& segments, double offset, const wxSize& surface);

    // Whether the context strokes plainly: anti-aliasing off, the operator
    // OVER and the coordinates the surface's pixels.
    static bool Plain(_cairo* cr);
    // How far from its line a stroke of the pen width may ink: at most the
    // width (a square cap, diagonally), in whole pixels.
    static int Reach(double penWidth);
    // The bounds of the segments' ends (corners included), of those whose
    // ends both lie within within when it is given; empty when there are
    // none.
    static wxRect Bounds(const std::vector<Segment>& segments, const wxRect* within = nullptr);

    // The batch of each segment (-1: stroked alone); the batches in use are
    // 0 to Count() - 1. penWidth: the pen's width in pixels; box: the
    // clipping's box within the surface, its sides on pixel edges.
    StrokeBatches(const std::vector<Segment>& segments, double penWidth, const wxRect& box);
    const std::vector<int>& BatchOf() const { return m_batchOf; }
    int Count() const { return m_count; }

    static constexpr int kMaxBatches = 32; // one bit of a cell each
    static constexpr int kCellShift = 4;   // cells of 16 x 16 pixels

private:
    // The cells that the segment's stroke, laid into the box and grown by
    // the margin, may touch, each handed to visit; false, with none visited,
    // for a segment too far out of the box to be placed.
    template <class Visit> bool ForEachCell(const Segment& s, Visit visit);

    std::vector<int> m_batchOf;
    int m_count = 0;
    int m_reach = 0;      // pixels from a segment's line that its stroke may ink
    wxRect m_box;         // the clipping's box
    wxRect m_region;      // pixels the cells cover: the box and a margin
    int m_columns = 0;    // cells across the region
    int m_rows = 0;
    std::vector<std::uint32_t> m_cells; // the batches with a segment in each cell
};
