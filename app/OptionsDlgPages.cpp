// The display options dialog's window: the constructor, the notebook with its
// five pages and the button row. Fields are sized to the text they hold.
#include "OptionsDlg.h"

#include "CheckedNumberValidator.h"
#include "Resources.h"
#include "SamplePanel.h"
#include "StandardColours.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
// Widest text of each kind of number field.
const wxString AxisNumberProbe = "-88888.888";
// Two decimals here and three in the axis probe, matching the 2 and 3 given to the validators of
// these fields.
const wxString LimitNumberProbe = "-88888.88";
// Width of the title field.
const wxString TitleProbe = "SATELLITE ORBIT VISIBLE FROM EARTH STATION";
// Least size of a colour sample and of a font sample.
const wxSize ColourSampleSize(60, 24);
const wxSize FontSampleSize(100, 40);
// Room a notebook tab needs beside its text.
constexpr int TabPadding = 40;

// The caption's box is a window of its own. Controls placed in the group are created as children
// of that box, obtained with GetStaticBox, and not of the page.
wxStaticBoxSizer* Group(wxWindow* parent, int orientation, const wxString& caption)
{
    return new wxStaticBoxSizer(
        new wxStaticBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, "groupBox"), orientation);
}

wxPanel* NewPage(wxNotebook* book)
{
    return new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
}

// Called last by each page builder, once the sizer is filled. The page takes ownership of the
// sizer, and its fitted size feeds into the notebook's best size, which the constructor measures.
void FinishPage(wxPanel* page, wxSizer* sizer)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

wxStaticText* Label(wxWindow* parent, wxWindowID id, const wxString& text)
{
    return new wxStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
}

// A number field as wide as its widest text.
wxTextCtrl* NumberField(wxWindow* parent, wxWindowID id, const wxValidator& validator, const wxString& probe)
{
    // The control keeps its own clone of the validator, so callers can pass a temporary. The field
    // starts empty and is filled by the first TransferDataToWindow.
    wxTextCtrl* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, validator,
                                       "text");
    // GetSizeFromText adds the room for the borders to that of the text. As a minimum size it also
    // holds when the sizers share out the space.
    field->SetMinSize(field->GetSizeFromText(probe));
    return field;
}

