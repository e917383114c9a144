#include "DialogInput.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

namespace dialogtest
{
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

bool SendKey(wxWindow* window, int key, bool control)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = control;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

void Press(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

void Click(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

void Click(wxRadioButton* radio)
{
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
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    event.m_itemIndex = row;
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

bool OkEnabled(wxDialog& dialog)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    return ok && ok->IsEnabled();
}

HelpParent::HelpParent() : wxFrame(nullptr, wxID_ANY, "parent")
{
    Bind(wxEVT_MENU,
         [this](wxCommandEvent& event) {
             ++helpRequests;
             extras.push_back(event.GetExtraLong());
         },
         wxID_HELP_CONTEXT);
}
} // namespace dialogtest
