// The main window's body: the control panel's groups and controls, the
// validators of the site fields, the canvas and the status bar.
#include "MainFrameFixture.h"
#include "PlotPanel.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The static boxes of the control panel, top to bottom.
std::vector<wxStaticBox*> GroupBoxes(wxWindow* panel)
{
    // Only direct children of the panel are looked at, so a box nested inside another window would
    // not be found.
    std::vector<wxStaticBox*> boxes;
    for (wxWindow* child : panel->GetChildren())
    {
        // The cast gives null for a child of any other class, and such a child is passed over.
        if (wxStaticBox* box = wxDynamicCast(child, wxStaticBox))
            boxes.push_back(box);
    }
    // Children are listed in the order they were added, which need not be the order on the screen.
    // Sorting by y makes index 0 the topmost box, whatever the order of creation. Two boxes side
    // by side at the same y would come out in no fixed order.
    std::sort(boxes.begin(), boxes.end(),
              [](wxStaticBox* a, wxStaticBox* b) { return a->GetPosition().y < b->GetPosition().y; });
    return boxes;
}
} // namespace

TEST_F(MainFrameTest, StatusBarHasFourFieldsOfTheGivenWidths)
{
    MakeFrame();
    wxStatusBar* bar = frame->GetStatusBar();
    // The checks below dereference the bar, so a missing one has to end the test here.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, frame->statusBar);
    EXPECT_EQ(bar->GetId(), MainFrame::ID_STATUSBAR);
    ASSERT_EQ(bar->GetFieldsCount(), 4);
    // A negative width in a status bar is a share of the spare room, not pixels. As the one
    // negative field, field 0 takes what the fixed widths of the other three leave.
    EXPECT_EQ(bar->GetStatusWidth(0), -1);
    EXPECT_EQ(bar->GetStatusWidth(1), 150);
    EXPECT_EQ(bar->GetStatusWidth(2), 200);
    // A lower bound and not an exact width, because the field must also hold the canvas size text,
    // and the extent of that text depends on the font in use.
    EXPECT_GE(bar->GetStatusWidth(3), 80);
    // The canvas size fits its field.
    EXPECT_LT(bar->GetTextExtent("(1918,1006)").GetWidth(), bar->GetStatusWidth(3));
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(bar->GetStatusStyle(field), wxSB_NORMAL);
    // The toolkit writes the help text of menu items into this pane. With pane 0 it stays clear of
    // fields 1 to 3, which carry the satellite, its file and the canvas size.
    EXPECT_EQ(frame->GetStatusBarPane(), 0);
}

