// The plotting canvas drawn into real buffers: mapping, lines, markers,
// text placement, clipping, raster operations and the resize protocol.
#include "CanvasHarness.h"
#include "EventCounter.h"
#include "FontPixelSizes.h"
#include "TestEnv.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace canvastest;

namespace
{
bool Dark(const wxColour& c)
{
    return c.IsOk() && c.Red() < 128 && c.Green() < 128 && c.Blue() < 128;
}
} // namespace

TEST(PlotPanelBuffer, DefaultFrameMapsPageCornersToBufferCorners)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.m_dc);
    EXPECT_EQ(p.m_maxX, 399);
    EXPECT_EQ(p.m_maxY, 299);
    int c = -1, r = -1;
    p.ToPixel(0, 0, c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 299);
    p.ToPixel(133.33333730697632, 100, c, r);
    EXPECT_EQ(c, 399);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(p.m_currentPixelX, 0);
    EXPECT_EQ(p.m_currentPixelY, 299);
    EXPECT_EQ(wxColour(*wxWHITE), PixelAt(BufferImage(p), 200, 150));
}

TEST(PlotPanelBuffer, PlotAreaCornersComeFromTheDefaultFrame)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(40, 125, 4, 89));
    // 40 * 639 / 133.333 = 191.7, 125 * 4.7925 = 599.06, 479 - 89 * 4.79 = 52.7, 479 - 4 * 4.79 = 459.8
    EXPECT_EQ(p.m_plotLeft, 192);
    EXPECT_EQ(p.m_plotRight, 599);
    EXPECT_EQ(p.m_plotTop, 53);
    EXPECT_EQ(p.m_plotBottom, 460);
    EXPECT_EQ(p.XToPixel(40), 192);
    EXPECT_EQ(p.XToPixel(125), 599);
    EXPECT_EQ(p.YToPixel(4), 460);
    EXPECT_EQ(p.m_currentPixelX, 192);
    EXPECT_EQ(p.m_currentPixelY, 460);
}

TEST(PlotPanelBuffer, HalfwayValuesRoundUp)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(0, 399, 0, 299)); // one pixel per unit
    EXPECT_EQ(p.XToPixel(10.5), 11);
    EXPECT_EQ(p.XToPixel(-0.5), 0);
    EXPECT_EQ(p.XToPixel(-2.5), -2);
    EXPECT_EQ(p.YToPixel(0.5), 299); // row 298.5 rounds up to 299
}

TEST(PlotPanelBuffer, MarkerSizeFollowsWidth)
{
    CanvasFrame narrow(800, 100);
    EXPECT_EQ(narrow.Panel().m_markerSize, 2);
    CanvasFrame wide(801, 100);
    EXPECT_EQ(wide.Panel().m_markerSize, 3);
}

TEST(PlotPanelBuffer, EqualOrNonFiniteRangesAreRefused)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(10, 110, 10, 90));
    ASSERT_TRUE(p.SetRanges(-180, 180, 0, 90));
    const double xs = p.m_xScale, ys = p.m_yScale;
    const int c = p.XToPixel(0);
    struct Case { double a, b, c, d; };
    const Case refused[] = {{5, 5, 0, 90}, {-180, 180, 7, 7}, {NAN, 180, 0, 90},
                            {-180, INFINITY, 0, 90}, {-180, 180, 0, NAN}};
    for (const Case& k : refused)
    {
        EXPECT_FALSE(p.SetRanges(k.a, k.b, k.c, k.d));
        EXPECT_EQ(p.m_xScale, xs);
        EXPECT_EQ(p.m_yScale, ys);
        EXPECT_EQ(p.XToPixel(0), c);
        EXPECT_EQ(p.m_xWorldMin, -180);
    }
    EXPECT_FALSE(p.SetPlotArea(20, 20, 10, 90));
    EXPECT_FALSE(p.SetPlotArea(20, 30, NAN, 90));
    EXPECT_EQ(p.XToPixel(0), c); // plot rectangle untouched
    // A log axis with a non-positive limit has no mapping either.
    p.m_yLog = 1;
    EXPECT_FALSE(p.SetRanges(-180, 180, -5, 90));
    EXPECT_TRUE(p.SetRanges(-180, 180, 0, 50));
    EXPECT_EQ(p.m_yWorldMin, 1);
    EXPECT_TRUE(p.SetRanges(-180, 180, 0, 0.5));
    EXPECT_DOUBLE_EQ(p.m_yWorldMin, 0.05);
}

TEST(PlotPanelBuffer, FarAwayPointsDoNotOverflow)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(0, 1e-12, 0, 1));
    EXPECT_GT(p.XToPixel(1e300), 0);
    EXPECT_LT(p.XToPixel(-1e300), 0);
    EXPECT_EQ(p.XToPixel(NAN), 0);
    p.MoveTo(-1e300, 0.5);
    p.LineTo(1e300, 0.5); // clipped by the back end, must not hang or crash
    EXPECT_GT(CountPixels(BufferImage(p), wxRect(0, 0, 200, 100), Dark), 0);
}

TEST(PlotPanelDrawing, LinesIncludeBothEndPixels)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    p.MoveToPixel(10, 20);
    p.LineToPixel(30, 20);
    p.MoveToPixel(50, 10);
    p.LineToPixel(50, 40);
    p.MoveToPixel(70, 70);
    p.LineToPixel(70, 70); // a single point
    const wxImage img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE, wxRect(0, 0, 40, 30)), wxRect(10, 20, 21, 1));
    EXPECT_EQ(InkBox(img, *wxWHITE, wxRect(45, 0, 10, 50)), wxRect(50, 10, 1, 31));
    EXPECT_EQ(InkBox(img, *wxWHITE, wxRect(60, 60, 20, 20)), wxRect(70, 70, 1, 1));
    EXPECT_EQ(p.m_currentPixelX, 70);
    EXPECT_EQ(p.m_currentPixelY, 70);
}

// The canvas sets the end dot of a plain thin pen itself; the pixels must be
// those of the back end's own dot (a line from the pixel to itself), also
// where the clipping cuts through the dot.
TEST(PlotPanelDrawing, LineEndDotIsTheBackEndsOwnDot)
{
    const wxColour colour(30, 140, 250);
    const struct
    {
        int dx, dy;
    } ends[] = {{-6, 0}, {0, -6}, {-5, -3}, {4, 2}, {0, 0}};
    for (int width : {1, 2, 3})
        for (const wxRect& clip : {wxRect(), wxRect(50, 50, 60, 40), wxRect(40, 40, 20, 20), wxRect(41, 38, 30, 30)})
            for (const auto& end : ends)
            {
                const int c = 50, r = 50;
                CanvasFrame f(120, 100);
                PlotPanel& p = f.Panel();
                p.SetPenColour(colour);
                p.SetPenWidth(width);
                if (!clip.IsEmpty())
                    p.m_dc->SetClippingRegion(clip);
                p.MoveToPixel(c + end.dx, r + end.dy);
                p.LineToPixel(c, r);

                wxBitmap bitmap(120, 100, wxBITMAP_SCREEN_DEPTH);
                wxMemoryDC dc(bitmap);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
                wxPen pen(colour, width, wxPENSTYLE_SOLID);
                pen.SetJoin(wxJOIN_ROUND);
                dc.SetPen(pen);
                if (!clip.IsEmpty())
                    dc.SetClippingRegion(clip);
                dc.DrawLine(c + end.dx, r + end.dy, c, r);
                dc.DrawLine(c, r, c, r);
                dc.SelectObject(wxNullBitmap);

                const wxImage canvas = BufferImage(p), own = bitmap.ConvertToImage();
                int differing = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 120; ++x)
                        if (PixelAt(canvas, x, y) != PixelAt(own, x, y))
                            ++differing;
                EXPECT_EQ(differing, 0) << "width " << width << ", line from (" << end.dx << ", " << end.dy
                                        << "), clip " << clip.x << "," << clip.y << " " << clip.width << "x"
                                        << clip.height;
                EXPECT_GT(CountNot(canvas, wxRect(0, 0, 120, 100), *wxWHITE), 0);
            }
}

