// The display options dialog in a real window: every page's fields both
// ways, the enable rules (also on pages never shown: GTK sends no update-UI
// events to them), axesChanged and fontsChanged, OK, Cancel and Esc, the
// checks on number fields, the colour, font and file choosers, the font
// samples' colours, F1 and Help, and screenshots of every page.
#include "CanvasHarness.h"
#include "CheckedNumberValidator.h"
#include "DialogDriver.h"
#include "DialogInput.h"
#include "HorizonList.h"
#include "MainFrame.h"
#include "OptionsDlg.h"
#include "PlotPanel.h"
#include "RecordingLog.h"
#include "SamplePanel.h"
#include "ScriptedFileChooser.h"
#include "ScriptedValueChooser.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstring>
#include <vector>

using namespace dialogtest;

namespace
{
// Eight different colours, so a member or sample wired to its neighbour's value shows up as a
// mismatch. Fill gives 0 to 5 to the plot's colours, 6 to the gradient's top and 7 to its bottom.
const wxColour Colours[] = {wxColour(200, 10, 10), wxColour(10, 200, 10), wxColour(10, 10, 200),
                            wxColour(200, 200, 10), wxColour(10, 200, 200), wxColour(200, 10, 200),
                            wxColour(90, 60, 30),   wxColour(30, 60, 90)};

// Sets face, size and weight only; wxFontInfo leaves the rest at its defaults, so two fonts built
// here from the same three values pass IsSameAs.
wxFont TestFont(const wxString& face, int points, bool bold)
{
    return wxFont(wxFontInfo(points).FaceName(face).Bold(bold));
}

// Gives each test a parent window, a folder and a driver of its own. A test either calls Open and
// works on the live controls, or queues steps on the driver and calls RunModal. In both cases the
// members are set first, because opening the dialog copies them into the controls.
class OptionsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is one object shared by the whole program, so records of an earlier test would
        // otherwise be found by this one's Contains and Dump calls.
        RecordingLog::Get().Clear();
        parent = new HelpParent();
        parent->Show();
        folder = testenv::MakeTempDir("options");
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion. Pumping the events afterwards
        // carries it out before the next test makes its own parent. The test's dialogs are locals
        // of the test body and are already gone by now.
        parent->Destroy();
        testenv::PumpEvents();
    }

    // Members filled as a caller would, with values easy to tell apart.
    void Fill(OptionsDlg& d)
    {
        // The test's own folder, so the browse test can tell the folder a file dialog starts from
        // and the one it ends in.
        d.lastPath = folder;
        d.satPath = "/data/sets";
        d.plotTitle = "PASS OVER THE HILL";
        d.azLeft = -100.0;
        d.azRight = 45.5;
        d.elLower = 5.0;
        d.elUpper = 80.0;
        // Type 2 is the image radio and location 0 the full-background one. Both differ from the
        // constructor's 1, so the radios show these values only if the members were really
        // transferred.
        d.backType = 2;
        d.backLocation = 0;
        d.backFilename = "/data/sky.png";
        d.backTop = Colours[6];
        d.backBottom = Colours[7];
        d.fontTitle = TestFont("DejaVu Serif", 20, true);
        d.fontInfo = TestFont("DejaVu Sans", 11, false);
        d.fontLabels = TestFont("DejaVu Sans Mono", 12, true);
        d.fontAxes = TestFont("DejaVu Serif", 9, false);
        d.fontSats = TestFont("DejaVu Sans", 8, true);
        d.fontHor = TestFont("DejaVu Sans Mono", 10, false);
        d.horizonFile = "/data/horizon.txt";
        d.addHorizon = true;
        d.showHorizonLabels = true;
        // With the limits on, their fields are enabled and OK checks them. Tests that want the
        // fields disabled switch this off again after Fill and before the dialog opens.
        d.showAntennaLimits = true;
        d.limitElLower = 1.5;
        d.limitElUpper = 90.0;
        d.limitAzRight = 120.25;
        d.limitAzLeft = -30.0;
        d.colourBack = Colours[0];
        d.colourFore = Colours[1];
        d.colourSat = Colours[2];
        d.colourHorLab = Colours[3];
        d.colourHor = Colours[4];
        d.colourTrack = Colours[5];
    }

    // Shows the dialog without a modal loop; the init-dialog event runs.
    static void Open(OptionsDlg& d)
    {
        d.Show();
        // The init-dialog event is what moves the members into the fields, so a test calls Fill,
        // or sets its members, before Open.
        d.InitDialog();
        testenv::PumpEvents();
    }

    // SetSelection sends the page-changing and page-changed events, which ChangeSelection would
    // not. The dialog relies on them to take the typed fields and to colour the font samples.
    static void ShowPage(OptionsDlg& d, int page)
    {
        d.notebook->SetSelection(static_cast<size_t>(page));
        testenv::PumpEvents();
    }

    // Runs the dialog modally; the steps queued on the driver answer it.
    int RunModal(OptionsDlg& d)
    {
        // ShowModal runs its own event loop and returns only when the dialog has ended, so the
        // steps have to be queued before this call. A step that leaves the dialog open would keep
        // the test waiting here.
        const int result = d.ShowModal();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(driver.unexpected, 0);
        return result;
    }

    HelpParent* parent = nullptr;
    wxString folder;
    DialogDriver driver;
};
} // namespace

