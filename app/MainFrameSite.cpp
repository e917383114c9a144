// Earth-station commands: typed coordinates, hemisphere radios, the world
// map, place lists, AMG entry and the ITU-R altitude estimate.
//
// Until the site commands are part of the program these handlers do nothing
// visible; ApplySite already recomputes and redraws.
#include "MainFrame.h"

void MainFrame::ApplySite(bool redraw)
{
    // Minimal until the site commands: recompute the track over the current
    // window and redraw.
    if (tleLoaded && !track.failed)
        CalcTrack();
    if (redraw)
        Redraw();
}

void MainFrame::ShowSiteDMS()
{
    // Minimal until the site commands.
}

void MainFrame::OnSiteChanged(wxCommandEvent&)
{
    // Minimal until the site commands.
}

void MainFrame::OnWorldMap(wxCommandEvent&)
{
    // Minimal until the site commands.
}

void MainFrame::OnRadioButton(wxCommandEvent& event)
{
    // Minimal until the site commands.
    event.Skip();
}

void MainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    // Minimal until the site commands.
    event.Skip();
}

void MainFrame::OnITUAltitude(wxCommandEvent&)
{
    // Minimal until the site commands.
}

void MainFrame::OnMajorCity(wxCommandEvent&)
{
    // Minimal until the site commands.
}

void MainFrame::OnUserSite(wxCommandEvent&)
{
    // Minimal until the site commands.
}

void MainFrame::OnAMGEntry(wxCommandEvent&)
{
    // Minimal until the site commands.
}
