/*
 * Runs the place selection from showing to result. OnInitDialog rebuilds the sorted places and
 * m_placeAt, and FillList hands the list control positions in m_placeAt rather than texts.
 * CellText, the column sorting and TakeSelection all look places up by such a position, so it
 * stays valid however the rows are ordered. Both modes end through the OK command: the point
 * buttons take their place first and then queue it, while in single mode OnOK itself takes the
 * place.
 */
#include "CitySelectDlg.h"

#include "DialogHelp.h"
#include "ListViewTools.h"
#include "MapList.h"
#include "ReportText.h"
#include "Resources.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

// These must stay above the event table, which uses them: statics of one source file are
// initialised in the order they are defined.
const long CitySelectDlg::ID_LIST = wxNewId();
const long CitySelectDlg::ID_SET_POINT1 = wxNewId();
const long CitySelectDlg::ID_SET_POINT2 = wxNewId();

// clang-format off
wxBEGIN_EVENT_TABLE(CitySelectDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CitySelectDlg::OnOK)
    EVT_BUTTON(ID_SET_POINT1, CitySelectDlg::OnP1Button)
    EVT_BUTTON(ID_SET_POINT2, CitySelectDlg::OnP2Button)
    EVT_LIST_COL_CLICK(ID_LIST, CitySelectDlg::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(ID_LIST, CitySelectDlg::OnItemActivated)
    EVT_INIT_DIALOG(CitySelectDlg::OnInitDialog)
    EVT_CHAR_HOOK(CitySelectDlg::OnCharHook)
    EVT_UPDATE_UI(wxID_OK, CitySelectDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

CitySelectDlg::CitySelectDlg(wxWindow* parent, const wxString& title) : m_title(title)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    headingLabel = new wxStaticText(this, wxID_ANY, _("Select Location:"), wxDefaultPosition,
                                    wxDefaultSize, 0, "staticText");
    wxFont bold = headingLabel->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    headingLabel->SetFont(bold);
    column->Add(headingLabel, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    // The list gets its cell texts through this callback, so m_placeAt must match the positions
    // handed to it.
    listCtrl = new RowListCtrl(this, static_cast<wxWindowID>(ID_LIST), wxLC_REPORT | wxLC_SINGLE_SEL,
                               "listCtrl",
                               [this](size_t position, long column) { return CellText(position, column); });
    listCtrl->SetMinSize(wxSize(-1, 200));
    column->Add(listCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    wxBoxSizer* pointRow = new wxBoxSizer(wxHORIZONTAL);
    setPoint1Button = new wxButton(this, static_cast<wxWindowID>(ID_SET_POINT1), _("Set Point 1"),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    pointRow->Add(setPoint1Button, 0, wxLEFT | wxRIGHT, 50);
    setPoint2Button = new wxButton(this, static_cast<wxWindowID>(ID_SET_POINT2), _("Set Point 2"),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    pointRow->Add(setPoint2Button, 0, wxLEFT | wxRIGHT, 50);
    column->Add(pointRow, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 40);

    wxStdDialogButtonSizer* buttons = MakeOkCancelButtons(this, okButton, cancelButton);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizer(column);
    column->Fit(this);
    Centre(wxBOTH);
    SetIcon(LoadResourceIcon("programicon"));
}

CitySelectDlg::~CitySelectDlg() = default;

// Runs at each showing, so a dialog object can be shown again with other input fields. Results of
// an earlier showing are reset here, before the user can pick anything.
void CitySelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    for (int k = 0; k < 2; ++k)
    {
        pointSet[k] = false;
        pointLat[k] = -999.0;
        pointLon[k] = -999.0;
        pointHeight[k] = -9999.0;
    }

    setPoint1Button->Enable(twoPointMode);
    setPoint1Button->Show(twoPointMode);
    setPoint2Button->Enable(twoPointMode);
    setPoint2Button->Show(twoPointMode);
    okButton->Show(!twoPointMode);
    // In single mode the update-UI handler enables OK once a row is selected.
    okButton->Disable();
    if (twoPointMode)
        setPoint1Button->SetDefault();
    else
        okButton->SetDefault();

    m_places.clear();
    if (mapList)
        m_places.LoadFromMapList(*mapList, splitCityCountry);
    // The order matters from here on. m_placeAt points into m_places, so it can be built only
    // after sorting and removal have settled the list, and FillList needs it in turn. The cached
    // sort keys go by position and would belong to other places after a rebuild.
    m_places.SortAndRemoveDuplicates();
    m_placeAt = RecordsByPosition<CityPoint>(m_places);
    for (std::vector<std::string>& keys : m_sortKeys)
        keys.clear();

    listCtrl->ClearAll();
    if (splitCityCountry)
    {
        listCtrl->InsertColumn(0, _("City"), wxLIST_FORMAT_LEFT);
        listCtrl->InsertColumn(1, _("Country"), wxLIST_FORMAT_LEFT);
        // Puts the caller's title back, as an earlier showing in the one-column layout may have
        // replaced it.
        SetTitle(m_title);
    }
    else
    {
        listCtrl->InsertColumn(0, _("Location"), wxLIST_FORMAT_LEFT);
        SetTitle(subtitle.empty() ? _("Select Location") : _("Select Location") + " : " + subtitle);
    }
    FillList();
    listCtrl->FitColumnWidths();

    // The list is as wide as its columns (and a vertical scroll bar).
    int width = 0;
    for (int col = 0; col < listCtrl->GetColumnCount(); ++col)
        width += listCtrl->GetColumnWidth(col);
    listCtrl->SetMinSize(wxSize(width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, listCtrl) + 8, 200));
    Layout();
    GetSizer()->Fit(this);
    // Lets the toolkit's own handling of the event run as well, which transfers data to the
    // controls.
    event.Skip();
}

// Rows left out still keep their position, so a row number is not a position. A label such as ",
// France" has an empty city after the split and gets no row.
void CitySelectDlg::FillList()
{
    std::vector<size_t> positions;
    positions.reserve(m_placeAt.size());
    for (size_t position = 0; position < m_placeAt.size(); ++position)
    {
        const CityPoint& place = *m_placeAt[position];
        if (place.latitude > -99.0 && !place.city.empty())
            positions.push_back(position);
    }
    listCtrl->ShowPositions(std::move(positions));
}

wxString CitySelectDlg::CellText(size_t position, long column) const
{
    if (position >= m_placeAt.size())
        return wxString();
    const CityPoint& place = *m_placeAt[position];
    return ShownText(column == 0 ? place.city : place.country);
}

// Copies the place into the caller's fields, so the result does not depend on m_places afterwards.
// Without a selection only pointSet[k] and selectedIndex are reset; the coordinates keep what they
// held, so callers must check pointSet first.
bool CitySelectDlg::TakeSelection(int k)
{
    selectedIndex = static_cast<int>(listCtrl->FirstSelectedPosition());
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= m_placeAt.size())
    {
        selectedIndex = -1;
        pointSet[k] = false;
        return false;
    }
    const CityPoint& place = *m_placeAt[static_cast<size_t>(selectedIndex)];
    pointLat[k] = place.latitude;
    pointLon[k] = place.longitude;
    pointHeight[k] = place.height;
    pointName[k] = place.city;
    pointSet[k] = true;
    return true;
}

// In two-point mode the point was already taken by its button. Taking the selection here too would
// overwrite point 1 after "Set Point 2". Skipping the event lets wxDialog close the dialog.
void CitySelectDlg::OnOK(wxCommandEvent& event)
{
    if (!twoPointMode)
        TakeSelection(0);
    event.Skip();
}

// With no row selected nothing is queued and the dialog stays open.
void CitySelectDlg::OnP1Button(wxCommandEvent& event)
{
    event.Skip();
    if (TakeSelection(0))
        QueueButtonCommand(this, wxID_OK);
}

void CitySelectDlg::OnP2Button(wxCommandEvent& event)
{
    event.Skip();
    if (TakeSelection(1))
        QueueButtonCommand(this, wxID_OK);
}

void CitySelectDlg::OnColumnClick(wxListEvent& event)
{
    const int col = event.GetColumn();
    // The check also guards the index into m_sortKeys: a click beside the columns can report -1.
    if (col == 0 || col == 1)
    {
        listCtrl->SortRows(SortKeysOf(m_sortKeys[col], m_placeAt, [col](const CityPoint& place) {
            // Lower-cased keys make the order ignore letter case, like the initial sort by city.
            return LowerUtf8Key(col == 0 ? place.city : place.country);
        }));
    }
    event.Skip();
}

void CitySelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Not skipped: the toolkit applies the state only to a handled event.
    event.Enable(!twoPointMode && listCtrl->GetSelectedItemCount() > 0);
}

// Activating a row, by double-click or Enter, works as OK in single mode. In two-point mode it
// does nothing, as it would not tell which point is meant.
void CitySelectDlg::OnItemActivated(wxListEvent& event)
{
    event.Skip();
    if (!twoPointMode)
        QueueButtonCommand(this, wxID_OK);
}

void CitySelectDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (HandleEscapeAndHelpKeys(this, key))
        return;
    if ((key == 'A' || key == 'a') && event.ControlDown() && !singleSelection)
    {
        // A list that selects one row keeps the row the user picked.
        if (!listCtrl->HasFlag(wxLC_SINGLE_SEL))
            SelectAllRows(listCtrl);
        return;
    }
    // Other keys must be passed on, or the list and buttons would never receive them.
    event.Skip();
}
