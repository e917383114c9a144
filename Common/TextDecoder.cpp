/*
 * Turns bytes in UTF-8, UTF-16, UTF-32 or Windows-1252 into wide strings, with damaged input
 * replaced by Replacement rather than reported. Decode may be called for one chunk after another:
 * an unfinished UTF-8 sequence, a high surrogate or the odd bytes of a unit stay in the decoder
 * until the next call, and Finish settles what is left after the last. Decode does not look for a
 * byte order mark, so the caller finds it with FindByteOrderMark and skips it. The UTF-8 checks
 * and the UTF-8 decoding share one state machine, Step, so they agree on what is well formed.
 * DecodeText runs the whole sequence for a text held in memory.
 */
#include "TextDecoder.h"

#include <cstring>

namespace
{
// Windows-1252 0x80 to 0x9F; the five bytes the code page leaves undefined
// stand for the C1 control of the same number.
const wchar_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte given to Step is used up by every result but Retry, after which the caller must hand in
// the same byte again.
enum class Utf8Step
{
    More,     // the sequence goes on
    Complete, // a character is complete
    Invalid,  // the byte is no part of a character
    Retry     // the sequence broke off before this byte, which starts anew
};

// One byte of UTF-8 (the decoder of the WHATWG Encoding Standard: overlong
// forms, surrogates and values above U+10FFFF are refused at the first byte
// that shows them).
Utf8Step Step(TextDecoder::Utf8State& s, unsigned b)
{
    // The code is gathered in the state, six bits per following byte. For E2 82 AC it goes 0x2,
    // 0x82, 0x20AC, and the last byte gives Complete. The caller reads s.code only then.
    if (s.needed == 0)
    {
        if (b < 0x80)
        {
            s.code = b;
            return Utf8Step::Complete;
        }
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF)
        {
            s.needed = 1;
            s.code = b & 0x1F;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            // The first following byte gets a narrower range. After E0, anything below A0 would
            // encode a value under 0x800 (overlong); after ED, anything above 9F would be a
            // surrogate.
            if (b == 0xE0)
                s.lower = 0xA0;
            else if (b == 0xED)
                s.upper = 0x9F;
            s.needed = 2;
            s.code = b & 0x0F;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            // After F0, a byte below 90 would give a value under 0x10000 (overlong); after F4, one
            // above 8F would pass U+10FFFF.
            if (b == 0xF0)
                s.lower = 0x90;
            else if (b == 0xF4)
                s.upper = 0x8F;
            s.needed = 3;
            s.code = b & 0x07;
        }
        else
        {
            return Utf8Step::Invalid;
        }
        return Utf8Step::More;
    }
    if (b < s.lower || b > s.upper)
    {
        // With the state cleared, the byte is judged as a start next time, so the same byte cannot
        // give Retry twice and a caller's loop moves on.
        s = TextDecoder::Utf8State();
        return Utf8Step::Retry;
    }
    // The narrowed range holds for the first following byte only; later ones, and the next
    // character, need the full range again.
    s.lower = 0x80;
    s.upper = 0xBF;
    s.code = (s.code << 6) | (b & 0x3F);
    return --s.needed == 0 ? Utf8Step::Complete : Utf8Step::More;
}

// Reads one unit at p, which must hold 2 bytes for UTF-16 or 4 for UTF-32. The default case serves
// UTF32BE. The top byte is cast before its shift because 0x80 or more would otherwise reach the
// sign bit of an int.
std::uint32_t Assemble(const unsigned char* p, TextDecoder::Encoding encoding)
{
    switch (encoding)
    {
    case TextDecoder::Encoding::UTF16LE:
        return p[0] | (p[1] << 8);
    case TextDecoder::Encoding::UTF16BE:
        return (p[0] << 8) | p[1];
    case TextDecoder::Encoding::UTF32LE:
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    default:
        return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }
}
} // namespace

