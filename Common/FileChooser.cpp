// The real file chooser and the current-chooser switch of FileChooser.h.
#include "FileChooser.h"

#include <wx/filedlg.h>

FileChooserAnswer WxFileChooser::Choose(const FileChooserRequest& request)
{
    // The toolkit's dialog takes a bare name as the proposed file: a path
    // given as the proposal keeps only its name, in the start folder.
    wxString name = request.defaultFile;
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
        name.erase(0, static_cast<size_t>(slash) + 1);
    wxFileDialog dialog(request.parent, request.title, request.defaultDir, name, request.wildcard,
                        request.style);
    dialog.SetFilterIndex(request.filterIndex);
    FileChooserAnswer answer;
    answer.endCode = dialog.ShowModal();
    if (answer.endCode == wxID_OK)
    {
        answer.path = dialog.GetPath();
        answer.directory = dialog.GetDirectory();
    }
    return answer;
}

FileChooser& CurrentFileChooser()
{
    static WxFileChooser real;
    return ScopedFileChooser::Current(real);
}
