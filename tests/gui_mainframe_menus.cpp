// The main window's command identifiers, menus, recent-file list, help
// topics and update-UI enable rules.
#include "MainFrameFixture.h"

#include "AboutDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>

namespace
{
// One expected menu item. For a separator only the kind is compared and the other members are
// ignored.
struct MenuRow
{
    // wxID_ANY leaves the identifier unchecked, as for the "Recent Files" submenu.
    long id;
    const char* label; // with the accelerator after a tab
    const char* help;
    wxItemKind kind;
};

// A failed ASSERT returns from this function only; the calling test goes on to its next menu. Such
// a macro also needs a function that returns void.
void ExpectMenu(wxMenu* menu, const std::vector<MenuRow>& rows)
{
    ASSERT_NE(menu, nullptr);
    const wxMenuItemList& items = menu->GetMenuItems();
    // The rows are read by a running index below, so the two lengths must agree first.
    ASSERT_EQ(items.size(), rows.size());
    size_t index = 0;
    for (wxMenuItem* item : items)
    {
        // The index is raised here, before it is printed, so a failure message counts items from
        // 1.
        const MenuRow& row = rows[index++];
        EXPECT_EQ(item->GetKind(), row.kind) << index;
        if (row.kind == wxITEM_SEPARATOR)
            continue;
        if (row.id != wxID_ANY)
        {
            EXPECT_EQ(item->GetId(), row.id) << row.label;
        }
        // The label is compared with its ampersand and its accelerator after the tab, so a changed
        // shortcut fails here too.
        EXPECT_EQ(item->GetItemLabel(), row.label);
        // The toolkit gives stock items its own help text when none is given.
        const wxString help = *row.help == 0 && wxIsStockID(item->GetId()) ? wxGetStockHelpString(item->GetId())
                                                                           : wxString(row.help);
        EXPECT_EQ(item->GetHelp(), help) << row.label;
    }
}

// Shared by all the tables, since nothing but the kind of a separator is compared.
const MenuRow Separator{wxID_SEPARATOR, "", "", wxITEM_SEPARATOR};
} // namespace

TEST(MainFrameIds, IdentifiersAreTakenInOrder)
{
    // The list follows the order in which the identifiers are taken. A new one has to be put in at
    // the same place here, or the comparison of neighbours finds a gap.
    const long ids[] = {
        MainFrame::ID_STATUSBAR,          MainFrame::ID_LOAD_TLE,          MainFrame::ID_SAVE_TLE,
        MainFrame::ID_CLEAR_TLE,          MainFrame::ID_SAVE_IMAGE,        MainFrame::ID_SAVE_AZEL_LIST,
        MainFrame::ID_CLEAR_RECENT,       MainFrame::ID_ITU_ALTITUDE,      MainFrame::ID_MAJOR_CITY,
        MainFrame::ID_USER_SITE,          MainFrame::ID_AMG_ENTRY,         MainFrame::ID_DOWNLOAD_TLE,
        MainFrame::ID_SORT_TLE,           MainFrame::ID_STANDARD_PLOT,     MainFrame::ID_FULL_SKY_PLOT,
        MainFrame::ID_DEFAULT_AXES,       MainFrame::ID_SAVE_PREFS,        MainFrame::ID_LOAD_PREFS,
        MainFrame::ID_DEFAULT_FONTS,      MainFrame::ID_DEFAULT_COLOURS,   MainFrame::ID_DISPLAY_OPTIONS,
        MainFrame::ID_TRACK_SETTINGS,     MainFrame::ID_LICENCE,           MainFrame::ID_CHECK_UPDATES,
        MainFrame::ID_SITE_CHANGED,       MainFrame::ID_RADIO_NORTH,       MainFrame::ID_RADIO_SOUTH,
        MainFrame::ID_RADIO_EAST,         MainFrame::ID_RADIO_WEST,        MainFrame::ID_RADIO_HORIZON_PLOT,
        MainFrame::ID_RADIO_ZENITH_PLOT,  MainFrame::ID_CHECK_SHOW_HORIZON, MainFrame::ID_CHECK_ANTENNA_LIMITS,
        MainFrame::ID_CHECK_TIME_LABELS,  MainFrame::ID_CHECK_HORIZON_LABELS, MainFrame::ID_MAP_BUTTON,
        MainFrame::ID_SYSMENU_BASE};
    // Starts at 1, because each identifier is compared with the one before it.
    for (size_t i = 1; i < sizeof(ids) / sizeof(ids[0]); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1) << i;
    // Windows uses the low four bits of a system menu command itself, so the identifier of an
    // added item must have them zero, which makes it a multiple of 16.
    EXPECT_EQ(MainFrame::ID_SYSMENU_ABOUT % 16, 0);
    // Strictly above the base and at most 16 beyond it: together with the line before, this leaves
    // exactly one possible value, the next multiple of 16.
    EXPECT_GT(MainFrame::ID_SYSMENU_ABOUT, MainFrame::ID_SYSMENU_BASE);
    EXPECT_LE(MainFrame::ID_SYSMENU_ABOUT, MainFrame::ID_SYSMENU_BASE + 16);
    // No identifier taken later can be the About item's.
    EXPECT_GT(wxNewId(), MainFrame::ID_SYSMENU_ABOUT);
}

