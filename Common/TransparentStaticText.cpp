/*
 * Paints the label in the control's own font, text colour and alignment, filling no background
 * itself.
 */
#include "TransparentStaticText.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticText, wxStaticText);

wxBEGIN_EVENT_TABLE(TransparentStaticText, wxStaticText)
    EVT_PAINT(TransparentStaticText::OnPaint)
wxEND_EVENT_TABLE()

void TransparentStaticText::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxSize size = dc.GetSize();
    // The mask keeps only the alignment bits of the window style; -1 underlines no accelerator
    // letter.
    dc.DrawLabel(GetLabel(), wxNullBitmap, wxRect(0, 0, size.x, size.y), GetWindowStyle() & wxALIGN_MASK, -1);
}
