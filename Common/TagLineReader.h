// Reads a GPX or KML file for the tag scanner of zwxFileCommon.h in pieces
// that end at tag boundaries, so that a file written as one long line (as
// many tools write minified XML) is scanned in time linear in its size.
//
// Each line of the file is cut after every tag that is followed by another
// tag (blanks between them stay with the first piece), and the long text of a
// coordinates element is cut between two tuples; never inside a tag, a CDATA
// section, a comment, a tuple or the text of any other element, so nothing
// the file says depends on where a piece ends. Text that would make a piece
// longer than MaxTextLength characters counts as a read error, and so does a
// piece longer than TextFileReader::MaxLineLength whatever it holds (a tag,
// CDATA section or comment that never closes).
// The pieces are served both through Refill (fast) and as the lines of
// Stream() (for ReadNextTag, ReadNonEmptyLine and SkipToText), from one queue,
// in file order.
#pragma once

#include "TextFileReader.h"

#include <wx/stream.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxTextInputStream;

class TagLineReader : public wxInputStream
{
public:
    // rewindable: the pieces are kept (up to a size) so that Rewind need
    // not read the file again.
    explicit TagLineReader(const wxString& path, bool rewindable = false);

    // Longest run of text a piece holds; longer text stops the reading with
    // a read error.
    static const size_t MaxTextLength;
    ~TagLineReader() override;
    TagLineReader(const TagLineReader&) = delete;
    TagLineReader& operator=(const TagLineReader&) = delete;

    bool IsOpened() const;

    // Starts again at the first piece of the file (from memory when the
    // file was small enough to keep, else by opening it again, read no
    // further than the size it had at the first opening); false when it
    // cannot be opened again.
    bool Rewind();

    // When buffer is empty, puts the next piece into it (which may be empty
    // for an empty line); leaves a non-empty buffer alone.
    void Refill(wxString& buffer);

    // The pieces as the lines of a text stream.
    wxTextInputStream& Stream();

    // True when reading stopped on a read error rather than at the end.
    bool HadReadError() const;

    // Drops text that stands before the next tag: up to the next "<" after
    // its first character, or the whole buffer. True when the text dropped
    // started with "<" (a tag whose ">" is not on its line).
    static bool DropTextBeforeTag(wxString& buffer);

    // Hands a tag's lower-case name to open (opening tags), then to close
    // (closing and self-contained tags). False, calling neither, when the
    // tag's name is empty.
    static bool HandleTag(const wxString& tag, const std::function<void(const wxString&)>& open,
                          const std::function<void(const wxString&)>& close);

    // True when every piece has been handed out.
    bool Eof() const override;

protected:
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    // Takes the next piece off the file; false when nothing is left.
    bool NextPiece(wxString& piece);
    // The next character of the file (a put-back one first); false at the
    // end of the file or on a read error.
    bool ReadChar(wxChar& c);
    void PutBack(wxChar c);
    // Follows tags, CDATA sections and comments through the character c just
    // added to piece, and notes where the piece may be cut.
    void Advance(wxChar c, const wxString& piece);
    // Opens the file and resets the splitter.
    void Open();
    // Keeps a piece for Rewind while the file is small enough.
    void Keep(const wxString& piece);

    wxString m_path;
    std::unique_ptr<TextFileReader> m_reader;
    std::unique_ptr<wxTextInputStream> m_text;
    bool m_atEnd = true;      // no piece is left
    bool m_readError = false;
    wxChar m_putBack = 0;
    bool m_hasPutBack = false;
    bool m_inTag = false;     // between "<" and ">"
    wxString m_tagStart;      // the first characters of the current tag
    bool m_inCData = false;   // inside <![CDATA[ ... ]]>
    bool m_inComment = false; // inside <!-- ... -->
    int m_closeMatched = 0;   // characters of "]]>" or "-->" seen so far
    bool m_cutBeforeTag = false;  // a tag ended: cut before a "<" after blanks
    bool m_cutBeforeText = false; // long tuple list: cut before the next non-blank
    wxString m_tagName;           // lower-case name of the current tag
    bool m_tagClosing = false;    // the current tag is a closing one
    bool m_tagNameDone = false;
    bool m_tupleText = false;     // the text is that of a coordinates element
    wxChar m_lastNonBlank = 0;    // the last non-blank character of the text
    std::string m_bytes;   // the piece being served through Stream(), as UTF-8 with "\n"
    size_t m_bytePos = 0;
    std::vector<wxString> m_pieces; // the pieces read so far, for Rewind
    size_t m_keptChars = 0;
    bool m_keeping;                 // pieces are kept for Rewind
    size_t m_replay = 0;            // next kept piece to hand out
    bool m_replaying = false;
};
