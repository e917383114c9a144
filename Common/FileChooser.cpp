// The real file chooser and the current-chooser switch of FileChooser.h.
#include "FileChooser.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace
{
// The pattern with each ASCII letter as a bracket of both cases; empty when
// it has no letter.
wxString CaseBlindPattern(const wxString& pattern)
{
    wxString result;
    bool letters = false;
    for (const wxUniChar c : pattern)
    {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (lower || upper)
        {
            letters = true;
            const wxUniChar small = lower ? c : wxUniChar(c.GetValue() - 'A' + 'a');
            const wxUniChar capital = upper ? c : wxUniChar(c.GetValue() - 'a' + 'A');
            result << '[' << small << capital << ']';
        }
        else
        {
            result << c;
        }
    }
    return letters ? result : wxString();
}
} // namespace

wxString CaseBlindWildcard(const wxString& wildcard)
{
    // "description|patterns|description|patterns...": every second field is
    // a ";"-separated list of patterns.
    wxArrayString fields = wxSplit(wildcard, '|', 0);
    // The filter texts end with an empty pair ("||"), which the GTK dialog
    // would list as a filter without a name that shows nothing.
    while (!fields.empty() && fields.back().empty())
        fields.pop_back();
    wxArrayString out;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i % 2 == 0)
        {
            out.push_back(fields[i]);
            continue;
        }
        wxString patterns = fields[i];
        for (const wxString& pattern : wxSplit(fields[i], ';', 0))
        {
            const wxString blind = CaseBlindPattern(pattern);
            if (!blind.empty() && blind != pattern)
                patterns << ';' << blind;
        }
        out.push_back(patterns);
    }
    return wxJoin(out, '|', 0);
}

FileChooserAnswer WxFileChooser::Choose(const FileChooserRequest& request)
{
    // The toolkit's dialog takes a bare name as the proposed file: a path
    // given as the proposal keeps only its name, in the start folder.
    wxString name = request.defaultFile;
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
        name.erase(0, static_cast<size_t>(slash) + 1);
    wxFileDialog dialog(request.parent, request.title, request.defaultDir, name,
                        CaseBlindWildcard(request.wildcard), request.style);
    dialog.SetFilterIndex(request.filterIndex);
    FileChooserAnswer answer;
    answer.endCode = dialog.ShowModal();
    if (answer.endCode == wxID_OK)
    {
        answer.path = dialog.GetPath();
        // The folder of the file chosen: the GTK dialog's own folder is the
        // one it shows, which is not that file's when the user typed a path
        // with another folder into it.
        answer.directory =
            answer.path.empty() ? dialog.GetDirectory() : wxFileName(answer.path).GetPath(wxPATH_GET_VOLUME);
    }
    return answer;
}

FileChooser& CurrentFileChooser()
{
    static WxFileChooser real;
    return ScopedFileChooser::Current(real);
}