// Reads the members and controls straight after construction, without Open, so what is checked
// comes from the constructor alone and neither from a transfer nor from the enable rules.
TEST_F(OptionsDlgTest, ConstructorDefaultsPagesAndWindow)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    EXPECT_EQ(d.GetTitle(), "Zenvora View Options");
    EXPECT_EQ(d.azLeft, -100.0);
    EXPECT_EQ(d.azRight, 100.0);
    EXPECT_EQ(d.elLower, 0.0);
    EXPECT_EQ(d.elUpper, 90.0);
    EXPECT_EQ(d.backLocation, 1);
    EXPECT_EQ(d.backType, 1);
    EXPECT_EQ(d.backTop, wxColour(255, 255, 255));
    EXPECT_EQ(d.backBottom, wxColour(255, 255, 255));
    // The constructor picks no font: a wxFont without data reports IsOk as false until one is
    // assigned.
    EXPECT_FALSE(d.fontTitle.IsOk());
    EXPECT_EQ(d.limitElUpper, 90.0);
    EXPECT_EQ(d.colourBack, wxColour(255, 255, 255));
    EXPECT_EQ(d.colourFore, wxColour(0, 0, 0));
    EXPECT_EQ(d.colourSat, wxColour(0, 0, 0));
    EXPECT_EQ(d.colourHorLab, wxColour(0, 0, 0));
    EXPECT_EQ(d.colourHor, wxColour(95, 67, 46));
    EXPECT_EQ(d.colourTrack, wxColour(255, 0, 0));

    // Stops the test on a wrong count, since the loop below asks for the text of pages 0 to 4 and
    // an index past the end is an error in wxNotebook.
    ASSERT_EQ(d.notebook->GetPageCount(), 5u);
    const char* const tabs[] = {"Title & Scale", "Background", "Fonts", "Obstructions", "Colours"};
    for (size_t page = 0; page < 5; ++page)
        EXPECT_EQ(d.notebook->GetPageText(page), tabs[page]) << page;
    // Fixed size, no control disabled before the rules run.
    EXPECT_EQ(d.GetWindowStyleFlag() & wxRESIZE_BORDER, 0);
    // IsThisEnabled asks for the control's own flag, where IsEnabled would also take the state of
    // its parents into account.
    EXPECT_TRUE(d.horizonFileField->IsThisEnabled());
    // Read-only is separate from disabled: the path can be shown and selected but not typed, so it
    // changes through the member and the browse button.
    EXPECT_FALSE(d.backgroundFileField->IsEditable());
    EXPECT_FALSE(d.horizonFileField->IsEditable());

    // The font and colour buttons fit the probe text, at least 90 pixels.
    const int width = std::max(90, d.GetTextExtent(OptionsDlg::ButtonWidthProbe).GetWidth());
    for (int row = 0; row < OptionsDlg::FontRows; ++row)
        EXPECT_GE(d.fontButtons[row]->GetSize().GetWidth(), width) << row;
    for (int row = 0; row < OptionsDlg::ColourRows; ++row)
        EXPECT_GE(d.colourButtons[row]->GetSize().GetWidth(), width) << row;
    const char* const samples[] = {"Title", "Location", "Axis", "180", "Labels", "Labels"};
    for (int row = 0; row < OptionsDlg::FontRows; ++row)
        EXPECT_EQ(d.fontSamples[row]->GetText(), samples[row]);
}

// Goes once round: members to controls through Open, new values into the controls, then back
// through TransferDataFromWindow. The right azimuth, for example, shows as "45.5", is replaced by
// "400" and comes back as 400.0.
TEST_F(OptionsDlgTest, EveryPageShowsTheMembersAndGivesTheFieldsBack)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    Open(d);

    // Numbers show without trailing zeros.
    EXPECT_EQ(d.titleField->GetValue(), "PASS OVER THE HILL");
    EXPECT_EQ(d.azLeftField->GetValue(), "-100");
    EXPECT_EQ(d.azRightField->GetValue(), "45.5");
    EXPECT_EQ(d.elLowerField->GetValue(), "5");
    EXPECT_EQ(d.elUpperField->GetValue(), "80");
    EXPECT_TRUE(d.radioImageBackground->GetValue());
    EXPECT_TRUE(d.radioFullBackground->GetValue());
    EXPECT_EQ(d.backgroundFileField->GetValue(), "/data/sky.png");
    EXPECT_EQ(d.topColourSample->GetBackgroundColour(), Colours[6]);
    EXPECT_EQ(d.bottomColourSample->GetBackgroundColour(), Colours[7]);
    const wxFont fonts[] = {d.fontTitle, d.fontInfo, d.fontLabels, d.fontAxes, d.fontSats, d.fontHor};
    for (int row = 0; row < OptionsDlg::FontRows; ++row)
        EXPECT_TRUE(d.fontSamples[row]->GetFont().IsSameAs(fonts[row])) << row;
    EXPECT_TRUE(d.checkHorizonFile->GetValue());
    EXPECT_EQ(d.horizonFileField->GetValue(), "/data/horizon.txt");
    EXPECT_TRUE(d.checkHorizonLabels->GetValue());
    EXPECT_TRUE(d.checkAntennaLimits->GetValue());
    EXPECT_EQ(d.limitElLowerField->GetValue(), "1.5");
    EXPECT_EQ(d.limitElUpperField->GetValue(), "90");
    EXPECT_EQ(d.limitAzRightField->GetValue(), "120.25");
    EXPECT_EQ(d.limitAzLeftField->GetValue(), "-30");
    // Colours page in screen order: Background, Foreground, Horizon, Orbit
    // Tracks, Time Labels, Horizon Labels.
    const wxColour rowColours[] = {Colours[0], Colours[1], Colours[4], Colours[5], Colours[2], Colours[3]};
    for (int row = 0; row < OptionsDlg::ColourRows; ++row)
        EXPECT_EQ(d.colourSamples[row]->GetBackgroundColour(), rowColours[row]) << row;

    d.titleField->SetValue("A NEW TITLE");
    // The fractions typed here (.125, .5, .25) have exact binary values, so the members can be
    // compared with EXPECT_EQ and need no tolerance.
    d.azLeftField->SetValue("-170.125");
    d.azRightField->SetValue("400");
    d.elLowerField->SetValue("10");
    d.elUpperField->SetValue("60.5");
    d.limitAzLeftField->SetValue("-45.5");
    d.limitAzRightField->SetValue("300");
    d.limitElLowerField->SetValue("2");
    d.limitElUpperField->SetValue("85.25");
    // In an open dialog a page change takes the fields too, so the typed numbers pass through two
    // page switches and the final transfer and must come out of all three unchanged.
    ShowPage(d, OptionsDlg::PageObstructions);
    Click(d.checkHorizonLabels, false);
    ShowPage(d, OptionsDlg::PageBackground);
    // The gradient is type 3 and chart-only is location 1; they replace the 2 and 0 that Fill set,
    // so both results below can only come from these clicks.
    Click(d.radioGradient);
    Click(d.radioChartOnly);
    d.TransferDataFromWindow();
    EXPECT_EQ(d.plotTitle, "A NEW TITLE");
    EXPECT_EQ(d.azLeft, -170.125);
    EXPECT_EQ(d.azRight, 400.0);
    EXPECT_EQ(d.elLower, 10.0);
    EXPECT_EQ(d.elUpper, 60.5);
    EXPECT_EQ(d.limitAzLeft, -45.5);
    EXPECT_EQ(d.limitAzRight, 300.0);
    EXPECT_EQ(d.limitElLower, 2.0);
    EXPECT_EQ(d.limitElUpper, 85.25);
    EXPECT_FALSE(d.showHorizonLabels);
    EXPECT_TRUE(d.addHorizon);
    EXPECT_EQ(d.backType, 3);
    EXPECT_EQ(d.backLocation, 1);
    // None of the steps above edits this path, so the transfer has to hand it back as the caller
    // gave it.
    EXPECT_EQ(d.satPath, "/data/sets");
}

