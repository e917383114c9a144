// Plot background: the gradient, a user image stretched over its target and
// the loading of the background image file.
#include "PlotTestUtil.h"

#include "ImageTestUtil.h"
#include "NotAFileUtil.h"
#include "OptionsDlg.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

TEST_F(PlotTest, GradientWithEqualColoursFillsTheChartFlat)
{
    Prepare(900, 600, false);
    const wxColour fill(10, 200, 30);
    frame->plot.backType = BackgroundGradient;
    frame->plot.backLocation = BackgroundChartArea;
    frame->plot.gradientTop = fill;
    frame->plot.gradientBottom = fill;
    const wxImage image = Draw();
    const wxRect chart = Between(-175, 41, -155, 49);
    EXPECT_EQ(Count(image, chart, fill), chart.width * chart.height);
    // Outside the chart the canvas keeps its own colour.
    EXPECT_EQ(canvastest::PixelAt(image, 3, image.GetHeight() / 2), kWhite);
}

TEST_F(PlotTest, GradientRunsFromTopToBottom)
{
    Prepare(900, 600, true);
    frame->plot.backType = BackgroundGradient;
    frame->plot.gradientTop = wxColour(0, 0, 0);
    frame->plot.gradientBottom = wxColour(250, 250, 250);
    const wxImage image = Draw();
    const wxColour top = canvastest::PixelAt(image, 2, 1);
    const wxColour bottom = canvastest::PixelAt(image, 2, image.GetHeight() - 2);
    EXPECT_LT(top.Red(), 10);
    EXPECT_GT(bottom.Red(), 240);
}

TEST_F(PlotTest, SmallImageIsStretchedOverTheWholeCanvas)
{
    Prepare(900, 600, true);
    wxImage small(4, 3);
    small.SetRGB(wxRect(0, 0, 4, 3), 200, 30, 40);
    const wxString path = testenv::MakeTempDir("back") + "/small.png";
    ASSERT_TRUE(small.SaveFile(path, wxBITMAP_TYPE_PNG));
    frame->plot.backType = BackgroundImage;
    frame->plot.backFile = path;
    ASSERT_TRUE(frame->LoadBackBitmap(path));
    const wxImage image = Draw();
    const wxColour c(200, 30, 40);
    EXPECT_EQ(canvastest::PixelAt(image, 1, 1), c);
    EXPECT_EQ(canvastest::PixelAt(image, image.GetWidth() - 2, image.GetHeight() - 2), c);
    EXPECT_EQ(canvastest::PixelAt(image, image.GetWidth() - 2, 1), c);
}

TEST_F(PlotTest, BackgroundImageFilesThatCannotBeUsed)
{
    Prepare(400, 300, false);
    const wxString dir = testenv::MakeTempDir("back");
    wxImage good(8, 8);
    ASSERT_TRUE(good.SaveFile(dir + "/good.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(wxCopyFile(dir + "/good.png", dir + "/good.gif"));
    ASSERT_TRUE(testenv::WriteBytes(dir + "/broken.png", "not a picture at all"));

    struct Case
    {
        wxString name;
        bool ok;
        wxString message;
    };
    const Case cases[] = {
        {"good.png", true, ""},
        {"good.gif", false, "Unsupported image file\n" + dir + "/good.gif\n"},
        {"missing.png", false, "Error - File not found:\n" + dir + "/missing.png"},
        {"broken.png", false, "Error Reading from File:\n" + dir + "/broken.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.ToStdString());
        RecordingLog::Get().Clear();
        frame->plot.backImage = wxBitmap(2, 2);
        EXPECT_EQ(frame->LoadBackBitmap(dir + "/" + c.name), c.ok);
        EXPECT_EQ(frame->plot.backImage.IsOk(), c.ok);
        if (!c.ok)
        {
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message));
        }
    }
    // An empty name: no image, no message.
    RecordingLog::Get().Clear();
    EXPECT_FALSE(frame->LoadBackBitmap(""));
    EXPECT_FALSE(frame->plot.backImage.IsOk());
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "Error"));

    // The plot draws without the image: nothing but the canvas colour.
    frame->plot.backType = BackgroundImage;
    frame->plot.backLocation = BackgroundWholeCanvas;
    const wxImage image = Draw();
    EXPECT_EQ(canvastest::PixelAt(image, 2, 2), kWhite);
}

