/*
 * Builds a dialog's OK and Cancel buttons and turns its Esc and F1 keys into queued events: Esc
 * becomes a Cancel button press on the dialog itself, F1 a menu command on its parent.
 */
#include "DialogHelp.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/window.h>

void PostHelpContextToParent(wxWindow* dialog, long extra)
{
    if (wxWindow* parent = dialog ? dialog->GetParent() : nullptr)
    {
        wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTEXT);
        help.SetExtraLong(extra);
        // wxPostEvent queues a copy, so the local event may go out of scope before the parent
        // handles it.
        wxPostEvent(parent, help);
    }
}

void QueueButtonCommand(wxWindow* dialog, int id)
{
    // QueueEvent takes ownership, so the event has to be on the heap and must not be deleted here.
    wxCommandEvent* command = new wxCommandEvent(wxEVT_BUTTON, id);
    command->SetEventObject(dialog);
    dialog->GetEventHandler()->QueueEvent(command);
}

wxStdDialogButtonSizer* MakeOkCancelButtons(wxWindow* dialog, wxButton*& ok, wxButton*& cancel)
{
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    ok = new wxButton(dialog, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                      "button");
    ok->SetDefault();
    buttons->AddButton(ok);
    cancel = new wxButton(dialog, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "button");
    buttons->AddButton(cancel);
    // Realize lays out the buttons already added, so it comes after both AddButton calls.
    buttons->Realize();
    return buttons;
}

bool HandleEscapeAndHelpKeys(wxWindow* dialog, int keyCode, long helpExtra)
{
    if (keyCode == WXK_ESCAPE)
    {
        QueueButtonCommand(dialog, wxID_CANCEL);
        return true;
    }
    if (keyCode == WXK_F1)
    {
        PostHelpContextToParent(dialog, helpExtra);
        return true;
    }
    return false;
}
