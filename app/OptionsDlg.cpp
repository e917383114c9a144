// The display options dialog: identifiers, event table and handlers. The
// window and its pages are built in OptionsDlgPages.cpp.
#include "OptionsDlg.h"

#include "ColourChooser.h"
#include "DialogHelp.h"
#include "FontChooser.h"
#include "HorizonList.h"
#include "MainFrame.h"
#include "PlotPanel.h"
#include "SamplePanel.h"
#include "StandardColours.h"
#include "zwxFileCommon.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <utility>

// Taken in this order: the event table binds ranges of them.
const long OptionsDlg::ID_COLOUR_BACKGROUND = wxNewId();
const long OptionsDlg::ID_COLOUR_FOREGROUND = wxNewId();
const long OptionsDlg::ID_COLOUR_HORIZON_LABELS = wxNewId();
const long OptionsDlg::ID_COLOUR_TIME_LABELS = wxNewId();
const long OptionsDlg::ID_COLOUR_HORIZON = wxNewId();
const long OptionsDlg::ID_COLOUR_ORBIT_TRACKS = wxNewId();
const long OptionsDlg::ID_COLOUR_TOP = wxNewId();
const long OptionsDlg::ID_COLOUR_BOTTOM = wxNewId();
const long OptionsDlg::ID_TOP_COLOUR_SAMPLE = wxNewId();
const long OptionsDlg::ID_BOTTOM_COLOUR_SAMPLE = wxNewId();
const long OptionsDlg::ID_BACKGROUND_FILE = wxNewId();
const long OptionsDlg::ID_BROWSE_BACKGROUND = wxNewId();
// The six radio identifiers must stay together in this order: the event table sends everything
// from here to ID_RADIO_CHART_ONLY to OnBackgroundType, although they belong to two separate
// groups of radio buttons.
const long OptionsDlg::ID_RADIO_NO_BACKGROUND = wxNewId();
const long OptionsDlg::ID_RADIO_SKY_BACKGROUND = wxNewId();
const long OptionsDlg::ID_RADIO_IMAGE_BACKGROUND = wxNewId();
const long OptionsDlg::ID_RADIO_GRADIENT = wxNewId();
const long OptionsDlg::ID_RADIO_FULL_BACKGROUND = wxNewId();
const long OptionsDlg::ID_RADIO_CHART_ONLY = wxNewId();
const long OptionsDlg::ID_HORIZON_FILE = wxNewId();
const long OptionsDlg::ID_BROWSE_HORIZON = wxNewId();
const long OptionsDlg::ID_LIMIT_AZ_RIGHT = wxNewId();
const long OptionsDlg::ID_LIMIT_AZ_LEFT = wxNewId();
const long OptionsDlg::ID_LIMIT_EL_UPPER = wxNewId();
const long OptionsDlg::ID_LIMIT_EL_LOWER = wxNewId();
const long OptionsDlg::ID_LABEL_AZ_LEFT = wxNewId();
const long OptionsDlg::ID_LABEL_EL_UPPER = wxNewId();
const long OptionsDlg::ID_LABEL_AZ_RIGHT = wxNewId();
const long OptionsDlg::ID_LABEL_EL_LOWER = wxNewId();
const long OptionsDlg::ID_CHECK_HORIZON_FILE = wxNewId();
const long OptionsDlg::ID_CHECK_ANTENNA_LIMITS = wxNewId();
const long OptionsDlg::ID_CHECK_HORIZON_LABELS = wxNewId();
const long OptionsDlg::ID_FONT_MAIN_TITLE = wxNewId();
const long OptionsDlg::ID_FONT_LOCATION_TEXT = wxNewId();
const long OptionsDlg::ID_FONT_AXES_TEXT = wxNewId();
const long OptionsDlg::ID_FONT_AXES_NUMBERS = wxNewId();
const long OptionsDlg::ID_FONT_TIME_LABELS = wxNewId();
const long OptionsDlg::ID_FONT_HORIZON_LABELS = wxNewId();
// Taken last, so it lies outside the range ID_COLOUR_BACKGROUND to ID_FONT_HORIZON_LABELS that
// OnUpdateUI and ApplyEnableRules cover. A new control that needs an enable rule must get its
// identifier before this one and inside that range.
const long OptionsDlg::ID_NOTEBOOK = wxNewId();

