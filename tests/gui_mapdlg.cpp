// The world map dialog in a real window: the layout (a 2:1 map view, the
// position fields), picking with the left button, zooming with the right
// button and "+" (refused with a notification when the high-resolution map
// is missing), the pan buttons, "-", the graticule switch, a size change
// while zoomed, OK, Esc, the close box, Enter and F1; screenshots of the
// dialog unzoomed and zoomed.
#include "CanvasHarness.h"
#include "DialogDriver.h"
#include "DialogInput.h"
#include "FlatMap.h"
#include "ImageTestUtil.h"
#include "MapDlg.h"
#include "NotAFileUtil.h"
#include "Notifier.h"
#include "RecordingLog.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace canvastest;

namespace
{
// Drives a MapDlg with events sent straight to it, then compares its public state, its text fields
// and the pixels of its map view with numbers worked out from the map sizes. A pick goes from a
// view pixel to the dialog's lat and lon, and from there to the fields and the marker; while
// zoomed it passes through zoomWindow, a rectangle in pixels of the high-resolution map. The
// fixture swaps the notifier factory and the data folder, which outlive a single test, and undoes
// both afterwards. A test sets the position before opening the dialog, and picks its data folder
// before the first zoom.
const wxColour White(255, 255, 255);
// The colour of the graticule's dots; the map picture may contain it too, so the grid test
// compares counts instead of expecting none.
const wxColour Grey(192, 192, 192);

// A parent window that also counts the child-focus events that reach it.
class HelpParent : public dialogtest::HelpParent
{
public:
    HelpParent()
    {
        // The handler does not skip the event, so a child-focus event that gets this far is
        // counted once and goes no further.
        Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent&) { ++focusEvents; });
    }
    int focusEvents = 0; // child-focus events that came up from the dialog
};

// Takes x and y in the map view's client pixels and handles the event before returning, so a test
// can check the result on its next line. No real pointer is involved, which lets a test pass
// points outside the view.
void Click(MapDlg& dialog, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(dialog.mapView);
    dialog.mapView->GetEventHandler()->ProcessEvent(event);
}

// Narrows the id because the dialog's ids are handled as long here, while the shared helper takes
// an int.
void Press(MapDlg& dialog, long id)
{
    dialogtest::Press(dialog, static_cast<int>(id));
}

// Sends a key to the dialog's char hook; true when it was passed on.
bool SendKey(wxDialog& dialog, int key)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
    // The flag starts out false and is set by a handler calling Skip, so false after Esc or F1
    // means that the dialog used the key up.
    return event.GetSkipped();
}

// Takes the left button as the reference and expects the other three to agree with it. A button
// out of step fails the test but still yields an answer, so both EXPECT_TRUE and EXPECT_FALSE on
// the result also check that the four change together.
bool PanShown(MapDlg& dialog)
{
    const bool left = dialog.panLeftButton->IsShown();
    EXPECT_EQ(dialog.panUpButton->IsShown(), left);
    EXPECT_EQ(dialog.panDownButton->IsShown(), left);
    EXPECT_EQ(dialog.panRightButton->IsShown(), left);
    return left;
}

// The dialogs are locals of the test bodies and children of parent. They are gone before TearDown
// destroys parent, which matters because a wxWidgets window deletes the children it still has, and
// these are not on the heap.
class MapDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingLog::Get().Clear();
        parent = new HelpParent();
        // The factory captures this fixture and its notifiers write into notes, so it must not
        // stay installed once the test is over.
        previousFactory = SetNotifierFactory([this](const wxString& title, wxWindow*) {
            return std::unique_ptr<Notifier>(new RecordingNotifier(notes, title));
        });
        // The real data folder is the default, so zooming works unless a test points dataFolder
        // elsewhere.
        App().dataFolder = wxString(ZENVORA_SOURCE_DIR) + "/data";
    }
    void TearDown() override
    {
        App().dataFolder.clear();
        // Put back while the fixture still exists, since the installed factory refers to it.
        SetNotifierFactory(previousFactory);
        parent->Destroy();
        // A top-level window's Destroy may only queue the deletion; running the events lets it
        // happen before the next test starts.
        testenv::PumpEvents();
    }
    // The cast is unchecked, so these tests need an application object that really is a TestApp.
    static TestApp& App() { return *static_cast<TestApp*>(wxTheApp); }
    // The data folder without "map2048.jpg".
    void WithoutHiresMap() { App().dataFolder = testenv::MakeTempDir("nomap"); }

    // Shows the dialog without a modal loop; the init-dialog event runs.
    void Open(MapDlg& dialog, double lat, double lon)
    {
        // The position goes in before the dialog is shown and initialised, because the fields and
        // the marker are first drawn from it.
        dialog.lat = lat;
        dialog.lon = lon;
        dialog.Show();
        dialog.InitDialog();
        testenv::PumpEvents();
    }
    // Reads the view's drawing buffer, not the screen, so the result does not depend on what
    // covers the window.
    wxImage View(MapDlg& dialog) { return BufferImage(*dialog.mapView); }

    // Created on the heap for each test and released with Destroy, as wxWidgets expects of a
    // top-level window.
    HelpParent* parent = nullptr;
    // Collects the notifications of one test in order; nothing clears it between the cases of a
    // loop.
    std::vector<NotificationRecord> notes;
    NotifierFactory previousFactory;
};
} // namespace