// A run of points drawn with LinesTo inks exactly the pixels that LineTo to
// each point in turn inks (over a gradient, so that AND and AND_REVERSE
// show), with the same current point after it, and is one shape where the
// segments' strokes can be one: not with AND_REVERSE, which combined twice
// where segments meet gives AND. Thin and wide pens, a dashed and a
// translucent one; steep, shallow, zig-zag and back-tracking runs, steps
// of a pixel or none, lines out of the buffer, a small closed loop (the
// time labels' diamond is drawn so); with and without clipping.
TEST(PlotPanelDrawing, LinesToIsOneShapeWithThePixelsOfItsLineTos)
{
    struct Track
    {
        const char* name;
        std::vector<wxRealPoint> points;
        int leastInked = 101; // pixels
    };
    std::vector<Track> tracks = {{"steep", {}}, {"shallow", {}}, {"zig-zag", {}}, {"back-tracking", {}},
                                 {"fine steps", {}}, {"out of the buffer", {}},
                                 // a time label's diamond, back to its start
                                 {"small closed loop", {{97, 100}, {100, 103}, {103, 100}, {100, 97}, {97, 100}}, 12}};
    for (int k = 0; k <= 25; ++k)
    {
        tracks[0].points.emplace_back(100 + 1.3 * k, 10 + 7.1 * k);
        tracks[1].points.emplace_back(5 + 11.7 * k, 90 + 2.3 * std::sin(k));
    }
    for (int k = 0; k <= 30; ++k)
        tracks[2].points.emplace_back(10 + 9.4 * k, k % 2 ? 170 : 25);
    for (int k = 0; k <= 20; ++k)
        tracks[3].points.emplace_back(20 + 12 * k, 100 + 0.5 * k);
    tracks[3].points.emplace_back(260, 110); // the same pixel again
    for (int k = 0; k <= 20; ++k)
        tracks[3].points.emplace_back(263 - 12.2 * k, 101 + 0.6 * k);
    for (int k = 0; k < 300; ++k)
        tracks[4].points.emplace_back(150 + (20 + 0.25 * k) * std::cos(0.05 * k),
                                      100 + (20 + 0.25 * k) * std::sin(0.05 * k));
    tracks[5].points = {{-50, -30}, {350, 230}, {150, -80}, {400, 100}, {120, 90}};
    struct Pen
    {
        int width;
        wxPenStyle style;
        unsigned char alpha;
    };
    const Pen pens[] = {{1, wxPENSTYLE_SOLID, 255}, {2, wxPENSTYLE_SOLID, 255}, {3, wxPENSTYLE_SOLID, 255},
                        {5, wxPENSTYLE_SOLID, 255}, {2, wxPENSTYLE_SHORT_DASH, 255}, {3, wxPENSTYLE_SOLID, 128}};
    CanvasFrame joinedFrame(300, 200), separateFrame(300, 200);
    auto prepare = [](PlotPanel& p, const Pen& pen, const wxRect& clip, wxRasterOperationMode mode,
                      const wxRealPoint& start)
    {
        p.ResetBuffer();
        p.m_dc->GradientFillLinear(wxRect(0, 0, 300, 200), wxColour(250, 190, 60), wxColour(40, 120, 230), wxEAST);
        ASSERT_TRUE(p.SetRanges(0, 299, 0, 199));
        p.m_plotPen.SetStyle(pen.style);
        p.SetPenColour(wxColour(0xC8, 0x3C, 0xF0, pen.alpha));
        p.SetPenWidth(pen.width);
        if (!clip.IsEmpty())
            p.m_dc->SetClippingRegion(clip);
        p.SetLogicalFunction(mode);
        p.MoveTo(start.x, start.y);
    };
    for (const Track& track : tracks)
        for (const Pen& pen : pens)
            for (const wxRect& clip : {wxRect(), wxRect(37, 23, 191, 117)})
                for (wxRasterOperationMode mode : {wxCOPY, wxAND, wxAND_REVERSE})
                {
                    // An emulated operation draws nothing with a pen that is
                    // not opaque.
                    if (pen.alpha != 255 && mode != wxCOPY)
                        continue;
                    SCOPED_TRACE(testing::Message()
                                 << track.name << ", width " << pen.width << (pen.style != wxPENSTYLE_SOLID ? " dashed" : "")
                                 << (pen.alpha != 255 ? " translucent" : "") << (clip.IsEmpty() ? "" : ", clipped")
                                 << (mode == wxAND ? ", AND" : mode == wxAND_REVERSE ? ", AND_REVERSE" : ", COPY"));
                    const std::vector<wxRealPoint> rest(track.points.begin() + 1, track.points.end());
                    PlotPanel& joined = joinedFrame.Panel();
                    prepare(joined, pen, clip, mode, track.points[0]);
                    const wxImage before = BufferImage(joined);
                    const size_t shapes = joined.ShapesPainted();
                    joined.LinesTo(rest);
                    const size_t joinedShapes = joined.ShapesPainted() - shapes;
                    joined.SetLogicalFunction(wxCOPY);

                    PlotPanel& separate = separateFrame.Panel();
                    prepare(separate, pen, clip, mode, track.points[0]);
                    const size_t separateBefore = separate.ShapesPainted();
                    for (const wxRealPoint& q : rest)
                        separate.LineTo(q.x, q.y);
                    EXPECT_EQ(separate.ShapesPainted() - separateBefore, rest.size());
                    separate.SetLogicalFunction(wxCOPY);

                    EXPECT_EQ(joinedShapes, mode == wxAND_REVERSE ? rest.size() : 1u);
                    const wxImage a = BufferImage(joined), b = BufferImage(separate);
                    int differing = 0, drawn = 0;
                    for (int y = 0; y < 200; ++y)
                        for (int x = 0; x < 300; ++x)
                        {
                            differing += PixelAt(a, x, y) != PixelAt(b, x, y);
                            drawn += PixelAt(a, x, y) != PixelAt(before, x, y);
                        }
                    EXPECT_EQ(differing, 0);
                    EXPECT_GE(drawn, track.leastInked);
                    EXPECT_EQ(joined.m_currentPixelX, separate.m_currentPixelX);
                    EXPECT_EQ(joined.m_currentPixelY, separate.m_currentPixelY);
                    EXPECT_EQ(joined.m_currentX, rest.back().x);
                    EXPECT_EQ(joined.m_currentY, rest.back().y);
                }
}

// The axes' ticks are one shape of separate segments (their pixels are
// those of the kept pictures of every chart), except with AND_REVERSE.
TEST(PlotPanelDrawing, AxisTicksAreOneShape)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    p.SetPlotArea(15, 127, 15, 82);
    p.SetRanges(-180, 180, 0, 90);
    for (const wxRasterOperationMode mode : {wxCOPY, wxAND, wxAND_REVERSE})
    {
        p.SetLogicalFunction(mode);
        const size_t before = p.ShapesPainted();
        p.DrawAxes(-180, 0, 10, 5, 5, 5); // 37 ticks along, 19 up
        const size_t shapes = p.ShapesPainted() - before;
        p.SetLogicalFunction(wxCOPY);
        EXPECT_EQ(shapes, mode == wxAND_REVERSE ? 2u + 37u + 19u : 3u) << mode;
    }
    // A tick of the azimuth axis at 0 is drawn.
    const wxImage image = BufferImage(p);
    const int c = p.XToPixel(0.0), r = p.YToPixel(0.0);
    EXPECT_GT(CountNot(image, wxRect(c, r - 6, 1, 12), *wxWHITE), 0);
}

TEST(PlotPanelDrawing, WorldLineEndsAtMappedPixelsInPenColour)
{
    CanvasFrame f(401, 301);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(0, 400, 0, 300));
    p.SetPenColour(wxColour(0, 0, 255));
    p.MoveTo(100, 100); // row 200
    p.LineTo(300, 100);
    const wxImage img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE), wxRect(100, 200, 201, 1));
    EXPECT_EQ(PixelAt(img, 300, 200), wxColour(0, 0, 255));
    EXPECT_DOUBLE_EQ(p.m_currentX, 300);
    EXPECT_EQ(p.m_currentPixelX, 300);
}

TEST(PlotPanelDrawing, PenWidthTwoDrawsTwoRows)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    EXPECT_EQ(p.SetPenWidth(2), 1);
    p.MoveToPixel(20, 50);
    p.LineToPixel(80, 50);
    EXPECT_EQ(p.SetPenWidth(1), 2);
    const wxRect box = InkBox(BufferImage(p), *wxWHITE);
    EXPECT_EQ(box.height, 2);
    EXPECT_NEAR(box.width, 61, 2);
}

TEST(PlotPanelDrawing, DiamondMarkerAroundPoint)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(0, 199, 0, 99));
    ASSERT_EQ(p.m_markerSize, 2);
    p.LineToPixelWorld(100, 49); // pixel (100, 50)
    const wxImage img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE), wxRect(98, 48, 5, 5));
    for (const wxPoint& corner : {wxPoint(98, 50), wxPoint(100, 48), wxPoint(102, 50), wxPoint(100, 52)})
        EXPECT_TRUE(Dark(PixelAt(img, corner.x, corner.y))) << corner.x << "," << corner.y;
    EXPECT_EQ(PixelAt(img, 100, 50), wxColour(*wxWHITE)); // hollow
    EXPECT_EQ(PixelAt(img, 98, 48), wxColour(*wxWHITE));
    EXPECT_EQ(p.m_currentPixelX, 100);
    EXPECT_EQ(p.m_currentPixelY, 50);
    EXPECT_DOUBLE_EQ(p.m_currentX, 100);
}

