// The satellite's track and its time labels drawn on a sky view, the same
// way on the chart and the disc through the canvas's current mapping. Every
// drawing leaves the canvas's state as it found it.
#pragma once

#include "AzElTrack.h"
#include "LEOAzElLabels.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <vector>

class SkyView;

class TrackLayer
{
public:
    explicit TrackLayer(const SkyView& view);

    // The track's points (the separator (0, -90) between visible stretches)
    // as lines of the colour and width (pixels).
    void DrawTrack(const std::vector<AzElPoint>& points, const wxColour& colour, int widthPixels) const;
    // The time label of every row above the horizon at each of its places,
    // in the font and colour.
    void DrawTimeLabels(const LEOAzElLabels& labels, const wxFont& font, const wxColour& colour) const;
    // One time label: a diamond mark at the point and the text beside it, when
    // the point lies above the horizon and inside the chart's azimuths.
    void DrawTimeLabel(double azimuth, double elevation, const wxString& text) const;

private:
    const SkyView& m_view;
};