const wxString OptionsDlg::BackgroundFileTitle = "Choose Background Image File";
// The extra letters at both ends leave a margin around a typical label. The text is only measured,
// by ChoiceButtonWidth, and is not shown.
const wxString OptionsDlg::ButtonWidthProbe = "XXHorizon LabelsXX";

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsDlg, wxDialog)
    EVT_BUTTON(wxID_HELP, OptionsDlg::OnHelp)
    EVT_BUTTON(wxID_OK, OptionsDlg::OnOK)
    EVT_BUTTON(ID_BROWSE_BACKGROUND, OptionsDlg::OnBrowseBackground)
    EVT_BUTTON(ID_BROWSE_HORIZON, OptionsDlg::OnBrowseHorizon)
    EVT_COMMAND_RANGE(ID_RADIO_NO_BACKGROUND, ID_RADIO_CHART_ONLY, wxEVT_RADIOBUTTON, OptionsDlg::OnBackgroundType)
    EVT_COMMAND_RANGE(ID_COLOUR_BACKGROUND, ID_COLOUR_BOTTOM, wxEVT_BUTTON, OptionsDlg::OnColourButton)
    EVT_COMMAND_RANGE(ID_FONT_MAIN_TITLE, ID_FONT_HORIZON_LABELS, wxEVT_BUTTON, OptionsDlg::OnFontButton)
    EVT_COMMAND_RANGE(ID_CHECK_HORIZON_FILE, ID_CHECK_HORIZON_LABELS, wxEVT_CHECKBOX, OptionsDlg::OnCheckRange)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, OptionsDlg::OnPageChanged)
    EVT_UPDATE_UI_RANGE(ID_COLOUR_BACKGROUND, ID_FONT_HORIZON_LABELS, OptionsDlg::OnUpdateUI)
    EVT_CHAR_HOOK(OptionsDlg::OnCharHook)
    EVT_INIT_DIALOG(OptionsDlg::OnInitDialog)
wxEND_EVENT_TABLE()
// clang-format on

OptionsDlg::~OptionsDlg() = default;

// Falls back to page 0 when there is no notebook or no selection, so that the help handlers can
// pass the result on without a check.
int OptionsDlg::CurrentPage() const
{
    const int page = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return page == wxNOT_FOUND ? 0 : page;
}

// Looks the identifier up in a table of pointers to members and returns the address inside this
// dialog, so the caller can both read the colour and replace it. ID_COLOUR_TIME_LABELS, for
// example, gives the address of colourSat. A new colour button needs a row here, or its click
// changes nothing.
wxColour* OptionsDlg::ColourMember(long id)
{
    const std::pair<long, wxColour DisplayOptions::*> members[] = {
        {ID_COLOUR_BACKGROUND, &DisplayOptions::colourBack}, {ID_COLOUR_FOREGROUND, &DisplayOptions::colourFore},
        {ID_COLOUR_HORIZON_LABELS, &DisplayOptions::colourHorLab}, {ID_COLOUR_TIME_LABELS, &DisplayOptions::colourSat},
        {ID_COLOUR_HORIZON, &DisplayOptions::colourHor},       {ID_COLOUR_ORBIT_TRACKS, &DisplayOptions::colourTrack},
        {ID_COLOUR_TOP, &DisplayOptions::backTop},             {ID_COLOUR_BOTTOM, &DisplayOptions::backBottom}};
    for (const auto& [memberId, member] : members)
    {
        if (memberId == id)
            return &(this->*member);
    }
    return nullptr;
}

wxFont* OptionsDlg::FontMember(long id)
{
    const std::pair<long, wxFont DisplayOptions::*> members[] = {
        {ID_FONT_MAIN_TITLE, &DisplayOptions::fontTitle},   {ID_FONT_LOCATION_TEXT, &DisplayOptions::fontInfo},
        {ID_FONT_AXES_TEXT, &DisplayOptions::fontLabels},   {ID_FONT_AXES_NUMBERS, &DisplayOptions::fontAxes},
        {ID_FONT_TIME_LABELS, &DisplayOptions::fontSats},   {ID_FONT_HORIZON_LABELS, &DisplayOptions::fontHor}};
    for (const auto& [memberId, member] : members)
    {
        if (memberId == id)
            return &(this->*member);
    }
    return nullptr;
}

