// The AMG coordinate entry dialog: a position typed as Australian Map Grid
// zone, easting and northing (metres) on AMG66, AMG84 or MGA94, handed back
// as latitude and longitude on WGS-84. In single mode OK accepts the
// position; in two-point mode "Set Point 1" and "Set Point 2" accept it as
// the first or the second point and end the dialog. A position outside
// latitude +-90 or longitude +-360 is refused with "Invalid AMG
// Coordinates.\n" and the dialog stays open.
//
//   AMGEntryDlg dialog(this, -1, _("Enter AMG Coordinates"));
//   dialog.singleLocation = true;
//   if (dialog.ShowModal() == wxID_OK && dialog.pointIndex == 1) ... dialog.lat ...
#pragma once

#include "CWorld.h"

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxRadioButton;
class wxStaticBox;
class wxTextCtrl;

class AMGEntryDlg : public wxDialog
{
public:
    AMGEntryDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~AMGEntryDlg() override;

    static const long ID_SET_POINT1;
    static const long ID_SET_POINT2;

    // The bounds of an accepted position: |latitude| <= 90 and |longitude|
    // <= 360 (a value that is not a number fails).
    static bool IsValidPosition(double latitude, double longitude);

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // Reads the fields and the datum and converts them into lat and lon
    // (shifted to WGS-84 from AMG66 and AMG84). A field that does not parse
    // keeps its member's previous value.
    void ComputeLatLon();
    void OnP1Button(wxCommandEvent& event);
    void OnP2Button(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    // ---- the exchange record (AMGSelection)
    // In: single mode (only OK); otherwise two-point mode.
    bool singleLocation = false;
    // Out: 0 not accepted, 1 by OK or "Set Point 1", 2 by "Set Point 2".
    int pointIndex = 0;
    // Out: the position, degrees (south and west negative).
    double lat = 0.0;
    double lon = 0.0;

    wxBoxSizer* mainSizer = nullptr;
    wxStaticBox* gridBox = nullptr;
    wxStaticBox* datumBox = nullptr;
    wxTextCtrl* zoneField = nullptr;
    wxTextCtrl* eastingField = nullptr;
    wxTextCtrl* northingField = nullptr;
    wxRadioButton* radioAMG66 = nullptr;
    wxRadioButton* radioAMG84 = nullptr;
    wxRadioButton* radioMGA94 = nullptr;
    wxButton* setPoint1Button = nullptr;
    wxButton* setPoint2Button = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    CWorld world;
    int zone = 0;          // the "Zone:" field
    double easting = 0.0;  // the "Easting:" field, metres
    double northing = 0.0; // the "Northing:" field, metres
    int datum = DatumMGA94;

private:
    // Converts and, when the position is valid, accepts it as point k (1 or
    // 2) and returns true; otherwise reports it from the named handler.
    bool AcceptPoint(int k, const char* handler);

    wxDECLARE_EVENT_TABLE();
};
