// Trimming, token parsing and the line-based tag scanner of zwxFileCommon.h.
#include "zwxFileCommon.h"

#include <wx/stream.h>
#include <wx/txtstrm.h>

#include <climits>
#include <clocale>
#include <cwchar>
#include <locale.h>

namespace
{
// The "C" locale, so that numbers read alike whatever the user's locale.
locale_t CLocale()
{
    // Made on the first call and kept for the life of the program; nothing frees it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// After a number: what follows it loses its first character (the separator)
// when asked, and the text empties when fewer than two characters follow.
void TakeRest(wxString& text, size_t used, bool dropSeparator)
{
    // With 2 characters used, "12,5" leaves "5", or ",5" when the separator is kept, while "12,"
    // and "12" both leave nothing.
    if (text.length() - used < 2)
        text.clear();
    else
        text.erase(0, dropSeparator ? used + 1 : used);
}

int HexDigit(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c.GetValue() - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c.GetValue() - 'A') + 10;
    // Any other character counts as 0 without a report, so ParseHexByte reads "G1" as 1.
    return 0;
}
} // namespace

void TrimLeftChars(wxString& text, const wxString& set)
{
    if (text.empty() || set.empty())
        return;
    const size_t first = text.find_first_not_of(set);
    if (first == wxString::npos)
        text.clear();
    else if (first > 0)
        text.erase(0, first);
}

void TrimRightChars(wxString& text, const wxString& set)
{
    if (text.empty() || set.empty())
        return;
    const size_t last = text.find_last_not_of(set);
    if (last == wxString::npos)
        text.clear();
    else
        text.erase(last + 1);
}

// Takes a decimal integer off the front together with the one character after it: "12,34" gives 12
// and leaves "34". Without digits the result is 0 and a character is dropped all the same, so
// repeated calls still use up the text.
int ParseIntToken(wxString& text)
{
    TrimLeftChars(text, wxS(" \t"));
    // The pointer looks into the text, so the trimming comes before it, and nothing may be erased
    // until the used length has been worked out.
    const wchar_t* start = text.wc_str();
    wchar_t* end = nullptr;
    long value = wcstol_l(start, &end, 10, CLocale());
    // A long may be wider than an int, so a huge number is held at the int limits; its digits are
    // consumed all the same.
    if (value > INT_MAX)
        value = INT_MAX;
    else if (value < INT_MIN)
        value = INT_MIN;
    TakeRest(text, static_cast<size_t>(end - start), true);
    return static_cast<int>(value);
}

double ParseDoubleToken(wxString& text, bool dropSeparator)
{
    double value = 0;
    ParseDoubleToken(text, dropSeparator, value);
    return value;
}

// False means that no number stood at the front. The value is then 0, and with dropSeparator the
// text has still lost its first character.
bool ParseDoubleToken(wxString& text, bool dropSeparator, double& value)
{
    TrimLeftChars(text, wxS(" \t"));
    const wchar_t* start = text.wc_str();
    wchar_t* end = nullptr;
    value = wcstod_l(start, &end, CLocale());
    const bool read = end != start;
    TakeRest(text, static_cast<size_t>(end - start), dropSeparator);
    return read;
}

// "FF80" gives 16 * 15 + 15 = 255 and leaves "80". With fewer than two characters the result is 0
// and the text keeps what it has, so a caller's loop must not wait for it to become empty.
int ParseHexByte(wxString& text)
{
    TrimLeftChars(text, wxS(" \t"));
    if (text.length() < 2)
        return 0;
    const int value = 16 * HexDigit(text[0]) + HexDigit(text[1]);
    text.erase(0, 2);
    return value;
}

// Takes one field and its separator off the front. A separator inside quotes is plain text:
// "a,b",c split at commas gives a,b and leaves c. An unclosed quote runs to the end of the text.
// An empty result can mean an empty field or no text left.
wxString NextToken(wxString& text, wxUniChar separator)
{
    wxString field;
    bool inQuote = false;
    bool previousInQuote = false;
    wxUniChar previous = ' ';
    bool finished = false;
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && !finished)
    {
        const wxUniChar c = text[i++];
        if (c == '"')
        {
            inQuote = !inQuote;
            if (!previousInQuote && previous == '"')
                field += '"'; // a quoted part has just closed: "" stands for "
            // previousInQuote still holds the state before this quote, which tells a closing quote
            // from an opening one, so it is updated only afterwards.
            if (separator == '"' && previousInQuote)
                finished = true;
            previous = '"';
            previousInQuote = inQuote;
        }
        else if (c == separator && !inQuote)
        {
            finished = true;
        }
        else
        {
            field += c;
            previous = c;
            previousInQuote = inQuote;
        }
    }
    text.erase(0, i);
    return field;
}

