/*
 * Lets the user set the UTC start, length, label step, line width and colour of a satellite track,
 * beside read-only facts of its element set. Validators tie the text and number fields to members,
 * while the pickers, the spin control and the colour sample are filled and read by hand.
 * OnInitDialog needs tleData and the settings in the members already; it fills the facts and moves
 * a start before the epoch. OnOK copies the controls back, checks them together, and lets the
 * event go on only when they hold.
 */
#include "TLETrackSetDlg.h"

#include "CheckedNumberValidator.h"
#include "CivilDate.h"
#include "ColourChooser.h"
#include "DialogHelp.h"
#include "Norad.h"
#include "Resources.h"
#include "SamplePanel.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <climits>

// Defined before the event table: within one source file such objects are initialised in order of
// definition, and the table's entry for the colour button needs the number.
const long TLETrackSetDlg::ID_COLOUR = wxNewId();

// clang-format off
wxBEGIN_EVENT_TABLE(TLETrackSetDlg, wxDialog)
    EVT_CHAR_HOOK(TLETrackSetDlg::OnCharHook)
    EVT_INIT_DIALOG(TLETrackSetDlg::OnInitDialog)
    EVT_BUTTON(wxID_OK, TLETrackSetDlg::OnOK)
    EVT_BUTTON(wxID_APPLY, TLETrackSetDlg::OnResetDefaults)
    EVT_BUTTON(ID_COLOUR, TLETrackSetDlg::OnColour)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// A date-only value for the date picker: local midnight of the calendar day.
wxDateTime PickerDate(const wxDateTime& instant)
{
    // The picker works with local dates, so the UTC day is rebuilt as a local one. Passed as it
    // is, 23:30 UTC on 31 March would show as 1 April in a zone ahead of UTC.
    const wxDateTime::Tm tm = instant.GetTm(wxDateTime::UTC);
    return wxDateTime(tm.mday, tm.mon, tm.year);
}

// A whole-number field of the track time settings, named in its message.
wxTextCtrl* NumberField(wxWindow* parent, int* value, const wxString& name, int minWidth)
{
    // The control keeps its own copy of the validator, but that copy still points to value, which
    // must therefore outlive the field. Zero is let through here, as a length of 2 hours 0 minutes
    // is valid; OnOK checks the fields in combination.
    const CheckedNumberValidator validator(value, name, 0, INT_MAX);
    wxTextCtrl* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, validator, "text");
    field->SetMinSize(wxSize(minWidth, -1));
    return field;
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                            wxST_NO_AUTORESIZE, "staticText");
}

// The field shows what text holds at the next TransferDataToWindow; changing the string alone does
// not change the display. The string must outlive the field.
wxTextCtrl* FactField(wxWindow* parent, wxString* text)
{
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_READONLY, wxTextValidator(wxFILTER_NONE, text), "text");
}
} // namespace

wxString TLETrackSetDlg::EpochText(const wxDateTime& epoch)
{
    // The milliseconds are padded to three digits, so 7 of them give ".007" and not ".7".
    return epoch.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC) +
           wxString::Format(".%03d", static_cast<int>(epoch.GetMillisecond(wxDateTime::UTC)));
}

// The reverse of ShowStart: the fields count as UTC, with month running from 1 to 12. Neither the
// local time zone nor its daylight saving takes part, as the instant is built from a count of
// milliseconds.
wxDateTime TLETrackSetDlg::FromUTCFields(int year, int month, int day, int hour, int minute,
                                         int second)
{
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // For 01:00:00 on 2 January 1970 this is 1 * 86400 + 3600 = 90000 seconds, handed on as
    // 90000000 milliseconds. The LL factors keep the sum in 64 bits.
    const long long seconds = days * 86400LL + hour * 3600LL + minute * 60LL + second;
    return wxDateTime(wxLongLong(seconds * 1000LL));
}

// The window id passed in is not used; the dialog is created with wxID_ANY. The start and the
// colours set here hold until they are replaced before the dialog is shown.
TLETrackSetDlg::TLETrackSetDlg(wxWindow* parent, wxWindowID, const wxString& title)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           "dialog");
    startTime = wxDateTime::UNow();
    defaultColour = *wxGREEN;
    trackColour = defaultColour;
    BuildLayout();
}

TLETrackSetDlg::~TLETrackSetDlg() = default;