TEST_F(MapDlgTest, LayoutShowsTheSiteInA2To1MapAndTheFields)
{
    MapDlg dialog(parent, wxID_ANY, "World Map - click to select new location.");
    dialog.locationName = "Sydney";
    Open(dialog, -33.8688, 151.2093);
    EXPECT_EQ(dialog.GetTitle(), "World Map - click to select new location.");
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    // The client area of the view is exactly the built-in map's 640 x 320.
    EXPECT_EQ(dialog.mapView->GetClientSize(), wxSize(640, 320));
    // The buffer has to match the client area, as the tests use the same coordinates for clicks
    // and for pixels.
    EXPECT_EQ(dialog.mapView->m_bitmap->GetSize(), wxSize(640, 320));
    // Both fields show four decimals padded on the left, latitude to 8 characters and longitude to
    // 9, so 151.2093 gets one leading space and -33.8688 none.
    EXPECT_EQ(dialog.latField->GetValue(), "-33.8688");
    EXPECT_EQ(dialog.lonField->GetValue(), " 151.2093");
    EXPECT_FALSE(dialog.latField->IsEditable());
    EXPECT_TRUE(dialog.latField->HasFlag(wxTE_RIGHT));
    // The fields are wide enough for the longest text.
    EXPECT_GE(dialog.lonField->GetClientSize().x, dialog.lonField->GetTextExtent("333.0000").x);
    // Collected in the order of the child list, so the comparison fixes the sequence of the labels
    // as well as their texts.
    std::vector<wxString> labels;
    for (wxWindow* child : dialog.latField->GetParent()->GetChildren())
        if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel());
    // The last literal is split before the E because E is a hexadecimal digit and would otherwise
    // be read as part of the escape; the N needs no such split.
    EXPECT_EQ(labels, (std::vector<wxString>{"Latitude:", wxString::FromUTF8("\xc2\xb0N"), "Longitude:",
                                             wxString::FromUTF8("\xc2\xb0" "E")}));
    EXPECT_EQ(dialog.gridCheck->GetLabel(), "Show Lat,Long Grid");
    EXPECT_FALSE(PanShown(dialog));
    EXPECT_TRUE(dialog.zoomInButton->IsShown());
    EXPECT_EQ(dialog.zoomInButton->GetLabel(), "+");
    EXPECT_EQ(dialog.zoomOutButton->GetLabel(), "-");
    EXPECT_EQ(dialog.zoomInButton->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(dialog.changed);
    EXPECT_FALSE(dialog.zoomed);

    // The station: a white plus (arms of twice the marker size) at the
    // site's pixel (588, 220), labelled above and to the right.
    const wxImage image = View(dialog);
    // The pixel follows from the site: x = (151.2093 + 180) x 639/360 = 587.9 and y = 319 - (90 -
    // 33.8688) x 319/180 = 219.5, rounded to 588 and 220. The four offsets are the tips of the
    // arms.
    for (const wxPoint& d : {wxPoint(0, 0), wxPoint(0, 4), wxPoint(0, -4), wxPoint(4, 0), wxPoint(-4, 0)})
        EXPECT_EQ(PixelAt(image, 588 + d.x, 220 + d.y), White) << d.x << "," << d.y;
    // The rectangle begins right of the vertical arm and ends at row 217, above the horizontal arm
    // at row 220, so the plus adds nothing to the count.
    const int labelInk = CountPixels(image, wxRect(592, 200, 60, 18), [](const wxColour& c) { return c == White; });
    EXPECT_GT(labelInk, 20);
}

