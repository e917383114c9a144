// The program's main window: owner of the program's state (earth station,
// track window, display settings, element set, track, horizon profile,
// topography grid, magnetic model, working folders) and of the control panel,
// canvas, menus and status bar.
//
// The class is split by concern over several source files:
//   MainFrameState.h             the state records: earth station, track window,
//                                display settings
//   MainFrame.cpp                construction, destruction, close, show, size,
//                                recent files and working folders
//   MainFrameMenus.cpp           command identifiers, menus and the event table
//   MainFrameControls.cpp        control panel, status bar and update-UI handlers
//   MainFramePrefs.cpp           fonts, colours and the preferences file
//   MainFrameHelp.cpp            help, notifications, About box, update check
//   MainFrameTrack.cpp           element sets, satellite selection, track
//   MainFrameSite.cpp            earth-station commands
//   MainFramePlaces.cpp          the site from a place list or AMG coordinates
//   MainFrameView.cpp            view commands and the view controls
//   MainFrameOptions.cpp         the display options command
//   MainFrameFile.cpp            file commands
//   MainFramePlot.cpp            plot redraw and background
//   MainFramePlotText.cpp        the information lines both plots share
//   MainFrameHorizonPlot.cpp     the horizon (azimuth/elevation) chart
//   MainFrameZenithPlot.cpp      the zenith (polar) plot
//   MainFrameHorizonProfile.cpp  the horizon profile, in either plot
//   MainFrameLimits.cpp          the antenna's movement limits, in either plot
//   MainFrameTrackDraw.cpp       the track and its time labels, in either plot
#pragma once

#include "AzElTrack.h"
#include "AntennaLimits.h"
#include "AzimuthWindow.h"
#include "HorizonList.h"
#include "ITURTopo.h"
#include "LEOAzElLabels.h"
#include "MagneticDeclination.h"
#include "MainFrameState.h"
#include "Norad.h"
#include "TLEData.h"

#include <wx/frame.h>
#include <wx/intl.h>

#include <memory>

class AppConfig;
struct CitySelection;
struct DisplayOptions;
class PlotPanel;
class SkyView;
class TLEList;
class Notifier;
class wxButton;
class wxCheckBox;
class wxFileHistory;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;

class MainFrame : public wxFrame
{
public:
    // The whole window: CompleteWindow is part of the construction.
    MainFrame();
    // The start-up's window: everything the construction logs or shows is
    // done (the locale, the frame with its status bar, the folders, fonts,
    // colours and saved preferences), but the menus, the control panel, the
    // canvas, the icons and the window's size wait for CompleteWindow,
    // which the start-up calls while its splash is up.
    struct ControlsLater
    {
    };
    explicit MainFrame(ControlsLater);
    ~MainFrame() override;

    // Builds the menus, the control panel and the canvas, fits the window
    // to them and gives it its icons and saved size, sizes the plot fonts
    // to the canvas, loads the sky picture and shows the site in the
    // fields; once (later calls do nothing).
    void CompleteWindow();

    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Command and control identifiers, taken one after the other at start-up;
    // the ranges of the event table rely on this order.
    static const long ID_STATUSBAR;
    static const long ID_LOAD_TLE;
    static const long ID_SAVE_TLE;
    static const long ID_CLEAR_TLE;
    static const long ID_SAVE_IMAGE;
    static const long ID_SAVE_AZEL_LIST;
    static const long ID_CLEAR_RECENT;
    static const long ID_ITU_ALTITUDE;
    static const long ID_MAJOR_CITY;
    static const long ID_USER_SITE;
    static const long ID_AMG_ENTRY;
    static const long ID_DOWNLOAD_TLE;
    static const long ID_SORT_TLE;
    static const long ID_STANDARD_PLOT;
    static const long ID_FULL_SKY_PLOT;
    static const long ID_DEFAULT_AXES;
    static const long ID_SAVE_PREFS;
    static const long ID_LOAD_PREFS;
    static const long ID_DEFAULT_FONTS;
    static const long ID_DEFAULT_COLOURS;
    static const long ID_DISPLAY_OPTIONS;
    static const long ID_TRACK_SETTINGS;
    static const long ID_LICENCE;
    static const long ID_CHECK_UPDATES;
    static const long ID_SITE_CHANGED;
    static const long ID_RADIO_NORTH;
    static const long ID_RADIO_SOUTH;
    static const long ID_RADIO_EAST;
    static const long ID_RADIO_WEST;
    static const long ID_RADIO_HORIZON_PLOT;
    static const long ID_RADIO_ZENITH_PLOT;
    static const long ID_CHECK_SHOW_HORIZON;
    static const long ID_CHECK_ANTENNA_LIMITS;
    static const long ID_CHECK_TIME_LABELS;
    static const long ID_CHECK_HORIZON_LABELS;
    static const long ID_MAP_BUTTON;
    static const long ID_SYSMENU_BASE;
    static const long ID_SYSMENU_ABOUT;