TEST_F(MainFrameTest, ControlPanelHoldsThreeBoldGroupsInOrder)
{
    MakeFrame();
    const std::vector<wxStaticBox*> boxes = GroupBoxes(frame->controlPanel);
    // The boxes are indexed from here on, so a wrong number of them ends the test instead of
    // reading past the vector.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->GetLabel(), "View Type:");
    EXPECT_EQ(boxes[1]->GetLabel(), "Earth Station Coordinates:");
    EXPECT_EQ(boxes[2]->GetLabel(), "Display Options:");
    for (wxStaticBox* box : boxes)
        EXPECT_EQ(box->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << box->GetLabel();
    // The controls inside keep the normal weight.
    EXPECT_NE(frame->checkShowHorizon->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The site caption is read through this sizer's box when the location name changes, so the
    // sizer must hold the middle box and not one of its neighbours.
    EXPECT_EQ(frame->stationSizer->GetStaticBox(), boxes[1]);
    EXPECT_EQ(frame->site.siteName, "Earth Station Coordinates:");

    // Each control is a child of its group's box.
    EXPECT_EQ(frame->radioHorizonPlot->GetParent(), boxes[0]);
    EXPECT_EQ(frame->radioZenithPlot->GetParent(), boxes[0]);
    // The casts give the braced list one element type. Without them the text fields, the radio
    // button and the push button have different pointer types and the loop does not compile.
    for (wxWindow* control : {static_cast<wxWindow*>(frame->latDegField), static_cast<wxWindow*>(frame->radioNorth),
                              static_cast<wxWindow*>(frame->altField), static_cast<wxWindow*>(frame->mapButton)})
        EXPECT_EQ(control->GetParent(), boxes[1]);
    // All four are check boxes, so this list needs no casts.
    for (wxCheckBox* box : {frame->checkShowHorizon, frame->checkHorizonLabels, frame->checkAntennaLimits,
                            frame->checkTimeLabels})
        EXPECT_EQ(box->GetParent(), boxes[2]);
}

TEST_F(MainFrameTest, ControlsCarryTheirLabelsAndIdentifiers)
{
    MakeFrame();
    struct Expected
    {
        wxWindow* control;
        // wxID_ANY means that the identifier is not compared, as for the plain labels, which have
        // no identifier of their own to expect.
        long id;
        const char* label;
    };
    // The rows copy the frame's pointers as they are now, so the table has to be filled after
    // MakeFrame; filled earlier it would hold no controls.
    const Expected table[] = {
        {frame->radioHorizonPlot, MainFrame::ID_RADIO_HORIZON_PLOT, "Horizon Plot"},
        {frame->radioZenithPlot, MainFrame::ID_RADIO_ZENITH_PLOT, "Zenith Plot"},
        {frame->radioNorth, MainFrame::ID_RADIO_NORTH, "N"},
        {frame->radioSouth, MainFrame::ID_RADIO_SOUTH, "S"},
        {frame->radioEast, MainFrame::ID_RADIO_EAST, "E"},
        {frame->radioWest, MainFrame::ID_RADIO_WEST, "W"},
        {frame->mapButton, MainFrame::ID_MAP_BUTTON, "Map..."},
        {frame->checkShowHorizon, MainFrame::ID_CHECK_SHOW_HORIZON, "Show Horizon"},
        {frame->checkHorizonLabels, MainFrame::ID_CHECK_HORIZON_LABELS, "Show Horizon Labels"},
        {frame->checkAntennaLimits, MainFrame::ID_CHECK_ANTENNA_LIMITS, "Show Antenna Limits"},
        {frame->checkTimeLabels, MainFrame::ID_CHECK_TIME_LABELS, "Show Time Labels"},
        {frame->latLabel, wxID_ANY, "Latitude:"},
        {frame->lonLabel, wxID_ANY, "Longitude:"},
        {frame->altLabel, wxID_ANY, "Altitude (m):"},
    };
    for (const Expected& row : table)
    {
        // Checked before the label is read through the pointer; the message names the row by its
        // expected label.
        ASSERT_NE(row.control, nullptr) << row.label;
        EXPECT_EQ(row.control->GetLabel(), row.label);
        if (row.id != wxID_ANY)
        {
            EXPECT_EQ(row.control->GetId(), row.id) << row.label;
        }
    }
    // Latitude row: label, degrees, "deg.", minutes, "min.", seconds, "sec.", N, S;
    // the longitude row lies below it.
    EXPECT_LT(frame->latLabel->GetPosition().x, frame->latDegField->GetPosition().x);
    // Positions are relative to the parent window, so these comparisons have a meaning only
    // between controls that share a parent.
    EXPECT_LT(frame->latDegField->GetPosition().x, frame->latMinField->GetPosition().x);
    EXPECT_LT(frame->latMinField->GetPosition().x, frame->latSecField->GetPosition().x);
    EXPECT_LT(frame->latSecField->GetPosition().x, frame->radioNorth->GetPosition().x);
    EXPECT_LT(frame->radioNorth->GetPosition().x, frame->radioSouth->GetPosition().x);
    // An equal x puts the two degree fields in one column; the smaller y on the next line puts
    // latitude above longitude.
    EXPECT_EQ(frame->latDegField->GetPosition().x, frame->lonDegField->GetPosition().x);
    EXPECT_LT(frame->latDegField->GetPosition().y, frame->lonDegField->GetPosition().y);
    EXPECT_LT(frame->lonDegField->GetPosition().y, frame->altField->GetPosition().y);
    // "Map..." is pushed to the right end of the altitude row.
    EXPECT_GT(frame->mapButton->GetPosition().x, frame->altField->GetRect().GetRight());
    // The check boxes stand in two columns.
    EXPECT_EQ(frame->checkShowHorizon->GetPosition().y, frame->checkHorizonLabels->GetPosition().y);
    // An equal y means the same row and an equal x the same column, so "Show Antenna Limits"
    // stands directly in the column of "Show Horizon", one row or more below it.
    EXPECT_EQ(frame->checkShowHorizon->GetPosition().x, frame->checkAntennaLimits->GetPosition().x);
    EXPECT_LT(frame->checkShowHorizon->GetPosition().y, frame->checkAntennaLimits->GetPosition().y);
}

TEST_F(MainFrameTest, FieldsHaveTheirMinimumWidths)
{
    MakeFrame();
    // Lower bounds, since a field may be made wider where the font needs more room for its longest
    // value.
    for (wxTextCtrl* field : {frame->latDegField, frame->lonDegField})
        EXPECT_GE(field->GetMinSize().GetWidth(), 45);
    for (wxTextCtrl* field : {frame->latMinField, frame->latSecField, frame->lonMinField, frame->lonSecField})
        EXPECT_GE(field->GetMinSize().GetWidth(), 35);
    EXPECT_GE(frame->altField->GetMinSize().GetWidth(), 55);
    // Only the width is set.
    EXPECT_EQ(frame->altField->GetMinSize().GetHeight(), -1);
}

TEST_F(MainFrameTest, SiteFieldsShowTheirLongestValuesWhole)
{
    MakeFrame();
    // These values are long in their text form: three decimals of a second, three digits of
    // longitude and two decimals of altitude.
    frame->site.latSec = 43.476;
    frame->site.lonSec = 59.999;
    frame->site.latDeg = 89;
    frame->site.lonDeg = 179;
    frame->site.altitude = 8848.86;
    // Carries the members of site into the text fields; until this call the fields still show the
    // earlier values.
    frame->TransferDataToWindow();
    EXPECT_EQ(frame->latSecField->GetValue(), "43.476");
    // Each field is as wide as the control that shows the text whole, its
    // borders and the entry's padding included.
    const struct
    {
        wxTextCtrl* field;
        const char* text;
    } cases[] = {{frame->latSecField, "43.476"}, {frame->lonSecField, "59.999"}, {frame->latMinField, "59.999"},
                 {frame->lonDegField, "179.999"}, {frame->latDegField, "89"}, {frame->altField, "8848.86"}};
    // The text measured is the longest the field should hold and need not be what it shows now.
    // The longitude degrees are set to 179 but measured with "179.999", and the latitude minutes
    // are not set at all but measured with "59.999".
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // GetTextExtent gives the bare text width in the field's own font, and GetSizeFromTextSize
        // turns it into the width of a whole control. Comparing the field with the bare text alone
        // would accept one whose borders cover the last digit.
        const int needed = c.field->GetSizeFromTextSize(c.field->GetTextExtent(c.text).GetWidth()).GetWidth();
        EXPECT_GE(c.field->GetSize().GetWidth(), needed);
    }
}

TEST_F(MainFrameTest, CanvasLiesRightOfThePanelAndTakesTheSpareRoom)
{
    MakeFrame();
    ASSERT_NE(frame->plotPanel, nullptr);
    EXPECT_EQ(frame->plotPanel->GetParent(), frame);
    EXPECT_EQ(frame->plotPanel->GetMinSize(), wxSize(644, 324));
    EXPECT_TRUE(frame->plotPanel->HasFlag(wxBORDER_SUNKEN));
    EXPECT_GE(frame->GetSize().GetWidth(), 750);
    EXPECT_GE(frame->GetSize().GetHeight(), 550);
    // The opening size is also the least size, so the frame can only grow from here; the resize
    // below therefore adds to it.
    EXPECT_EQ(frame->GetMinSize(), frame->GetSize());

    // Both rectangles are copies and keep the geometry from before the resize, for comparison
    // after it.
    const wxRect panel = frame->controlPanel->GetRect();
    const wxRect canvas = frame->plotPanel->GetRect();
    EXPECT_EQ(panel.x, 0);
    // GetRight is the last pixel inside the rectangle, so the canvas starts one further. A panel
    // at x 0 that is 200 wide has its right edge at 199, and the canvas begins at 200 with no gap
    // or overlap.
    EXPECT_EQ(canvas.x, panel.GetRight() + 1);
    EXPECT_EQ(panel.height, frame->GetClientSize().GetHeight());

    // All of the extra 200 in width must go to the canvas, while the extra 150 in height goes to
    // both windows, since they stand side by side over the full height.
    frame->SetSize(frame->GetSize() + wxSize(200, 150));
    // Applies the sizers at once, so the rectangles read next do not depend on when a size event
    // is delivered.
    frame->Layout();
    EXPECT_EQ(frame->controlPanel->GetRect().width, panel.width);
    EXPECT_EQ(frame->controlPanel->GetRect().height, panel.height + 150);
    EXPECT_EQ(frame->plotPanel->GetRect().width, canvas.width + 200);
    EXPECT_EQ(frame->plotPanel->GetRect().height, canvas.height + 150);
}

// A radio group runs from the button that starts it to the next start. If one start were missing,
// two groups would merge and a choice in one would clear the other, which is what the cross-checks
// here would catch.
TEST_F(MainFrameTest, RadioButtonsFormThreeGroups)
{
    MakeFrame();
    // One button of each pair is chosen first, so that each later choice has a neighbour in
    // another group that it could wrongly clear.
    frame->radioNorth->SetValue(true);
    frame->radioEast->SetValue(true);
    frame->radioHorizonPlot->SetValue(true);
    // South must clear North and leave both East and the plot type as they were.
    frame->radioSouth->SetValue(true);
    EXPECT_FALSE(frame->radioNorth->GetValue());
    EXPECT_TRUE(frame->radioEast->GetValue());
    EXPECT_TRUE(frame->radioHorizonPlot->GetValue());
    // The same for the second pair: West clears East, and South stays.
    frame->radioWest->SetValue(true);
    EXPECT_TRUE(frame->radioSouth->GetValue());
    EXPECT_FALSE(frame->radioEast->GetValue());
    frame->radioZenithPlot->SetValue(true);
    EXPECT_FALSE(frame->radioHorizonPlot->GetValue());
    EXPECT_TRUE(frame->radioSouth->GetValue());
}

TEST_F(MainFrameTest, FieldsShowValuesWithoutTrailingZeros)
{
    MakeFrame();
    // Three forms of number: a whole one loses its ".0", a fraction keeps its one decimal, and a
    // negative altitude keeps its sign.
    frame->site.latDeg = 34.0;
    frame->site.latMin = 12.5;
    frame->site.altitude = -400.0;
    ASSERT_TRUE(frame->TransferDataToWindow());
    EXPECT_EQ(frame->latDegField->GetValue(), "34");
    EXPECT_EQ(frame->latMinField->GetValue(), "12.5");
    EXPECT_EQ(frame->altField->GetValue(), "-400");
    // Nothing in this test touches the display options, so these are the states a new window
    // starts with; only the horizon labels are off.
    EXPECT_TRUE(frame->checkShowHorizon->GetValue());
    EXPECT_FALSE(frame->checkHorizonLabels->GetValue());
    EXPECT_TRUE(frame->checkAntennaLimits->GetValue());
    EXPECT_TRUE(frame->checkTimeLabels->GetValue());
}

TEST_F(MainFrameTest, TransferFromTheFieldsHonoursTheRanges)
{
    MakeFrame();
    ASSERT_TRUE(frame->TransferDataToWindow());
    struct Case
    {
        // Pointers to members let one loop run the same steps for each pair of text field and site
        // member.
        wxTextCtrl* MainFrame::*field;
        double EarthStation::*member;
        const char* text;
        bool reads; // a number of the field's range, taken into the member
        double expected;
    };
    // The upper limits themselves are accepted: 90 for latitude degrees, 60 for minutes and
    // seconds. For a refused text the expected value is the default of the member, so "90.5"
    // leaves the latitude at 34 and "360.5" leaves the longitude at 151. An empty text is refused
    // and does not count as zero.
    const Case cases[] = {
        {&MainFrame::latDegField, &EarthStation::latDeg, "90", true, 90.0},
        {&MainFrame::latDegField, &EarthStation::latDeg, "90.5", false, 34.0},
        {&MainFrame::lonDegField, &EarthStation::lonDeg, "200", true, 200.0},
        {&MainFrame::lonDegField, &EarthStation::lonDeg, "360.5", false, 151.0},
        {&MainFrame::latMinField, &EarthStation::latMin, "60", true, 60.0},
        {&MainFrame::lonSecField, &EarthStation::lonSec, "60", true, 60.0},
        {&MainFrame::latSecField, &EarthStation::latSec, "-1", false, 0.0},
        {&MainFrame::altField, &EarthStation::altitude, "-400", true, -400.0},
        {&MainFrame::altField, &EarthStation::altitude, "", false, 0.0},
    };
    for (const Case& c : cases)
    {
        // Each case starts from the default site. Without this the first case would leave a
        // latitude of 90, and the second would find 90 where it expects the untouched 34.
        frame->site = EarthStation();
        // All fields must hold readable defaults before one is overwritten, so that the outcome
        // depends on that one text. ChangeValue then sets it without sending a text event.
        ASSERT_TRUE(frame->TransferDataToWindow());
        (frame->*c.field)->ChangeValue(c.text);
        // The transfer goes on past a field that does not read, whose member
        // keeps its value.
        EXPECT_TRUE(frame->TransferDataFromWindow()) << c.text;
        EXPECT_DOUBLE_EQ(frame->site.*c.member, c.expected) << c.text;
        // The transfer returns true for a refused field too, so this call is what tells the two
        // outcomes apart. It has to agree with whether the member was taken over.
        EXPECT_EQ(frame->SiteFieldsReadable(), c.reads) << c.text;
    }
}

TEST_F(MainFrameTest, ScreenshotOfTheMainWindow)
{
    // Keeps the window from opening maximized, which is checked below.
    WriteConfig("[INIT]\nMAX=0\n");
    MakeFrame();
    // The window is mapped and painted only by a running event loop.
    wxGUIEventLoop loop;
    // Makes this loop the current one and puts the former one back at the end of the test. It is
    // declared after the loop so that it is destroyed first.
    wxEventLoopActivator active(&loop);
    frame->Show();
    // A fixed time of one and a half seconds, since mapping and painting take several rounds of
    // events and there is no single event to wait for.
    const wxLongLong until = wxGetLocalTimeMillis() + 1500;
    while (wxGetLocalTimeMillis() < until)
    {
        // Each round empties the native queue, then handles events posted within the program, then
        // does idle work, where the toolkit updates its windows. The short sleep keeps the wait
        // from using a whole processor.
        while (loop.Pending())
            loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsMaximized());
    // Status field 3 shows the canvas buffer size.
    const wxSize buffer = frame->PlotBufferSize();
    EXPECT_GT(buffer.GetWidth(), 600);
    // Update-UI handlers write the status fields; calling them here makes field 3 agree with the
    // buffer size just read.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(frame->statusBar->GetStatusText(3),
              wxString::Format("(%i,%i)", buffer.GetWidth(), buffer.GetHeight()));
    // The quotes in the command below keep a build folder with spaces in its path as one shell
    // argument.
    const wxString shot = wxString(ZENVORA_BINARY_DIR) + "/mainframe-screenshot.png";
    const wxString command = "import -window root '" + shot + "'";
    // Takes the whole screen, not only this window, and waits until the command ends. It needs an
    // X display and the import command; without either the result is not 0 and the test fails.
    EXPECT_EQ(std::system(command.utf8_str()), 0);
    EXPECT_TRUE(wxFileName::FileExists(shot));
}