// Creates the controls and binds the fields to their members, but shows no values yet;
// OnInitDialog does that. Controls within a box are created as children of that box, which the
// font loop further down relies on.
void TLETrackSetDlg::BuildLayout()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    // Current TLE Selection
    wxStaticBoxSizer* factsBox = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Current TLE Selection:"), wxDefaultPosition,
                        wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    wxStaticBox* facts = factsBox->GetStaticBox();
    wxFont bold = facts->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    // Four columns: the long texts span columns 1 to 3, while number and designation share one
    // row.
    wxGridBagSizer* factsGrid = new wxGridBagSizer(4, 4);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;
    factsGrid->Add(Label(facts, _("Filename:")), wxGBPosition(0, 0), wxDefaultSpan, flags, 2);
    fileField = FactField(facts, &tleFileName);
    factsGrid->Add(fileField, wxGBPosition(0, 1), wxGBSpan(1, 3), wxEXPAND | wxALL, 2);
    factsGrid->Add(Label(facts, _("Satellite:")), wxGBPosition(1, 0), wxDefaultSpan, flags, 2);
    satelliteField = FactField(facts, &satelliteText);
    factsGrid->Add(satelliteField, wxGBPosition(1, 1), wxGBSpan(1, 3), wxEXPAND | wxALL, 2);
    factsGrid->Add(Label(facts, _("Number:")), wxGBPosition(2, 0), wxDefaultSpan, flags, 2);
    // The number and designation fields are as wide as their longest texts
    // ("1998-067ABC") need in the toolkit's own text boxes.
    numberField = FactField(facts, &numberText);
    numberField->SetMinSize(wxSize(std::max(80, numberField->GetSizeFromText("W8888W").GetWidth()), -1));
    factsGrid->Add(numberField, wxGBPosition(2, 1), wxDefaultSpan, flags, 2);
    factsGrid->Add(Label(facts, _("Designation:")), wxGBPosition(2, 2), wxDefaultSpan, flags, 2);
    designationField = FactField(facts, &designationText);
    designationField->SetMinSize(
        wxSize(std::max(80, designationField->GetSizeFromText("8888-888WWW").GetWidth()), -1));
    factsGrid->Add(designationField, wxGBPosition(2, 3), wxDefaultSpan, flags, 2);
    factsGrid->Add(Label(facts, _("Epoch (UTC):")), wxGBPosition(3, 0), wxDefaultSpan, flags, 2);
    epochField = FactField(facts, &epochText);
    factsGrid->Add(epochField, wxGBPosition(3, 1), wxGBSpan(1, 3), wxEXPAND | wxALL, 2);
    // Only the last column takes extra width; the spanning fields widen with it.
    factsGrid->AddGrowableCol(3);
    factsBox->Add(factsGrid, 1, wxEXPAND | wxALL, 4);
    column->Add(factsBox, 0, wxEXPAND | wxALL, 8);

    // Track Time Settings (UTC)
    wxStaticBoxSizer* timeBox = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Track Time Settings (UTC):"), wxDefaultPosition,
                        wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    wxStaticBox* times = timeBox->GetStaticBox();
    wxBoxSizer* startRow = new wxBoxSizer(wxHORIZONTAL);
    startRow->Add(Label(times, _("Start Date/Time:")), 0, flags, 4);
    datePicker = new wxDatePickerCtrl(times, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                      wxDefaultSize, wxDP_DEFAULT, wxDefaultValidator, "datectrl");
    startRow->Add(datePicker, 0, flags, 4);
    timePicker = new wxTimePickerCtrl(times, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                      wxDefaultSize, wxTP_DEFAULT, wxDefaultValidator, "timectrl");
    startRow->Add(timePicker, 0, flags, 4);
    timeBox->Add(startRow, 0, wxALL, 2);

    // One width for all four number fields, at least 50 pixels, keeps their columns in line.
    const int numberWidth = std::max(GetTextExtent("888..").GetWidth(), 50);
    // The first argument is the number of columns, so the order of the Add calls (label, field,
    // label, field) decides where each control lands.
    wxFlexGridSizer* lengths = new wxFlexGridSizer(4, 2, 4);
    lengths->AddGrowableCol(3);
    lengths->Add(Label(times, _("Track Length (hours):")), 0, flags, 2);
    lengthHoursField = NumberField(times, &lengthHours, _("Track Length (hours)"), numberWidth);
    lengths->Add(lengthHoursField, 0, flags, 2);
    lengths->Add(Label(times, _("(minutes):")), 0, flags, 2);
    lengthMinutesField = NumberField(times, &lengthMinutes, _("Track Length (minutes)"), numberWidth);
    lengths->Add(lengthMinutesField, 0, flags, 2);
    lengths->Add(Label(times, _("Label Step (minutes):")), 0, flags, 2);
    labelMinutesField = NumberField(times, &labelMinutes, _("Label Step (minutes)"), numberWidth);
    lengths->Add(labelMinutesField, 0, flags, 2);
    lengths->Add(Label(times, _("(seconds):")), 0, flags, 2);
    labelSecondsField = NumberField(times, &labelSeconds, _("Label Step (seconds)"), numberWidth);
    lengths->Add(labelSecondsField, 0, flags, 2);
    timeBox->Add(lengths, 0, wxEXPAND | wxALL, 2);
    column->Add(timeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    // Display Options
    wxStaticBoxSizer* displayBox = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Display Options:"), wxDefaultPosition, wxDefaultSize,
                        0, "groupBox"),
        wxHORIZONTAL);
    wxStaticBox* display = displayBox->GetStaticBox();
    wxStaticText* widthLabel = Label(display, _("Line Width:"));
    // The label and the colour button share this width, so that a longer translation of the label
    // widens both.
    const int labelWidth = std::max(widthLabel->GetTextExtent(widthLabel->GetLabel()).GetWidth(), 60);
    widthLabel->SetMinSize(wxSize(labelWidth, -1));
    // The range of 1 to 10 set here is the only bound on the line width; OnOK takes the value
    // without a check.
    widthSpin = new wxSpinCtrl(display, wxID_ANY, "2", wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 1, 10, 2, "wxSpinCtrl");
    widthSpin->SetMinSize(wxSize(std::max(widthSpin->GetBestSize().GetWidth(), 50), -1));
    colourButton = new wxButton(display, static_cast<wxWindowID>(ID_COLOUR), _("Colour"),
                                wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    colourButton->SetMinSize(wxSize(labelWidth, -1));
    colourSample = new SamplePanel(display, wxID_ANY, wxEmptyString, wxSize(50, 24));
    // With an equal spacer at the other end, this keeps the controls centred in the box.
    displayBox->AddStretchSpacer();
    displayBox->Add(widthLabel, 0, flags, 4);
    displayBox->Add(widthSpin, 0, flags, 4);
    displayBox->AddSpacer(20);
    displayBox->Add(colourButton, 0, flags, 4);
    displayBox->Add(colourSample, 0, flags, 4);
    displayBox->AddStretchSpacer();
    column->Add(displayBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    facts->SetFont(bold);
    times->SetFont(bold);
    display->SetFont(bold);
    for (wxStaticBox* box : {facts, times, display})
    {
        // The captions are bold; the controls inside keep the dialog's font.
        for (wxWindow* child : box->GetChildren())
            child->SetFont(GetFont());
    }

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    okButton->SetDefault();
    buttons->AddButton(okButton);
    // The standard button sizer places buttons by their ids, so this one carries wxID_APPLY under
    // a label of its own; the event table ties that id to OnResetDefaults.
    resetButton = new wxButton(this, wxID_APPLY, _("Reset Defaults"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "button");
    buttons->AddButton(resetButton);
    cancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, "button");
    buttons->AddButton(cancelButton);
    // Puts the buttons into the platform's order, and so has to follow the last AddButton.
    buttons->Realize();
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);

    SetSizer(column);
    Layout();
    // The size is fitted after the fonts are set, as they change what the controls need, and
    // before centring, which depends on the final size.
    column->Fit(this);
    Centre(wxBOTH);
    SetIcon(LoadResourceIcon("programicon"));
}

