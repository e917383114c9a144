// Trimming, token parsing and tag scanning of the shared text helpers.
#include "zwxFileCommon.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

#include <climits>
#include <clocale>
#include <string>

namespace
{
// Gives UTF-8 text, so that results compare directly with the narrow literals in the case tables.
std::string S(const wxString& s)
{
    return s.utf8_string();
}

// Switches the C library to a comma-decimal locale for one scope.
class CommaLocale
{
public:
    // A null locale only asks for the current name and changes nothing. The name is copied into a
    // std::string at once, because the next setlocale call may overwrite the buffer it points to.
    CommaLocale() : m_old(std::setlocale(LC_ALL, nullptr))
    {
        // When the locale is not installed, setlocale returns null and leaves the old one in
        // force, so a test must ask Ok() before it relies on the comma.
        m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // The locale is process-wide; restoring it in the destructor also covers an early return, such
    // as a skipped test.
    ~CommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};
} // namespace

// Each function works on its own end until it meets a character outside the set, so inner ones
// stay: "_-Name-_" keeps its tail when trimmed on the left. An empty set removes nothing, not even
// blanks, and text made only of set characters ends up empty.
TEST(TrimChars, RemovesOnlyCharactersOfTheSetAtTheirEnd)
{
    struct Case
    {
        const char* text;
        const char* set;
        const char* left;
        const char* right;
    } cases[] = {
        {",, x", "\t ,", "x", ",, x"},
        {"x ,,", "\t ,", "x ,,", "x"},
        {"  a b  ", "", "  a b  ", "  a b  "},
        {"", " ", "", ""},
        {" \t ", " \t", "", ""},
        {"_-Name-_", "_-", "Name-_", "_-Name"},
    };
    for (const Case& c : cases)
    {
        // The functions change their argument in place, so each gets its own copy.
        wxString left = c.text, right = c.text;
        TrimLeftChars(left, c.set);
        TrimRightChars(right, c.set);
        EXPECT_EQ(S(left), c.left) << "[" << c.text << "]";
        EXPECT_EQ(S(right), c.right) << "[" << c.text << "]";
    }
}

// Leading blanks and a sign are read, then the digits, and then exactly one character is dropped,
// whatever it is. So "12  34" leaves " 34", and "12.5,3" gives 12 and leaves "5,3". Without a
// number the value is 0 and the one character still goes: "x1" leaves "1". That way repeated calls
// make progress on bad input. Values out of range stop at INT_MIN or INT_MAX, and their digits are
// all consumed.
TEST(ParseIntToken, TakesTheNumberAndOneSeparator)
{
    struct Case
    {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        {"12", 12, ""},
        {"12,34", 12, "34"},
        {"12  34", 12, " 34"},
        {"x1", 0, "1"},
        {"x", 0, ""},
        {"", 0, ""},
        {"\t -7;8", -7, "8"},
        {"+5 6", 5, "6"},
        {"12,", 12, ""},
        {"99999999999,1", INT_MAX, "1"},
        {"-99999999999999999999999,1", INT_MIN, "1"},
        {"2147483647,", INT_MAX, ""},
        {"-2147483648 z", INT_MIN, "z"},
        {"12.5,3", 12, "5,3"},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        EXPECT_EQ(ParseIntToken(text), c.value) << "[" << c.text << "]";
        EXPECT_EQ(S(text), c.rest) << "[" << c.text << "]";
    }
}

// Each call leaves the text at the next field; the blank before 20 survives the first call and is
// skipped by the second.
TEST(ParseIntToken, ParsesSuccessiveFieldsOfALine)
{
    wxString line = "10, 20,30";
    EXPECT_EQ(ParseIntToken(line), 10);
    EXPECT_EQ(ParseIntToken(line), 20);
    EXPECT_EQ(ParseIntToken(line), 30);
    EXPECT_TRUE(line.empty());
}

// With drop set, one character after the number goes, as in ParseIntToken. Without it the rest
// stays, except that a single remaining character is removed as well: "5.5x" leaves nothing while
// "5.5xy" leaves "xy". Text without a number gives 0, so the value alone can't tell a real zero
// from bad input.
TEST(ParseDoubleToken, TakesTheNumberAndOptionallyTheSeparator)
{
    struct Case
    {
        const char* text;
        bool drop;
        double value;
        const char* rest;
    } cases[] = {
        {"-33.86, 151.2, Sydney", false, -33.86, ", 151.2, Sydney"},
        {"-33.86, 151.2, Sydney", true, -33.86, " 151.2, Sydney"},
        {"5.5x", false, 5.5, ""},
        {"5.5x", true, 5.5, ""},
        {"5.5xy", false, 5.5, "xy"},
        {"5.5xy", true, 5.5, "y"},
        {"1e3,2", true, 1000.0, "2"},
        {"  +.25\t7", true, 0.25, "7"},
        {"abc", true, 0.0, "bc"},
        {"ab", false, 0.0, "ab"},
        {"a", true, 0.0, ""},
        {"3,5", true, 3.0, "5"},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        EXPECT_DOUBLE_EQ(ParseDoubleToken(text, c.drop), c.value) << "[" << c.text << "]";
        EXPECT_EQ(S(text), c.rest) << "[" << c.text << "] drop " << c.drop;
    }
}

TEST(ParseDoubleToken, ReadsADecimalPointUnderACommaDecimalLocale)
{
    // Must exist before the first parse, and lives until the test ends.
    CommaLocale comma;
    if (!comma.Ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    wxString text = "151.2093,-33.8688";
    // A parser that followed the C locale would stop at the point here and return 151.
    EXPECT_DOUBLE_EQ(ParseDoubleToken(text, true), 151.2093);
    EXPECT_DOUBLE_EQ(ParseDoubleToken(text, true), -33.8688);
    EXPECT_TRUE(text.empty());
    // The comma is a separator here, never a decimal point.
    wxString comma3 = "3,5 x";
    // The same parser would read "3,5" as 3.5 and swallow the separator.
    EXPECT_DOUBLE_EQ(ParseDoubleToken(comma3, true), 3.0);
    EXPECT_EQ(S(comma3), "5 x");
    wxString integer = "-1234567,8";
    EXPECT_EQ(ParseIntToken(integer), -1234567);
    EXPECT_EQ(S(integer), "8");
}

TEST(ParseHexByte, ReadsTwoDigitsAtATime)
{
    wxString colour = "ff0000ff";
    // Eight digits are used up by four calls, two at a time from the left: ff, 00, 00, ff.
    EXPECT_EQ(ParseHexByte(colour), 255);
    EXPECT_EQ(ParseHexByte(colour), 0);
    EXPECT_EQ(ParseHexByte(colour), 0);
    EXPECT_EQ(ParseHexByte(colour), 255);
    EXPECT_TRUE(colour.empty());

    // Leading blanks are skipped, and either case of letter is accepted. With fewer than two
    // characters the value is 0 and the text stays, so a loop must not wait for it to become
    // empty. A character that is no hex digit counts as 0 but is still consumed: "1g" gives 1 × 16
    // + 0 = 16, and "-1" gives 0 × 16 + 1 = 1, not a negative number.
    struct Case
    {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        {"f", 0, "f"},
        {"  7f80", 127, "80"},
        {"A0", 160, ""},
        {"Cd", 205, ""},
        {"1g", 16, ""},
        {"-1", 1, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        EXPECT_EQ(ParseHexByte(text), c.value) << "[" << c.text << "]";
        EXPECT_EQ(S(text), c.rest) << "[" << c.text << "]";
    }
}

// A field that starts with a quote runs to its closing quote, so the comma in "Sydney, NSW" does
// not split it, and a doubled quote inside stands for one. A quote that never closes takes the
// whole rest. Blanks around unquoted fields are kept. After a closing quote only the separator
// itself is consumed: with '"' as separator, the ">" after "x1" stays in the rest.
TEST(NextToken, SplitsQuotedFields)
{
    struct Case
    {
        const char* text;
        char separator;
        const char* field;
        const char* rest;
    } cases[] = {
        {"\"Sydney, NSW\",AU", ',', "Sydney, NSW", "AU"},
        {"a,b", ',', "a", "b"},
        {",b", ',', "", "b"},
        {"no separator", ',', "no separator", ""},
        {"\"say \"\"hi\"\"\",x", ',', "say \"hi\"", "x"},
        {"\"open, never closed", ',', "open, never closed", ""},
        {" a , b", ',', " a ", " b"},
        {"\"x1\">rest", '"', "x1", ">rest"},
        {"\"\",z", ',', "", "z"},
        {"a\tb", '\t', "a", "b"},
        {"", ',', "", ""},
    };
    for (const Case& c : cases)
    {
        wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(S(NextToken(text, c.separator)), c.field) << "[" << c.text << "]";
        EXPECT_EQ(S(text), c.rest) << "[" << c.text << "]";
    }
}

// Text from an unclosed "<" onwards is lost, so "a<b>c<d" keeps only "ac". A ">" without a "<"
// before it is plain text, and entities such as "&amp;" are not decoded.
TEST(StripTags, RemovesTagsAndDropsAnUnclosedRest)
{
    struct Case
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"a<b>c<d", "ac"},
        {"<name>Sydney &amp; co</name>", "Sydney &amp; co"},
        {"  plain  ", "  plain  "},
        {"<a><b></b></a>", ""},
        {"x>y", "x>y"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        StripTags(text);
        EXPECT_EQ(S(text), c.result) << "[" << c.text << "]";
    }
}

// Blanks at the front are removed from the buffer even when no tag is taken. An incomplete tag
// stays there, so a caller can add more text and try again.
TEST(ExtractTag, TakesOnlyACompleteTagAtTheFront)
{
    struct Case
    {
        const char* buffer;
        bool taken;
        const char* tag;
        const char* rest;
    } cases[] = {
        {"  <name>ISS</name>", true, "<name>", "ISS</name>"},
        {"text<tag>", false, "", "text<tag>"},
        {"\t<open attr=\"1\"", false, "", "<open attr=\"1\""},
        {"   ", false, "", ""},
        {"<a/><b>", true, "<a/>", "<b>"},
    };
    for (const Case& c : cases)
    {
        wxString buffer = c.buffer;
        // Starts with old text to prove that a failed call empties the tag.
        wxString tag = "old";
        EXPECT_EQ(ExtractTag(buffer, tag), c.taken) << "[" << c.buffer << "]";
        EXPECT_EQ(S(tag), c.tag) << "[" << c.buffer << "]";
        EXPECT_EQ(S(buffer), c.rest) << "[" << c.buffer << "]";
    }
}

// Names come back in lower case, so callers compare with "placemark" whatever the document wrote.
// The name ends at a blank or ">", which is why "<br/>" is called "br/" while "<styleUrl />" is
// plain "styleurl". A declaration counts as self-contained only with its closing "?", and text
// that is no tag has an empty name but counts as self-contained.
TEST(GetTagName, NamesTagsAndTellsTheirKind)
{
    struct Case
    {
        const char* tag;
        const char* name;
        bool closing;
        bool selfContained;
    } cases[] = {
        {"<Placemark id=\"p1\">", "placemark", false, false},
        {"</Placemark>", "placemark", true, false},
        {"</Name>", "name", true, false},
        {"<styleUrl />", "styleurl", false, true},
        {"<br/>", "br/", false, true},
        {"<!-- comment -->", "!--", false, true},
        {"<?xml version=\"1.0\"?>", "?xml", false, true},
        {"<?xml version=\"1.0\">", "?xml", false, false},
        {"< gpx>", "gpx", false, false},
        {"<", "", false, false},
        {"<a", "a", false, false},
        {"plain text", "", false, true},
    };
    for (const Case& c : cases)
    {
        // Both flags start as the opposite of what is expected, so a function that forgets to set
        // one fails.
        bool closing = !c.closing, selfContained = !c.selfContained;
        EXPECT_EQ(S(GetTagName(c.tag, closing, selfContained)), c.name) << c.tag;
        EXPECT_EQ(closing, c.closing) << c.tag;
        EXPECT_EQ(selfContained, c.selfContained) << c.tag;
    }
}

TEST(ReadNextTag, ReadsTagsAndTextAcrossLines)
{
    wxStringInputStream in("<gpx>\n\n   \n  <wpt lat=\"1\">\n<name>Home</name>\n</wpt>");
    wxTextInputStream text(in);
    wxString buffer, tag;
    // Starts true, so the first call has to reset it.
    bool atEnd = true;
    ASSERT_TRUE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_EQ(S(tag), "<gpx>");
    EXPECT_FALSE(atEnd);
    ASSERT_TRUE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_EQ(S(tag), "<wpt lat=\"1\">");
    ASSERT_TRUE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_EQ(S(tag), "<name>");
    // False here does not mean the end: the buffer begins with text, which the call keeps for the
    // caller. Until the caller removes it, no further tag can be reached.
    EXPECT_FALSE(ReadNextTag(buffer, tag, text, atEnd)) << "element content comes first";
    EXPECT_EQ(S(buffer), "Home</name>");
    EXPECT_TRUE(tag.empty());
    // Drops the four letters of "Home", so that the closing tag stands at the front.
    buffer = buffer.Mid(4);
    ASSERT_TRUE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_EQ(S(tag), "</name>");
    ASSERT_TRUE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_EQ(S(tag), "</wpt>");
    // The end is reported together with the last tag, so a loop must handle the tag before it
    // stops on atEnd.
    EXPECT_TRUE(atEnd) << "the last line has been read";
    EXPECT_FALSE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_TRUE(buffer.empty());
}

TEST(ReadNextTag, AtTheEndOfAnEmptyStreamFindsNothing)
{
    wxStringInputStream in("");
    wxTextInputStream text(in);
    wxString buffer, tag;
    // Starts false, so the call itself must report the end.
    bool atEnd = false;
    EXPECT_FALSE(ReadNextTag(buffer, tag, text, atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_TRUE(buffer.empty());
}

TEST(ReadNonEmptyLine, SkipsBlankLinesAndReportsTheEnd)
{
    wxStringInputStream in("\n  \n\t first\nsecond");
    wxTextInputStream text(in);
    wxString buffer;
    // The result tells whether the stream has ended, not whether a line was found. Blank lines are
    // passed over, and the line is trimmed at the front.
    EXPECT_FALSE(ReadNonEmptyLine(buffer, text));
    EXPECT_EQ(S(buffer), "first");
    buffer = "  kept";
    EXPECT_FALSE(ReadNonEmptyLine(buffer, text));
    EXPECT_EQ(S(buffer), "kept") << "text already held is only trimmed";
    buffer.clear();
    // "second" has no line break after it, so reading it reaches the end: the result is true
    // although the buffer holds a line. Only an empty buffer means that nothing was left.
    EXPECT_TRUE(ReadNonEmptyLine(buffer, text)) << "the last line ends the stream";
    EXPECT_EQ(S(buffer), "second");
    buffer.clear();
    EXPECT_TRUE(ReadNonEmptyLine(buffer, text));
    EXPECT_TRUE(buffer.empty());
}

TEST(SkipToText, LeavesTheBufferAtTheTextOrEmpty)
{
    wxStringInputStream in("one\ntwo <coordinates>1,2</coordinates>\nthree");
    wxTextInputStream text(in);
    wxString buffer = "zero";
    // The old buffer, whole lines without the text, and the part before it on its own line are all
    // thrown away.
    EXPECT_FALSE(SkipToText(buffer, text, "<coordinates>"));
    EXPECT_EQ(S(buffer), "<coordinates>1,2</coordinates>");
    EXPECT_FALSE(SkipToText(buffer, text, "</coordinates>"));
    EXPECT_EQ(S(buffer), "</coordinates>") << "found in the buffer without reading";
    // True again reports the end of the stream, not failure. Whether the text was found shows in
    // the buffer, which is empty only in the last case below.
    EXPECT_TRUE(SkipToText(buffer, text, "three"));
    EXPECT_EQ(S(buffer), "three") << "found on the last line";
    EXPECT_TRUE(SkipToText(buffer, text, "never"));
    EXPECT_TRUE(buffer.empty());
}

TEST(SkipToText, IsCaseSensitive)
{
    wxStringInputStream in("<Coordinates>\n<coordinates>");
    wxTextInputStream text(in);
    wxString buffer;
    // The result is not checked, because the match on the last line already makes it report the
    // end; the buffer shows that the capitalised tag was passed over.
    SkipToText(buffer, text, "<coordinates>");
    EXPECT_EQ(S(buffer), "<coordinates>");
}
