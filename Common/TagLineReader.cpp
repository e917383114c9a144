#include "TagLineReader.h"

#include "zwxFileCommon.h"

#include <wx/strconv.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <cstring>

namespace
{
// The text of a coordinates element is cut between two tuples once its piece
// has this many characters, so that long coordinate lists are consumed in
// small pieces. Any other text element stays whole.
constexpr size_t kLongText = 512;

// A run of text that cannot be cut longer than this makes the file
// unreadable (reported as a read error).
constexpr size_t kMaxText = 1 << 20;

// Names of tags are followed this far (longer names are no names the
// readers know).
constexpr size_t kMaxTagName = 32;

bool IsBlank(wxChar c)
{
    return c == ' ' || c == '\t';
}
} // namespace

const size_t TagLineReader::MaxTextLength = kMaxText;

// Files up to this many characters are kept in memory for the second reading.
constexpr size_t kKeepChars = 64 * 1024 * 1024;

TagLineReader::TagLineReader(const wxString& path, bool rewindable)
    : m_path(path), m_keeping(rewindable)
{
    Open();
}

void TagLineReader::Open()
{
    // Read again, the file ends where it ended at the first opening.
    m_reader = std::make_unique<TextFileReader>(m_path, m_reader ? m_reader->SizeAtOpen() : UINT64_MAX);
    m_atEnd = true;
    m_hasPutBack = false;
    m_inTag = m_inCData = m_inComment = false;
    m_cutBeforeTag = m_cutBeforeText = false;
    m_tupleText = false;
    m_lastNonBlank = 0;
    m_bytes.clear();
    m_bytePos = 0;
    m_lasterror = wxSTREAM_NO_ERROR;
    if (m_reader->IsOpened())
    {
        wxChar c = 0;
        m_atEnd = !ReadChar(c);
        if (!m_atEnd)
            PutBack(c);
    }
    else
    {
        m_lasterror = wxSTREAM_READ_ERROR;
    }
    m_text = std::make_unique<wxTextInputStream>(*this, " \t", wxConvUTF8);
}

bool TagLineReader::Rewind()
{
    if (!m_keeping || m_readError)
    {
        m_pieces.clear();
        m_keeping = false;
        m_readError = false;
        Open();
        return IsOpened();
    }
    m_replaying = true;
    m_replay = 0;
    m_atEnd = m_pieces.empty();
    m_bytes.clear();
    m_bytePos = 0;
    m_lasterror = wxSTREAM_NO_ERROR;
    m_text = std::make_unique<wxTextInputStream>(*this, " \t", wxConvUTF8);
    return true;
}

TagLineReader::~TagLineReader() = default;

bool TagLineReader::IsOpened() const
{
    return m_reader->IsOpened();
}

bool TagLineReader::HadReadError() const
{
    return m_readError;
}

wxTextInputStream& TagLineReader::Stream()
{
    return *m_text;
}

bool TagLineReader::Eof() const
{
    return m_bytePos >= m_bytes.size() && m_atEnd;
}

bool TagLineReader::ReadChar(wxChar& c)
{
    if (m_hasPutBack)
    {
        m_hasPutBack = false;
        c = m_putBack;
        return true;
    }
    if (m_reader->ReadChar(c))
        return true; // a NUL from the file is a character like any other
    m_readError = m_reader->HadReadError();
    return false;
}

void TagLineReader::PutBack(wxChar c)
{
    m_putBack = c;
    m_hasPutBack = true;
}

void TagLineReader::Advance(wxChar c, const wxString& piece)
{
    if (m_inCData || m_inComment)
    {
        const wxChar repeat = m_inCData ? ']' : '-';
        if (c == '>' && m_closeMatched == 2)
        {
            m_inCData = m_inComment = false;
            m_cutBeforeTag = true;
        }
        else if (c == repeat)
        {
            m_closeMatched = std::min(m_closeMatched + 1, 2);
        }
        else
        {
            m_closeMatched = 0;
        }
        return;
    }
    if (m_inTag)
    {
        if (m_tagStart.length() < 9)
        {
            m_tagStart += c;
            const bool comment = m_tagStart == wxS("<!--");
            if (comment || m_tagStart == wxS("<![CDATA["))
            {
                m_inTag = false;
                m_inComment = comment;
                m_inCData = !comment;
                m_closeMatched = 0;
                return;
            }
        }
        if (c == '>')
        {
            m_inTag = false;
            m_cutBeforeTag = true;
            // The text that follows an opening coordinates tag (of any name
            // space) is a list of tuples.
            const size_t colon = m_tagName.rfind(':');
            const wxString local = colon == wxString::npos ? m_tagName : m_tagName.substr(colon + 1);
            m_tupleText = !m_tagClosing && local == wxS("coordinates");
            m_lastNonBlank = 0;
        }
        else if (!m_tagNameDone)
        {
            if (c == '/' && m_tagName.empty())
                m_tagClosing = true;
            else if (IsBlank(c) || c == '/' || m_tagName.length() >= kMaxTagName)
                m_tagNameDone = true;
            else
                m_tagName += wxTolower(c);
        }
        return;
    }
    if (c == '<')
    {
        m_inTag = true;
        m_tagStart = c;
        m_tagName.clear();
        m_tagClosing = false;
        m_tagNameDone = false;
        return;
    }
    if (!IsBlank(c))
    {
        m_lastNonBlank = c;
        return;
    }
    // Between two tuples (no comma on either side of the blanks).
    if (m_tupleText && piece.length() > kLongText && m_lastNonBlank != ',')
        m_cutBeforeText = true;
}