// Typing and judging are separate: the field accepts each key, even an x, and only the validator's
// FieldReads says whether the whole text is a number within the field's range.
TEST_F(OptionsDlgTest, NumberFieldsKeepEveryKeyTypedAndReadOnlyNumbersOfTheirRange)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    // Set before Open so that the antenna limit fields are enabled when the keys are typed into
    // them.
    d.showAntennaLimits = true;
    Open(d);
    // The axis elevations take 0 to 90 with both ends included, so "90" reads and "91" does not.
    // The antenna limits have no such bound: "4500" reads. Spaces around a number are ignored, but
    // a letter or a comma inside it makes the text unreadable.
    const struct
    {
        wxTextCtrl* OptionsDlg::*field;
        const char* typed;
        bool reads;
    } cases[] = {
        {&OptionsDlg::elUpperField, "-5", false},  // elevations are not negative
        {&OptionsDlg::elUpperField, "90", true},
        {&OptionsDlg::elUpperField, "91", false},  // above 90
        {&OptionsDlg::elLowerField, "1.2555", true},
        {&OptionsDlg::azLeftField, "-720", true},  // azimuths may be negative
        {&OptionsDlg::azRightField, "720", true},  // and beyond 360
        {&OptionsDlg::azLeftField, "1x", false},
        {&OptionsDlg::limitAzLeftField, "-45", true},
        {&OptionsDlg::limitElUpperField, "4500", true},
        {&OptionsDlg::limitElLowerField, "12x5", false},
        {&OptionsDlg::limitElLowerField, "1,000", false}, // no thousands separator
        {&OptionsDlg::limitElLowerField, " 2.5 ", true},
    };
    for (const auto& c : cases)
    {
        wxTextCtrl* field = d.*c.field;
        // ChangeValue empties the field without sending a text event, so the dialog sees only the
        // keys typed next and the field holds nothing but them.
        field->ChangeValue(wxEmptyString);
        // Type returns how many keys were taken. For "12x5" that must be 4, which a validator that
        // filters keys would bring down to 3.
        EXPECT_EQ(Type(field, c.typed), static_cast<int>(strlen(c.typed))) << c.typed;
        EXPECT_EQ(field->GetValue(), c.typed);
        // GetValidator returns the base class, hence the cast. The assertion after it stops the
        // test on a field with another validator or none, before the pointer is used.
        const CheckedNumberValidator* validator = dynamic_cast<const CheckedNumberValidator*>(field->GetValidator());
        ASSERT_TRUE(validator);
        EXPECT_EQ(validator->FieldReads(), c.reads) << c.typed;
    }
}

// A value with no radio of its own shows as the first radio of its group, but the transfer does
// not write that radio's number back: 7 and 5 survive until the user clicks. A caller's unknown
// value is thus not lost by opening the dialog and pressing OK.
TEST_F(OptionsDlgTest, OddBackgroundValuesSelectTheFirstRadiosAndAreKept)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    d.backType = 7;
    d.backLocation = 5;
    Open(d);
    EXPECT_TRUE(d.radioNoBackground->GetValue());
    EXPECT_TRUE(d.radioFullBackground->GetValue());
    d.TransferDataFromWindow();
    EXPECT_EQ(d.backType, 7);
    EXPECT_EQ(d.backLocation, 5);
    ShowPage(d, OptionsDlg::PageBackground);
    Click(d.radioSkyBackground);
    EXPECT_EQ(d.backType, 1);
}

