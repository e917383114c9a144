#include "TextLayouts.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>

#include <algorithm>

TextLayouts::~TextLayouts()
{
    Clear();
}

void TextLayouts::Clear()
{
    for (auto& kind : m_kinds)
        for (auto& font : kind.fonts)
            for (auto& entry : font.second)
                g_object_unref(entry.second);
    m_kinds.clear();
    m_count = 0;
}

TextLayouts::Texts& TextLayouts::TextsFor(cairo_t* cr, const wxString& fontKey)
{
    // What a layout takes from the context it is made on: the turning and
    // scaling of its transformation (not where it is moved to), its own
    // font options and its surface's; each kind has layouts of its own.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    const unsigned long optionsHash = cairo_font_options_hash(options);
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    const unsigned long surfaceHash = cairo_font_options_hash(options);
    cairo_font_options_destroy(options);
    const std::array<double, 4> linear{matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    auto kind = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const ContextKind& k)
                             { return k.linear == linear && k.options == optionsHash && k.surface == surfaceHash; });
    if (kind == m_kinds.end())
    {
        m_kinds.push_back(ContextKind{linear, optionsHash, surfaceHash, {}});
        kind = m_kinds.end() - 1;
    }
    return kind->fonts[fontKey];
}

bool TextLayouts::Draw(cairo_t* cr, const wxFont& font, const wxString& fontKey, const wxColour& colour,
                       const wxString& text, double x, double y, double radians, const wxColour* background)
{
    if (!cr || !font.IsOk() || font.GetUnderlined() || font.GetStrikethrough() || !colour.IsOk() || text.empty() ||
        (background && !background->IsOk()) || (background && radians != 0.0))
        return false;
    // A turned text is drawn at the origin of a context moved to its place
    // and turned, the moving and turning undone after, as the toolkit's
    // context does, to the same rounding.
    if (radians != 0.0)
    {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -radians);
        const bool drawn = Draw(cr, font, fontKey, colour, text, 0.0, 0.0, 0.0, nullptr);
        cairo_rotate(cr, radians);
        cairo_translate(cr, -x, -y);
        return drawn;
    }
    // The layouts are drawn again on a context of their kind (a redraw has
    // a context of its own): bringing a layout up to date with a context
    // would lay it out anew, changed or not.
    auto& texts = TextsFor(cr, fontKey);
    auto found = texts.find(text);
    if (found == texts.end())
    {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (!utf8.data())
            return false;
        if (m_count >= MaxLayouts)
        {
            Clear();
            return Draw(cr, font, fontKey, colour, text, x, y, radians, background);
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
        found = texts.emplace(text, layout).first;
        ++m_count;
    }
    auto setColour = [cr](const wxColour& c)
    { cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0); };
    if (background)
    {
        // The box of the text's logical extent, filled without outline.
        int width = 0, height = 0;
        pango_layout_get_size(found->second, &width, &height);
        setColour(*background);
        cairo_rectangle(cr, x, y, width / static_cast<double>(PANGO_SCALE), height / static_cast<double>(PANGO_SCALE));
        cairo_fill(cr);
    }
    setColour(colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, found->second);
    return true;
}