TEST(MainFrameIds, SysMenuAboutIsTheNextMultipleOfSixteen)
{
    // 146 is 9 times 16 plus 2, so the next multiple is 160. A base that is itself a multiple is
    // not returned: 144 also gives 160, and 160 gives 176.
    EXPECT_EQ(MainFrame::SysMenuAboutId(146), 160);
    EXPECT_EQ(MainFrame::SysMenuAboutId(144), 160);
    EXPECT_EQ(MainFrame::SysMenuAboutId(160), 176);
}

TEST_F(MainFrameTest, MenuBarHoldsTheFourMenus)
{
    MakeFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Tools");
    EXPECT_EQ(bar->GetMenuLabel(2), "&View");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Help");
    // The frame's pointers must be the menus in the bar, since other code and tests reach items
    // through them.
    EXPECT_EQ(bar->GetMenu(0), frame->fileMenu);
    EXPECT_EQ(bar->GetMenu(1), frame->toolsMenu);
    EXPECT_EQ(bar->GetMenu(2), frame->viewMenu);

    // Counted from 0, "Recent Files" is at position 7, which is the number the recent-file tests
    // use to find it. An item added above it moves it and breaks them.
    ExpectMenu(frame->fileMenu,
               {{MainFrame::ID_LOAD_TLE, "&Load TLE Orbit Data\tCtrl+L", "Load Satellite TLE from a file", wxITEM_NORMAL},
                {MainFrame::ID_SAVE_TLE, "&Save TLE Data\tCtrl+S", "Save the current TLE to file", wxITEM_NORMAL},
                {MainFrame::ID_CLEAR_TLE, "&Clear TLE Data\tCtrl+C", "Clear the current TLE data", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_SAVE_IMAGE, "Save Image", "Save the AzEl plot to an Image File", wxITEM_NORMAL},
                {MainFrame::ID_SAVE_AZEL_LIST, "Save AzEl List", "Save the AzEl data to a List File", wxITEM_NORMAL},
                Separator,
                {wxID_ANY, "&Recent Files", "", wxITEM_NORMAL},
                {MainFrame::ID_CLEAR_RECENT, "&Clear Recent History", "Delete list of recent files", wxITEM_NORMAL},
                Separator,
                {wxID_EXIT, "E&xit\tAlt+F4", "", wxITEM_NORMAL}});
    ExpectMenu(frame->toolsMenu,
               {{MainFrame::ID_ITU_ALTITUDE, "ITU Altitude Estimate", "ITU Altitude Estimate", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_MAJOR_CITY, "Major City Selection", "Major City Selection", wxITEM_NORMAL},
                {MainFrame::ID_USER_SITE, "User Site Selection", "User Site Selection", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_AMG_ENTRY, "Enter AMG Coordinates", "Enter AMG Coordinates", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_DOWNLOAD_TLE, "Download TLE File", "Open Celestrak web site in browser", wxITEM_NORMAL},
                {MainFrame::ID_SORT_TLE, "Sort TLE File...", "Sort a TLE file", wxITEM_NORMAL}});
    // The two plot items are radio items next to each other, so the toolkit treats them as one
    // group, which the separator after them ends.
    ExpectMenu(frame->viewMenu,
               {{MainFrame::ID_STANDARD_PLOT, "Standard Plot", "Display Standard Az/El GEO Arc", wxITEM_RADIO},
                {MainFrame::ID_FULL_SKY_PLOT, "Full Sky Plot", "Display Fish-eye View Full Sky GEO Arc", wxITEM_RADIO},
                Separator,
                {MainFrame::ID_DEFAULT_AXES, "Default Axis Scale", "Reset Axis Scales to Default", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_SAVE_PREFS, "Save Preferences", "Save User Colour and Font Preferences", wxITEM_NORMAL},
                {MainFrame::ID_LOAD_PREFS, "Load Preferences", "Load User Colour and Font Preferences", wxITEM_NORMAL},
                {MainFrame::ID_DEFAULT_FONTS, "Default Fonts", "Reset to Default Fonts", wxITEM_NORMAL},
                {MainFrame::ID_DEFAULT_COLOURS, "Default Colours", "Reset to Default Colours", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_TRACK_SETTINGS, "&Orbit Track Settings...", "Edit settings for satellite TLE orbit track",
                 wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_DISPLAY_OPTIONS, "Display Options...", "Show User Options Settings", wxITEM_NORMAL}});
    // The Help menu is taken by its place in the bar. The About item gives no help text and has a
    // stock identifier, so the toolkit's own text is expected for it.
    ExpectMenu(bar->GetMenu(3),
               {{wxID_HELP, "&View Help\tCtrl+F1", "Open help file", wxITEM_NORMAL},
                Separator,
                {MainFrame::ID_LICENCE, "&Licence", "View software licence information", wxITEM_NORMAL},
                {MainFrame::ID_CHECK_UPDATES, "&Check for Updates...", "Check online for program updates", wxITEM_NORMAL},
                Separator,
                {wxID_ABOUT, "&About Zenvora...", "", wxITEM_NORMAL}});
}

