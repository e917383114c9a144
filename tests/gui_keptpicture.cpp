// A picture stretched onto the canvas again, as the plots stretch their sky
// picture at every redraw, is the picture a new canvas draws: over another
// background, within a clipping, from a part of the picture, translucent
// over something drawn below it, or after the picture itself was changed.
#include "CanvasHarness.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <string>

using namespace canvastest;

namespace
{
// A picture of colours that change from pixel to pixel (or from block to
// block of that many pixels), so that a stretch from the wrong place shows;
// translucent in a band when asked.
wxBitmap Picture(int width, int height, bool translucentBand, int block = 1)
{
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int bx = x / block * block, by = y / block * block;
            image.SetRGB(x, y, static_cast<unsigned char>(bx * 255 / width),
                         static_cast<unsigned char>(by * 255 / height),
                         static_cast<unsigned char>((bx * 7 + by * 13) % 256));
            image.SetAlpha(x, y, translucentBand && y >= height / 3 && y < height / 3 + 3 ? 100 : 255);
        }
    return wxBitmap(image);
}

struct Stretch
{
    const char* name;
    wxBitmap picture;
    wxRect to;
    wxRect from;  // the whole picture when empty
    wxRect clip;  // none when empty
};

// The stretch drawn over a background, with a line below it when asked.
void Draw(PlotPanel& p, const Stretch& s, const wxColour& background, bool lineBelow)
{
    p.ResetBuffer(background);
    if (lineBelow)
    {
        p.MoveToPixel(0, 60);
        p.LineToPixel(299, 75);
    }
    if (!s.clip.IsEmpty())
        p.m_dc->SetClippingRegion(s.clip);
    p.CopyTo(s.picture, s.to, s.from.IsEmpty() ? nullptr : &s.from);
    p.m_dc->DestroyClippingRegion();
}

wxImage DrawnByANewCanvas(const Stretch& s, const wxColour& background, bool lineBelow)
{
    CanvasFrame fresh(300, 200);
    Draw(fresh.Panel(), s, background, lineBelow);
    return BufferImage(fresh.Panel());
}

// Draws on one canvas at each of five times, each picture checked against
// what a new canvas draws for that time.
void DrawEachTime(const std::string& name, const std::function<void(PlotPanel&, int)>& draw,
                  const std::function<void(PlotPanel&, int)>& drawNew)
{
    CanvasFrame f(300, 200);
    for (int time = 0; time < 5; ++time)
    {
        SCOPED_TRACE(testing::Message() << name << ", time " << time);
        draw(f.Panel(), time);
        CanvasFrame fresh(300, 200);
        drawNew(fresh.Panel(), time);
        EXPECT_EQ(DifferenceFromImage(BufferImage(f.Panel()), BufferImage(fresh.Panel()), "a new canvas's"), "");
    }
}
} // namespace

TEST(PlotPanelBitmaps, AStretchDrawnAgainIsTheStretchANewCanvasDraws)
{
    const wxBitmap small = Picture(64, 48, false), large = Picture(640, 480, false), band = Picture(90, 60, true),
                   blocks = Picture(64, 48, false, 8);
    const Stretch stretches[] = {
        {"up over the whole buffer", small, wxRect(0, 0, 300, 200), wxRect(), wxRect()},
        {"of blocks, up", blocks, wxRect(0, 0, 300, 200), wxRect(), wxRect()},
        {"down into a part", large, wxRect(30, 40, 120, 90), wxRect(), wxRect()},
        {"beyond the buffer, clipped", large, wxRect(-50, 20, 400, 150), wxRect(), wxRect(40, 30, 200, 100)},
        {"from a part of the picture", large, wxRect(10, 10, 280, 180), wxRect(100, 50, 300, 200), wxRect()},
        {"translucent in a band", band, wxRect(0, 0, 300, 200), wxRect(), wxRect()},
    };
    const wxColour backgrounds[] = {wxColour(255, 255, 255), wxColour(255, 255, 255), wxColour(255, 255, 255),
                                    wxColour(20, 40, 200), wxColour(255, 255, 255)};
    for (const Stretch& s : stretches)
    {
        // The fourth time over another background, the fifth over a line.
        const auto draw = [&](PlotPanel& p, int time) { Draw(p, s, backgrounds[time], time == 4); };
        DrawEachTime(s.name, draw, draw);
    }
}

// The same picture object drawn on in between, or another picture of the
// same size, is stretched anew.
TEST(PlotPanelBitmaps, APictureChangedIsStretchedAnew)
{
    CanvasFrame f(300, 200);
    PlotPanel& p = f.Panel();
    Stretch s{"changed", Picture(64, 48, false), wxRect(0, 0, 300, 200), wxRect(), wxRect()};
    for (int time = 0; time < 3; ++time)
        Draw(p, s, *wxWHITE, false);
    const std::function<void()> changes[] = {
        [&]
        {
            wxMemoryDC dc(s.picture);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(10, 10, 30, 20);
        },
        [&] { s.picture = Picture(64, 48, true); },
    };
    for (const auto& change : changes)
    {
        change();
        for (int time = 0; time < 3; ++time)
        {
            SCOPED_TRACE(testing::Message() << "change " << (&change - changes) << ", time " << time);
            Draw(p, s, *wxWHITE, false);
            EXPECT_EQ(DifferenceFromImage(BufferImage(p), DrawnByANewCanvas(s, *wxWHITE, false), "a new canvas's"), "");
        }
    }
}

// A buffer reset to a picture is the buffer reset to its colour with the
// picture stretched over it, whatever the last picture left there, over
// each background colour in turn.
TEST(PlotPanelBuffer, AResetToAPictureIsAResetThenThePicture)
{
    const wxBitmap pictures[] = {Picture(64, 48, false), Picture(64, 48, false, 8), Picture(90, 60, true)};
    const wxColour backgrounds[] = {wxColour(255, 255, 255), wxColour(255, 255, 255), wxColour(20, 40, 200),
                                    wxColour(250, 200, 0), wxColour(255, 255, 255)};
    for (const wxBitmap& picture : pictures)
        DrawEachTime(
            "picture " + std::to_string(&picture - pictures),
            [&](PlotPanel& p, int time)
            {
                // What the last redraw left for this reset.
                if (time > 0)
                {
                    p.MoveToPixel(0, 60);
                    p.LineToPixel(299, 75);
                }
                p.ResetBuffer(backgrounds[time], picture);
            },
            [&](PlotPanel& p, int time)
            {
                p.ResetBuffer(backgrounds[time]);
                p.CopyTo(picture, wxRect(0, 0, 300, 200));
            });
}
