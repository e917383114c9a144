// Line-by-line text file reading by the program's decoding rule
// (TextFileReader.h), and the toolkit's fallback encoding.
#include "TextFileReader.h"

#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Bytes read and decoded at a time.
constexpr std::size_t kBlockBytes = 64 * 1024;
// A file without a byte-order mark is kept in memory while it is checked for
// valid UTF-8 up to this size; a larger valid file is read a second time.
constexpr std::size_t kAheadBytes = 4 * 1024 * 1024;

// Position of the first carriage return or line feed at or after from, or
// npos (a plain loop: find_first_of searches its set once per character).
std::size_t FindLineBreak(const std::wstring& chars, std::size_t from)
{
    const wchar_t* const begin = chars.data();
    const wchar_t* const end = begin + chars.size();
    for (const wchar_t* c = begin + std::min(from, chars.size()); c != end; ++c)
    {
        if (*c == L'\n' || *c == L'\r')
            return static_cast<std::size_t>(c - begin);
    }
    return std::wstring::npos;
}

// The characters of the line that the bytes read so far end in, counted as
// UTF-8 (every byte but a continuation byte starts a character), until a
// line is longer than a line may be. As long as the bytes are valid UTF-8
// the count is exact; as Windows-1252 every byte is a character, so a line
// found too long here is too long in either encoding.
class LineRun
{
public:
    // Follows the bytes until a line gets too long; returns how many of them
    // it took (all of them unless that happened).
    std::size_t Add(const char* bytes, std::size_t size)
    {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        // The high bit of each zero byte of the word; bits above the first
        // zero byte may be set too, the lowest set bit is always exact.
        const auto zeros = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        std::size_t chars = m_chars;
        std::size_t i = 0;
        while (i < size && chars <= TextFileReader::MaxLineLength)
        {
            // Eight bytes at a time while they cannot take the line past the
            // bound: each but a continuation byte (10xxxxxx) starts a
            // character, and a line break starts a new line.
            while (size - i >= 8 && chars + 8 <= TextFileReader::MaxLineLength)
            {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                const std::uint64_t breaks = zeros(word ^ (ones * '\n')) | zeros(word ^ (ones * '\r'));
                if (breaks != 0)
                {
                    // The bytes up to and with the first line break (the
                    // low bytes of the word come first).
                    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are read little-endian");
                    i += static_cast<std::size_t>(__builtin_ctzll(breaks)) / 8 + 1;
                    chars = 0;
                    continue;
                }
                const std::uint64_t continuations = word & ~(word << 1) & highs;
                chars += 8 - static_cast<std::size_t>(__builtin_popcountll(continuations));
                i += 8;
            }
            if (i == size)
                break;
            const unsigned char b = static_cast<unsigned char>(bytes[i++]);
            chars = (b == '\n' || b == '\r') ? 0 : chars + ((b & 0xC0) != 0x80);
        }
        m_chars = chars;
        return i;
    }
    bool TooLong() const { return m_chars > TextFileReader::MaxLineLength; }

private:
    std::size_t m_chars = 0;
};
} // namespace

void SetTextEncodingFallback()
{
    wxConvAuto::SetFallbackEncoding(wxFONTENCODING_CP1252);
}

// The rest of the decoded text as UTF-8 bytes, for a wxTextInputStream.
class TextFileReader::Utf8Source : public wxInputStream
{
public:
    explicit Utf8Source(TextFileReader& reader) : m_reader(reader) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        if (m_pos >= m_bytes.size())
        {
            wxChar c = 0;
            if (!m_reader.ReadChar(c))
            {
                m_lasterror = m_reader.HadReadError() ? wxSTREAM_READ_ERROR : wxSTREAM_EOF;
                return 0;
            }
            // Everything decoded so far goes at once.
            wxString text(wxUniChar(c), 1);
            text.append(m_reader.m_chars.data() + m_reader.m_pos,
                        m_reader.m_chars.size() - m_reader.m_pos);
            m_reader.m_pos = m_reader.m_chars.size();
            const wxScopedCharBuffer utf8 = text.utf8_str();
            m_bytes.assign(utf8.data(), utf8.length());
            m_pos = 0;
        }
        const size_t count = std::min(size, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.data() + m_pos, count);
        m_pos += count;
        return count;
    }

