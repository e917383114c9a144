// The main window's command identifiers, menus, recent-file list and event
// table. The identifiers are defined before the event table in this one file,
// so that they are taken before the table's entries are built.
#include "MainFrame.h"

#include "AppConfig.h"
#include "AppServices.h"

#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

// Gives the window's commands their identifiers, ties them to their handlers and builds the menu
// bar that sends them. Identifiers are taken one after another at program start, and the event
// table uses some of them as the ends of ranges, so their order here decides which handlers they
// reach. BuildMenuBar calls one builder for each menu, and these use the same identifiers, along
// with stock ones such as wxID_EXIT. The File menu's builder also creates the recent-file history
// and fills it from the configuration.
const long MainFrame::ID_STATUSBAR = wxNewId();
// Opens the range that OnUpdateMenus serves, which runs to ID_CHECK_UPDATES. As wxNewId counts
// upwards, an identifier defined between these two falls into the range without a table entry of
// its own, and one defined elsewhere stays out of it.
const long MainFrame::ID_LOAD_TLE = wxNewId();
const long MainFrame::ID_SAVE_TLE = wxNewId();
const long MainFrame::ID_CLEAR_TLE = wxNewId();
const long MainFrame::ID_SAVE_IMAGE = wxNewId();
const long MainFrame::ID_SAVE_AZEL_LIST = wxNewId();
const long MainFrame::ID_CLEAR_RECENT = wxNewId();
const long MainFrame::ID_ITU_ALTITUDE = wxNewId();
const long MainFrame::ID_MAJOR_CITY = wxNewId();
const long MainFrame::ID_USER_SITE = wxNewId();
const long MainFrame::ID_AMG_ENTRY = wxNewId();
const long MainFrame::ID_DOWNLOAD_TLE = wxNewId();
const long MainFrame::ID_SORT_TLE = wxNewId();
const long MainFrame::ID_STANDARD_PLOT = wxNewId();
const long MainFrame::ID_FULL_SKY_PLOT = wxNewId();
const long MainFrame::ID_DEFAULT_AXES = wxNewId();
const long MainFrame::ID_SAVE_PREFS = wxNewId();
const long MainFrame::ID_LOAD_PREFS = wxNewId();
const long MainFrame::ID_DEFAULT_FONTS = wxNewId();
const long MainFrame::ID_DEFAULT_COLOURS = wxNewId();
const long MainFrame::ID_DISPLAY_OPTIONS = wxNewId();
const long MainFrame::ID_TRACK_SETTINGS = wxNewId();
const long MainFrame::ID_LICENCE = wxNewId();
const long MainFrame::ID_CHECK_UPDATES = wxNewId();
// Lies between the menu range and the control range, so neither of their update handlers is called
// for it.
const long MainFrame::ID_SITE_CHANGED = wxNewId();
// Starts two ranges at once: the six radio buttons up to ID_RADIO_ZENITH_PLOT, whose clicks go to
// OnRadioButton, and the wider one up to ID_CHECK_HORIZON_LABELS, served by OnUpdateControls. A
// new radio button must be added between the first two ends to be heard.
const long MainFrame::ID_RADIO_NORTH = wxNewId();
const long MainFrame::ID_RADIO_SOUTH = wxNewId();
const long MainFrame::ID_RADIO_EAST = wxNewId();
const long MainFrame::ID_RADIO_WEST = wxNewId();
const long MainFrame::ID_RADIO_HORIZON_PLOT = wxNewId();
const long MainFrame::ID_RADIO_ZENITH_PLOT = wxNewId();
// The four check boxes from here to ID_CHECK_HORIZON_LABELS share OnControlChange and must stay
// next to each other.
const long MainFrame::ID_CHECK_SHOW_HORIZON = wxNewId();
const long MainFrame::ID_CHECK_ANTENNA_LIMITS = wxNewId();
const long MainFrame::ID_CHECK_TIME_LABELS = wxNewId();
const long MainFrame::ID_CHECK_HORIZON_LABELS = wxNewId();
// Stands after the control range and has a button entry of its own in the table.
const long MainFrame::ID_MAP_BUTTON = wxNewId();
const long MainFrame::ID_SYSMENU_BASE = wxNewId();
// Registered, so that no identifier taken later can equal it.
const long MainFrame::ID_SYSMENU_ABOUT = [] {
    // Worked out from ID_SYSMENU_BASE, so it has to be defined after it: constants in one file are
    // set from top to bottom, and the base would still read as 0 if this came first.
    const long id = MainFrame::SysMenuAboutId(MainFrame::ID_SYSMENU_BASE);
    wxRegisterId(static_cast<wxWindowID>(id));
    return id;
}();