    // Name of the major-cities list in the data folder.
    static const wxString MajorCitiesFileName;

    // The smallest multiple of 16 above `lastId` (the About item's identifier).
    static long SysMenuAboutId(long lastId) { return (lastId + 16) / 16 * 16; }

    // ---- state (public: the command handlers, plots and dialogs use it) ----
    wxString startupFile; // the input file of the command line

    // Controls (owned by the window tree).
    wxPanel* controlPanel = nullptr;
    wxRadioButton* radioHorizonPlot = nullptr;
    wxRadioButton* radioZenithPlot = nullptr;
    wxStaticText* latLabel = nullptr;
    wxTextCtrl* latDegField = nullptr;
    wxTextCtrl* latMinField = nullptr;
    wxTextCtrl* latSecField = nullptr;
    wxRadioButton* radioNorth = nullptr;
    wxRadioButton* radioSouth = nullptr;
    wxStaticText* lonLabel = nullptr;
    wxTextCtrl* lonDegField = nullptr;
    wxTextCtrl* lonMinField = nullptr;
    wxTextCtrl* lonSecField = nullptr;
    wxRadioButton* radioEast = nullptr;
    wxRadioButton* radioWest = nullptr;
    wxStaticText* altLabel = nullptr;
    wxTextCtrl* altField = nullptr;
    wxButton* mapButton = nullptr;
    wxCheckBox* checkShowHorizon = nullptr;
    wxCheckBox* checkHorizonLabels = nullptr;
    wxCheckBox* checkAntennaLimits = nullptr;
    wxCheckBox* checkTimeLabels = nullptr;
    PlotPanel* plotPanel = nullptr;
    wxStaticBoxSizer* stationSizer = nullptr;

    std::unique_ptr<Notifier> notifier; // closed and dropped by OnClose
    bool closing = false;               // OnClose has begun
    wxStatusBar* statusBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* toolsMenu = nullptr;
    wxMenu* viewMenu = nullptr;
    std::unique_ptr<wxFileHistory> fileHistory;

    int helpTopic = 0; // help context of the dialog now open (0: main window)

    wxString lastPath;  // general working folder
    wxString pointPath; // third working folder (only restored and saved)
    wxString satPath;   // element-set folder

    EarthStation site;
    TrackSettings track;
    PlotSettings plot;

    wxLocale locale;
    wxString modelEpochText;        // the magnetic model's epoch year, for the north-mark legend
    CMagneticDeclination magModel;  // loads the compiled-in coefficients

    // Element-set state.
    TLEData tle;          // the chosen satellite's element set
    Norad norad;          // the parsed element set
    bool tleLoaded = false;
    wxString tleFileName; // file the element set came from

    AzElTrack azElTrack;       // the computed track
    LEOAzElLabels azElLabels;  // labelled times of the track
    HorizonList horizon;       // the horizon profile
    ITURTopo topo;             // the topography grid, loaded at the first show

    // ---- construction (MainFrame.cpp, MainFrameControls.cpp, MainFrameMenus.cpp)
    bool CreateControls();
    void BuildPanel();
    bool windowMade = false;      // CreateControls succeeded
    bool windowCompleted = false; // CompleteWindow has run
    wxMenuBar* BuildMenuBar();
    wxMenu* BuildFileMenu();
    static wxMenu* BuildToolsMenu();
    static wxMenu* BuildViewMenu();
    static wxMenu* BuildHelpMenu();