TEST(PlotPanelDrawing, EllipseUsesEachAxisScale)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetRanges(0, 399, 0, 149)); // y: two pixels per unit
    p.SetBrushColour(wxColour(0, 128, 0));
    p.DrawEllipse(200, 75, 20);
    const wxImage img = BufferImage(p);
    const wxRect box = InkBox(img, *wxWHITE);
    EXPECT_NEAR(box.width, 41, 2);
    EXPECT_NEAR(box.height, 81, 2);
    EXPECT_EQ(PixelAt(img, 200, p.YToPixel(75)), wxColour(0, 128, 0));
    EXPECT_DOUBLE_EQ(p.m_currentX, 0); // back at the world minimum
}

TEST(PlotPanelText, AlignmentPlacesTextAroundPoint)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    const wxString text = "Hg 120";
    const int w = p.TextWidthPixels(text);
    struct Case { int h, v; };
    for (const Case k : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{2, 1}})
    {
        p.SetBackground(*wxWHITE);
        p.m_textHAlign = k.h;
        p.m_textVAlign = k.v;
        p.MoveToPixel(200, 150);
        p.DrawText(text);
        const wxRect box = InkBox(BufferImage(p), *wxWHITE);
        ASSERT_FALSE(box.IsEmpty());
        const int expectLeft = 200 - (k.h == 0 ? 0 : k.h == 1 ? w / 2 : w);
        EXPECT_NEAR(box.x, expectLeft, 3) << k.h << k.v;
        EXPECT_NEAR(box.GetRight(), expectLeft + w, 3) << k.h << k.v;
        if (k.v == 0)
        {
            EXPECT_LE(box.GetBottom(), 150);
        }
        else if (k.v == 2)
        {
            EXPECT_GE(box.y, 150);
        }
        else
        {
            EXPECT_TRUE(box.y < 150 && box.GetBottom() > 150);
        }
        EXPECT_EQ(p.m_currentPixelX, expectLeft + w); // the end of the text
        EXPECT_EQ(p.m_currentPixelY, 150);
    }
}

TEST(PlotPanelText, VerticalTextHangsBelowItsPoint)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    const wxString text = "-150";
    const int w = p.TextWidthPixels(text);
    p.m_textAngle = 900;
    p.m_textHAlign = 2;
    p.m_textVAlign = 1;
    p.MoveToPixel(200, 100);
    p.DrawText(text);
    const wxRect box = InkBox(BufferImage(p), *wxWHITE);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GE(box.y, 100);         // below the point
    EXPECT_NEAR(box.GetBottom(), 100 + w, 3);
    EXPECT_NEAR((box.x + box.GetRight()) / 2.0, 200, 3); // centred on the column
    EXPECT_LT(box.width, box.height);
    EXPECT_EQ(p.m_currentPixelX, 200);
    EXPECT_EQ(p.m_currentPixelY, 100); // end of the text, at the point
}

TEST(PlotPanelText, RotatedTextRunsAlongItsAngle)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    const wxString text = "ABCDEFGH";
    const int w = p.TextWidthPixels(text);
    p.m_textAngle = 450; // up and to the right
    p.MoveToPixel(100, 250);
    p.DrawText(text);
    const wxRect box = InkBox(BufferImage(p), *wxWHITE);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GE(box.GetRight(), 100 + static_cast<int>(w * 0.6));
    EXPECT_LE(box.y, 250 - static_cast<int>(w * 0.6));
    // The end of the text's top edge: its corner moved by the text height
    // across and by its width along the angle.
    const int h = p.m_dc->GetTextExtent(text).y;
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const int cornerX = static_cast<int>(100 - h * s), cornerY = static_cast<int>(250 - h * c);
    EXPECT_EQ(p.m_currentPixelX, cornerX + static_cast<int>(w * c));
    EXPECT_EQ(p.m_currentPixelY, cornerY - static_cast<int>(w * s));
}

TEST(PlotPanelText, EmptyTextWidthIsAverageCharacter)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    EXPECT_GT(p.TextWidthPixels(""), 0);
    EXPECT_EQ(p.TextWidthPixels(""), p.m_dc->GetCharWidth());
}

TEST(PlotPanelText, FontSizeAndRefusedFont)
{
    CanvasFrame f(402, 301); // at least 4:3: fonts scale from the height
    PlotPanel& p = f.Panel();
    EXPECT_EQ(p.m_fontPixelHeight, 6); // 300 / 50
    p.SetFontSize(2.0);
    EXPECT_EQ(p.m_fontPixelHeight, 12);
    EXPECT_FALSE(p.SetFont(wxFont()));
    wxFont font(wxFontInfo(wxSize(0, 30)).Bold());
    EXPECT_TRUE(p.SetFont(font));
    EXPECT_TRUE(p.m_fontBold);
    EXPECT_EQ(p.m_fontPixelHeight, 12); // not updated by SetFont
    EXPECT_DOUBLE_EQ(p.m_fontSizeFactor, 5.0);
    wxFont scaled(wxFontInfo(10));
    p.ScaleFont(scaled, 0.75); // 300 * 0.75 / 50 = 4.5 -> 5
    EXPECT_EQ(scaled.GetPixelSize().y, 5);
    p.ScaleFont(scaled, 0.1);
    EXPECT_EQ(scaled.GetPixelSize().y, 4);
}

// Sizing a font to a pixel height gives the toolkit's own font for it,
// however much of the face is known already: faces, weights, styles, the
// sizes they start from (a fractional one too), every height of a plot's
// fonts, and a font sized before, which starts from its new size.
TEST(FontPixelSizes, GiveTheToolkitsFontWhetherMeasuredOrRemembered)
{
    const std::vector<wxFont> starts = {
        wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"),
        wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"),
        wxFont(wxFontInfo(7.5).Italic().FaceName("DejaVu Serif")),
        wxFont(wxFontInfo(48).Family(wxFONTFAMILY_TELETYPE)),
        *wxNORMAL_FONT,
    };
    std::vector<int> heights;
    for (int height = 4; height <= 130; ++height)
        heights.push_back(height);
    for (const int height : {200, 333, 1000})
        heights.push_back(height);
    FontPixelSizes sizes;
    // First with what is known growing as it goes, then with everything known.
    for (const char* round : {"learning", "known"})
    {
        for (const wxFont& start : starts)
        {
            for (const int height : heights)
            {
                SCOPED_TRACE(testing::Message() << round << ": " << start.GetNativeFontInfoDesc() << " to " << height);
                wxFont toolkit(start);
                toolkit.SetPixelSize(wxSize(0, height));
                wxFont ours(start);
                sizes.Apply(ours, height);
                EXPECT_EQ(ours.GetNativeFontInfoDesc(), toolkit.GetNativeFontInfoDesc());
                EXPECT_EQ(ours.GetFractionalPointSize(), toolkit.GetFractionalPointSize());
                EXPECT_TRUE(ours == toolkit);
            }
        }
    }
    for (const int first : {4, 9, 37, 200})
    {
        for (const int then : {5, 16, 130})
        {
            wxFont toolkit(starts[1]);
            toolkit.SetPixelSize(wxSize(0, first));
            toolkit.SetPixelSize(wxSize(0, then));
            wxFont ours(starts[1]);
            sizes.Apply(ours, first);
            sizes.Apply(ours, then);
            EXPECT_EQ(ours.GetNativeFontInfoDesc(), toolkit.GetNativeFontInfoDesc()) << first << " then " << then;
        }
    }
}

TEST(PlotPanelText, FontsOfACanvasNarrowerThanFourToThreeScaleFromItsWidth)
{
    CanvasFrame f(401, 400); // 401 * 3 / 4 = 300.75
    PlotPanel& p = f.Panel();
    EXPECT_DOUBLE_EQ(p.FontScaleHeight(), 299.75);
    wxFont scaled(wxFontInfo(10));
    p.ScaleFont(scaled, 2.5); // 299.75 * 2.5 / 50 = 14.99 -> 15, not 399 * 2.5 / 50 -> 20
    EXPECT_EQ(scaled.GetPixelSize().y, 15);
    CanvasFrame wide(1000, 400);
    EXPECT_DOUBLE_EQ(wide.Panel().FontScaleHeight(), 399.0);
}

TEST(PlotPanelClipping, PlotAreaClipsUntilClearPlot)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.SetPlotArea(20, 100, 20, 80));
    EXPECT_TRUE(p.m_clipping);
    const wxRect plot(p.m_plotLeft, p.m_plotTop, p.m_plotRight - p.m_plotLeft, p.m_plotBottom - p.m_plotTop);
    p.SetBrushColour(*wxBLACK);
    p.DrawRectangle(0, 0, 400, 300);
    wxImage img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE), plot);
    p.ClearPlot();
    EXPECT_FALSE(p.m_clipping);
    img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE), plot); // the pixels stay
    p.MoveToPixel(0, 5);
    p.LineToPixel(399, 5);
    EXPECT_EQ(CountNot(BufferImage(p), wxRect(0, 5, 400, 1), *wxWHITE), 400);
}