TEST_F(MainFrameTest, FullSkyPlotUnticksStandardPlot)
{
    MakeFrame();
    // Ticked explicitly, so the next line has a tick to remove whichever view the window opened
    // with.
    frame->viewMenu->Check(MainFrame::ID_STANDARD_PLOT, true);
    frame->viewMenu->Check(MainFrame::ID_FULL_SKY_PLOT, true);
    EXPECT_FALSE(frame->viewMenu->IsChecked(MainFrame::ID_STANDARD_PLOT));
    // The view is changed in the plot alone; UpdateViewControls then has to bring both the menu
    // tick and the radio button of the panel into line with it.
    frame->plot.zenithView = false;
    frame->UpdateViewControls(true);
    EXPECT_TRUE(frame->viewMenu->IsChecked(MainFrame::ID_STANDARD_PLOT));
    EXPECT_TRUE(frame->radioHorizonPlot->GetValue());
    // No step here chooses a hemisphere, so these two are the directions of the site a new window
    // starts with.
    EXPECT_TRUE(frame->radioSouth->GetValue());
    EXPECT_TRUE(frame->radioEast->GetValue());
}

TEST_F(MainFrameTest, SiteLabelCarriesTheLocationName)
{
    MakeFrame();
    // This name has 39 characters and the caption shows the first 22, which cuts "Hill" to "Hil".
    // The parentheses are added around the cut name.
    frame->site.locationName = "Sydney Observatory Hill Weather Station";
    frame->UpdateSiteLabel();
    EXPECT_EQ(frame->stationSizer->GetStaticBox()->GetLabel(),
              "Earth Station Coordinates: (Sydney Observatory Hil)");
    // An empty name leaves the plain caption, with no empty parentheses behind it.
    frame->site.locationName.clear();
    frame->UpdateSiteLabel();
    EXPECT_EQ(frame->stationSizer->GetStaticBox()->GetLabel(), "Earth Station Coordinates:");
}

