// Element sets, satellite selection and the track computation.
#include "MainFrame.h"

#include "AppServices.h"
#include "SatSelectDlg.h"
#include "StandardColours.h"
#include "TLEList.h"
#include "TLETrackSetDlg.h"
#include "TextFileReader.h"
#include "zwxFileCommon.h"

#include <wx/checkbox.h>
#include <wx/log.h>

#include <cmath>
#include <memory>

namespace
{
// A length in hours as whole hours and minutes, rounded to the nearest
// minute (a rounded 60 minutes carries into the hours).
void SplitHours(double hours, int& wholeHours, int& minutes)
{
    const long long total = std::llround(hours * 60.0);
    wholeHours = static_cast<int>(total / 60);
    minutes = static_cast<int>(total % 60);
}
} // namespace

void MainFrame::ClearTLE()
{
    azElTrack.Clear();
    tle = TLEData();
    azElLabels.Clear();
    tleLoaded = false;
    tleFileName.clear();
    track.hasPoints = false;
    SwitchTimeLabelsOn();
    norad = Norad();
}

void MainFrame::SwitchTimeLabelsOn()
{
    plot.showTimeLabels = true;
    // The box is bound to the switch: left unticked, the next transfer from
    // the window would switch the labels off again.
    if (checkTimeLabels)
        checkTimeLabels->SetValue(true);
}

void MainFrame::SelectSatellite(TLEList& list)
{
    ClearTLE();
    const TLEData* chosen = nullptr;
    wxString fileName;
    TLEList picked;
    std::unique_ptr<AppBusyCursor> busy;
    if (list.size() > 1)
    {
        helpTopic = 15;
        SatSelectDlg dialog(this, _("Select Satellite:"));
        dialog.sourceList = &list;
        dialog.singleSelection = true;
        if (dialog.ShowModal() == wxID_OK)
        {
            // Kept on until the track dialog has been handled.
            busy.reset(new AppBusyCursor());
            picked = dialog.selectedSets;
            if (!picked.empty())
            {
                chosen = &picked.front();
                fileName = picked.fileName;
            }
        }
    }
    else if (list.size() == 1)
    {
        chosen = &list.front();
        fileName = list.fileName;
    }
    else
    {
        ReportNoElementSet(list.fileName);
    }

    if (chosen)
    {
        tle = *chosen;
        tleLoaded = true;
        if (norad.SetTLE(tle))
        {
            tleFileName = fileName;
            track.SetWindow(norad.FirstWholeSecondOfEpoch(), 24.0);
            track.labelStepMinutes = 1.0;
            ModTLETrack();
        }
        else
        {
            wxLogError(_("The element set \"%s\" cannot be used: lines 1 and 2 must each have 69 characters, "
                         "begin with 1 and 2, carry the same catalogue number and end in a correct check digit."),
                       QuotedForMessage(tle.name));
            // A refused set is not kept: it can be neither saved nor named.
            ClearTLE();
        }
    }
    helpTopic = 0;
}

void MainFrame::ReportNoElementSet(const wxString& path)
{
    wxLogError(_("No element set found in file:\n%s\nEach set needs a name line followed by line 1 and line 2, "
                 "each of 69 characters."),
               PathForMessage(path));
}

void MainFrame::ReportUnreadElementFile(const wxString& path)
{
    // A file that could not be opened or read has been reported by the
    // reader; an empty file holds no element set.
    TextFileReader reader(path);
    wxString line;
    if (reader.IsOpened() && !reader.ReadLine(line) && !reader.HadReadError())
        ReportNoElementSet(path);
}

void MainFrame::ModTLETrack()
{
    helpTopic = 16;
    TLETrackSetDlg dialog(this, -1, _("TLE Orbit Track Settings"));
    dialog.tleData = tle;
    dialog.tleFileName = GetFileFullName(tleFileName);
    dialog.startTime = track.start;
    SplitHours(track.lengthHours, dialog.lengthHours, dialog.lengthMinutes);
    // The label step in minutes and seconds, rounded to the nearest second.
    SplitHours(track.labelStepMinutes, dialog.labelMinutes, dialog.labelSeconds);
    dialog.trackColour = plot.colours[ColourTrack];
    dialog.lineWidth = static_cast<float>(track.lineWidth);
    dialog.defaultColour = StandardColours[1];
    dialog.defaultLabelMinutes = 1;

    if (dialog.ShowModal() == wxID_OK)
    {
        AppBusyCursor busy;
        wxLogStatus(this, _("Calculating orbit..."));
        track.SetWindow(dialog.startTime, dialog.lengthHours + dialog.lengthMinutes / 60.0);
        track.labelStepMinutes = dialog.labelMinutes + dialog.labelSeconds / 60.0;
        plot.colours[ColourTrack] = dialog.trackColour;
        track.lineWidth = static_cast<int>(std::floor(dialog.lineWidth + 0.5));

        if (norad.valid)
        {
            track.failed = false;
            bool visible = false;
            track.failed = !CalcTrack(norad, visible);
            if (azElTrack.propagationFailed)
                wxLogError(_("The selected element set cannot be propagated (decayed or invalid)."));
            else if (!track.failed && !visible)
                wxLogMessage(_(" All of the selected TLE orbit is below the horizon at the current location. "));
        }
        wxLogStatus(this, wxEmptyString);
    }
    helpTopic = 0;
}

bool MainFrame::CalcTrack(Norad& propagator, bool& visible)
{
    visible = false;
    azElTrack.Clear();
    azElLabels.Clear();
    bool result = false;
    if (propagator.valid)
    {
        // The start's exact offset from the epoch as the element set states
        // it, so that the points and the table rows stand at the start and
        // its steps. A start before the epoch (or none) moves to the epoch's
        // first whole second, the end with it.
        double startMinutes = propagator.MinutesSinceEpoch(track.start);
        if (!(startMinutes >= 0.0))
        {
            track.SetWindow(propagator.FirstWholeSecondOfEpoch(), track.lengthHours);
            startMinutes = propagator.MinutesSinceEpoch(track.start);
        }
        const double stopMinutes = track.lengthHours * 60.0 + startMinutes;
        azElTrack.Calculate(propagator, site.latitude, site.longitude, site.altitudeKm, startMinutes,
                            stopMinutes, 0.1);
        visible = !azElTrack.points.empty() && azElTrack.maxElevation > 0.0;
        if (visible)
            azElLabels.Calculate(propagator, site.latitude, site.longitude, site.altitudeKm,
                                 startMinutes, stopMinutes, track.labelStepMinutes);
        else
        {
            azElTrack.Clear();
            azElLabels.Clear();
        }
        // A visible track is kept even when no label time falls into the pass.
        result = !azElTrack.noTrack;
    }
    track.hasPoints = !azElTrack.points.empty();
    if (!track.hasPoints)
        SwitchTimeLabelsOn();
    return result;
}

void MainFrame::CalcTrack()
{
    if (!tleLoaded || !norad.valid || track.failed)
        return;
    bool visible = false;
    track.failed = !CalcTrack(norad, visible);
}

void MainFrame::OnTrackSettings(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    ModTLETrack();
    Redraw();
}
