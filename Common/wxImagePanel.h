// A panel that paints a bitmap, stretched to the panel's size when `stretch`
// is set (the About box's background).
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class wxImagePanel : public wxPanel
{
public:
    explicit wxImagePanel(wxWindow* parent);

    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap;
    bool stretch = false;

private:
    wxDECLARE_CLASS(wxImagePanel);
};