// A bare name without a folder; OnMajorCity has FindDataFile turn it into a path.
const wxString MainFrame::MajorCitiesFileName = "majorcities.txt";

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(wxID_REFRESH, MainFrame::OnRefresh)
    EVT_SIZE(MainFrame::OnSize)
    EVT_MENU(ID_LOAD_TLE, MainFrame::OnLoadTLE)
    EVT_MENU(ID_SAVE_TLE, MainFrame::OnSaveTLE)
    EVT_MENU(ID_CLEAR_TLE, MainFrame::OnClearTLE)
    EVT_MENU(ID_SAVE_IMAGE, MainFrame::OnSaveImage)
    EVT_MENU(ID_SAVE_AZEL_LIST, MainFrame::OnSaveAzElList)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MainFrame::OnRecentFile)
    EVT_MENU(ID_CLEAR_RECENT, MainFrame::OnClearRecent)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(ID_ITU_ALTITUDE, MainFrame::OnITUAltitude)
    EVT_MENU(ID_MAJOR_CITY, MainFrame::OnMajorCity)
    EVT_MENU(ID_USER_SITE, MainFrame::OnUserSite)
    EVT_MENU(ID_AMG_ENTRY, MainFrame::OnAMGEntry)
    EVT_MENU(ID_DOWNLOAD_TLE, MainFrame::OnDownloadTLE)
    EVT_MENU(ID_SORT_TLE, MainFrame::OnSortTLE)
    EVT_MENU(ID_STANDARD_PLOT, MainFrame::OnStandardPlot)
    EVT_MENU(ID_FULL_SKY_PLOT, MainFrame::OnFullSkyPlot)
    EVT_MENU(ID_DEFAULT_AXES, MainFrame::OnDefaultAxes)
    EVT_MENU(ID_SAVE_PREFS, MainFrame::OnSavePrefs)
    EVT_MENU(ID_LOAD_PREFS, MainFrame::OnLoadFonts)
    EVT_MENU(ID_DEFAULT_FONTS, MainFrame::OnDefFonts)
    EVT_MENU(ID_DEFAULT_COLOURS, MainFrame::OnDefColours)
    EVT_MENU(ID_TRACK_SETTINGS, MainFrame::OnTrackSettings)
    EVT_MENU(ID_DISPLAY_OPTIONS, MainFrame::OnViewOptions)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_SYSMENU_ABOUT, MainFrame::OnAbout)
    EVT_MENU(wxID_HELP, MainFrame::OnHelp)
    EVT_MENU(wxID_HELP_CONTEXT, MainFrame::OnHelpContext)
    EVT_MENU(ID_LICENCE, MainFrame::OnLicence)
    EVT_MENU(ID_CHECK_UPDATES, MainFrame::OnCheckUpdate)
    EVT_BUTTON(ID_SITE_CHANGED, MainFrame::OnSiteChanged)
    EVT_BUTTON(ID_MAP_BUTTON, MainFrame::OnWorldMap)
    EVT_COMMAND_RANGE(ID_RADIO_NORTH, ID_RADIO_ZENITH_PLOT, wxEVT_RADIOBUTTON, MainFrame::OnRadioButton)
    EVT_COMMAND_RANGE(ID_CHECK_SHOW_HORIZON, ID_CHECK_HORIZON_LABELS, wxEVT_CHECKBOX, MainFrame::OnControlChange)
    EVT_UPDATE_UI(ID_STATUSBAR, MainFrame::OnUpdateStatusBar)
    EVT_UPDATE_UI_RANGE(ID_LOAD_TLE, ID_CHECK_UPDATES, MainFrame::OnUpdateMenus)
    EVT_UPDATE_UI_RANGE(ID_RADIO_NORTH, ID_CHECK_HORIZON_LABELS, MainFrame::OnUpdateControls)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_CHAR_HOOK(MainFrame::OnCharHook)
    EVT_SHOW(MainFrame::OnShow)
    EVT_CHILD_FOCUS(MainFrame::OnChildFocus)
wxEND_EVENT_TABLE()
// clang-format on

wxMenuBar* MainFrame::BuildMenuBar()
{
    wxMenuBar* bar = new wxMenuBar();
    // These three menus are also kept in members for later use, the Help menu is not. Once
    // appended, all four belong to the bar, so the members must not be deleted and are good only
    // as long as the bar lives.
    fileMenu = BuildFileMenu();
    toolsMenu = BuildToolsMenu();
    viewMenu = BuildViewMenu();
    bar->Append(fileMenu, _("&File"));
    bar->Append(toolsMenu, _("&Tools"));
    bar->Append(viewMenu, _("&View"));
    bar->Append(BuildHelpMenu(), _("&Help"));
    return bar;
}

