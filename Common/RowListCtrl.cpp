#include "RowListCtrl.h"

#include "ListViewTools.h"
#include "WidestTexts.h"

#include <algorithm>
#include <numeric>
#include <utility>

RowListCtrl::RowListCtrl(wxWindow* parent, wxWindowID id, long style, const wxString& name, CellText cellText)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxLC_VIRTUAL, wxDefaultValidator, name),
      m_cellText(std::move(cellText))
{
}

void RowListCtrl::ShowPositions(std::vector<size_t> positions)
{
    DeleteAllItems();
    m_positions = std::move(positions);
    SetItemCount(static_cast<long>(m_positions.size()));
    Refresh();
}

long RowListCtrl::PositionAt(long row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_positions.size())
        return -1;
    return static_cast<long>(m_positions[static_cast<size_t>(row)]);
}

long RowListCtrl::FirstSelectedPosition() const
{
    return PositionAt(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void RowListCtrl::SortRows(const std::vector<std::string>& keys)
{
    const size_t count = m_positions.size();
    for (size_t position : m_positions)
        wxCHECK_RET(position < keys.size(), "a row without a sort key");

    // The rows of today in their new order.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[m_positions[a]] < keys[m_positions[b]]; });

    std::vector<long> selected;
    for (long row = -1; (row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        selected.push_back(row);
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);

    std::vector<size_t> positions(count);
    std::vector<long> newRow(count);
    for (size_t row = 0; row < count; ++row)
    {
        positions[row] = m_positions[order[row]];
        newRow[order[row]] = static_cast<long>(row);
    }
    m_positions.swap(positions);

    // A virtual list keeps its selection by row: move it with the records.
    // The focus goes first, since in a single-selection list focusing a row
    // deselects the row focused before.
    if (!selected.empty())
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    if (focused != -1)
        SetItemState(newRow[static_cast<size_t>(focused)], wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    for (long row : selected)
        SetItemState(newRow[static_cast<size_t>(row)], wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Refresh();
}

void RowListCtrl::FitColumnWidths()
{
    const int columns = GetColumnCount();
    WidestTexts widest(this);
    std::vector<wxString> widestTexts;
    std::vector<wxString> texts;
    // Where every position is shown in order, a column's kept texts are
    // its cells.
    bool everyPosition = true;
    for (size_t row = 0; row < m_positions.size() && everyPosition; ++row)
        everyPosition = m_positions[row] == row;
    for (int column = 0; column < columns; ++column)
    {
        const std::vector<wxString>* kept = m_columnTexts ? m_columnTexts(column) : nullptr;
        if (everyPosition && kept && kept->size() == m_positions.size())
        {
            widestTexts.push_back(widest.Among(*kept));
            continue;
        }
        texts.clear();
        texts.reserve(m_positions.size());
        for (size_t position : m_positions)
            texts.push_back(m_cellText(position, column));
        widestTexts.push_back(widest.Among(texts));
    }

    // A plain list of the same columns whose one row holds each column's
    // widest text: the toolkit's autosize of a column follows its widest
    // cell, so it gives that list the widths of one holding every row.
    wxListCtrl* sample = new wxListCtrl();
    sample->Hide();
    sample->Create(GetParent(), wxID_ANY, wxDefaultPosition, GetSize(), wxLC_REPORT);
    sample->SetFont(GetFont());
    for (int column = 0; column < columns; ++column)
    {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_IMAGE);
        GetColumn(column, header);
        sample->InsertColumn(column, header);
    }
    if (columns > 0 && !m_positions.empty())
    {
        sample->InsertItem(0, widestTexts[0]);
        for (int column = 1; column < columns; ++column)
            sample->SetItem(0, column, widestTexts[static_cast<size_t>(column)]);
    }
    ::FitColumnWidths(sample);
    for (int column = 0; column < columns; ++column)
        SetColumnWidth(column, sample->GetColumnWidth(column));
    sample->Destroy();
}

wxString RowListCtrl::OnGetItemText(long item, long column) const
{
    const long position = PositionAt(item);
    if (position < 0 || !m_cellText)
        return wxString();
    return m_cellText(static_cast<size_t>(position), column);
}
