#include "SatSelectDlg.h"

#include "AppServices.h"
#include "DialogHelp.h"
#include "ListViewTools.h"
#include "Resources.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <iterator>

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
int wxCALLBACK CompareNames(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    return CompareIndexedRows<TLEData>(item1, item2, sortData, [](const TLEData& a, const TLEData& b) {
        return SatSelectDlg::CompareNameTexts(a.name, b.name);
    });
}

int wxCALLBACK CompareDesignations(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    return CompareIndexedRows<TLEData>(item1, item2, sortData, [](const TLEData& a, const TLEData& b) {
        return SatSelectDlg::CompareDesignationTexts(TLEList::DesignationText(a),
                                                     TLEList::DesignationText(b));
    });
}
} // namespace

int SatSelectDlg::CompareNameTexts(const wxString& a, const wxString& b)
{
    return CompareLowerUtf8Bytes(a, b);
}

int SatSelectDlg::CompareDesignationTexts(const wxString& a, const wxString& b)
{
    return CompareUtf8Bytes(a, b);
}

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

    listCtrl = new wxListCtrl(this, static_cast<wxWindowID>(ID_LIST), wxDefaultPosition,
                              wxDefaultSize, wxLC_REPORT, wxDefaultValidator, "listCtrl");
    listCtrl->SetMinSize(wxSize(-1, 160));
    column->Add(listCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    wxFlexGridSizer* filterRow = new wxFlexGridSizer(2, 0, 0);
    filterRow->AddGrowableCol(1);
    filterLabel = new wxStaticText(this, wxID_ANY, _("Filter:"), wxDefaultPosition, wxDefaultSize,
                                   0, "staticText");
    filterRow->Add(filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 20);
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
    if (!sourceList || position < 0 || static_cast<size_t>(position) >= sourceList->size())
        return nullptr;
    return &*std::next(sourceList->begin(), position);
}

void SatSelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    if (singleSelection)
        listCtrl->SetSingleStyle(wxLC_SINGLE_SEL, true);
    listCtrl->InsertColumn(0, _("Satellite Name"), wxLIST_FORMAT_LEFT);
    listCtrl->InsertColumn(1, _("Designation"), wxLIST_FORMAT_LEFT);
    if (sourceList && !sourceList->empty())
        FillList();
    FitColumnWidths(listCtrl);
    event.Skip();
}

void SatSelectDlg::FillList()
{
    if (!sourceList || sourceList->empty())
        return;
    const wxString filter = filterText.Upper();
    long row = listCtrl->GetItemCount();
    long position = 0;
    for (const TLEData& set : *sourceList)
    {
        if (filter.empty() || set.name.Contains(filter))
        {
            const long item = listCtrl->InsertItem(row, set.name);
            listCtrl->SetItem(item, 1, TLEList::DesignationText(set));
            listCtrl->SetItemPtrData(item, static_cast<wxUIntPtr>(position));
            ++row;
        }
        ++position;
    }
}

void SatSelectDlg::OnFilterText(wxCommandEvent&)
{
    TransferDataFromWindow();
    listCtrl->DeleteAllItems();
    if (sourceList)
        FillList();
}

void SatSelectDlg::OnColumnClick(wxListEvent& event)
{
    AppBusyCursor busy;
    const int column = event.GetColumn();
    if (sourceList && (column == 0 || column == 1))
    {
        const RowIndex<TLEData> index = MakeRowIndex<TLEData>(*sourceList);
        const wxIntPtr data = reinterpret_cast<wxIntPtr>(&index);
        listCtrl->SortItems(column == 0 ? CompareNames : CompareDesignations, data);
    }
    event.Skip();
}

void SatSelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Not skipped: the toolkit applies the state only to a handled event.
    event.Enable(listCtrl->GetSelectedItemCount() > 0);
}

void SatSelectDlg::OnItemActivated(wxListEvent& event)
{
    event.Skip();
    QueueButtonCommand(this, wxID_OK);
}

void SatSelectDlg::OnOK(wxCommandEvent& event)
{
    selectedSets.clear();
    selectedSets.fileName.clear();
    if (sourceList)
    {
        long item = -1;
        while ((item = listCtrl->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        {
            const TLEData* set = SetAt(static_cast<long>(listCtrl->GetItemData(item)));
            if (!set)
                continue;
            selectedSets.Add(*set);
            selectedSets.fileName = sourceList->fileName;
            if (singleSelection)
                break;
        }
    }
    event.Skip();
}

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
    event.Skip();
}
