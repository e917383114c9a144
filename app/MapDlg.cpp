/*
 * Keeps a picked position, its two text fields, the zoom window and the drawn map in step. The
 * inherited lat and lon are the source: a click writes them, and the field texts are rebuilt from
 * them. Clicks, focus changes and the grid box end in UpdateFromMap, while the zoom and pan
 * buttons go through ApplyZoom; both finish with DrawMap. The constructor builds and sizes the
 * controls, and OnInitDialog resets the state for a showing, so the caller must set its inputs
 * before ShowModal. The dialog owns the high-resolution bitmap, loaded when a zoom first needs it,
 * and the view only borrows a pointer to it.
 */
#include "MapDlg.h"

#include "AppServices.h"
#include "DialogHelp.h"
#include "FlatMap.h"
#include "ImageFile.h"
#include "Notifier.h"
#include "RegularFile.h"
#include "ReportText.h"
#include "Resources.h"
#include "StandardColours.h"
#include "zwxFileCommon.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>

// Statics of one source file are initialised in the order of their definitions. The ids must
// therefore stay above the event table, which copies their values.
const long MapDlg::ID_GRID_CHECK = wxNewId();
const long MapDlg::ID_PAN_LEFT = wxNewId();
const long MapDlg::ID_PAN_UP = wxNewId();
const long MapDlg::ID_PAN_DOWN = wxNewId();
const long MapDlg::ID_PAN_RIGHT = wxNewId();
const long MapDlg::ID_ZOOM_IN = wxNewId();
const long MapDlg::ID_ZOOM_OUT = wxNewId();

const wxString MapDlg::HiresMapFileName = "map2048.jpg";

// clang-format off
wxBEGIN_EVENT_TABLE(MapDlg, wxDialog)
    EVT_MENU(wxID_REFRESH, MapDlg::OnRefresh)
    EVT_BUTTON(wxID_OK, MapDlg::OnOK)
    EVT_BUTTON(ID_ZOOM_IN, MapDlg::OnZoomIn)
    EVT_BUTTON(ID_ZOOM_OUT, MapDlg::OnZoomOut)
    EVT_BUTTON(ID_PAN_DOWN, MapDlg::OnPanDown)
    EVT_BUTTON(ID_PAN_LEFT, MapDlg::OnPanLeft)
    EVT_BUTTON(ID_PAN_RIGHT, MapDlg::OnPanRight)
    EVT_BUTTON(ID_PAN_UP, MapDlg::OnPanUp)
    EVT_CHECKBOX(ID_GRID_CHECK, MapDlg::OnGridCheck)
    EVT_CLOSE(MapDlg::OnClose)
    EVT_INIT_DIALOG(MapDlg::OnInitDialog)
    EVT_CHAR_HOOK(MapDlg::OnCharHook)
    EVT_CHILD_FOCUS(MapDlg::OnChildFocus)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
wxString LatitudeText(double latitude)
{
    // Width 8 is the length of "-90.0000", the longest latitude with four decimals; longitudes
    // take 9 for "-180.0000".
    return FormatFixed(latitude, 8, 4);
}

wxString LongitudeText(double longitude)
{
    return FormatFixed(longitude, 9, 4);
}

// Room beside a group's caption (pixels).
constexpr int CaptionMargin = 12;

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
}

// A read-only, right-aligned field bound to the text, as wide as the
// widest position text.
wxTextCtrl* PositionField(wxWindow* parent, wxString* text)
{
    // The validator keeps the pointer, not a copy of the text. A changed string shows only after
    // TransferDataToWindow, and the string must live as long as the field is used.
    wxTextCtrl* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxTE_READONLY | wxTE_RIGHT, wxTextValidator(wxFILTER_NONE, text), "text");
    field->SetMinSize(wxSize(field->GetSizeFromTextSize(field->GetTextExtent("333.0000x").x).x, -1));
    return field;
}

