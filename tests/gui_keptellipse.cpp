// An ellipse drawn on the canvas (the zenith plot's disc and rim), again and
// again as the plot redraws, is the toolkit's own ellipse: filled and
// outlined, outlined only, in pens of odd and even widths, within a
// clipping, of even and odd sizes.
#include "CanvasHarness.h"

#include <gtest/gtest.h>

using namespace canvastest;

TEST(PlotPanelDrawing, AnEllipseDrawnAgainIsTheToolkitsEllipse)
{
    const wxRect boxes[] = {wxRect(20, 10, 100, 100), wxRect(8, 30, 131, 57), wxRect(60, 50, 31, 17),
                            wxRect(-40, 20, 120, 130)};
    const wxRect clips[] = {wxRect(), wxRect(30, 25, 90, 60)};
    for (const wxRect& box : boxes)
        for (const wxRect& clip : clips)
            for (int width : {1, 2, 3})
                for (bool filled : {true, false})
                {
                    SCOPED_TRACE(testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height
                                                    << (clip.IsEmpty() ? "" : " clipped") << " pen " << width
                                                    << (filled ? " filled" : ""));
                    auto setUp = [&](PlotPanel& p, const wxColour& background)
                    {
                        p.ResetBuffer(background);
                        p.SetPenColour(wxColour(20, 40, 160));
                        p.SetPenWidth(width);
                        if (filled)
                            p.SetBrushColour(wxColour(164, 214, 228));
                        else
                            p.GetBrush(*wxTRANSPARENT_BRUSH);
                        if (!clip.IsEmpty())
                            p.m_dc->SetClippingRegion(clip);
                    };
                    CanvasFrame f(160, 130);
                    PlotPanel& p = f.Panel();
                    // Drawn, kept, put, then put over another background.
                    for (int time = 0; time < 4; ++time)
                    {
                        SCOPED_TRACE(time);
                        const wxColour background = time < 3 ? *wxWHITE : wxColour(250, 190, 60);
                        setUp(p, background);
                        p.DrawEllipseBox(box);
                        CanvasFrame toolkit(160, 130);
                        setUp(toolkit.Panel(), background);
                        toolkit.Panel().m_dc->DrawEllipse(box);
                        EXPECT_EQ(DifferenceFromImage(BufferImage(p), BufferImage(toolkit.Panel()),
                                                      "the toolkit's ellipse"),
                                  "");
                    }
                }
}