TEST_F(MapDlgTest, LeftClickPicksThePositionOnly)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    dialog.locationName = "Sydney";
    Open(dialog, -33.8688, 151.2093);
    Click(dialog, wxEVT_LEFT_DOWN, 100, 50);
    // lon = 100 x 360/639 - 180, lat = (319 - 50) x 180/319 - 90
    EXPECT_TRUE(dialog.changed);
    EXPECT_NEAR(dialog.lon, -123.661971831, 1e-8);
    EXPECT_NEAR(dialog.lat, 61.786833856, 1e-8);
    EXPECT_EQ(dialog.latField->GetValue(), " 61.7868");
    EXPECT_EQ(dialog.lonField->GetValue(), "-123.6620");
    // The name belonged to the old site, so a pick has to clear it or the new position would be
    // labelled Sydney.
    EXPECT_TRUE(dialog.locationName.empty());
    EXPECT_FALSE(dialog.zoomed);
    EXPECT_FALSE(PanShown(dialog));
    const wxImage image = View(dialog);
    // Row 46 is the upper tip of the new marker, 4 pixels above the click; the next check looks at
    // the same tip of the old marker, which must be gone.
    EXPECT_EQ(PixelAt(image, 100, 46), White);
    EXPECT_NE(PixelAt(image, 588, 216), White);
    // Beside the picture the pick is clamped to the map's edge.
    Click(dialog, wxEVT_LEFT_DOWN, -20, 400);
    // x = -20 becomes 0 and y = 400 becomes 319, which are exactly -180 and -90 degrees.
    EXPECT_DOUBLE_EQ(dialog.lat, -90.0);
    EXPECT_DOUBLE_EQ(dialog.lon, -180.0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(MapDlgTest, RightClickZoomsAroundThePickAndASecondKeepsTheWindow)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    Click(dialog, wxEVT_RIGHT_DOWN, 588, 220);
    // Asserted because the map is dereferenced on the following lines.
    ASSERT_TRUE(dialog.HiresMap());
    EXPECT_EQ(dialog.HiresMap()->GetSize(), wxSize(2048, 1024));
    EXPECT_TRUE(dialog.zoomed);
    EXPECT_TRUE(PanShown(dialog));
    EXPECT_NEAR(dialog.lat, -34.137931034, 1e-8);
    EXPECT_NEAR(dialog.lon, 151.267605634, 1e-8);
    // The window around the pick, pushed inside the image at its right edge.
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(1408, 546, 640, 320));
    // The centre is recomputed from the window after it was pushed inside: row 546 + 159.5 = 705.5
    // and column 1408 + 319.5 = 1727.5. That is why zoomLon differs from the picked longitude.
    EXPECT_NEAR(dialog.zoomLat, -34.134897361, 1e-8);
    EXPECT_NEAR(dialog.zoomLon, 123.810454323, 1e-8);
    EXPECT_TRUE(dialog.mapView->zoomed);
    // 1:1: the view shows the map's own pixels.
    const wxImage hires = dialog.HiresMap()->ConvertToImage();
    const wxImage view = View(dialog);
    // The marker of the pick is near 476, 160 in this view, so the three points stay clear of it
    // and show bare map.
    for (const wxPoint& p : {wxPoint(10, 10), wxPoint(300, 150), wxPoint(630, 310)})
        EXPECT_EQ(PixelAt(view, p.x, p.y), PixelAt(hires, 1408 + p.x, 546 + p.y)) << p.x << "," << p.y;

    // A second right click picks a new position within the same window.
    Click(dialog, wxEVT_RIGHT_DOWN, 320, 160);
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(1408, 546, 640, 320));
    // The pick is now read through the window: its left edge, column 1408, is 1408 x 360/2047 -
    // 180 = 67.62 degrees, and its 639 steps span 112.38 degrees. Column 320 therefore gives about
    // 123.90.
    EXPECT_NEAR(dialog.lon, 67.620908647 + 320 * 112.379091353 / 639, 1e-6);
    EXPECT_TRUE(dialog.zoomed);
    EXPECT_TRUE(notes.empty());
    SaveBufferPng(*dialog.mapView, "mapdlg-zoomed-view");
}