    // ---- lifecycle (MainFrame.cpp)
    bool LoadPaths();
    // Writes the working folders; a failure is shown (false).
    bool SavePaths();
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // The folders, the window size and the recent files, written at the close.
    void SaveWindowState();
    void OnShow(wxShowEvent& event);
    // While the window is still hidden: has the toolkit work out the style
    // and size of every control, which it would otherwise do when the
    // window is first shown. Nothing on the screen or in the state changes.
    void PrepareFirstShow();
    void OnSize(wxSizeEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnClearRecent(wxCommandEvent& event);
    // Loads the start-up file (once; it is emptied) as a recent file is
    // loaded, and reports it missing when nothing is there; queued by the
    // first showing, after its drawing.
    void LoadStartupFile();
    // Loads an element-set file as a recent file: the sets, the recent-file
    // list, the element-set folder and the choice of the satellite; a file
    // that gives no set is reported.
    void LoadElementFile(const wxString& path);

    // ---- command state (MainFrameControls.cpp)
    void OnUpdateStatusBar(wxUpdateUIEvent& event);
    void OnUpdateMenus(wxUpdateUIEvent& event);
    void OnUpdateControls(wxUpdateUIEvent& event);
    // Width and height of the canvas's back buffer (0, 0 without a canvas).
    wxSize PlotBufferSize() const;

    // ---- preferences (MainFramePrefs.cpp)
    void SetDefaultFonts();
    void SetDefaultColours();
    void ScaleFonts();
    void SavePreferences();
    bool LoadPreferences();
    void OnSavePrefs(wxCommandEvent& event);
    void OnLoadFonts(wxCommandEvent& event);
    void OnDefFonts(wxCommandEvent& event);
    void OnDefColours(wxCommandEvent& event);

    // ---- help, notifications, About box, update check (MainFrameHelp.cpp)
    void OnHelp(wxCommandEvent& event);
    void OnHelpContext(wxCommandEvent& event);
    void OnLicence(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnCheckUpdate(wxCommandEvent& event);
    // Shows a short confirmation (style wxICON_INFORMATION or wxICON_WARNING);
    // without a notifier, or when it cannot be shown, the text is logged (on
    // the status bar while the window is open, in a box once it is
    // closing: NotifyOrLog, NotifyOrShowBox).
    void DoNotify(wxString text, int style);

    // The value a help request of the display options dialog carries for its
    // page (0 to 4): both F1 and the dialog's Help button send it, so that
    // both open the same page (contexts 7 to 11).
    static long DisplayOptionsHelpValue(int page) { return page + 1; }

    // Outcome of an update check.
    enum class UpdateVerdict
    {
        NoneFound, // "No updates found."
        UpToDate,  // "%s is up to date."
        Newer      // a newer version is offered
    };
    // Compares the published version with the program's own: equal texts are
    // up to date; otherwise both must be decimal numbers (C locale).
    static UpdateVerdict CompareVersions(bool found, const wxString& latest, const wxString& own);

protected:
    // Asks a yes/no question with the program icon; true for Yes.
    virtual bool AskYesNo(const wxString& text, const wxString& caption);

public:

    // ---- element sets and track (MainFrameTrack.cpp)
    void ClearTLE();
    // "Show Time Labels" on, its check box ticked with it.
    void SwitchTimeLabelsOn();
    // Lets the user pick one element set of the list and sets up its track.
    void SelectSatellite(TLEList& list);
    // Tells that the element-set file holds no set, and what a set needs.
    void ReportNoElementSet(const wxString& path);
    // After a failed load of an element-set file: a file that opened but
    // gave nothing (empty, or stopped the text reader) holds no set.
    void ReportUnreadElementFile(const wxString& path);
    // The track dialog, then the computation of the confirmed window.
    void ModTLETrack();
    // Computes the track and the table over the track window for the site;
    // visible: the track rises above the horizon. False when the propagator
    // is invalid or the track's propagation run gave no point.
    bool CalcTrack(Norad& propagator, bool& visible);
    // Recomputes for a changed site with the window's own propagator (no
    // message); the track-failed flag follows the result.
    void CalcTrack();
    void OnTrackSettings(wxCommandEvent& event);

    // ---- site (MainFrameSite.cpp)
    void ApplySite(bool redraw);
    void ShowSiteDMS();
    void OnSiteChanged(wxCommandEvent& event);
    void OnWorldMap(wxCommandEvent& event);
    void OnRadioButton(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnITUAltitude(wxCommandEvent& event);
    // Sets the altitude from the topography grid at the site shown (asking
    // first when ask is set, the question led by prefix), then applies it.
    void GetITUTopo(bool ask, const wxString& prefix);
    // Queues ID_SITE_CHANGED to the window, so that the event in progress
    // finishes before the site is applied.
    void QueueSiteChanged();
    // The first site field (latitude, longitude, altitude) whose text does
    // not read as a number in its range; null when every one reads.
    wxTextCtrl* UnreadableSiteField() const;
    bool SiteFieldsReadable() const { return UnreadableSiteField() == nullptr; }
    // Says which site field does not read and what it takes, and focuses it.
    void ReportUnreadableSiteField();
    // Whether the site records, as last transferred from the fields, differ
    // from the site in use.
    bool SiteFieldsChanged() const;
    // Before a command that uses the site: the site shown in the fields
    // becomes the site in use (applied when it changed, with a redraw when
    // redraw is set) and the result is true; a field that does not read, or a latitude beyond
    // the pole, is reported instead, the site in use stays and the result is
    // false.
    bool TakeSiteShown(bool redraw = true);

    // ---- places (MainFramePlaces.cpp)
    void OnMajorCity(wxCommandEvent& event);
    void OnUserSite(wxCommandEvent& event);
    void OnAMGEntry(wxCommandEvent& event);
    // Reads the map file and lets the user pick one of its places, under the
    // busy cursor until the dialog has closed; true when a place was picked
    // (point 1 of picked). A file that cannot be read is reported by its
    // reader.
    bool PickPlace(const wxString& path, bool splitCityCountry, CitySelection& picked);
    // Makes the position the site with its place name, kept by the next
    // ApplySite, and shows it.
    void SetSiteFromPlace(double latitude, double longitude, const wxString& name);

    // ---- view (MainFrameView.cpp)
    void UpdateViewControls(bool setControls);
    void UpdateSiteLabel();
    void OnStandardPlot(wxCommandEvent& event);
    void OnFullSkyPlot(wxCommandEvent& event);
    void OnDefaultAxes(wxCommandEvent& event);
    void OnViewOptions(wxCommandEvent& event);
    void OnControlChange(wxCommandEvent& event);
    // Axis limits -180 to 180 (azimuth) and 0 to 90 (elevation).
    void SetDefaultAxes();
    // The horizon plot or (zenith) the zenith plot from the default axis
    // scale, radios and View menu in step, redrawn.
    void ShowView(bool zenith);
    // The horizon profile holds at least one point.
    bool HorizonHasPoints() const;

    // ---- display options (MainFrameOptions.cpp)
    // The options dialog's record from the plot settings.
    void FillDisplayOptions(DisplayOptions& options) const;
    // Takes what the options dialog gives back after OK (the controls are
    // not updated, nothing is redrawn).
    void ApplyDisplayOptions(const DisplayOptions& options);

    // ---- file commands (MainFrameFile.cpp)
    void OnLoadTLE(wxCommandEvent& event);
    void OnSaveTLE(wxCommandEvent& event);
    void OnClearTLE(wxCommandEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnSaveAzElList(wxCommandEvent& event);
    void OnDownloadTLE(wxCommandEvent& event);
    void OnSortTLE(wxCommandEvent& event);

    // ---- plot (MainFramePlot.cpp)
    void Redraw();
    // Loads the background image file into the plot settings; false (no
    // image) when it cannot be read.
    bool LoadBackBitmap(const wxString& file);
    // The background over the whole buffer, or over one rectangle (pixels).
    void DrawBackground();
    void DrawBackgroundIn(const wxRect& area);
    // Whether the plot in use shows its background over the whole canvas,
    // and the picture it then shows there (the sky or the image), which the
    // buffer is reset to; null for no picture (a gradient, or none).
    bool BackgroundOverCanvas() const;
    const wxBitmap* CanvasPicture() const;
    // The sky the plot in use shows on the canvas (the canvas must exist):
    // the chart's azimuth window and elevation range of the axis limits as
    // entered, or the disc.
    SkyView PlotSkyView() const;
    // The antenna limits of the plot settings.
    AntennaLimits PlotAntennaLimits() const;

    // ---- sky plots (MainFrameHorizonPlot.cpp, MainFrameZenithPlot.cpp,
    // MainFramePlotText.cpp, MainFrameTrackDraw.cpp, MainFrameLimits.cpp,
    // MainFrameHorizonProfile.cpp)
    void DrawHorizonPlot();
    void DrawZenithPlot();
    // The lower-left lines (time, satellite, horizon file, program title).
    void DrawLowerLeftLines();
    // The north-mark legend at the bottom right; returns the declination.
    double DrawNorthLegend();
    void DrawTrack();
    void DrawTimeLabel(double azimuth, double elevation, const wxString& text);
    void DrawHorizon();
    void DrawHorizonLabels();
    void DrawAntennaLimits();
    void DrawLimitBox(double x1, double x2, double y1, double y2, const wxColour& colour);
    // The antenna limits (left, right, lower, upper) on the horizon chart,
    // in whatever azimuth window it shows.
    void DrawWindowLimits(double left, double right, double lower, double upper, const wxColour& colour);
    void DrawElevationDisc(double elevation, const wxColour& colour);
    void DrawAzimuthSector(double a1, double a2, double e1, double e2, const wxColour& colour);

private:
    // The preferences file for a write, after checking that it can be
    // named and its folder exists; null (after a warning) otherwise.
    std::unique_ptr<AppConfig> OpenConfigForWriting();
    void InitLocale();
    void RestoreWindowSize();

    wxDECLARE_EVENT_TABLE();
};