// The comparison is between numbers, not texts: "-100.000" reads as the filled -100 and counts as
// no change, while "79.999" against 80 does. The antenna limits are not axes, so editing one
// leaves the flag false.
TEST_F(OptionsDlgTest, AxesChangedOnlyWhenALimitDiffers)
{
    struct Case
    {
        const char* name;
        wxTextCtrl* OptionsDlg::*field;
        const char* text;
        bool changed;
    };
    // A null field pointer marks the case where nothing is typed; the step below tests for it
    // before using it.
    const Case cases[] = {
        {"untouched", nullptr, nullptr, false},
        {"same number retyped", &OptionsDlg::azLeftField, "-100.000", false},
        {"azimuth left", &OptionsDlg::azLeftField, "-99", true},
        {"azimuth right", &OptionsDlg::azRightField, "45.4", true},
        {"elevation lower", &OptionsDlg::elLowerField, "0", true},
        {"elevation upper", &OptionsDlg::elUpperField, "79.999", true},
        {"antenna limit only", &OptionsDlg::limitAzLeftField, "10", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
        Fill(d);
        d.axesChanged = true; // an output: cleared when the dialog opens
        // The step captures the case by reference. That holds because RunModal runs it within this
        // same pass of the loop, while the case still exists.
        driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
            if (c.field)
                (shown.*c.field)->SetValue(c.text);
            PressOK(shown);
        });
        EXPECT_EQ(RunModal(d), wxID_OK);
        EXPECT_EQ(d.axesChanged, c.changed);
    }
}

TEST_F(OptionsDlgTest, CancelAndEscEndWithCancel)
{
    {
        OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
        Fill(d);
        driver.Then<OptionsDlg>([](OptionsDlg& shown) {
            // A hand-made click given to the button's own handler. As a command event it travels
            // up from the button to the dialog, just as a real click would.
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(shown.cancelButton);
            shown.cancelButton->GetEventHandler()->ProcessEvent(cancel);
        });
        EXPECT_EQ(RunModal(d), wxID_CANCEL);
    }
    {
        OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
        Fill(d);
        bool otherKeySkipped = false;
        driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
            // Other keys reach the focused control.
            otherKeySkipped = SendKey(&shown, 'A') && SendKey(&shown, WXK_TAB) && SendKey(&shown, WXK_LEFT);
            SendKey(&shown, WXK_ESCAPE);
        });
        EXPECT_EQ(RunModal(d), wxID_CANCEL);
        EXPECT_TRUE(otherKeySkipped);
    }
}

// OK checks only the fields that are enabled. A refusal leaves the dialog open, logs the field
// with its page and range, and turns to that page; the step notes all this while the dialog is
// still up, and the expectations follow after it has closed.
TEST_F(OptionsDlgTest, ANumberFieldInUseMustHoldANumberADisabledOneNever)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    // Switched off before the dialog opens, so the enable rules disable the four limit fields and
    // the empty one below is not checked.
    d.showAntennaLimits = false;
    bool stayedOpen = false;
    int pageShown = -1;
    wxString logged;
    driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
        // Starts on another page than the faulty field's, so that landing on the title page can
        // only be the work of the refused OK.
        shown.notebook->SetSelection(OptionsDlg::PageColours);
        // A disabled limit field may hold anything.
        shown.limitAzLeftField->SetValue("");
        shown.elUpperField->SetValue("");
        PressOK(shown);
        // A dialog still shown after OK is one that refused it. The page is noted at the same
        // moment, before later presses could change it.
        stayedOpen = shown.IsShown();
        pageShown = shown.notebook->GetSelection();
        logged = RecordingLog::Get().Dump();
        RecordingLog::Get().Clear();
        shown.elUpperField->SetValue("100"); // out of range: refused as well
        PressOK(shown);
        // Joined with the first result, so the flag stays true only if both the empty text and the
        // 100 were refused.
        stayedOpen = stayedOpen && shown.IsShown();
        logged += RecordingLog::Get().Dump();
        shown.elUpperField->SetValue("70");
        PressOK(shown);
    });
    EXPECT_EQ(RunModal(d), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    // The message names the field and its page is shown.
    EXPECT_NE(logged.find("El Upper Limit (Title & Scale): a number from 0 to 90"),
              wxString::npos)
        << logged;
    EXPECT_EQ(pageShown, OptionsDlg::PageTitle);
    EXPECT_EQ(d.elUpper, 70.0);
    EXPECT_EQ(d.limitAzLeft, -30.0); // the empty disabled field kept its value

    // An antenna limit in use is checked too.
    OptionsDlg again(parent, wxID_ANY, "Zenvora View Options");
    Fill(again);
    RecordingLog::Get().Clear();
    // A lone "-" is no number and is refused; "-2.5" then passes, since an antenna elevation may
    // be negative. The axis elevations do not allow that.
    driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
        shown.limitElLowerField->SetValue("-");
        PressOK(shown);
        stayedOpen = shown.IsShown();
        shown.limitElLowerField->SetValue("-2.5");
        PressOK(shown);
    });
    EXPECT_EQ(RunModal(again), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(RecordingLog::Get().Contains(
        "El Lower Limit (Obstructions): a number"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(again.limitElLower, -2.5);
}

// Two kinds of refusal: a text that is no number, and two numbers that are valid one by one but in
// the wrong order. The user's text stays in the field after a refusal, so it can be corrected and
// not retyped.
TEST_F(OptionsDlgTest, TypedLimitsThatDoNotReadOrCrossAreRefusedByName)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    bool openAfterTypo = false;
    bool openAfterCross = false;
    wxString typoText;
    wxString crossMessage;
    int pageShown = -1;
    driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
        shown.notebook->SetSelection(OptionsDlg::PageObstructions);
        shown.limitElLowerField->ChangeValue(wxEmptyString);
        Type(shown.limitElLowerField, "12x5");
        PressOK(shown);
        openAfterTypo = shown.IsShown();
        typoText = shown.limitElLowerField->GetValue();

        RecordingLog::Get().Clear();
        // Moves away from the limits' page so that the refused OK has to bring it back.
        shown.notebook->SetSelection(OptionsDlg::PageTitle);
        for (wxTextCtrl* field : {shown.limitElLowerField, shown.limitElUpperField})
            field->ChangeValue(wxEmptyString);
        // Both numbers are accepted on their own, as the antenna limits have no upper bound. Only
        // the comparison of the pair refuses them, because 95 is above 85.
        Type(shown.limitElLowerField, "95");
        Type(shown.limitElUpperField, "85");
        PressOK(shown);
        openAfterCross = shown.IsShown();
        crossMessage = RecordingLog::Get().Dump();
        pageShown = shown.notebook->GetSelection();

        // With 5 below the 85 still in the other field the pair is in order, and this OK ends the
        // dialog.
        shown.limitElLowerField->ChangeValue("5");
        PressOK(shown);
    });
    // Comes before the step above in time, although it stands after it: the step is only queued
    // there and runs inside RunModal.
    RecordingLog::Get().Clear();
    EXPECT_EQ(RunModal(d), wxID_OK);
    EXPECT_TRUE(openAfterTypo);
    EXPECT_EQ(typoText, "12x5");
    EXPECT_TRUE(openAfterCross);
    EXPECT_NE(crossMessage.find("\"El Lower Limit:\" (95) is above \"El Upper Limit:\" (85)"), wxString::npos)
        << crossMessage;
    EXPECT_EQ(pageShown, OptionsDlg::PageObstructions);
    EXPECT_EQ(d.limitElLower, 5.0);
    EXPECT_EQ(d.limitElUpper, 85.0);
}

