// The main window's body: the window itself, the status bar, the control
// panel with its three groups, the canvas; and the update-UI handlers that
// keep the status bar, the menu items and the display check boxes in step
// with the data.
#include "MainFrame.h"

#include "AppServices.h"
#include "CheckedNumberValidator.h"
#include "PlotPanel.h"
#include "ReportText.h"
#include "zwxFileCommon.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

namespace
{
// A degree, minute or second field: shown with at most 6 decimals, no
// trailing zeros; it reads only inside the inclusive range given.
CheckedNumberValidator DmsValidator(double* value, const wxString& name, double maximum)
{
    // The lower bound is fixed at 0, so a southern or western position cannot be typed as a
    // negative angle; the hemisphere radios beside the fields carry that choice.
    return CheckedNumberValidator(value, 6, name, 0.0, maximum);
}
} // namespace

// Makes only the frame and its status bar; BuildPanel adds the rest and needs this window to
// exist, since the panel and the canvas are its children. When Create fails, it returns false
// before any child is made.
bool MainFrame::CreateControls()
{
    if (!Create(nullptr, wxID_ANY, GetAppServices().GetAppName(), wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_FRAME_STYLE, "frame"))
        return false;
    // The status bar comes first: the preferences loaded before the rest
    // is built report to it.
    statusBar = new wxStatusBar(this, ID_STATUSBAR, wxSTB_DEFAULT_STYLE);
    // The canvas size field is 80 pixels, wider when this platform's status
    // font needs more room for a size such as "(1918,1006)".
    const int sizeWidth = std::max(80, statusBar->GetTextExtent("(8888,8888)").GetWidth() + 16);
    // The -1 gives field 0 whatever width the fixed fields leave: about 570 pixels of a 1000-pixel
    // bar when sizeWidth is 80. OnUpdateStatusBar addresses the other fields by index, so
    // reordering the widths means changing the indexes there too.
    const int widths[4] = {-1, 150, 200, sizeWidth};
    const int styles[4] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    // The count must match the length of both arrays, because the status bar reads that many
    // entries from each.
    statusBar->SetFieldsCount(4, widths);
    statusBar->SetStatusStyles(4, styles);
    SetStatusBar(statusBar);

    // This platform has no window menu: the About item is in the Help menu
    // (BuildHelpMenu); ID_SYSMENU_ABOUT stays bound to the same handler.
    return true;
}

