// The preferences file: one INI file named after the application in its own
// folder of the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config). Every read or write opens it anew through Open() and drops the
// object at the end.
//
// The file is decoded by the program's one rule (TextDecoder.h) and read
// leniently: every line the toolkit's parser would complain or assert about
// is left out (with the entries under a group header that is left out), a
// group that comes again is merged into its first header and of a key given
// twice the later line counts, and a byte-order mark in front of a line's
// text is dropped, so a damaged file reads as the entries it still holds,
// nothing stops the program and what is saved reads back the same. Nothing
// is written back by itself: a writer calls Flush() and looks at its
// result.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class AppConfig : public wxFileConfig
{
public:
    // Full path of the preferences file; empty when no configuration folder
    // can be named (no HOME and no XDG_CONFIG_HOME).
    static wxString FilePath();
    // The configuration on that file (empty when the file does not exist or
    // cannot be read).
    static std::unique_ptr<AppConfig> Open();
    // True when something stood at the file's path that could not be read: a
    // folder, a device, a FIFO (only a regular file is read, as by every
    // reader: RegularFile.h) or a file without read permission. It was read
    // as empty.
    bool Refused() const { return m_refused; }
    // Creates the file's folder and any missing parents (mode 0700); true
    // when the folder exists afterwards.
    static bool MakeFolder();

    // Writes all entries to the file (through a temporary file that replaces
    // it); false when the file could not be written.
    bool Flush(bool currentOnly = false) override;

private:
    AppConfig(wxInputStream& stream, const wxString& path);

    wxString m_path;
    bool m_refused = false;
};
