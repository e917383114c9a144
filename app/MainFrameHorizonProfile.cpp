// The horizon profile and its labels on the plots: the entry points the
// plots call, drawn by the profile layer on the plot's sky view.
#include "MainFrame.h"

#include "PlotPanel.h"
#include "ProfileLayer.h"
#include "SkyView.h"

void MainFrame::DrawHorizon()
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    ProfileLayer(view, horizon).Draw(plot.colours[ColourForeground], plot.colours[ColourHorizon]);
}

void MainFrame::DrawHorizonLabels()
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    ProfileLayer(view, horizon)
        .DrawLabels(plot.fonts[plot.zenithView ? FontZenithHorizonLabels : FontHorizonLabels],
                    plot.colours[ColourHorizonLabels]);
}
