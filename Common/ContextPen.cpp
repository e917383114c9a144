/*
 * Remembers the drawing state read back from a cairo context after a pen was put on it, and later
 * tells whether that state is still there. Remember takes the snapshot; Holds reads the context
 * afresh and compares.
 */
#include "ContextPen.h"

#include <cairo.h>

bool ContextPen::State::operator==(const State& other) const
{
    return source == other.source && red == other.red && green == other.green && blue == other.blue &&
           alpha == other.alpha && width == other.width && miterLimit == other.miterLimit &&
           tolerance == other.tolerance && dashOffset == other.dashOffset && cap == other.cap &&
           join == other.join && op == other.op && antialias == other.antialias && dashes == other.dashes;
}

// The source pointer is borrowed and only compared later. On failure `state` is partly filled and
// must not be used.
bool ContextPen::Read(cairo_t* cr, State& state)
{
    state.source = cairo_get_source(cr);
    if (cairo_pattern_get_rgba(state.source, &state.red, &state.green, &state.blue, &state.alpha) !=
        CAIRO_STATUS_SUCCESS)
        return false;
    state.width = cairo_get_line_width(cr);
    state.miterLimit = cairo_get_miter_limit(cr);
    state.tolerance = cairo_get_tolerance(cr);
    state.cap = cairo_get_line_cap(cr);
    state.join = cairo_get_line_join(cr);
    state.op = cairo_get_operator(cr);
    state.antialias = cairo_get_antialias(cr);
    // The buffer must have its size first, because cairo_get_dash writes that many values.
    state.dashes.resize(static_cast<size_t>(cairo_get_dash_count(cr)));
    cairo_get_dash(cr, state.dashes.data(), &state.dashOffset);
    return true;
}

bool ContextPen::Holds(wxGraphicsContext* gc, const wxPen& pen, cairo_t* cr) const
{
    if (!m_cr || gc != m_gc || cr != m_cr || !(pen == m_pen))
        return false;
    // Comparing doubles exactly works here, as both sides were read back from cairo the same way.
    State now;
    return Read(cr, now) && now == m_state;
}

void ContextPen::Remember(wxGraphicsContext* gc, const wxPen& pen, cairo_t* cr)
{
    // Cleared first, so that after a failed read Holds answers false instead of trusting a
    // half-written state.
    m_cr = nullptr;
    if (!cr || !Read(cr, m_state))
        return;
    m_gc = gc;
    m_cr = cr;
    m_pen = pen;
}