TEST_F(MapDlgTest, WithoutTheHiresMapZoomIsRefusedWithANotification)
{
    WithoutHiresMap();
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, -33.8688, 151.2093);
    Click(dialog, wxEVT_RIGHT_DOWN, 100, 50);
    // Asserted, since notes[0] is read next.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, "Zenvora");
    EXPECT_EQ(notes[0].text, "Hires map not found, using lores map.");
    EXPECT_EQ(notes[0].style, wxICON_INFORMATION);
    EXPECT_FALSE(dialog.HiresMap());
    EXPECT_FALSE(dialog.zoomed);
    EXPECT_FALSE(PanShown(dialog));
    // The right click still picked its position.
    EXPECT_TRUE(dialog.changed);
    // The position is the same as for a left click at 100, 50: a refused zoom does not undo the
    // pick.
    EXPECT_NEAR(dialog.lat, 61.786833856, 1e-8);
    // Every later attempt says it again; "+" too.
    Press(dialog, MapDlg::ID_ZOOM_IN);
    Click(dialog, wxEVT_RIGHT_DOWN, 10, 10);
    // One from the first right click, one from "+" and one from the second right click; the
    // failure is not remembered to silence later attempts.
    EXPECT_EQ(notes.size(), 3u);
    EXPECT_FALSE(dialog.zoomed);
    EXPECT_FALSE(dialog.mapView->zoomed);
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "")) << RecordingLog::Get().Dump();
}

TEST_F(MapDlgTest, AMapFileThatCannotBeReadIsReported)
{
    const wxString folder = testenv::MakeTempDir("badmap");
    // The file exists, so this takes another path than a missing map: the error goes to the log
    // and no notification appears.
    ASSERT_TRUE(testenv::WriteBytes(folder + "/map2048.jpg", "not a picture"));
    App().dataFolder = folder;
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    Press(dialog, MapDlg::ID_ZOOM_IN);
    EXPECT_FALSE(dialog.HiresMap());
    EXPECT_FALSE(dialog.zoomed);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n" + folder + "/map2048.jpg"))
        << RecordingLog::Get().Dump();
}

