// What a pen left on a cairo context: the toolkit puts its pen on its cairo
// context when it strokes a path, and a plot strokes many shapes in one pen.
// While the context still holds all that the pen put there, putting it
// again changes nothing, and is skipped.
#pragma once

#include <wx/pen.h>

#include <vector>

struct _cairo;
struct _cairo_pattern;
class wxGraphicsContext;

class ContextPen
{
public:
    // Whether the context still holds what the same pen left on it when it
    // was put there last (Remember).
    bool Holds(wxGraphicsContext* gc, const wxPen& pen, _cairo* cr) const;
    // The pen has just been put on the context.
    void Remember(wxGraphicsContext* gc, const wxPen& pen, _cairo* cr);

private:
    // Everything of the context that a pen may set, and what strokes read.
    struct State
    {
        _cairo_pattern* source = nullptr;
        double red = 0, green = 0, blue = 0, alpha = 0;
        double width = 0, miterLimit = 0, tolerance = 0, dashOffset = 0;
        int cap = 0, join = 0, op = 0, antialias = 0;
        std::vector<double> dashes;
        bool operator==(const State& other) const;
    };
    // False when the source is not a solid colour.
    static bool Read(_cairo* cr, State& state);

    wxGraphicsContext* m_gc = nullptr;
    _cairo* m_cr = nullptr;
    wxPen m_pen;
    State m_state;
};
