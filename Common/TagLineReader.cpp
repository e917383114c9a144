#include "TagLineReader.h"

#include "zwxFileCommon.h"

#include <wx/strconv.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <cstring>

TagLineReader::TagLineReader(const wxString& path) : m_reader(path)
{
    if (m_reader.IsOpened())
        m_hasLine = FetchLine();
    else
        m_lasterror = wxSTREAM_READ_ERROR;
    m_text = std::make_unique<wxTextInputStream>(*this, " \t", wxConvUTF8);
}

TagLineReader::~TagLineReader() = default;

bool TagLineReader::IsOpened() const
{
    return m_reader.IsOpened();
}

bool TagLineReader::HadReadError() const
{
    return m_reader.HadReadError();
}

wxTextInputStream& TagLineReader::Stream()
{
    return *m_text;
}

bool TagLineReader::Eof() const
{
    return m_bytePos >= m_bytes.size() && !m_hasLine;
}

bool TagLineReader::FetchLine()
{
    m_pos = 0;
    if (m_reader.ReadLine(m_line))
        return true;
    m_line.clear();
    return false;
}

namespace
{
// A text run between tags is cut at a blank once its piece has this many
// characters, so that long coordinate lists are consumed in small pieces.
constexpr size_t kLongText = 512;

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}
} // namespace

size_t TagLineReader::SkipBlanks(size_t i) const
{
    const size_t n = m_line.length();
    while (i < n && IsBlank(m_line[i]))
        ++i;
    return i;
}

size_t TagLineReader::PieceEnd()
{
    const size_t n = m_line.length();
    size_t i = m_pos;
    while (i < n)
    {
        if (m_inCData || m_inComment)
        {
            const size_t close = m_line.find(m_inCData ? "]]>" : "-->", i);
            if (close == wxString::npos)
                return n;
            m_inCData = m_inComment = false;
            const size_t next = SkipBlanks(close + 3);
            if (next < n && m_line[next] == '<')
                return next;
            i = close + 3;
            continue;
        }
        const wxUniChar c = m_line[i];
        if (m_inTag)
        {
            if (c == '>')
            {
                m_inTag = false;
                const size_t next = SkipBlanks(i + 1);
                if (next < n && m_line[next] == '<')
                    return next;
            }
            ++i;
            continue;
        }
        if (c == '<')
        {
            if (m_line.compare(i, 9, "<![CDATA[") == 0)
            {
                m_inCData = true;
                i += 9;
                continue;
            }
            if (m_line.compare(i, 4, "<!--") == 0)
            {
                m_inComment = true;
                i += 4;
                continue;
            }
            m_inTag = true;
        }
        else if (IsBlank(c) && i - m_pos >= kLongText)
        {
            return SkipBlanks(i);
        }
        ++i;
    }
    return n;
}

bool TagLineReader::NextPiece(wxString& piece)
{
    if (!m_hasLine)
        return false;
    const size_t end = PieceEnd();
    piece = m_line.substr(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos >= m_line.length())
        m_hasLine = FetchLine();
    return true;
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
            m_lasterror = m_reader.HadReadError() ? wxSTREAM_READ_ERROR : wxSTREAM_EOF;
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