wxButton* Button(wxWindow* parent, long id, const wxString& text, int minWidth)
{
    wxButton* button = new wxButton(parent, static_cast<wxWindowID>(id), text, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
    // Never narrower than its own text.
    button->SetMinSize(wxSize(std::max(minWidth, button->GetBestSize().GetWidth()), -1));
    return button;
}

// A button with wxRB_GROUP starts a new group, and the ones created after it in the same box
// without that style join it. The order of creation therefore decides which buttons exclude each
// other.
wxRadioButton* Radio(wxWindow* parent, long id, const wxString& text, long style = 0)
{
    return new wxRadioButton(parent, static_cast<wxWindowID>(id), text, wxDefaultPosition, wxDefaultSize, style,
                             wxDefaultValidator, "radioButton");
}

// The validator keeps the pointer and copies between the box and the flag on each transfer, so the
// flag must live as long as the box. The callers pass members of the dialog.
wxCheckBox* Check(wxWindow* parent, long id, const wxString& text, bool* value)
{
    return new wxCheckBox(parent, static_cast<wxWindowID>(id), text, wxDefaultPosition, wxDefaultSize, 0,
                          wxGenericValidator(value), "check");
}

// One button of the "Fonts" or "Colours" page with its sample's text (the
// same in every language).
struct ChoiceRow
{
    long id;
    wxString label;
    // Left empty on the "Colours" page, where the sample shows its colour as a plain background.
    wxString sample;
};

// A group of buttons in one column and their samples beside them.
wxStaticBoxSizer* ChoiceGroup(wxWindow* page, const wxString& caption, const ChoiceRow* rows, int count,
                              int buttonWidth, const wxSize& sampleSize, wxButton** buttons, SamplePanel** samples)
{
    wxStaticBoxSizer* group = Group(page, wxVERTICAL, caption);
    wxStaticBox* box = group->GetStaticBox();
    // Zero rows means as many as needed. The cells fill from left to right, so adding a button and
    // then its sample puts them side by side.
    wxGridSizer* grid = new wxGridSizer(0, 2, 0, 0);
    for (int row = 0; row < count; ++row)
    {
        // Fills the caller's arrays, which must have room for count entries. The index used here
        // is the row number by which the update methods later find a sample.
        buttons[row] = Button(box, rows[row].id, rows[row].label, buttonWidth);
        grid->Add(buttons[row], 0, wxALIGN_RIGHT | wxALL, 5);
        // These samples need no identifier, because no enable rule applies to them. The two
        // gradient samples on the "Background" page are governed and so are created with
        // identifiers of their own.
        samples[row] = new SamplePanel(box, wxID_ANY, rows[row].sample, sampleSize);
        grid->Add(samples[row], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    group->Add(grid, 0, wxEXPAND, 0);
    return group;
}

// The name of a field in the messages about it: its label without the
// colon, then its page, e.g. "El Upper Limit (Title & Scale)".
wxString FieldName(wxString label, const wxString& page)
{
    // The label is a copy, so it can be shortened in place. A text without a colon at its end, as
    // a translation may have, is left as it is.
    label.EndsWith(":", &label);
    return wxString::Format(_("%s (%s)"), label, page);
}
} // namespace

// The identifier passed in is not used: the window is created with wxID_ANY. The base class is
// constructed empty and the window made by Create, after which the members get their default
// colours and the pages are built.
OptionsDlg::OptionsDlg(wxWindow* parent, wxWindowID, const wxString& title)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog");
    // These are defaults for a caller that sets no colours of its own. They only fill members; the
    // samples are painted from them in OnInitDialog, when the caller's values are in place.
    backTop = StandardColours[16];
    backBottom = StandardColours[16];
    colourBack = StandardColours[16];
    colourFore = StandardColours[0];
    colourSat = StandardColours[0];
    colourHorLab = StandardColours[0];
    colourHor = StandardColours[20];
    colourTrack = StandardColours[1];
    // The fields sit on notebook pages, many of them inside group boxes, and not directly in the
    // dialog. The flag asks Validate and the two transfers to go down to those nested windows as
    // well.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, static_cast<wxWindowID>(ID_NOTEBOOK), wxDefaultPosition, wxDefaultSize,
                              wxNB_TOP | wxNB_MULTILINE, "notebook");
    notebook->SetBackgroundColour(GetBackgroundColour());
    // The pages must be added in the order of the Page enumeration, since its values are used as
    // notebook positions by OnOK, OnPageChanged and the callers. The doubled ampersand shows as a
    // single one; alone it would mark a shortcut letter.
    notebook->AddPage(BuildTitlePage(notebook), _("Title && Scale"), false);
    notebook->AddPage(BuildBackgroundPage(notebook), _("Background"), false);
    notebook->AddPage(BuildFontsPage(notebook), _("Fonts"), false);
    notebook->AddPage(BuildObstructionsPage(notebook), _("Obstructions"), false);
    notebook->AddPage(BuildColoursPage(notebook), _("Colours"), false);
    // The toolkit scrolls tabs that do not fit: make room for all of them.
    int tabsWidth = 0;
    // Adds up the texts and a fixed allowance for each tab. Five texts of 60 pixels, for example,
    // give 5 * (60 + 40) = 500.
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        tabsWidth += notebook->GetTextExtent(notebook->GetPageText(page)).GetWidth() + TabPadding;
    // Takes whichever is wider, the row of tabs or the content of the pages, so that neither is
    // cut off. Long translated tab names can thus widen the whole dialog.
    notebook->SetMinSize(wxSize(std::max(tabsWidth, notebook->GetBestSize().GetWidth()), -1));
    column->Add(notebook, 1, wxEXPAND | wxALL, 5);

    buttonSizer = new wxStdDialogButtonSizer();
    // An empty label with a stock identifier makes the toolkit supply the usual text, so these
    // three buttons need no translation here.
    okButton = new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "button");
    okButton->SetDefault();
    cancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    helpButton = new wxButton(this, wxID_HELP, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    buttonSizer->AddButton(okButton);
    buttonSizer->AddButton(cancelButton);
    buttonSizer->AddButton(helpButton);
    // Realize puts the buttons in the order customary on the platform, so it has to follow the
    // last AddButton.
    buttonSizer->Realize();
    column->Add(buttonSizer, 0, wxEXPAND | wxALL, 5);

    SetSizer(column);
    Layout();
    // Fit gives the dialog its final size for now, and centring comes after it because the
    // position depends on that size. OnInitDialog may repeat both once the real fonts are known.
    column->Fit(this);
    Centre(wxBOTH);
    SetIcon(LoadResourceIcon("programicon"));
}

