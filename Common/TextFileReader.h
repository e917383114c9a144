// Reads a text file line by line (or character by character), decoded by the
// program's one rule (TextDecoder.h): a byte-order mark names the encoding;
// otherwise the text is UTF-8 when the whole file is valid UTF-8, else
// Windows-1252. Every byte decodes, so reading always runs to the end of the
// file; only a failing read stops it early, and that is told apart
// (HadReadError). A line ends at a line feed, a carriage return or both; the
// last line counts whether or not a line break ends it.
//
// The file is decoded once, in blocks, as it is read.
//
// Every text reader of the program opens its files through this class.
#pragma once

#include "TextDecoder.h"

#include <wx/string.h>

#include <memory>
#include <string>

class wxFFile;
class wxInputStream;
class wxTextInputStream;

class TextFileReader
{
public:
    // Opens the file (only a regular file, by the rule of RegularFile.h) and
    // finds its encoding; check IsOpened() before reading.
    explicit TextFileReader(const wxString& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool IsOpened() const;

    // The encoding the text is read in.
    TextDecoder::Encoding GetEncoding() const;

    // Reads the next line without its line break. Returns false, with line
    // empty, when no line is left (end of file or a read error).
    bool ReadLine(wxString& line);

    // Takes the next character (line breaks included); false when none is
    // left. Do not mix with ReadLine.
    bool ReadChar(wxChar& c)
    {
        if (m_pos >= m_chars.size() && !Refill())
            return false;
        c = m_chars[m_pos++];
        return true;
    }

    // True when reading stopped on a read error rather than at the end.
    bool HadReadError() const;

    // The rest of the text as a text stream, for the tag scanner of
    // zwxFileCommon.h (ReadNextTag, ReadNonEmptyLine, SkipToText). Only valid
    // when opened; do not mix with ReadLine or ReadChar.
    wxTextInputStream& Stream();

private:
    class Utf8Source;

    // Opens the file and reads ahead as far as the choice of encoding needs.
    void Open(const wxString& path);
    // Reads up to `size` more bytes of the file onto the end of bytes; notes
    // the end of the file and read errors.
    void ReadBlock(std::string& bytes, std::size_t size);
    // Decodes more of the file onto the end of m_chars; false when nothing
    // is left.
    bool Fill();
    // Starts the buffer again when everything in it has been taken, then
    // fills it.
    bool Refill();

    std::unique_ptr<wxFFile> m_file;
    std::unique_ptr<TextDecoder> m_decoder;
    std::string m_ahead;     // bytes read to choose the encoding, not yet decoded
    std::wstring m_chars;    // decoded characters
    std::size_t m_pos = 0;   // the next character to hand out
    bool m_fileEnded = true; // no byte is left to read
    bool m_finished = true;  // every character has been decoded
    bool m_lineEnded = false;
    bool m_error = false;
    std::unique_ptr<wxInputStream> m_source;
    std::unique_ptr<wxTextInputStream> m_text;
};
