// Image files: the size a header declares is read without decoding, for
// every image type the program reads, and a file declaring a size too large
// to decode, or laid out so that its decoder would crash, is refused before
// its decoder sees it. Files that the usual encoders write still load.
#include "ImageFile.h"

#include "FileSizeLimit.h"
#include "ImageTestUtil.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/resource.h>

using namespace imagetest;

namespace
{
class ImageFileTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }
    void SetUp() override { RecordingLog::Get().Clear(); }

    static bool Declared(const std::string& bytes, wxBitmapType type, long long& width, long long& height)
    {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        return ImageFile::ReadDeclaredSize(stream, type, width, height);
    }
    wxString Write(const std::string& bytes, const wxString& name)
    {
        const wxString path = testenv::MakeTempDir("image") + "/" + name;
        EXPECT_TRUE(testenv::WriteBytes(path, bytes));
        return path;
    }
};

// A little-endian TIFF whose first directory holds only the two size tags,
// each of the given field type (3 SHORT, 4 LONG).
std::string TiffDeclaring(std::uint32_t width, std::uint32_t height, int fieldType)
{
    std::string bytes("II*\0\x08\0\0\0", 8);
    bytes += std::string("\x02\0", 2);
    for (const auto& [tag, value] : {std::pair<int, std::uint32_t>{256, width}, {257, height}})
    {
        std::string entry(12, '\0');
        PutLittleEndian(entry, 0, static_cast<std::uint32_t>(tag), 2);
        PutLittleEndian(entry, 2, static_cast<std::uint32_t>(fieldType), 2);
        PutLittleEndian(entry, 4, 1, 4);
        PutLittleEndian(entry, 8, value, fieldType == 3 ? 2 : 4);
        bytes += entry;
    }
    return bytes + std::string(4, '\0');
}

// Loads the file with the toolkit's own decoders in a child process, where
// a decoder that crashes or takes all memory cannot take the test with it.
// 0: refused within a second, the process grown by less than 64 MB; 1: it
// was loaded; 2: refused, but only after a second or more; 3: refused, but
// only after growing by 64 MB or more; -1: the child crashed.
int LoadInAChild(const wxString& path, wxBitmapType type)
{
    return testenv::RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        const auto peakKilobytes = [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            return usage.ru_maxrss;
        };
        const long before = peakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        wxImage image;
        const bool loaded = ImageFile::Load(path, type, image);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (loaded)
            return 1;
        if (took.count() >= 1)
            return 2;
        return peakKilobytes() - before >= 64 * 1024 ? 3 : 0;
    });
}

// Every pixel of the image is the colour of the pattern at its place.
void ExpectPixels(const wxImage& image, int width, int height,
                  const std::function<wxColour(int x, int y)>& pattern, int tolerance = 0)
{
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), wxSize(width, height));
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const wxColour want = pattern(x, y);
            const bool near = std::abs(image.GetRed(x, y) - want.Red()) <= tolerance &&
                              std::abs(image.GetGreen(x, y) - want.Green()) <= tolerance &&
                              std::abs(image.GetBlue(x, y) - want.Blue()) <= tolerance;
            if (!near && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << image.GetRed(x, y) << " "
                              << image.GetGreen(x, y) << " " << image.GetBlue(x, y) << ", not "
                              << want.GetAsString(wxC2S_CSS_SYNTAX);
        }
    EXPECT_EQ(wrong, 0);
}

// The pattern that Encoded writes.
wxColour Pattern(int x, int y)
{
    return wxColour(static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 40), 90);
}
} // namespace

TEST_F(ImageFileTest, ReadsTheSizeThatTheToolkitsEncodersWrite)
{
    for (wxBitmapType type :
         {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_TGA})
    {
        SCOPED_TRACE(static_cast<int>(type));
        const std::string bytes = Encoded(type, 7, 5);
        ASSERT_FALSE(bytes.empty());
        long long width = 0, height = 0;
        ASSERT_TRUE(Declared(bytes, type, width, height));
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 5);
    }
}

