// Sizes fonts to a pixel height as the toolkit does, with fewer measurements.
//
// The toolkit has no pixel size for a font on GTK: it looks for the largest
// whole point size whose character height fits, measuring the font at half
// a dozen sizes on the way, and each size it tries is a font pango has to
// find and load. The plots size the same few faces to many heights, at the
// start and at every resize. The character heights measured are kept for
// each face (its description at no particular size), and a new height is
// looked for between the sizes already known to fit and not to fit, starting
// from the size the known heights are in proportion to; most heights then
// need one or two new measurements, or none.
//
// The answer is the toolkit's: the largest whole point size whose character
// height fits. Where that is not well defined here (a font that starts from
// a fractional size, heights that do not grow with the size, nothing that
// fits) the toolkit's own search runs instead.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <map>
#include <unordered_map>

class FontPixelSizes
{
public:
    // What font.SetPixelSize(wxSize(0, pixelHeight)) does.
    void Apply(wxFont& font, int pixelHeight);

private:
    // Character height in pixels, by whole point size.
    using Heights = std::map<int, int>;

    // The faces of a plot and a few chosen by the user; the sizes of a face
    // up to far beyond any screen. Past either, what is known is forgotten.
    static constexpr size_t MaxFaces = 64;
    static constexpr size_t MaxSizesPerFace = 4096;
    static constexpr int MaxPoints = 1 << 20;

    // The largest whole point size whose height is at most pixelHeight, or 0
    // when the toolkit must answer.
    int Search(const wxFont& face, Heights& heights, int startPoints, int pixelHeight);

    std::unordered_map<wxString, Heights, wxStringHash, wxStringEqual> m_faces;
};
