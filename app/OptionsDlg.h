// The display options dialog: plot title and axis limits, background, six
// plot fonts, the horizon profile file and the antenna movement limits, and
// six plot colours, on five notebook pages.
//
// The caller fills the DisplayOptions members, selects the page to open on
// (notebook->SetSelection), shows the dialog modally and, on wxID_OK, reads
// the members and the page back; the dialog never changes the plot itself.
// Colours, fonts and files are picked through the chooser seams, so tests
// answer them.
//
// OptionsDlg.cpp holds the identifiers, the event table and the handlers;
// OptionsDlgPages.cpp builds the window and its pages.
#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/string.h>

class SamplePanel;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

// What the caller gives the dialog and reads back after OK.
struct DisplayOptions
{
    wxString lastPath;  // start folder of both "Browse..." buttons, updated by them
    wxString satPath;   // element-set folder: shown nowhere, comes back unchanged
    wxString plotTitle; // "Title & Scale"
    double azLeft = -100.0;
    double azRight = 100.0;
    double elLower = 0.0;
    double elUpper = 90.0;
    bool axesChanged = false; // out: an axis limit differs from the one given
    int backLocation = 1;     // 0 whole canvas, 1 chart only
    int backType = 1;         // 0 none, 1 sky picture, 2 image file, 3 gradient
    wxString backFilename;
    wxColour backTop;    // the colour defaults are set by the constructor
    wxColour backBottom;
    wxFont fontTitle; // "Main Title"
    wxFont fontInfo;  // "Location Text"
    wxFont fontLabels; // "Axes Text"
    wxFont fontAxes;  // "Axes Numbers"
    wxFont fontSats;  // "Time Labels"
    wxFont fontHor;   // "Horizon Labels"
    bool fontsChanged = false; // out: a font dialog ended with OK
    wxString horizonFile;      // "Obstructions"
    bool addHorizon = false;
    bool showHorizonLabels = false;
    bool showAntennaLimits = false;
    double limitElLower = 0.0;
    double limitElUpper = 90.0;
    double limitAzRight = 0.0;
    double limitAzLeft = 0.0;
    wxColour colourBack; // "Colours"
    wxColour colourFore;
    wxColour colourSat;
    wxColour colourHorLab;
    wxColour colourHor;
    wxColour colourTrack;
};

class OptionsDlg : public wxDialog, public DisplayOptions
{
public:
    OptionsDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~OptionsDlg() override;

    OptionsDlg(const OptionsDlg&) = delete;
    OptionsDlg& operator=(const OptionsDlg&) = delete;

    // Control identifiers, taken one after the other at start-up: the event
    // table binds ranges of them.
    static const long ID_COLOUR_BACKGROUND;
    static const long ID_COLOUR_FOREGROUND;
    static const long ID_COLOUR_HORIZON_LABELS;
    static const long ID_COLOUR_TIME_LABELS;
    static const long ID_COLOUR_HORIZON;
    static const long ID_COLOUR_ORBIT_TRACKS;
    static const long ID_COLOUR_TOP;
    static const long ID_COLOUR_BOTTOM;
    static const long ID_TOP_COLOUR_SAMPLE;
    static const long ID_BOTTOM_COLOUR_SAMPLE;
    static const long ID_BACKGROUND_FILE;
    static const long ID_BROWSE_BACKGROUND;
    static const long ID_RADIO_NO_BACKGROUND;
    static const long ID_RADIO_SKY_BACKGROUND;
    static const long ID_RADIO_IMAGE_BACKGROUND;
    static const long ID_RADIO_GRADIENT;
    static const long ID_RADIO_FULL_BACKGROUND;
    static const long ID_RADIO_CHART_ONLY;
    static const long ID_HORIZON_FILE;
    static const long ID_BROWSE_HORIZON;
    static const long ID_LIMIT_AZ_RIGHT;
    static const long ID_LIMIT_AZ_LEFT;
    static const long ID_LIMIT_EL_UPPER;
    static const long ID_LIMIT_EL_LOWER;
    static const long ID_LABEL_AZ_LEFT;
    static const long ID_LABEL_EL_UPPER;
    static const long ID_LABEL_AZ_RIGHT;
    static const long ID_LABEL_EL_LOWER;
    static const long ID_CHECK_HORIZON_FILE;
    static const long ID_CHECK_ANTENNA_LIMITS;
    static const long ID_CHECK_HORIZON_LABELS;
    static const long ID_FONT_MAIN_TITLE;
    static const long ID_FONT_LOCATION_TEXT;
    static const long ID_FONT_AXES_TEXT;
    static const long ID_FONT_AXES_NUMBERS;
    static const long ID_FONT_TIME_LABELS;
    static const long ID_FONT_HORIZON_LABELS;
    static const long ID_NOTEBOOK;

    // Notebook pages.
    enum Page
    {
        PageTitle = 0,
        PageBackground = 1,
        PageFonts = 2,
        PageObstructions = 3,
        PageColours = 4
    };