// OK with the horizon box checked and no file opens the file dialog by itself. Cancelling it
// refuses the OK with a message; choosing a file stores the path and lets the same OK go through.
TEST_F(OptionsDlgTest, AHorizonPlotFromFileWithNoFileAsksForTheFile)
{
    ScriptedFileChooser chooser;
    // Puts the scripted chooser in place for this scope. It is declared after the chooser it
    // refers to, so it is destroyed first.
    ScopedFileChooser use(chooser);
    const wxString chosen = folder + "/profile.txt";
    ASSERT_TRUE(testenv::WriteBytes(chosen, "0 5\n90 10\n"));
    // The answers are used in the order given: the first OK meets the cancel, the second the file.
    chooser.AnswerCancel();
    chooser.AnswerOK(chosen);

    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    d.addHorizon = false;
    d.horizonFile.clear();
    bool openAfterCancel = false;
    wxString logged;
    driver.Then<OptionsDlg>([&](OptionsDlg& shown) {
        shown.notebook->SetSelection(OptionsDlg::PageObstructions);
        Click(shown.checkHorizonFile, true);
        RecordingLog::Get().Clear();
        PressOK(shown); // the file dialog opens; cancelled, the dialog stays
        openAfterCancel = shown.IsShown();
        logged = RecordingLog::Get().Dump();
        PressOK(shown); // a file chosen: taken and the dialog ends
    });
    EXPECT_EQ(RunModal(d), wxID_OK);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_NE(logged.find("\"Add Horizon Plot from File\" needs a horizon file"), wxString::npos) << logged;
    // One request for each OK: after the cancel there is still no file, so the second press has to
    // ask again.
    ASSERT_EQ(chooser.Requests().size(), 2u);
    EXPECT_EQ(chooser.Requests()[0].title, HorizonList::OpenTitle);
    EXPECT_TRUE(d.addHorizon);
    EXPECT_EQ(d.horizonFile, chosen);
}

