// Input for the dialog tests, sent as the toolkit would send it: keys to a
// dialog's char hook, button clicks, column clicks and row activations of a
// report list; and a parent window that counts the help requests of F1.
#pragma once

#include <wx/frame.h>
#include <wx/string.h>

#include <vector>

class wxCheckBox;
class wxDialog;
class wxListCtrl;
class wxRadioButton;
class wxTextCtrl;

namespace dialogtest
{
// The texts of one column of a report list, top to bottom.
std::vector<wxString> Column(wxListCtrl* list, int column);
// The header text of a column ("<none>" when there is no such column).
wxString Header(wxListCtrl* list, int column);
// A key press as the dialog's char hook receives it; true when the hook
// passed it on to the focused control.
bool SendKey(wxWindow* window, int key, bool control = false);
// Typing into the field, key by key as the toolkit delivers it: each
// character goes to the field as a char event and is written at the
// insertion point unless a handler of the event (a filtering validator) kept
// it from the field. Returns the number of characters written.
int Type(wxTextCtrl* field, const wxString& text);
// True when a user could use the control once the update-UI handlers of its
// window ran: it exists, is enabled and is shown inside its dialog or frame.
// Otherwise fails the running test, saying why.
bool Usable(wxWindow* control);
// A click on the dialog's button with the identifier; a button a user could
// not press (see Usable) fails the test and is not pressed.
void Press(wxDialog& dialog, int id);
// The click event of the button whatever its state: for tests of a dialog's
// own guard behind a disabled button (which assert that state first).
void PressEvenIfDisabled(wxDialog& dialog, int id);
// A click that ticks or clears the check box (one a user could use).
void Click(wxCheckBox* box, bool value);
// A click that selects the radio button (one a user could use).
void Click(wxRadioButton* radio);
// A click on a column header of the list.
void ClickColumn(wxListCtrl* list, int column);
// A double click on a row (the row is selected first).
void Activate(wxListCtrl* list, long row);
// Whether the dialog's OK button is enabled once its update-UI handlers ran.
bool OkEnabled(wxDialog& dialog);

// A parent window that counts the help-context commands it receives and
// keeps the extra value each one carries.
class HelpParent : public wxFrame
{
public:
    HelpParent();
    int helpRequests = 0;
    std::vector<long> extras;
};
} // namespace dialogtest