TEST(PlotPanelRasterOps, AndAndAndReverseAreEmulated)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    const wxColour back(200, 100, 50);
    p.SetBackground(back);
    p.SetPenColour(wxColour(0xF0, 0x0F, 0xFF));
    p.SetLogicalFunction(wxAND);
    p.MoveToPixel(10, 10);
    p.LineToPixel(50, 10);
    p.SetLogicalFunction(wxAND_REVERSE);
    p.MoveToPixel(10, 20);
    p.LineToPixel(50, 20);
    p.SetLogicalFunction(wxCOPY);
    p.MoveToPixel(10, 30);
    p.LineToPixel(50, 30);
    const wxImage img = BufferImage(p);
    EXPECT_EQ(PixelAt(img, 30, 10), wxColour(200 & 0xF0, 100 & 0x0F, 50 & 0xFF));
    EXPECT_EQ(PixelAt(img, 30, 20), wxColour(0xF0 & ~200 & 0xFF, 0x0F & ~100 & 0xFF, 0xFF & ~50 & 0xFF));
    EXPECT_EQ(PixelAt(img, 30, 30), wxColour(0xF0, 0x0F, 0xFF));
    EXPECT_EQ(PixelAt(img, 30, 15), back); // untouched between the lines
    EXPECT_EQ(CountNot(img, wxRect(0, 40, 200, 60), back), 0);
}

TEST(PlotPanelRasterOps, HatchedRectangleWithAndReverseLeavesGapsAlone)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    const wxColour back(164, 214, 228);
    p.SetBackground(back);
    const wxColour grey(128, 128, 128);
    p.SetLogicalFunction(wxAND_REVERSE);
    const wxBrush previous = p.GetBrush(wxBrush(grey, wxBRUSHSTYLE_CROSSDIAG_HATCH));
    p.SetPenColour(grey);
    p.DrawRectangle(20, 20, 100, 60);
    p.SetLogicalFunction(wxCOPY);
    p.GetBrush(previous);
    const wxImage img = BufferImage(p);
    const wxColour hatched(128 & ~164 & 0xFF, 128 & ~214 & 0xFF, 128 & ~228 & 0xFF);
    const int inked = CountPixels(img, wxRect(25, 25, 90, 50), [&](const wxColour& c) { return c == hatched; });
    const int gaps = CountPixels(img, wxRect(25, 25, 90, 50), [&](const wxColour& c) { return c == back; });
    EXPECT_GT(inked, 200);
    EXPECT_GT(gaps, 1000);
    EXPECT_EQ(inked + gaps, 90 * 50); // nothing else
    EXPECT_EQ(CountNot(img, wxRect(130, 0, 70, 100), back), 0);
}