// Starts with each optional group off, then switches them one at a time and checks that only the
// controls of that group change.
TEST_F(OptionsDlgTest, EnableRulesFollowTheMembersOnEveryPage)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    d.backType = 1;
    d.addHorizon = false;
    d.showAntennaLimits = false;
    Open(d);
    // Page 0 is shown; the pages never shown follow the rules all the same.
    wxWindow* const gradient[] = {d.topColourButton, d.bottomColourButton, d.topColourSample, d.bottomColourSample};
    wxWindow* const file[] = {d.backgroundFileField, d.browseBackgroundButton};
    wxWindow* const horizon[] = {d.horizonFileField, d.browseHorizonButton, d.checkHorizonLabels};
    wxWindow* const limits[] = {d.limitAzLeftField,  d.limitAzRightField,  d.limitElUpperField,
                                d.limitElLowerField, d.limitAzLeftLabel,   d.limitAzRightLabel,
                                d.limitElUpperLabel, d.limitElLowerLabel};
    // The arrays reach this function as plain pointers, so each call passes the length itself: 4,
    // 2, 3 and 8. Adding a control to an array means changing the count in its calls too.
    auto expect = [](wxWindow* const* windows, size_t count, bool enabled, const char* what) {
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(windows[i]->IsEnabled(), enabled) << what << " " << i;
    };
    expect(gradient, 4, false, "gradient");
    expect(file, 2, false, "file");
    expect(horizon, 3, false, "horizon");
    expect(limits, 8, false, "limits");
    EXPECT_TRUE(d.checkHorizonFile->IsEnabled());
    EXPECT_TRUE(d.checkAntennaLimits->IsEnabled());

    const struct
    {
        wxRadioButton* radio;
        bool gradientOn;
        bool fileOn;
    } types[] = {{d.radioGradient, true, false},
                 {d.radioImageBackground, false, true},
                 {d.radioNoBackground, false, false},
                 {d.radioSkyBackground, false, false}};
    ShowPage(d, OptionsDlg::PageBackground);
    // The order makes each switch visible: the image radio must turn the gradient's controls off
    // again, and the one after it the file's.
    for (const auto& t : types)
    {
        Click(t.radio);
        // Sends update-UI events to the dialog and all its children. The state set by the click
        // must survive them, so the handlers and the click have to follow the same rule.
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        expect(gradient, 4, t.gradientOn, t.radio->GetLabel().utf8_str());
        expect(file, 2, t.fileOn, t.radio->GetLabel().utf8_str());
    }

    ShowPage(d, OptionsDlg::PageObstructions);
    // No update-UI pass follows here: the click alone has to enable the three horizon controls,
    // and must leave the eight limit controls as they were.
    Click(d.checkHorizonFile, true);
    expect(horizon, 3, true, "horizon on");
    expect(limits, 8, false, "limits still off");
    Click(d.checkAntennaLimits, true);
    expect(limits, 8, true, "limits on");
    Click(d.checkHorizonFile, false);
    expect(horizon, 3, false, "horizon off");

    // The update-UI handler reads the members, not the controls.
    d.addHorizon = true;
    wxUpdateUIEvent update(static_cast<int>(OptionsDlg::ID_HORIZON_FILE));
    update.SetEventObject(d.horizonFileField);
    // The event is processed by hand, so there is no UpdateWindowUI behind it to apply the answer.
    // The handler has to enable the field itself, although the checkbox is still clear from the
    // last click.
    d.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(d.horizonFileField->IsEnabled());
    // An identifier no rule governs is left as it is.
    d.colourButtons[0]->Disable();
    wxUpdateUIEvent other(static_cast<int>(OptionsDlg::ID_COLOUR_BACKGROUND));
    d.GetEventHandler()->ProcessEvent(other);
    EXPECT_FALSE(d.colourButtons[0]->IsEnabled());
}

TEST_F(OptionsDlgTest, PageChangesTakeTheFieldsOnlyOnceTheDialogIsOpen)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    // Before the dialog opens the fields are empty: a page change must not
    // take them.
    ShowPage(d, OptionsDlg::PageObstructions);
    ShowPage(d, OptionsDlg::PageTitle);
    EXPECT_EQ(d.plotTitle, "PASS OVER THE HILL");
    EXPECT_EQ(d.limitAzRight, 120.25);
    Open(d);
    d.titleField->SetValue("TYPED");
    // No transfer is called here: leaving the title page is enough to store the typed text.
    ShowPage(d, OptionsDlg::PageColours);
    EXPECT_EQ(d.plotTitle, "TYPED");
}

// Each button is pressed twice, first with a cancelled chooser, which must change nothing, then
// with a colour, which must reach both the member and the sample at once.
TEST_F(OptionsDlgTest, ColourButtonsEditTheirOwnMembers)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    Open(d);
    // Ties each button to the member it edits, the sample that shows it and the page it is on. A
    // new colour button needs a row here.
    const struct
    {
        long id;
        wxColour DisplayOptions::*member;
        SamplePanel* sample;
        int page;
    } buttons[] = {{OptionsDlg::ID_COLOUR_BACKGROUND, &DisplayOptions::colourBack, d.colourSamples[0], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_FOREGROUND, &DisplayOptions::colourFore, d.colourSamples[1], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_HORIZON, &DisplayOptions::colourHor, d.colourSamples[2], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_ORBIT_TRACKS, &DisplayOptions::colourTrack, d.colourSamples[3], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_TIME_LABELS, &DisplayOptions::colourSat, d.colourSamples[4], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_HORIZON_LABELS, &DisplayOptions::colourHorLab, d.colourSamples[5], OptionsDlg::PageColours},
                   {OptionsDlg::ID_COLOUR_TOP, &DisplayOptions::backTop, d.topColourSample, OptionsDlg::PageBackground},
                   {OptionsDlg::ID_COLOUR_BOTTOM, &DisplayOptions::backBottom, d.bottomColourSample, OptionsDlg::PageBackground}};
    ScriptedColourChooser chooser;
    ScopedColourChooser use(chooser);
    int n = 0;
    for (const auto& b : buttons)
    {
        SCOPED_TRACE(n);
        ShowPage(d, b.page);
        // The gradient's colours can be chosen once it is the background.
        if (b.page == OptionsDlg::PageBackground)
            Click(d.radioGradient);
        const wxColour before = d.*b.member;
        // Differs in each pass and from every filled colour: pass 0 gives (20, 100, 240) and pass
        // 7 gives (27, 100, 233). A colour left over from an earlier pass cannot match.
        const wxColour chosen(static_cast<unsigned char>(20 + n), 100, static_cast<unsigned char>(240 - n));
        ++n;
        chooser.AnswerCancel();
        Press(d, b.id);
        EXPECT_EQ(d.*b.member, before);
        chooser.AnswerOK(chosen);
        Press(d, b.id);
        // The chooser has to open on the member's present colour, with the dialog as its parent.
        EXPECT_EQ(chooser.Starts().back(), before);
        EXPECT_EQ(chooser.Parents().back(), &d);
        EXPECT_EQ(d.*b.member, chosen);
        EXPECT_EQ(b.sample->GetBackgroundColour(), chosen);
    }
    // Eight passes with two answers each: none of the sixteen may be left, or a button did not
    // open its chooser.
    EXPECT_EQ(chooser.Pending(), 0u);
}