TEST_F(PlotTest, EveryExtensionThatTheOpenImageFilterOffersLoads)
{
    Prepare(400, 300, false);
    const wxString dir = testenv::MakeTempDir("back");
    // What a file of each extension holds.
    const std::map<wxString, wxBitmapType> types = {
        {"png", wxBITMAP_TYPE_PNG}, {"jpg", wxBITMAP_TYPE_JPEG}, {"jpeg", wxBITMAP_TYPE_JPEG},
        {"bmp", wxBITMAP_TYPE_BMP}, {"tif", wxBITMAP_TYPE_TIFF}, {"tiff", wxBITMAP_TYPE_TIFF},
        {"tga", wxBITMAP_TYPE_TGA}};
    const wxColour colour(200, 30, 40);
    wxImage flat(6, 4);
    flat.SetRGB(wxRect(0, 0, 6, 4), colour.Red(), colour.Green(), colour.Blue());
    // "description|patterns|description|patterns...||", the patterns
    // separated by ";".
    const wxArrayString fields = wxSplit(PlotPanel::OpenImageWildcard, '|', 0);
    std::set<wxString> offered;
    for (size_t i = 1; i < fields.size(); i += 2)
        for (const wxString& pattern : wxSplit(fields[i], ';', 0))
            if (!pattern.empty())
                offered.insert(pattern);
    ASSERT_FALSE(offered.empty());
    for (const wxString& pattern : offered)
    {
        ASSERT_TRUE(pattern.StartsWith("*."));
        const wxString extension = pattern.Mid(2);
        ASSERT_EQ(types.count(extension), 1u) << pattern;
        for (const wxString& name : {"sky." + extension, "sky." + extension.Upper()})
        {
            SCOPED_TRACE(name.ToStdString());
            const wxString path = dir + "/" + name;
            ASSERT_TRUE(flat.SaveFile(path, types.at(extension)));
            RecordingLog::Get().Clear();
            ASSERT_TRUE(frame->LoadBackBitmap(path)) << RecordingLog::Get().Dump();
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
            const wxImage image = frame->plot.backImage.ConvertToImage();
            ASSERT_EQ(image.GetSize(), wxSize(6, 4));
            // A JPEG codes it with a little loss.
            const int tolerance = types.at(extension) == wxBITMAP_TYPE_JPEG ? 6 : 0;
            for (const wxPoint& at : {wxPoint(0, 0), wxPoint(5, 3), wxPoint(2, 1)})
            {
                EXPECT_NEAR(image.GetRed(at.x, at.y), colour.Red(), tolerance);
                EXPECT_NEAR(image.GetGreen(at.x, at.y), colour.Green(), tolerance);
                EXPECT_NEAR(image.GetBlue(at.x, at.y), colour.Blue(), tolerance);
            }
        }
    }
}

