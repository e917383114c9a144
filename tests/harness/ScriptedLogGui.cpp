/*
 * ShowBox copies the box's texts and style before returning the scripted answer, while the dialog
 * of several records keeps its messages but not their severities, times or title.
 */
#include "ScriptedLogGui.h"

#include <wx/msgdlg.h>

int ScriptedLogGui::ShowBox(wxMessageDialog& box)
{
    boxes.push_back(ShownBox{box.GetMessage(), box.GetTitle(), box.GetMessageDialogStyle(), box.GetOKLabel(),
                             box.GetCancelLabel(), box.GetIcon().IsOk()});
    return answer;
}

void ScriptedLogGui::DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&, const wxArrayLong&,
                                               const wxString&, int)
{
    dialogs.push_back(messages);
}
