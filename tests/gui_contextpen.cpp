// Lines stroked in the plot pen with something else drawn or changed on the
// toolkit's context between them come out in the plot pen: the canvas puts
// its pen on the context again whenever the context no longer holds what
// the pen left there.
#include "CanvasHarness.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/graphics.h>

#include <functional>

using namespace canvastest;

namespace
{
cairo_t* NativeContext(PlotPanel& p)
{
    return static_cast<cairo_t*>(p.m_dc->GetGraphicsContext()->GetNativeContext());
}

// Lines and a polygon's outline, the same shapes each time, from the row
// given.
void Shapes(PlotPanel& p, int top)
{
    p.MoveToPixel(10, top + 4);
    p.LineToPixel(150, top + 10);
    p.LineToPixel(100, top + 2);
    p.DrawPolygon({wxPoint(10, top + 14), wxPoint(60, top + 20), wxPoint(120, top + 14), wxPoint(150, top + 22)});
}

wxImage Band(const wxImage& image, int top)
{
    return image.GetSubImage(wxRect(0, top, image.GetWidth(), 30));
}
} // namespace

TEST(PlotPanelPen, ALineAfterTheContextChangedIsInThePlotPen)
{
    struct Between
    {
        const char* name;
        std::function<void(PlotPanel&)> change;
    };
    const Between cases[] = {
        {"nothing", [](PlotPanel&) {}},
        {"a text in another colour",
         [](PlotPanel& p)
         {
             const wxColour previous = p.SetPenColour(*wxBLUE);
             p.MoveToPixel(10, 100);
             p.DrawText("Text");
             p.SetPenColour(previous);
         }},
        {"the toolkit's own line in another pen",
         [](PlotPanel& p)
         {
             const wxPen previous = p.m_dc->GetPen();
             p.m_dc->SetPen(wxPen(*wxGREEN, 5));
             p.m_dc->DrawLine(10, 110, 150, 110);
             p.m_dc->SetPen(previous);
         }},
        {"another pen width and back", [](PlotPanel& p) { p.SetPenWidth(p.SetPenWidth(5)); }},
        {"the context's source", [](PlotPanel& p) { cairo_set_source_rgb(NativeContext(p), 0, 1, 0); }},
        {"the context's line width", [](PlotPanel& p) { cairo_set_line_width(NativeContext(p), 6); }},
        {"the context's line cap", [](PlotPanel& p) { cairo_set_line_cap(NativeContext(p), CAIRO_LINE_CAP_SQUARE); }},
        {"the context's dashes",
         [](PlotPanel& p)
         {
             const double dashes[] = {3, 5};
             cairo_set_dash(NativeContext(p), dashes, 2, 0);
         }},
    };
    for (const Between& between : cases)
    {
        SCOPED_TRACE(between.name);
        for (int width : {1, 2, 3})
        {
            SCOPED_TRACE(width);
            CanvasFrame f(160, 130);
            PlotPanel& p = f.Panel();
            p.ResetBuffer(*wxWHITE);
            p.SetPenColour(wxColour(200, 30, 40));
            p.SetPenWidth(width);
            Shapes(p, 0);
            between.change(p);
            Shapes(p, 40);
            const wxImage drawn = BufferImage(p);
            EXPECT_EQ(DifferenceFromImage(Band(drawn, 40), Band(drawn, 0), "the shapes stroked first"), "");
        }
    }
}