// Builds from the inside out: controls go into group sizers, those into the panel, then panel and
// canvas into the frame, which is sized last. The validators are given the addresses of fields in
// site and plot, so those must stay in place as long as the controls exist.
void MainFrame::BuildPanel()
{
    SetMenuBar(BuildMenuBar());

    SetExtraStyle(0);
    // Sets the smallest frame size to 750 by 550 pixels; each -1 leaves a maximum or a resize step
    // unset.
    SetSizeHints(750, 550, -1, -1, -1, -1);

    wxBoxSizer* topSizer = new wxBoxSizer(wxHORIZONTAL);
    controlPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    // View Type:
    wxStaticBoxSizer* viewSizer = new wxStaticBoxSizer(wxVERTICAL, controlPanel, _("View Type:"));
    // The controls of a group are children of its static box, not of the panel. The font loop at
    // the end relies on this when it walks each box's children.
    wxStaticBox* viewBox = viewSizer->GetStaticBox();
    wxGridSizer* viewGrid = new wxGridSizer(0, 2, 0, 0);
    // wxRB_GROUP starts a new group and the next radio button joins it, so creation order decides
    // which buttons exclude each other.
    radioHorizonPlot = new wxRadioButton(viewBox, ID_RADIO_HORIZON_PLOT, _("Horizon Plot"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
    radioZenithPlot = new wxRadioButton(viewBox, ID_RADIO_ZENITH_PLOT, _("Zenith Plot"));
    viewGrid->Add(radioHorizonPlot, 0, wxALL, 5);
    viewGrid->Add(radioZenithPlot, 0, wxALL, 5);
    viewSizer->Add(viewGrid, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(viewSizer, 0, wxALL | wxEXPAND, 10);

    // Earth Station Coordinates:
    stationSizer = new wxStaticBoxSizer(wxVERTICAL, controlPanel, _("Earth Station Coordinates:"));
    wxStaticBox* stationBox = stationSizer->GetStaticBox();
    wxBoxSizer* stationColumn = new wxBoxSizer(wxVERTICAL);

    // Each field is at least as wide as the control that shows its probe
    // text whole, the entry's borders and padding included.
    struct FieldWidth
    {
        int least;
        const char* probe;
    };
    // The pixel figure is only a floor: if the probe needs 60 pixels in the current font, a field
    // with a floor of 45 becomes 60 wide.
    const FieldWidth w1{45, "888.888.."}, w2{35, "88.888xx"}, w3{55, "888,888.8.."};

    auto label = [stationBox](const wxString& text) {
        wxStaticText* item = new wxStaticText(stationBox, wxID_ANY, text);
        item->Wrap(-1);
        return item;
    };
    auto field = [stationBox](const FieldWidth& width, const wxValidator& validator) {
        wxTextCtrl* item = new wxTextCtrl(stationBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                          validator);
        // Measured on the finished control, so its own font and borders count. Only the minimum
        // width is then set; the -1 leaves the height to the control.
        const int shown = item->GetSizeFromTextSize(item->GetTextExtent(width.probe).GetWidth()).GetWidth();
        item->SetMinSize(wxSize(std::max(width.least, shown), -1));
        return item;
    };

    // Nine columns match the nine Add calls in addRow. A control added to or dropped from a row
    // would shift all that follow unless this number changes too.
    wxFlexGridSizer* dmsGrid = new wxFlexGridSizer(0, 9, 0, 0);
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT;
    const int degFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM;
    const int unitFlags = wxALIGN_CENTER_VERTICAL | wxLEFT;
    const int minSecFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT;
    const int radioFlags = wxALIGN_CENTER_VERTICAL | wxALL;

    // One coordinate row: label, degrees, "deg.", minutes, "min.", seconds,
    // "sec." and the two hemisphere radios (a group of their own).
    auto addRow = [&](const wxString& caption, const wxString& angle, double maxDegrees, double& degrees, double& minutes, double& seconds,
                      long firstRadioId, const wxString& first, long secondRadioId, const wxString& second,
                      wxStaticText*& rowLabel, wxTextCtrl*& degField, wxTextCtrl*& minField, wxTextCtrl*& secField,
                      wxRadioButton*& firstRadio, wxRadioButton*& secondRadio) {
        // The control pointers are passed by reference, so these assignments fill the caller's
        // members. The caption carries a colon for the label, while angle comes without one to
        // build field names such as "Latitude degrees".
        rowLabel = label(caption);
        degField = field(w1, DmsValidator(&degrees, wxString::Format(_("%s degrees"), angle), maxDegrees));
        wxStaticText* degUnit = label(_("deg."));
        // The limit is inclusive, so 60 itself is accepted and 60.5 is not.
        minField = field(w2, DmsValidator(&minutes, wxString::Format(_("%s minutes"), angle), 60.0));
        wxStaticText* minUnit = label(_("min."));
        secField = field(w2, DmsValidator(&seconds, wxString::Format(_("%s seconds"), angle), 60.0));
        wxStaticText* secUnit = label(_("sec."));
        // Without wxRB_GROUP here, the longitude pair would join the latitude group, and choosing
        // E would clear N or S.
        firstRadio = new wxRadioButton(stationBox, static_cast<wxWindowID>(firstRadioId), first, wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
        secondRadio = new wxRadioButton(stationBox, static_cast<wxWindowID>(secondRadioId), second);
        dmsGrid->Add(rowLabel, 0, labelFlags, 5);
        dmsGrid->Add(degField, 0, degFlags, 5);
        dmsGrid->Add(degUnit, 0, unitFlags, 2);
        dmsGrid->Add(minField, 0, minSecFlags, 5);
        dmsGrid->Add(minUnit, 0, unitFlags, 2);
        dmsGrid->Add(secField, 0, minSecFlags, 5);
        dmsGrid->Add(secUnit, 0, unitFlags, 2);
        dmsGrid->Add(firstRadio, 0, radioFlags, 5);
        dmsGrid->Add(secondRadio, 0, radioFlags, 5);
    };
    addRow(_("Latitude:"), _("Latitude"), 90.0, site.latDeg, site.latMin, site.latSec, ID_RADIO_NORTH, _("N"), ID_RADIO_SOUTH,
           _("S"), latLabel, latDegField, latMinField, latSecField, radioNorth, radioSouth);
    addRow(_("Longitude:"), _("Longitude"), 360.0, site.lonDeg, site.lonMin, site.lonSec, ID_RADIO_EAST, _("E"), ID_RADIO_WEST,
           _("W"), lonLabel, lonDegField, lonMinField, lonSecField, radioEast, radioWest);
    stationColumn->Add(dmsGrid, 0, 0, 0);

    wxBoxSizer* altRow = new wxBoxSizer(wxHORIZONTAL);
    altLabel = label(_("Altitude (m):"));
    // No range is passed, unlike the angle fields, so the validator's own defaults decide which
    // altitudes are accepted.
    altField = field(w3, CheckedNumberValidator(&site.altitude, 6, _("Altitude (m)")));
    wxStaticText* amsl = label(_("AMSL"));
    mapButton = new wxButton(stationBox, ID_MAP_BUTTON, _("Map..."));
    altRow->Add(altLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
    altRow->Add(altField, 0, wxTOP | wxBOTTOM, 5);
    // The proportion of 1 lets this label take the spare width, which pushes the map button to the
    // right edge.
    altRow->Add(amsl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    altRow->Add(mapButton, 0, wxALL, 5);
    stationColumn->Add(altRow, 0, wxEXPAND | wxTOP, 5);
    stationSizer->Add(stationColumn, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(stationSizer, 0, wxALL | wxEXPAND, 10);

    // Display Options:
    wxStaticBoxSizer* optionsSizer = new wxStaticBoxSizer(wxVERTICAL, controlPanel, _("Display Options:"));
    wxStaticBox* optionsBox = optionsSizer->GetStaticBox();
    wxGridSizer* optionsGrid = new wxGridSizer(0, 2, 0, 0);
    // The generic validator copies between the box and the flag only when data is transferred.
    // Changing plot.showHorizon in code does not move the tick until the next transfer to the
    // window.
    checkShowHorizon = new wxCheckBox(optionsBox, ID_CHECK_SHOW_HORIZON, _("Show Horizon"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&plot.showHorizon));
    checkHorizonLabels = new wxCheckBox(optionsBox, ID_CHECK_HORIZON_LABELS, _("Show Horizon Labels"),
                                        wxDefaultPosition, wxDefaultSize, 0,
                                        wxGenericValidator(&plot.showHorizonLabels));
    checkAntennaLimits = new wxCheckBox(optionsBox, ID_CHECK_ANTENNA_LIMITS, _("Show Antenna Limits"),
                                        wxDefaultPosition, wxDefaultSize, 0,
                                        wxGenericValidator(&plot.showAntennaLimits));
    checkTimeLabels = new wxCheckBox(optionsBox, ID_CHECK_TIME_LABELS, _("Show Time Labels"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxGenericValidator(&plot.showTimeLabels));
    optionsGrid->Add(checkShowHorizon, 0, wxALL, 5);
    optionsGrid->Add(checkHorizonLabels, 0, wxALL, 5);
    optionsGrid->Add(checkAntennaLimits, 0, wxALL, 5);
    optionsGrid->Add(checkTimeLabels, 0, wxALL, 5);
    optionsSizer->Add(optionsGrid, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(optionsSizer, 0, wxALL | wxEXPAND, 10);

    controlPanel->SetSizer(panelSizer);
    controlPanel->Layout();
    panelSizer->Fit(controlPanel);
    topSizer->Add(controlPanel, 0, wxALL | wxEXPAND, 0);

    // The canvas has proportion 1 and the control panel 0, so extra width goes to the plot when
    // the frame grows.
    plotPanel = new PlotPanel(this);
    plotPanel->SetWindowStyle(wxBORDER_SUNKEN);
    plotPanel->SetMinSize(wxSize(644, 324));
    topSizer->Add(plotPanel, 1, wxEXPAND, 0);

    SetSizer(topSizer);
    Layout();
    // Fit needs the sizer and the children's minimum sizes in place, and Centre needs the final
    // size, so this order matters.
    topSizer->Fit(this);
    Centre(wxBOTH);

    // Bold captions; the toolkit hands a box's font on to the controls in
    // it, which keep the normal font.
    const wxFont normal = stationBox->GetFont();
    wxFont bold = normal;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    for (wxStaticBox* box : {stationBox, optionsBox, viewBox})
    {
        box->SetFont(bold);
        for (wxWindow* child : box->GetChildren())
            child->SetFont(normal);
    }
    // Bold captions can change the space the boxes need, so the children are arranged again; the
    // frame keeps its size.
    Layout();
}

// Gives the size of the canvas bitmap in pixels, or 0 by 0 while there is no canvas or no bitmap,
// so callers need no null check of their own.
wxSize MainFrame::PlotBufferSize() const
{
    if (!plotPanel || !plotPanel->m_bitmap)
        return wxSize(0, 0);
    return plotPanel->m_bitmap->GetSize();
}

// Rebuilds three fields from the current data at each update event, so code that loads or clears
// elements need not touch them. Field 0 is left alone for other messages.
void MainFrame::OnUpdateStatusBar(wxUpdateUIEvent& event)
{
    if (statusBar)
    {
        const wxString file = tleLoaded && !tleFileName.empty() ? GetFileFullName(tleFileName) : wxString();
        statusBar->SetStatusText(file, 2);
        // The name is cut to MaxShownChars before ShownText sees it, which bounds the work however
        // long the name is.
        const wxString name = tleLoaded ? ShownText(tle.name.Left(MaxShownChars)) : wxString();
        statusBar->SetStatusText(name, 1);
        wxString size;
        // Without a canvas the field is blank; with a canvas but no bitmap yet it reads "(0,0)".
        if (plotPanel)
        {
            const wxSize buffer = PlotBufferSize();
            size = wxString::Format("(%i,%i)", buffer.GetWidth(), buffer.GetHeight());
        }
        statusBar->SetStatusText(size, 3);
    }
    event.Skip();
}

// Sets the state on the menu itself rather than through the event. A handled id ends here without
// Skip, while other ids are passed on. Each id must be sent to the menu that holds it, so moving
// an item to another menu means changing its branch.
void MainFrame::OnUpdateMenus(wxUpdateUIEvent& event)
{
    const long id = event.GetId();
    if (!fileMenu || !toolsMenu || !viewMenu)
    {
        event.Skip();
        return;
    }
    // Two conditions are at work: saving or clearing elements needs a loaded set, whereas the
    // image and the pointing list need computed track points.
    if (id == ID_SAVE_TLE || id == ID_CLEAR_TLE)
        fileMenu->Enable(id, tleLoaded);
    else if (id == ID_TRACK_SETTINGS)
        viewMenu->Enable(id, tleLoaded);
    else if (id == ID_SAVE_IMAGE || id == ID_SAVE_AZEL_LIST)
        fileMenu->Enable(id, track.hasPoints);
    else if (id == ID_LOAD_TLE)
        fileMenu->Enable(id, true);
    else if (id == ID_DOWNLOAD_TLE || id == ID_SORT_TLE)
        toolsMenu->Enable(id, true);
    else if (id == ID_SAVE_PREFS || id == ID_LOAD_PREFS || id == ID_DISPLAY_OPTIONS)
        viewMenu->Enable(id, true);
    else
        event.Skip();
}

void MainFrame::OnUpdateControls(wxUpdateUIEvent& event)
{
    const long id = event.GetId();
    // The search goes down through nested children, so it reaches controls inside the static
    // boxes. It gives null for an id that is not in the panel.
    wxWindow* control = controlPanel ? controlPanel->FindWindow(id) : nullptr;
    if (control)
    {
        // Enabling follows whether there is something to show, not whether it is ticked:
        // plot.antennaLimits greys the box, while plot.showAntennaLimits holds its tick. A
        // disabled box keeps its tick for when the data returns.
        if (id == ID_CHECK_SHOW_HORIZON || id == ID_CHECK_HORIZON_LABELS)
            control->Enable(HorizonHasPoints());
        else if (id == ID_CHECK_ANTENNA_LIMITS)
            control->Enable(plot.antennaLimits);
        else if (id == ID_CHECK_TIME_LABELS)
            control->Enable(track.hasPoints);
        else if (id == ID_RADIO_ZENITH_PLOT)
            control->Enable(true);
    }
    // Skipped for every id, handled or not, so other handlers still receive the event, unlike in
    // OnUpdateMenus.
    event.Skip();
}
