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
//
// Reading stays quick and small whatever the file holds: a file of more than
// MaxFileBytes is not read at all (its size is taken from the file as opened,
// before a byte is read), nor one of more than MaxEntries entries and groups,
// and a value longer than MaxValueLength characters counts as missing for
// every read, the toolkit's own (the recent-file list) too.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class AppConfig : public wxFileConfig
{
public:
    // The largest preferences file that is read (1 MiB).
    static constexpr wxFileOffset MaxFileBytes = 1024 * 1024;
    // The most entries and groups (each level of a group's path counted) a
    // file that is read may hold; the program's own file holds about 50.
    static constexpr size_t MaxEntries = 4096;
    // The longest value that is read, in characters.
    static constexpr size_t MaxValueLength = 4096;

    // Why what stands at the file's path was read as empty.
    enum class Refusal
    {
        None,       // read, or nothing there
        Unreadable, // a folder, a device, a FIFO (only a regular file is
                    // read, as by every reader: RegularFile.h) or a file
                    // without read permission
        TooLarge    // a file of more than MaxFileBytes, or of more than
                    // MaxEntries entries and groups
    };

    // Full path of the preferences file; empty when no configuration folder
    // can be named (no HOME and no XDG_CONFIG_HOME).
    static wxString FilePath();
    // The configuration on that file (empty when the file does not exist or
    // cannot be read).
    static std::unique_ptr<AppConfig> Open();
    // What stood at the file's path and was not read; it was read as empty.
    Refusal GetRefusal() const { return m_refusal; }
    // True when something stood at the file's path that was not read.
    bool Refused() const { return m_refusal != Refusal::None; }
    // Creates the file's folder and any missing parents (mode 0700); true
    // when the folder exists afterwards.
    static bool MakeFolder();

    // Writes all entries to the file, as every file the program writes
    // (SafeFileWriter.h); false when the file could not be written.
    bool Flush(bool currentOnly = false) override;

    // False also for a value longer than MaxValueLength.
    bool HasEntry(const wxString& key) const override;

protected:
    // Every read of a value comes here: one longer than MaxValueLength is
    // missing.
    bool DoReadString(const wxString& key, wxString* value) const override;

private:
    AppConfig(wxInputStream& stream, const wxString& path);

    wxString m_path;
    Refusal m_refusal = Refusal::None;
};
