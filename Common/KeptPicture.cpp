/*
 * Replays a stretched picture from spans of pixels recorded off an earlier drawing of it. A caller
 * makes a Stretch with Describe and tries Put; when that fails it asks Seen, draws the stretch
 * itself and, if Seen said yes, hands the result to Keep. Keep compares two drawings over
 * different backgrounds to find the pixels that depend on what lay below, and Put checks those
 * against the surface before it writes. One stretch is kept at a time, and a new one replaces it
 * whole.
 */
#include "KeptPicture.h"

#include <algorithm>
#include <cstring>

bool KeptPicture::Stretch::SameAs(const Stretch& other) const
{
    // IsOk comes first because a Stretch that was never filled holds a null bitmap, and two null
    // bitmaps would count as the same.
    return picture.IsOk() && picture.IsSameAs(other.picture) && from == other.from && to == other.to &&
           area == other.area && surface == other.surface;
}

bool KeptPicture::Describe(const wxSize& surface, const wxBitmap& picture, const wxRect& from, const wxRect& to,
                           const wxRect& clip, Stretch& stretch)
{
    const wxRect area = to.Intersect(clip).Intersect(wxRect(surface));
    if (!picture.IsOk() || area.IsEmpty())
        return false;
    stretch = Stretch{picture, from, to, area, surface};
    return true;
}

bool KeptPicture::Put(const SurfacePixels& pixels, const Stretch& stretch) const
{
    if (m_spans.empty() || !stretch.SameAs(m_kept) || !pixels.IsOk() || pixels.Size() != stretch.surface)
        return false;
    // The kept pixels from below lie end to end in the order of the runs, so one pointer walks
    // them all. Every run is compared before the first pixel is written, which is what leaves the
    // surface untouched on false.
    const std::uint32_t* beneath = m_beneath.data();
    for (const Run& run : m_below)
    {
        if (std::memcmp(pixels.Row(run.row, run.column), beneath, sizeof(std::uint32_t) * run.length) != 0)
            return false;
        beneath += run.length;
    }
    for (const Span& span : m_spans)
    {
        std::uint32_t* row = pixels.Row(span.row, span.column);
        if (span.literal)
            std::memcpy(row, m_literals.data() + span.offset, sizeof(std::uint32_t) * span.length);
        else
            std::fill_n(row, span.length, span.value);
    }
    pixels.Changed(m_kept.area);
    return true;
}

bool KeptPicture::Seen(const Stretch& stretch)
{
    // Only the stretch just before is remembered: two stretches drawn in turn, A B A B, are never
    // seen again.
    const bool again = stretch.SameAs(m_last);
    m_last = stretch;
    return again;
}

std::uint32_t KeptPicture::FarFrom(std::uint32_t pixel)
{
    std::uint32_t far = pixel & ~SurfacePixels::RGB;
    // Low channels go to FF and the others to 00: 2090C0 becomes FF0000, at distances DF, 90 and
    // C0. The closest case is 80, from 7F or 80.
    for (int shift = 0; shift < 24; shift += 8)
        if (((pixel >> shift) & 0xFFu) < 0x80u)
            far |= 0xFFu << shift;
    return far;
}

void KeptPicture::Spans(int row, int column, const std::uint32_t* pixels, int width, std::vector<Span>& spans,
                        std::vector<std::uint32_t>& literals)
{
    int literalFrom = 0; // where the pixels not yet in a span begin
    const auto literal = [&](int end)
    {
        if (end <= literalFrom)
            return;
        // The offset is the size of literals before the pixels are appended. The vector is shared
        // by all rows, so the offset counts from the first row.
        spans.push_back({row, column + literalFrom, end - literalFrom, 0, true, literals.size()});
        literals.insert(literals.end(), pixels + literalFrom, pixels + end);
    };
    for (int x = 0; x < width;)
    {
        int end = x + 1;
        while (end < width && pixels[end] == pixels[x])
            ++end;
        // A shorter run leaves literalFrom where it is and joins the next literal. Five mixed
        // pixels, 30 equal ones and five mixed give a literal of 5, a value span of 30 and a
        // literal of 5.
        if (end - x >= kShortestRun)
        {
            literal(x);
            spans.push_back({row, column + x, end - x, pixels[x], false, 0});
            literalFrom = end;
        }
        x = end;
    }
    literal(width);
}

void KeptPicture::Keep(const SurfacePixels& drawn, const std::vector<std::uint32_t>& before,
                       const SurfacePixels& other, const Stretch& stretch)
{
    const wxRect& area = stretch.area;
    const size_t width = static_cast<size_t>(area.width), count = width * static_cast<size_t>(area.height);
    if (!drawn.IsOk() || !other.IsOk() || drawn.Size() != stretch.surface || other.Size() != stretch.surface ||
        before.size() != count)
        return;
    std::vector<Span> spans;
    std::vector<std::uint32_t> literals;
    std::vector<Run> below;
    std::vector<std::uint32_t> beneath;
    for (int y = 0; y < area.height; ++y)
    {
        const std::uint32_t* d = drawn.Row(area.y + y, area.x);
        const std::uint32_t* o = other.Row(area.y + y, area.x);
        const std::uint32_t* b = before.data() + static_cast<size_t>(y) * width;
        Spans(area.y + y, area.x, d, area.width, spans, literals);
        // The two drawings had backgrounds that differ in every channel, so a pixel equal in both
        // is taken to hide what lies below. For the others the background of the first drawing is
        // kept.
        KeptShapeTools::Runs(area.width, [d, o](int x) { return d[x] != o[x]; },
                             [&](int start, int length)
                             {
                                 below.push_back({area.y + y, area.x + start, length});
                                 beneath.insert(beneath.end(), b + start, b + start + length);
                             });
    }
    // A picture that shows what lies below over much of its area (a
    // translucent one) is checked at a cost near that of stretching it.
    if (beneath.size() > count / 8)
        return;
    // The members change only here, together, so a return above leaves the stretch kept earlier
    // intact and usable.
    m_spans = std::move(spans);
    m_literals = std::move(literals);
    m_below = std::move(below);
    m_beneath = std::move(beneath);
    m_kept = stretch;
}