private:
    TextFileReader& m_reader;
    std::string m_bytes;
    size_t m_pos = 0;
};

TextFileReader::TextFileReader(const wxString& path, std::uint64_t mostBytes)
{
    Open(path, mostBytes);
}

TextFileReader::~TextFileReader() = default;

void TextFileReader::Open(const wxString& path, std::uint64_t mostBytes)
{
    // Only a regular file: a folder, a device or a FIFO is refused (the
    // caller reports it in its own words).
    m_file = std::make_unique<wxFFile>();
    if (!RegularFile::Open(path, *m_file))
    {
        m_file.reset();
        return;
    }
    wxFileOffset length = 0;
    {
        wxLogNull quiet;
        length = m_file->Length();
    }
    m_size = length > 0 ? std::min(static_cast<std::uint64_t>(length), mostBytes) : 0;
    m_fileEnded = false;
    m_finished = false;
}

void TextFileReader::ChooseEncoding(bool forLines)
{
    // A small file is read in one go, without a block's worth of buffer.
    ReadBlock(m_ahead, kBlockBytes);
    TextDecoder::Encoding encoding = TextDecoder::Encoding::UTF8;
    const std::size_t mark = TextDecoder::FindByteOrderMark(m_ahead.data(), m_ahead.size(), encoding);
    if (mark > 0)
    {
        m_ahead.erase(0, mark);
    }
    else
    {
        // UTF-8 only when all of the file is: read on until a byte shows
        // that it is not, or the file ends. Read line by line, the text ends
        // at a line too long for ReadLine: what lies beyond is never read.
        TextDecoder::Utf8Check check;
        LineRun run;
        const auto add = [&](const char* bytes, std::size_t size) {
            check.Add(bytes, forLines ? run.Add(bytes, size) : size);
        };
        const auto readOn = [&] { return check.IsValid(false) && !run.TooLong() && !m_fileEnded; };
        add(m_ahead.data(), m_ahead.size());
        while (readOn() && m_ahead.size() < kAheadBytes)
        {
            const std::size_t from = m_ahead.size();
            ReadBlock(m_ahead, kBlockBytes);
            add(m_ahead.data() + from, m_ahead.size() - from);
        }
        if (readOn())
        {
            // Too large to keep: check the rest, then come back.
            std::string block;
            while (readOn())
            {
                block.clear();
                ReadBlock(block, kBlockBytes);
                add(block.data(), block.size());
            }
            if (!m_error)
            {
                m_fileEnded = false;
                wxLogNull quiet;
                m_read = m_ahead.size();
                if (!m_file->Seek(static_cast<wxFileOffset>(m_read)))
                {
                    m_error = true;
                    m_fileEnded = true;
                }
            }
        }
        encoding = check.IsValid(m_fileEnded) ? TextDecoder::Encoding::UTF8
                                              : TextDecoder::Encoding::Windows1252;
    }
    m_decoder = std::make_unique<TextDecoder>(encoding);
}

bool TextFileReader::IsOpened() const
{
    return m_file != nullptr;
}

TextDecoder::Encoding TextFileReader::GetEncoding()
{
    if (m_file && !m_decoder)
        ChooseEncoding(false);
    return m_decoder ? m_decoder->GetEncoding() : TextDecoder::Encoding::UTF8;
}

void TextFileReader::ReadBlock(std::string& bytes, std::size_t size)
{
    if (m_fileEnded)
        return;
    // Never past the size the file had when it was opened. A file whose
    // size was 0 is asked for one byte all the same, to tell one that cannot
    // be read (a file of the kernel's, such as /proc/self/mem, has no size);
    // a byte that comes is not used.
    const bool probe = m_size == 0;
    size = probe ? 1 : static_cast<std::size_t>(std::min<std::uint64_t>(size, m_size - m_read));
    const std::size_t from = bytes.size();
    bytes.resize(from + size);
    std::size_t got = 0;
    {
        wxLogNull quiet; // read errors are the caller's to report
        got = m_file->Read(&bytes[from], size);
    }
    bytes.resize(from + (probe ? 0 : got));
    m_read += probe ? 0 : got;
    if (got < size)
    {
        m_fileEnded = true;
        m_error = m_file->Error();
    }
    else if (probe || m_read == m_size)
    {
        m_fileEnded = true;
    }
}

