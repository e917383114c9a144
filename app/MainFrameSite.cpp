// Earth-station commands: typed coordinates, hemisphere and view radios, the
// world map and the ITU-R altitude estimate (the place lists and AMG entry
// are in MainFramePlaces.cpp). Every change of the site ends in ApplySite,
// which recomputes the track over the same window and redraws.
#include "MainFrame.h"

#include "CWorld.h"
#include "CheckedNumberValidator.h"
#include "MapDlg.h"
#include "NumberFormat.h"

#include <wx/event.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
// A position change up to this many degrees (about half an arc-second)
// counts as no move: the place name stays.
constexpr double MoveTolerance = 1.5e-4;

// The signed decimal angle of degree, minute and second fields, leaving the
// fields themselves as they are.
double DecimalOf(double degrees, double minutes, double seconds, bool positive)
{
    return CWorld::NormaliseDMS(degrees, minutes, seconds, positive);
}

// Whole degrees and minutes to the nearest minute: 30 seconds or more add a
// minute, 60 minutes carry into the degrees; the seconds become 0.
void RoundToWholeMinute(double& degrees, double& minutes, double& seconds)
{
    if (seconds >= 30.0)
        minutes += 1.0;
    if (minutes >= 60.0)
    {
        minutes = 0.0;
        degrees += 1.0;
    }
    seconds = 0.0;
}
} // namespace

void MainFrame::ShowSiteDMS()
{
    site.north = site.latitude >= 0.0;
    SplitDMS(site.latitude, site.latDeg, site.latMin, site.latSec);
    site.east = site.longitude >= 0.0;
    SplitDMS(site.longitude, site.lonDeg, site.lonMin, site.lonSec);
    TransferDataToWindow();
    UpdateViewControls(true);
}

void MainFrame::ApplySite(bool redraw)
{
    site.altitudeKm = site.altitude / 1000.0;
    // The fields allow up to 90 degrees and 60 minutes: a latitude beyond the
    // pole would give wrong look angles, so the position held is shown again.
    if (std::fabs(DecimalOf(site.latDeg, site.latMin, site.latSec, site.north)) > 90.0)
    {
        wxLogError(_("The latitude cannot be more than 90 degrees."));
        ShowSiteDMS();
    }
    site.latitude = CWorld::NormaliseDMS(site.latDeg, site.latMin, site.latSec, site.north);
    site.longitude = CWorld::NormaliseDMS(site.lonDeg, site.lonMin, site.lonSec, site.east);
    if (std::fabs(site.lastLongitude - site.longitude) > MoveTolerance ||
        std::fabs(site.lastLatitude - site.latitude) > MoveTolerance)
    {
        site.lastLatitude = site.latitude;
        site.lastLongitude = site.longitude;
        if (!site.locationName.empty())
        {
            site.locationName.clear();
            UpdateSiteLabel();
        }
    }
    TransferDataToWindow();
    UpdateSiteLabel();
    if (!redraw)
        return;
    // The visible outcome of the recomputation is not reported here: the
    // plot shows it.
    CalcTrack();
    Redraw();
}

void MainFrame::OnSiteChanged(wxCommandEvent&)
{
    // The site is applied only when every field reads: until the text is
    // mended the last valid site stays in use.
    if (!SiteFieldsReadable())
    {
        ReportUnreadableSiteField();
        return;
    }
    TransferDataFromWindow();
    ApplySite(true);
}

void MainFrame::QueueSiteChanged()
{
    wxCommandEvent* event = new wxCommandEvent(wxEVT_BUTTON, static_cast<int>(ID_SITE_CHANGED));
    event->SetEventObject(this);
    GetEventHandler()->QueueEvent(event);
}

wxTextCtrl* MainFrame::UnreadableSiteField() const
{
    for (wxTextCtrl* field : {latDegField, latMinField, latSecField, lonDegField, lonMinField, lonSecField, altField})
    {
        const CheckedNumberValidator* validator =
            field ? dynamic_cast<const CheckedNumberValidator*>(field->GetValidator()) : nullptr;
        if (validator && !validator->FieldReads())
            return field;
    }
    return nullptr;
}

void MainFrame::ReportUnreadableSiteField()
{
    wxTextCtrl* field = UnreadableSiteField();
    if (!field)
        return;
    if (const CheckedNumberValidator* validator = dynamic_cast<const CheckedNumberValidator*>(field->GetValidator()))
        validator->ReportProblem();
}