TEST_F(MainFrameTest, RecentFilesAreLoadedFromTheConfiguration)
{
    // file1 is the newest entry, so it must come out at index 0.
    WriteConfig("[Recent]\nfile1=/data/one.txt\nfile2=/data/two.txt\nfile3=/data/three.txt\n");
    MakeFrame();
    ASSERT_TRUE(frame->fileHistory);
    ASSERT_EQ(frame->fileHistory->GetCount(), 3u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), "/data/one.txt");
    // An entry's command is this base plus its index, which is how the tests here choose one: the
    // third file is wxID_FILE1 + 2.
    EXPECT_EQ(frame->fileHistory->GetBaseId(), wxID_FILE1);
    EXPECT_EQ(frame->fileHistory->GetMaxFiles(), 9u);
    // The submenu is checked as well as the list, because an entry that is not in the menu could
    // not be chosen.
    wxMenuItem* recent = frame->fileMenu->FindItemByPosition(7);
    ASSERT_TRUE(recent->IsSubMenu());
    EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 3u);
    EXPECT_NE(recent->GetSubMenu()->FindItem(wxID_FILE1 + 2), nullptr);
}

TEST_F(MainFrameTest, TheTenthFilePushesTheOldestOut)
{
    MakeFrame();
    const wxString folder = testenv::MakeTempDir("recent");
    // Each file is put in front of the earlier ones. With room for nine, the tenth drops f1, and
    // index n then holds file 10 - n: f10 at 0 and f2 at 8.
    for (int i = 1; i <= 10; ++i)
        frame->fileHistory->AddFileToHistory(folder + wxString::Format("/f%i.txt", i));
    ASSERT_EQ(frame->fileHistory->GetCount(), 9u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), folder + "/f10.txt");
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(8), folder + "/f2.txt");
}

TEST_F(MainFrameTest, AMissingRecentFileIsReportedAndRemoved)
{
    WriteConfig("[Recent]\nfile1=/nowhere/one.txt\nfile2=/nowhere/two.txt\nfile3=/nowhere/three.txt\n");
    MakeFrame();
    // Set by hand, with no element set read, only to see the command clear it.
    frame->tleLoaded = true;
    // Index 2 is the last of the three entries, so removing it leaves the other two at their
    // places.
    Command(wxID_FILE1 + 2);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n/nowhere/three.txt"))
        << RecordingLog::Get().Dump();
    ASSERT_EQ(frame->fileHistory->GetCount(), 2u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(1), "/nowhere/two.txt");
    // The satellite is dropped first, whatever follows.
    EXPECT_FALSE(frame->tleLoaded);

    // An entry beyond the list changes nothing.
    RecordingLog::Get().Clear();
    // Two entries are left, so index 5 has no file. The log was emptied just before, so an old
    // message cannot be taken for a new one.
    Command(wxID_FILE1 + 5);
    EXPECT_EQ(frame->fileHistory->GetCount(), 2u);
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "File not found"));
}

// A recent file whose path runs to 10,000 characters: the message shows it
// cut to its first and last 500 around an ellipsis, and the box can be laid
// out.
TEST_F(MainFrameTest, AMissingRecentFileWithALongPathIsNamedCut)
{
    // A slash at every hundredth character, the first included, gives an absolute path of 100
    // names with 99 letters each. The letters vary, so a cut at the wrong place changes the text.
    wxString path;
    for (int i = 0; i < 10000; ++i)
        path += i % 100 == 0 ? wxUniChar('/') : wxUniChar('a' + i % 26);
    MakeFrame();
    frame->fileHistory->AddFileToHistory(path);
    // The history keeps the path whole; the cut applies to the message alone.
    ASSERT_EQ(frame->fileHistory->GetHistoryFile(0), path);
    RecordingLog::Get().Clear();
    Command(wxID_FILE1);
    // Exactly one record, so the long path is not logged a second time in full.
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    // The path appears as 500 + 1 + 500 = 1,001 characters. The last 500 begin at character 9,500,
    // which is a slash.
    EXPECT_EQ(RecordingLog::Get().Records()[0].text,
              "Error - File not found:\n" + path.Left(500) + wxUniChar(0x2026) + path.Right(500));
    EXPECT_EQ(frame->fileHistory->GetCount(), 0u);
}