wxMenu* MainFrame::BuildFileMenu()
{
    wxMenu* menu = new wxMenu();
    // The text after the tab is the shortcut, which wxWidgets makes work by itself; the last
    // argument is the help line for the status bar.
    menu->Append(ID_LOAD_TLE, _("&Load TLE Orbit Data\tCtrl+L"), _("Load Satellite TLE from a file"));
    menu->Append(ID_SAVE_TLE, _("&Save TLE Data\tCtrl+S"), _("Save the current TLE to file"));
    menu->Append(ID_CLEAR_TLE, _("&Clear TLE Data\tCtrl+C"), _("Clear the current TLE data"));
    menu->AppendSeparator();
    menu->Append(ID_SAVE_IMAGE, _("Save Image"), _("Save the AzEl plot to an Image File"));
    menu->Append(ID_SAVE_AZEL_LIST, _("Save AzEl List"), _("Save the AzEl data to a List File"));
    menu->AppendSeparator();

    wxMenu* recent = new wxMenu();
    // Nine entries counted from wxID_FILE1 end at wxID_FILE9, just the range the event table sends
    // to OnRecentFile. A longer list would need a wider range there as well.
    fileHistory = std::make_unique<wxFileHistory>(9, wxID_FILE1);
    // If no configuration can be opened, the history stays empty and the menu is built all the
    // same.
    if (std::unique_ptr<AppConfig> config = AppConfig::Open())
    {
        // Load reads from the configuration's current path, so the path has to be set first.
        config->SetPath("/Recent");
        fileHistory->Load(*config);
    }
    // The menu is attached only after Load, because Load adds its files to the menus already in
    // use. Attached earlier, each file would be listed twice, once by Load and once by the call
    // below. From here on the history keeps this menu up to date as files are added.
    fileHistory->UseMenu(recent);
    fileHistory->AddFilesToMenu(recent);
    // The File menu owns the submenu from now on, while the history holds a plain pointer to it.
    menu->Append(wxID_ANY, "&Recent Files", recent);

    menu->Append(ID_CLEAR_RECENT, _("&Clear Recent History"), _("Delete list of recent files"));
    menu->AppendSeparator();
    menu->Append(wxID_EXIT, _("E&xit\tAlt+F4"));
    return menu;
}

wxMenu* MainFrame::BuildToolsMenu()
{
    wxMenu* menu = new wxMenu();
    menu->Append(ID_ITU_ALTITUDE, _("ITU Altitude Estimate"), _("ITU Altitude Estimate"));
    menu->AppendSeparator();
    menu->Append(ID_MAJOR_CITY, _("Major City Selection"), _("Major City Selection"));
    menu->Append(ID_USER_SITE, _("User Site Selection"), _("User Site Selection"));
    menu->AppendSeparator();
    menu->Append(ID_AMG_ENTRY, _("Enter AMG Coordinates"), _("Enter AMG Coordinates"));
    menu->AppendSeparator();
    menu->Append(ID_DOWNLOAD_TLE, _("Download TLE File"), _("Open Celestrak web site in browser"));
    menu->Append(ID_SORT_TLE, _("Sort TLE File..."), _("Sort a TLE file"));
    return menu;
}

wxMenu* MainFrame::BuildViewMenu()
{
    wxMenu* menu = new wxMenu();
    // Radio items that follow each other form one group, of which one is checked, at first this
    // one. The separator ends the group, so nothing may be put between the two items.
    menu->AppendRadioItem(ID_STANDARD_PLOT, _("Standard Plot"), _("Display Standard Az/El GEO Arc"));
    menu->AppendRadioItem(ID_FULL_SKY_PLOT, _("Full Sky Plot"), _("Display Fish-eye View Full Sky GEO Arc"));
    menu->AppendSeparator();
    menu->Append(ID_DEFAULT_AXES, _("Default Axis Scale"), _("Reset Axis Scales to Default"));
    menu->AppendSeparator();
    menu->Append(ID_SAVE_PREFS, _("Save Preferences"), _("Save User Colour and Font Preferences"));
    menu->Append(ID_LOAD_PREFS, _("Load Preferences"), _("Load User Colour and Font Preferences"));
    menu->Append(ID_DEFAULT_FONTS, _("Default Fonts"), _("Reset to Default Fonts"));
    menu->Append(ID_DEFAULT_COLOURS, _("Default Colours"), _("Reset to Default Colours"));
    menu->AppendSeparator();
    menu->Append(ID_TRACK_SETTINGS, "&Orbit Track Settings...", "Edit settings for satellite TLE orbit track");
    menu->AppendSeparator();
    menu->Append(ID_DISPLAY_OPTIONS, _("Display Options..."), _("Show User Options Settings"));
    return menu;
}

wxMenu* MainFrame::BuildHelpMenu()
{
    wxMenu* menu = new wxMenu();
    // The shortcut is Ctrl+F1 because F1 alone is taken by OnCharHook, which asks for help on the
    // current command instead.
    menu->Append(wxID_HELP, _("&View Help\tCtrl+F1"), _("Open help file"));
    menu->AppendSeparator();
    menu->Append(ID_LICENCE, _("&Licence"), _("View software licence information"));
    menu->Append(ID_CHECK_UPDATES, _("&Check for Updates..."), _("Check online for program updates"));
    menu->AppendSeparator();
    // There is no window menu on this platform: the About item lives here.
    menu->Append(wxID_ABOUT, "&About " + GetAppServices().GetAppName() + "...");
    return menu;
}