int OptionsDlg::ChoiceButtonWidth() const
{
    // Both choice pages use this width, so their buttons line up alike. A probe of 132 pixels
    // gives 132 and one of 70 gives 90; a translated label that is wider still is allowed for in
    // Button.
    return std::max(90, GetTextExtent(ButtonWidthProbe).GetWidth());
}

wxPanel* OptionsDlg::BuildTitlePage(wxNotebook* book)
{
    titlePage = NewPage(book);
    // A single ampersand, unlike the tab's text: this name goes into messages, where a doubled one
    // would be shown as two.
    const wxString page = _("Title & Scale");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    titleLabel = Label(titlePage, wxID_ANY, _("Title for Display:"));
    sizer->Add(titleLabel, 0, wxTOP | wxLEFT | wxRIGHT, 20);
    // The validator ties the field to plotTitle and filters nothing, so an empty title is accepted
    // too.
    titleField = new wxTextCtrl(titlePage, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_WORDWRAP,
                                wxTextValidator(wxFILTER_NONE, &plotTitle), "text");
    titleField->SetMinSize(titleField->GetSizeFromText(TitleProbe));
    sizer->Add(titleField, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);

    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT;
    const int fieldFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT;
    // Makes one label and field pair and stores both in the members passed by reference. The
    // validator keeps the address of the axis limit, which is how TransferDataFromWindow delivers
    // the number to the comparison in OnOK.
    auto axis = [&](wxStaticBoxSizer* group, const wxString& text, double* value, bool elevation,
                    wxStaticText*& label, wxTextCtrl*& field) {
        wxStaticBox* box = group->GetStaticBox();
        label = Label(box, wxID_ANY, text);
        const wxString name = FieldName(text, page);
        // Elevations are given the bounds 0.0 and 90.0, azimuths none. The name is passed along so
        // that a message about the field can say which one is meant and on which page.
        field = elevation ? NumberField(box, wxID_ANY, CheckedNumberValidator(value, 3, name, 0.0, 90.0),
                                        AxisNumberProbe)
                          : NumberField(box, wxID_ANY, CheckedNumberValidator(value, 3, name), AxisNumberProbe);
        group->Add(label, 0, labelFlags, 10);
        group->Add(field, 0, fieldFlags, 10);
    };

    wxStaticBoxSizer* xGroup = Group(titlePage, wxHORIZONTAL, _("X Axis Scale:"));
    axis(xGroup, _("Az Left Limit:"), &azLeft, false, azLeftLabel, azLeftField);
    axis(xGroup, _("Az Right Limit:"), &azRight, false, azRightLabel, azRightField);
    sizer->Add(xGroup, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 20);

    wxStaticBoxSizer* yGroup = Group(titlePage, wxHORIZONTAL, _("Y Axis Scale:"));
    axis(yGroup, _("El Lower Limit:"), &elLower, true, elLowerLabel, elLowerField);
    axis(yGroup, _("El Upper Limit:"), &elUpper, true, elUpperLabel, elUpperField);
    sizer->Add(yGroup, 0, wxEXPAND | wxALL, 20);

    FinishPage(titlePage, sizer);
    return titlePage;
}

