/*
 * Imitates a user by building toolkit events and passing them straight to a window's event
 * handler, so a test needs no real mouse or keyboard. The handlers run before the call returns,
 * and the test can check their effect at once. Presses and clicks on buttons and boxes first go
 * through Usable, which fails the test for a control a user could not reach; PressEvenIfDisabled
 * leaves that check out. Where the toolkit would change a control before telling its handlers, the
 * helpers change it themselves first.
 */
#include "DialogInput.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace dialogtest
{
namespace
{
// What a failure calls the control: its label and identifier.
std::string Describe(wxWindow* control)
{
    const wxString label = control->GetLabel();
    return wxString::Format("\"%s\" (id %d)", label, control->GetId()).utf8_string();
}
} // namespace

bool Usable(wxWindow* control)
{
    if (!control)
    {
        ADD_FAILURE() << "no such control to press";
        return false;
    }
    // As the idle time before a click would, let the update-UI handlers set
    // the controls' states first.
    if (wxWindow* top = wxGetTopLevelParent(control))
        top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    if (!control->IsEnabled())
    {
        ADD_FAILURE() << "the control " << Describe(control) << " is disabled: a user could not use it";
        return false;
    }
    // The dialog itself may stay unshown in a test; below it, the control
    // and every window it sits in must be shown.
    for (wxWindow* w = control; w && !w->IsTopLevel(); w = w->GetParent())
        if (!w->IsShown())
        {
            ADD_FAILURE() << "the control " << Describe(control) << " is hidden: a user could not use it";
            return false;
        }
    return true;
}

std::vector<wxString> Column(wxListCtrl* list, int column)
{
    std::vector<wxString> texts;
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, column));
    return texts;
}

wxString Header(wxListCtrl* list, int column)
{
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    return list->GetColumn(column, header) ? header.GetText() : wxString("<none>");
}

// A new event starts out unskipped, so the result is true when a handler called Skip(); a key that
// the hook consumed, or that met no handler, gives false.
bool SendKey(wxWindow* window, int key, bool control)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = control;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

// Sending a char event runs the handlers but inserts nothing by itself, hence the WriteText for a
// character that was let through. With a handler that swallows letters, typing "1a2" leaves "12"
// in the field and returns 2.
int Type(wxTextCtrl* field, const wxString& text)
{
    int written = 0;
    for (const wxUniChar c : text)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = static_cast<int>(c.GetValue());
        event.m_uniChar = static_cast<wxChar>(c.GetValue());
        event.SetEventObject(field);
        // Handled and not passed on: the key never reaches the field.
        if (field->GetEventHandler()->ProcessEvent(event) && !event.GetSkipped())
            continue;
        field->WriteText(wxString(c));
        ++written;
    }
    return written;
}

void Press(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    if (!button)
    {
        ADD_FAILURE() << "the dialog has no control with id " << id << " to press";
        return;
    }
    if (Usable(button))
        PressEvenIfDisabled(dialog, id);
}

// The control is not required to exist either: for an unknown id the event still goes to the
// dialog, with a null event object.
void PressEvenIfDisabled(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

void Click(wxCheckBox* box, bool value)
{
    if (!Usable(box))
        return;
    // SetValue sends no event of its own. The box is set first so that a handler reading it,
    // instead of the event, sees the new value.
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

void Click(wxRadioButton* radio)
{
    if (!Usable(radio))
        return;
    // As with the check box, the state changes before the event, which has to be sent by hand.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

void ClickColumn(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.m_col = column;
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

void Activate(wxListCtrl* list, long row)
{
    // Selected before the event goes out, for handlers that act on the list's selection and not on
    // the row in the event.
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    event.m_itemIndex = row;
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

// A dialog without an OK button gives false and does not fail the test.
bool OkEnabled(wxDialog& dialog)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    return ok && ok->IsEnabled();
}

HelpParent::HelpParent() : wxFrame(nullptr, wxID_ANY, "parent")
{
    // Both members change together, so extras holds one value for each request counted, in order
    // of arrival.
    Bind(wxEVT_MENU,
         [this](wxCommandEvent& event) {
             ++helpRequests;
             extras.push_back(event.GetExtraLong());
         },
         wxID_HELP_CONTEXT);
}
} // namespace dialogtest