namespace
{
// What a look at the main window takes in: each window of its tree in the
// order of its children (which is the focus order) with its kind, label,
// place, font, state and, for a text field, its text; the frame's size and
// least size, the menus and the status bar; the plot's fonts and sky picture
// and the site caption.
std::vector<std::string> DescribeWindow(const MainFrame& frame)
{
    // One line for each fact, so two windows can be compared as plain vectors and a mismatch
    // prints readable text.
    std::vector<std::string> lines;
    // An invalid font must not be asked for its description, so it gets a fixed text of its own.
    auto font = [](const wxFont& f) {
        return f.IsOk() ? (f.GetNativeFontInfoDesc() + wxString::Format(" %dpx", f.GetPixelSize().y)).utf8_string()
                        : std::string("no font");
    };
    // A std::function, because the function calls itself for the children and a lambda held in an
    // auto variable cannot name itself.
    std::function<void(const wxWindow*, int)> walk = [&](const wxWindow* w, int depth) {
        // The place is relative to the parent, and the indent of two spaces a level records the
        // nesting, so a control moved to another parent changes the text even where its label is
        // the same.
        const wxRect r = w->GetRect();
        std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') +
                           wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                           w->GetLabel().utf8_string() + "' " +
                           wxString::Format("%d,%d %dx%d", r.x, r.y, r.width, r.height).utf8_string() + " " +
                           font(w->GetFont()) + (w->IsEnabled() ? "" : " disabled") + (w->IsShown() ? "" : " hidden");
        // The label of a text field does not give its contents, so they are added here.
        if (const auto* text = dynamic_cast<const wxTextCtrl*>(w))
            line += " = " + text->GetValue().utf8_string();
        lines.push_back(line);
        // A parent's line comes before those of its children, which keep their list order; a
        // changed focus order therefore changes the result.
        for (const wxWindow* child : w->GetChildren())
            walk(child, depth + 1);
    };
    walk(&frame, 0);
    lines.push_back(wxString::Format("size %dx%d least %dx%d", frame.GetSize().x, frame.GetSize().y,
                                     frame.GetMinSize().x, frame.GetMinSize().y)
                        .utf8_string());
    if (const wxMenuBar* bar = frame.GetMenuBar())
        for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        {
            lines.push_back("menu " + bar->GetMenuLabel(m).utf8_string());
            // Only the items of the menu itself are listed; the entries of a submenu are not
            // followed.
            for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
                lines.push_back("  item " + item->GetItemLabel().utf8_string());
        }
    if (const wxStatusBar* bar = frame.GetStatusBar())
        for (int f = 0; f < bar->GetFieldsCount(); ++f)
            lines.push_back(wxString::Format("status %d %d '", f, bar->GetStatusWidth(f)).utf8_string() +
                            bar->GetStatusText(f).utf8_string() + "'");
    for (const wxFont& f : frame.plot.fonts)
        lines.push_back("plot font " + font(f));
    // The picture is compared by its size alone, not by its pixels.
    lines.push_back(wxString::Format("sky %dx%d", frame.plot.skyBitmap.GetWidth(), frame.plot.skyBitmap.GetHeight())
                        .utf8_string());
    lines.push_back("caption " + frame.site.siteName.utf8_string());
    return lines;
}
} // namespace