TEST_F(ImageFileTest, ReadsTheSizeThatAChangedHeaderDeclares)
{
    std::string bmp = Encoded(wxBITMAP_TYPE_BMP, 4, 4);
    PutLittleEndian(bmp, 18, 40000, 4);
    PutLittleEndian(bmp, 22, static_cast<std::uint32_t>(-30000), 4); // rows stored from the top
    std::string tga = Encoded(wxBITMAP_TYPE_TGA, 4, 4);
    PutLittleEndian(tga, 12, 40000, 2);
    PutLittleEndian(tga, 14, 65535, 2);
    // A comment segment before the frame header.
    std::string commented = JpegDeclaring(40000, 20000);
    commented.insert(2, std::string("\xFF\xFE\x00\x06" "abcd", 8));
    struct Case
    {
        const char* what;
        std::string bytes;
        wxBitmapType type;
        long long width, height;
    };
    const Case cases[] = {
        {"JPEG", JpegDeclaring(40000, 40000), wxBITMAP_TYPE_JPEG, 40000, 40000},
        {"JPEG after a comment", commented, wxBITMAP_TYPE_JPEG, 40000, 20000},
        {"PNG", PngDeclaring(40000, 40000), wxBITMAP_TYPE_PNG, 40000, 40000},
        {"PNG beyond 32 bits signed", PngDeclaring(0x80000000u, 3), wxBITMAP_TYPE_PNG, 0x80000000LL, 3},
        {"BMP", bmp, wxBITMAP_TYPE_BMP, 40000, 30000},
        {"TGA", tga, wxBITMAP_TYPE_TGA, 40000, 65535},
        {"TIFF, long fields", TiffDeclaring(40000, 40000, 4), wxBITMAP_TYPE_TIFF, 40000, 40000},
        {"TIFF, short fields", TiffDeclaring(40000, 300, 3), wxBITMAP_TYPE_TIFF, 40000, 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        long long width = 0, height = 0;
        ASSERT_TRUE(Declared(c.bytes, c.type, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(ImageFileTest, NoSizeWithoutAHeaderOfTheType)
{
    const std::string png = Encoded(wxBITMAP_TYPE_PNG, 4, 4);
    const std::string jpeg = Encoded(wxBITMAP_TYPE_JPEG, 4, 4);
    struct Case
    {
        const char* what;
        std::string bytes;
        wxBitmapType type;
    };
    const Case cases[] = {
        {"empty", "", wxBITMAP_TYPE_PNG},
        {"text as PNG", "not a picture at all", wxBITMAP_TYPE_PNG},
        {"PNG as JPEG", png, wxBITMAP_TYPE_JPEG},
        {"JPEG as PNG", jpeg, wxBITMAP_TYPE_PNG},
        {"JPEG cut before its frame header", jpeg.substr(0, jpeg.find("\xFF\xC0")), wxBITMAP_TYPE_JPEG},
        {"JPEG whose data starts before a frame header", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
         wxBITMAP_TYPE_JPEG},
        {"PNG cut in its header", png.substr(0, 20), wxBITMAP_TYPE_PNG},
        {"TIFF without its height", TiffDeclaring(5, 5, 4).substr(0, 22) + std::string(4, '\0'),
         wxBITMAP_TYPE_TIFF},
        {"TGA cut short", std::string(14, '\0'), wxBITMAP_TYPE_TGA},
        {"a type without a header reader", png, wxBITMAP_TYPE_GIF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        long long width = -1, height = -1;
        EXPECT_FALSE(Declared(c.bytes, c.type, width, height));
    }
}

TEST_F(ImageFileTest, SizesAllowedForDecoding)
{
    struct Case
    {
        long long width, height;
        bool allowed;
    };
    const Case cases[] = {
        {1, 1, true},         {2048, 1024, true},     {16384, 1, true},       {1, 16384, true},
        {16385, 1, false},    {1, 16385, false},      {8000, 8000, true},     {8001, 8000, false},
        {16384, 3906, true},  {16384, 3907, false},   {40000, 40000, false},  {0, 5, false},
        {5, 0, false},        {-5, 5, false},         {0x80000000LL, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageFile::SizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
}

TEST_F(ImageFileTest, LoadDecodesAPictureOfAnAllowedSize)
{
    for (wxBitmapType type : {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP})
    {
        SCOPED_TRACE(static_cast<int>(type));
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(Encoded(type, 7, 5), "small"), type, image));
        EXPECT_EQ(image.GetSize(), wxSize(7, 5));
    }
    // A PNG without its last bytes does not decode; the decoder's complaint
    // is not shown.
    const std::string png = Encoded(wxBITMAP_TYPE_PNG, 7, 5);
    wxImage image;
    EXPECT_FALSE(ImageFile::Load(Write(png.substr(0, png.size() - 30), "cut.png"), wxBITMAP_TYPE_PNG, image));
    EXPECT_FALSE(image.IsOk());
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(ImageFileTest, AFileDeclaringAnAbsurdSizeNeverReachesItsDecoder)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        wxBitmapType type;
    };
    const Case cases[] = {
        {"JPEG", JpegDeclaring(40000, 40000), wxBITMAP_TYPE_JPEG},
        {"PNG", PngDeclaring(40000, 40000), wxBITMAP_TYPE_PNG},
        {"PNG one pixel too wide", PngDeclaring(16385, 1), wxBITMAP_TYPE_PNG},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const wxString path = Write(c.bytes, "big");
        DecoderSpy decoder(c.type);
        wxImage image;
        EXPECT_FALSE(ImageFile::Load(path, c.type, image));
        EXPECT_FALSE(image.IsOk());
        EXPECT_EQ(decoder.Decoded(), 0);
    }
    // The spy itself: a file of an allowed size reaches it.
    const wxString wide = Write(PngDeclaring(16384, 1), "wide.png");
    DecoderSpy decoder(wxBITMAP_TYPE_PNG);
    wxImage image;
    EXPECT_FALSE(ImageFile::Load(wide, wxBITMAP_TYPE_PNG, image));
    EXPECT_EQ(decoder.Decoded(), 1);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(ImageFileTest, TgaFilesTheDecoderCannotTakeAreRefusedBeforeDecoding)
{
    // Two entries of 24 bits and four 8-bit indexes: what a mapped picture
    // of 2 x 2 holds after its header.
    const std::string mapAndIndexes = std::string("\x00\x00\xFF\xFF\x00\x00", 6) + std::string("\x00\x01\x01\x00", 4);
    const std::string pixels(2 * 2 * 4, '\x40');
    struct Case
    {
        const char* what;
        TgaHeader header;
        std::string rest;
    };
    const Case cases[] = {
        // A map is declared (256 entries of 24 bits) but its map type says
        // there is none: the file of 29 bytes that crashed the decoder.
        {"colour-mapped, no map", {1, 0, 256, 24, 3, 3, 8, 0}, std::string(11, '\x01')},
        {"run-length colour-mapped, no map", {9, 0, 256, 24, 3, 3, 8, 0}, std::string("\x88\x05\x88\x05", 4)},
        {"colour-mapped, a map of no entries", {1, 1, 0, 24, 2, 2, 8, 0x20}, std::string(4, '\0')},
        {"colour-mapped, the map past the end of the file", {1, 1, 60000, 24, 2, 2, 8, 0x20}, mapAndIndexes},
        {"colour-mapped, 24-bit indexes", {1, 1, 2, 24, 2, 2, 24, 0x20}, mapAndIndexes + std::string(8, '\0')},
        {"colour-mapped, 16-bit indexes into a map of 24-bit entries", {1, 1, 2, 24, 2, 2, 16, 0x20},
         mapAndIndexes + std::string(4, '\0')},
        {"run-length colour-mapped, 16-bit indexes into a map of 15-bit entries", {9, 1, 2, 15, 2, 2, 16, 0x20},
         std::string("\x00\x7C\x1F\x00\x83\x01\x00", 7)},
        {"colour-mapped, 32-bit indexes", {1, 1, 2, 24, 2, 2, 32, 0x20}, mapAndIndexes + std::string(12, '\0')},
        {"colour-mapped, map entries of 8 bits", {1, 1, 2, 8, 2, 2, 8, 0x20}, mapAndIndexes},
        {"image type 0 (no picture)", {0, 0, 0, 0, 2, 2, 24, 0x20}, pixels},
        {"image type 4", {4, 0, 0, 0, 2, 2, 24, 0x20}, pixels},
        {"image type 32 (Huffman coded)", {32, 1, 2, 24, 2, 2, 8, 0x20}, mapAndIndexes},
        {"image type 255", {255, 0, 0, 0, 2, 2, 24, 0x20}, pixels},
        {"true colour, 0 bits a pixel", {2, 0, 0, 0, 2, 2, 0, 0x20}, pixels},
        {"true colour, 1 bit a pixel", {2, 0, 0, 0, 2, 2, 1, 0x20}, pixels},
        {"run-length true colour, 4 bits a pixel", {10, 0, 0, 0, 2, 2, 4, 0x20}, pixels},
        {"true colour, 48 bits a pixel", {2, 0, 0, 0, 2, 2, 48, 0x20}, pixels + pixels},
        {"grey, 12 bits a pixel", {3, 0, 0, 0, 2, 2, 12, 0x20}, pixels},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = Write(TgaFile(c.header, c.rest), "crafted.tga");
        {
            DecoderSpy decoder(wxBITMAP_TYPE_TGA);
            wxImage image;
            EXPECT_FALSE(ImageFile::Load(path, wxBITMAP_TYPE_TGA, image));
            EXPECT_FALSE(image.IsOk());
            EXPECT_EQ(decoder.Decoded(), 0);
        }
        // With the toolkit's decoder in place.
        EXPECT_EQ(LoadInAChild(path, wxBITMAP_TYPE_TGA), 0);
    }
    EXPECT_EQ(TgaFile(cases[0].header, cases[0].rest), TgaWithoutItsMap());
    EXPECT_EQ(TgaWithoutItsMap().size(), 29u);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(ImageFileTest, TgaFilesOfEveryTypeTheDecoderTakesStillLoad)
{
    // Written by the toolkit: true colour of 24 bits, and of 32 with alpha.
    {
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(Encoded(wxBITMAP_TYPE_TGA, 7, 5), "toolkit.tga"), wxBITMAP_TYPE_TGA, image));
        ExpectPixels(image, 7, 5, Pattern);
        EXPECT_FALSE(image.HasAlpha());
    }
    {
        wxImage withAlpha(3, 2);
        withAlpha.SetRGB(wxRect(0, 0, 3, 2), 10, 20, 30);
        withAlpha.InitAlpha();
        withAlpha.SetAlpha(1, 1, 77);
        wxMemoryOutputStream out;
        ASSERT_TRUE(withAlpha.SaveFile(out, wxBITMAP_TYPE_TGA));
        std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
        out.CopyTo(&bytes[0], bytes.size());
        EXPECT_EQ(bytes[16], 32);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(bytes, "alpha.tga"), wxBITMAP_TYPE_TGA, image));
        ExpectPixels(image, 3, 2, [](int, int) { return wxColour(10, 20, 30); });
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(1, 1), 77);
        EXPECT_EQ(image.GetAlpha(0, 0), 255);
    }

    // Put together here: every other type, 2 x 2 pixels stored from the
    // top. A map of two entries of 24 bits (blue, green, red): red, blue.
    const std::string map("\x00\x00\xFF\xFF\x00\x00", 6);
    const wxColour red(255, 0, 0), blue(0, 0, 255);
    struct Case
    {
        const char* what;
        TgaHeader header;
        std::string rest;
        wxColour pixels[4]; // left to right, top to bottom
    };
    const Case cases[] = {
        {"colour-mapped, 8-bit indexes", {1, 1, 2, 24, 2, 2, 8, 0x20}, map + std::string("\x00\x01\x01\x00", 4),
         {red, blue, blue, red}},
        {"colour-mapped, 8-bit indexes into a map of 32-bit entries", {1, 1, 2, 32, 2, 2, 8, 0x20},
         std::string("\x00\x00\xFF\xFF\xFF\x00\x00\xFF\x00\x01\x01\x00", 12), {red, blue, blue, red}},
        {"colour-mapped, 16-bit indexes into a map of 32-bit entries", {1, 1, 2, 32, 2, 2, 16, 0x20},
         std::string("\x00\x00\xFF\xFF\xFF\x00\x00\xFF\x01\x00\x00\x00\x00\x00\x01\x00", 16),
         {blue, red, red, blue}},
        // Entries of 5 bits each of red, green and blue.
        {"colour-mapped, 16-bit indexes into a map of 16-bit entries", {1, 1, 2, 16, 2, 2, 16, 0x20},
         std::string("\x00\x7C\x1F\x00\x01\x00\x00\x00\x00\x00\x01\x00", 12), {blue, red, red, blue}},
        // A run of two indexes 1, then two indexes as they are.
        {"run-length colour-mapped", {9, 1, 2, 24, 2, 2, 8, 0x20}, map + std::string("\x81\x01\x01\x00\x01", 5),
         {blue, blue, red, blue}},
        {"grey, 8 bits", {3, 0, 0, 0, 2, 2, 8, 0x20}, std::string("\x00\x64\xC8\xFF", 4),
         {wxColour(0, 0, 0), wxColour(100, 100, 100), wxColour(200, 200, 200), wxColour(255, 255, 255)}},
        {"run-length grey, 8 bits", {11, 0, 0, 0, 2, 2, 8, 0x20}, std::string("\x83\x4D", 2),
         {wxColour(77, 77, 77), wxColour(77, 77, 77), wxColour(77, 77, 77), wxColour(77, 77, 77)}},
        {"run-length true colour, 24 bits", {10, 0, 0, 0, 2, 2, 24, 0x20}, std::string("\x83\x0A\x14\x1E", 4),
         {wxColour(30, 20, 10), wxColour(30, 20, 10), wxColour(30, 20, 10), wxColour(30, 20, 10)}},
        // Stored from the bottom, as the format has it by default.
        {"true colour, 24 bits, bottom row first", {2, 0, 0, 0, 2, 2, 24, 0},
         std::string("\x00\x00\xFF\x00\x00\xFF\xFF\x00\x00\xFF\x00\x00", 12), {blue, blue, red, red}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(TgaFile(c.header, c.rest), "made.tga"), wxBITMAP_TYPE_TGA, image));
        ExpectPixels(image, 2, 2, [&](int x, int y) { return c.pixels[y * 2 + x]; });
    }
}