// Reading the device would never end, opening the FIFO for reading would block, and the declared
// picture would need 40000 x 40000 x 3 bytes, about 4.8 GB. Each must be turned down before the
// JPEG decoder is called.
TEST_F(MapDlgTest, AMapThatIsNoRegularFileOrTooLargeIsRefusedUndecoded)
{
    struct Case
    {
        const char* what;
        std::function<bool(const wxString& path)> make;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const wxString& path) { return MakeNotAFile(path, NotAFile::EndlessDevice); }},
        {"a FIFO without a writer",
         [](const wxString& path) { return MakeNotAFile(path, NotAFile::FifoWithoutWriter); }},
        {"a JPEG declaring 40000 x 40000",
         [](const wxString& path) { return testenv::WriteBytes(path, imagetest::JpegDeclaring(40000, 40000)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString folder = testenv::MakeTempDir("refusedmap");
        ASSERT_TRUE(c.make(folder + "/map2048.jpg"));
        App().dataFolder = folder;
        // Cleared for each case, because exactly one record is expected further down.
        RecordingLog::Get().Clear();
        // In place before the zoom is tried, so that a decoding attempt by this case's dialog is
        // counted.
        imagetest::DecoderSpy decoder(wxBITMAP_TYPE_JPEG);
        MapDlg dialog(parent, wxID_ANY, "map");
        Open(dialog, 0.0, 0.0);
        // Taken before "+" is pressed, as the reference for the comparison at the end of the case.
        const wxImage before = View(dialog);
        Press(dialog, MapDlg::ID_ZOOM_IN);
        EXPECT_EQ(decoder.Decoded(), 0);
        EXPECT_FALSE(dialog.HiresMap());
        EXPECT_FALSE(dialog.zoomed);
        EXPECT_TRUE(notes.empty());
        const auto& records = RecordingLog::Get().Records();
        ASSERT_EQ(records.size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(records[0].text, "Error Reading from File:\n" + folder + "/map2048.jpg");
        // The low-resolution map is still shown, unzoomed.
        const wxImage after = View(dialog);
        // Asserted because the comparison below reads as many bytes from both images as the second
        // one holds, three per pixel.
        ASSERT_EQ(after.GetSize(), before.GetSize());
        EXPECT_EQ(std::memcmp(after.GetData(), before.GetData(), static_cast<size_t>(after.GetWidth()) *
                                                                     after.GetHeight() * 3),
                  0);
    }
    // A folder in its place is no map file at all.
    const wxString folder = testenv::MakeTempDir("foldermap");
    // A folder counts as a missing map, so it gives the notification and not the read error of the
    // cases above. The single note expected relies on those cases having added none.
    ASSERT_TRUE(MakeNotAFile(folder + "/map2048.jpg", NotAFile::Folder));
    App().dataFolder = folder;
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    Press(dialog, MapDlg::ID_ZOOM_IN);
    EXPECT_FALSE(dialog.HiresMap());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "Hires map not found, using lores map.");
}

TEST_F(MapDlgTest, PlusZoomsAroundTheSiteAndThePanButtonsMoveTheWindow)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    Press(dialog, MapDlg::ID_ZOOM_IN);
    ASSERT_TRUE(dialog.zoomed);
    EXPECT_TRUE(PanShown(dialog));
    // Position 0, 0 lies at 1023.5, 511.5 in the large map, rounded to 1024, 512; less half the
    // view, 320 and 160, this gives 704, 352.
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(704, 352, 640, 320));
    // "+" again only redraws the same window.
    Press(dialog, MapDlg::ID_ZOOM_IN);
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(704, 352, 640, 320));

    struct Step
    {
        long button;
        wxRect window; // from the window at 0, 0
    };
    // The windows fit a pan of ten degrees, about 56.9 pixels. The uneven steps come from rounding
    // the centre: 1023.5 - 56.9 = 966.6 gives 967 - 320 = 647, while 1023.5 + 56.9 = 1080.4 gives
    // 1080 - 320 = 760. So left and up move by 57, right and down by 56.
    const Step steps[] = {
        {MapDlg::ID_PAN_LEFT, wxRect(647, 352, 640, 320)},
        {MapDlg::ID_PAN_RIGHT, wxRect(760, 352, 640, 320)},
        {MapDlg::ID_PAN_UP, wxRect(704, 295, 640, 320)},
        {MapDlg::ID_PAN_DOWN, wxRect(704, 408, 640, 320)},
    };
    for (const Step& s : steps)
    {
        // Zooming out and in again drops the previous pan, so each step starts from the same
        // window.
        Press(dialog, MapDlg::ID_ZOOM_OUT);
        Press(dialog, MapDlg::ID_ZOOM_IN);
        ASSERT_EQ(dialog.mapView->zoomWindow, wxRect(704, 352, 640, 320));
        Press(dialog, s.button);
        EXPECT_EQ(dialog.mapView->zoomWindow, s.window) << s.button;
    }

    // "-": the whole world, centre 0, 0, no pan buttons; the next "+"
    // centres on the site again.
    Press(dialog, MapDlg::ID_ZOOM_OUT);
    EXPECT_FALSE(dialog.zoomed);
    EXPECT_FALSE(PanShown(dialog));
    EXPECT_EQ(dialog.zoomLat, 0.0);
    EXPECT_EQ(dialog.zoomLon, 0.0);
    EXPECT_EQ(dialog.mapView->lonMin, -180.0);
    // Set directly, without a redraw; the next "+" has to read the dialog's current position.
    dialog.lat = 85.0;
    Press(dialog, MapDlg::ID_ZOOM_IN);
    // Latitude 85 lies near row 28, so the window would begin above the image and is held at row
    // 0. Its centre row is then 159.5, which is latitude 61.94 and not 85.
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(704, 0, 640, 320));
    EXPECT_NEAR(dialog.zoomLat, 61.935483871, 1e-8);
    // Against the top edge panning up leaves the window where it is.
    Press(dialog, MapDlg::ID_PAN_UP);
    EXPECT_EQ(dialog.mapView->zoomWindow, wxRect(704, 0, 640, 320));
    EXPECT_NEAR(dialog.zoomLat, 61.935483871, 1e-8);
    EXPECT_LE(dialog.zoomLat, 90.0);
    // Zooming and panning only move the view; they must not count as choosing a new location.
    EXPECT_FALSE(dialog.changed);
}

