// Sorting a list of records by one of their texts with letter case ignored,
// in the order of wxString::CmpNoCase (each character lower-cased, then
// compared by its value): stable, so records with equal texts keep their
// order. The first characters of each text (up to kCaseBlindKeyChars) are
// folded to lower case once, not at every comparison; texts whose keys are
// equal are compared on from there, so a list of very long texts is sorted
// without a second copy of them all. textOf gives a record's text as a
// wxString or a reference to one; startOf, where given, gives its first
// kCaseBlindKeyChars characters (all of a shorter text), for records whose
// whole text costs more to make than its start.
//
//   SortCaseBlind(list, [](const CityPoint& place) -> const wxString& { return place.city; });
#pragma once

#include <wx/string.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

constexpr size_t kCaseBlindKeyChars = 256;

template <class List, class TextOf, class StartOf> void SortCaseBlind(List& list, TextOf textOf, StartOf startOf)
{
    struct Entry
    {
        std::wstring key;
        typename List::iterator record;
    };
    const auto lower = [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c))); };
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (auto record = list.begin(); record != list.end(); ++record)
    {
        const wxString& text = startOf(*record);
        std::wstring key(text.wc_str(), std::min(text.length(), kCaseBlindKeyChars));
        for (wchar_t& c : key)
            c = lower(c);
        entries.push_back({std::move(key), record});
    }
    const auto less = [&](const Entry& a, const Entry& b) {
        if (a.key != b.key || a.key.size() < kCaseBlindKeyChars)
            return a.key < b.key;
        // Both keys are whole prefixes: on through the rest of the texts.
        const wxString& x = textOf(*a.record);
        const wxString& y = textOf(*b.record);
        for (size_t i = kCaseBlindKeyChars; i < x.length() && i < y.length(); ++i)
        {
            const wchar_t cx = lower(x[i].GetValue()), cy = lower(y[i].GetValue());
            if (cx != cy)
                return cx < cy;
        }
        return x.length() < y.length();
    };
    std::stable_sort(entries.begin(), entries.end(), less);
    for (const Entry& entry : entries)
        list.splice(list.end(), list, entry.record);
}

template <class List, class TextOf> void SortCaseBlind(List& list, TextOf textOf)
{
    SortCaseBlind(list, textOf, textOf);
}
