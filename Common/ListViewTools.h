// Pieces shared by the list dialogs (satellites, places): the byte orders
// their columns sort by and the keys they sort with, and column widths and
// selection of a report list.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class wxListCtrl;

// The sort key of a text: its UTF-8 bytes (std::string compares them as
// unsigned bytes).
std::string Utf8Key(const wxString& text);
// The same for the lower-cased text.
std::string LowerUtf8Key(const wxString& text);

// The order of two sort keys, as unsigned bytes: -1, 0 or 1.
int CompareKeys(const std::string& a, const std::string& b);

// The records of a source list by position, for the rows to point into.
template <class Record, class Container> std::vector<const Record*> RecordsByPosition(const Container& records)
{
    std::vector<const Record*> byPosition;
    byPosition.reserve(records.size());
    for (const Record& record : records)
        byPosition.push_back(&record);
    return byPosition;
}

// The sort keys of records by position (makeKey(record)), made once: keys
// holds them from the first call on, and is made anew only when the number
// of records differs (empty it when the records change).
template <class Record, class MakeKey>
const std::vector<std::string>& SortKeysOf(std::vector<std::string>& keys, const std::vector<const Record*>& records,
                                           MakeKey makeKey)
{
    if (keys.size() != records.size())
    {
        keys.clear();
        keys.reserve(records.size());
        for (const Record* record : records)
            keys.push_back(makeKey(*record));
    }
    return keys;
}

// Gives every column the larger of the widths that fit its cells and its
// header.
void FitColumnWidths(wxListCtrl* list);

// Selects every row; the selection events stay inside the list.
void SelectAllRows(wxListCtrl* list);
