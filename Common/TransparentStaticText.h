// A static text that paints only its letters, so that the picture behind it
// shows around them (used on the About box's background picture).
#pragma once

#include <wx/stattext.h>

class TransparentStaticText : public wxStaticText
{
public:
    TransparentStaticText() = default;

    virtual void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TransparentStaticText);
    wxDECLARE_EVENT_TABLE();
};
