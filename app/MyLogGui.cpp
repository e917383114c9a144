/*
 * Shows a single log message in a modal box with the program's icon; for an error, the box can
 * also put the text on the clipboard. Both kinds of box go through the virtual ShowBox, so a
 * derived class can answer them without a user.
 */
#include "MyLogGui.h"

#include "Resources.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>

namespace
{
void CopyToClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}
} // namespace

int MyLogGui::ShowBox(wxMessageDialog& box)
{
    return box.ShowModal();
}

void MyLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title, int style)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (style & wxICON_ERROR)
    {
        // OK carries "Copy", Cancel carries "OK" and is the default, so Enter
        // and Esc close the box without copying.
        wxMessageDialog box(parent, message, title, style | wxOK | wxCANCEL | wxCANCEL_DEFAULT);
        box.SetIcon(LoadResourceIcon("programicon"));
        box.SetOKCancelLabels(wxID_COPY, wxID_OK);
        if (ShowBox(box) == wxID_OK)
            CopyToClipboard(message);
        return;
    }
    wxMessageDialog box(parent, message, title, style | wxOK);
    box.SetIcon(LoadResourceIcon("programicon"));
    ShowBox(box);
}
