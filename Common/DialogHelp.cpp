#include "DialogHelp.h"

#include <wx/event.h>
#include <wx/window.h>

void PostHelpContextToParent(wxWindow* dialog)
{
    if (wxWindow* parent = dialog ? dialog->GetParent() : nullptr)
    {
        wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTEXT);
        wxPostEvent(parent, help);
    }
}