wxPanel* OptionsDlg::BuildBackgroundPage(wxNotebook* book)
{
    backgroundPage = NewPage(book);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* typeGroup = Group(backgroundPage, wxVERTICAL, _("Background Type:"));
    wxStaticBox* typeBox = typeGroup->GetStaticBox();
    // The bottom edge is left out so that stacked buttons stand 10 pixels apart and not 20. The
    // last button of the location group uses wxALL to close the group with the same margin.
    const int radioFlags = wxTOP | wxLEFT | wxRIGHT;
    // Starts the group of four type buttons. The file row and the gradient button come between or
    // after them without breaking the group, as long as no other radio button here gets
    // wxRB_GROUP.
    radioNoBackground = Radio(typeBox, ID_RADIO_NO_BACKGROUND, _("No Background"), wxRB_GROUP);
    typeGroup->Add(radioNoBackground, 0, radioFlags, 10);
    radioSkyBackground = Radio(typeBox, ID_RADIO_SKY_BACKGROUND, _("Default Sky Background"));
    typeGroup->Add(radioSkyBackground, 0, radioFlags, 10);
    radioImageBackground = Radio(typeBox, ID_RADIO_IMAGE_BACKGROUND, _("Load Background Image File"));
    typeGroup->Add(radioImageBackground, 0, radioFlags, 10);

    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, so the path changes through "Browse..." only. The validator is still needed: it
    // displays backFilename after OnBrowseBackground has set it.
    backgroundFileField =
        new wxTextCtrl(typeBox, static_cast<wxWindowID>(ID_BACKGROUND_FILE), wxEmptyString, wxDefaultPosition,
                       wxDefaultSize, wxTE_READONLY, wxTextValidator(wxFILTER_NONE, &backFilename), "text");
    fileRow->Add(backgroundFileField, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    browseBackgroundButton = Button(typeBox, ID_BROWSE_BACKGROUND, _("Browse..."), 60);
    fileRow->Add(browseBackgroundButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    typeGroup->Add(fileRow, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 10);

    radioGradient = Radio(typeBox, ID_RADIO_GRADIENT, _("Colour Gradient"));
    typeGroup->Add(radioGradient, 0, radioFlags, 10);
    wxGridSizer* gradientGrid = new wxGridSizer(0, 2, 0, 0);
    // Its identifier lies within the colour range of the event table, so OnColourButton serves it
    // together with the buttons of the "Colours" page.
    topColourButton = Button(typeBox, ID_COLOUR_TOP, _("Top Colour"), 90);
    gradientGrid->Add(topColourButton, 0, wxALIGN_RIGHT | wxALL, 5);
    topColourSample =
        new SamplePanel(typeBox, static_cast<wxWindowID>(ID_TOP_COLOUR_SAMPLE), wxEmptyString, ColourSampleSize);
    gradientGrid->Add(topColourSample, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottomColourButton = Button(typeBox, ID_COLOUR_BOTTOM, _("Bottom Colour"), 90);
    gradientGrid->Add(bottomColourButton, 0, wxALIGN_RIGHT | wxALL, 5);
    bottomColourSample =
        new SamplePanel(typeBox, static_cast<wxWindowID>(ID_BOTTOM_COLOUR_SAMPLE), wxEmptyString, ColourSampleSize);
    gradientGrid->Add(bottomColourSample, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    typeGroup->Add(gradientGrid, 0, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(typeGroup, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 20);

    wxStaticBoxSizer* placeGroup = Group(backgroundPage, wxVERTICAL, _("Background Location:"));
    wxStaticBox* placeBox = placeGroup->GetStaticBox();
    // A second wxRB_GROUP in a box of its own makes the location independent of the type: one
    // button in each group is selected at the same time.
    radioFullBackground = Radio(placeBox, ID_RADIO_FULL_BACKGROUND, _("Full Background"), wxRB_GROUP);
    placeGroup->Add(radioFullBackground, 0, radioFlags, 10);
    radioChartOnly = Radio(placeBox, ID_RADIO_CHART_ONLY, _("Chart Only"));
    placeGroup->Add(radioChartOnly, 0, wxALL, 10);
    sizer->Add(placeGroup, 0, wxEXPAND | wxALL, 20);

    FinishPage(backgroundPage, sizer);
    return backgroundPage;
}

wxPanel* OptionsDlg::BuildFontsPage(wxNotebook* book)
{
    fontsPage = NewPage(book);
    // UpdateFontSamples and ColourFontSamples address these rows by position, the latter treating
    // 4 and 5 specially. Moving a row here means changing both of them.
    const ChoiceRow rows[FontRows] = {{ID_FONT_MAIN_TITLE, _("Main Title"), "Title"},
                                      {ID_FONT_LOCATION_TEXT, _("Location Text"), "Location"},
                                      {ID_FONT_AXES_TEXT, _("Axes Text"), "Axis"},
                                      {ID_FONT_AXES_NUMBERS, _("Axes Numbers"), "180"},
                                      {ID_FONT_TIME_LABELS, _("Time Labels"), "Labels"},
                                      {ID_FONT_HORIZON_LABELS, _("Horizon Labels"), "Labels"}};
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ChoiceGroup(fontsPage, _("Font Selection:"), rows, FontRows, ChoiceButtonWidth(), FontSampleSize,
                           fontButtons, fontSamples),
               1, wxEXPAND | wxALL, 20);
    FinishPage(fontsPage, sizer);
    return fontsPage;
}

wxPanel* OptionsDlg::BuildObstructionsPage(wxNotebook* book)
{
    obstructionsPage = NewPage(book);
    const wxString page = _("Obstructions");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* horizonGroup = Group(obstructionsPage, wxVERTICAL, _("Horizon Plot:"));
    wxStaticBox* horizonBox = horizonGroup->GetStaticBox();
    // Ticking this box changes addHorizon through its validator, and OnCheckRange then enables the
    // file field, its button and the labels box below.
    checkHorizonFile = Check(horizonBox, ID_CHECK_HORIZON_FILE, _("Add Horizon Plot from File"), &addHorizon);
    horizonGroup->Add(checkHorizonFile, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    horizonFileField =
        new wxTextCtrl(horizonBox, static_cast<wxWindowID>(ID_HORIZON_FILE), wxEmptyString, wxDefaultPosition,
                       wxDefaultSize, wxTE_READONLY, wxTextValidator(wxFILTER_NONE, &horizonFile), "text");
    fileRow->Add(horizonFileField, 1, wxALIGN_CENTER_VERTICAL, 0);
    browseHorizonButton = Button(horizonBox, ID_BROWSE_HORIZON, _("Browse..."), 60);
    fileRow->Add(browseHorizonButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    horizonGroup->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    checkHorizonLabels =
        Check(horizonBox, ID_CHECK_HORIZON_LABELS, _("Show Horizon Labels"), &showHorizonLabels);
    horizonGroup->Add(checkHorizonLabels, 0, wxALL, 10);
    sizer->Add(horizonGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 20);

    wxStaticBoxSizer* limitsGroup = Group(obstructionsPage, wxVERTICAL, _("Antenna Movement Limits:"));
    wxStaticBox* limitsBox = limitsGroup->GetStaticBox();
    checkAntennaLimits =
        Check(limitsBox, ID_CHECK_ANTENNA_LIMITS, _("Show Antenna Movement Limits"), &showAntennaLimits);
    limitsGroup->Add(checkAntennaLimits, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // Four columns hold two pairs of label and field in each row. The grid fills in the order of
    // the calls below: azimuth left and elevation upper first, then azimuth right and elevation
    // lower.
    wxFlexGridSizer* grid = new wxFlexGridSizer(0, 4, 0, 0);
    // Only the two field columns take up extra width; the labels keep the size of their text.
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // The label gets an identifier as well as the field, so that ControlInUse can grey the two
    // together when the limits are not shown.
    auto limit = [&](long labelId, long fieldId, const wxString& text, double* value, wxStaticText*& label,
                     wxTextCtrl*& field) {
        label = Label(limitsBox, static_cast<wxWindowID>(labelId), text);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
        // No range is passed, not even for the elevations. What links the fields is the check in
        // OnOK that the lower elevation limit is not above the upper one.
        field = NumberField(limitsBox, static_cast<wxWindowID>(fieldId),
                            CheckedNumberValidator(value, 2, FieldName(text, page)), LimitNumberProbe);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    };
    limit(ID_LABEL_AZ_LEFT, ID_LIMIT_AZ_LEFT, _("Az Left Limit:"), &limitAzLeft, limitAzLeftLabel, limitAzLeftField);
    limit(ID_LABEL_EL_UPPER, ID_LIMIT_EL_UPPER, _("El Upper Limit:"), &limitElUpper, limitElUpperLabel,
          limitElUpperField);
    limit(ID_LABEL_AZ_RIGHT, ID_LIMIT_AZ_RIGHT, _("Az Right Limit:"), &limitAzRight, limitAzRightLabel,
          limitAzRightField);
    limit(ID_LABEL_EL_LOWER, ID_LIMIT_EL_LOWER, _("El Lower Limit:"), &limitElLower, limitElLowerLabel,
          limitElLowerField);
    limitsGroup->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(limitsGroup, 0, wxEXPAND | wxALL, 20);

    FinishPage(obstructionsPage, sizer);
    return obstructionsPage;
}

wxPanel* OptionsDlg::BuildColoursPage(wxNotebook* book)
{
    coloursPage = NewPage(book);
    // Screen order; the identifiers of rows 5 and 6 come before those of
    // rows 3 and 4.
    const ChoiceRow rows[ColourRows] = {{ID_COLOUR_BACKGROUND, _("Background"), wxString()},
                                        {ID_COLOUR_FOREGROUND, _("Foreground"), wxString()},
                                        {ID_COLOUR_HORIZON, _("Horizon"), wxString()},
                                        {ID_COLOUR_ORBIT_TRACKS, _("Orbit Tracks"), wxString()},
                                        {ID_COLOUR_TIME_LABELS, _("Time Labels"), wxString()},
                                        {ID_COLOUR_HORIZON_LABELS, _("Horizon Labels"), wxString()}};
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ChoiceGroup(coloursPage, _("Colour Selection:"), rows, ColourRows, ChoiceButtonWidth(),
                           ColourSampleSize, colourButtons, colourSamples),
               1, wxEXPAND | wxALL, 20);
    FinishPage(coloursPage, sizer);
    return coloursPage;
}