TEST_F(MainFrameTest, ClearRecentHistoryEmptiesTheList)
{
    WriteConfig("[Recent]\nfile1=/data/one.txt\nfile2=/data/two.txt\n");
    MakeFrame();
    Command(MainFrame::ID_CLEAR_RECENT);
    EXPECT_EQ(frame->fileHistory->GetCount(), 0u);
    // The submenu has to be emptied with the list; an entry left there would still send its
    // command.
    EXPECT_EQ(frame->fileMenu->FindItemByPosition(7)->GetSubMenu()->GetMenuItemCount(), 0u);
}

TEST_F(MainFrameTest, CloseSavesTheRecentFilesAndWindowState)
{
    MakeFrame();
    // b is added first and a second, so a is the newer one and must be written as file1.
    frame->fileHistory->AddFileToHistory("/data/b.txt");
    frame->fileHistory->AddFileToHistory("/data/a.txt");
    frame->SetSize(1300, 900);
    // Close saves the state and then destroys the frame. The toolkit deletes a top-level window
    // later, from its event handling, so the pointer is dropped at once and the events are run
    // before the file is read.
    frame->Close(true);
    frame = nullptr;
    testenv::PumpEvents();
    const std::string text = ReadConfig();
    // The whole file is printed on failure, since a find that fails does not show what was written
    // instead.
    EXPECT_NE(text.find("file1=/data/a.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("file2=/data/b.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("LAST_X=1300"), std::string::npos) << text;
    EXPECT_NE(text.find("LAST_Y=900"), std::string::npos) << text;
    EXPECT_NE(text.find("MAX=0"), std::string::npos) << text;
    EXPECT_NE(text.find("LAST_PATH="), std::string::npos) << text;

    // The next start opens at that size and lists the files again.
    MakeFrame();
    // Reading back the file just written proves that both directions agree, which the text checks
    // above cannot show.
    EXPECT_EQ(frame->GetSize(), wxSize(1300, 900));
    ASSERT_EQ(frame->fileHistory->GetCount(), 2u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), "/data/a.txt");
}

TEST_F(MainFrameTest, HelpCommandsOpenTheirTopics)
{
    MakeFrame();
    Command(wxID_HELP);
    Command(MainFrame::ID_LICENCE);
    // wxID_HELP_CONTEXT takes its topic from this member, while the two commands before it have
    // fixed topics. Topic 0 is valid and must not be taken for "none".
    frame->helpTopic = 0;
    Command(wxID_HELP_CONTEXT);
    for (int topic : {4, 5, 12, 13, 14, 15, 16})
    {
        frame->helpTopic = topic;
        Command(wxID_HELP_CONTEXT);
    }
    // The display options dialog: its page value + 6.
    frame->helpTopic = -1;
    // With helpTopic at -1 the topic comes from the value sent with the command, not from the
    // member.
    Command(wxID_HELP_CONTEXT, MainFrame::DisplayOptionsHelpValue(2));
    Command(wxID_HELP_CONTEXT, MainFrame::DisplayOptionsHelpValue(0));
    Command(wxID_HELP_CONTEXT, MainFrame::DisplayOptionsHelpValue(4));
    // In the order of the commands: 1 for Help, 2 for Licence, then 0 and the seven topics of the
    // loop as they are. The last three are the arguments of DisplayOptionsHelpValue plus 7: 2
    // gives 9, 0 gives 7 and 4 gives 11.
    EXPECT_EQ(help.shown, (std::vector<int>{1, 2, 0, 4, 5, 12, 13, 14, 15, 16, 9, 7, 11}));
    // The topic is not reset by the help command.
    EXPECT_EQ(frame->helpTopic, -1);
}

TEST_F(MainFrameTest, UnknownHelpTopicsAreReported)
{
    MakeFrame();
    // 17 is one past the highest topic used and -2 one below -1, which is not an error but means
    // that the command brings the topic.
    for (int topic : {17, -2})
    {
        frame->helpTopic = topic;
        Command(wxID_HELP_CONTEXT);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, wxString::Format("Unknown Help Topic %i.", topic)))
            << RecordingLog::Get().Dump();
    }
    // An unknown topic is only reported; no help page is opened in its place.
    EXPECT_TRUE(help.shown.empty());
}

