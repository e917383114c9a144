// Test double of the program's on-screen log target: MyLogGui with the user
// replaced. Every box it would show is recorded and answered with `answer`;
// the log dialog of several records is recorded instead of shown.
#pragma once

#include "MyLogGui.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// One box as MyLogGui prepared it.
struct ShownBox
{
    wxString message;
    wxString caption;
    long style;
    wxString okLabel;
    wxString cancelLabel;
    bool hasIcon;
};

class ScriptedLogGui : public MyLogGui
{
public:
    int answer = wxID_CANCEL;
    std::vector<ShownBox> boxes;
    std::vector<wxArrayString> dialogs;

protected:
    int ShowBox(wxMessageDialog& box) override;

private:
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title, int style) override;
};
