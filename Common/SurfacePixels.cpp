/*
 * Gives direct access to the pixels of a 32-bit cairo image surface, and tells whether a context's
 * coordinates and clipping are simple enough to reckon in whole pixels. The constructor sets
 * m_surface only after every check has passed, so each early return leaves IsOk false. Whoever
 * writes through Row must call Changed before cairo uses the surface again; Fill does so itself.
 */
#include "SurfacePixels.h"

#include <cairo.h>
#include <wx/graphics.h>

#include <cmath>

SurfacePixels::SurfacePixels(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface); // drawing still queued lands first
    m_data = cairo_image_surface_get_data(surface);
    if (!m_data)
        return;
    m_surface = surface;
    m_stride = cairo_image_surface_get_stride(surface);
    m_size = wxSize(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

namespace
{
// On GTK 3 a memory context is a cairo context on the image surface of its
// bitmap.
cairo_surface_t* SurfaceOf(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    return cr ? cairo_get_target(cr) : nullptr;
}
} // namespace

SurfacePixels::SurfacePixels(wxDC& dc) : SurfacePixels(SurfaceOf(dc))
{
}

void SurfacePixels::Changed(const wxRect& r) const
{
    cairo_surface_mark_dirty_rectangle(m_surface, r.x, r.y, r.width, r.height);
}

// Nothing is clipped here: the rectangle must lie within the surface, which Covers tells.
void SurfacePixels::Fill(const wxRect& r, std::uint32_t value) const
{
    for (int y = r.y; y < r.y + r.height; ++y)
    {
        std::uint32_t* row = Row(y, r.x);
        for (int x = 0; x < r.width; ++x)
            row[x] = value;
    }
    Changed(r);
}

bool SurfacePixels::InPixels(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The comparison is exact, so a context moved by half a pixel (x0 = 0.5) gives false.
    return m.xx == 1.0 && m.yx == 0.0 && m.xy == 0.0 && m.yy == 1.0 && m.x0 == 0.0 && m.y0 == 0.0;
}

bool SurfacePixels::ClipBox(cairo_t* cr, wxRect& box)
{
    box = wxRect();
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    // No rectangle at all means that everything is clipped away: true, with box empty.
    bool plain = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles <= 1;
    if (plain && list->num_rectangles == 1)
    {
        const cairo_rectangle_t& r = list->rectangles[0];
        // The limit keeps the conversion to int in range; an edge at 10.5 gives false.
        auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 1e6; };
        plain = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
        if (plain)
            box = wxRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                         static_cast<int>(r.height));
    }
    cairo_rectangle_list_destroy(list);
    return plain;
}
