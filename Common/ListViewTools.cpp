#include "ListViewTools.h"

#include <wx/listctrl.h>

#include <algorithm>
#include <cstring>

int CompareUtf8Bytes(const wxString& a, const wxString& b)
{
    const wxScopedCharBuffer ua = a.utf8_str();
    const wxScopedCharBuffer ub = b.utf8_str();
    const size_t na = ua.length();
    const size_t nb = ub.length();
    const int c = std::memcmp(ua.data(), ub.data(), std::min(na, nb));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

int CompareLowerUtf8Bytes(const wxString& a, const wxString& b)
{
    return CompareUtf8Bytes(a.Lower(), b.Lower());
}

void FitColumnWidths(wxListCtrl* list)
{
    for (int col = 0; col < list->GetColumnCount(); ++col)
    {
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
    list->SetExtraStyle(extra);
}

long FirstSelectedItemData(const wxListCtrl* list)
{
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item == -1)
        return -1;
    return static_cast<long>(list->GetItemData(item));
}