void AppendCodePoint(std::uint32_t code, std::wstring& out)
{
    // Where wchar_t has 16 bits, a code above U+FFFF becomes a surrogate pair: 0x1F600 less
    // 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
    if (sizeof(wchar_t) == 2 && code >= 0x10000)
    {
        code -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        return;
    }
    out.push_back(static_cast<wchar_t>(code));
}

// Returns the length of the mark, or 0 with encoding left as the caller set it.
std::size_t TextDecoder::FindByteOrderMark(const char* bytes, std::size_t size, Encoding& encoding)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    {
        encoding = Encoding::UTF8;
        return 3;
    }
    // Must be tested before UTF-16LE, whose mark FF FE is the beginning of this one.
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
    {
        encoding = Encoding::UTF32LE;
        return 4;
    }
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
    {
        encoding = Encoding::UTF32BE;
        return 4;
    }
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
    {
        encoding = Encoding::UTF16LE;
        return 2;
    }
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
    {
        encoding = Encoding::UTF16BE;
        return 2;
    }
    return 0;
}

// May be fed a text in pieces, as m_state carries a split character over. Once a byte is refused,
// the verdict stays and further bytes are ignored.
void TextDecoder::Utf8Check::Add(const char* bytes, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < size && m_valid)
    {
        // The shortcuts apply only between characters; inside a sequence an ASCII byte is an error
        // that Step has to see.
        if (m_state.needed == 0)
        {
            // Runs of ASCII eight bytes at a time: a large file is checked
            // as fast as it is read.
            if (i + 8 <= size)
            {
                std::uint64_t eight = 0;
                // memcpy allows any alignment. The mask tests the top bit of each byte, so byte
                // order does not matter.
                std::memcpy(&eight, p + i, sizeof eight);
                if ((eight & 0x8080808080808080ull) == 0)
                {
                    i += 8;
                    continue;
                }
            }
            if (p[i] < 0x80)
            {
                ++i;
                continue;
            }
        }
        const Utf8Step step = Step(m_state, p[i]);
        m_valid = step != Utf8Step::Invalid && step != Utf8Step::Retry;
        ++i;
    }
}

// Length of the longest prefix made of whole, valid characters. A sequence cut off by the end is
// not counted: 61 E2 82 gives 1.
std::size_t TextDecoder::ValidUtf8Length(const char* bytes, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    Utf8State state;
    std::size_t i = 0;
    std::size_t whole = 0; // the end of the last whole character
    while (i < size)
    {
        if (state.needed == 0 && i + 8 <= size)
        {
            // Runs of ASCII eight bytes at a time.
            std::uint64_t eight = 0;
            std::memcpy(&eight, p + i, sizeof eight);
            if ((eight & 0x8080808080808080ull) == 0)
            {
                i += 8;
                whole = i;
                continue;
            }
        }
        const Utf8Step step = Step(state, p[i]);
        if (step == Utf8Step::Invalid || step == Utf8Step::Retry)
            break;
        ++i;
        if (step == Utf8Step::Complete)
            whole = i;
    }
    return whole;
}

TextDecoder::TextDecoder(Encoding encoding) : m_encoding(encoding) {}

void TextDecoder::Decode(const char* bytes, std::size_t size, std::wstring& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    switch (m_encoding)
    {
    case Encoding::UTF8:
        DecodeUtf8(p, size, out);
        break;
    case Encoding::Windows1252:
        out.reserve(out.size() + size);
        for (std::size_t i = 0; i < size; ++i)
        {
            const unsigned b = p[i];
            out.push_back(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : static_cast<wchar_t>(b));
        }
        break;
    default:
        DecodeUnits(p, size, out);
        break;
    }
}