// A hatched polygon without a pen, and a hatched rectangle with or without
// an outline, give under COPY, AND and AND_REVERSE, clipped or not, the
// pixels of the toolkit's own drawing with a stipple of the hatch's 8 x 8
// pattern laid from the buffer's origin: drawn straight onto the picture
// for COPY, and for the others drawn onto a transparent bitmap, whose
// opaque pixels are then combined with the picture's.
TEST(PlotPanelRasterOps, HatchedShapesAreTheToolkitsStippleFill)
{
    const int width = 160, height = 120;
    const double kRadiansPerDegree = std::acos(-1.0) / 180.0;
    std::vector<wxPoint> annulus; // the outer circle, then the inner one backwards, as a limit ring
    for (int a = 0; a <= 360; a += 6)
        annulus.emplace_back(80 + static_cast<int>(std::lround(55 * std::cos(a * kRadiansPerDegree))),
                             60 + static_cast<int>(std::lround(55 * std::sin(a * kRadiansPerDegree))));
    for (int a = 360; a >= 0; a -= 6)
        annulus.emplace_back(80 + static_cast<int>(std::lround(40 * std::cos(a * kRadiansPerDegree))),
                             60 + static_cast<int>(std::lround(40 * std::sin(a * kRadiansPerDegree))));
    const wxColour outline(0xC8, 0x3C, 0xF0);
    const struct
    {
        const char* name;
        std::vector<wxPoint> points; // a polygon; a rectangle when empty
        wxPolygonFillMode rule;
        wxRect box;
        bool outlined;
    } shapes[] = {
        {"triangle", {wxPoint(10, 100), wxPoint(70, 5), wxPoint(150, 110)}, wxODDEVEN_RULE, wxRect(), false},
        {"star, odd-even", {wxPoint(80, 2), wxPoint(110, 115), wxPoint(5, 40), wxPoint(155, 40), wxPoint(50, 115)},
         wxODDEVEN_RULE, wxRect(), false},
        {"star, winding", {wxPoint(80, 2), wxPoint(110, 115), wxPoint(5, 40), wxPoint(155, 40), wxPoint(50, 115)},
         wxWINDING_RULE, wxRect(), false},
        {"ring", annulus, wxODDEVEN_RULE, wxRect(), false},
        {"over the buffer's edges", {wxPoint(-30, -20), wxPoint(190, 30), wxPoint(120, 150), wxPoint(-10, 90)},
         wxODDEVEN_RULE, wxRect(), false},
        {"thin sliver, closed on itself", {wxPoint(3, 50), wxPoint(157, 57), wxPoint(3, 53), wxPoint(3, 50)},
         wxODDEVEN_RULE, wxRect(), false},
        {"rectangle", {}, wxODDEVEN_RULE, wxRect(13, 9, 101, 77), false},
        {"outlined rectangle", {}, wxODDEVEN_RULE, wxRect(13, 9, 101, 77), true},
        {"outlined rectangle over the buffer's edges", {}, wxODDEVEN_RULE, wxRect(-20, 30, 300, 200), true},
        {"outlined rectangle of two pixels", {}, wxODDEVEN_RULE, wxRect(40, 40, 2, 2), true},
    };
    const struct
    {
        wxBrushStyle style;
        std::function<bool(int, int)> inks;
    } hatches[] = {
        {wxBRUSHSTYLE_CROSSDIAG_HATCH, [](int x, int y) { return x == y || x + y == 7; }},
        {wxBRUSHSTYLE_BDIAGONAL_HATCH, [](int x, int y) { return x + y == 7; }},
        {wxBRUSHSTYLE_FDIAGONAL_HATCH, [](int x, int y) { return x == y; }},
        {wxBRUSHSTYLE_CROSS_HATCH, [](int x, int y) { return x == 3 || y == 3; }},
        {wxBRUSHSTYLE_HORIZONTAL_HATCH, [](int, int y) { return y == 3; }},
        {wxBRUSHSTYLE_VERTICAL_HATCH, [](int x, int) { return x == 3; }},
    };
    const wxColour colours[] = {wxColour(0x80, 0x40, 0xFF), wxColour(0x3C, 0xC8, 0x5A, 0x80), *wxBLACK};
    CanvasFrame f(width, height);
    PlotPanel& p = f.Panel();
    int hatchIndex = 0;
    for (const auto& hatch : hatches)
    {
        const wxColour colour = colours[hatchIndex++ % 3];
        wxImage tile(8, 8);
        tile.SetRGB(wxRect(0, 0, 8, 8), colour.Red(), colour.Green(), colour.Blue());
        tile.InitAlpha();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.SetAlpha(x, y, hatch.inks(x, y) ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT);
        const wxBrush stipple{wxBitmap(tile)};
        for (const wxRasterOperationMode mode : {wxCOPY, wxAND, wxAND_REVERSE})
            for (const bool clipped : {false, true})
                for (const auto& shape : shapes)
                {
                    SCOPED_TRACE(std::string(shape.name) + " style " + std::to_string(hatch.style) + " mode " +
                                 std::to_string(mode) + (clipped ? " clipped" : ""));
                    p.SetBackground(*wxWHITE);
                    p.m_dc->GradientFillLinear(wxRect(0, 0, width, height), wxColour(250, 190, 60),
                                               wxColour(40, 120, 230), wxSOUTH);
                    p.ClearPlot();
                    if (clipped)
                    {
                        ASSERT_TRUE(p.SetPlotArea(20, 110, 15, 80));
                    }
                    wxRect clip;
                    const bool clipping = p.m_dc->GetClippingBox(clip);
                    const wxImage before = BufferImage(p);

                    // What the toolkit's stipple fill gives.
                    wxImage expected = before.Copy();
                    wxImage clear(width, height);
                    clear.InitAlpha();
                    std::memset(clear.GetAlpha(), wxALPHA_TRANSPARENT, static_cast<size_t>(width) * height);
                    wxBitmap maskBitmap(clear);
                    {
                        wxMemoryDC mask(maskBitmap);
                        if (wxGraphicsContext* gc = mask.GetGraphicsContext())
                            gc->SetAntialiasMode(wxANTIALIAS_NONE);
                        if (mode == wxCOPY)
                        {
                            // Drawn onto the picture itself.
                            mask.DrawBitmap(wxBitmap(before), 0, 0);
                        }
                        if (clipping)
                            mask.SetClippingRegion(clip);
                        mask.SetPen(shape.outlined ? wxPen(outline, 1, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN);
                        mask.SetBrush(stipple);
                        if (shape.points.empty())
                            mask.DrawRectangle(shape.box);
                        else
                            mask.DrawPolygon(static_cast<int>(shape.points.size()), shape.points.data(), 0, 0,
                                             shape.rule);
                    }
                    const wxImage drawn = maskBitmap.ConvertToImage();
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                        {
                            if (mode == wxCOPY)
                            {
                                expected.SetRGB(x, y, drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
                                continue;
                            }
                            if (!drawn.HasAlpha() || drawn.GetAlpha(x, y) != wxALPHA_OPAQUE)
                                continue;
                            const int flip = (mode == wxAND_REVERSE) ? 0xFF : 0;
                            expected.SetRGB(x, y, drawn.GetRed(x, y) & (before.GetRed(x, y) ^ flip),
                                            drawn.GetGreen(x, y) & (before.GetGreen(x, y) ^ flip),
                                            drawn.GetBlue(x, y) & (before.GetBlue(x, y) ^ flip));
                        }

                    p.SetLogicalFunction(mode);
                    const wxBrush previous = p.GetBrush(wxBrush(colour, hatch.style));
                    p.m_dc->SetPen(shape.outlined ? wxPen(outline, 1, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN);
                    if (shape.points.empty())
                        p.DrawRectangle(shape.box.x, shape.box.y, shape.box.width, shape.box.height);
                    else
                        p.DrawPolygon(shape.points, shape.rule);
                    p.SetLogicalFunction(wxCOPY);
                    p.GetBrush(previous);
                    const wxImage result = BufferImage(p);
                    EXPECT_EQ(DifferenceFromImage(result, expected, "the stipple fill"), "");
                    // Every case inks some of its pixels.
                    int changed = 0;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                            changed += PixelAt(expected, x, y) != PixelAt(before, x, y);
                    EXPECT_GT(changed, 2);
                }
    }
}

TEST(PlotPanelRasterOps, EmulatedOpsHonourClipping)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    p.SetBackground(wxColour(100, 100, 100));
    ASSERT_TRUE(p.SetPlotArea(30, 100, 30, 70));
    p.SetLogicalFunction(wxAND);
    p.MoveToPixel(0, 50);
    p.LineToPixel(199, 50);
    p.SetLogicalFunction(wxCOPY);
    const wxImage img = BufferImage(p);
    const wxRect ink = InkBox(img, wxColour(100, 100, 100));
    EXPECT_EQ(ink.x, p.m_plotLeft);
    EXPECT_EQ(ink.GetRight(), p.m_plotRight - 1);
}

// Every drawing call of the canvas with both emulated raster operations,
// over a gradient and a stretched picture, partly clipped. The picture is
// kept as a reference: the emulation must give exactly these pixels.
TEST(PlotPanelRasterOps, EveryEmulatedShapeOverAPicture)
{
    CanvasFrame f(420, 300);
    PlotPanel& p = f.Panel();
    p.SetBackground(*wxWHITE);
    p.m_dc->GradientFillLinear(wxRect(0, 0, 420, 300), wxColour(250, 190, 60), wxColour(40, 120, 230), wxEAST);
    wxImage picture(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetRGB(x, y, 30 * x, 255 - 40 * y, (x * y * 37) & 0xFF);
    const wxBitmap bitmap(picture);
    p.CopyTo(bitmap, wxRect(0, 150, 420, 150));
    const wxImage before = BufferImage(p);

    int row = 0;
    wxRect clip;
    for (wxRasterOperationMode mode : {wxAND, wxAND_REVERSE})
    {
        const int top = 10 + row * 140;
        ++row;
        if (mode == wxAND_REVERSE)
        {
            p.SetPlotArea(5, 128, 3, 40); // clipping on for the second row
            clip = wxRect(p.m_plotLeft, p.m_plotTop, p.m_plotRight - p.m_plotLeft, p.m_plotBottom - p.m_plotTop);
        }
        p.SetLogicalFunction(mode);
        p.SetPenColour(wxColour(0xC8, 0x3C, 0xF0));
        p.SetPenWidth(1);
        p.MoveToPixel(5, top);
        p.LineToPixel(120, top + 40);
        p.SetPenWidth(3);
        p.MoveToPixel(5, top + 60);
        p.LineToPixel(120, top + 20);
        p.SetPenWidth(1);
        p.MoveToPixel(140, top + 30);
        p.LineToPixelWorld(p.m_currentX, p.m_currentY);
        p.SetBrushColour(wxColour(0x5A, 0xF0, 0x96));
        p.MoveToPixel(180, top + 20);
        p.DrawEllipse(p.m_currentX, p.m_currentY, 12);
        const wxBrush previous = p.GetBrush(wxBrush(wxColour(0x80, 0x40, 0xFF), wxBRUSHSTYLE_CROSSDIAG_HATCH));
        p.DrawPolygon({wxPoint(220, top), wxPoint(300, top + 10), wxPoint(260, top + 70), wxPoint(230, top + 40)});
        p.DrawRectangle(310, top, 90, 60);
        p.GetBrush(previous);
        p.SetFontSize(4.5);
        p.m_textAngle = 0;
        p.MoveToPixel(10, top + 100);
        p.DrawText("AND text");
        p.m_textAngle = 900;
        p.MoveToPixel(150, top + 120);
        p.DrawText("up");
        p.m_textAngle = 300;
        p.MoveToPixel(200, top + 120);
        p.DrawText("slanted");
        p.CopyTo(bitmap, wxRect(300, top + 75, 100, 50));
        p.SetLogicalFunction(wxCOPY);
        p.ClearPlot();
    }
    const wxImage after = BufferImage(p);
    SaveBufferPng(p, "canvas-emulated-operations");
    // AND can only clear bits: nowhere in the first row is a pixel brighter.
    int brighter = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 420; ++x)
        {
            const wxColour a = PixelAt(before, x, y), b = PixelAt(after, x, y);
            if ((b.Red() & ~a.Red()) || (b.Green() & ~a.Green()) || (b.Blue() & ~a.Blue()))
                ++brighter;
        }
    EXPECT_EQ(brighter, 0);
    // Both rows are drawn; the clipped one only inside its clip.
    int changedFirst = 0, changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 420; ++x)
            if (PixelAt(before, x, y) != PixelAt(after, x, y))
                ++(y < 140 ? changedFirst : clip.Contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedFirst, 2000);
    EXPECT_GT(changedInside, 1000);
    EXPECT_EQ(changedOutside, 0);
}

// Black ink under AND and AND_REVERSE is black wherever it lands, so such
// shapes go straight onto the buffer: each gives exactly the pixels of the
// same shape copied in black, also over shapes of other colours still
// waiting to be combined, and is not drawn on the emulation's mask. Ink of
// any other colour, a text or a picture is still combined.
TEST(PlotPanelRasterOps, BlackInkGoesStraightOntoTheBuffer)
{
    using Shape = std::function<void(PlotPanel&)>;
    const wxBrush hatch(*wxBLACK, wxBRUSHSTYLE_CROSSDIAG_HATCH);
    const std::vector<std::pair<const char*, Shape>> shapes = {
        {"thin line", [](PlotPanel& p) { p.MoveToPixel(5, 7); p.LineToPixel(150, 60); }},
        {"wide line",
         [](PlotPanel& p)
         {
             const int width = p.SetPenWidth(3);
             p.MoveToPixel(10, 70);
             p.LineToPixel(140, 20);
             p.SetPenWidth(width);
         }},
        {"run of lines",
         [](PlotPanel& p)
         {
             p.MoveTo(10, 10);
             p.LinesTo({wxRealPoint(40, 80), wxRealPoint(70, 15), wxRealPoint(100, 75), wxRealPoint(125, 5)});
         }},
        {"marker", [](PlotPanel& p) { p.MoveToPixel(60, 40); p.LineToPixelWorld(p.m_currentX, p.m_currentY); }},
        {"filled ellipse",
         [](PlotPanel& p)
         {
             p.SetBrushColour(*wxBLACK);
             p.DrawEllipseBox(wxRect(30, 20, 90, 50));
         }},
        {"hatched polygon",
         [&](PlotPanel& p)
         {
             const wxBrush previous = p.GetBrush(hatch);
             p.DrawPolygon({wxPoint(20, 10), wxPoint(150, 30), wxPoint(90, 85), wxPoint(30, 60)});
             p.GetBrush(previous);
         }},
        {"outlined rectangle",
         [](PlotPanel& p)
         {
             const wxBrush previous = p.GetBrush(*wxTRANSPARENT_BRUSH);
             p.DrawRectangle(25, 15, 100, 55);
             p.GetBrush(previous);
         }},
    };
    auto picture = [](PlotPanel& p, bool clipped)
    {
        p.SetBackground(*wxWHITE);
        p.m_dc->GradientFillLinear(wxRect(0, 0, 160, 90), wxColour(250, 190, 60), wxColour(40, 120, 230), wxEAST);
        p.ClearPlot();
        if (clipped)
            p.SetPlotArea(10, 110, 15, 85);
        p.SetPenColour(*wxBLACK);
        p.SetBrushColour(*wxWHITE);
    };
    for (const wxRasterOperationMode mode : {wxAND, wxAND_REVERSE})
        for (const bool clipped : {false, true})
            for (const auto& [name, draw] : shapes)
            {
                SCOPED_TRACE(std::string(name) + (mode == wxAND ? " AND" : " AND_REVERSE") +
                             (clipped ? " clipped" : ""));
                CanvasFrame copied(160, 90), combined(160, 90);
                picture(copied.Panel(), clipped);
                draw(copied.Panel());
                PlotPanel& p = combined.Panel();
                picture(p, clipped);
                p.SetLogicalFunction(mode);
                const size_t emulated = p.ShapesEmulated();
                draw(p);
                EXPECT_EQ(p.ShapesEmulated(), emulated);
                p.SetLogicalFunction(wxCOPY);
                const wxImage a = BufferImage(p), b = BufferImage(copied.Panel());
                int differ = 0;
                for (int y = 0; y < 90; ++y)
                    for (int x = 0; x < 160; ++x)
                        differ += PixelAt(a, x, y) != PixelAt(b, x, y);
                EXPECT_EQ(differ, 0);
            }

    // Grey ink is combined; a black line drawn across it afterwards is black
    // there too. A black text and a picture are combined all the same.
    CanvasFrame f(160, 90);
    PlotPanel& p = f.Panel();
    const wxColour back(164, 214, 228), grey(128, 128, 128);
    p.SetBackground(back);
    p.SetLogicalFunction(wxAND);
    const size_t before = p.ShapesEmulated();
    p.SetPenColour(grey);
    p.MoveToPixel(80, 0);
    p.LineToPixel(80, 89);
    EXPECT_EQ(p.ShapesEmulated(), before + 1);
    p.SetPenColour(*wxBLACK);
    p.MoveToPixel(0, 45);
    p.LineToPixel(159, 45);
    EXPECT_EQ(p.ShapesEmulated(), before + 1);
    p.SetFontSize(6);
    p.MoveToPixel(10, 30);
    p.DrawText("AND");
    EXPECT_EQ(p.ShapesEmulated(), before + 2);
    wxImage dark(4, 4);
    dark.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 0);
    p.CopyTo(wxBitmap(dark), wxRect(100, 60, 8, 8));
    EXPECT_EQ(p.ShapesEmulated(), before + 3);
    p.SetLogicalFunction(wxCOPY);
    const wxImage img = BufferImage(p);
    EXPECT_EQ(PixelAt(img, 80, 20), wxColour(128 & 164, 128 & 214, 128 & 228));
    EXPECT_EQ(PixelAt(img, 80, 45), *wxBLACK);
    EXPECT_EQ(PixelAt(img, 5, 45), *wxBLACK);
    EXPECT_EQ(PixelAt(img, 5, 40), back);
    EXPECT_EQ(PixelAt(img, 104, 64), *wxBLACK);
}