// Runs when the dialog is about to be shown, after the caller has filled the members. It brings
// the controls in line with the members, records the starting axis limits for OnOK and clears both
// change flags that the caller reads back.
void OptionsDlg::OnInitDialog(wxInitDialogEvent& event)
{
    TransferDataToWindow();
    // From here on the fields hold the members' values, so OnPageChanged may copy them back.
    // Setting this before the transfer would open the way to reading fields that are not yet
    // filled.
    initialised = true;
    axesChanged = false;
    startAzLeft = azLeft;
    startAzRight = azRight;
    startElUpper = elUpper;
    startElLower = elLower;

    // The radio buttons have no validator, so they are set by hand here and read by
    // OnBackgroundType. A backType other than 1, 2 or 3 shows "No Background", and the member
    // itself keeps its value.
    wxRadioButton* type = radioNoBackground;
    if (backType == 1)
        type = radioSkyBackground;
    else if (backType == 2)
        type = radioImageBackground;
    else if (backType == 3)
        type = radioGradient;
    type->SetValue(true);
    (backLocation == 1 ? radioChartOnly : radioFullBackground)->SetValue(true);

    fontsChanged = false;
    // UpdateFontSamples may refit the dialog around large fonts. The dialog is centred again only
    // when that changed its size, so otherwise it stays where it was.
    const wxSize size = GetSize();
    UpdateFontSamples();
    if (GetSize() != size)
        CentreOnParent(wxBOTH);
    UpdateColourSamples();
    if (CurrentPage() == PageFonts)
        ColourFontSamples();
    // Needed at the start too, because the pages behind the one shown get no update-UI events and
    // would open with controls wrongly enabled.
    ApplyEnableRules();
    event.Skip();
}

// Checks what has been entered in several steps, and each return without Skip leaves the dialog
// open. The order matters: the transfer comes first, because the comparisons below read the
// members and not the fields.
void OptionsDlg::OnOK(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // Exact comparison: retyping the same number is no change, and a value
    // that is not a number counts as one.
    if (azLeft != startAzLeft || azRight != startAzRight || elUpper != startElUpper || elLower != startElLower)
        axesChanged = true;
    // A field in use that holds no number in its range keeps the dialog open
    // with a message naming it.
    if (!Validate())
        return;
    // Checked only while the limits are shown. Equal limits pass, so 30 and 30 is accepted, while
    // a lower limit of 45 with an upper limit of 30 is refused.
    if (showAntennaLimits && limitElLower > limitElUpper)
    {
        wxLogError(_("\"El Lower Limit:\" (%s) is above \"El Upper Limit:\" (%s) in the antenna movement limits: "
                     "the lower limit cannot be above the upper one."),
                   wxString::FromCDouble(limitElLower), wxString::FromCDouble(limitElUpper));
        // The page is brought to the front before the focus is set, since a field on a hidden page
        // could not show it.
        notebook->SetSelection(PageObstructions);
        limitElLowerField->SetFocus();
        return;
    }
    // A horizon plot from a file needs the file: it is asked for.
    if (addHorizon && horizonFile.empty())
    {
        notebook->SetSelection(PageObstructions);
        // The handler is called directly and ignores its event; the event only serves to satisfy
        // the signature. Whether a file was chosen shows in horizonFile afterwards: still empty
        // means that the user cancelled.
        wxCommandEvent browse(wxEVT_BUTTON, static_cast<int>(ID_BROWSE_HORIZON));
        OnBrowseHorizon(browse);
        if (horizonFile.empty())
        {
            wxLogError(_("\"Add Horizon Plot from File\" needs a horizon file: choose one with \"Browse...\" or "
                         "clear the tick."));
            return;
        }
    }
    // The toolkit then validates, transfers and ends the dialog.
    event.Skip();
}

// The hook sees a key before the focused control does. A key that the helper does not take has to
// be skipped, or typing in the fields would stop working.
void OptionsDlg::OnCharHook(wxKeyEvent& event)
{
    // F1 asks for the help of the page shown, taking nothing from the fields.
    if (!HandleEscapeAndHelpKeys(this, event.GetKeyCode(), MainFrame::DisplayOptionsHelpValue(CurrentPage())))
        event.Skip();
}

