/*
 * Draws a framed swatch with centred text and keeps it current: the setters hand the new value to
 * wxPanel and then request a repaint, and the paint handler reads font, colours and enabled state
 * back from the window. Only the text and the least size are stored here. A font change also drops
 * the cached best size, because the text's extent enters into it.
 */
#include "SamplePanel.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace
{
// Room around the text.
constexpr int PadX = 6;
constexpr int PadY = 4;

// Averages channel by channel in int, so the sum cannot overflow: 255 and 192 give 447 / 2 = 223.
// The result is opaque, whatever the alpha of the inputs.
wxColour Mix(const wxColour& a, const wxColour& b)
{
    return wxColour(static_cast<unsigned char>((a.Red() + b.Red()) / 2),
                    static_cast<unsigned char>((a.Green() + b.Green()) / 2),
                    static_cast<unsigned char>((a.Blue() + b.Blue()) / 2));
}
} // namespace

SamplePanel::SamplePanel(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& minSize)
    : m_text(text), m_leastSize(minSize)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, minSize, wxBORDER_NONE, "sample");
    // The toolkit takes the size given at creation as the minimum: the best
    // size decides instead.
    SetMinSize(wxDefaultSize);
    Bind(wxEVT_PAINT, &SamplePanel::OnPaint, this);
}

bool SamplePanel::SetFont(const wxFont& font)
{
    const bool changed = wxPanel::SetFont(font);
    InvalidateBestSize();
    Refresh();
    return changed;
}

bool SamplePanel::SetBackgroundColour(const wxColour& colour)
{
    const bool changed = wxPanel::SetBackgroundColour(colour);
    Refresh();
    return changed;
}

bool SamplePanel::SetForegroundColour(const wxColour& colour)
{
    const bool changed = wxPanel::SetForegroundColour(colour);
    Refresh();
    return changed;
}

bool SamplePanel::Enable(bool enable)
{
    const bool changed = wxPanel::Enable(enable);
    if (changed)
        Refresh();
    return changed;
}

wxSize SamplePanel::DoGetBestClientSize() const
{
    wxSize size = m_leastSize;
    if (!m_text.empty())
    {
        const wxSize text = GetTextExtent(m_text);
        // For example, a 50 x 16 text with a least size of 40 x 20 gives 62 x 24.
        size.x = std::max(size.x, text.x + 2 * PadX);
        size.y = std::max(size.y, text.y + 2 * PadY);
    }
    return size;
}

void SamplePanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    wxColour fill = GetBackgroundColour();
    wxColour ink = GetForegroundColour();
    if (!IsEnabled())
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        // The fill fades first, as the ink is then mixed with the faded fill: black on white with
        // a face of 240 gives fill 247 and ink 123.
        fill = Mix(fill, face);
        ink = Mix(ink, fill);
    }
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (m_text.empty())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(ink);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent(m_text);
    // Keeps an oversized text off the one-pixel frame; its origin is then negative and both ends
    // are cut.
    dc.SetClippingRegion(1, 1, size.x - 2, size.y - 2);
    dc.DrawText(m_text, (size.x - text.x) / 2, (size.y - text.y) / 2);
}