bool TextFileReader::Fill()
{
    const std::size_t before = m_chars.size();
    while (m_chars.size() == before && !m_finished)
    {
        if (!m_ahead.empty())
        {
            m_decoder->Decode(m_ahead.data(), m_ahead.size(), m_chars);
            std::string().swap(m_ahead);
            continue;
        }
        if (m_fileEnded)
        {
            // A read error cuts the text: what was cut is not completed.
            if (!m_error)
                m_decoder->Finish(m_chars);
            m_finished = true;
            break;
        }
        std::string block;
        ReadBlock(block, kBlockBytes);
        m_decoder->Decode(block.data(), block.size(), m_chars);
    }
    return m_chars.size() > before;
}

bool TextFileReader::Refill()
{
    if (m_file && !m_decoder)
        ChooseEncoding(false);
    if (!m_decoder)
        return false;
    m_chars.clear();
    m_pos = 0;
    return Fill();
}

bool TextFileReader::ReadLine(wxString& line)
{
    line.clear();
    if (m_file && !m_decoder)
        ChooseEncoding(true);
    if (!m_decoder || m_lineEnded)
        return false;
    std::size_t scan = m_pos;
    for (;;)
    {
        const std::size_t brk = FindLineBreak(m_chars, scan);
        if (brk != std::wstring::npos)
        {
            if (brk - m_pos > MaxLineLength)
                return RefuseLongLine();
            // A carriage return at the end of what is decoded may be followed
            // by a line feed in the next block.
            if (m_chars[brk] == '\r' && brk + 1 == m_chars.size() && !m_finished)
            {
                m_chars.erase(0, m_pos);
                scan = brk - m_pos;
                m_pos = 0;
                Fill();
                continue;
            }
            line.assign(m_chars.data() + m_pos, brk - m_pos);
            m_pos = brk + 1;
            if (m_chars[brk] == '\r' && m_pos < m_chars.size() && m_chars[m_pos] == '\n')
                ++m_pos;
            return true;
        }
        m_chars.erase(0, m_pos);
        m_pos = 0;
        scan = m_chars.size();
        // The line is refused as soon as it is too long, not once it ends.
        if (scan > MaxLineLength)
            return RefuseLongLine();
        // Room for one more block (a block decodes to at most as many
        // characters as it has bytes). Doubled as the string would double it,
        // but the last step takes just what the longest line needs: never
        // less than twice the room before, or the string doubles it anyway.
        if (m_chars.capacity() < scan + kBlockBytes)
        {
            const std::size_t most = MaxLineLength + 2 * kBlockBytes;
            const std::size_t doubled = std::max(2 * m_chars.capacity(), scan + kBlockBytes);
            m_chars.reserve(2 * doubled > most ? most : doubled);
        }
        if (!Fill())
            break;
    }
    // The last line counts without a line break; an empty rest after the
    // last line break is no line. A line cut by a read error is dropped.
    m_lineEnded = true;
    if (m_error || m_pos >= m_chars.size())
        return false;
    line.assign(m_chars.data() + m_pos, m_chars.size() - m_pos);
    m_pos = m_chars.size();
    return true;
}

bool TextFileReader::RefuseLongLine()
{
    m_error = true;
    m_lineTooLong = true;
    m_lineEnded = true;
    m_fileEnded = true;
    m_finished = true;
    std::wstring().swap(m_chars);
    std::string().swap(m_ahead);
    m_pos = 0;
    return false;
}

bool TextFileReader::HadReadError() const
{
    return m_error;
}

bool TextFileReader::LineTooLong() const
{
    return m_lineTooLong;
}

wxTextInputStream& TextFileReader::Stream()
{
    if (!m_text)
    {
        m_source = std::make_unique<Utf8Source>(*this);
        m_text = std::make_unique<wxTextInputStream>(*m_source, " \t", wxConvUTF8);
    }
    return *m_text;
}