TEST(PlotPanelBitmaps, CopyToStretchesIntoDestination)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    wxImage red(10, 10);
    red.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    const wxBitmap bitmap(red);
    const wxRect destination(20, 30, 40, 20);
    p.CopyTo(bitmap, destination);
    const wxImage img = BufferImage(p);
    EXPECT_EQ(InkBox(img, *wxWHITE), destination);
    EXPECT_EQ(PixelAt(img, 40, 40), wxColour(255, 0, 0));
    // With AND over a grey background.
    p.SetBackground(wxColour(0x80, 0x80, 0x80));
    p.SetLogicalFunction(wxAND);
    p.CopyTo(bitmap, destination);
    p.SetLogicalFunction(wxCOPY);
    EXPECT_EQ(PixelAt(BufferImage(p), 40, 40), wxColour(0x80, 0, 0));
}

TEST(PlotPanelBuffer, ClearPlotKeepsPixelsAndResetsState)
{
    CanvasFrame f(200, 100);
    PlotPanel& p = f.Panel();
    p.SetBackground(wxColour(10, 20, 30));
    p.SetPenWidth(3);
    p.m_textAngle = 900;
    p.m_polar = true;
    p.ClearPlot();
    EXPECT_EQ(PixelAt(BufferImage(p), 100, 50), wxColour(10, 20, 30));
    EXPECT_EQ(p.m_plotPen.GetWidth(), 3);
    EXPECT_EQ(p.m_textAngle, 0);
    EXPECT_FALSE(p.m_polar);
    p.ResetBuffer();
    EXPECT_EQ(PixelAt(BufferImage(p), 100, 50), wxColour(*wxWHITE));
    EXPECT_EQ(p.m_plotPen.GetWidth(), 1);
}

TEST(PlotPanelBuffer, ImageTypeFromExtension)
{
    struct Case { const char* path; wxBitmapType type; };
    const Case cases[] = {{"/tmp/a.PNG", wxBITMAP_TYPE_PNG}, {"/tmp/a.jpg", wxBITMAP_TYPE_JPEG},
                          {"/tmp/a.tif", wxBITMAP_TYPE_TIFF}, {"/tmp/a.Tga", wxBITMAP_TYPE_TGA},
                          {"/tmp/a.bmp", wxBITMAP_TYPE_BMP}, {"/tmp/a.jpeg", wxBITMAP_TYPE_INVALID},
                          {"/tmp/a.tiff", wxBITMAP_TYPE_INVALID}, {"/tmp/plot", wxBITMAP_TYPE_INVALID}};
    for (const Case& k : cases)
        EXPECT_EQ(PlotPanel::ImageTypeFromExt(k.path), k.type) << k.path;
}

namespace
{
void Repaint(PlotPanel& panel)
{
    panel.Refresh();
    RunEventLoop(150);
}
} // namespace

TEST(PlotPanelPaint, ResizeQueuesRefreshUntilBufferIsReset)
{
    CanvasFrame f(300, 200);
    // Counts the refresh commands that the canvas queues to its parent.
    EventCounter refreshes(f.Frame(), wxEVT_MENU, wxID_REFRESH);
    f.Frame().Show();
    Repaint(f.Panel());
    f.Panel().ResetBuffer(); // whatever size showing the frame gave it
    refreshes.count = 0;
    Repaint(f.Panel());
    EXPECT_EQ(refreshes.count, 0);
    f.Resize(250, 150);
    Repaint(f.Panel());
    EXPECT_GE(refreshes.count, 1);
    f.Panel().ResetBuffer();
    refreshes.count = 0;
    Repaint(f.Panel());
    EXPECT_EQ(refreshes.count, 0);
}

TEST(PlotPanelPaint, ZeroSizeKeepsNoBufferAndQueuesNothing)
{
    CanvasFrame f(300, 200);
    EventCounter refreshes(f.Frame(), wxEVT_MENU, wxID_REFRESH);
    f.Frame().Show();
    f.Resize(0, 0);
    f.Panel().ResetBuffer();
    PlotPanel& p = f.Panel();
    EXPECT_FALSE(p.m_dc);
    EXPECT_FALSE(p.m_bitmap);
    // Every operation is a harmless no-op.
    p.SetBackground(*wxRED);
    EXPECT_FALSE(p.SetPlotArea(15, 15, 15, 82));
    p.SetPlotArea(15, 127, 15, 82);
    p.SetRanges(-180, 180, 0, 90);
    p.DrawGrid(30, 10);
    p.DrawAxes(-180, 0, 10, 5, 5, 5);
    p.DrawAxisLabels(-180, 0, 180, 90, 30, 10);
    p.SetLogicalFunction(wxAND);
    p.LineToPixelWorld(0, 45);
    p.SetLogicalFunction(wxCOPY);
    p.DrawText("x");
    EXPECT_FALSE(BufferImage(p).IsOk());
    refreshes.count = 0;
    Repaint(p);
    EXPECT_EQ(refreshes.count, 0);
}

TEST(PlotPanelText, DrawValuePadsAndRoundsToWholeNumbers)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    struct Case { double value; int width; const char* conversion; wxString shown; };
    const Case cases[] = {
        {5, 2, "f", " 5"},          {89.6, 1, "f", "90"},   {-12.2, 1, "f", "-12"},
        {270, 1, "f", "270"},       {5, -3, "f", "5  "},    {1234.5, 1, "e", "1e+03"},
        {1234.5, 1, "g", "1e+03"},  {0.5, 1, "f", "0"},     {HUGE_VAL, 1, "f", "inf"},
        {5, 300, "f", wxString(' ', 299) + "5"},
    };
    for (const Case& k : cases)
    {
        p.MoveToPixel(100, 150);
        p.DrawValue(k.value, k.width, k.conversion);
        EXPECT_EQ(p.m_currentPixelX, 100 + p.TextWidthPixels(k.shown)) << k.shown;
    }
    // Conversions that do not take a double fall back to "f".
    p.MoveToPixel(100, 150);
    p.DrawValue(7, 1, "s");
    EXPECT_EQ(p.m_currentPixelX, 100 + p.TextWidthPixels("7"));
}

