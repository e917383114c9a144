#include "WidestTexts.h"

#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace
{
// Characters that the layout shapes one glyph each, moved only by the
// kerning of their neighbours: the alphabetic scripts (Latin, Greek,
// Cyrillic, Armenian, Georgian), CJK ideographs, kana and Hangul syllables,
// and the common punctuation and symbols. Combining marks, scripts that join
// or reorder their letters, controls and format characters are left out.
bool ShapedByPairs(wxUniChar::value_type c)
{
    struct Range
    {
        wxUniChar::value_type first, last;
    };
    static const Range ranges[] = {
        {0x0020, 0x007E}, // Basic Latin
        {0x00A0, 0x00AC}, // Latin-1 (without the soft hyphen) ...
        {0x00AE, 0x02FF}, // ... Latin Extended, IPA, spacing modifier letters
        {0x0370, 0x0482}, // Greek, Cyrillic (without its combining marks) ...
        {0x048A, 0x052F}, // ... and its supplement
        {0x0531, 0x0556}, // Armenian capitals
        {0x0561, 0x0587}, // Armenian small letters
        {0x10A0, 0x10FF}, // Georgian
        {0x1E00, 0x1FFF}, // Latin Extended Additional, Greek Extended
        {0x2010, 0x2027}, // dashes, quotation marks, bullets
        {0x2030, 0x205E}, // per mille, primes, other punctuation
        {0x2070, 0x20CF}, // superscripts, subscripts, currency signs
        {0x2100, 0x2BFF}, // letterlike symbols, number forms, arrows, maths, shapes, signs
        {0x3000, 0x3029}, // CJK punctuation (without its tone marks) ...
        {0x3030, 0x303F}, // ... and the rest of it
        {0x3041, 0x3096}, // Hiragana (without the combining sound marks)
        {0x309B, 0x30FF}, // Katakana
        {0x3400, 0x4DBF}, // CJK ideographs, extension A
        {0x4E00, 0x9FFF}, // CJK ideographs
        {0xAC00, 0xD7A3}, // Hangul syllables
        {0xFF01, 0xFF60}, // full-width forms
        {0xFFE0, 0xFFE6}, // full-width signs
    };
    for (const Range& range : ranges)
    {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

// A text's characters, read in place where the toolkit's strings hold one
// wide character each, through a copy where they do not.
class Characters
{
public:
    explicit Characters(const wxString& text)
    {
#if wxUSE_UNICODE_WCHAR
        m_begin = text.wc_str();
        m_size = text.length();
#else
        m_copy.assign(text.wc_str(), text.wc_str() + text.length());
        m_begin = m_copy.data();
        m_size = m_copy.size();
#endif
    }
    size_t size() const { return m_size; }
    wxUniChar::value_type operator[](size_t i) const { return static_cast<wxUniChar::value_type>(m_begin[i]); }
    bool AllShapedByPairs() const
    {
        return std::all_of(m_begin, m_begin + m_size,
                           [](wchar_t c) { return ShapedByPairs(static_cast<wxUniChar::value_type>(c)); });
    }

private:
    const wchar_t* m_begin = nullptr;
    size_t m_size = 0;
#if !wxUSE_UNICODE_WCHAR
    std::wstring m_copy;
#endif
};
} // namespace

WidestTexts::WidestTexts(wxWindow* window)
    : m_dc(window), m_asciiWidths(kAscii, -1), m_asciiKernings(kAscii * kAscii, INT_MIN)
{
    m_dc.SetFont(window->GetFont());
}

int WidestTexts::Measure(const wxString& text)
{
    if (text.empty())
        return 0;
    wxCoord width = 0;
    m_dc.GetTextExtent(text, &width, nullptr);
    return width;
}

int WidestTexts::MeasureOnce(const wxString& text)
{
    const auto found = m_textWidths.find(text);
    if (found != m_textWidths.end())
        return found->second;
    const int width = Measure(text);
    m_textWidths.emplace(text, width);
    return width;
}

int WidestTexts::MeasureCharWidth(wxUniChar::value_type c)
{
    const auto found = m_charWidths.find(c);
    if (found != m_charWidths.end())
        return found->second;
    const int width = Measure(wxString(wxUniChar(c)));
    if (c < kAscii)
        m_asciiWidths[c] = width;
    else
        m_charWidths.emplace(c, width);
    return width;
}

int WidestTexts::MeasurePairKerning(wxUniChar::value_type a, wxUniChar::value_type b)
{
    const bool ascii = a < kAscii && b < kAscii;
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    const auto found = m_pairKernings.find(key);
    if (found != m_pairKernings.end())
        return found->second;
    wxString pair{wxUniChar(a)};
    pair += wxUniChar(b);
    const int kerning = Measure(pair) - CharWidth(a) - CharWidth(b);
    if (ascii)
        m_asciiKernings[a * kAscii + b] = kerning;
    else
        m_pairKernings.emplace(key, kerning);
    return kerning;
}

bool WidestTexts::Estimate(const wxString& text, int& estimate)
{
    int width = 0;
    const Characters characters(text);
    for (size_t i = 0; i < characters.size(); ++i)
    {
        const wxUniChar::value_type c = characters[i];
        if (!ShapedByPairs(c))
            return false;
        width += CharWidth(c);
        if (i > 0)
            width += PairKerning(characters[i - 1], c);
    }
    estimate = width;
    return true;
}

void WidestTexts::MeasureKerningsOf(const std::vector<wxString>& texts)
{
    // The pairs of neighbours not yet measured, in the texts the estimate
    // serves, each once; at most about a million of them (texts of many
    // scripts may hold far more), the rest measured when they are asked for.
    constexpr size_t kMostPairs = 1 << 20;
    std::vector<std::uint64_t> pairs;
    std::vector<char> pendingAscii(kAscii * kAscii, 0);
    std::unordered_set<std::uint64_t> pending;
    for (const wxString& text : texts)
    {
        if (pairs.size() >= kMostPairs)
            break;
        const Characters characters(text);
        if (!characters.AllShapedByPairs())
            continue;
        for (size_t i = 1; i < characters.size(); ++i)
        {
            const wxUniChar::value_type a = characters[i - 1], b = characters[i];
            const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
            if (a < kAscii && b < kAscii)
            {
                const size_t at = a * kAscii + b;
                if (m_asciiKernings[at] == INT_MIN && !pendingAscii[at])
                {
                    pendingAscii[at] = 1;
                    pairs.push_back(key);
                }
            }
            else if (m_pairKernings.count(key) == 0 && pending.insert(key).second)
                pairs.push_back(key);
        }
    }

    // Laid out a few thousand at a time, each pair followed by a space (no
    // ligature or kerning joins it to the next): in the layout the first
    // letter of a pair advances by its width and the pair's kerning, which
    // is what measuring the pair whole gives, in one layout for many pairs
    // instead of one each.
    constexpr size_t kPairsALayout = 2000;
    wxArrayInt ends;
    for (size_t from = 0; from < pairs.size(); from += kPairsALayout)
    {
        const size_t to = std::min(pairs.size(), from + kPairsALayout);
        wxString line;
        line.reserve(3 * (to - from));
        for (size_t i = from; i < to; ++i)
        {
            line += wxUniChar(static_cast<wxUniChar::value_type>(pairs[i] >> 32));
            line += wxUniChar(static_cast<wxUniChar::value_type>(pairs[i] & 0xFFFFFFFFu));
            line += ' ';
        }
        ends.clear();
        if (!m_dc.GetPartialTextExtents(line, ends) || ends.size() != line.length())
            return; // each pair is measured whole when it is asked for
        for (size_t i = from; i < to; ++i)
        {
            const size_t at = 3 * (i - from);
            const auto a = static_cast<wxUniChar::value_type>(pairs[i] >> 32);
            const auto b = static_cast<wxUniChar::value_type>(pairs[i] & 0xFFFFFFFFu);
            const int advance = ends[at] - (at > 0 ? ends[at - 1] : 0);
            const int kerning = advance - CharWidth(a);
            if (a < kAscii && b < kAscii)
                m_asciiKernings[a * kAscii + b] = kerning;
            else
                m_pairKernings.emplace(pairs[i], kerning);
        }
    }
}

wxString WidestTexts::Among(const std::vector<wxString>& texts)
{
    MeasureKerningsOf(texts);
    const size_t count = texts.size();
    constexpr int kWhole = INT_MIN; // a text the estimate does not serve
    std::vector<int> estimates(count, kWhole);
    std::vector<int> ligatureLetters(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (Estimate(texts[i], estimates[i]))
            ligatureLetters[i] = static_cast<int>(texts[i].Freq('f'));
        else
            estimates[i] = kWhole;
    }

    // What an estimate may be off by: a margin, and a pixel more for each f
    // (ff, fi, fl, ffi and ffl are ligatures in many fonts), as much again
    // for each pixel of the margin. The margin starts at none: a layout that
    // rounds each glyph's advance to whole pixels, as the toolkit's does,
    // comes out exactly as wide as its characters and pairs do. Where a text
    // measured whole lies further from its estimate, the layout rounds or
    // shapes otherwise than the estimate assumes, and the search runs again
    // with a wider margin.
    constexpr size_t kLeastMeasured = 8; // the estimates' check, where there are as many
    std::vector<int> most(count);
    std::vector<size_t> candidates;
    for (int margin = 0;; margin = margin == 0 ? 1 : 2 * margin)
    {
        const auto allowance = [&](size_t i) { return margin + std::max(margin, 1) * ligatureLetters[i]; };
        // Each text's widest possible width, and no text among the widest
        // narrower than the floor.
        int floor = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const bool whole = estimates[i] == kWhole;
            most[i] = whole ? MeasureOnce(texts[i]) : estimates[i] + allowance(i);
            floor = std::max(floor, whole ? most[i] : estimates[i] - allowance(i));
        }
        candidates.clear();
        for (size_t i = 0; i < count; ++i)
        {
            if (most[i] >= floor)
                candidates.push_back(i);
        }
        // Measured from the widest possible down, the first of equals first,
        // until no text left can be wider than the widest measured, nor as
        // wide and before it (and at least a few, each checked against its
        // estimate).
        std::sort(candidates.begin(), candidates.end(),
                  [&](size_t a, size_t b) { return most[a] != most[b] ? most[a] > most[b] : a < b; });
        int widest = -1;
        size_t widestIndex = count;
        size_t measured = 0;
        bool withinAllowance = true;
        for (size_t i : candidates)
        {
            const bool beyond = most[i] < widest || (most[i] == widest && i > widestIndex);
            if (beyond && measured >= kLeastMeasured)
                break;
            const int width = MeasureOnce(texts[i]);
            ++measured;
            if (estimates[i] != kWhole && std::abs(width - estimates[i]) > allowance(i))
                withinAllowance = false;
            if (width > widest || (width == widest && i < widestIndex))
            {
                widest = width;
                widestIndex = i;
            }
        }
        if (withinAllowance || measured == count)
            return widestIndex < count ? texts[widestIndex] : wxString();
    }
}
