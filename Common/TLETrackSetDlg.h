// The track settings dialog: shows the facts of the chosen element set and
// takes the start (UTC), the track length, the time-label step, the line
// width and the track colour, with "Reset Defaults".
//
// Every date and time of the dialog is UTC. The date and time pickers are
// given and give back plain calendar fields (no time zone enters).
#pragma once

#include "TLEData.h"

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

class SamplePanel;
class wxButton;
class wxDatePickerCtrl;
class wxSpinCtrl;
class wxTextCtrl;
class wxTimePickerCtrl;

// What the caller gives the dialog and reads back after OK.
struct TrackSetup
{
    TLEData tleData;      // in: the set whose facts are shown; its epoch bounds the start
    wxString tleFileName; // in: element-set file name with extension
    wxDateTime startTime; // in/out: start of the track (UTC)
    int labelMinutes = 10;
    int lengthHours = 24;
    int labelSeconds = 0;
    int lengthMinutes = 0;
    wxColour trackColour;
    float lineWidth = 2.0f;
    wxColour defaultColour;        // restored by "Reset Defaults"
    float defaultLineWidth = 2.0f;
    int defaultLabelMinutes = 10;
    int defaultLengthHours = 24;
    int defaultLabelSeconds = 0;
    int defaultLengthMinutes = 0;
};

class TLETrackSetDlg : public wxDialog, public TrackSetup
{
public:
    TLETrackSetDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~TLETrackSetDlg() override;

    static const long ID_COLOUR;

    // The longest track window the dialog accepts, in minutes (31 days).
    static constexpr long long MaxLengthMinutes = 31LL * 24 * 60;

    // "2020-03-01 12:34:56.078": the UTC date, time and milliseconds.
    static wxString EpochText(const wxDateTime& epoch);
    // The instant of the given UTC calendar fields (month 1 to 12).
    static wxDateTime FromUTCFields(int year, int month, int day, int hour, int minute, int second);

    // Texts of the read-only fields, filled when the set parses.
    wxString satelliteText;
    wxString numberText;
    wxString designationText;
    wxString epochText;

    wxTextCtrl* fileField = nullptr;
    wxTextCtrl* satelliteField = nullptr;
    wxTextCtrl* numberField = nullptr;
    wxTextCtrl* designationField = nullptr;
    wxTextCtrl* epochField = nullptr;
    wxDatePickerCtrl* datePicker = nullptr;
    wxTimePickerCtrl* timePicker = nullptr;
    wxTextCtrl* lengthHoursField = nullptr;
    wxTextCtrl* lengthMinutesField = nullptr;
    wxTextCtrl* labelMinutesField = nullptr;
    wxTextCtrl* labelSecondsField = nullptr;
    wxSpinCtrl* widthSpin = nullptr;
    wxButton* colourButton = nullptr;
    SamplePanel* colourSample = nullptr;
    wxButton* okButton = nullptr;
    wxButton* resetButton = nullptr;
    wxButton* cancelButton = nullptr;

    void OnCharHook(wxKeyEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnResetDefaults(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);

private:
    void BuildLayout();
    // Both pickers show the UTC fields of startTime.
    void ShowStart();
    void PaintSample();

    wxDECLARE_EVENT_TABLE();
};
