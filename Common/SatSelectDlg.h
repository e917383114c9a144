// The satellite selection dialog: lists the element sets of a TLEList
// (satellite name and international designation), narrows them with a name
// filter, sorts them by either column and hands back copies of the chosen
// sets.
//
//   SatSelectDlg dialog(this, _("Select Satellite:"));
//   dialog.sourceList = &list;
//   dialog.singleSelection = true;
//   if (dialog.ShowModal() == wxID_OK) ... dialog.selectedSets ...
#pragma once

#include "RowListCtrl.h"
#include "TLEList.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>
#include <vector>

class wxButton;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

// What the caller gives the dialog and reads back after OK.
struct SatSelection
{
    // Out: copies of the sets of the selected rows, in display order; its
    // file name is that of sourceList.
    TLEList selectedSets;
    // In: the sets offered (not owned; must stay unchanged while shown).
    const TLEList* sourceList = nullptr;
    // In: one row only; Ctrl+A selects nothing more; OK takes the first row.
    bool singleSelection = false;
    // The text of the "Filter:" field.
    wxString filterText;
};

class SatSelectDlg : public wxDialog, public SatSelection
{
public:
    SatSelectDlg(wxWindow* parent, const wxString& title);
    ~SatSelectDlg() override;

    static const long ID_LIST;
    static const long ID_FILTER;

    // Row order of the two columns: names lower-cased and compared on their
    // UTF-8 bytes; designations compared on their UTF-8 bytes. A column
    // click sorts the rows by the same keys, made once per set.
    static int CompareNameTexts(const wxString& a, const wxString& b);
    static int CompareDesignationTexts(const wxString& a, const wxString& b);

    wxStaticText* headingLabel = nullptr;
    // The rows: positions of sets in sourceList.
    RowListCtrl* listCtrl = nullptr;
    wxStaticText* filterLabel = nullptr;
    wxTextCtrl* filterField = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // Shows the rows of the sets that pass the filter, in source order.
    void FillList();
    void OnFilterText(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

private:
    // The set at a position of sourceList; null when there is none.
    const TLEData* SetAt(long position) const;
    // The text of a column for the set at a position.
    wxString CellText(size_t position, long column) const;

    // The sets of sourceList by position, their names as shown and their
    // designations, taken at initialisation, and the sort keys of each
    // column by position, made at the first click on it.
    std::vector<const TLEData*> m_sets;
    std::vector<wxString> m_names;
    std::vector<wxString> m_designations;
    std::vector<std::string> m_sortKeys[2];

    wxDECLARE_EVENT_TABLE();
};