void OptionsDlg::OnHelp(wxCommandEvent&)
{
    TransferDataFromWindow();
    // The same page as F1 asks for.
    PostHelpContextToParent(this, MainFrame::DisplayOptionsHelpValue(CurrentPage()));
}

void OptionsDlg::OnBrowseBackground(wxCommandEvent&)
{
    // Saves what has been typed so far. The TransferDataToWindow at the end refills the fields
    // from the members, so without this step pending edits on any page would be lost.
    TransferDataFromWindow();
    // The dialog works on a copy, so a cancelled choice leaves backFilename as it was. lastPath is
    // passed directly, which lets the folder carry over to the horizon file's "Browse..." as well.
    wxString path = backFilename;
    wxString extension;
    if (OpenFileDialog(this, PlotPanel::OpenImageWildcard, lastPath, path, extension, BackgroundFileTitle) ==
        wxID_OK)
        backFilename = path;
    TransferDataToWindow();
}

void OptionsDlg::OnBrowseHorizon(wxCommandEvent&)
{
    TransferDataFromWindow();
    wxString path = horizonFile;
    wxString extension;
    if (OpenFileDialog(this, HorizonList::OpenWildcard, lastPath, path, extension, HorizonList::OpenTitle) ==
        wxID_OK)
        horizonFile = path;
    TransferDataToWindow();
}

void OptionsDlg::OnBackgroundType(wxCommandEvent& event)
{
    TransferDataFromWindow();
    const long id = event.GetId();
    // A chain of comparisons, not a switch, because the identifiers get their values at run time
    // and are no constant expressions. Each branch sets one member only: the first four the type,
    // the last two the location.
    if (id == ID_RADIO_NO_BACKGROUND)
        backType = 0;
    else if (id == ID_RADIO_SKY_BACKGROUND)
        backType = 1;
    else if (id == ID_RADIO_IMAGE_BACKGROUND)
        backType = 2;
    else if (id == ID_RADIO_GRADIENT)
        backType = 3;
    else if (id == ID_RADIO_FULL_BACKGROUND)
        backLocation = 0;
    else if (id == ID_RADIO_CHART_ONLY)
        backLocation = 1;
    ApplyEnableRules();
    event.Skip();
}

void OptionsDlg::OnColourButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    if (wxColour* member = ColourMember(event.GetId()))
    {
        // The chooser gets a copy, so the member changes only when the choice is confirmed. The
        // samples are repainted from the members, which is why the member is written first.
        wxColour colour = *member;
        if (CurrentColourChooser().Choose(this, colour))
        {
            *member = colour;
            UpdateColourSamples();
        }
    }
    event.Skip();
}

void OptionsDlg::OnFontButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    if (wxFont* member = FontMember(event.GetId()))
    {
        wxFont font = *member;
        if (CurrentFontChooser().Choose(this, font))
        {
            *member = font;
            UpdateFontSamples();
            // Also when the same font was chosen again.
            fontsChanged = true;
        }
    }
    event.Skip();
}

void OptionsDlg::OnCheckRange(wxCommandEvent& event)
{
    event.Skip();
    // The check boxes are tied to addHorizon, showHorizonLabels and showAntennaLimits by their
    // validators. The transfer must come before the rules: after a tick on the horizon box it sets
    // addHorizon to true, and only then do the file field and its button become enabled.
    TransferDataFromWindow();
    ApplyEnableRules();
}

void OptionsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // The caller may select a page before the dialog is shown, when its values are in the members
    // but not yet in the fields. A transfer at that point could overwrite them with empty input.
    if (initialised)
        TransferDataFromWindow();
    // The font samples depend on backType and on colours chosen on other pages, so they are
    // coloured anew each time their page comes up.
    if (event.GetSelection() == PageFonts)
        ColourFontSamples();
    if (initialised)
        ApplyEnableRules();
    event.Skip();
}

