// The one decoding rule of every text the program reads.
#include "TextDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Put before ill-formed bytes to hold the decoder to UTF-8. Without the mark, one bad byte would
// turn the whole text into Windows-1252 and no U+FFFD would appear.
const std::string Bom8 = "\xEF\xBB\xBF";

std::string Utf8Of(const wxString& text)
{
    return text.utf8_string();
}

// The characters as code points, for readable failures.
std::u32string CodePoints(const wxString& text)
{
    std::u32string out;
    for (wxUniChar c : text)
        out.push_back(static_cast<char32_t>(c.GetValue()));
    return out;
}

// One row holds the input bytes and the code points they must give; both the whole-text test and
// the test in pieces run through the same rows.
struct Case
{
    const char* what;
    // A std::string and not a char pointer, because several rows contain NUL bytes.
    std::string bytes;
    std::u32string text;
};

constexpr char32_t R = 0xFFFD;

// Rows with NUL bytes pass their length, as the constructor would otherwise stop at the first NUL.
// Literals such as "\x98" "A" are split because a hex escape would take the A as another digit.
// Bom8 must stay defined above this table, since objects in one file are initialised in order. As
// for the count of U+FFFD: F0 9F 98 is a proper beginning of a character and gives one, while in
// E0 80 AF the 80 may not follow E0, so each byte gives its own.
const Case Cases[] = {
    // Ill-formed UTF-8 after a byte-order mark: one U+FFFD for each maximal
    // part of an ill-formed sequence. The first row is Table 3-8 of the
    // Unicode Standard (chapter 3, "U+FFFD Substitution of Maximal Subparts").
    {"Unicode table 3-8", Bom8 + "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     {'a', R, R, R, 'b', R, 'c', R, R, 'd'}},
    {"overlong two bytes", Bom8 + "\xC0\xAF", {R, R}},
    {"overlong three bytes", Bom8 + "\xE0\x80\xAF", {R, R, R}},
    {"encoded surrogate", Bom8 + "\xED\xA0\x80", {R, R, R}},
    {"above U+10FFFF", Bom8 + "\xF4\x90\x80\x80", {R, R, R, R}},
    {"F5 and FF", Bom8 + "\xF5x\xFF", {R, 'x', R}},
    {"cut at the end", Bom8 + "ok\xE2\x82", {'o', 'k', R}},
    {"cut before a letter", Bom8 + "\xF0\x9F\x98" "A", {R, 'A'}},
    {"valid four bytes", Bom8 + "\xF0\x9F\x98\x80", {0x1F600}},
    {"noncharacters are characters", Bom8 + "\xEF\xBF\xBE\xEF\xBF\xBF", {0xFFFE, 0xFFFF}},
    {"a NUL is a character", Bom8 + std::string("a\0b", 3), {'a', 0, 'b'}},
    // No byte-order mark: UTF-8 only when all of it is valid.
    {"valid UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC", {'Z', 0xFC, 'r', 'i', 'c', 'h', ' ', 0x20AC}},
    {"one bad byte makes it Windows-1252", "\xC3\xBC \xFC", {0xC3, 0xBC, ' ', 0xFC}},
    {"cut UTF-8 at the end is Windows-1252", "a\xE2\x82", {'a', 0xE2, 0x201A}},
    {"Windows-1252 0x80 to 0x9F", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98"
                                  "\x99\x9A\x9B\x9C\x9E\x9F",
     {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
      0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178}},
    {"the five undefined Windows-1252 bytes", "\x81\x8D\x8F\x90\x9D", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {"empty", "", {}},
    // UTF-16 and UTF-32 by their byte-order marks.
    {"UTF-16LE", std::string("\xFF\xFE" "A\0\xAC\x20", 6), {'A', 0x20AC}},
    {"UTF-16BE surrogate pair", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), {0x1F600}},
    {"UTF-16LE lone high surrogate", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), {R, 'A'}},
    {"UTF-16LE high surrogate at the end", std::string("\xFF\xFE" "A\0\x3D\xD8", 6), {'A', R}},
    {"UTF-16LE two low surrogates", std::string("\xFF\xFE\x00\xDC\x01\xDC", 6), {R, R}},
    {"UTF-16LE two high surrogates then a low one", std::string("\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE", 8),
     {R, 0x1F600}},
    {"UTF-16LE odd last byte", std::string("\xFF\xFE" "A\0B", 5), {'A', R}},
    {"UTF-32LE", std::string("\xFF\xFE\0\0\x00\xF6\x01\x00", 8), {0x1F600}},
    {"UTF-32BE", std::string("\0\0\xFE\xFF\0\0\0A", 8), {'A'}},
    {"UTF-32LE above U+10FFFF", std::string("\xFF\xFE\0\0\x00\x00\x11\x00", 8), {R}},
    {"UTF-32LE surrogate", std::string("\xFF\xFE\0\0\x00\xD8\x00\x00", 8), {R}},
    {"UTF-32LE cut unit", std::string("\xFF\xFE\0\0" "A\0\0\0B\0", 10), {'A', R}},
    {"only a UTF-8 byte-order mark", Bom8, {}},
};

