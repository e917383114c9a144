// View commands and the view controls: the plot type, the axis scales, the
// display options and the site label.
//
// Until the view commands are part of the program their handlers do nothing
// visible; the radio and menu synchronisation and the site label are here.
#include "MainFrame.h"

#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

void MainFrame::UpdateViewControls(bool setControls)
{
    if (setControls)
    {
        if (radioNorth && radioSouth)
            (site.north ? radioNorth : radioSouth)->SetValue(true);
        if (radioEast && radioWest)
            (site.east ? radioEast : radioWest)->SetValue(true);
        if (radioHorizonPlot && radioZenithPlot)
            (plot.zenithView ? radioZenithPlot : radioHorizonPlot)->SetValue(true);
        if (viewMenu)
            viewMenu->Check(plot.zenithView ? ID_FULL_SKY_PLOT : ID_STANDARD_PLOT, true);
    }
    UpdateSiteLabel();
}

void MainFrame::UpdateSiteLabel()
{
    if (!stationSizer)
        return;
    wxString caption = site.siteName;
    if (!site.locationName.empty())
        caption += " (" + site.locationName.Left(22) + ")";
    stationSizer->GetStaticBox()->SetLabel(caption);
    Refresh();
}

bool MainFrame::HorizonHasPoints() const
{
    return !horizon.empty();
}

void MainFrame::OnStandardPlot(wxCommandEvent&)
{
    // Minimal until the view commands.
}

void MainFrame::OnFullSkyPlot(wxCommandEvent&)
{
    // Minimal until the view commands.
}

void MainFrame::OnDefaultAxes(wxCommandEvent&)
{
    // Minimal until the view commands.
}

void MainFrame::OnViewOptions(wxCommandEvent&)
{
    // Minimal until the display options dialog.
}

void MainFrame::OnControlChange(wxCommandEvent& event)
{
    // Minimal until the view commands.
    event.Skip();
}