// At least 15 x 15 pixels, and no smaller than the toolkit draws the button.
void FitSmallButton(wxButton* button)
{
    // The old minimum is cleared and the cached best size dropped first, so that the measurement
    // reflects the present label, font and picture. Call this again whenever one of them changes.
    button->SetMinSize(wxDefaultSize);
    button->InvalidateBestSize();
    wxSize size = button->GetBestSize();
    // IncTo works on each dimension by itself: a best size of 12 x 23 becomes 15 x 23.
    size.IncTo(wxSize(15, 15));
    button->SetMinSize(size);
}

wxButton* SmallButton(wxWindow* parent, long id, const wxString& label)
{
    wxButton* button = new wxButton(parent, static_cast<wxWindowID>(id), label, wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
    FitSmallButton(button);
    return button;
}
} // namespace

MapDlg::MapDlg(wxWindow* parent, wxWindowID id, const wxString& title)
{
    // The dialog keeps blocking its controls' events from the main window
    // (the toolkit's default extra style).
    Create(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
           "dialog");
    // The controls need an existing parent window, so the layout can only follow Create.
    BuildLayout();
}

MapDlg::~MapDlg()
{
    // The child windows are destroyed later, by the base class, so the view can still be told to
    // forget the bitmap here.
    FreeHiresMap();
}

