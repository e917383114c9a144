// Sorting a list of records by one of their texts with letter case ignored,
// in the order of wxString::CmpNoCase (each character lower-cased, then
// compared by its value): stable, so records with equal texts keep their
// order. Each text is folded to lower case once, not at every comparison.
//
//   SortCaseBlind(list, [](const TLEData& set) -> const wxString& { return set.name; });
#pragma once

#include <wx/string.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

template <class List, class TextOf> void SortCaseBlind(List& list, TextOf textOf)
{
    struct Entry
    {
        std::wstring key;
        typename List::iterator record;
    };
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (auto record = list.begin(); record != list.end(); ++record)
    {
        std::wstring key = textOf(*record).ToStdWstring();
        for (wchar_t& c : key)
            c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
        entries.push_back({std::move(key), record});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& entry : entries)
        list.splice(list.end(), list, entry.record);
}
