// The report list of the list dialogs (satellites, places): a virtual list
// whose rows show records that the dialog keeps in its source list. The
// list holds the order of its rows as positions into that source and asks
// for the text of the cells it draws, so a list of tens of thousands of
// rows opens, filters and sorts without one toolkit row per record.
//
//   RowListCtrl* list = new RowListCtrl(this, ID_LIST, wxLC_REPORT, "listCtrl",
//                                       [this](size_t position, long column) { return ...; });
//   list->ShowPositions(positions);    // the rows, in this order
//   list->SortRows(keys);              // keys[position], ascending
//   const long position = list->PositionAt(row);
#pragma once

#include <wx/listctrl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class RowListCtrl : public wxListCtrl
{
public:
    // The text of a column for the record at a position of the source.
    using CellText = std::function<wxString(size_t position, long column)>;

    // The texts of a column for every position of the source, where its
    // owner keeps them (null where it does not).
    using ColumnTexts = std::function<const std::vector<wxString>*(long column)>;

    // A list with the given style made virtual (wxLC_VIRTUAL is added).
    RowListCtrl(wxWindow* parent, wxWindowID id, long style, const wxString& name, CellText cellText);

    // Lets the fitting of the columns read the texts its owner keeps in
    // place of asking for each cell (the same texts as cellText gives).
    void SetColumnTexts(ColumnTexts columnTexts) { m_columnTexts = std::move(columnTexts); }

    // Shows the records at these positions, in this order. Every row goes
    // first, as when all rows are deleted: the selection and the focus go
    // with them.
    void ShowPositions(std::vector<size_t> positions);

    // The source position of the record shown at a row; -1 when there is no
    // such row.
    long PositionAt(long row) const;
    // The source position of the first selected row from the top; -1 when no
    // row is selected.
    long FirstSelectedPosition() const;

    // Sorts the rows in ascending order of the keys of their records
    // (keys[position], compared as unsigned bytes); rows with equal keys
    // keep their order. Each selected record stays selected at its new row,
    // and the focused record keeps the focus. keys holds one key for every
    // position shown.
    void SortRows(const std::vector<std::string>& keys);

    // Gives every column the larger of the widths that fit its widest cell
    // (wxLIST_AUTOSIZE) and its header (wxLIST_AUTOSIZE_USEHEADER), as the
    // toolkit's autosize gives them for a list of every row's texts that it
    // measures whole. (Its own autosize of a list of more than a few hundred
    // rows, virtual or not, measures only the rows it reaches in about
    // 20 ms: from the top, as many from the bottom, and those in view.)
    void FitColumnWidths();

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    CellText m_cellText;
    ColumnTexts m_columnTexts;
    std::vector<size_t> m_positions;
};