TEST_F(OptionsDlgTest, FontButtonsEditTheirOwnMembersAndMarkFontsChanged)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    Open(d);
    // Assigning the fonts in Fill and opening the dialog are no change; the flag is meant for
    // fonts chosen in the dialog.
    EXPECT_FALSE(d.fontsChanged);
    ScriptedFontChooser chooser;
    ScopedFontChooser use(chooser);

    ShowPage(d, OptionsDlg::PageFonts);
    // A cancelled font dialog changes nothing.
    chooser.AnswerCancel();
    Press(d, OptionsDlg::ID_FONT_MAIN_TITLE);
    EXPECT_FALSE(d.fontsChanged);
    // The same font chosen again still counts as a change.
    chooser.AnswerOK(d.fontTitle);
    Press(d, OptionsDlg::ID_FONT_MAIN_TITLE);
    EXPECT_TRUE(d.fontsChanged);

    // The identifiers and members do not pair up by name: the axes' text is fontLabels and the
    // axes' numbers are fontAxes.
    const struct
    {
        long id;
        wxFont DisplayOptions::*member;
        int row;
    } buttons[] = {{OptionsDlg::ID_FONT_MAIN_TITLE, &DisplayOptions::fontTitle, 0},
                   {OptionsDlg::ID_FONT_LOCATION_TEXT, &DisplayOptions::fontInfo, 1},
                   {OptionsDlg::ID_FONT_AXES_TEXT, &DisplayOptions::fontLabels, 2},
                   {OptionsDlg::ID_FONT_AXES_NUMBERS, &DisplayOptions::fontAxes, 3},
                   {OptionsDlg::ID_FONT_TIME_LABELS, &DisplayOptions::fontSats, 4},
                   {OptionsDlg::ID_FONT_HORIZON_LABELS, &DisplayOptions::fontHor, 5}};
    for (const auto& b : buttons)
    {
        SCOPED_TRACE(b.row);
        const wxFont before = d.*b.member;
        // Sizes run from 14 in row 0 to 19 in row 5, none of them a size used by Fill, so each
        // chosen font differs from the one it replaces.
        const wxFont chosen = TestFont("DejaVu Sans", 14 + b.row, b.row % 2 == 0);
        chooser.AnswerOK(chosen);
        Press(d, b.id);
        EXPECT_TRUE(chooser.Starts().back().IsSameAs(before));
        EXPECT_TRUE((d.*b.member).IsSameAs(chosen));
        EXPECT_TRUE(d.fontSamples[b.row]->GetFont().IsSameAs(chosen));
    }
}

// The samples preview the plot: on a gradient (type 3) they stand on its top colour, otherwise on
// the plain background colour. The first four use the foreground colour, the time labels their
// own, and the horizon labels are on white with any background.
TEST_F(OptionsDlgTest, FontSamplesTakeThePlotColoursWhenTheirPageIsShown)
{
    for (int backType : {3, 1})
    {
        SCOPED_TRACE(backType);
        OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
        Fill(d);
        d.backType = backType;
        Open(d);
        ShowPage(d, OptionsDlg::PageFonts);
        const wxColour back = backType == 3 ? d.backTop : d.colourBack;
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_EQ(d.fontSamples[row]->GetBackgroundColour(), back) << row;
            EXPECT_EQ(d.fontSamples[row]->GetForegroundColour(), d.colourFore) << row;
        }
        EXPECT_EQ(d.fontSamples[4]->GetBackgroundColour(), back);
        EXPECT_EQ(d.fontSamples[4]->GetForegroundColour(), d.colourSat);
        EXPECT_EQ(d.fontSamples[5]->GetBackgroundColour(), wxColour(255, 255, 255));
        EXPECT_EQ(d.fontSamples[5]->GetForegroundColour(), d.colourHorLab);
    }
    // Opened on the page by the caller, before the dialog is shown.
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    // The page is already selected when the dialog opens, so no page change follows and opening
    // has to colour the samples itself. Fill's image background counts as no gradient, hence
    // colourBack.
    d.notebook->SetSelection(OptionsDlg::PageFonts);
    Open(d);
    EXPECT_EQ(d.fontSamples[0]->GetBackgroundColour(), d.colourBack);
}