TEST_F(MainFrameTest, F1PostsTheHelpContextCommand)
{
    MakeFrame();
    frame->helpTopic = 13;
    // The event is built by hand and given to the frame's handler directly, so the test does not
    // depend on which window has the keyboard focus.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(key);
    // The key handler posts the command instead of running it, so the help is shown only once the
    // queue has been handled.
    testenv::PumpEvents();
    EXPECT_EQ(help.shown, std::vector<int>{13});

    // Other keys pass.
    wxKeyEvent other(wxEVT_CHAR_HOOK);
    other.m_keyCode = 'A';
    frame->GetEventHandler()->ProcessEvent(other);
    // The queue is run here too; otherwise a command posted by mistake would still be waiting and
    // the count would look right.
    testenv::PumpEvents();
    EXPECT_EQ(help.shown.size(), 1u);
}

TEST_F(MainFrameTest, MenuItemsFollowTheLoadedData)
{
    MakeFrame();
    // The identifiers are long while IsEnabled takes an int, hence the cast.
    auto enabled = [this](long id) { return frame->GetMenuBar()->IsEnabled(static_cast<int>(id)); };
    // Called directly, because the items change state only when the menus are updated, not when
    // the data change.
    frame->DoMenuUpdates();
    // Three states are passed through: nothing loaded, a set without a visible track, and a set
    // with track points. In the first, commands that need a satellite are off, and those that
    // load, sort or set preferences stay on.
    for (long id : {MainFrame::ID_SAVE_TLE, MainFrame::ID_CLEAR_TLE, MainFrame::ID_TRACK_SETTINGS,
                    MainFrame::ID_SAVE_IMAGE, MainFrame::ID_SAVE_AZEL_LIST})
        EXPECT_FALSE(enabled(id)) << id;
    for (long id : {MainFrame::ID_LOAD_TLE, MainFrame::ID_DOWNLOAD_TLE, MainFrame::ID_SORT_TLE,
                    MainFrame::ID_SAVE_PREFS, MainFrame::ID_LOAD_PREFS, MainFrame::ID_DISPLAY_OPTIONS,
                    MainFrame::ID_CLEAR_RECENT, MainFrame::ID_LICENCE, MainFrame::ID_CHECK_UPDATES})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(enabled(wxID_EXIT));
    EXPECT_TRUE(enabled(wxID_HELP));
    EXPECT_TRUE(enabled(wxID_ABOUT));

    // An element set whose pass stays below the horizon.
    frame->tleLoaded = true;
    frame->DoMenuUpdates();
    for (long id : {MainFrame::ID_SAVE_TLE, MainFrame::ID_CLEAR_TLE, MainFrame::ID_TRACK_SETTINGS})
        EXPECT_TRUE(enabled(id)) << id;
    // A loaded set is not enough for these two: without points in the track there is nothing to
    // draw or list.
    EXPECT_FALSE(enabled(MainFrame::ID_SAVE_IMAGE));
    EXPECT_FALSE(enabled(MainFrame::ID_SAVE_AZEL_LIST));

    frame->track.hasPoints = true;
    frame->DoMenuUpdates();
    EXPECT_TRUE(enabled(MainFrame::ID_SAVE_IMAGE));
    EXPECT_TRUE(enabled(MainFrame::ID_SAVE_AZEL_LIST));
}

TEST_F(MainFrameTest, DisplayCheckBoxesFollowTheData)
{
    MakeFrame();
    // Sends the update-UI events to the frame and its children at once; the boxes keep their old
    // state until this happens.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame->checkShowHorizon->IsEnabled());
    EXPECT_FALSE(frame->checkHorizonLabels->IsEnabled());
    EXPECT_FALSE(frame->checkAntennaLimits->IsEnabled());
    EXPECT_FALSE(frame->checkTimeLabels->IsEnabled());
    // The plot type and the hemisphere can be chosen with no data loaded.
    EXPECT_TRUE(frame->radioZenithPlot->IsEnabled());
    EXPECT_TRUE(frame->radioNorth->IsEnabled());

    // Two flags are set and two boxes come on. "Show Horizon" stays off, so it depends on neither
    // of them.
    frame->plot.antennaLimits = true;
    frame->track.hasPoints = true;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(frame->checkAntennaLimits->IsEnabled());
    EXPECT_TRUE(frame->checkTimeLabels->IsEnabled());
    EXPECT_FALSE(frame->checkShowHorizon->IsEnabled());
}

