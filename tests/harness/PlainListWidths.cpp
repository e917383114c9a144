/*
 * Works out the column widths a list would get if it were a plain report list holding the same
 * texts. The rows are copied in blocks of 100 into temporary hidden lists, FitColumnWidths sizes
 * each, and the widest result per column wins. A test can compare this with ColumnWidths of the
 * real list.
 */
#include "PlainListWidths.h"

#include "ListViewTools.h"

#include <wx/listctrl.h>

#include <algorithm>

namespace dialogtest
{
namespace
{
// The widths of a plain list of the columns of `list` and its rows from
// `first` to before `end`.
std::vector<int> WidthsOfRows(wxListCtrl* list, long first, long end)
{
    // Hidden between construction and Create, so that the window does not appear on the screen
    // even briefly.
    wxListCtrl* plain = new wxListCtrl();
    plain->Hide();
    plain->Create(list->GetParent(), wxID_ANY, wxDefaultPosition, list->GetSize(), wxLC_REPORT);
    plain->SetFont(list->GetFont());
    const int columns = list->GetColumnCount();
    for (int column = 0; column < columns; ++column)
    {
        wxListItem header;
        // The width is left out of the mask, so the real list's current widths do not influence
        // the result.
        header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(column, header);
        plain->InsertColumn(column, header);
    }
    for (long row = first; row < end; ++row)
    {
        // Each block counts from 0 in its own list: row 100 becomes item 0 of the second.
        const long item = plain->InsertItem(row - first, list->GetItemText(row, 0));
        for (int column = 1; column < columns; ++column)
            plain->SetItem(item, column, list->GetItemText(row, column));
    }
    FitColumnWidths(plain);
    const std::vector<int> widths = ColumnWidths(plain);
    plain->Destroy();
    return widths;
}
} // namespace

std::vector<int> PlainListWidths(wxListCtrl* list)
{
    const long rows = list->GetItemCount();
    // The first block is measured even for an empty list, which gives the widths for the headers
    // alone.
    std::vector<int> widths = WidthsOfRows(list, 0, std::min(rows, 100L));
    // For 250 rows the loop adds rows 100 to 199 and 200 to 249, and a column measured at 80, 95
    // and 60 ends up at 95.
    for (long first = 100; first < rows; first += 100)
    {
        const std::vector<int> part = WidthsOfRows(list, first, std::min(rows, first + 100));
        for (size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], part[column]);
    }
    return widths;
}

std::vector<int> ColumnWidths(wxListCtrl* list)
{
    std::vector<int> widths;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        widths.push_back(list->GetColumnWidth(column));
    return widths;
}
} // namespace dialogtest
