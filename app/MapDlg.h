// The world map dialog: the user picks the earth-station site by clicking on
// a world map. The station is marked with a white plus labelled with the
// site's location name; the picked latitude and longitude are shown in two
// read-only fields; a check box switches the latitude/longitude graticule.
// "+" (or a right click) shows a 1:1 window of the high-resolution map
// "map2048.jpg", which the arrow buttons move in 10-degree steps; "-" shows
// the whole world again.
//
//   MapDlg dialog(this, wxID_ANY, _("World Map - click to select new location."));
//   dialog.lat = ...; dialog.lon = ...; dialog.showGrid = ...; dialog.locationName = ...;
//   if (dialog.ShowModal() == wxID_OK && dialog.changed) ... dialog.lat, dialog.lon ...
//   ... dialog.showGrid (whatever the result) ...
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>

class FlatMap;
class Notifier;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

// What the caller gives the dialog and reads back.
struct MapSelection
{
    wxString locationName; // in: shown as the marker's label; cleared by a click
    bool changed = false;  // out: a point was clicked in this showing
    double lon = 0.0;      // in: the site; out: the picked longitude (east positive)
    double lat = 0.0;      // in: the site; out: the picked latitude (north positive)
    wxString latText;      // the Latitude field
    wxString lonText;      // the Longitude field
    bool showGrid = false; // in/out: the "Show Lat,Long Grid" check box
};

class MapDlg : public wxDialog, public MapSelection
{
public:
    MapDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~MapDlg() override;

    static const long ID_GRID_CHECK;
    static const long ID_PAN_LEFT;
    static const long ID_PAN_UP;
    static const long ID_PAN_DOWN;
    static const long ID_PAN_RIGHT;
    static const long ID_ZOOM_IN;
    static const long ID_ZOOM_OUT;

    // The high-resolution world map, looked up as a data file.
    static const wxString HiresMapFileName;
    static constexpr double PanStep = 10.0; // degrees

    double zoomLon = 0.0; // centre of the zoom window
    double zoomLat = 0.0;
    bool zoomed = false;

    wxTextCtrl* latField = nullptr;
    wxTextCtrl* lonField = nullptr;
    wxCheckBox* gridCheck = nullptr;
    wxButton* panLeftButton = nullptr;
    wxButton* panUpButton = nullptr;
    wxButton* panDownButton = nullptr;
    wxButton* panRightButton = nullptr;
    wxButton* zoomInButton = nullptr;
    wxButton* zoomOutButton = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    FlatMap* mapView = nullptr;

    // The high-resolution map; null until loaded.
    const wxBitmap* HiresMap() const { return hiresMap.get(); }

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // The map and the station marker.
    void DrawMap();
    // The two texts from lat and lon, then the map.
    void UpdateFromMap();
    // Loads the high-resolution map; a missing file is announced.
    void LoadHiresMap();

    void OnRefresh(wxCommandEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnPanDown(wxCommandEvent& event);
    void OnPanLeft(wxCommandEvent& event);
    void OnPanRight(wxCommandEvent& event);
    void OnPanUp(wxCommandEvent& event);
    void OnGridCheck(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    // Left or right button down on the map view.
    void OnMapClick(wxMouseEvent& event);

private:
    void BuildLayout();
    // The arrow pictures on the pan buttons.
    void SetPanBitmaps();
    // One height for the pan and zoom buttons, so that showing the pan
    // buttons moves nothing else.
    void EvenButtonHeights();
    // Gives the view a client area of exactly twice its height as wide as
    // the dialog makes it.
    void KeepMapShape();
    // Frees the high-resolution map (the view forgets it first).
    void FreeHiresMap();
    void ShowPanButtons(bool show);
    // The zoom window at the centre held, drawn.
    void ApplyZoom();
    // Moves the zoom centre, kept within the limits, and redraws.
    void Pan(double dLat, double dLon);

    std::unique_ptr<wxBitmap> hiresMap;
    std::unique_ptr<Notifier> notifier; // made for the first notification

    wxDECLARE_EVENT_TABLE();
};
