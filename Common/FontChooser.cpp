/*
 * Lets the user pick a font in the toolkit's modal dialog; the caller's font changes only when a
 * valid choice is confirmed, and otherwise stays untouched.
 */
#include "FontChooser.h"

#include <wx/cmndata.h>
#include <wx/fontdlg.h>

bool WxFontChooser::Choose(wxWindow* parent, wxFont& font)
{
    wxFontData data;
    data.SetInitialFont(font);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk())
        return false;
    font = chosen;
    return true;
}

FontChooser& CurrentFontChooser()
{
    static WxFontChooser real;
    return ScopedFontChooser::Current(real);
}
