// The horizon profile drawn on a sky view: a filled area over the sky where
// terrain or buildings block it, and its labels, on the chart or the disc.
// Every drawing leaves the canvas's state as it found it.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class HorizonList;
class SkyView;

class ProfileLayer
{
public:
    ProfileLayer(const SkyView& view, const HorizonList& horizon);

    // The profile as a line of the outline colour over an area of the fill
    // colour.
    void Draw(const wxColour& outline, const wxColour& fill) const;
    // The labels of the points, in the font and colour, each on a white box.
    void DrawLabels(const wxFont& font, const wxColour& colour) const;

private:
    const SkyView& m_view;
    const HorizonList& m_horizon;
};
