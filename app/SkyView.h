// The sky as a plot shows it: the canvas, the horizon chart's azimuth window
// and elevation range, or the zenith plot's disc, and the one rule by which
// every plot element places an azimuth, or a run of azimuths, in it.
//
// On the chart an azimuth stands at its place in the window
// (AzimuthWindow::Place); a run of azimuths that keeps increasing (a horizon
// profile running round the sky) is drawn once for each whole turn by which
// it can be shifted to meet the window, each copy over the points near the
// window only. On the disc an azimuth stands as it is
// and a run once, unshifted.
#pragma once

#include "AzimuthWindow.h"

#include <cstddef>
#include <vector>

class PlotPanel;
struct PlotSettings;

class SkyView
{
public:
    // One copy of a run: its points begin..end-1, shifted by shiftDeg.
    struct Copy
    {
        double shiftDeg = 0.0;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // elLowerDeg, elUpperDeg: the chart's elevation range (the disc always
    // shows 0 to 90).
    SkyView(PlotPanel& canvas, const AzimuthWindow& window, double elLowerDeg, double elUpperDeg, bool disc);
    // The view the plot settings give: the window of the azimuth axis limits
    // as entered, their elevation limits (unusable ones, equal or not
    // finite, give 0 to 90) and the view in use.
    static SkyView FromSettings(PlotPanel& canvas, const PlotSettings& plot);

    PlotPanel& Canvas() const { return m_canvas; }
    const AzimuthWindow& Window() const { return m_window; }
    bool IsDisc() const { return m_disc; }
    // The chart's azimuth limits (those of the window) and elevation range.
    double Left() const { return m_window.left; }
    double Right() const { return m_window.right; }
    double Lower() const { return m_elLowerDeg; }
    double Upper() const { return m_elUpperDeg; }

    // The place of an azimuth in the window (AzimuthWindow::Place).
    double Place(double azimuth) const { return m_window.Place(azimuth); }
    // Every place of an azimuth in the window (AzimuthWindow::Places).
    std::vector<double> Places(double azimuth) const { return m_window.Places(azimuth); }
    // The whole turns (in degrees) by which a run from first to last
    // (first <= last) can be shifted so that some of it lies in the window,
    // from the lowest; none when either end is not finite.
    std::vector<double> Shifts(double first, double last) const;
    // The copies of a run of non-decreasing azimuths that meet the window:
    // one for each of its Shifts, holding the points that reach within a
    // turn of the window (the lines from the nearest point beyond included).
    // On the disc one copy of the whole run.
    std::vector<Copy> Copies(const std::vector<double>& azimuths) const;

    // The azimuth reduced into [0, 360) (no number stays no number).
    static double OneTurn(double azimuth);
    // An azimuth above 180 taken one turn lower, any other as it is: an
    // azimuth of [0, 360) in (-180, 180], as the default chart and the sky
    // disc take the track.
    static double HalfTurn(double azimuth);

private:
    PlotPanel& m_canvas;
    AzimuthWindow m_window;
    double m_elLowerDeg;
    double m_elUpperDeg;
    bool m_disc;
};
