// The texts of both plots fit the canvas: with the default title and fonts,
// at window sizes from the smallest the main window allows to 1920 x 1080
// and at canvas sizes up to 3840 x 2160, no title, information line or
// compass word is cut at the canvas's edges, and the zenith plot's texts left
// of the disc end before the disc's own drawing begins.
#include "PlotTestUtil.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
bool Ink(const wxColour& c)
{
    return c != wxColour(255, 255, 255);
}

// Columns of the picture's left and right edges holding ink.
int EdgeInk(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    int n = 0;
    for (const int x : {0, 1, w - 2, w - 1})
        n += canvastest::CountPixels(image, wxRect(x, 0, 1, h), Ink);
    return n;
}

// The first column at or right of x where the rows hold ink (the width when
// there is none).
int FirstInkColumn(const wxImage& image, int x, int top, int bottom)
{
    for (; x < image.GetWidth(); ++x)
        if (canvastest::CountPixels(image, wxRect(x, top, 1, bottom - top + 1), Ink) > 0)
            return x;
    return image.GetWidth();
}

// The last column of ink of the text that starts at x in the rows: where a
// run of blank columns twice the rows' height begins.
int TextEnd(const wxImage& image, int x, int top, int bottom)
{
    const int gap = 2 * (bottom - top + 1);
    int last = x, blank = 0;
    for (; x < image.GetWidth() && blank < gap; ++x)
    {
        if (canvastest::CountPixels(image, wxRect(x, top, 1, bottom - top + 1), Ink) > 0)
        {
            last = x;
            blank = 0;
        }
        else
            ++blank;
    }
    return last;
}
} // namespace

class PlotTextTest : public PlotTest
{
protected:
    // The default fonts at the canvas's present size, no background.
    void Plain(bool zenith)
    {
        frame->plotPanel->ResetBuffer();
        frame->ScaleFonts();
        frame->plot.backType = BackgroundNone;
        frame->plot.zenithView = zenith;
    }

    // Both plots of the present canvas: nothing at the edges; in the zenith
    // plot the title and the site lines end left of where the disc's grid,
    // numbers and compass words begin in their rows.
    void ExpectTextsFit()
    {
        for (const bool zenith : {false, true})
        {
            SCOPED_TRACE(zenith ? "zenith plot" : "horizon plot");
            Plain(zenith);
            const wxImage image = Draw();
            // Kept to look at, not compared.
            image.SaveFile(wxString::Format("%s/test-images/text-fit-%dx%d-%s.png", ZENVORA_BINARY_DIR,
                                            image.GetWidth(), image.GetHeight(), zenith ? "zenith" : "horizon"),
                           wxBITMAP_TYPE_PNG);
            EXPECT_EQ(EdgeInk(image), 0);
            if (!zenith)
                continue;
            // The same plot with the title and site texts shrunk to a few
            // pixels shows where the disc's own drawing begins.
            const wxFont title = frame->plot.fonts[FontTitle], site = frame->plot.fonts[FontZenithSite];
            frame->plot.fonts[FontTitle].SetPixelSize(wxSize(0, 4));
            frame->plot.fonts[FontZenithSite].SetPixelSize(wxSize(0, 4));
            const wxImage disc = Draw();
            frame->plot.fonts[FontTitle] = title;
            frame->plot.fonts[FontZenithSite] = site;
            const double rows = (image.GetHeight() - 1) / 100.0, columns = (image.GetWidth() - 1) / (400.0 / 3.0);
            const int x = static_cast<int>(5 * columns + 0.5);
            struct Line
            {
                double y;
                const wxFont& font;
            };
            for (const Line& line : {Line{93, title}, Line{89, site}, Line{85, site}})
            {
                SCOPED_TRACE(line.y);
                const int base = static_cast<int>((image.GetHeight() - 1) - line.y * rows + 0.5);
                Panel().SetFont(line.font);
                const int top = base - Panel().m_dc->GetCharHeight() + 1;
                const int end = TextEnd(image, x, top, base);
                const int tinyEnd = TextEnd(disc, x, base - 3, base);
                const int discStart = FirstInkColumn(disc, tinyEnd + 8, top, base);
                EXPECT_GT(end, x + 20); // the text is there
                EXPECT_LT(end, discStart - 2);
            }
        }
    }
};

// One test for each window size (0 x 0: the smallest the window allows), so
// that they run at once; the same for each canvas size.
class PlotTextSize : public PlotTextTest, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    wxSize Size() const { return wxSize(GetParam().first, GetParam().second); }
};
using PlotTextWindowSize = PlotTextSize;
using PlotTextCanvasSize = PlotTextSize;

TEST_P(PlotTextWindowSize, TextsFitAtEveryWindowSize)
{
    WriteConfig("[INIT]\nMAX=0\n");
    MakeFrame();
    frame->Show();
    const wxSize smallest = frame->GetMinSize();
    const wxSize size = Size() == wxSize(0, 0) ? smallest : Size();
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    frame->SetSize(size);
    frame->Layout();
    ExpectTextsFit();
    if (size == smallest || size == wxSize(1500, 1000))
    {
        frame->Redraw();
        canvastest::SaveWindowPng(frame, wxString::Format("mainframe-%dx%d", size.x, size.y));
    }
}

INSTANTIATE_TEST_SUITE_P(SmallestTo1920x1080, PlotTextWindowSize,
                         testing::Values(std::make_pair(0, 0), std::make_pair(1024, 768), std::make_pair(1280, 1024),
                                         std::make_pair(1500, 1000), std::make_pair(1920, 1080)));

TEST_P(PlotTextCanvasSize, TextsFitAtEveryCanvasSize)
{
    MakeFrame();
    const wxSize size = Size();
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    frame->plotPanel->SetClientSize(size);
    frame->plotPanel->ResetBuffer();
    ASSERT_EQ(frame->PlotBufferSize(), size);
    ExpectTextsFit();
}

INSTANTIATE_TEST_SUITE_P(UpTo3840x2160, PlotTextCanvasSize,
                         testing::Values(std::make_pair(644, 324), std::make_pair(644, 900), std::make_pair(800, 800),
                                         std::make_pair(1170, 950), std::make_pair(1280, 720),
                                         std::make_pair(2560, 1440), std::make_pair(1500, 2000),
                                         std::make_pair(3840, 2160)));