TEST_F(MapDlgTest, ASizeChangeWhileZoomedKeepsTheMap1To1)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    Press(dialog, MapDlg::ID_ZOOM_IN);
    ASSERT_TRUE(dialog.zoomed);
    dialog.mapView->SetClientSize(500, 250);
    // The refresh command makes the dialog redraw at once, so the checks need not wait for a paint
    // event.
    wxCommandEvent refresh(wxEVT_MENU, wxID_REFRESH);
    dialog.GetEventHandler()->ProcessEvent(refresh);
    EXPECT_EQ(dialog.mapView->m_bitmap->GetSize(), wxSize(500, 250));
    const wxRect window = dialog.mapView->zoomWindow;
    // The window must shrink with the view. If it kept 640 x 320, the map would be scaled into the
    // smaller buffer and the pixels below would not match.
    EXPECT_EQ(window.GetSize(), wxSize(500, 250));
    const wxImage hires = dialog.HiresMap()->ConvertToImage();
    const wxImage view = View(dialog);
    // The window's position is read back instead of assumed, and the points keep away from the
    // marker near the middle of the view.
    for (const wxPoint& p : {wxPoint(3, 3), wxPoint(250, 100), wxPoint(496, 246)})
        EXPECT_EQ(PixelAt(view, p.x, p.y), PixelAt(hires, window.x + p.x, window.y + p.y)) << p.x << "," << p.y;
}

TEST_F(MapDlgTest, TheGridCheckBoxRedrawsAtOnce)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    auto greyPixels = [&] {
        return CountPixels(View(dialog), wxRect(0, 0, 640, 320), [](const wxColour& c) { return c == Grey; });
    };
    // A baseline, because the map picture and the marker may hold pixels of this grey already.
    const int before = greyPixels();
    // SetValue sends no event in wxWidgets, so the click is completed by the hand-made event
    // below, whose int carries the checked state.
    dialog.gridCheck->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, static_cast<int>(MapDlg::ID_GRID_CHECK));
    tick.SetEventObject(dialog.gridCheck);
    tick.SetInt(1);
    dialog.gridCheck->GetEventHandler()->ProcessEvent(tick);
    EXPECT_TRUE(dialog.showGrid);
    EXPECT_TRUE(dialog.mapView->showGrid);
    // Meridians every 10 degrees with a dot every 2: hundreds of grey dots.
    EXPECT_GT(greyPixels(), before + 1000);
    SaveBufferPng(*dialog.mapView, "mapdlg-grid-view");
}

