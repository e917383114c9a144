// The element sets of one element-set file (three-line sets of name, line 1
// and line 2), sorted by satellite name, with the name of that file.
#pragma once

#include "TLEData.h"

#include <wx/string.h>

#include <cstddef>
#include <list>
#include <string>

class wxWindow;

class TLEList : public std::list<TLEData>
{
public:
    // File-dialog texts of element-set files.
    static const wxString OpenWildcard;
    static const wxString SaveWildcard;
    static const wxString DefaultExt;
    static const wxString OpenTitle;
    static const wxString SaveTitle;

    TLEList() = default;
    // A large list hands the memory of its sets back to the system, not
    // only to the allocator.
    virtual ~TLEList();

    // Lets the user choose an element-set file (starting in folder, which is
    // updated) and loads it under the busy cursor. True when a file was
    // chosen and loaded. chosenPath, when given, receives the chosen file
    // (empty when the dialog was cancelled).
    bool OpenFile(wxWindow* parent, wxString& folder, wxString* chosenPath = nullptr);

    // No real element-set file holds more sets than this.
    static constexpr size_t MaxSets = 1000000;

    // Reads the sets of a file and sorts them by name. False, with the list
    // and the file name empty, when the file cannot be opened (after a
    // message), when it is empty, or when reading it fails (after the read
    // error message; a line longer than any element-set file has, more than
    // MaxSets sets, and memory running out while the sets are read, are read
    // errors too). A file with lines but no valid set gives true with an
    // empty list.
    bool LoadFile(const wxString& path);

    // Lets the user choose an output file and writes the sets whose names
    // contain filter (all sets when filter is empty), with a UTF-8 byte-order
    // mark. The proposed name is suggestedName made safe, else the list's own
    // file name without extension, else "SatelliteTLEList". True when the
    // file was written completely; an existing file is replaced only then.
    bool ChooseAndSaveFile(wxWindow* parent, wxString& folder, const wxString& filter,
                           const wxString& suggestedName);

    // Appends a set at the end.
    void Add(const TLEData& set);

    // The international designator of a set, such as "1998-067A".
    static wxString DesignationText(const TLEData& set);

    // Satellite names compared without regard to case.
    static bool NameLess(const TLEData& a, const TLEData& b);

    // Full path of the file last read or written; empty after construction
    // and after a failed load.
    wxString fileName;

private:
    // LoadFile without its guard against memory running out.
    bool ReadFile(const wxString& path);
};
