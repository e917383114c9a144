// Hatched polygons and rectangles filled in the buffer's own pixels. The
// back end fills a shape with a repeated pattern row by row at a high cost
// for each row, and an emulated raster operation (PlotPanelRaster.cpp) then
// goes through a whole mask of the shape's bounding box. Here a polygon's
// pixels are found by the back end filling it plainly, without
// anti-aliasing, on a coverage plane of one byte a pixel (a rectangle's are
// known; those of a polygon filled again in the same area are kept as
// runs), and the hatch's pixels among them are set in the buffer, or
// combined with the buffer's there for AND and AND_REVERSE: the same pixels
// as the crisp stipple of the hatch (the 8 x 8 pattern of Inks from the
// buffer's origin) gives, drawn on the buffer or drawn on the mask and
// combined.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "KeptShapes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct _cairo;
struct _cairo_surface;

class HatchFill
{
public:
    HatchFill() = default;
    HatchFill(const HatchFill&) = delete;
    HatchFill& operator=(const HatchFill&) = delete;
    ~HatchFill();

    // Whether the hatch style's 8 x 8 pattern inks the pixel (x, y) of the
    // pattern (each coordinate 0 to 7).
    static bool Inks(wxBrushStyle style, int x, int y);

    // Fills the polygon (pixel corners, closed from its last point to its
    // first) with the hatch style in the colour (its alpha ignored) on the
    // image surface, with the fill rule, within the clip (pixels) and
    // bounds (where the polygon may ink), the hatch's pixels set (wxCOPY) or
    // combined with the surface's (wxAND, wxAND_REVERSE). False, with
    // nothing drawn, for any other operation or a surface whose pixels are
    // not 32 bits of red, green and blue.
    bool Fill(_cairo_surface* target, const std::vector<wxPoint>& points, wxPolygonFillMode rule,
              const wxRect& clip, const wxRect& bounds, wxBrushStyle style, const wxColour& colour,
              wxRasterOperationMode mode);

    // The rectangle of the toolkit's context (DrawRectangle) with the hatch
    // brush, box its pixels, on the image surface within the clip: without
    // an outline the box hatched; with one (a solid pen one pixel wide, the
    // outline colour opaque) the box's edge pixels in the outline colour and
    // its inside hatched, as the context fills the box less its last column
    // and row and strokes the outline through the middle of its edge
    // pixels. Set or combined as Fill does; false, with nothing drawn, where
    // Fill is.
    bool FillBox(_cairo_surface* target, const wxRect& box, const wxRect& clip, wxBrushStyle style,
                 const wxColour& colour, const wxColour* outline, wxRasterOperationMode mode);

    // A plot fills some tens of hatched polygons; more start over rather
    // than grow, as do more runs and points kept together than several
    // full buffers' fills hold.
    static constexpr size_t MaxShapes = 256;
    static constexpr size_t MaxItems = size_t(1) << 20;

private:
    // The pixels a polygon covers within an area, as runs along rows: a
    // polygon filled again in the same area covers the same pixels, and its
    // runs are kept the second time it is filled.
    using Run = KeptShapeTools::Run;
    struct Coverage
    {
        std::vector<wxPoint> points;
        wxPolygonFillMode rule;
        wxRect area;
        std::vector<Run> runs;
    };
    // The coverage plane, at least width x height, transparent (all zero)
    // between fills; false when it cannot be made.
    bool Reserve(int width, int height);

    _cairo_surface* m_coverage = nullptr;
    _cairo* m_cr = nullptr;
    int m_width = 0;
    int m_height = 0;
    KeptShapes<Coverage> m_kept{MaxShapes, MaxItems}; // items: runs and points
};
