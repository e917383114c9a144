// The antenna's movement limits drawn on a sky view: hatched areas where the
// antenna cannot point, as boxes on the horizon chart and as a disc, sectors
// and a ring on the zenith plot. The hatching is drawn with the raster
// operation AND REVERSE, so it darkens what lies under it. Every drawing
// leaves the canvas's state as it found it.
#pragma once

#include "AntennaLimits.h"

#include <wx/colour.h>

class SkyView;

class LimitsLayer
{
public:
    // outline: the colour of the limit lines and outlines; shade: the
    // hatching's.
    LimitsLayer(const SkyView& view, const wxColour& outline, const wxColour& shade);

    // Everything of the limits the view shows.
    void Draw(const AntennaLimits& limits) const;
    // The limits on the horizon chart, in whatever azimuth window it shows.
    void DrawWindowLimits(const AntennaLimits& limits) const;
    // A hatched box between the chart coordinates (azimuths x, elevations y).
    void DrawLimitBox(double x1, double x2, double y1, double y2) const;
    // The hatched sky above the elevation on the disc.
    void DrawElevationDisc(double elevation) const;
    // The hatched sector from azimuth a1 eastward to a2 between the
    // elevations e1 and e2 on the disc; equal azimuths give the whole ring.
    void DrawAzimuthSector(double a1, double a2, double e1, double e2) const;

private:
    const SkyView& m_view;
    wxColour m_outline;
    wxColour m_shade;
};
