// Commands a dialog's key and button handlers queue: F1 asks the window that
// opened the dialog for help on the current topic; OK and Cancel are queued to
// the dialog itself, so that they run after the handler in progress.
#pragma once

class wxButton;
class wxStdDialogButtonSizer;
class wxWindow;

// Posts the help-context command (wxID_HELP_CONTEXT) to the dialog's parent,
// carrying `extra` as its extra-long value; does nothing for a dialog without
// a parent.
void PostHelpContextToParent(wxWindow* dialog, long extra = 0);

// Queues a button command with the identifier (wxID_OK, wxID_CANCEL, ...) to
// the dialog itself.
void QueueButtonCommand(wxWindow* dialog, int id);

// The standard OK (the default button) and Cancel buttons with their stock
// labels, in a realised button sizer.
wxStdDialogButtonSizer* MakeOkCancelButtons(wxWindow* dialog, wxButton*& ok, wxButton*& cancel);

// The keys every dialog answers alike: Esc queues Cancel to the dialog and F1
// asks the parent for help (its request carrying `helpExtra`). True when the
// key was one of them (it then goes no further).
bool HandleEscapeAndHelpKeys(wxWindow* dialog, int keyCode, long helpExtra = 0);
