// Element sets, satellite selection and the track computation.
//
// Until the track commands are part of the program these handlers keep only
// the state the rest of the window reads; they change nothing visible.
#include "MainFrame.h"

#include "TLEList.h"

void MainFrame::ClearTLE()
{
    // Minimal until the track commands: forget the satellite and its track.
    tle = TLEData();
    norad = Norad();
    tleLoaded = false;
    tleFileName.clear();
    azElTrack.Clear();
    azElLabels.Clear();
    track.hasPoints = false;
}

void MainFrame::SelectSatellite(TLEList&)
{
    // Minimal until the track commands: no satellite is picked.
}

void MainFrame::CalcTrack()
{
    // Minimal until the track commands: no track is computed.
}

void MainFrame::OnTrackSettings(wxCommandEvent&)
{
    // Minimal until the track commands.
}