bool TagLineReader::NextPiece(wxString& piece)
{
    piece.clear();
    if (m_atEnd)
        return false;
    if (m_replaying)
    {
        piece = m_pieces[m_replay++];
        m_atEnd = m_replay >= m_pieces.size();
        return true;
    }
    wxChar c = 0;
    for (;;)
    {
        if (!ReadChar(c))
            break;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            wxChar next = 0;
            if (ReadChar(next) && next != '\n')
                PutBack(next);
            break;
        }
        // A blank before a comma lies inside a tuple.
        if (c == ',')
            m_cutBeforeText = false;
        if (!IsBlank(c) && (m_cutBeforeText || (m_cutBeforeTag && c == '<')))
        {
            m_cutBeforeText = m_cutBeforeTag = false;
            PutBack(c);
            Keep(piece);
            return true; // the rest of the line starts the next piece
        }
        if (!IsBlank(c))
            m_cutBeforeText = m_cutBeforeTag = false;
        piece += c;
        Advance(c, piece);
        if (piece.length() > TextFileReader::MaxLineLength ||
            (piece.length() > kMaxText && !m_inTag && !m_inCData && !m_inComment))
        {
            // Text that cannot be cut, or a tag, CDATA section or comment
            // longer than any line may be: the file cannot be read in pieces.
            m_readError = true;
            m_atEnd = true;
            m_hasPutBack = false;
            Keep(piece);
            return true;
        }
    }
    // A line ended (or the file did).
    m_cutBeforeText = m_cutBeforeTag = false;
    if (!m_hasPutBack)
    {
        if (ReadChar(c))
            PutBack(c);
        else
            m_atEnd = true;
    }
    Keep(piece);
    return true;
}

void TagLineReader::Keep(const wxString& piece)
{
    if (!m_keeping)
        return;
    m_keptChars += piece.length() + 1;
    if (m_keptChars > kKeepChars)
    {
        m_keeping = false;
        std::vector<wxString>().swap(m_pieces);
        return;
    }
    m_pieces.push_back(piece);
}

bool TagLineReader::DropTextBeforeTag(wxString& buffer)
{
    const bool brokenTag = !buffer.empty() && buffer[0] == '<';
    const size_t next = buffer.find('<', 1);
    if (next == wxString::npos)
        buffer.clear();
    else
        buffer.erase(0, next);
    return brokenTag;
}

bool TagLineReader::HandleTag(const wxString& tag,
                              const std::function<void(const wxString&)>& open,
                              const std::function<void(const wxString&)>& close)
{
    bool closing = false, selfContained = false;
    const wxString name = GetTagName(tag, closing, selfContained);
    if (name.empty())
        return false;
    if (!closing)
        open(name);
    if (closing || selfContained)
        close(name);
    return true;
}

void TagLineReader::Refill(wxString& buffer)
{
    if (!buffer.empty() || m_bytePos < m_bytes.size())
        return;
    NextPiece(buffer);
}

size_t TagLineReader::OnSysRead(void* buffer, size_t size)
{
    if (m_bytePos >= m_bytes.size())
    {
        wxString piece;
        if (!NextPiece(piece))
        {
            m_lasterror = m_readError ? wxSTREAM_READ_ERROR : wxSTREAM_EOF;
            return 0;
        }
        const wxScopedCharBuffer utf8 = piece.utf8_str();
        m_bytes.assign(utf8.data(), utf8.length());
        m_bytes += '\n';
        m_bytePos = 0;
    }
    const size_t count = std::min(size, m_bytes.size() - m_bytePos);
    std::memcpy(buffer, m_bytes.data() + m_bytePos, count);
    m_bytePos += count;
    return count;
}