TEST(PlotPanelText, TextBackgroundBoxOnlyForOpaqueColours)
{
    CanvasFrame f(800, 600);
    PlotPanel& p = f.Panel();
    p.SetBackground(wxColour(0, 0, 80));
    p.SetPenColour(*wxBLACK);
    p.SetTextColour(*wxWHITE); // white boxes behind the text
    p.MoveToPixel(20, 50);
    p.DrawText("Label");
    p.SetTextColour(wxTransparentColour); // no box any more
    p.MoveToPixel(400, 50);
    p.DrawText("Label");
    const wxImage img = BufferImage(p);
    const auto white = [](const wxColour& c) { return c == wxColour(*wxWHITE); };
    const int w = p.TextWidthPixels("Label"), h = p.m_dc->GetCharHeight();
    // The box covers the text's extent, less the ink of the letters.
    EXPECT_GT(CountPixels(img, wxRect(20, 50 - h, w, h), white), w * h / 2);
    EXPECT_EQ(CountPixels(img, wxRect(395, 50 - h - 5, w + 10, h + 10), white), 0);
}

// The pixels of the back buffer: the surface the context draws into.
cairo_surface_t* BufferSurface(PlotPanel& p)
{
    wxGraphicsContext* gc = p.m_dc ? p.m_dc->GetGraphicsContext() : nullptr;
    return gc ? cairo_get_target(static_cast<cairo_t*>(gc->GetNativeContext())) : nullptr;
}

// A redraw at an unchanged size draws into the same pixels, white again and
// with the plotting state of a new buffer, and the picture taken of the
// bitmap then shows what was drawn since; a resize makes one new buffer of
// the new size.
TEST(PlotPanelBuffer, KeptAtTheSameSizeAndMadeAnewOnResize)
{
    CanvasFrame f(320, 240);
    PlotPanel& p = f.Panel();
    ASSERT_TRUE(p.m_bitmap);
    // The surface is held, so a buffer made in its place cannot have its
    // address.
    cairo_surface_t* first = cairo_surface_reference(BufferSurface(p));
    ASSERT_TRUE(first);
    p.SetBackground(*wxRED);
    // What saving the plot as a picture takes.
    ASSERT_EQ(PixelAt(p.m_bitmap->ConvertToImage(), 100, 100), wxColour(*wxRED));
    p.SetPlotArea(15, 127, 15, 82);
    p.SetLogicalFunction(wxXOR);
    p.ResetBuffer();
    EXPECT_EQ(BufferSurface(p), first);
    cairo_surface_destroy(first);
    EXPECT_EQ(p.GetLogicalFunction(), wxCOPY);
    EXPECT_EQ(p.m_dc->GetLogicalFunction(), wxCOPY);
    EXPECT_EQ(p.m_plotLeft, 0);
    EXPECT_EQ(p.m_plotBottom, 239);
    // Unclipped and white: a line across the whole buffer reaches its
    // corners.
    EXPECT_EQ(CountNot(BufferImage(p), wxRect(0, 0, 320, 240), *wxWHITE), 0);
    p.MoveToPixel(0, 0);
    p.LineToPixel(319, 239);
    EXPECT_TRUE(Dark(PixelAt(BufferImage(p), 318, 238)));
    const wxImage saved = p.m_bitmap->ConvertToImage();
    EXPECT_EQ(PixelAt(saved, 100, 20), wxColour(*wxWHITE));
    EXPECT_TRUE(Dark(PixelAt(saved, 318, 238)));

    f.Resize(200, 100);
    cairo_surface_t* second = cairo_surface_reference(BufferSurface(p));
    p.ResetBuffer();
    EXPECT_NE(BufferSurface(p), second);
    cairo_surface_destroy(second);
    EXPECT_EQ(p.m_bitmap->GetSize(), wxSize(200, 100));
    cairo_surface_t* third = cairo_surface_reference(BufferSurface(p));
    p.ResetBuffer();
    EXPECT_EQ(BufferSurface(p), third);
    cairo_surface_destroy(third);
}

// A reset to a background colour leaves what a reset followed by
// SetBackground leaves: every pixel of the colour, unclipped, the plotting
// state of a new buffer, and the colour as the context's background, at an
// unchanged size and after a resize.
TEST(PlotPanelBuffer, ResetToABackgroundIsAResetThenTheBackground)
{
    for (const wxColour& colour : {wxColour(10, 200, 30), wxColour(0, 0, 0), wxColour(40, 80, 120, 128)})
    {
        for (const wxSize& size : {wxSize(320, 240), wxSize(200, 100)})
        {
            SCOPED_TRACE(colour.GetAsString(wxC2S_CSS_SYNTAX) + wxString::Format(" %dx%d", size.x, size.y));
            wxImage pictures[2];
            for (int way = 0; way < 2; ++way)
            {
                CanvasFrame f(320, 240);
                PlotPanel& p = f.Panel();
                // The state a previous redraw may leave.
                p.SetBackground(*wxRED);
                p.SetPlotArea(15, 127, 15, 82);
                p.ClipToPlotArea();
                p.SetPenWidth(3);
                p.SetLogicalFunction(wxAND);
                p.MoveToPixel(0, 0);
                p.LineToPixel(100, 100);
                if (size != wxSize(320, 240))
                    f.Resize(size.x, size.y);
                if (way == 0)
                {
                    p.ResetBuffer();
                    p.SetBackground(colour);
                }
                else
                {
                    p.ResetBuffer(colour);
                }
                EXPECT_EQ(p.GetLogicalFunction(), wxCOPY);
                EXPECT_EQ(p.m_plotPen.GetWidth(), 1);
                EXPECT_EQ(p.m_plotRight, size.x - 1);
                pictures[way] = BufferImage(p);
                // Unclipped: a line across the whole buffer reaches its
                // corners.
                p.MoveToPixel(0, 0);
                p.LineToPixel(size.x - 1, size.y - 1);
                EXPECT_TRUE(Dark(PixelAt(BufferImage(p), size.x - 2, size.y - 2)));
                // The context clears to the colour.
                p.m_dc->Clear();
                EXPECT_EQ(CountNot(BufferImage(p), wxRect(wxPoint(0, 0), size), PixelAt(pictures[way], 5, 5)), 0);
            }
            ASSERT_EQ(pictures[0].GetSize(), size);
            ASSERT_EQ(pictures[1].GetSize(), size);
            EXPECT_EQ(CountNot(pictures[1], wxRect(wxPoint(0, 0), size), PixelAt(pictures[0], 5, 5)), 0);
            EXPECT_EQ(CountNot(pictures[0], wxRect(wxPoint(0, 0), size), PixelAt(pictures[0], 5, 5)), 0);
            if (colour.Alpha() == wxALPHA_OPAQUE)
            {
                EXPECT_EQ(PixelAt(pictures[1], 5, 5), colour);
            }
        }
    }
}

// Each distinct text is measured once for a font, whether it is drawn,
// fitted or both, and across redraws of the same buffer; another font or
// another buffer size measures anew, and the extents are then those of the
// font in use.
// A font is known again by its data, however it is given: a font changed
// after it was selected, and fonts made one after another in the same
// place, are each measured in their own size, as a new context measures
// them; the font size factor follows each.
TEST(PlotPanelText, AFontChangedOrMadeAnewIsMeasuredInItsOwnSize)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    wxMemoryDC fresh;
    wxBitmap bitmap(64, 64);
    fresh.SelectObject(bitmap);
    auto expectMeasuredAsNew = [&](const wxFont& font)
    {
        fresh.SetFont(font);
        EXPECT_EQ(p.TextWidthPixels("North 270"), fresh.GetTextExtent("North 270").x);
        EXPECT_FLOAT_EQ(static_cast<float>(p.m_fontSizeFactor),
                        static_cast<float>(std::fabs(static_cast<float>(font.GetPixelSize().y)) * 50.0 /
                                           static_cast<float>(p.m_maxY)));
    };
    wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    ASSERT_TRUE(p.SetFont(font));
    expectMeasuredAsNew(font);
    for (int points : {20, 7, 14})
    {
        SCOPED_TRACE(points);
        font.SetPointSize(points);
        ASSERT_TRUE(p.SetFont(font));
        expectMeasuredAsNew(font);
        // A font made and dropped for each selection.
        for (int size : {points + 3, points + 9})
        {
            ASSERT_TRUE(p.SetFont(wxFont(wxFontInfo(size).Family(wxFONTFAMILY_ROMAN))));
            expectMeasuredAsNew(wxFont(wxFontInfo(size).Family(wxFONTFAMILY_ROMAN)));
        }
    }
}

