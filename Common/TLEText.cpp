// An element-set text held as UTF-8 (TLEText.h).
#include "TLEText.h"

#include <algorithm>

namespace
{
// A byte that continues a character begun before it.
bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool IsAscii(const char* bytes, size_t size)
{
    return std::all_of(bytes, bytes + size, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The characters of UTF-8 bytes; those of ASCII, as names and element lines
// nearly always are, are their bytes and are taken without decoding.
wxString FromUTF8Bytes(const char* bytes, size_t size)
{
    if (!IsAscii(bytes, size))
        return wxString::FromUTF8(bytes, size);
    const std::wstring text(bytes, bytes + size);
    return wxString(text.data(), text.size());
}
} // namespace

bool TLEText::StartsWithAscii(size_t count) const
{
    return IsAscii(m_utf8.data(), std::min(count, m_utf8.size()));
}

TLEText::operator wxString() const
{
    return FromUTF8Bytes(m_utf8.data(), m_utf8.size());
}

size_t TLEText::length() const
{
    size_t characters = 0;
    for (char byte : m_utf8)
        characters += IsContinuation(byte) ? 0 : 1;
    return characters;
}

size_t TLEText::ByteAfter(size_t from, size_t count) const
{
    size_t at = from;
    for (; count > 0 && at < m_utf8.size(); --count)
    {
        ++at;
        while (at < m_utf8.size() && IsContinuation(m_utf8[at]))
            ++at;
    }
    return at;
}

wxString TLEText::Mid(size_t first, size_t count) const
{
    const size_t begin = ByteAfter(0, first);
    const size_t end = count == wxString::npos ? m_utf8.size() : ByteAfter(begin, count);
    return FromUTF8Bytes(m_utf8.data() + begin, end - begin);
}

bool TLEText::Contains(const wxString& part) const
{
    // Whole characters match whole characters: UTF-8 never holds one
    // character's bytes inside another's.
    return m_utf8.find(part.utf8_string()) != std::string::npos;
}
