// A sample of a colour or a font: a plain framed panel filled with its
// background colour, with an optional text drawn in the middle in the panel's
// font and text colour. It shows the colour on every theme (a text field may
// keep the theme's own background); a disabled sample is drawn faded.
#pragma once

#include <wx/panel.h>

class SamplePanel : public wxPanel
{
public:
    // `minSize` is the least size; a text that needs more makes it larger
    // (its best size, which sizers use).
    SamplePanel(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& minSize);

    const wxString& GetText() const { return m_text; }

    bool SetFont(const wxFont& font) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool Enable(bool enable = true) override;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_text;
    wxSize m_leastSize;
};