// A text drawn again, in the same redraw or a later one, comes out as the
// toolkit draws it, in every font and colour, on a box or not, turned or
// not; one layout is kept for each text and font, and a text the toolkit
// marks (underlined) or turns on a box is left to it.
TEST(PlotPanelText, TextsDrawnAgainAreTheToolkitsTexts)
{
    struct Case
    {
        const char* name;
        wxFont font;
        wxColour colour;
        int angle;
        wxColour box; // the text's background: none when not valid
    };
    const Case cases[] = {
        {"sans", wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS)), wxColour(0, 0, 0), 0, wxColour()},
        {"bold serif, red", wxFont(wxFontInfo(15).Family(wxFONTFAMILY_ROMAN).Bold()), wxColour(200, 20, 20), 0,
         wxColour()},
        {"large, half transparent", wxFont(wxFontInfo(30).Family(wxFONTFAMILY_SWISS)), wxColour(0, 90, 200, 128), 0,
         wxColour()},
        {"underlined", wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Underlined()), wxColour(0, 0, 0), 0,
         wxColour()},
        {"upright", wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)), wxColour(0, 0, 0), 900, wxColour()},
        {"turned", wxFont(wxFontInfo(14).Family(wxFONTFAMILY_ROMAN)), wxColour(10, 100, 10), 300, wxColour()},
        {"on a box", wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS)), wxColour(0, 0, 0), 0, wxColour(255, 255, 0)},
        {"on a half transparent box", wxFont(wxFontInfo(9).Family(wxFONTFAMILY_ROMAN).Bold()), wxColour(250, 250, 250),
         0, wxColour(0, 0, 255, 100)},
        {"upright on a box", wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)), wxColour(0, 0, 0), 900,
         wxColour(255, 255, 0)},
    };
    const wxString texts[] = {"NORTH", "12:34", wxString::FromUTF8("51.6\xc2\xb0 \xc3\x85s"), "NORTH", "Wi ff"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CanvasFrame f(400, 300);
        PlotPanel& p = f.Panel();
        // What the toolkit draws at the same places: through the context,
        // or the device context for a text on a box.
        p.ResetBuffer(wxColour(120, 160, 120));
        wxGraphicsContext* gc = p.m_dc->GetGraphicsContext();
        ASSERT_TRUE(gc);
        const wxFont larger = c.font.Scaled(1.5f);
        auto draw = [&](const wxFont& font, const wxString& text, int x, int y)
        {
            if (c.box.IsOk())
            {
                p.m_dc->SetFont(font);
                p.m_dc->SetTextForeground(c.colour);
                p.m_dc->SetTextBackground(c.box);
                p.m_dc->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
                if (c.angle == 0)
                    p.m_dc->DrawText(text, x, y);
                else
                    p.m_dc->DrawRotatedText(text, x, y, c.angle / 10.0);
                return;
            }
            gc->SetFont(font, c.colour);
            if (c.angle == 0)
                gc->DrawText(text, x, y);
            else
                gc->DrawText(text, x, y, wxDegToRad(c.angle / 10.0));
        };
        int row = 10;
        for (const wxString& text : texts)
        {
            if (c.angle == 0)
                draw(c.font, text, 20, row);
            else
                draw(c.font, text, 20 + row, 290);
            row += 50;
        }
        // The same text in another font.
        if (c.angle == 0)
            draw(larger, "NORTH", 200, 10);
        const wxImage expected = BufferImage(p);
        for (int redraw = 0; redraw < 3; ++redraw)
        {
            SCOPED_TRACE(redraw);
            p.ResetBuffer(wxColour(120, 160, 120));
            ASSERT_TRUE(p.SetFont(c.font));
            p.SetPenColour(c.colour);
            p.SetTextColour(c.box.IsOk() ? c.box : wxTransparentColour);
            p.m_textAngle = c.angle;
            p.m_textHAlign = 0;
            p.m_textVAlign = 2;
            row = 10;
            for (const wxString& text : texts)
            {
                if (c.angle == 0)
                    p.MoveToPixel(20, row);
                else
                    p.MoveToPixel(20 + row, 290);
                p.DrawText(text);
                row += 50;
            }
            ASSERT_TRUE(p.SetFont(larger));
            p.SetPenColour(c.colour);
            if (c.angle == 0)
            {
                p.MoveToPixel(200, 10);
                p.DrawText("NORTH");
            }
            const wxImage drawn = BufferImage(p);
            EXPECT_EQ(DifferenceFromImage(drawn, expected, "the toolkit's drawing"), "");
            const bool kept = !c.font.GetUnderlined() && !(c.box.IsOk() && c.angle != 0);
            EXPECT_EQ(p.TextLayoutsKept(), kept ? (c.angle == 0 ? 5u : 4u) : 0u);
        }
    }
}

// The layouts stay with the canvas when its buffer is made anew at another
// size, and draw there as the toolkit does.
TEST(PlotPanelText, TextLayoutsOutliveTheBuffer)
{
    CanvasFrame f(400, 300);
    PlotPanel& p = f.Panel();
    const wxFont font(wxFontInfo(16).Family(wxFONTFAMILY_SWISS).Bold());
    auto draw = [&]
    {
        p.ResetBuffer(*wxWHITE);
        EXPECT_TRUE(p.SetFont(font));
        p.SetPenColour(wxColour(30, 60, 90));
        p.m_textVAlign = 2;
        p.MoveToPixel(12, 14);
        p.DrawText("SOUTH 180");
        return BufferImage(p);
    };
    draw();
    EXPECT_EQ(p.TextLayoutsKept(), 1u);
    f.Resize(320, 200);
    const wxImage drawn = draw();
    EXPECT_EQ(p.TextLayoutsKept(), 1u);
    EXPECT_EQ(drawn.GetSize(), wxSize(320, 200));
    p.ResetBuffer(*wxWHITE);
    wxGraphicsContext* gc = p.m_dc->GetGraphicsContext();
    ASSERT_TRUE(gc);
    gc->SetFont(font, wxColour(30, 60, 90));
    gc->DrawText("SOUTH 180", 12, 14);
    const wxImage expected = BufferImage(p);
    EXPECT_EQ(DifferenceFromImage(drawn, expected, "the toolkit's drawing"), "");
}

TEST(PlotPanelText, EachTextIsMeasuredOncePerFont)
{
    CanvasFrame f(640, 480);
    PlotPanel& p = f.Panel();
    auto drawAll = [&p] {
        for (const char* text : {"North", "East", "North", "270"})
        {
            p.MoveTo(20, 50);
            p.TextWidthPixels(text);
            p.DrawText(text);
        }
    };
    const size_t before = p.TextMeasurements();
    drawAll();
    EXPECT_EQ(p.TextMeasurements() - before, 3u);
    const int normalWidth = p.TextWidthPixels("North");
    p.ResetBuffer();
    drawAll();
    EXPECT_EQ(p.TextMeasurements() - before, 3u);

    p.SetFontSize(3.0);
    const size_t large = p.TextMeasurements();
    drawAll();
    EXPECT_EQ(p.TextMeasurements() - large, 3u);
    EXPECT_GT(p.TextWidthPixels("North"), normalWidth);

    // Back to the first font and on to the larger one again, as a plot
    // changes fonts between its elements at every redraw: what was
    // measured in each font is kept for it.
    p.InitFont();
    const size_t back = p.TextMeasurements();
    drawAll();
    EXPECT_EQ(p.TextWidthPixels("North"), normalWidth);
    p.SetFontSize(3.0);
    drawAll();
    EXPECT_EQ(p.TextMeasurements() - back, 0u);

    // What a new context of the same font measures.
    wxMemoryDC fresh;
    wxBitmap bitmap(640, 480);
    fresh.SelectObject(bitmap);
    fresh.SetFont(p.m_plotFont);
    EXPECT_EQ(p.TextWidthPixels("North"), fresh.GetTextExtent("North").x);

    p.InitFont();
    EXPECT_EQ(p.TextWidthPixels("North"), normalWidth);

    // A window resized: the new buffer has the resolution of the last, so
    // what was measured in a font (here two of a fixed pixel height, as the
    // canvas scales fonts to its size) is what a context of the new size
    // measures.
    std::vector<wxFont> fonts;
    for (int height : {12, 30})
    {
        fonts.push_back(p.m_plotFont);
        p.SizeFont(fonts.back(), height);
        ASSERT_TRUE(p.SetFont(fonts.back()));
        drawAll();
    }
    f.Resize(600, 400);
    p.ResetBuffer();
    const size_t resized = p.TextMeasurements();
    wxMemoryDC other;
    wxBitmap otherBitmap(600, 400);
    other.SelectObject(otherBitmap);
    for (const wxFont& font : fonts)
    {
        ASSERT_TRUE(p.SetFont(font));
        other.SetFont(font);
        for (const char* text : {"North", "East", "270"})
            EXPECT_EQ(p.TextWidthPixels(text), other.GetTextExtent(text).x) << text << " " << font.GetPixelSize().y;
    }
    EXPECT_EQ(p.TextMeasurements() - resized, 0u);
}
