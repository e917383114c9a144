// Texts laid out once and drawn again: the toolkit's context lays out every
// text anew each time it draws it (a layout made, its font set, the text
// split into runs and shaped), though a plot draws the same texts in the
// same fonts at every redraw. The layouts kept here are made and drawn as
// the context makes and draws its own, so that what they draw is the same.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstddef>
#include <unordered_map>

#include <array>

struct _cairo;
struct _cairo_font_options;
struct _PangoLayout;

class TextLayouts
{
public:
    TextLayouts() = default;
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;
    ~TextLayouts();

    // Draws one line of text, the top left corner of its box at (x, y), on
    // the cairo context in the font and colour, on its box filled in the
    // background colour when one is given, as the toolkit's context draws an
    // unturned text; fontKey tells the font from every other. False
    // when the text is not drawn here (a font with underline or
    // strikethrough, which the toolkit marks on its layout): the toolkit's
    // context draws it then.
    bool Draw(_cairo* cr, const wxFont& font, const wxString& fontKey, const wxColour& colour, const wxString& text,
              double x, double y, const wxColour* background = nullptr);
    // Lets go of every layout.
    void Clear();
    size_t Count() const { return m_count; }

    // A plot has some hundreds of texts; more start over rather than grow.
    static constexpr size_t MaxLayouts = 4096;

private:
    // Whether the context's transformation and font options are those the
    // layouts were made with; they become so.
    bool SameContext(_cairo* cr);

    // By font, then text.
    using Texts = std::unordered_map<wxString, _PangoLayout*, wxStringHash, wxStringEqual>;
    std::unordered_map<wxString, Texts, wxStringHash, wxStringEqual> m_layouts;
    size_t m_count = 0;
    std::array<double, 6> m_matrix{}; // xx, yx, xy, yy, x0, y0
    _cairo_font_options* m_options = nullptr;
    _cairo_font_options* m_surfaceOptions = nullptr;
};