TEST_F(MainFrameTest, StatusBarShowsTheSatelliteAndItsFile)
{
    MakeFrame();
    // The name and the file are filled in but the set is not marked as loaded, so both fields must
    // stay empty: tleLoaded decides, not whether there is text.
    frame->tle.name = "ISS (ZARYA)";
    frame->tleFileName = "/data/tle/stations.txt";
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(frame->statusBar->GetStatusText(1), "");
    EXPECT_EQ(frame->statusBar->GetStatusText(2), "");
    frame->tleLoaded = true;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(frame->statusBar->GetStatusText(1), "ISS (ZARYA)");
    // Only the file name is shown; the folder is left out to fit the field.
    EXPECT_EQ(frame->statusBar->GetStatusText(2), "stations.txt");
    const wxSize buffer = frame->PlotBufferSize();
    EXPECT_EQ(frame->statusBar->GetStatusText(3),
              wxString::Format("(%i,%i)", buffer.GetWidth(), buffer.GetHeight()));
}

TEST(MainFrameUpdate, VersionComparison)
{
    using Verdict = MainFrame::UpdateVerdict;
    struct Case
    {
        // False means that no version was found, and the text is then not considered: "2.0" would
        // otherwise be newer than "1.0".
        bool found;
        const char* latest;
        Verdict expected;
    };
    // Versions are compared as numbers: "1.00" equals "1.0", and an older "0.9" counts as up to
    // date. The whole text must be a number, so "2.0x" is refused for its last character. "nan" is
    // refused as well, though C number parsing accepts it, because it cannot be ordered against
    // another version.
    const Case cases[] = {
        {true, "1.0", Verdict::UpToDate}, {true, "1.00", Verdict::UpToDate}, {true, "1.1", Verdict::Newer},
        {true, "0.9", Verdict::UpToDate}, {true, "beta", Verdict::NoneFound}, {true, "nan", Verdict::NoneFound},
        {true, "2.0x", Verdict::NoneFound}, {false, "2.0", Verdict::NoneFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainFrame::CompareVersions(c.found, c.latest, "1.0"), c.expected) << c.latest;
}

TEST_F(MainFrameTest, BothAboutItemsOpenTheAboutBox)
{
    MakeFrame();
    // The cast gives both identifiers the type long, as the braced list needs one element type.
    for (long id : {static_cast<long>(wxID_ABOUT), MainFrame::ID_SYSMENU_ABOUT})
    {
        // New for each command, and filled by reference from the queued function below. That
        // function has to be queued before the command is sent, because the command returns only
        // after the box is closed.
        std::vector<wxString> seen;
        // Closes the box from inside its modal loop and notes what it was.
        wxTheApp->CallAfter([&seen, this] {
            for (wxWindow* window : wxTopLevelWindows)
            {
                // dynamic_cast: the toolkit's wxDynamicCast downcasts with
                // static_cast before it checks the class.
                if (auto* about = dynamic_cast<AboutDialog*>(window))
                {
                    // Two entries for each box found, so a second About box would make the list
                    // longer than expected and fail the comparison.
                    seen.push_back(about->GetParent() == frame ? "parent" : "other");
                    // The pointer is tested first, so a missing button is noted as a text and not
                    // dereferenced.
                    seen.push_back(about->okButton && about->okButton->IsShown() ? "ok" : "no ok");
                    // Ends the modal loop; without it Command would not return and the test would
                    // hang.
                    about->EndModal(wxID_OK);
                }
            }
        });
        Command(id);
        // If the command opened no box, nothing is noted and the list does not match.
        EXPECT_EQ(seen, (std::vector<wxString>{"parent", "ok"})) << id;
    }
}