// Decodes in pieces of the given size, as the file reader does.
wxString DecodeInPieces(const std::string& bytes, std::size_t piece)
{
    TextDecoder::Encoding encoding = TextDecoder::Encoding::UTF8;
    std::size_t mark = TextDecoder::FindByteOrderMark(bytes.data(), bytes.size(), encoding);
    // Without a mark the bytes are gone through twice: the encoding depends on the whole input, so
    // decoding cannot start before the last byte is checked.
    if (mark == 0)
    {
        TextDecoder::Utf8Check check;
        // The last piece is cut to what is left: 7 bytes in pieces of 3 are added as 3, 3 and 1.
        for (std::size_t i = 0; i < bytes.size(); i += piece)
            check.Add(bytes.data() + i, std::min(piece, bytes.size() - i));
        // With true the input counts as finished, so "a\xE2\x82" is not valid UTF-8 and is read as
        // Windows-1252.
        encoding = check.IsValid(true) ? TextDecoder::Encoding::UTF8 : TextDecoder::Encoding::Windows1252;
    }
    TextDecoder decoder(encoding);
    std::wstring out;
    // Starts behind the mark, which is not part of the text. One decoder serves the whole loop, as
    // it has to carry a character begun in one piece into the next.
    for (std::size_t i = mark; i < bytes.size(); i += piece)
        decoder.Decode(bytes.data() + i, std::min(piece, bytes.size() - i), out);
    // Decode cannot know that no more bytes will come. Only here can a character left incomplete,
    // as in "ok\xE2\x82", become its U+FFFD.
    decoder.Finish(out);
    // The length is passed so that a NUL inside the text does not end it.
    return wxString(out.data(), out.size());
}
} // namespace

TEST(TextDecoder, DecodesEveryByteSequence)
{
    for (const Case& c : Cases)
        EXPECT_EQ(CodePoints(TextDecoder::DecodeText(c.bytes)), c.text) << c.what;
}

TEST(TextDecoder, PiecesOfAnySizeDecodeAsTheWhole)
{
    // Pieces of 1 split every sequence of several bytes. The larger sizes move the cuts: after the
    // three-byte mark, pieces of 3 divide a four-byte character into 3 and 1, and pieces of 5 cut
    // a four-byte UTF-32 unit after its first byte.
    for (const Case& c : Cases)
        for (std::size_t piece : {1u, 2u, 3u, 5u})
            EXPECT_EQ(CodePoints(DecodeInPieces(c.bytes, piece)), c.text) << c.what << ", pieces of " << piece;
}