TEST_F(OptionsDlgTest, BrowseButtonsAskForTheirFilesFromTheLastFolder)
{
    // A second folder, different from the fixture's, so that lastPath shows whether it was taken
    // from the file dialog.
    const wxString other = testenv::MakeTempDir("pictures");
    const struct
    {
        long id;
        wxString DisplayOptions::*member;
        wxTextCtrl* OptionsDlg::*field;
        wxString title;
        wxString wildcard;
        int page;
    } browses[] = {{OptionsDlg::ID_BROWSE_BACKGROUND, &DisplayOptions::backFilename,
                    &OptionsDlg::backgroundFileField, "Choose Background Image File",
                    PlotPanel::OpenImageWildcard, OptionsDlg::PageBackground},
                   {OptionsDlg::ID_BROWSE_HORIZON, &DisplayOptions::horizonFile, &OptionsDlg::horizonFileField,
                    "Choose Horizon Input File...", HorizonList::OpenWildcard, OptionsDlg::PageObstructions}};
    for (const auto& b : browses)
    {
        SCOPED_TRACE(b.title);
        OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
        Fill(d);
        Open(d);
        const wxString before = d.*b.member;
        ScriptedFileChooser chooser;
        ScopedFileChooser use(chooser);
        ShowPage(d, b.page);

        // Cancel: nothing taken, but every control shows its member again.
        d.azLeftField->SetValue("");
        chooser.AnswerCancel();
        Press(d, b.id);
        EXPECT_EQ(d.*b.member, before);
        EXPECT_EQ(d.lastPath, folder);
        EXPECT_EQ(d.azLeftField->GetValue(), "-100");

        const wxString chosen = other + "/chosen.png";
        // The file is not created: browsing takes the path as given, without reading it. The
        // second argument is the folder the file dialog ended in, which becomes lastPath.
        chooser.AnswerOK(chosen, other);
        Press(d, b.id);
        ASSERT_EQ(chooser.Requests().size(), 2u);
        const FileChooserRequest& asked = chooser.Requests().back();
        EXPECT_EQ(asked.title, b.title);
        EXPECT_EQ(asked.wildcard, b.wildcard);
        // Still the first folder in the second request, because the cancelled one left lastPath
        // alone.
        EXPECT_EQ(asked.defaultDir, folder);
        EXPECT_EQ(asked.parent, &d);
        EXPECT_EQ(d.*b.member, chosen);
        EXPECT_EQ((d.*b.field)->GetValue(), chosen);
        EXPECT_EQ(d.lastPath, other);
    }
    // Files without an extension are offered under "All Files".
    EXPECT_TRUE(HorizonList::OpenWildcard.EndsWith("|All Files (*.*)|*||"));
}

TEST_F(OptionsDlgTest, F1AndHelpAskForThePageShown)
{
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    Open(d);
    for (int page = 0; page < 5; ++page)
    {
        ShowPage(d, page);
        parent->extras.clear();
        // False means the dialog used the key up itself, unlike the keys of the Esc test, which it
        // passes on.
        EXPECT_FALSE(SendKey(&d, WXK_F1));
        Press(d, wxID_HELP);
        testenv::PumpEvents();
        // Both ways open the same page: contexts 7 to 11 after the main
        // window adds 6.
        EXPECT_EQ(parent->extras, (std::vector<long>{page + 1, page + 1})) << page;
        EXPECT_EQ(page + 1, MainFrame::DisplayOptionsHelpValue(page));
    }
    // F1 takes nothing from the fields; Help does.
    d.titleField->SetValue("TYPED");
    // F1 has to be tried before Help: once Help has taken the field, the old title could no longer
    // show that F1 leaves it alone.
    SendKey(&d, WXK_F1);
    EXPECT_EQ(d.plotTitle, "PASS OVER THE HILL");
    Press(d, wxID_HELP);
    EXPECT_EQ(d.plotTitle, "TYPED");
    testenv::PumpEvents();
}

TEST_F(OptionsDlgTest, ScreenshotsOfEveryPage)
{
    // A name suffix that keeps the pictures of a run with GTK_THEME set from overwriting those of
    // a run without it.
    const wxString theme = wxGetenv("GTK_THEME") ? "-dark" : "";
    OptionsDlg d(parent, wxID_ANY, "Zenvora View Options");
    Fill(d);
    // The gradient makes backTop the colour expected behind the samples on both the background and
    // the fonts page, and enables the gradient's own samples.
    d.backType = 3;
    d.addHorizon = false;
    Open(d);
    const char* const names[] = {"title", "background", "fonts", "obstructions", "colours"};
    for (int page = 0; page < 5; ++page)
    {
        ShowPage(d, page);
        const wxString path = canvastest::SaveWindowPng(&d, wxString("options-") + names[page] + theme);
        ASSERT_FALSE(path.empty()) << names[page];
        const wxImage shot(path, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(shot.IsOk()) << names[page];
        // Each sample shows its colour inside its frame, on any theme.
        std::vector<std::pair<SamplePanel*, wxColour>> samples;
        if (page == OptionsDlg::PageColours)
            for (int row = 0; row < OptionsDlg::ColourRows; ++row)
                samples.emplace_back(d.colourSamples[row], d.colourSamples[row]->GetBackgroundColour());
        if (page == OptionsDlg::PageBackground)
            samples = {{d.topColourSample, d.backTop}, {d.bottomColourSample, d.backBottom}};
        if (page == OptionsDlg::PageFonts)
            samples = {{d.fontSamples[0], d.backTop}, {d.fontSamples[5], wxColour(255, 255, 255)}};
        for (const auto& [sample, colour] : samples)
        {
            // The sample's corner relative to the dialog's gives its place in the picture; 3
            // pixels further in each direction is past the frame and still near the corner, away
            // from the sample's text.
            const wxPoint at = sample->GetScreenPosition() - d.GetScreenPosition() + wxPoint(3, 3);
            const wxColour seen = canvastest::PixelAt(shot, at.x, at.y);
            EXPECT_EQ(seen, colour) << names[page] << ": " << seen.GetAsString(wxC2S_HTML_SYNTAX) << " at ("
                                    << at.x << ", " << at.y << ") instead of "
                                    << colour.GetAsString(wxC2S_HTML_SYNTAX);
        }
    }
}
