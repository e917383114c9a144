/*
 * Lets the user type a map grid position and turns it into a WGS-84 latitude and longitude, which
 * the caller reads from the dialog's members after it closes. The constructor builds the controls
 * for both modes, and OnInitDialog fits them to singleLocation, which therefore has to be set
 * before the dialog is shown. OK in single mode and the two Set Point buttons run through
 * AcceptPoint, which validates the fields, calls ComputeLatLon, checks the range and then records
 * the point number. An accepted point closes the dialog through the wxID_OK command, which OnOK
 * passes on to the toolkit.
 */
#include "AMGEntryDlg.h"

#include "CheckedNumberValidator.h"
#include "DialogHelp.h"
#include "Resources.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>

// Statics in one file are initialised in the order they stand, so the ids must be defined above
// the event table that reads them.
const long AMGEntryDlg::ID_SET_POINT1 = wxNewId();
const long AMGEntryDlg::ID_SET_POINT2 = wxNewId();

// clang-format off
wxBEGIN_EVENT_TABLE(AMGEntryDlg, wxDialog)
    EVT_BUTTON(wxID_OK, AMGEntryDlg::OnOK)
    EVT_BUTTON(ID_SET_POINT1, AMGEntryDlg::OnP1Button)
    EVT_BUTTON(ID_SET_POINT2, AMGEntryDlg::OnP2Button)
    EVT_INIT_DIALOG(AMGEntryDlg::OnInitDialog)
    EVT_CHAR_HOOK(AMGEntryDlg::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Eastings and northings: shown with one decimal at most, no trailing zeros.
CheckedNumberValidator MetresValidator(double* value, const wxString& name)
{
    return CheckedNumberValidator(value, 1, name);
}
} // namespace

