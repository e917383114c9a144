/*
 * Turns numbers and text from data into strings that can be shown or written to a report. The
 * functions keep no state and return new strings, so they can be called in any order.
 * ReplaceControlChars and EscapeMarkup share one test, IsReportable, and so replace the same
 * characters.
 */
#include "ReportText.h"

#include <charconv>
#include <cmath>

wxString FormatFixed(double value, int width, int decimals)
{
    // The largest double has 309 digits before the point, so with sign and point 89 decimals
    // always fit. If the result does not fit, to_chars reports an error and the text becomes
    // blanks alone.
    char buffer[400];
    wxString text;
    if (std::isfinite(value))
    {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, decimals < 0 ? 0 : decimals);
        text = wxString::FromAscii(buffer, result.ec == std::errc() ? result.ptr - buffer : 0);
    }
    else
    {
        text = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    // FormatFixed(3.14159, 8, 2) has the 4 characters "3.14" and gets 4 blanks in front. A text
    // longer than width is kept whole.
    if (static_cast<int>(text.length()) < width)
        text.Prepend(wxString(' ', width - text.length()));
    return text;
}

namespace
{
bool IsReportable(wxUniChar::value_type c)
{
    return !(c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c == 0xFFFE ||
             c == 0xFFFF || c > 0x10FFFF);
}
} // namespace

wxString ReplaceControlChars(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar ch : text)
        out += IsReportable(ch.GetValue()) ? ch : wxUniChar(0xFFFD);
    return out;
}

wxString EscapeMarkup(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar ch : text)
    {
        if (!IsReportable(ch.GetValue()))
        {
            out += wxUniChar(0xFFFD);
            continue;
        }
        // Each input character is handled once, so the "&" of an entity just written is not
        // escaped again.
        switch (ch.GetValue())
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

wxArrayString SplitRowFields(const wxString& text)
{
    wxArrayString fields;
    wxString field;
    for (wxUniChar ch : text)
    {
        if (ch == '\t')
        {
            fields.Add(field);
            field.clear();
        }
        else
        {
            field += ch;
        }
    }
    // "a\t\tb\t" gives "a", "" and "b": empty pieces before a tab count.
    if (!field.empty())
        fields.Add(field);
    return fields;
}

wxString ShownText(const wxString& text)
{
    return text.length() <= MaxShownChars ? text : text.Left(MaxShownChars);
}