TEST_F(PlotTest, BackgroundImagesThatAreNoRegularFilesOrTooLargeAreRefused)
{
    Prepare(400, 300, false);
    const wxString dir = testenv::MakeTempDir("back");
    struct Case
    {
        const char* what;
        wxString path;
        wxString message;
    };
    std::vector<Case> cases;
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        const wxString path = dir + "/" + wxString::Format("special%d.png", static_cast<int>(kind.kind));
        ASSERT_TRUE(MakeNotAFile(path, kind.kind));
        // A folder is no file at all.
        cases.push_back({kind.what, path,
                         (kind.kind == NotAFile::Folder ? "Error - File not found:\n" : "Error Reading from File:\n") +
                             path});
    }
    const wxString bigJpeg = dir + "/big.jpg";
    const wxString bigPng = dir + "/big.png";
    ASSERT_TRUE(testenv::WriteBytes(bigJpeg, imagetest::JpegDeclaring(40000, 40000)));
    ASSERT_TRUE(testenv::WriteBytes(bigPng, imagetest::PngDeclaring(40000, 40000)));
    cases.push_back({"a JPEG declaring 40000 x 40000", bigJpeg, "Error Reading from File:\n" + bigJpeg});
    cases.push_back({"a PNG declaring 40000 x 40000", bigPng, "Error Reading from File:\n" + bigPng});
    // Files that the decoders would crash on or spend far more on than
    // their size is worth.
    const wxString noMap = dir + "/nomap.tga";
    const wxString scans = dir + "/scans.jpg";
    const wxString tile = dir + "/tile.tif";
    ASSERT_TRUE(testenv::WriteBytes(noMap, imagetest::TgaWithoutItsMap()));
    ASSERT_TRUE(testenv::WriteBytes(scans, imagetest::WithScans(imagetest::Encoded(wxBITMAP_TYPE_JPEG, 8, 8), 101)));
    ASSERT_TRUE(testenv::WriteBytes(tile, imagetest::TiffTiled(16, 16, 32768, 32768)));
    cases.push_back({"a colour-mapped TGA without a map", noMap, "Error Reading from File:\n" + noMap});
    cases.push_back({"a JPEG of 101 scans", scans, "Error Reading from File:\n" + scans});
    cases.push_back({"a TIFF of 16 x 16 in tiles of 32768 x 32768", tile, "Error Reading from File:\n" + tile});

    // Nothing gets as far as a decoder.
    imagetest::DecoderSpy jpegDecoder(wxBITMAP_TYPE_JPEG);
    imagetest::DecoderSpy pngDecoder(wxBITMAP_TYPE_PNG);
    imagetest::DecoderSpy tgaDecoder(wxBITMAP_TYPE_TGA);
    imagetest::DecoderSpy tiffDecoder(wxBITMAP_TYPE_TIFF);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingLog::Get().Clear();
        frame->plot.backImage = wxBitmap(2, 2);
        EXPECT_FALSE(frame->LoadBackBitmap(c.path));
        EXPECT_FALSE(frame->plot.backImage.IsOk());
        const auto& records = RecordingLog::Get().Records();
        ASSERT_EQ(records.size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(records[0].text, c.message);

        // Chosen in the display options it falls back as an unreadable
        // picture does: the sky picture.
        DisplayOptions options;
        frame->FillDisplayOptions(options);
        options.backType = BackgroundImage;
        options.backFilename = c.path;
        frame->ApplyDisplayOptions(options);
        EXPECT_EQ(frame->plot.backType, BackgroundSky);
        EXPECT_TRUE(frame->plot.backFile.empty());
    }
    EXPECT_EQ(jpegDecoder.Decoded(), 0);
    EXPECT_EQ(pngDecoder.Decoded(), 0);
    EXPECT_EQ(tgaDecoder.Decoded(), 0);
    EXPECT_EQ(tiffDecoder.Decoded(), 0);
}

TEST_F(PlotTest, RefreshAfterAResizeRedrawsAtTheNewSizeWithScaledFonts)
{
    Prepare(600, 400, true);
    Draw();
    frame->plotPanel->SetClientSize(900, 700);
    Command(wxID_REFRESH);
    const wxImage image = canvastest::BufferImage(Panel());
    EXPECT_EQ(image.GetWidth(), 900);
    EXPECT_EQ(image.GetHeight(), 700);
    // Narrower than 4:3: the fonts scale from three quarters of the width.
    const int expected = static_cast<int>(std::floor(674 * frame->plot.fontHeight[FontTitle] / 50.0 + 0.5));
    EXPECT_EQ(frame->plot.fonts[FontTitle].GetPixelSize().y, std::max(4, expected));
    // The disc is drawn for the new size: sky just inside the new rim.
    const int r = Panel().m_polarRadius;
    EXPECT_EQ(canvastest::PixelAt(image, Panel().m_polarCentreX + r - 12, Panel().m_polarCentreY + 5), kSky);
}
