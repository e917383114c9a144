// The pixels of a cairo image surface of 32 bits a pixel (red, green and
// blue in the low 24 bits, as the memory contexts of GTK 3 draw), read and
// changed where they are; and how the canvas's raster operations put an
// opaque ink on one of them.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>

struct _cairo;
struct _cairo_surface;

class SurfacePixels
{
public:
    static constexpr std::uint32_t Opaque = 0xFF000000u; // alpha 255
    static constexpr std::uint32_t Transparent = 0u;
    static constexpr std::uint32_t RGB = 0x00FFFFFFu;

    // Drawing still queued on the surface lands first. Not usable (IsOk
    // false) for a surface of another kind or pixel format.
    explicit SurfacePixels(_cairo_surface* surface);
    // The surface that the memory context draws into.
    explicit SurfacePixels(wxDC& dc);

    bool IsOk() const { return m_surface != nullptr; }
    const wxSize& Size() const { return m_size; }
    bool Covers(const wxRect& r) const { return m_surface && wxRect(m_size).Contains(r); }
    std::uint32_t* Row(int y, int x = 0) const
    {
        return reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride) + x;
    }
    // Tells the surface that the rectangle was changed behind its back.
    void Changed(const wxRect& r) const;
    void Fill(const wxRect& r, std::uint32_t value) const;

    // Whether the context's coordinates are its surface's pixels, neither
    // scaled nor moved.
    static bool InPixels(_cairo* cr);
    // The context's clipping when it is at most one rectangle of whole
    // pixels: that rectangle (the surface's when nothing is clipped), empty
    // when nothing can be drawn. False, box empty, for any other clipping.
    static bool ClipBox(_cairo* cr, wxRect& box);

    // The colour's red, green and blue, its alpha left out.
    static std::uint32_t Ink(const wxColour& c)
    {
        return (static_cast<std::uint32_t>(c.Red()) << 16) | (static_cast<std::uint32_t>(c.Green()) << 8) | c.Blue();
    }

private:
    _cairo_surface* m_surface = nullptr;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    wxSize m_size;
};

// An opaque ink put on a pixel by a raster operation: set (COPY), ANDed
// with all the pixel's bits (AND) or with all of them flipped
// (AND_REVERSE). The result is opaque.
class RasterInk
{
public:
    explicit RasterInk(wxRasterOperationMode mode)
        : m_ok(mode == wxCOPY || mode == wxAND || mode == wxAND_REVERSE), m_keep(mode == wxCOPY ? 0u : SurfacePixels::RGB),
          m_flip(mode == wxAND_REVERSE ? SurfacePixels::RGB : 0u)
    {
    }

    // Whether the operation is one of the three.
    bool IsOk() const { return m_ok; }
    // Whether it is COPY: the pixel becomes the ink, opaque.
    bool Copies() const { return m_keep == 0u; }
    void Put(std::uint32_t& d, std::uint32_t ink) const
    {
        d = SurfacePixels::Opaque | (ink & (((d & m_keep) ^ m_flip) | ~m_keep) & SurfacePixels::RGB);
    }

private:
    bool m_ok;
    std::uint32_t m_keep, m_flip;
};