TEST_F(MapDlgTest, OkReturnsThePickAndWithoutAClickNothingChanged)
{
    DialogDriver driver;
    {
        MapDlg dialog(parent, wxID_ANY, "map");
        dialog.lat = 10.0;
        dialog.lon = 20.0;
        // Queued beforehand, because ShowModal does not return until the dialog has been closed
        // from inside its own loop.
        driver.Then<MapDlg>([](MapDlg& shown) {
            Click(shown, wxEVT_LEFT_DOWN, 100, 50);
            PressOK(shown);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_TRUE(dialog.changed);
        EXPECT_NEAR(dialog.lat, 61.786833856, 1e-8);
        EXPECT_NEAR(dialog.lon, -123.661971831, 1e-8);
    }
    {
        MapDlg dialog(parent, wxID_ANY, "map");
        dialog.lat = 10.0;
        dialog.lon = 20.0;
        // Set before opening to check that the caller's grid choice comes back unchanged when the
        // box is not touched.
        dialog.showGrid = true;
        driver.Then<MapDlg>([](MapDlg& shown) { PressOK(shown); });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_FALSE(dialog.changed);
        EXPECT_EQ(dialog.lat, 10.0);
        EXPECT_TRUE(dialog.showGrid);
    }
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(MapDlgTest, EscAndTheCloseBoxCancel)
{
    DialogDriver driver;
    {
        MapDlg dialog(parent, wxID_ANY, "map");
        // Starts as true, so finding false afterwards also shows that the step ran.
        bool passedOn = true;
        driver.Then<MapDlg>([&](MapDlg& shown) {
            Click(shown, wxEVT_LEFT_DOWN, 100, 50);
            passedOn = SendKey(shown, WXK_ESCAPE);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_FALSE(passedOn);
        EXPECT_TRUE(dialog.changed); // the caller takes nothing on Cancel
    }
    {
        MapDlg dialog(parent, wxID_ANY, "map");
        driver.Then<MapDlg>([](MapDlg& shown) {
            Press(shown, MapDlg::ID_ZOOM_IN);
            // Makes sure the map was loaded; otherwise finding it gone after closing would prove
            // nothing.
            EXPECT_TRUE(shown.HiresMap());
            shown.Close();
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        // Closing frees the high-resolution map; the view forgets it first.
        EXPECT_FALSE(dialog.HiresMap());
        EXPECT_EQ(dialog.mapView->hiresMap, nullptr);
    }
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(MapDlgTest, FocusChangesRedrawAndStayInTheDialog)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    // Changes only the dialog's own flag. The view's flag follows at the next redraw, so finding
    // it set below shows that the focus event caused one.
    dialog.showGrid = true; // redrawn with the grid at the next focus change
    dialog.gridCheck->SetValue(true);
    // Sent to the field and not to the dialog, so it has to travel up through the parents as a
    // real focus change does.
    wxChildFocusEvent focus(dialog.lonField);
    dialog.lonField->GetEventHandler()->ProcessEvent(focus);
    EXPECT_TRUE(dialog.mapView->showGrid);
    // The main window must not take the dialog's focus changes for its own.
    EXPECT_EQ(parent->focusEvents, 0);
}

TEST_F(MapDlgTest, EnterRefreshesTheTextsAndF1AsksTheParentForHelp)
{
    MapDlg dialog(parent, wxID_ANY, "map");
    Open(dialog, 0.0, 0.0);
    // The members change without the fields being told; Enter is what brings the texts up to date,
    // and it is still passed on for its normal handling.
    dialog.lat = 12.5;
    dialog.lon = -7.25;
    EXPECT_TRUE(SendKey(dialog, WXK_RETURN));
    EXPECT_EQ(dialog.latField->GetValue(), " 12.5000");
    EXPECT_EQ(dialog.lonField->GetValue(), "  -7.2500");
    EXPECT_FALSE(SendKey(dialog, WXK_F1));
    // Lets a help request that was posted instead of handled at once reach the parent before it is
    // counted.
    testenv::PumpEvents();
    EXPECT_EQ(parent->helpRequests, 1);
    EXPECT_TRUE(SendKey(dialog, 'A'));
    EXPECT_EQ(parent->helpRequests, 1);
}

TEST_F(MapDlgTest, ScreenshotsUnzoomedAndZoomed)
{
    MapDlg dialog(parent, wxID_ANY, "World Map - click to select new location.");
    dialog.locationName = "Sydney";
    dialog.showGrid = true;
    Open(dialog, -33.8688, 151.2093);
    // Gives the window time to be laid out and painted, since the picture is taken from the screen
    // and not from the buffer.
    RunEventLoop(600);
    // Both rectangles are in screen coordinates. Their difference is the view's offset inside the
    // dialog, frame included, and turns a view pixel into a pixel of the screenshot.
    const wxRect view(dialog.mapView->ClientToScreen(wxPoint(0, 0)), dialog.mapView->GetClientSize());
    const wxRect whole = dialog.GetScreenRect();

    wxImage shot(SaveWindowPng(&dialog, "mapdlg-unzoomed"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The view on the screen shows the buffer: the station's plus.
    const wxPoint plus = view.GetPosition() - whole.GetPosition() + wxPoint(588, 220);
    EXPECT_EQ(PixelAt(shot, plus.x, plus.y), White);
    EXPECT_EQ(PixelAt(shot, plus.x + 4, plus.y), White);

    Press(dialog, MapDlg::ID_ZOOM_IN);
    ASSERT_TRUE(dialog.zoomed);
    RunEventLoop(600);
    shot = wxImage(SaveWindowPng(&dialog, "mapdlg-zoomed"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The pan buttons are on the screen, left of "+".
    EXPECT_TRUE(dialog.panLeftButton->IsShownOnScreen());
    // A greater x for "+" than for the right pan button shows that the two do not share a place
    // once the pan buttons appear.
    EXPECT_LT(dialog.panRightButton->GetPosition().x, dialog.zoomInButton->GetPosition().x);
    const wxImage buffer = View(dialog);
    // Uses the rectangles measured before zooming, so the check also fails if showing the pan
    // buttons shifts the map view inside the dialog.
    const wxPoint at = view.GetPosition() - whole.GetPosition();
    for (const wxPoint& p : {wxPoint(100, 100), wxPoint(500, 250)})
        EXPECT_EQ(PixelAt(shot, at.x + p.x, at.y + p.y), PixelAt(buffer, p.x, p.y)) << p.x << "," << p.y;
}
