// Texts laid out once and drawn again: the toolkit's context lays out every
// text anew each time it draws it (a layout made, its font set, the text
// split into runs and shaped), though a plot draws the same texts in the
// same fonts at every redraw. The layouts kept here are made and drawn as
// the context makes and draws its own, so that what they draw is the same.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

struct _cairo;
struct _PangoLayout;

class TextLayouts
{
public:
    TextLayouts() = default;
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;
    ~TextLayouts();

    // Draws one line of text, the top left corner of its box at (x, y), on
    // the cairo context in the font and colour, turned by radians
    // anticlockwise about that corner, or unturned on its box filled in the
    // background colour when one is given, as the toolkit's context draws
    // it; fontKey tells the font from every other. False when the text is
    // not drawn here (a font with underline or strikethrough, which the
    // toolkit marks on its layout, or a turned text on a box): the toolkit
    // draws it then.
    bool Draw(_cairo* cr, const wxFont& font, const wxString& fontKey, const wxColour& colour, const wxString& text,
              double x, double y, double radians = 0.0, const wxColour* background = nullptr);
    // Lets go of every layout.
    void Clear();
    size_t Count() const { return m_count; }

    // A plot has some hundreds of texts; more start over rather than grow.
    static constexpr size_t MaxLayouts = 2048;

private:
    using Texts = std::unordered_map<wxString, _PangoLayout*, wxStringHash, wxStringEqual>;
    // The layouts made on one kind of context, by font.
    struct ContextKind
    {
        std::array<double, 4> linear; // xx, yx, xy, yy of its transformation
        unsigned long options;        // its font options, hashed (every field)
        unsigned long surface;        // its surface's
        std::unordered_map<wxString, Texts, wxStringHash, wxStringEqual> fonts;
    };
    // The texts of the font kept for the kind of context cr is.
    Texts& TextsFor(_cairo* cr, const wxString& fontKey);

    std::vector<ContextKind> m_kinds;
    size_t m_count = 0;
};
