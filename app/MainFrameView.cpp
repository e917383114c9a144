// View commands and the view controls: the plot type, the axis scales, the
// display check boxes and the site label (the display options are in
// MainFrameOptions.cpp). These
// commands change only how the pass is shown: they redraw without
// recomputing the track.
#include "MainFrame.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/validate.h>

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

void MainFrame::SetDefaultAxes()
{
    plot.azLeft = -180.0;
    plot.azRight = 180.0;
    plot.elBottom = 0.0;
    plot.elTop = 90.0;
}

void MainFrame::ShowView(bool zenith)
{
    // A new view starts from the default axis scale, as with the view radios.
    SetDefaultAxes();
    plot.zenithView = zenith;
    UpdateViewControls(true);
    Redraw();
}

void MainFrame::OnStandardPlot(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    ShowView(false);
}

void MainFrame::OnFullSkyPlot(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    ShowView(true);
}

void MainFrame::OnDefaultAxes(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    SetDefaultAxes();
    Redraw();
}

void MainFrame::OnControlChange(wxCommandEvent& event)
{
    // Only the display switches are taken: the site fields are applied when
    // every one of them reads (OnChildFocus, TakeSiteShown).
    for (wxCheckBox* box : {checkShowHorizon, checkHorizonLabels, checkAntennaLimits, checkTimeLabels})
    {
        if (box && box->GetValidator())
            box->GetValidator()->TransferFromWindow();
    }
    wxLogStatus(this, wxEmptyString);
    event.Skip();
    Redraw();
}