    // Title of the background image file dialog.
    static const wxString BackgroundFileTitle;
    // Text measured for the width of the font and colour buttons.
    static const wxString ButtonWidthProbe;

    wxNotebook* notebook = nullptr; // the page control

    // Page "Title & Scale".
    wxPanel* titlePage = nullptr;
    wxStaticText* titleLabel = nullptr;
    wxTextCtrl* titleField = nullptr;
    wxStaticText* azLeftLabel = nullptr;
    wxTextCtrl* azLeftField = nullptr;
    wxStaticText* azRightLabel = nullptr;
    wxTextCtrl* azRightField = nullptr;
    wxStaticText* elLowerLabel = nullptr;
    wxTextCtrl* elLowerField = nullptr;
    wxStaticText* elUpperLabel = nullptr;
    wxTextCtrl* elUpperField = nullptr;

    // Page "Background".
    wxPanel* backgroundPage = nullptr;
    wxRadioButton* radioNoBackground = nullptr;
    wxRadioButton* radioSkyBackground = nullptr;
    wxRadioButton* radioImageBackground = nullptr;
    wxTextCtrl* backgroundFileField = nullptr;
    wxButton* browseBackgroundButton = nullptr;
    wxRadioButton* radioGradient = nullptr;
    wxButton* topColourButton = nullptr;
    SamplePanel* topColourSample = nullptr;
    wxButton* bottomColourButton = nullptr;
    SamplePanel* bottomColourSample = nullptr;
    wxRadioButton* radioFullBackground = nullptr;
    wxRadioButton* radioChartOnly = nullptr;

    // Page "Fonts": the six buttons and samples, in row order.
    static constexpr int FontRows = 6;
    wxPanel* fontsPage = nullptr;
    wxButton* fontButtons[FontRows] = {};
    SamplePanel* fontSamples[FontRows] = {};

    // Page "Obstructions".
    wxPanel* obstructionsPage = nullptr;
    wxCheckBox* checkHorizonFile = nullptr;
    wxTextCtrl* horizonFileField = nullptr;
    wxButton* browseHorizonButton = nullptr;
    wxCheckBox* checkHorizonLabels = nullptr;
    wxCheckBox* checkAntennaLimits = nullptr;
    wxStaticText* limitAzLeftLabel = nullptr;
    wxTextCtrl* limitAzLeftField = nullptr;
    wxStaticText* limitElUpperLabel = nullptr;
    wxTextCtrl* limitElUpperField = nullptr;
    wxStaticText* limitAzRightLabel = nullptr;
    wxTextCtrl* limitAzRightField = nullptr;
    wxStaticText* limitElLowerLabel = nullptr;
    wxTextCtrl* limitElLowerField = nullptr;

    // Page "Colours": the six buttons and samples, in row order.
    static constexpr int ColourRows = 6;
    wxPanel* coloursPage = nullptr;
    wxButton* colourButtons[ColourRows] = {};
    SamplePanel* colourSamples[ColourRows] = {};

    wxStdDialogButtonSizer* buttonSizer = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    wxButton* helpButton = nullptr;

    void OnHelp(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);
    virtual void OnInitDialog(wxInitDialogEvent& event);
    void OnBrowseBackground(wxCommandEvent& event);
    void OnBrowseHorizon(wxCommandEvent& event);
    void OnBackgroundType(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnFontButton(wxCommandEvent& event);
    void OnCheckRange(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);

    // Whether the control with this identifier is in use by the members
    // (enabled); false in `governed` for a control no rule governs.
    bool ControlInUse(long id, bool& governed) const;
    // Enables each governed control by the members. The toolkit sends no
    // update-UI events to the controls of a page that is not shown, so the
    // dialog also does this itself whenever a member that governs changes.
    void ApplyEnableRules();

    // The page the notebook shows (0 when there is none).
    int CurrentPage() const;

private:
    wxPanel* BuildTitlePage(wxNotebook* book);
    wxPanel* BuildBackgroundPage(wxNotebook* book);
    wxPanel* BuildFontsPage(wxNotebook* book);
    wxPanel* BuildObstructionsPage(wxNotebook* book);
    wxPanel* BuildColoursPage(wxNotebook* book);
    // Width of the font and colour buttons: the probe text's, at least 90.
    int ChoiceButtonWidth() const;

    void UpdateColourSamples();
    void UpdateFontSamples();
    // The font samples in the plot's background and text colours.
    void ColourFontSamples();
    // The member and sample of a colour or font button; null when the
    // identifier is none of them.
    wxColour* ColourMember(long id);
    wxFont* FontMember(long id);

    bool initialised = false;
    double startAzLeft = 0.0;
    double startAzRight = 0.0;
    double startElUpper = 0.0;
    double startElLower = 0.0;

    wxDECLARE_EVENT_TABLE();
};
