/*
 * Offers the sets of sourceList in a list and copies the chosen ones to selectedSets. A set is
 * known throughout by its position in sourceList: OnInitDialog fills three parallel vectors by
 * position, the list control fetches its texts from them, and OnOK turns selected rows back into
 * positions and then into sets. Filtering passes the control a new choice of positions and sorting
 * passes it keys by position, so neither changes those vectors. The caller sets sourceList,
 * singleSelection and any initial filter before showing the dialog, because they are read at
 * initialisation.
 */
#include "SatSelectDlg.h"

#include "AppServices.h"
#include "DialogHelp.h"
#include "ListViewTools.h"
#include "ReportText.h"
#include "Resources.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <string>
#include <utility>

const long SatSelectDlg::ID_LIST = wxNewId();
const long SatSelectDlg::ID_FILTER = wxNewId();

// clang-format off
wxBEGIN_EVENT_TABLE(SatSelectDlg, wxDialog)
    EVT_INIT_DIALOG(SatSelectDlg::OnInitDialog)
    EVT_TEXT(ID_FILTER, SatSelectDlg::OnFilterText)
    EVT_BUTTON(wxID_OK, SatSelectDlg::OnOK)
    EVT_LIST_COL_CLICK(ID_LIST, SatSelectDlg::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(ID_LIST, SatSelectDlg::OnItemActivated)
    EVT_CHAR_HOOK(SatSelectDlg::OnCharHook)
    EVT_UPDATE_UI(wxID_OK, SatSelectDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The sort keys of the two columns.
std::string NameKey(const wxString& name)
{
    return LowerUtf8Key(name);
}

std::string DesignationKey(const wxString& designation)
{
    return Utf8Key(designation);
}
} // namespace

int SatSelectDlg::CompareNameTexts(const wxString& a, const wxString& b)
{
    return CompareKeys(NameKey(a), NameKey(b));
}

int SatSelectDlg::CompareDesignationTexts(const wxString& a, const wxString& b)
{
    return CompareKeys(DesignationKey(a), DesignationKey(b));
}

// Builds the controls only. The rows wait for OnInitDialog, since sourceList is still null while
// the constructor runs.
SatSelectDlg::SatSelectDlg(wxWindow* parent, const wxString& title)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           "dialog");

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    headingLabel = new wxStaticText(this, wxID_ANY, _("Select Satellite:"), wxDefaultPosition,
                                    wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    wxFont bold = headingLabel->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    headingLabel->SetFont(bold);
    column->Add(headingLabel, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    listCtrl = new RowListCtrl(this, static_cast<wxWindowID>(ID_LIST), wxLC_REPORT, "listCtrl",
                               [this](size_t position, long column) { return CellText(position, column); });
    // Gives out the member vectors themselves, indexed by position as in CellText. Their addresses
    // stay the same when OnInitDialog refills them.
    listCtrl->SetColumnTexts([this](long column) { return column == 0 ? &m_names : &m_designations; });
    listCtrl->SetMinSize(wxSize(-1, 160));
    column->Add(listCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    wxFlexGridSizer* filterRow = new wxFlexGridSizer(2, 0, 0);
    filterRow->AddGrowableCol(1);
    filterLabel = new wxStaticText(this, wxID_ANY, _("Filter:"), wxDefaultPosition, wxDefaultSize,
                                   0, "staticText");
    filterRow->Add(filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 20);
    // The validator accepts any character; it is here to carry text between the field and
    // filterText, which is what FillList reads.
    filterField = new wxTextCtrl(this, static_cast<wxWindowID>(ID_FILTER), wxEmptyString,
                                 wxDefaultPosition, wxDefaultSize, 0,
                                 wxTextValidator(wxFILTER_NONE, &filterText), "text");
    filterRow->Add(filterField, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 20);
    column->Add(filterRow, 0, wxEXPAND, 0);

    wxStdDialogButtonSizer* buttons = MakeOkCancelButtons(this, okButton, cancelButton);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizer(column);
    Layout();
    column->Fit(this);
    Centre(wxBOTH);
    SetIcon(LoadResourceIcon("programicon"));
}

SatSelectDlg::~SatSelectDlg() = default;

const TLEData* SatSelectDlg::SetAt(long position) const
{
    // The sign is tested before the cast to an unsigned type. With 5 sets, positions 0 to 4 are
    // valid; -1 and 5 give null, which CellText shows as an empty text and OnOK skips.
    if (position < 0 || static_cast<size_t>(position) >= m_sets.size())
        return nullptr;
    return m_sets[static_cast<size_t>(position)];
}

wxString SatSelectDlg::CellText(size_t position, long column) const
{
    const TLEData* set = SetAt(static_cast<long>(position));
    if (!set)
        return wxString();
    // SetAt has already checked the position, and the three vectors have equal length, so the
    // index is in range. Any column other than 0 gives the designation.
    return column == 0 ? m_names[position] : m_designations[position];
}

void SatSelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // One pass over the sets, which lie in memory in the order they were
    // read rather than the list's.
    m_sets.clear();
    m_names.clear();
    m_designations.clear();
    if (sourceList)
    {
        m_sets.reserve(sourceList->size());
        m_names.reserve(sourceList->size());
        m_designations.reserve(sourceList->size());
        for (const TLEData& set : *sourceList)
        {
            // Keeps the address of the caller's set, not a copy, which is why sourceList must not
            // change while the dialog is shown.
            m_sets.push_back(&set);
            // Only the shown name is shortened. The filter and the name sort work on the full
            // set.name, so a match may lie beyond the visible part.
            m_names.push_back(ShownText(set.name.Left(MaxShownChars)));
            m_designations.push_back(TLEList::DesignationText(set));
        }
    }
    // Keys of an earlier showing must go: OnColumnClick judges the designation keys by their
    // number alone and would reuse old ones for another list of the same length.
    for (std::vector<std::string>& keys : m_sortKeys)
        keys.clear();
    // Done here because callers set singleSelection after construction.
    if (singleSelection)
        listCtrl->SetSingleStyle(wxLC_SINGLE_SEL, true);
    // Showing a dialog initialises it: a second showing starts afresh.
    listCtrl->ClearAll();
    listCtrl->InsertColumn(0, _("Satellite Name"), wxLIST_FORMAT_LEFT);
    listCtrl->InsertColumn(1, _("Designation"), wxLIST_FORMAT_LEFT);
    if (!m_sets.empty())
        FillList();
    listCtrl->FitColumnWidths();
    // Skipping lets the toolkit's own handler run, which transfers filterText into the field.
    // FillList has already applied the same text to the rows.
    event.Skip();
}

void SatSelectDlg::FillList()
{
    // Typing "iss" finds "ISS (ZARYA)", because the filter is upper-cased; the names are searched
    // as they are. An empty filter passes every set.
    const wxString filter = filterText.Upper();
    std::vector<size_t> positions;
    positions.reserve(m_sets.size());
    for (size_t position = 0; position < m_sets.size(); ++position)
    {
        if (filter.empty() || m_sets[position]->name.Contains(filter))
            positions.push_back(position);
    }
    listCtrl->ShowPositions(std::move(positions));
}

void SatSelectDlg::OnFilterText(wxCommandEvent&)
{
    // Must come before FillList, which reads filterText and not the field.
    TransferDataFromWindow();
    FillList();
}

void SatSelectDlg::OnColumnClick(wxListEvent& event)
{
    AppBusyCursor busy;
    const int column = event.GetColumn();
    if (sourceList && (column == 0 || column == 1))
    {
        // Keys are made from the full name, so names that differ only after the shown part still
        // sort apart.
        if (column == 0)
            listCtrl->SortRows(SortKeysOf(m_sortKeys[0], m_sets, [](const TLEData& set) { return NameKey(set.name); }));
        else
        {
            std::vector<std::string>& keys = m_sortKeys[1];
            // Keys are empty until the first click on this column, so the sizes differ and they
            // are built; later clicks find equal sizes and reuse them.
            if (keys.size() != m_designations.size())
            {
                keys.clear();
                keys.reserve(m_designations.size());
                for (const wxString& designation : m_designations)
                    keys.push_back(DesignationKey(designation));
            }
            listCtrl->SortRows(keys);
        }
    }
    event.Skip();
}

// The toolkit calls this repeatedly when idle, so the OK button follows the selection without
// handlers for selection changes.
void SatSelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Not skipped: the toolkit applies the state only to a handled event.
    event.Enable(listCtrl->GetSelectedItemCount() > 0);
}

