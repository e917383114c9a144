// The file-chooser seam behind OpenFileDialog and SaveFileDialog: the real
// chooser shows the toolkit's modal file dialog; tests put a
// ScriptedFileChooser (tests/harness/ScriptedFileChooser.h) in its place for
// a scope with ScopedFileChooser, so no real modal dialog opens.
#pragma once

#include "ChooserScope.h"

#include <wx/string.h>

class wxWindow;

// What a file dialog is asked to show.
struct FileChooserRequest
{
    wxWindow* parent = nullptr;
    wxString title;       // the dialog's message
    wxString defaultDir;  // folder the dialog starts in
    wxString defaultFile; // proposed file name (or path)
    wxString wildcard;    // "description|pattern|..." filter text
    long style = 0;       // wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxFD_SAVE | ...
    int filterIndex = 0;  // filter selected when the dialog opens
};

// How the dialog ended.
struct FileChooserAnswer
{
    int endCode = 5101;  // wxID_OK (5100), wxID_CANCEL (5101) or another code
    wxString path;       // chosen full path (OK only)
    wxString directory;  // the chosen file's folder (OK only)
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // Shows the dialog modally and returns how it ended.
    virtual FileChooserAnswer Choose(const FileChooserRequest& request) = 0;
};

// The filter text with every pattern also written to match its letters in
// either case ("*.tle" also as "*.[tT][lL][eE]"): the GTK file dialog matches
// patterns case-sensitively. The written patterns stay first in each list, so
// the extension the dialog adds to a typed name is the one written. The empty
// pair that ends the program's filter texts is dropped.
wxString CaseBlindWildcard(const wxString& wildcard);

// The real chooser: the toolkit's wxFileDialog, its patterns matched in
// either letter case.
class WxFileChooser : public FileChooser
{
public:
    FileChooserAnswer Choose(const FileChooserRequest& request) override;
};

// The chooser that OpenFileDialog and SaveFileDialog use now: the real one
// unless a ScopedFileChooser is active.
FileChooser& CurrentFileChooser();

// Makes a chooser the current one for the lifetime of this object; the
// previous one is restored on destruction (scopes nest).
using ScopedFileChooser = ChooserScope<FileChooser>;
