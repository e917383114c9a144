/*
 * Shows the toolkit's modal colour dialog, or leaves the choice to the scoped chooser in force.
 */
#include "ColourChooser.h"

#include <wx/colordlg.h>
#include <wx/colourdata.h>

// `colour` is the dialog's starting colour and is left unchanged on cancel.
bool WxColourChooser::Choose(wxWindow* parent, wxColour& colour)
{
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(colour);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}

ColourChooser& CurrentColourChooser()
{
    static WxColourChooser real;
    return ScopedColourChooser::Current(real);
}