TEST(TextDecoder, ByteOrderMarks)
{
    // FF FE begins the marks of both UTF-16LE and UTF-32LE, so the longer one has to be tried
    // first: FF FE 00 00 is UTF-32LE with length 4, but with only one zero byte behind it the mark
    // is UTF-16LE with length 2.
    const struct
    {
        std::string bytes;
        std::size_t length;
        TextDecoder::Encoding encoding;
    } cases[] = {
        {Bom8 + "x", 3, TextDecoder::Encoding::UTF8},
        {std::string("\xFF\xFE" "x\0", 4), 2, TextDecoder::Encoding::UTF16LE},
        {std::string("\xFE\xFF\0x", 4), 2, TextDecoder::Encoding::UTF16BE},
        {std::string("\xFF\xFE\0\0", 4), 4, TextDecoder::Encoding::UTF32LE},
        {std::string("\0\0\xFE\xFF", 4), 4, TextDecoder::Encoding::UTF32BE},
        {std::string("\xFF\xFE\0", 3), 2, TextDecoder::Encoding::UTF16LE},
    };
    for (const auto& c : cases)
    {
        // None of the rows expects this value, so the check below fails if the call does not set
        // the encoding.
        TextDecoder::Encoding encoding = TextDecoder::Encoding::Windows1252;
        EXPECT_EQ(TextDecoder::FindByteOrderMark(c.bytes.data(), c.bytes.size(), encoding), c.length);
        EXPECT_EQ(encoding, c.encoding);
    }
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Windows1252;
    // Two of the three bytes of the UTF-8 mark are no mark. One variable goes through all three
    // calls, and the check after the loop shows that a result of 0 leaves it unchanged.
    for (const std::string& none : {std::string("\xEF\xBB"), std::string("ab"), std::string()})
        EXPECT_EQ(TextDecoder::FindByteOrderMark(none.data(), none.size(), encoding), 0u);
    EXPECT_EQ(encoding, TextDecoder::Encoding::Windows1252);
}

TEST(TextDecoder, ValidUtf8LengthEndsBeforeTheFirstBrokenCharacter)
{
    // The length counts bytes, not characters: characters of 1, 2, 3 and 4 bytes give 10. It ends
    // before the character that is broken, not at the byte that breaks it, so E2 82 followed by
    // ASCII gives 0 and not 2. Several rows put eight or more ASCII bytes first, so the break
    // comes after a full run of eight.
    const struct
    {
        const char* what;
        std::string bytes;
        std::size_t length;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII beyond a run of eight", "abcdefghijk", 11},
        {"whole characters of each length", "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", 10},
        {"a sequence cut at the end", "abcdefgh\xE2\x82", 8},
        {"a byte that starts nothing after eight ASCII", "abcdefgh\xFCxyz", 8},
        {"a continuation byte alone", "ab\x80", 2},
        {"an overlong form", "a\xC0\xAF", 1},
        {"a surrogate", "a\xED\xA0\x80", 1},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", 1},
        {"a sequence broken by ASCII", "\xE2\x82" "abcdefghij", 0},
        {"a NUL is a character", std::string("a\0b", 3), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoder::ValidUtf8Length(c.bytes.data(), c.bytes.size()), c.length) << c.what;
}

TEST(TextDecoder, Utf8CheckSeesACutSequenceOnlyAtTheEnd)
{
    TextDecoder::Utf8Check check;
    check.Add("a\xE2\x82", 3);
    // E2 82 may still become a character, so with more input to come the text is valid; as the end
    // of the input it is not.
    EXPECT_TRUE(check.IsValid(false));
    EXPECT_FALSE(check.IsValid(true));
    // AC completes the euro sign begun in the previous call, so the check has to remember the open
    // sequence between calls.
    check.Add("\xAC", 1);
    EXPECT_TRUE(check.IsValid(true));
    check.Add("\x80", 1);
    // A continuation byte with no sequence open cannot be mended by later bytes, so the answer is
    // no even when more may follow.
    EXPECT_FALSE(check.IsValid(false));
    EXPECT_EQ(Utf8Of(TextDecoder::DecodeText("\xE2\x82\xAC")), "\xE2\x82\xAC");
}
