// The place selection dialog: lists the labelled places of a map list (as
// city and country in two columns, or whole labels in one), sorts them by
// either column and hands back the picked place. In single mode OK takes the
// selected place as point 1; in two-point mode "Set Point 1" and "Set
// Point 2" take it as the first or the second point and end the dialog.
//
//   CitySelectDlg dialog(this, _("Select City:"));
//   dialog.mapList = &list;
//   dialog.splitCityCountry = true;
//   if (dialog.ShowModal() == wxID_OK && dialog.pointSet[0]) ... dialog.pointLat[0] ...
#pragma once

#include "CityList.h"
#include "RowListCtrl.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>
#include <vector>

class MapList;
class wxButton;
class wxListEvent;
class wxStaticText;

// What the caller gives the dialog and reads back after OK.
struct CitySelection
{
    // In: the places to offer (not owned; must stay unchanged while shown).
    // Without a list the dialog offers no place.
    const MapList* mapList = nullptr;
    // Out: position in the dialog's place list of the place taken by the
    // last OK or Set Point action; -1 when no row was selected.
    int selectedIndex = -1;
    // In: Ctrl+A does nothing (the list itself always selects one row).
    bool singleSelection = true;
    // In: "Set Point 1" and "Set Point 2" instead of OK.
    bool twoPointMode = false;
    // In: appended to the title of the one-column layout (the file's name).
    wxString subtitle;
    // In: labels split at their last comma into "City" and "Country";
    // otherwise one "Location" column with the whole label.
    bool splitCityCountry = true;
    // Out: point 1 (index 0) and point 2 (index 1). Latitude and longitude
    // in degrees (south and west negative; -999 unset), height in metres
    // (-9999 none), the place's city text, and whether the point was taken
    // during this showing.
    double pointLat[2] = {-999.0, -999.0};
    double pointLon[2] = {-999.0, -999.0};
    double pointHeight[2] = {-9999.0, -9999.0};
    wxString pointName[2];
    bool pointSet[2] = {false, false};
};

class CitySelectDlg : public wxDialog, public CitySelection
{
public:
    CitySelectDlg(wxWindow* parent, const wxString& title);
    ~CitySelectDlg() override;

    static const long ID_LIST;
    static const long ID_SET_POINT1;
    static const long ID_SET_POINT2;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // Shows one row per place with a latitude above -99 and a city text, in
    // the order of the place list.
    void FillList();
    void OnP1Button(wxCommandEvent& event);
    void OnP2Button(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    // The places offered, in their sorted order (rebuilt at every showing).
    const CityList& Places() const { return m_places; }

    wxStaticText* headingLabel = nullptr;
    // The rows: positions of places in Places().
    RowListCtrl* listCtrl = nullptr;
    wxButton* setPoint1Button = nullptr;
    wxButton* setPoint2Button = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

private:
    // Takes the selected row into point k (0 or 1); true when a place was
    // taken.
    bool TakeSelection(int k);

    // The text of a column for the place at a position.
    wxString CellText(size_t position, long column) const;

    CityList m_places;
    // The places of m_places by position, and the sort keys of each column
    // by position, made at the first click on it.
    std::vector<const CityPoint*> m_placeAt;
    std::vector<std::string> m_sortKeys[2];
    wxString m_title; // the caller's title

    wxDECLARE_EVENT_TABLE();
};
