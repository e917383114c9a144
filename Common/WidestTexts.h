// Finds, among many texts, the one that comes out widest in a window's font
// without measuring each of them whole, which costs the text layout's full
// shaping every time (some microseconds a text: a column of 50,000 cells
// would take a large part of a second).
//
// Each text's width is first estimated from the widths of its characters
// and the kerning between each pair of neighbours, each distinct character
// measured once and the distinct pairs read off one layout of them all. For
// the characters of the alphabetic scripts, CJK ideographs and syllables and
// the common symbols, the layout shapes a text glyph by glyph with pair
// kerning, so the estimate is the text's width where the layout rounds each
// advance to whole pixels (the toolkit's does), and within a pixel or two
// where it does not or joins ligatures such as "ffi". Every text holding
// other characters (combining marks, scripts that join or reorder their
// letters, controls) is measured whole. The others are measured whole from
// the widest estimate down, until none left could come out wider than the
// widest measured (at least a few, each checking its estimate). Where a
// text measured whole lies further from its estimate than allowed (at
// first a pixel for each f), the allowance is widened and the search
// repeated, until it holds or every text has been measured.
//
//   const wxString widest = WidestTexts(list).Among(texts);
#pragma once

#include <wx/dcclient.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

class wxWindow;

class WidestTexts
{
public:
    // Measures in the window's font, as the window's own drawing does.
    explicit WidestTexts(wxWindow* window);

    // The text that measures widest (the first of several as wide); empty
    // when there are no texts.
    wxString Among(const std::vector<wxString>& texts);

    // The width of the text measured whole, in pixels.
    int Measure(const wxString& text);

private:
    // The estimated width of the text; false (estimate untouched) when the
    // text holds a character the estimate does not serve.
    bool Estimate(const wxString& text, int& estimate);
    // Measure, once for each distinct text.
    int MeasureOnce(const wxString& text);
    // A character's width and a pair's kerning, those of ASCII straight from
    // their tables once known, the others measured once.
    int CharWidth(wxUniChar::value_type c)
    {
        return c < kAscii && m_asciiWidths[c] >= 0 ? m_asciiWidths[c] : MeasureCharWidth(c);
    }
    int PairKerning(wxUniChar::value_type a, wxUniChar::value_type b)
    {
        const int known = a < kAscii && b < kAscii ? m_asciiKernings[a * kAscii + b] : INT_MIN;
        return known != INT_MIN ? known : MeasurePairKerning(a, b);
    }
    int MeasureCharWidth(wxUniChar::value_type c);
    int MeasurePairKerning(wxUniChar::value_type a, wxUniChar::value_type b);
    // Measures the kerning of every pair of neighbours in the texts that is
    // not known yet, many pairs in one layout.
    void MeasureKerningsOf(const std::vector<wxString>& texts);

    static constexpr wxUniChar::value_type kAscii = 128;

    wxClientDC m_dc;
    // Widths of characters and kernings of pairs measured so far: those of
    // ASCII by code (-1 / INT_MIN: not yet), the others by hash.
    std::vector<int> m_asciiWidths;
    std::vector<int> m_asciiKernings;
    std::unordered_map<wxUniChar::value_type, int> m_charWidths;
    std::unordered_map<std::uint64_t, int> m_pairKernings;
    // Texts measured whole, so that a text repeated in many rows is
    // measured once.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_textWidths;
};
