// One text of an element set (a satellite name or an element line), held as
// UTF-8: a catalogue of a hundred thousand sets then takes under three times
// the size of its file, where the toolkit's strings of four bytes a
// character took six times. It reads and is assigned as a wxString; the members are
// those of wxString that its callers use, with the same meaning, counted in
// characters.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

class TLEText
{
public:
    TLEText() = default;
    TLEText(const wxString& text) : m_utf8(text.utf8_string()) {}
    // As wxString reads them.
    TLEText(const char* text) : TLEText(wxString(text)) {}
    TLEText(const wchar_t* text) : TLEText(wxString(text)) {}
    TLEText(const std::string& text) : TLEText(wxString(text)) {}

    operator wxString() const;

    // The text's bytes: what an element-set file holds of it.
    const std::string& utf8_string() const { return m_utf8; }
    // Whether its first count bytes (all, when it has fewer) are ASCII: each
    // of them is then one character.
    bool StartsWithAscii(size_t count) const;

    bool empty() const { return m_utf8.empty(); }
    void clear() { m_utf8.clear(); }
    size_t length() const;

    // Only the characters asked for are decoded, so that the start of a
    // name of millions of characters is had in the time of that start.
    wxString Mid(size_t first, size_t count = wxString::npos) const;
    wxString Left(size_t count) const { return Mid(0, count); }

    bool Contains(const wxString& part) const;
    int CmpNoCase(const wxString& other) const { return wxString(*this).CmpNoCase(other); }

private:
    // The byte offset of the character count characters on from the one that
    // starts at byte from (the text's size when it has fewer).
    size_t ByteAfter(size_t from, size_t count) const;

    std::string m_utf8;
};
