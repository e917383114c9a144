// Reads a text file line by line (or character by character), decoded by the
// program's one rule (TextDecoder.h): a byte-order mark names the encoding;
// otherwise the text is UTF-8 when the whole file is valid UTF-8, else
// Windows-1252. Every byte decodes, so reading always runs to the end of the
// file; only a failing read stops it early, and that is told apart
// (HadReadError). A line ends at a line feed, a carriage return or both; the
// last line counts whether or not a line break ends it.
//
// No line is longer than MaxLineLength characters: a longer one ends the
// reading as a read error (HadReadError, LineTooLong) once that many of its
// characters have been read, so that a file without line breaks (a disk
// image, a file of zeros) is refused in bounded memory and time. Reading line
// by line never gets past such a line, so the encoding is then chosen from
// the text up to where the line grows too long (the file is not read to its
// end for that).
//
// The encoding is found when the text is first read; the file is decoded
// once, in blocks, as it is read.
//
// Only the bytes the file had when it was opened are read: a file that
// another program keeps writing to ends where it ended then.
//
// Every reader of the program's line-based files opens them through this
// class; the preferences file (AppConfig) and GeoJSON files (wxJSONFile)
// are read whole instead, each within a size bound of its own.
#pragma once

#include "TextDecoder.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class wxFFile;
class wxInputStream;
class wxTextInputStream;

class TextFileReader
{
public:
    // The most characters ReadLine hands out as one line (without its line
    // break).
    static constexpr std::size_t MaxLineLength = 16 * 1024 * 1024;

    // Opens the file (only a regular file, by the rule of RegularFile.h);
    // check IsOpened() before reading. At most mostBytes of it are read
    // (fewer when it had fewer at the opening).
    explicit TextFileReader(const wxString& path, std::uint64_t mostBytes = UINT64_MAX);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool IsOpened() const;

    // How many bytes are read: the size of the file when it was opened (or
    // mostBytes, when that is smaller).
    std::uint64_t SizeAtOpen() const { return m_size; }

    // The encoding the text is read in.
    TextDecoder::Encoding GetEncoding();

    // Reads the next line without its line break. Returns false, with line
    // empty, when no line is left (end of file or a read error, a line longer
    // than MaxLineLength included).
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

    // True when the read error was a line longer than MaxLineLength.
    bool LineTooLong() const;

    // The rest of the text as a text stream, for the tag scanner of
    // zwxFileCommon.h (ReadNextTag, ReadNonEmptyLine, SkipToText). Only valid
    // when opened; do not mix with ReadLine or ReadChar.
    wxTextInputStream& Stream();

private:
    class Utf8Source;

    void Open(const wxString& path, std::uint64_t mostBytes);
    // Reads ahead as far as the choice of encoding needs; forLines: the text
    // is read line by line, and a line too long ends the reading ahead.
    void ChooseEncoding(bool forLines);
    // Ends the reading at a line longer than MaxLineLength; returns false.
    bool RefuseLongLine();
    // Reads up to `size` more bytes of the file onto the end of bytes; notes
    // the end of the file and read errors.
    void ReadBlock(std::string& bytes, std::size_t size);
    // Decodes more of the file onto the end of m_chars; false when nothing
    // is left.
    bool Fill();
    // Starts the buffer again when everything in it has been taken, then
    // fills it (finding the encoding first when that has not been done).
    bool Refill();

    std::unique_ptr<wxFFile> m_file;
    std::unique_ptr<TextDecoder> m_decoder;
    std::string m_ahead;     // bytes read to choose the encoding, not yet decoded
    std::wstring m_chars;    // decoded characters
    std::uint64_t m_size = 0; // the bytes to read (see SizeAtOpen)
    std::uint64_t m_read = 0; // the bytes read so far
    std::size_t m_pos = 0;    // the next character to hand out
    bool m_fileEnded = true; // no byte is left to read
    bool m_finished = true;  // every character has been decoded
    bool m_lineEnded = false;
    bool m_error = false;
    bool m_lineTooLong = false;
    std::unique_ptr<wxInputStream> m_source;
    std::unique_ptr<wxTextInputStream> m_text;
};
