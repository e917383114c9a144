// The satellite's track and its time labels on the plots: the entry points
// the plots call, drawn by the track layer on the plot's sky view.
#include "MainFrame.h"

#include "PlotPanel.h"
#include "SkyView.h"
#include "TrackLayer.h"

void MainFrame::DrawTrack()
{
    if (!plotPanel || azElTrack.points.empty())
        return;
    const SkyView view = PlotSkyView();
    const TrackLayer layer(view);
    layer.DrawTrack(azElTrack.points, plot.colours[ColourTrack], track.lineWidth);
    if (azElLabels.rows.empty() || !plot.showTimeLabels)
        return;
    layer.DrawTimeLabels(azElLabels, plot.fonts[plot.zenithView ? FontZenithTimeLabels : FontTimeLabels],
                         plot.colours[ColourTimeLabels]);
}

void MainFrame::DrawTimeLabel(double azimuth, double elevation, const wxString& text)
{
    if (!plotPanel)
        return;
    const SkyView view = PlotSkyView();
    TrackLayer(view).DrawTimeLabel(azimuth, elevation, text);
}
