#include "TextLayouts.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>

TextLayouts::~TextLayouts()
{
    Clear();
    if (m_options)
        cairo_font_options_destroy(m_options);
    if (m_surfaceOptions)
        cairo_font_options_destroy(m_surfaceOptions);
}

void TextLayouts::Clear()
{
    for (auto& font : m_layouts)
        for (auto& entry : font.second)
            g_object_unref(entry.second);
    m_layouts.clear();
    m_count = 0;
}

bool TextLayouts::SameContext(cairo_t* cr)
{
    // What a layout takes from the context it is made on: its
    // transformation and its own and its surface's font options.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_surface_get_font_options(cairo_get_target(cr), surfaceOptions);
    const std::array<double, 6> elements{matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    const bool same = m_options && m_surfaceOptions && elements == m_matrix &&
                      cairo_font_options_equal(options, m_options) &&
                      cairo_font_options_equal(surfaceOptions, m_surfaceOptions);
    if (same)
    {
        cairo_font_options_destroy(options);
        cairo_font_options_destroy(surfaceOptions);
        return true;
    }
    if (m_options)
        cairo_font_options_destroy(m_options);
    if (m_surfaceOptions)
        cairo_font_options_destroy(m_surfaceOptions);
    m_matrix = elements;
    m_options = options;
    m_surfaceOptions = surfaceOptions;
    return false;
}

bool TextLayouts::Draw(cairo_t* cr, const wxFont& font, const wxString& fontKey, const wxColour& colour,
                       const wxString& text, double x, double y, const wxColour* background)
{
    if (!cr || !font.IsOk() || font.GetUnderlined() || font.GetStrikethrough() || !colour.IsOk() || text.empty() ||
        (background && !background->IsOk()))
        return false;
    // The layouts are drawn again on a context like the one they were made
    // on (a redraw has a context of its own): bringing a layout up to date
    // with a context would lay it out anew, changed or not.
    if (!SameContext(cr))
        Clear();
    auto& texts = m_layouts[fontKey];
    auto found = texts.find(text);
    if (found == texts.end())
    {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (!utf8.data())
            return false;
        if (m_count >= MaxLayouts)
        {
            Clear();
            return Draw(cr, font, fontKey, colour, text, x, y, background);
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