// The window id passed in is ignored. singleLocation still has its default here, so the buttons of
// both modes are created and OnInitDialog picks the ones to show.
AMGEntryDlg::AMGEntryDlg(wxWindow* parent, wxWindowID, const wxString& title)
{
    // The dialog keeps blocking its controls' events from the main window
    // (the toolkit's default extra style): its focus changes must not apply
    // a site half typed in the main window behind it.
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");

    mainSizer = new wxBoxSizer(wxVERTICAL);

    // Grid coordinates.
    wxStaticBoxSizer* gridSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Australian Map Grid Coordinates:"));
    gridBox = gridSizer->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Wide enough to show a whole zone and a whole northing with its
    // decimal, with the entry's own margins.
    const wxString zoneSample = "888";
    const wxString metresSample = "8888888.8";
    const auto addLabel = [&](const wxString& text, int flags) {
        grid->Add(new wxStaticText(gridBox, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                  flags | wxALIGN_CENTER_VERTICAL, 5);
    };
    const auto addField = [&](const wxValidator& validator, const wxString& sample, int minimum) {
        wxTextCtrl* field = new wxTextCtrl(gridBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                           validator, "text");
        // The field is as wide as the sample in its own font plus the margins, but not below the
        // minimum: a sample that needs 84 pixels beats a minimum of 60. The height of -1 leaves
        // the toolkit's default.
        const int text = field->GetTextExtent(sample).GetWidth();
        field->SetMinSize(wxSize(std::max(minimum, field->GetSizeFromTextSize(text).GetWidth()), -1));
        grid->Add(field, 0, wxALL, 5);
        return field;
    };

    addLabel(_("Zone:"), wxALL);
    zoneField = addField(CheckedNumberValidator(&zone, _("Zone"), INT_MIN, INT_MAX), zoneSample, 30);
    // The zone has no unit, so an empty cell fills the third column; without it "Easting:" would
    // move up into the zone's row.
    grid->Add(0, 0, 1, wxEXPAND, 0);
    addLabel(_("Easting:"), wxALL);
    eastingField = addField(MetresValidator(&easting, _("Easting (m)")), metresSample, 60);
    addLabel(_("m."), wxTOP | wxBOTTOM | wxRIGHT);
    addLabel(_("Northing:"), wxALL);
    northingField = addField(MetresValidator(&northing, _("Northing (m)")), metresSample, 60);
    addLabel(_("m."), wxTOP | wxBOTTOM | wxRIGHT);
    gridSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    mainSizer->Add(gridSizer, 1, wxEXPAND | wxALL, 10);

    // Datum.
    wxStaticBoxSizer* datumSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Datum Standard:"));
    datumBox = datumSizer->GetStaticBox();
    wxBoxSizer* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group and the next two buttons join it by lacking the flag, so
    // choosing one clears the others.
    radioAMG66 = new wxRadioButton(datumBox, wxID_ANY, _("AMG66"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                   wxDefaultValidator, "radioButton");
    radioAMG84 = new wxRadioButton(datumBox, wxID_ANY, _("AMG84"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "radioButton");
    radioMGA94 = new wxRadioButton(datumBox, wxID_ANY, _("MGA94"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "radioButton");
    for (wxRadioButton* radio : {radioAMG66, radioAMG84, radioMGA94})
        radios->Add(radio, 0, wxALL, 5);
    datumSizer->Add(radios, 0, wxALL, 5);
    mainSizer->Add(datumSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    // Two-point buttons.
    wxBoxSizer* pointRow = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    setPoint1Button = new wxButton(this, static_cast<wxWindowID>(ID_SET_POINT1), _("Set Point 1"),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    left->Add(setPoint1Button, 0, wxALL, 5);
    pointRow->Add(left, 0, wxEXPAND | wxBOTTOM, 5);
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    setPoint2Button = new wxButton(this, static_cast<wxWindowID>(ID_SET_POINT2), _("Set Point 2"),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    right->Add(setPoint2Button, 0, wxALIGN_RIGHT | wxALL, 5);
    pointRow->Add(right, 1, wxEXPAND | wxBOTTOM, 5);
    mainSizer->Add(pointRow, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = MakeOkCancelButtons(this, okButton, cancelButton);
    mainSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    // Bold captions; the toolkit hands a box's font on to the controls in
    // it, which keep the normal font.
    const wxFont normal = gridBox->GetFont();
    wxFont bold = normal;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    for (wxStaticBox* box : {gridBox, datumBox})
    {
        // Box first, children second: in the other order the bold font would reach the controls
        // too.
        box->SetFont(bold);
        for (wxWindow* child : box->GetChildren())
            child->SetFont(normal);
    }

    SetSizer(mainSizer);
    Layout();
    mainSizer->Fit(this);
    Centre(wxBOTH);
    SetIcon(LoadResourceIcon("programicon"));
}

AMGEntryDlg::~AMGEntryDlg() = default;

bool AMGEntryDlg::IsValidPosition(double latitude, double longitude)
{
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 360.0;
}

void AMGEntryDlg::OnInitDialog(wxInitDialogEvent& event)
{
    const bool twoPoints = !singleLocation;
    setPoint1Button->Enable(twoPoints);
    setPoint1Button->Show(twoPoints);
    setPoint2Button->Enable(twoPoints);
    setPoint2Button->Show(twoPoints);
    okButton->Enable(!twoPoints);
    okButton->Show(!twoPoints);
    if (twoPoints)
        setPoint1Button->SetDefault();
    else
        okButton->SetDefault();

    // The datum goes back to MGA94 at each showing, while zone, easting and northing keep their
    // members' values.
    datum = DatumMGA94;
    radioMGA94->SetValue(true);

    // Hidden buttons take no room, so the size found in the constructor, with the buttons of both
    // modes visible, is worked out again.
    mainSizer->Fit(this);
    // The toolkit's own handler must still run: it fills the fields from the members through the
    // validators.
    event.Skip();
}

void AMGEntryDlg::ComputeLatLon()
{
    // A field that does not read keeps its member's value.
    TransferDataFromWindow();
    datum = radioAMG66->GetValue() ? DatumAMG66 : radioAMG84->GetValue() ? DatumAMG84 : DatumMGA94;
    CWorld::AMGToLatLon(zone, easting, northing, lat, lon, datum);
    // MGA94 is handed out as it is. For the other two datums the shifted position replaces the
    // unshifted one in the same two variables.
    if (datum != DatumMGA94)
        CWorld::DatumToWGS84(lat, lon, lat, lon, datum);
}

bool AMGEntryDlg::AcceptPoint(int k, const char* handler)
{
    // A field that does not read is named, and nothing is converted.
    if (!Validate())
        return false;
    // lat and lon are overwritten before the range check, so after a refusal there they hold the
    // refused position; pointIndex changes on success alone.
    ComputeLatLon();
    if (!IsValidPosition(lat, lon))
    {
        wxLogger(wxLOG_Message, __FILE__, __LINE__, handler, wxLOG_COMPONENT)
            .Log("%s", _("Invalid AMG Coordinates.\n"));
        return false;
    }
    pointIndex = k;
    return true;
}

// Without Skip the toolkit does not see the command and the dialog stays open. In two-point mode
// AcceptPoint must not run again here, as it would turn a pointIndex of 2 into 1.
void AMGEntryDlg::OnOK(wxCommandEvent& event)
{
    // Two-point mode: the Set Point buttons have accepted the position.
    if (!singleLocation || AcceptPoint(1, "AMGEntryDlg::OnOK"))
        event.Skip();
}

void AMGEntryDlg::OnP1Button(wxCommandEvent& event)
{
    event.Skip();
    if (AcceptPoint(1, "AMGEntryDlg::OnP1Button"))
        QueueButtonCommand(this, wxID_OK);
}

void AMGEntryDlg::OnP2Button(wxCommandEvent& event)
{
    event.Skip();
    if (AcceptPoint(2, "AMGEntryDlg::OnP2Button"))
        QueueButtonCommand(this, wxID_OK);
}

void AMGEntryDlg::OnCharHook(wxKeyEvent& event)
{
    // Keys the helper did not take have to be skipped, or typing would not reach the fields.
    if (!HandleEscapeAndHelpKeys(this, event.GetKeyCode()))
        event.Skip();
}
