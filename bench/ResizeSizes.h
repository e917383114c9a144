// The sizes a window takes while it is resized, for the benchmarks of a
// redraw after each change of size: between 1920 x 1080 and a little less,
// as a window maximised and restored gets; when dragged, a size not taken
// in the last 300 each time, as a window dragged larger or smaller gets.
#pragma once

#include <wx/gdicmn.h>

class ResizeSizes
{
public:
    explicit ResizeSizes(bool drag) : m_drag(drag) {}

    wxSize Next()
    {
        m_smaller = !m_smaller;
        m_step = (m_step + 1) % 300;
        if (m_drag)
            return wxSize(1920 - m_step, 1080 - m_step / 2);
        return m_smaller ? wxSize(1900, 1070) : wxSize(1920, 1080);
    }

private:
    bool m_drag;
    bool m_smaller = false;
    int m_step = 0;
};
