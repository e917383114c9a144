// The column widths a plain (not virtual) report list gets from the
// toolkit's autosize for the texts of every row of another list: the
// reference for the lists that size their columns from their texts.
#pragma once

#include <vector>

class wxListCtrl;

namespace dialogtest
{
// The widths FitColumnWidths gives a hidden plain list with the columns
// (headers, alignment), font and every row's texts of `list`. The toolkit's
// autosize of a long list measures only the rows it reaches within about
// 20 ms (from the top, as many from the bottom, and those in view), while
// one of up to 198 rows it measures whole; so the rows go in lists of 100,
// and each column gets the largest width of those lists.
std::vector<int> PlainListWidths(wxListCtrl* list);
// The widths of the columns of `list`.
std::vector<int> ColumnWidths(wxListCtrl* list);
} // namespace dialogtest
