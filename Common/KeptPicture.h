// A picture stretched onto the buffer again, put from the pixels it gave:
// the plots stretch the same sky picture over the same freshly cleared
// buffer at every redraw of an unchanged size, and a stretch costs several
// times a copy of its pixels. What a stretch gives a pixel depends on the
// picture, where it is stretched from and to, the clipping, and, where the
// picture does not cover the pixel whole (its edges, its translucent
// parts), the pixel that lay below. So the second time the same stretch is
// made, its pixels are kept, with the pixels that show what lay below and
// what that was; the same stretch made again over those same pixels is put
// from them instead.
#pragma once

#include "KeptShapes.h"
#include "SurfacePixels.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class KeptPicture
{
public:
    // A stretch of the picture's from rectangle onto the surface's to
    // rectangle, drawn within area (to, within the clipping and the
    // surface).
    struct Stretch
    {
        wxBitmap picture; // held, so that it stays the picture it was
        wxRect from, to, area;
        wxSize surface;
        bool SameAs(const Stretch& other) const;
    };

    // The stretch about to be made on a surface of that size within the
    // clipping; false when it draws nothing.
    static bool Describe(const wxSize& surface, const wxBitmap& picture, const wxRect& from, const wxRect& to,
                         const wxRect& clip, Stretch& stretch);
    // Puts the pixels kept from the same stretch, when the pixels that
    // show what lies below are what lay below them then; false, with
    // nothing drawn, otherwise.
    bool Put(const SurfacePixels& pixels, const Stretch& stretch) const;
    // Whether the pixels of the stretch are kept and none of them shows
    // what lies below: put, they are the same over anything.
    bool HidesBelow(const Stretch& stretch) const
    {
        return !m_spans.empty() && m_below.empty() && stretch.SameAs(m_kept);
    }
    // The stretch is about to be drawn (none was put): whether it is the
    // stretch drawn the time before, and so one to keep.
    bool Seen(const Stretch& stretch);
    // Keeps the stretch's pixels: drawn is the surface it was drawn on,
    // before its area's pixels before it was, row by row, other the same
    // stretch drawn over the pixels FarFrom those; a pixel that comes out
    // differently shows what lies below. Nothing is kept when too many do.
    void Keep(const SurfacePixels& drawn, const std::vector<std::uint32_t>& before, const SurfacePixels& other,
              const Stretch& stretch);
    // A value whose every channel lies at least half the range from the
    // pixel's.
    static std::uint32_t FarFrom(std::uint32_t pixel);

private:
    using Run = KeptShapeTools::Run;
    // A run of the kept pixels along a row: of one value (a sky's pixels
    // are mostly runs of the same colour), or, with literal set, the pixels
    // from that offset of the literals.
    struct Span
    {
        int row, column, length;
        std::uint32_t value;
        bool literal;
        size_t offset;
    };
    // Long runs of one value are put as such, everything between them as
    // literals.
    static constexpr int kShortestRun = 16;
    // The spans of a row of pixels that begins at that column.
    static void Spans(int row, int column, const std::uint32_t* pixels, int width, std::vector<Span>& spans,
                      std::vector<std::uint32_t>& literals);

    Stretch m_last;                       // the stretch drawn last
    Stretch m_kept;                       // the stretch whose pixels are kept
    std::vector<Span> m_spans;            // its area's pixels
    std::vector<std::uint32_t> m_literals;
    std::vector<Run> m_below;             // the pixels that show what lay below
    std::vector<std::uint32_t> m_beneath; // what lay below them, run after run
};