// Holds the enable rules in one place for OnUpdateUI and ApplyEnableRules, which keeps the two
// from disagreeing. With backType 2, for example, the image file field and its button are in use
// and the four gradient controls are not.
bool OptionsDlg::ControlInUse(long id, bool& governed) const
{
    governed = true;
    if (id == ID_COLOUR_TOP || id == ID_COLOUR_BOTTOM || id == ID_TOP_COLOUR_SAMPLE || id == ID_BOTTOM_COLOUR_SAMPLE)
        return backType == 3;
    if (id == ID_BACKGROUND_FILE || id == ID_BROWSE_BACKGROUND)
        return backType == 2;
    // The horizon labels box depends on the box above it. ID_CHECK_HORIZON_FILE itself is left
    // ungoverned, so the user can always tick it again.
    if (id == ID_HORIZON_FILE || id == ID_BROWSE_HORIZON || id == ID_CHECK_HORIZON_LABELS)
        return addHorizon;
    if (id == ID_LIMIT_AZ_LEFT || id == ID_LIMIT_AZ_RIGHT || id == ID_LIMIT_EL_UPPER || id == ID_LIMIT_EL_LOWER ||
        id == ID_LABEL_AZ_LEFT || id == ID_LABEL_AZ_RIGHT || id == ID_LABEL_EL_UPPER || id == ID_LABEL_EL_LOWER)
        return showAntennaLimits;
    governed = false;
    return true;
}

void OptionsDlg::OnUpdateUI(wxUpdateUIEvent& event)
{
    bool governed = false;
    const bool inUse = ControlInUse(event.GetId(), governed);
    if (!governed)
        return;
    if (wxWindow* control = FindWindow(event.GetId()))
        control->Enable(inUse);
}

void OptionsDlg::ApplyEnableRules()
{
    // Counts through the identifiers, which works because they were taken one after the other. An
    // identifier without a window is passed over.
    for (long id = ID_COLOUR_BACKGROUND; id <= ID_FONT_HORIZON_LABELS; ++id)
    {
        bool governed = false;
        const bool inUse = ControlInUse(id, governed);
        if (!governed)
            continue;
        if (wxWindow* control = FindWindow(id))
            control->Enable(inUse);
    }
}

void OptionsDlg::UpdateColourSamples()
{
    // In the row order of BuildColoursPage, which differs from the order of the identifiers.
    // Changing one list without the other would show a colour beside the wrong button.
    const wxColour colours[ColourRows] = {colourBack, colourFore, colourHor, colourTrack, colourSat, colourHorLab};
    for (int row = 0; row < ColourRows; ++row)
    {
        if (colourSamples[row])
            colourSamples[row]->SetBackgroundColour(colours[row]);
    }
    if (topColourSample)
        topColourSample->SetBackgroundColour(backTop);
    if (bottomColourSample)
        bottomColourSample->SetBackgroundColour(backBottom);
    Refresh(true);
}

void OptionsDlg::UpdateFontSamples()
{
    // In the row order of BuildFontsPage. A font the caller left unset fails IsOk, and its sample
    // then keeps the font it had.
    const wxFont fonts[FontRows] = {fontTitle, fontInfo, fontLabels, fontAxes, fontSats, fontHor};
    for (int row = 0; row < FontRows; ++row)
    {
        if (fontSamples[row] && fonts[row].IsOk())
            fontSamples[row]->SetFont(fonts[row]);
    }
    // A sample grows with its font; the dialog keeps them all in view (and
    // the page is laid out again also when the dialog keeps its size).
    if (GetSizer())
    {
        Layout();
        Fit();
    }
    if (fontsPage)
        fontsPage->Layout();
    Refresh(true);
}

void OptionsDlg::ColourFontSamples()
{
    // A gradient is represented by its top colour alone. With backType 3 the first five samples
    // stand on backTop, otherwise on colourBack.
    const wxColour background = backType == 3 ? backTop : colourBack;
    for (int row = 0; row < FontRows; ++row)
    {
        if (!fontSamples[row])
            continue;
        wxColour back = background;
        wxColour text = colourFore;
        // Rows 4 and 5 are "Time Labels" and "Horizon Labels", counted from zero. Both have text
        // colours of their own, and the last one also stands on white whatever the background is.
        if (row == 4)
            text = colourSat;
        else if (row == 5)
        {
            back = White;
            text = colourHorLab;
        }
        fontSamples[row]->SetBackgroundColour(back);
        fontSamples[row]->SetForegroundColour(text);
    }
    Refresh(true);
}
