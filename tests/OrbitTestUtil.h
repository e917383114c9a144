// Element sets and small helpers shared by the orbit tests.
#pragma once

#include "Norad.h"
#include "TLEData.h"

#include <wx/string.h>

#include <clocale>
#include <string>

namespace orbittest
{
// The test sets of Spacetrack Report No. 3 (1980).
inline TLEData ReportSgp4Set()
{
    TLEData set;
    set.name = "SGP4 TEST";
    set.line1 = "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87";
    set.line2 = "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058";
    return set;
}

inline TLEData ReportSdp4Set()
{
    TLEData set;
    set.name = "SDP4 TEST";
    set.line1 = "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13";
    set.line2 = "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13";
    return set;
}

// The check digit an element line needs, computed by hand: digits count
// their value, '-' counts 1, everything else 0.
inline wxString WithCheckDigit(const wxString& line69)
{
    int sum = 0;
    for (size_t i = 0; i < 68 && i < line69.length(); ++i)
    {
        const wxUniChar c = line69[i];
        if (c >= '0' && c <= '9')
            sum += static_cast<int>(c.GetValue() - '0');
        else if (c == '-')
            ++sum;
    }
    return line69.Left(68) + wxString(wxUniChar('0' + sum % 10));
}

// A set made from two lines whose check digits are put right.
inline TLEData MakeSet(const wxString& name, const wxString& line1,
                       const wxString& line2)
{
    TLEData set;
    set.name = name;
    set.line1 = WithCheckDigit(line1);
    set.line2 = WithCheckDigit(line2);
    return set;
}

// Replaces columns [first, first + text length) (1-based) of a line.
inline wxString WithColumns(wxString line, size_t first, const wxString& text)
{
    line.replace(first - 1, text.length(), text);
    return line;
}

// Sets the C library's locale for the lifetime of the object; Ok() is false
// when the locale is not installed.
class ScopedCLocale
{
public:
    explicit ScopedCLocale(const char* name)
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};
} // namespace orbittest
