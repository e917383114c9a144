// Pieces shared by the list dialogs (satellites, places): each row of their
// report list carries as item data the position of its record in the
// dialog's source list, so the rows can be sorted freely while the source
// keeps its order.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

class wxListCtrl;

// Ordinal comparison of the UTF-8 bytes of two texts: -1, 0 or 1.
int CompareUtf8Bytes(const wxString& a, const wxString& b);
// The same for the lower-cased texts.
int CompareLowerUtf8Bytes(const wxString& a, const wxString& b);

// Gives every column the larger of the widths that fit its cells and its
// header.
void FitColumnWidths(wxListCtrl* list);

// Selects every row; the selection events stay inside the list.
void SelectAllRows(wxListCtrl* list);

// Item data of the first selected row from the top; -1 when no row is
// selected.
long FirstSelectedItemData(const wxListCtrl* list);

// The records of a source list by position, handed to the list control's
// sort callbacks as their sort data.
template <class Record> using RowIndex = std::vector<const Record*>;

template <class Record, class Container> RowIndex<Record> MakeRowIndex(const Container& records)
{
    RowIndex<Record> index;
    index.reserve(records.size());
    for (const Record& record : records)
        index.push_back(&record);
    return index;
}

// Compares the records of two rows (item data = position in the index given
// as sort data) with compare; rows whose record cannot be found sort after
// the others.
template <class Record, class Compare>
int CompareIndexedRows(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData, Compare compare)
{
    const RowIndex<Record>& index = *reinterpret_cast<const RowIndex<Record>*>(sortData);
    const auto at = [&index](wxIntPtr position) -> const Record* {
        if (position < 0 || static_cast<size_t>(position) >= index.size())
            return nullptr;
        return index[static_cast<size_t>(position)];
    };
    const Record* a = at(item1);
    const Record* b = at(item2);
    if (!a || !b)
        return (a ? -1 : 0) + (b ? 1 : 0);
    return compare(*a, *b);
}