void SatSelectDlg::OnItemActivated(wxListEvent& event)
{
    event.Skip();
    // Takes the same path as the OK button, so OnOK still collects the selection.
    QueueButtonCommand(this, wxID_OK);
}

void SatSelectDlg::OnOK(wxCommandEvent& event)
{
    // Emptied first, so that a second showing does not add to the previous result. The file name
    // is set again only once a set has been added.
    selectedSets.clear();
    selectedSets.fileName.clear();
    if (sourceList)
    {
        long item = -1;
        // The search starts after the given row, so -1 begins at the top, and -1 comes back when
        // no selected row is left. Rows are in display order: after a sort, row 0 may stand for
        // position 7, hence PositionAt.
        while ((item = listCtrl->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        {
            const TLEData* set = SetAt(listCtrl->PositionAt(item));
            if (!set)
                continue;
            selectedSets.Add(*set);
            selectedSets.fileName = sourceList->fileName;
            if (singleSelection)
                break;
        }
    }
    // Lets the toolkit's default handling of OK close the dialog, after the sets have been copied.
    event.Skip();
}

// Sees keys before the focused control does. Ctrl+A selects the filter's text when that field has
// the focus, otherwise all rows; in single selection it is passed on instead.
void SatSelectDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key == 'A' || key == 'a') && event.ControlDown())
    {
        if (FindFocus() == filterField)
        {
            filterField->SelectAll();
            return;
        }
        if (!singleSelection)
        {
            SelectAllRows(listCtrl);
            return;
        }
    }
    else if (key == WXK_F1)
    {
        PostHelpContextToParent(this);
        return;
    }
    // Without this, ordinary typing, Enter and Escape would stop here.
    event.Skip();
}
