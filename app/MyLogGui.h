// The program's on-screen log target: the toolkit's GUI log, except that a
// single pending error is shown in a box whose buttons are "Copy" (puts the
// message on the clipboard) and "OK" (the default).
#pragma once

#include <wx/log.h>

class wxMessageDialog;

class MyLogGui : public wxLogGui
{
protected:
    // Shows a prepared box modally and returns its end code; the one place
    // where the log waits for the user.
    virtual int ShowBox(wxMessageDialog& box);

private:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
};
