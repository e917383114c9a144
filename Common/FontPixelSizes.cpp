#include "FontPixelSizes.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// A face: the font's description at one point, with the attributes that
// are not part of the description.
wxString FaceKey(const wxFont& font)
{
    wxFont face(font);
    face.SetPointSize(1);
    wxString key = face.GetNativeFontInfoDesc();
    key << (font.GetUnderlined() ? "\n_" : "\n") << (font.GetStrikethrough() ? "-" : "");
    return key;
}
} // namespace

void FontPixelSizes::Apply(wxFont& font, int pixelHeight)
{
    const int startPoints = font.IsOk() ? font.GetPointSize() : 0;
    // The toolkit's search starts with the font as it is, rounded; only from a
    // whole size is its answer the same as the one below.
    if (pixelHeight <= 0 || startPoints <= 0 || font.GetFractionalPointSize() != startPoints)
    {
        font.SetPixelSize(wxSize(0, pixelHeight));
        return;
    }
    if (m_faces.size() >= MaxFaces)
        m_faces.clear();
    Heights& heights = m_faces[FaceKey(font)];
    if (heights.size() >= MaxSizesPerFace)
        heights.clear();
    const int points = Search(font, heights, startPoints, pixelHeight);
    if (points > 0)
        font.SetPointSize(points);
    else
        font.SetPixelSize(wxSize(0, pixelHeight));
}

int FontPixelSizes::Search(const wxFont& face, Heights& heights, int startPoints, int pixelHeight)
{
    wxFont probe(face);
    std::unique_ptr<wxScreenDC> dc; // as the toolkit measures, made when first needed
    auto measure = [&](int points) {
        if (heights.count(points) > 0)
            return;
        if (!dc)
            dc = std::make_unique<wxScreenDC>();
        probe.SetPointSize(points);
        dc->SetFont(probe);
        heights.emplace(points, dc->GetCharHeight());
    };
    if (heights.empty())
        measure(startPoints);

    for (int step = 0;; ++step)
    {
        // The sizes known to fit and not to fit on either side of the answer.
        int fits = 0;
        int tooTall = 0;
        for (const auto& [points, height] : heights)
        {
            if (height <= pixelHeight)
                fits = points;
            else if (tooTall == 0)
                tooTall = points;
        }
        if (fits > 0 && tooTall > 0 && fits > tooTall)
            return 0; // heights that do not grow with the size
        if (fits > 0 && tooTall == fits + 1)
            return fits;
        if (tooTall == 1 || step > 64)
            return 0;

        // Heights grow in proportion to the size: the size they suggest, from
        // the nearest size known, kept strictly between the bounds (halfway
        // between them after a few tries, so that the search always ends).
        const int near = fits > 0 ? fits : tooTall;
        const double suggested = std::floor(pixelHeight * static_cast<double>(near) / std::max(1, heights[near]));
        int next = static_cast<int>(std::min<double>(MaxPoints, std::max(1.0, suggested)));
        if (fits == 0)
            next = std::min(next, tooTall - 1);
        else if (tooTall == 0)
            next = std::max(next + 1, fits + 1);
        else if (step < 4)
            next = std::clamp(next, fits + 1, tooTall - 1);
        else
            next = fits + (tooTall - fits) / 2;
        if (next > MaxPoints)
            return 0;
        measure(next);
    }
}