// Shows startTime in the two pickers as UTC date and time, in whole seconds; startTime itself
// keeps its value.
void TLETrackSetDlg::ShowStart()
{
    const wxDateTime::Tm tm = startTime.GetTm(wxDateTime::UTC);
    datePicker->SetValue(PickerDate(startTime));
    timePicker->SetTime(tm.hour, tm.min, tm.sec);
}

void TLETrackSetDlg::PaintSample()
{
    colourSample->SetBackgroundColour(trackColour);
    colourSample->Refresh();
}

void TLETrackSetDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // The spin control holds whole numbers: a width of 2.7 shows as 2.
    widthSpin->SetValue(static_cast<int>(lineWidth));
    PaintSample();

    wxDateTime lowerBound = wxDateTime::UNow();
    // Where a start before the lower bound moves to: the epoch's first whole
    // second, as the pickers show whole seconds only.
    wxDateTime earliestStart = lowerBound;
    Norad norad;
    // If the element set does not read, the facts keep their texts and the present moment stays
    // the lower bound.
    if (norad.SetTLE(tleData))
    {
        satelliteText = norad.name;
        numberText = norad.catalogueNumber;
        designationText = norad.designation;
        lowerBound = norad.GetEpoch();
        earliestStart = norad.FirstWholeSecondOfEpoch();
        epochText = EpochText(lowerBound);
    }
    // The invalid second date leaves the range open towards the future.
    datePicker->SetRange(PickerDate(lowerBound), wxDefaultDateTime);
    // The picker's range bounds whole days only, so a start earlier on the epoch's own day is
    // caught by this comparison.
    if (!startTime.IsValid() || startTime.IsEarlierThan(lowerBound))
        startTime = earliestStart;
    ShowStart();
    // Has to come after the fact texts are set, as the validators copy them into the fields now.
    TransferDataToWindow();
    event.Skip();
}

