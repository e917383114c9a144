// Earth-station commands that take the site from a place: the major-cities
// list, the user's own map file of places and typed AMG coordinates. Each
// ends in ApplySite (through GetITUTopo for the altitude where the place
// gives none).
#include "MainFrame.h"

#include "AMGEntryDlg.h"
#include "AppServices.h"
#include "CitySelectDlg.h"
#include "MapList.h"
#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
// Holds the window's help topic for one command and sets it back to 0 on
// every way out.
class HelpTopicScope
{
public:
    HelpTopicScope(int& topic, int value) : m_topic(topic) { m_topic = value; }
    ~HelpTopicScope() { m_topic = 0; }
    HelpTopicScope(const HelpTopicScope&) = delete;
    HelpTopicScope& operator=(const HelpTopicScope&) = delete;

private:
    int& m_topic;
};

// Counts the records logged while it is installed (wxLogChain passes every
// record on to the target in force before).
class RecordCounter : public wxLog
{
public:
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

// Reads a map file; a file that gives no point and whose reader reported
// nothing (an empty file, a GPX file without points) is reported here, so
// that the command never ends without a word.
bool LoadPlaces(MapList& places, const wxString& path)
{
    RecordCounter* counter = new RecordCounter; // owned by the chain
    int reported = 0;
    bool loaded = false;
    {
        wxLogChain chain(counter);
        loaded = places.LoadFile(path);
        reported = counter->count;
    }
    if (!loaded && reported == 0)
        wxLogError(_("No usable data found in file:\n%s\n"), PathForMessage(path));
    return loaded;
}
} // namespace

bool MainFrame::PickPlace(const wxString& path, bool splitCityCountry, CitySelection& picked)
{
    int result = wxID_CANCEL;
    {
        // The busy cursor stays on from reading the list until the dialog
        // has closed.
        AppBusyCursor busy;
        MapList places;
        if (!LoadPlaces(places, path))
            return false;
        CitySelectDlg dialog(this, _("Select City:"));
        dialog.mapList = &places;
        dialog.splitCityCountry = splitCityCountry;
        dialog.singleSelection = true;
        dialog.subtitle = GetFileFullName(path);
        result = dialog.ShowModal();
        picked = dialog;
        picked.mapList = nullptr;
    }
    return result == wxID_OK && picked.pointSet[0];
}

void MainFrame::SetSiteFromPlace(double latitude, double longitude, const wxString& name)
{
    site.latitude = latitude;
    site.longitude = longitude;
    site.locationName = name;
    // The place name survives ApplySite: this is no move.
    site.lastLatitude = latitude;
    site.lastLongitude = longitude;
    ShowSiteDMS();
    UpdateSiteLabel();
}

void MainFrame::OnMajorCity(wxCommandEvent&)
{
    TransferDataFromWindow();
    HelpTopicScope topic(helpTopic, 13);
    const wxString path = FindDataFile(MajorCitiesFileName);
    if (RegularFile::Missing(path))
    {
        DataFileNotFoundMessage(MajorCitiesFileName);
        return;
    }
    CitySelection picked;
    if (!PickPlace(path, true, picked))
        return;
    SetSiteFromPlace(picked.pointLat[0], picked.pointLon[0], picked.pointName[0]);
    // The list's heights are not used: the altitude is the ITU-R estimate.
    GetITUTopo(false, wxEmptyString);
}

void MainFrame::OnUserSite(wxCommandEvent&)
{
    TransferDataFromWindow();
    HelpTopicScope topic(helpTopic, 14);
    wxString path;
    wxString extension = MapList::DefaultExt;
    if (OpenFileDialog(this, MapList::OpenWildcard, lastPath, path, extension, _("Select User Input File...")) !=
        wxID_OK)
        return;
    CitySelection picked;
    if (!PickPlace(path, false, picked))
        return;
    SetSiteFromPlace(picked.pointLat[0], picked.pointLon[0], picked.pointName[0]);
    const double height = picked.pointHeight[0];
    if (height > -9999.0)
    {
        site.altitude = height;
        site.altitudeKm = height / 1000.0;
        TransferDataToWindow();
        ApplySite(true);
        return;
    }
    site.altitude = 0.0;
    site.altitudeKm = 0.0;
    TransferDataToWindow();
    GetITUTopo(true, _("Selected Location does not include valid altitude data.\n\n"));
}

void MainFrame::OnAMGEntry(wxCommandEvent&)
{
    HelpTopicScope topic(helpTopic, 5);
    AMGEntryDlg dialog(this, -1, _("Enter AMG Coordinates"));
    dialog.singleLocation = true;
    if (dialog.ShowModal() != wxID_OK || dialog.pointIndex != 1)
        return;
    site.altitude = 0.0;
    site.altitudeKm = 0.0;
    SetSiteFromPlace(dialog.lat, dialog.lon, wxEmptyString);
    GetITUTopo(true, wxEmptyString);
}
