/*
 * Paints the bitmap by scaling the drawing context, not the image, so a changed `bitmap` or
 * `stretch` shows only at the next repaint.
 */
#include "wxImagePanel.h"

#include <wx/dcclient.h>

wxIMPLEMENT_CLASS(wxImagePanel, wxPanel);

wxImagePanel::wxImagePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ImagePanel")
{
    Bind(wxEVT_PAINT, &wxImagePanel::OnPaint, this);
}

void wxImagePanel::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // Created even when there is no bitmap: without it Windows would keep sending paint events.
    wxPaintDC dc(this);
    dc.Clear();
    if (!bitmap.IsOk())
        return;
    if (stretch)
    {
        const wxSize size = GetSize();
        const int bw = bitmap.GetWidth();
        const int bh = bitmap.GetHeight();
        // Each axis scales on its own: 200x100 in a 400x300 panel gives 2 and 3, losing the
        // proportions.
        if (bw > 0 && bh > 0)
            dc.SetUserScale(static_cast<double>(size.x) / bw, static_cast<double>(size.y) / bh);
    }
    dc.DrawBitmap(bitmap, 0, 0, false);
    dc.SetUserScale(1.0, 1.0);
}
