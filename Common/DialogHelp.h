// F1 in a dialog asks the window that opened it for help on the current topic.
#pragma once

class wxWindow;

// Posts the help-context command (wxID_HELP_CONTEXT) to the dialog's parent;
// does nothing for a dialog without a parent.
void PostHelpContextToParent(wxWindow* dialog);