bool MainFrame::SiteFieldsChanged() const
{
    return site.altitudeKm != site.altitude / 1000.0 ||
           DecimalOf(site.latDeg, site.latMin, site.latSec, site.north) != site.latitude ||
           DecimalOf(site.lonDeg, site.lonMin, site.lonSec, site.east) != site.longitude;
}

bool MainFrame::TakeSiteShown(bool redraw)
{
    if (!SiteFieldsReadable())
    {
        ReportUnreadableSiteField();
        return false;
    }
    TransferDataFromWindow();
    if (!SiteFieldsChanged())
        return true;
    // ApplySite refuses a latitude beyond the pole and shows the site held.
    const bool beyondPole = std::fabs(DecimalOf(site.latDeg, site.latMin, site.latSec, site.north)) > 90.0;
    ApplySite(redraw);
    return !beyondPole;
}

void MainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    if (IsBeingDeleted())
        return;
    if (wxTextCtrl* unreadable = UnreadableSiteField())
    {
        // The focus leaving a field that does not read is brought back to it
        // with the message, once this focus change is over; the text stays
        // as typed.
        if (event.GetWindow() != unreadable)
            CallAfter(&MainFrame::ReportUnreadableSiteField);
        return;
    }
    TransferDataFromWindow();
    if (!SiteFieldsChanged())
        return;
    QueueSiteChanged();
}

void MainFrame::OnRadioButton(wxCommandEvent& event)
{
    const long id = event.GetId();
    if (id == ID_RADIO_NORTH)
        site.north = true;
    else if (id == ID_RADIO_SOUTH)
        site.north = false;
    else if (id == ID_RADIO_EAST)
        site.east = true;
    else if (id == ID_RADIO_WEST)
        site.east = false;
    else if (id == ID_RADIO_HORIZON_PLOT || id == ID_RADIO_ZENITH_PLOT)
    {
        // A new view starts from the default axis scale.
        SetDefaultAxes();
        plot.zenithView = id == ID_RADIO_ZENITH_PLOT;
    }
    event.Skip();
    UpdateViewControls(true);
    QueueSiteChanged();
}

void MainFrame::GetITUTopo(bool ask, const wxString& prefix)
{
    // The estimate is for the coordinates shown even when no focus change
    // applied them yet.
    if (!TakeSiteShown(false))
        return;
    if (topo.IsLoaded())
    {
        const double height = topo.GetHeight(site.latitude, site.longitude);
        if (!ask)
        {
            site.altitudeKm = std::max(height, 0.0);
            site.altitude = site.altitudeKm * 1000.0;
        }
        else if (height != 0.0)
        {
            const wxString text =
                prefix + wxString::Format(_("The estimated altitude from ITU-R data is %1.0f metres.\n\nDo you want "
                                            "to use this altitude?\n"),
                                          height * 1000.0);
            if (AskYesNo(text, _("Altitude Estimate")))
            {
                site.altitudeKm = height;
                site.altitude = height * 1000.0;
            }
        }
        else
        {
            site.altitude = 0.0;
            site.altitudeKm = 0.0;
        }
    }
    else if (ask)
        wxLogError(_("ITUR Topo Data not loaded!"));
    else
    {
        site.altitude = 0.0;
        site.altitudeKm = 0.0;
    }
    TransferDataToWindow();
    ApplySite(true);
}

void MainFrame::OnITUAltitude(wxCommandEvent&)
{
    helpTopic = 12;
    GetITUTopo(true, wxEmptyString);
    helpTopic = 0;
}

void MainFrame::OnWorldMap(wxCommandEvent&)
{
    if (!TakeSiteShown(false))
        return; // the decimal position now matches the fields
    MapDlg dialog(this, wxID_ANY, _("World Map - click to select new location."));
    dialog.lon = site.longitude;
    dialog.lat = site.latitude;
    dialog.showGrid = plot.mapGrid;
    dialog.locationName = site.locationName;
    helpTopic = 4;
    if (dialog.ShowModal() == wxID_OK)
    {
        if (dialog.changed)
        {
            site.locationName.clear();
            site.longitude = dialog.lon;
            site.latitude = dialog.lat;
            ShowSiteDMS();
            // A picked position is kept to the whole minute.
            RoundToWholeMinute(site.latDeg, site.latMin, site.latSec);
            RoundToWholeMinute(site.lonDeg, site.lonMin, site.lonSec);
        }
        TransferDataToWindow();
        UpdateViewControls(true);
        ApplySite(true);
    }
    plot.mapGrid = dialog.showGrid;
    helpTopic = 0;
}