void MapDlg::BuildLayout()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* body = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxTOP, 5);

    // Row 1: the position and the options.
    wxBoxSizer* groups = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* coordinatesSizer = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Earth Station Coordinates (click on map):"), wxDefaultPosition,
                        wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    wxStaticBox* coordinatesBox = coordinatesSizer->GetStaticBox();
    wxFlexGridSizer* position = new wxFlexGridSizer(3, 0, 0);
    position->SetFlexibleDirection(wxBOTH);
    position->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    const int leftFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM;
    const int rightFlags = wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM;
    position->Add(Label(coordinatesBox, _("Latitude:")), 0, leftFlags, 5);
    latField = PositionField(coordinatesBox, &latText);
    position->Add(latField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    position->Add(Label(coordinatesBox, DegreeSign + "N"), 0, rightFlags, 5);
    position->Add(Label(coordinatesBox, _("Longitude:")), 0, leftFlags, 5);
    lonField = PositionField(coordinatesBox, &lonText);
    position->Add(lonField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    position->Add(Label(coordinatesBox, DegreeSign + "E"), 0, rightFlags, 5);
    coordinatesSizer->Add(position, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    groups->Add(coordinatesSizer, 0, wxEXPAND | wxRIGHT, 10);

    wxStaticBoxSizer* optionsSizer = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Options:"), wxDefaultPosition, wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    wxStaticBox* optionsBox = optionsSizer->GetStaticBox();
    // Two columns, the second empty: a flexible grid gives it no width, so
    // that the map, not this row, sets the dialog's width.
    wxFlexGridSizer* options = new wxFlexGridSizer(2, 0, 0);
    // The validator ties the box to showGrid: the transfer functions copy the value between them,
    // and DrawMap reads only the member.
    gridCheck = new wxCheckBox(optionsBox, static_cast<wxWindowID>(ID_GRID_CHECK), _("Show Lat,Long Grid"),
                               wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&showGrid), "checkBox");
    options->Add(gridCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    optionsSizer->Add(options, 0, wxEXPAND | wxLEFT, 5);
    groups->Add(optionsSizer, 1, wxEXPAND | wxLEFT, 5);
    body->Add(groups, 0, wxEXPAND | wxALL, 10);

    // Row 2: pan and zoom buttons.
    wxBoxSizer* buttonsRow = new wxBoxSizer(wxHORIZONTAL);
    panLeftButton = SmallButton(this, ID_PAN_LEFT, wxEmptyString);
    panUpButton = SmallButton(this, ID_PAN_UP, wxEmptyString);
    panDownButton = SmallButton(this, ID_PAN_DOWN, wxEmptyString);
    panRightButton = SmallButton(this, ID_PAN_RIGHT, wxEmptyString);
    for (wxButton* pan : {panLeftButton, panUpButton, panDownButton, panRightButton})
        buttonsRow->Add(pan, 0, 0, 0);
    // The pictures are set and the pan buttons are still shown when the dialog is fitted below, so
    // its size allows for all six buttons. OnInitDialog hides the pan buttons afterwards.
    SetPanBitmaps();
    zoomInButton = SmallButton(this, ID_ZOOM_IN, "+");
    buttonsRow->Add(zoomInButton, 0, wxLEFT, 20);
    zoomOutButton = SmallButton(this, ID_ZOOM_OUT, "-");
    buttonsRow->Add(zoomOutButton, 0, wxRIGHT, 5);
    body->Add(buttonsRow, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);

    // Row 3: the map.
    mapView = new FlatMap(this);
    body->Add(mapView, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    // Row 4: OK and Cancel.
    wxBoxSizer* okRow = new wxBoxSizer(wxHORIZONTAL);
    okRow->Add(MakeOkCancelButtons(this, okButton, cancelButton), 1, 0, 0);
    body->Add(okRow, 0, wxEXPAND | wxALL, 10);

    wxFont zoomFont = zoomInButton->GetFont();
    zoomFont.SetWeight(wxFONTWEIGHT_BOLD);
    zoomInButton->SetFont(zoomFont);
    zoomOutButton->SetFont(zoomFont);
    // The bold font changes the best size, so both buttons are measured again. Evening the heights
    // has to come last, because each fit replaces the minimum height.
    FitSmallButton(zoomInButton);
    FitSmallButton(zoomOutButton);
    EvenButtonHeights();
    wxFont captionFont = optionsBox->GetFont();
    captionFont.SetWeight(wxFONTWEIGHT_BOLD);
    for (wxStaticBoxSizer* group : {coordinatesSizer, optionsSizer})
    {
        wxStaticBox* box = group->GetStaticBox();
        box->SetFont(captionFont);
        // The caption is bold; the controls inside keep the dialog's font.
        for (wxWindow* child : box->GetChildren())
            child->SetFont(GetFont());
        // The toolkit's frame asks for less than its caption needs.
        group->Add(box->GetTextExtent(box->GetLabel()).x + 2 * CaptionMargin, 0);
    }

    SetSizer(top);
    Layout();
    top->Fit(this);
    Centre(wxBOTH);
    // This needs the width that Fit has just given the map.
    KeepMapShape();
    SetIcon(LoadResourceIcon("programicon"));

    // Mouse events do not travel up to the parent window, so the dialog's event table would not
    // see them; the handlers are bound on the view itself. One handler serves both buttons and
    // tells them apart by the event type.
    mapView->Bind(wxEVT_LEFT_DOWN, &MapDlg::OnMapClick, this);
    mapView->Bind(wxEVT_RIGHT_DOWN, &MapDlg::OnMapClick, this);
}

// The map's width is known only after a layout. If the other rows made it wider than the default,
// the view is given that width, rounded up to even (801 becomes 802, 802 stays), and the dialog is
// fitted again because the map's height grows too. Otherwise nothing changes.
void MapDlg::KeepMapShape()
{
    Layout();
    const int width = mapView->GetClientSize().x;
    if (width <= FlatMap::DefaultClientWidth)
        return;
    // A client area of exactly 2:1 (an even width) shows the whole map.
    mapView->SetMinClientWidth(width + width % 2);
    GetSizer()->Fit(this);
    Layout();
}

void MapDlg::FreeHiresMap()
{
    if (mapView)
        mapView->hiresMap = nullptr;
    // Resetting an empty pointer does nothing, so this may run repeatedly, as on closing and again
    // on destruction. A null bitmap also makes the next zoom load the file again.
    hiresMap.reset();
}

void MapDlg::ShowPanButtons(bool show)
{
    for (wxButton* pan : {panLeftButton, panUpButton, panDownButton, panRightButton})
        pan->Show(show);
    // A sizer gives hidden buttons no room, so the row must be laid out again. It is right-aligned
    // with the pan buttons on its left, which keeps the zoom buttons in place.
    Layout();
}

void MapDlg::DrawMap()
{
    mapView->showGrid = showGrid;
    mapView->showEquator = true;
    mapView->DrawMap();
    mapView->SetFontSize(2.0);
    // The marker is drawn after the map so that it lies on top. It stands at the station's
    // position, not at the zoom centre, so panning can move it out of the window.
    mapView->DrawMarker(lat, lon, StandardColours[16], locationName, FlatMap::MarkerPlus);
}

void MapDlg::UpdateFromMap()
{
    // The check box must be read before the transfer back, or a fresh tick would be overwritten by
    // the old showGrid. The field texts read here do not matter, as the next two lines replace
    // them.
    TransferDataFromWindow();
    latText = LatitudeText(lat);
    lonText = LongitudeText(lon);
    TransferDataToWindow();
    DrawMap();
}

void MapDlg::LoadHiresMap()
{
    // Freeing first means that every failure below leaves the bitmap null. Callers test for that
    // instead of a return value, and each later attempt to zoom tries the file again.
    FreeHiresMap();
    const wxString path = FindDataFile(HiresMapFileName);
    if (RegularFile::Missing(path))
    {
        if (!notifier)
            notifier = MakeNotifier(GetAppServices().GetAppName(), nullptr);
        NotifyOrLog(notifier.get(), _("Hires map not found, using lores map."), wxICON_INFORMATION);
        return;
    }
    // A file that is no regular file, has a header that its decoder must
    // not be given (ImageFile::HeaderAllowed) or cannot be decoded is
    // reported in the shared words; the low resolution map stays in use.
    std::unique_ptr<wxBitmap> bitmap;
    wxImage image;
    if (ImageFile::Load(path, wxBITMAP_TYPE_JPEG, image))
        bitmap = std::make_unique<wxBitmap>(image);
    // The pointer is null when loading failed; IsOk also catches an image that could not be turned
    // into a bitmap.
    if (!bitmap || !bitmap->IsOk())
    {
        FileReadErrorMessage(path);
        return;
    }
    hiresMap = std::move(bitmap);
    mapView->hiresMap = hiresMap.get();
}

void MapDlg::ApplyZoom()
{
    // The view gets its window before the drawing, which depends on it. Callers set zoomed and the
    // centre beforehand.
    mapView->SetZoomWindow(zoomed, zoomLat, zoomLon);
    ShowPanButtons(zoomed);
    DrawMap();
}

void MapDlg::SetPanBitmaps()
{
    // Pictures and buttons are paired by index, so both arrays must keep the order left, up, down,
    // right.
    const wxBitmap arrows[] = {LoadResourceBitmap("left"), LoadResourceBitmap("up"), LoadResourceBitmap("down"),
                               LoadResourceBitmap("right")};
    wxButton* pans[] = {panLeftButton, panUpButton, panDownButton, panRightButton};
    for (int i = 0; i < 4; ++i)
    {
        pans[i]->SetBitmap(arrows[i], wxLEFT);
        FitSmallButton(pans[i]);
    }
}

void MapDlg::EvenButtonHeights()
{
    // Raises each button to the tallest minimum and keeps its width: heights of 23 and 25 all
    // become 25. It must follow FitSmallButton, which sets the heights anew.
    wxButton* row[] = {panLeftButton, panUpButton, panDownButton, panRightButton, zoomInButton, zoomOutButton};
    int height = 0;
    for (wxButton* button : row)
        height = std::max(height, button->GetMinSize().y);
    for (wxButton* button : row)
        button->SetMinSize(wxSize(button->GetMinSize().x, height));
}

void MapDlg::OnInitDialog(wxInitDialogEvent& event)
{
    SetPanBitmaps();
    EvenButtonHeights();
    latText = LatitudeText(lat);
    lonText = LongitudeText(lon);
    // Cleared at each showing, so that a reused dialog does not report an earlier click or open
    // zoomed.
    changed = false;
    zoomed = false;
    ShowPanButtons(false);
    TransferDataToWindow();
    mapView->ResetBuffer();
    mapView->Show();
    mapView->SetZoomWindow(zoomed, zoomLat, zoomLon);
    ShowPanButtons(zoomed);
    DrawMap();
    event.Skip();
}

void MapDlg::OnOK(wxCommandEvent& event)
{
    // Skipping passes the click to the toolkit's own handler, which ends the dialog with wxID_OK.
    // Nothing is copied here because lat and lon already hold the pick; they hold it after Cancel
    // too, so the caller must check the result.
    event.Skip();
}

void MapDlg::OnMapClick(wxMouseEvent& event)
{
    changed = true;
    // The pixel is converted while the view still has the window the user clicked in; setting a
    // new zoom window first would give another position.
    mapView->PixelToPosition(event.GetX(), event.GetY(), lat, lon);
    locationName.clear();
    if (event.GetEventType() == wxEVT_RIGHT_DOWN)
    {
        if (!hiresMap)
            LoadHiresMap();
        // Without the bitmap a right click acts like a left one: the station moves and the view
        // keeps its scale.
        if (hiresMap)
        {
            // A second right click while zoomed keeps the window.
            if (!zoomed)
            {
                zoomLat = lat;
                zoomLon = lon;
            }
            zoomed = true;
            mapView->SetZoomWindow(zoomed, zoomLat, zoomLon);
            ShowPanButtons(zoomed);
        }
    }
    // Draws once for both buttons, which is why the zoom branch sets the window itself instead of
    // calling ApplyZoom.
    UpdateFromMap();
    event.Skip();
}

void MapDlg::OnZoomIn(wxCommandEvent&)
{
    if (!hiresMap)
        LoadHiresMap();
    if (!hiresMap)
    {
        DrawMap();
        return;
    }
    // The window is centred on the station only when zooming starts; pressing "+" again keeps the
    // place reached by panning.
    if (!zoomed)
    {
        zoomLat = lat;
        zoomLon = lon;
    }
    zoomed = true;
    ApplyZoom();
}

void MapDlg::OnZoomOut(wxCommandEvent&)
{
    // The bitmap stays loaded, so zooming in again needs no file access. The old centre is dropped
    // then, in favour of the station's position.
    zoomed = false;
    ApplyZoom();
}

void MapDlg::Pan(double dLat, double dLon)
{
    // The centre stops at the limits and does not wrap: from longitude 175 a step of 10 east gives
    // 180, not -175. The station and the changed flag are untouched.
    zoomLat = std::clamp(zoomLat + dLat, -90.0, 90.0);
    zoomLon = std::clamp(zoomLon + dLon, -180.0, 180.0);
    ApplyZoom();
}

void MapDlg::OnPanDown(wxCommandEvent&)
{
    // Latitude counts north as positive, so down is a negative step; likewise left, to the west,
    // is negative in longitude.
    Pan(-PanStep, 0.0);
}

void MapDlg::OnPanLeft(wxCommandEvent&)
{
    Pan(0.0, -PanStep);
}

void MapDlg::OnPanRight(wxCommandEvent&)
{
    Pan(0.0, PanStep);
}

void MapDlg::OnPanUp(wxCommandEvent&)
{
    Pan(PanStep, 0.0);
}

void MapDlg::OnGridCheck(wxCommandEvent&)
{
    TransferDataFromWindow();
    UpdateFromMap();
}

void MapDlg::OnChildFocus(wxChildFocusEvent& event)
{
    // Skipped first so that the toolkit's own focus handling still runs. Focus can also move while
    // the dialog is being destroyed, when the controls must no longer be read or drawn.
    event.Skip();
    if (!IsBeingDeleted())
        UpdateFromMap();
}

void MapDlg::OnRefresh(wxCommandEvent&)
{
    // A new client size: the zoom window follows it, so that the zoomed map
    // stays 1:1.
    if (zoomed)
        mapView->SetZoomWindow(zoomed, zoomLat, zoomLon);
    mapView->ResetBuffer();
    DrawMap();
}

void MapDlg::OnClose(wxCloseEvent& event)
{
    FreeHiresMap();
    // The toolkit's default handler must still run, as it is what ends the dialog.
    event.Skip();
}

void MapDlg::OnCharHook(wxKeyEvent& event)
{
    // A key handled there is not skipped, so it goes no further.
    if (HandleEscapeAndHelpKeys(this, event.GetKeyCode()))
        return;
    if (event.GetKeyCode() == WXK_RETURN)
    {
        TransferDataFromWindow();
        UpdateFromMap();
    }
    // Return is passed on after the update, so it still reaches the focused control or the default
    // button.
    event.Skip();
}