// The start-up builds the window's menus and control panel while its splash
// is up: what the construction logs or notifies is done before the splash,
// and the window completed after the events of the wait is the window built
// at once, with or without saved preferences, a saved size and a preference
// that fails.
TEST_F(MainFrameTest, AWindowCompletedAfterAWaitIsTheWindowBuiltAtOnce)
{
    struct Case
    {
        const char* what;
        std::string config; // empty: no preferences file
        const char* logged; // an error the construction logs, or null
    };
    // The last case has a preference that fails while it is read, to show that its error comes
    // from the construction and is not logged again on completion.
    const Case cases[] = {
        {"no preferences", "", nullptr},
        {"saved size and fonts",
         "[INIT]\nLAST_X=1010\nLAST_Y=720\n[Font]\nAxes=DejaVu Serif Bold 14\nFHAxes=1.25\nTitle=DejaVu Sans 9\n",
         nullptr},
        {"a background picture that is gone",
         "[Font]\nAxes=DejaVu Sans 12\n[Background]\nBack-Type=2\nBack-Filename=/nowhere/sky.png\n",
         "Error - File not found:\n/nowhere/sky.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A file already at this path would be read as preferences, so it is removed before a case
        // that wants none or writes its own.
        const wxString file = AppConfig::FilePath();
        if (wxFileName::FileExists(file))
        {
            ASSERT_TRUE(wxRemoveFile(file));
        }
        if (!c.config.empty())
            WriteConfig(c.config);

        // Emptied before each of the two constructions, so that the counts compared below belong
        // to one window each.
        notes.clear();
        RecordingLog::Get().Clear();
        MakeFrame();
        // The description, the notes and the log records are copied while the first window exists;
        // it is destroyed and both records are cleared before the second is built.
        const std::vector<std::string> atOnce = DescribeWindow(*frame);
        const std::vector<NotificationRecord> notesAtOnce = notes;
        const std::vector<LoggedRecord> loggedAtOnce = RecordingLog::Get().Records();
        DestroyFrame();

        notes.clear();
        RecordingLog::Get().Clear();
        frame = new MainFrame(MainFrame::ControlsLater{});
        // Nothing of the body yet, but all the construction has to say.
        EXPECT_EQ(frame->GetMenuBar(), nullptr);
        EXPECT_EQ(frame->controlPanel, nullptr);
        EXPECT_EQ(frame->plotPanel, nullptr);
        // Only the number of notes and of log records is compared; the text is checked where the
        // case names one.
        EXPECT_EQ(notes.size(), notesAtOnce.size());
        EXPECT_EQ(RecordingLog::Get().Records().size(), loggedAtOnce.size()) << RecordingLog::Get().Dump();
        if (c.logged)
        {
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.logged)) << RecordingLog::Get().Dump();
        }

        // The splash's wait: the hidden window's events are handled.
        testenv::PumpEvents();
        // Builds the menus, the control panel and the canvas that were still null above.
        frame->CompleteWindow();
        // A second build would add windows and menus, which would show as extra lines in the
        // description.
        frame->CompleteWindow(); // once only
        EXPECT_EQ(DescribeWindow(*frame), atOnce);
        // The same counts as before completion, so finishing the window has not repeated a note or
        // an error.
        EXPECT_EQ(notes.size(), notesAtOnce.size());
        EXPECT_EQ(RecordingLog::Get().Records().size(), loggedAtOnce.size()) << RecordingLog::Get().Dump();
        DestroyFrame();
    }
}

// The canvas follows the control panel's controls in the focus order, as it
// follows them on the screen.
TEST_F(MainFrameTest, TheCanvasFollowsTheControlPanelInTheFocusOrder)
{
    MakeFrame();
    const wxWindowList& children = frame->GetChildren();
    // The toolkit moves the focus with the Tab key in the order of this list, so a place in the
    // list is a place in the focus order.
    const auto panel = std::find(children.begin(), children.end(), frame->controlPanel);
    const auto canvas = std::find(children.begin(), children.end(), frame->plotPanel);
    ASSERT_NE(panel, children.end());
    ASSERT_NE(canvas, children.end());
    // List iterators cannot be compared with <, so their distances from the start are. Both
    // searches must have succeeded, or the distance would be that of the end.
    EXPECT_LT(std::distance(children.begin(), panel), std::distance(children.begin(), canvas));
}
