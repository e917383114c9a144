/*
 * Turns texts into UTF-8 byte keys and orders them for sorting, and sizes the columns and selects
 * the rows of a report list through the control's own calls.
 */
#include "ListViewTools.h"

#include <wx/listctrl.h>

#include <algorithm>

std::string Utf8Key(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string LowerUtf8Key(const wxString& text)
{
    return Utf8Key(text.Lower());
}

int CompareKeys(const std::string& a, const std::string& b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void FitColumnWidths(wxListCtrl* list)
{
    for (int col = 0; col < list->GetColumnCount(); ++col)
    {
        // Each autosize mode is applied and measured in turn: cells of 80 and a header of 95
        // pixels leave the column 95 wide.
        list->SetColumnWidth(col, wxLIST_AUTOSIZE);
        const int cells = list->GetColumnWidth(col);
        list->SetColumnWidth(col, wxLIST_AUTOSIZE_USEHEADER);
        const int header = list->GetColumnWidth(col);
        list->SetColumnWidth(col, std::max(cells, header));
    }
}

void SelectAllRows(wxListCtrl* list)
{
    const long extra = list->GetExtraStyle();
    list->SetExtraStyle(extra | wxWS_EX_BLOCK_EVENTS);
    const long count = list->GetItemCount();
    for (long row = 0; row < count; ++row)
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Puts back the saved style, so events blocked beforehand stay blocked.
    list->SetExtraStyle(extra);
}
