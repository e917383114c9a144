#include "StrokeBatches.h"

#include "SurfacePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int kCell = 1 << StrokeBatches::kCellShift;
// A segment with an end this far out of the surface is stroked alone: its
// cells would be many, and the back end's coordinates grow coarse there.
constexpr int kFarOut = 8192; // pixels
// Pixels kept between the strokes of two members of a batch, more than the
// one pixel that the back end fills between two parts of a path on a row.
constexpr int kApart = 3;
// Fewer segments than this are stroked alone: a time label's diamond, say,
// whose four sides all meet.
constexpr size_t kFewest = 8;

int Into(int v, int low, int high)
{
    return std::min(std::max(v, low), high);
}
} // namespace

StrokeBatches::StrokeBatches(const std::vector<Segment>& segments, double penWidth, const wxRect& box)
    : m_batchOf(segments.size(), -1), m_box(box)
{
    m_reach = Reach(penWidth);
    if (box.width <= 0 || box.height <= 0)
        return;
    // The cells cover the segments' footprints (ForEachCell) and no more:
    // their bounds laid into the box and grown by the margin.
    const wxRect far = wxRect(box).Inflate(kFarOut);
    const wxRect bounds = Bounds(segments, &far);
    if (bounds.IsEmpty())
        return;
    const int left = Into(bounds.GetLeft() - m_reach, box.x, box.x + box.width);
    const int right = Into(bounds.GetRight() + m_reach + 1, box.x, box.x + box.width);
    const int top = Into(bounds.GetTop() - m_reach, box.y, box.y + box.height);
    const int bottom = Into(bounds.GetBottom() + m_reach + 1, box.y, box.y + box.height);
    m_region = wxRect(wxPoint(left, top), wxPoint(right, bottom)).Inflate(kApart + 1);
    m_columns = (m_region.width + kCell - 1) >> kCellShift;
    m_rows = (m_region.height + kCell - 1) >> kCellShift;
    m_cells.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0u);
    const std::uint32_t all = ~std::uint32_t(0);
    for (size_t k = 0; k < segments.size(); ++k)
    {
        std::uint32_t taken = 0;
        if (!ForEachCell(segments[k], [&](std::uint32_t& cell) { taken |= cell; }) || taken == all)
            continue;
        int batch = 0;
        while (taken & (std::uint32_t(1) << batch))
            ++batch;
        const std::uint32_t bit = std::uint32_t(1) << batch;
        ForEachCell(segments[k], [&](std::uint32_t& cell) { cell |= bit; });
        m_batchOf[k] = batch;
        m_count = std::max(m_count, batch + 1);
    }
}

template <class Visit> bool StrokeBatches::ForEachCell(const Segment& s, Visit visit)
{
    const wxRect far = wxRect(m_box).Inflate(kFarOut);
    if (!far.Contains(s.from) || !far.Contains(s.to))
        return false;
    // A long segment is walked in pieces of at most a cell: the cells near
    // its line, not all of its bounding box. Each piece's box, with the
    // pen's reach, is laid into the clipping's box, as the back end lays
    // what lies outside it, then grown by the margin.
    const int dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const int pieces = std::max(std::abs(dx), std::abs(dy)) / kCell + 1;
    const int boxRight = m_box.x + m_box.width, boxBottom = m_box.y + m_box.height; // pixel edges
    for (int i = 0; i < pieces; ++i)
    {
        const double x0 = s.from.x + dx * static_cast<double>(i) / pieces;
        const double x1 = s.from.x + dx * static_cast<double>(i + 1) / pieces;
        const double y0 = s.from.y + dy * static_cast<double>(i) / pieces;
        const double y1 = s.from.y + dy * static_cast<double>(i + 1) / pieces;
        const int left = Into(static_cast<int>(std::floor(std::min(x0, x1))) - m_reach, m_box.x, boxRight) - kApart;
        const int right =
            Into(static_cast<int>(std::ceil(std::max(x0, x1))) + m_reach + 1, m_box.x, boxRight) + kApart;
        const int top = Into(static_cast<int>(std::floor(std::min(y0, y1))) - m_reach, m_box.y, boxBottom) - kApart;
        const int bottom =
            Into(static_cast<int>(std::ceil(std::max(y0, y1))) + m_reach + 1, m_box.y, boxBottom) + kApart;
        for (int row = (top - m_region.y) >> kCellShift; row <= (bottom - m_region.y) >> kCellShift; ++row)
            for (int column = (left - m_region.x) >> kCellShift; column <= (right - m_region.x) >> kCellShift;
                 ++column)
                visit(m_cells[static_cast<size_t>(row) * m_columns + column]);
    }
    return true;
}

bool StrokeBatches::Plain(cairo_t* cr)
{
    return SurfacePixels::InPixels(cr) && cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE &&
           cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
}

int StrokeBatches::Reach(double penWidth)
{
    return static_cast<int>(std::ceil(std::min(std::max(penWidth, 0.0), 1024.0)));
}

wxRect StrokeBatches::Bounds(const std::vector<Segment>& segments, const wxRect* within)
{
    wxRect bounds;
    for (const Segment& s : segments)
    {
        if (within && !(within->Contains(s.from) && within->Contains(s.to)))
            continue;
        const wxRect r(wxPoint(std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y)),
                       wxPoint(std::max(s.from.x, s.to.x), std::max(s.from.y, s.to.y)));
        bounds = bounds.IsEmpty() ? r : bounds.Union(r);
    }
    return bounds;
}

void StrokeBatches::Stroke(cairo_t* cr, const std::vector<Segment>& segments, double offset, const wxSize& surface)
{
    auto add = [&](const Segment& s)
    {
        cairo_move_to(cr, s.from.x + offset, s.from.y + offset);
        cairo_line_to(cr, s.to.x + offset, s.to.y + offset);
    };
    if (!Plain(cr) || segments.size() < kFewest)
    {
        for (const Segment& s : segments)
        {
            add(s);
            cairo_stroke(cr);
        }
        return;
    }
    // The clipping's box on pixel edges, outwards, within the surface.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const auto edge = [](double v) { return static_cast<int>(std::max(-1e6, std::min(1e6, v))); };
    const int left = edge(std::floor(x1)), top = edge(std::floor(y1));
    const wxRect box = wxRect(left, top, edge(std::ceil(x2)) - left, edge(std::ceil(y2)) - top)
                           .Intersect(wxRect(wxPoint(0, 0), surface));
    const StrokeBatches batches(segments, cairo_get_line_width(cr), box);
    const std::vector<int>& batchOf = batches.BatchOf();
    // The segments in order of their batches, those stroked alone first.
    std::vector<size_t> starts(static_cast<size_t>(batches.Count()) + 2, 0);
    for (int b : batchOf)
        ++starts[static_cast<size_t>(b + 2)];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<size_t> order(segments.size());
    for (size_t k = 0; k < segments.size(); ++k)
        order[starts[static_cast<size_t>(batchOf[k] + 1)]++] = k;
    // starts[b + 1] is now the end of batch b (b = -1 for those alone).
    size_t k = 0;
    for (; k < starts[0]; ++k)
    {
        add(segments[order[k]]);
        cairo_stroke(cr);
    }
    for (size_t b = 1; b < starts.size() - 1; ++b)
    {
        for (; k < starts[b]; ++k)
            add(segments[order[k]]);
        cairo_stroke(cr);
    }
}
