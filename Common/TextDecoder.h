// The one rule by which the program decodes the text it reads (element sets,
// horizon profiles, map lists, the preferences file, the update check's
// answer):
//  - a byte-order mark names the encoding (UTF-8, UTF-16 or UTF-32, either
//    byte order) and is not part of the text;
//  - without one, the text is UTF-8 when all of it is valid UTF-8, else
//    Windows-1252.
// Every byte sequence decodes: an invalid sequence of a Unicode encoding
// becomes U+FFFD (one for each maximal ill-formed part, as the Unicode
// standard recommends), and the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081, U+008D, U+008F, U+0090 and
// U+009D. So decoding always runs to the last byte.
//
// Decoding is incremental: bytes may be handed over in pieces of any size;
// a sequence cut between two pieces is completed by the next one.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class TextDecoder
{
public:
    enum class Encoding
    {
        UTF8,
        UTF16LE,
        UTF16BE,
        UTF32LE,
        UTF32BE,
        Windows1252
    };

    // The encoding a byte-order mark at the start of the bytes names, and the
    // mark's length; 0 when the bytes do not start with one. A start that
    // could still become a longer mark (FF FE 00 with fewer than 4 bytes
    // given) is read as the shorter one.
    static std::size_t FindByteOrderMark(const char* bytes, std::size_t size, Encoding& encoding);

    // The state of UTF-8 reading between bytes.
    struct Utf8State
    {
        std::uint32_t code = 0;
        int needed = 0;        // continuation bytes still expected
        unsigned lower = 0x80; // range of the next continuation byte
        unsigned upper = 0xBF;
    };

    // Checks bytes for valid UTF-8, piece by piece (see IsValid).
    class Utf8Check
    {
    public:
        void Add(const char* bytes, std::size_t size);
        // True when every piece so far is valid UTF-8 and, when `complete`,
        // no sequence is left open at the end.
        bool IsValid(bool complete) const { return m_valid && (!complete || m_state.needed == 0); }

    private:
        bool m_valid = true;
        Utf8State m_state;
    };

    // The length of the longest start of the bytes that is valid UTF-8 made
    // of whole characters: the size itself when all of it is.
    static std::size_t ValidUtf8Length(const char* bytes, std::size_t size);

    explicit TextDecoder(Encoding encoding);

    Encoding GetEncoding() const { return m_encoding; }

    // Appends the characters of the bytes to out; the start of a sequence
    // cut at the end waits for the next call.
    void Decode(const char* bytes, std::size_t size, std::wstring& out);
    // Ends the text: a sequence left open becomes U+FFFD.
    void Finish(std::wstring& out);

    // The whole text of the bytes by the rule above.
    static wxString DecodeText(const char* bytes, std::size_t size);
    static wxString DecodeText(const std::string& bytes) { return DecodeText(bytes.data(), bytes.size()); }

    static constexpr wchar_t Replacement = 0xFFFD;

private:
    void DecodeUtf8(const unsigned char* p, std::size_t size, std::wstring& out);
    void DecodeUnits(const unsigned char* p, std::size_t size, std::wstring& out);
    void PutUnit16(std::uint32_t unit, std::wstring& out);
    void PutUnit32(std::uint32_t unit, std::wstring& out);

    Encoding m_encoding;
    Utf8State m_utf8;
    // UTF-16 and UTF-32: bytes of a unit cut between pieces; a high
    // surrogate waiting for its low one.
    unsigned char m_partial[4] = {0, 0, 0, 0};
    std::size_t m_partialSize = 0;
    std::uint32_t m_high = 0;
};

// Appends the character (any Unicode scalar value) to a wide string, as a
// surrogate pair where wchar_t has 16 bits.
void AppendCodePoint(std::uint32_t code, std::wstring& out);