// A broken sequence gives one Replacement and the byte that broke it is kept: E2 82 41 becomes
// Replacement and "A".
void TextDecoder::DecodeUtf8(const unsigned char* p, std::size_t size, std::wstring& out)
{
    out.reserve(out.size() + size);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned b = p[i];
        if (m_utf8.needed == 0 && b < 0x80)
        {
            out.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        switch (Step(m_utf8, b))
        {
        case Utf8Step::Complete:
            AppendCodePoint(m_utf8.code, out);
            ++i;
            break;
        case Utf8Step::More:
            ++i;
            break;
        case Utf8Step::Invalid:
            out.push_back(Replacement);
            ++i;
            break;
        case Utf8Step::Retry: // the byte is read again as a start
            out.push_back(Replacement);
            break;
        }
    }
}

void TextDecoder::DecodeUnits(const unsigned char* p, std::size_t size, std::wstring& out)
{
    const bool wide = m_encoding == Encoding::UTF32LE || m_encoding == Encoding::UTF32BE;
    const std::size_t unit = wide ? 4 : 2;
    const auto put = [&](const unsigned char* u) {
        const std::uint32_t value = Assemble(u, m_encoding);
        if (wide)
            PutUnit32(value, out);
        else
            PutUnit16(value, out);
    };
    std::size_t i = 0;
    // Bytes left by the previous call come first. In UTF-16LE, 41 00 42 gives "A" and keeps 42; a
    // next chunk starting with 00 completes "B".
    if (m_partialSize > 0)
    {
        while (m_partialSize < unit && i < size)
            m_partial[m_partialSize++] = p[i++];
        // Still too short for a unit: the bytes wait for the next call or for Finish.
        if (m_partialSize < unit)
            return;
        put(m_partial);
        m_partialSize = 0;
    }
    for (; i + unit <= size; i += unit)
        put(p + i);
    // Fewer bytes than one unit remain, and m_partial is empty here, so they fit.
    while (i < size)
        m_partial[m_partialSize++] = p[i++];
}

void TextDecoder::PutUnit16(std::uint32_t unit, std::wstring& out)
{
    // Zero means that no high surrogate is waiting. D83D followed by DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (m_high != 0)
    {
        const std::uint32_t high = m_high;
        m_high = 0;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
        {
            AppendCodePoint(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        // The current unit is not used up by this; it goes on to the tests below and may itself be
        // a new high surrogate.
        out.push_back(Replacement); // a high surrogate without its low one
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
        m_high = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        out.push_back(Replacement); // a low surrogate on its own
    else
        out.push_back(static_cast<wchar_t>(unit));
}

// UTF-32 has no surrogate pairs, so a surrogate value is as invalid as one beyond U+10FFFF.
void TextDecoder::PutUnit32(std::uint32_t unit, std::wstring& out)
{
    if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
        out.push_back(Replacement);
    else
        AppendCodePoint(unit, out);
}

// To be called once after the last Decode. Each kind of leftover gives its own Replacement, so
// UTF-16 ending in a high surrogate plus one odd byte gives two. The state is cleared as well, so
// that a following text starts afresh.
void TextDecoder::Finish(std::wstring& out)
{
    if (m_utf8.needed != 0)
        out.push_back(Replacement);
    m_utf8 = Utf8State();
    if (m_high != 0)
        out.push_back(Replacement);
    m_high = 0;
    if (m_partialSize != 0)
        out.push_back(Replacement);
    m_partialSize = 0;
}

wxString TextDecoder::DecodeText(const char* bytes, std::size_t size)
{
    Encoding encoding = Encoding::UTF8;
    const std::size_t mark = FindByteOrderMark(bytes, size, encoding);
    // Without a mark the choice is between UTF-8 and Windows-1252 for the text as a whole: a
    // single E9 followed by a blank makes all of it Windows-1252.
    if (mark == 0)
    {
        Utf8Check check;
        check.Add(bytes, size);
        encoding = check.IsValid(true) ? Encoding::UTF8 : Encoding::Windows1252;
    }
    TextDecoder decoder(encoding);
    std::wstring out;
    decoder.Decode(bytes + mark, size - mark, out);
    decoder.Finish(out);
    return wxString(out.data(), out.size());
}