void StripTags(wxString& text)
{
    if (text.find('<') == wxString::npos)
        return;
    wxString result;
    size_t pos = 0;
    const size_t n = text.length();
    while (pos < n)
    {
        const size_t open = text.find('<', pos);
        if (open == wxString::npos)
        {
            result += text.substr(pos);
            break;
        }
        result += text.substr(pos, open - pos);
        // The search starts at the "<", so a ">" standing in plain text before it is kept.
        const size_t close = text.find('>', open);
        if (close == wxString::npos)
            break; // an unclosed "<" drops the rest
        pos = close + 1;
    }
    text = result;
}

// Leading blanks are removed even when the result is false; ReadNextTag needs that to see a line
// of blanks as empty and read on.
bool ExtractTag(wxString& buffer, wxString& tag)
{
    tag.clear();
    buffer.Trim(false);
    if (!buffer.StartsWith(wxS("<")))
        return false;
    const size_t close = buffer.find('>');
    if (close == wxString::npos)
        return false;
    tag = buffer.substr(0, close + 1);
    buffer.erase(0, close + 1);
    return true;
}

wxString GetTagName(wxString tag, bool& closing, bool& selfContained)
{
    closing = false;
    selfContained = false;
    wxString name;
    if (!tag.StartsWith(wxS("<")))
    {
        selfContained = true;
        return name;
    }
    wxString inner = tag.substr(1);
    inner.Trim(false);
    const size_t end = inner.find_first_of(wxS(" >"));
    name = end == wxString::npos ? inner : inner.substr(0, end);
    if (name.StartsWith(wxS("/")))
    {
        closing = true;
        name.erase(0, 1);
    }
    else
    {
        // The last character but one is the one before the ">", provided that nothing follows the
        // tag.
        const size_t n = inner.length();
        const bool hasBeforeLast = n >= 2;
        const wxUniChar beforeLast = hasBeforeLast ? inner[n - 2] : wxUniChar(' ');
        selfContained = (name.StartsWith(wxS("?")) && hasBeforeLast && beforeLast == '?')
                        || (hasBeforeLast && beforeLast == '/') || name.StartsWith(wxS("!"));
    }
    return name.Lower();
}

// A failed stream counts as ended, otherwise the reading loops below might not stop.
bool TextStreamAtEnd(const wxTextInputStream& stream)
{
    const wxInputStream& in = stream.GetInputStream();
    return in.Eof() || !in.IsOk();
}

// atEnd speaks of the stream, not of the buffer: the last line may still hold several tags, so
// callers go on for as long as the result is true.
bool ReadNextTag(wxString& buffer, wxString& tag, wxTextInputStream& stream, bool& atEnd)
{
    atEnd = TextStreamAtEnd(stream);
    tag.clear();
    for (;;)
    {
        if (ExtractTag(buffer, tag))
            return true;
        if (!buffer.empty())
            return false; // text stands before the next tag
        if (atEnd)
            return false;
        do
        {
            buffer = stream.ReadLine();
            atEnd = TextStreamAtEnd(stream);
        } while (buffer.empty() && !atEnd);
        if (buffer.empty())
            return false;
    }
}

// Returns whether the stream has ended, not whether a line was found: true may come with a filled
// buffer, which still has to be used.
bool ReadNonEmptyLine(wxString& buffer, wxTextInputStream& stream)
{
    bool atEnd = TextStreamAtEnd(stream);
    for (;;)
    {
        buffer.Trim(false);
        if (!buffer.empty() || atEnd)
            return atEnd;
        buffer = stream.ReadLine();
        atEnd = TextStreamAtEnd(stream);
    }
}

// Afterwards the buffer begins with the text, or is empty when it was not found; the result tells
// only whether the stream has ended. The text must lie within one line.
bool SkipToText(wxString& buffer, wxTextInputStream& stream, wxString text)
{
    bool atEnd = TextStreamAtEnd(stream);
    for (;;)
    {
        const size_t found = buffer.find(text);
        if (found != wxString::npos)
        {
            buffer.erase(0, found);
            return atEnd;
        }
        buffer.clear();
        if (atEnd)
            return atEnd;
        buffer = stream.ReadLine();
        atEnd = TextStreamAtEnd(stream);
    }
}