void TLETrackSetDlg::OnOK(wxCommandEvent& event)
{
    // A field that does not read is named and keeps the dialog open.
    if (!Validate())
        return;
    TransferDataFromWindow();
    lineWidth = static_cast<float>(widthSpin->GetValue());

    // The picker's day, month and year are read as UTC fields, undoing what PickerDate did.
    const wxDateTime date = datePicker->GetValue();
    int hour = 0;
    int minute = 0;
    int second = 0;
    timePicker->GetTime(&hour, &minute, &second);
    // wxDateTime counts months from 0, FromUTCFields from 1. Without a valid date the start stays
    // as it was.
    if (date.IsValid())
        startTime = FromUTCFields(date.GetYear(), static_cast<int>(date.GetMonth()) + 1,
                                  date.GetDay(), hour, minute, second);

    // Too many hours are cut to 24 without a message, and the minutes are kept: 30 hours 15
    // minutes become 24 * 60 + 15 = 1455 minutes for the check below. A length of nothing at all
    // is refused.
    if (lengthHours > 24)
        lengthHours = 24;
    else if (lengthHours < 1 && lengthMinutes < 1)
    {
        wxLogError(_("Invalid track length settings."));
        return;
    }
    // Each field may hold up to INT_MAX, so the total is formed in 64 bits.
    const long long lengthTotal = lengthHours * 60LL + lengthMinutes;
    if (lengthTotal > MaxLengthMinutes)
    {
        wxLogError(_("Invalid track length settings."));
        return;
    }

    // The step must be positive and fit into the window.
    const long long stepSeconds = labelMinutes * 60LL + labelSeconds;
    // A step as long as the whole track still passes: for 1 hour 30 minutes, 5400 seconds are
    // accepted and 5401 refused. Returning without Skip keeps the dialog open.
    if (stepSeconds <= 0 || stepSeconds > lengthTotal * 60LL)
    {
        wxLogError(_("Invalid label step settings."));
        return;
    }
    // The toolkit transfers the fields once more: they must hold what was
    // accepted.
    lengthHoursField->ChangeValue(wxString::Format("%d", lengthHours));
    // Passes the event on to wxDialog's own handler, which validates, transfers the fields and
    // closes the dialog.
    event.Skip();
}

void TLETrackSetDlg::OnResetDefaults(wxCommandEvent&)
{
    // Takes in what was typed first, as the transfer to the window at the end would otherwise put
    // older values over it.
    TransferDataFromWindow();
    lineWidth = defaultLineWidth;
    widthSpin->SetValue(static_cast<int>(lineWidth));
    trackColour = defaultColour;
    PaintSample();
    Norad norad;
    // Start, length and label step are reset only when the element set reads, since the default
    // start is taken from its epoch; width and colour are reset in either case.
    if (norad.SetTLE(tleData))
    {
        startTime = norad.FirstWholeSecondOfEpoch();
        lengthHours = defaultLengthHours;
        labelMinutes = defaultLabelMinutes;
        labelSeconds = defaultLabelSeconds;
        lengthMinutes = defaultLengthMinutes;
    }
    ShowStart();
    TransferDataToWindow();
    Refresh();
}

void TLETrackSetDlg::OnColour(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // The chooser works on a copy, so that trackColour and the sample stay as they are when it is
    // cancelled.
    wxColour colour = trackColour;
    if (CurrentColourChooser().Choose(this, colour))
    {
        trackColour = colour;
        PaintSample();
        Refresh();
    }
    event.Skip();
}

// Sees keys before the focused control does. F1 ends here as a request for help; any other key has
// to be skipped, or typing would not reach the fields.
void TLETrackSetDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1)
    {
        PostHelpContextToParent(this);
        return;
    }
    event.Skip();
}
