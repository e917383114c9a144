// Reads a text file line by line with automatic decoding: a byte-order mark
// selects UTF-8, UTF-16 or UTF-32; otherwise the text is read as UTF-8 when
// it is valid UTF-8, else in the fallback encoding (Windows-1252, see
// SetTextEncodingFallback). A line ends at a line feed, a carriage return or
// both; the last line counts whether or not a line break ends it.
//
// Every text reader of the program opens its files through this class.
#pragma once

#include <wx/string.h>

#include <memory>

class wxFFileInputStream;
class wxTextInputStream;

class TextFileReader
{
public:
    // Opens the file (mode "rb"); check IsOpened() before reading.
    explicit TextFileReader(const wxString& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool IsOpened() const;

    // Reads the next line without its line break. Returns false, with line
    // empty, when no line is left (end of file or a read error).
    bool ReadLine(wxString& line);

    // True when reading stopped on a read error rather than at the end.
    bool HadReadError() const;

    // The decoding text stream, for the tag scanner of zwxFileCommon.h
    // (ReadNextTag, ReadNonEmptyLine, SkipToText). Only valid when opened.
    wxTextInputStream& Stream();

private:
    std::unique_ptr<wxFFileInputStream> m_file;
    std::unique_ptr<wxTextInputStream> m_text;
    bool m_ended = false;
    bool m_error = false;
};
