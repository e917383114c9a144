// Image files: the size a header declares is read without decoding, for
// every image type the program reads, and a file declaring a size too large
// to decode, or laid out so that its decoder would crash or spend far more
// than its size is worth, is refused before its decoder sees it. Files that
// the usual encoders write (the toolkit's, libjpeg's, libtiff's) still load.
#include "ImageFile.h"

#include "ChildProcess.h"
#include "ImageTestUtil.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

using namespace imagetest;

namespace
{
class ImageFileTest : public ImageFileTestBase
{
protected:
    static bool Declared(const std::string& bytes, wxBitmapType type, long long& width, long long& height)
    {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        return ImageFile::ReadDeclaredSize(stream, type, width, height);
    }
};

// The colour of the smooth test picture at (x, y): libjpeg's pictures are
// checked against it within the loss of its coding.
wxColour Smooth(int x, int y, int width, int height)
{
    return wxColour(static_cast<unsigned char>(x * 255 / std::max(1, width - 1)),
                    static_cast<unsigned char>(y * 255 / std::max(1, height - 1)), 90);
}

// The smooth picture as a progressive JPEG written by libjpeg with its
// standard sequence of scans, grey or in colour, with a restart marker after
// every row of blocks or none.
std::string ProgressiveJpeg(int width, int height, bool grey, bool restarts = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_simple_progression(&info);
    info.restart_in_rows = restarts ? 1 : 0;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * info.input_components));
    while (info.next_scanline < info.image_height)
    {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x)
        {
            const wxColour c = Smooth(x, y, width, height);
            if (grey)
                row[x] = c.Red();
            else
            {
                row[3 * x] = c.Red();
                row[3 * x + 1] = c.Green();
                row[3 * x + 2] = c.Blue();
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// The JPEG with the size in its first frame header changed.
std::string WithFrameSize(std::string jpeg, std::uint16_t width, std::uint16_t height)
{
    for (size_t at = jpeg.find('\xFF'); at != std::string::npos && at + 9 <= jpeg.size();
         at = jpeg.find('\xFF', at + 1))
    {
        const unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
        {
            PutBigEndian(jpeg, at + 5, height, 2);
            PutBigEndian(jpeg, at + 7, width, 2);
            return jpeg;
        }
    }
    return std::string();
}

// The forms of TIFF that libtiff writes: both byte orders, classic and big.
struct TiffForm
{
    const char* what;
    const char* mode;
};
const TiffForm TiffForms[] = {{"classic little-endian", "wl"},
                              {"classic big-endian", "wb"},
                              {"BigTIFF little-endian", "wl8"},
                              {"BigTIFF big-endian", "wb8"}};

// The layout of a TIFF picture: tiles of tileWidth x tileLength pixels, or
// (tileWidth 0) strips of rowsPerStrip rows.
struct TiffLayout
{
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    std::uint32_t rowsPerStrip = 0;
};

// Opens a TIFF for writing with libtiff and sets it up for a deflate-coded
// picture of 8-bit samples (RGB or grey) in the layout.
TIFF* StartTiff(const wxString& path, const char* mode, std::uint32_t width, std::uint32_t height, int samples,
                const TiffLayout& layout)
{
    TIFF* tiff = TIFFOpen(path.fn_str(), mode);
    if (!tiff)
        return nullptr;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (layout.tileWidth > 0)
    {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileLength);
    }
    else
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    return tiff;
}

// Writes the test pattern of Encoded as an RGB TIFF in the layout.
bool WriteTiff(const wxString& path, const char* mode, int width, int height, const TiffLayout& layout)
{
    TIFF* tiff = StartTiff(path, mode, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 3,
                           layout);
    if (!tiff)
        return false;
    const auto pixel = [](std::vector<unsigned char>& into, size_t at, int x, int y) {
        into[at] = static_cast<unsigned char>(x * 30);
        into[at + 1] = static_cast<unsigned char>(y * 40);
        into[at + 2] = 90;
    };
    bool written = true;
    if (layout.tileWidth > 0)
    {
        const int tw = static_cast<int>(layout.tileWidth), tl = static_cast<int>(layout.tileLength);
        std::vector<unsigned char> tile(static_cast<size_t>(tw) * tl * 3);
        for (int top = 0; top < height; top += tl)
            for (int left = 0; left < width; left += tw)
            {
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = top; y < std::min(height, top + tl); ++y)
                    for (int x = left; x < std::min(width, left + tw); ++x)
                        pixel(tile, (static_cast<size_t>(y - top) * tw + (x - left)) * 3, x, y);
                written = written && TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(left),
                                                   static_cast<std::uint32_t>(top), 0, 0) >= 0;
            }
    }
    else
    {
        std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                pixel(row, static_cast<size_t>(x) * 3, x, y);
            written = written && TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
        }
    }
    TIFFClose(tiff);
    return written;
}

// Writes a grey TIFF whose one tile (tiles of the layout) holds the given
// coded bytes as they are.
bool WriteTiffWithRawTile(const wxString& path, const char* mode, std::uint32_t width, std::uint32_t height,
                          const TiffLayout& layout, const std::string& coded)
{
    TIFF* tiff = StartTiff(path, mode, width, height, 1, layout);
    if (!tiff)
        return false;
    const bool written =
        TIFFWriteRawTile(tiff, 0, const_cast<char*>(coded.data()), static_cast<tmsize_t>(coded.size())) >= 0;
    TIFFClose(tiff);
    return written;
}

// `count` zero bytes, deflate-coded as fast as zlib codes them (the coded
// form stays large enough for libtiff to take it as one tile's data).
std::string DeflatedZeros(std::uint64_t count)
{
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        return std::string();
    std::vector<unsigned char> zeros(1 << 16), out(1 << 16);
    std::string coded;
    int flush = Z_NO_FLUSH;
    do
    {
        const std::uint64_t n = std::min<std::uint64_t>(count, zeros.size());
        count -= n;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(n);
        flush = count > 0 ? Z_NO_FLUSH : Z_FINISH;
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            coded.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return coded;
}

// A BMP of run-length coded pixels (8 or 4 bits a pixel) holding `runs`.
std::string BmpOfRuns(int width, int height, int bits, const std::string& runs, std::uint32_t colours = 0,
                      std::uint32_t dataStart = 0, std::uint32_t headerSize = 40)
{
    return BmpOfIndexes(width, height, bits, bits == 8 ? 1 : 2, runs, colours, dataStart, headerSize);
}

// The rows of an uncoded BMP of 1, 4 or 8 bits a pixel from its indexes
// (left to right, bottom row first), each padded to whole 32-bit words.
std::string BmpRows(int width, int height, int bits, const std::vector<unsigned>& indexes)
{
    const int rowBytes = (width * bits + 31) / 32 * 4;
    std::string rows(static_cast<size_t>(rowBytes * height), '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int bit = x * bits;
            rows[static_cast<size_t>(y * rowBytes + bit / 8)] |=
                static_cast<char>(indexes[static_cast<size_t>(y * width + x)] << (8 - bits - bit % 8));
        }
    return rows;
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
    const std::string map("\x00\x00\xFF\xFF\x00\x00", 6);
    const std::string mapAndIndexes = map + std::string("\x00\x01\x01\x00", 4);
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
        {"colour-mapped, the map from entry 1 on", {1, 1, 2, 24, 2, 2, 8, 0x20, 1}, mapAndIndexes},
        {"true colour with a map from entry 5 on", {2, 1, 2, 24, 2, 2, 24, 0x20, 5}, map + pixels},
        {"true colour of 16 bits with a map of 24-bit entries", {2, 1, 2, 24, 2, 2, 16, 0x20}, map + pixels},
        {"true colour of 32 bits with a map of 15-bit entries", {2, 1, 2, 15, 2, 2, 32, 0x20},
         std::string(4, '\0') + pixels},
        {"run-length grey of 16 bits with a map of 24-bit entries", {11, 1, 2, 24, 2, 2, 16, 0x20},
         map + std::string("\x83\x40\x40", 3)},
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
        ExpectRefusedBeforeDecoding(Write(TgaFile(c.header, c.rest), "crafted.tga"), wxBITMAP_TYPE_TGA);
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
        // A map is allowed with any type; a true-colour picture does not use
        // it.
        {"true colour, 24 bits, with a map", {2, 1, 2, 24, 2, 2, 24, 0x20},
         map + std::string("\x00\x00\xFF\xFF\x00\x00\xFF\x00\x00\x00\x00\xFF", 12), {red, blue, blue, red}},
        // 5 bits each of red, green and blue.
        {"true colour, 16 bits, with a map of 16-bit entries", {2, 1, 2, 16, 2, 2, 16, 0x20},
         std::string("\x00\x7C\x1F\x00\x00\x7C\x1F\x00\x1F\x00\x00\x7C", 12), {red, blue, blue, red}},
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

TEST_F(ImageFileTest, BmpRunsThatReachOutsideThePictureAreRefusedBeforeDecoding)
{
    // Codes: a count and a value; 0 0 ends a row, 0 1 the picture, 0 2 x y
    // moves; 0 n stores n pixels as they are, padded to whole 16-bit words.
    const std::string end("\x00\x01", 2);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"255 stored pixels in a row of 4",
         BmpOfRuns(4, 2, 8, std::string("\x00\xFF", 2) + std::string(256, '\1') + end)},
        {"5 stored pixels in a row of 4", BmpOfRuns(4, 2, 8, std::string("\x00\x05\1\1\1\1\1\0", 8) + end)},
        {"stored pixels past the last row",
         BmpOfRuns(4, 2, 8, std::string("\x00\x00\x00\x00\x00\x03\1\1\1\0", 10) + end)},
        {"a run of 5 in a row of 4", BmpOfRuns(4, 2, 8, std::string("\x05\x01", 2) + end)},
        {"a run after the last row", BmpOfRuns(4, 2, 8, std::string("\x00\x00\x00\x00\x01\x01", 6) + end)},
        {"a move past the last row", BmpOfRuns(4, 2, 8, std::string("\x00\x02\x00\x03", 4) + end)},
        {"a move past the end of the row", BmpOfRuns(4, 2, 8, std::string("\x00\x02\x05\x00", 4) + end)},
        {"4-bit, 255 stored pixels in a row of 4",
         BmpOfRuns(4, 2, 4, std::string("\x00\xFF", 2) + std::string(128, '\x12') + end)},
        {"4-bit, a colour table of 17 entries", BmpOfRuns(4, 1, 4, std::string("\x04\x12", 2) + end, 17)},
        {"data that starts inside the colour table", BmpOfRuns(4, 1, 8, std::string("\x04\x01", 2) + end, 0, 100)},
        {"an information header said to be of 39 bytes",
         BmpOfRuns(4, 2, 8, std::string("\x00\xFF", 2) + std::string(256, '\1') + end, 0, 0, 39)},
        // The decoder reads from right after the table then.
        {"data that starts at 2^31", BmpOfRuns(4, 2, 8, std::string("\x00\xFF", 2) + std::string(256, '\1') + end, 0,
                                               0x80000000u)},
        // The decoder reads the 40 bytes of the usual header whatever its
        // length, and the runs 3 bytes on from where the file says.
        {"runs read 3 bytes on behind a header said to be of 37 bytes",
         BmpOfRuns(4, 2, 8, std::string("\x00\x01\x00\x00\xFF", 5) + std::string(256, '\1') + end, 0, 0, 37)},
        {"8-bit, a run of an index past a table of 4", BmpOfRuns(4, 1, 8, std::string("\x04\x09", 2) + end, 4)},
        {"8-bit, a stored index past a table of 4",
         BmpOfRuns(4, 1, 8, std::string("\x00\x04\x01\x02\x03\x04", 6) + end, 4)},
        {"4-bit, a run whose second index is past a table of 2",
         BmpOfRuns(4, 1, 4, std::string("\x04\x12", 2) + end, 2)},
        {"4-bit, a stored index past a table of 3",
         BmpOfRuns(4, 1, 4, std::string("\x00\x03\x12\x30", 4) + end, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectRefusedBeforeDecoding(Write(c.bytes, "runs.bmp"), wxBITMAP_TYPE_BMP);
    }
}

TEST_F(ImageFileTest, BmpRunsInsideThePictureStillLoad)
{
    struct Case
    {
        const char* what;
        int width, height, bits;
        std::string runs;
        int red[8]; // the red of each pixel (its index), left to right, top row first
        std::uint32_t colours = 0;
        std::uint32_t headerSize = 40;
    };
    const Case cases[] = {
        {"8-bit runs, a row each", 4, 2, 8, std::string("\x04\x01\x00\x00\x04\x02\x00\x01", 8),
         {2, 2, 2, 2, 1, 1, 1, 1}},
        // Stored pixels, the end of a row, a move one right, a run.
        {"8-bit stored pixels and a move", 4, 2, 8,
         std::string("\x00\x04\x01\x02\x03\x01\x00\x00\x00\x02\x01\x00\x03\x02\x00\x01", 16),
         {0, 2, 2, 2, 1, 2, 3, 1}},
        {"8-bit runs, the rows stored from the top", 4, -2, 8, std::string("\x04\x01\x00\x00\x04\x02\x00\x01", 8),
         {1, 1, 1, 1, 2, 2, 2, 2}},
        // Two indexes a byte, the first in the high half.
        {"4-bit runs and stored pixels", 4, 2, 4, std::string("\x04\x12\x00\x00\x00\x04\x34\x12\x00\x01", 10),
         {3, 4, 1, 2, 1, 2, 1, 2}},
        {"8-bit runs of a table of 4", 4, 2, 8, std::string("\x04\x01\x00\x00\x04\x03\x00\x01", 8),
         {3, 3, 3, 3, 1, 1, 1, 1}, 4},
        // Three stored indexes: the low half of the last byte is not a pixel.
        {"4-bit runs and stored pixels of a table of 3", 4, 1, 4, std::string("\x01\x20\x00\x03\x12\x0F\x00\x01", 8),
         {2, 1, 2, 0}, 3},
        // The decoder reads the runs 3 bytes on from where the file says.
        {"8-bit runs behind a header said to be of 37 bytes", 4, 2, 8,
         std::string("\xAA\xAA\xAA\x04\x01\x00\x00\x04\x02\x00\x01", 11), {2, 2, 2, 2, 1, 1, 1, 1}, 0, 37},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(BmpOfRuns(c.width, c.height, c.bits, c.runs, c.colours, 0, c.headerSize),
                                          "runs.bmp"),
                                    wxBITMAP_TYPE_BMP, image));
        ExpectPixels(image, c.width, std::abs(c.height), [&](int x, int y) {
            return wxColour(static_cast<unsigned char>(c.red[y * c.width + x]), 100, 200);
        });
    }
}

// Uncoded pictures of colour indexes: the decoder looks each index up in the
// table it read, past its end too.
struct IndexedBmp
{
    const char* what;
    int width, height, bits;
    std::vector<unsigned> indexes; // left to right, bottom row first
    std::uint32_t colours;
    std::uint32_t headerSize = 40;
    std::string before = ""; // bytes between where the file says the rows start and the rows

    std::string Bytes() const
    {
        return BmpOfIndexes(width, height, bits, 0, before + BmpRows(width, height, bits, indexes), colours, 0,
                            headerSize);
    }
};

TEST_F(ImageFileTest, BmpIndexesPastTheirColourTableAreRefusedBeforeDecoding)
{
    const IndexedBmp cases[] = {
        {"8-bit, an index of 200 in a table of 2", 4, 2, 8, {0, 1, 0, 1, 1, 0, 200, 0}, 2},
        {"8-bit, an index of 16 in a table of 16", 3, 1, 8, {15, 16, 0}, 16},
        {"4-bit, an index of 3 in a table of 3", 5, 1, 4, {0, 1, 2, 3, 0}, 3},
        {"1-bit, an index of 1 in a table of 1", 9, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 1},
    };
    for (const IndexedBmp& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectRefusedBeforeDecoding(Write(c.Bytes(), "indexes.bmp"), wxBITMAP_TYPE_BMP);
    }
}

TEST_F(ImageFileTest, BmpIndexesInsideTheirColourTableStillLoad)
{
    const IndexedBmp cases[] = {
        {"8-bit, a table of 16", 4, 2, 8, {0, 15, 3, 7, 8, 1, 2, 14}, 16},
        {"8-bit, a table of 256", 3, 1, 8, {255, 0, 128}, 256},
        {"4-bit, a table of 3", 5, 1, 4, {0, 1, 2, 2, 0}, 3},
        {"1-bit, a table of 1", 9, 2, 1, std::vector<unsigned>(18, 0), 1},
        // Padding bits past the last pixel of a row are no pixels.
        {"1-bit, a table of 2", 3, 2, 1, {1, 0, 1, 0, 1, 1}, 2},
        // The decoder reads the rows 3 bytes on from where the file says.
        {"8-bit, a table of 2 behind a header said to be of 37 bytes", 4, 1, 8, {1, 0, 0, 1}, 2, 37, "\xFF\xFF\xFF"},
    };
    for (const IndexedBmp& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(c.Bytes(), "indexes.bmp"), wxBITMAP_TYPE_BMP, image));
        ExpectPixels(image, c.width, c.height, [&](int x, int y) {
            const unsigned index = c.indexes[static_cast<size_t>((c.height - 1 - y) * c.width + x)];
            return wxColour(static_cast<unsigned char>(index), 100, 200);
        });
    }
}

TEST_F(ImageFileTest, JpegFilesOfMoreThanAHundredScansAreRefusedBeforeDecoding)
{
    const std::string progressive = ProgressiveJpeg(64, 48, false);
    const std::string baseline = Encoded(wxBITMAP_TYPE_JPEG, 64, 48);
    // A thumbnail's scans inside an application segment are not the
    // picture's.
    const std::string thumbnail = WithScans(ProgressiveJpeg(16, 16, true), 150);
    std::string segment("\xFF\xE1\0\0", 4);
    PutBigEndian(segment, 2, static_cast<std::uint32_t>(thumbnail.size() + 2), 2);
    const std::string withThumbnail = baseline.substr(0, 2) + segment + thumbnail + baseline.substr(2);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"progressive, 101 scans", WithScans(progressive, 101), false},
        {"progressive, 1000 scans", WithScans(progressive, 1000), false},
        {"progressive, 10000 scans", WithScans(progressive, 10000), false},
        {"progressive with restart markers, 101 scans", WithScans(ProgressiveJpeg(64, 48, false, true), 101), false},
        {"baseline, its scan 101 times", WithScans(baseline, 101), false},
        {"progressive, 100 scans", WithScans(progressive, 100), true},
        {"progressive, as written", progressive, true},
        {"baseline, as written", baseline, true},
        {"baseline holding a thumbnail of 150 scans", withThumbnail, true},
    };
    ASSERT_LT(thumbnail.size(), 65000u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const wxString path = Write(c.bytes, "scans.jpg");
        DecoderSpy decoder(wxBITMAP_TYPE_JPEG);
        wxImage image;
        EXPECT_FALSE(ImageFile::Load(path, wxBITMAP_TYPE_JPEG, image));
        EXPECT_EQ(decoder.Decoded(), c.decoded ? 1 : 0);
    }
}

TEST_F(ImageFileTest, ProgressiveJpegsOfANormalEncoderStillLoad)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool grey;
    };
    const Case cases[] = {
        {"colour", ProgressiveJpeg(61, 37, false), false},
        {"grey", ProgressiveJpeg(61, 37, true), true},
        {"colour, restart markers", ProgressiveJpeg(61, 37, false, true), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(c.bytes, "progressive.jpg"), wxBITMAP_TYPE_JPEG, image));
        ExpectPixels(
            image, 61, 37,
            [&](int x, int y) {
                const wxColour s = Smooth(x, y, 61, 37);
                return c.grey ? wxColour(s.Red(), s.Red(), s.Red()) : s;
            },
            12);
    }
    // The most scans taken: the decoder gets it.
    wxImage image;
    EXPECT_TRUE(ImageFile::Load(Write(WithScans(ProgressiveJpeg(61, 37, false), 100), "hundred.jpg"),
                                wxBITMAP_TYPE_JPEG, image));
    EXPECT_EQ(image.GetSize(), wxSize(61, 37));
}

TEST_F(ImageFileTest, TiffTilesLargerThanTheirPictureAreRefusedBeforeDecoding)
{
    struct Case
    {
        const char* what;
        std::uint32_t width, height;
        TiffLayout tiles;
    };
    const Case cases[] = {
        {"one tile of 32768 x 32768 for 16 x 16", 16, 16, {32768, 32768, 0}},
        {"one tile of 49152 x 49152 for 16 x 16", 16, 16, {49152, 49152, 0}},
        {"tiles wider than any picture takes, for 16 x 16", 16, 16, {2048, 16, 0}},
        {"tiles longer than any picture takes, for 16 x 16", 16, 16, {16, 2048, 0}},
        {"tiles longer than the picture", 16384, 3904, {16384, 16384, 0}},
        {"tiles wider than the picture rounded up to 16", 3000, 3000, {3008 + 16, 3008, 0}},
        {"tiles beyond the pixel limit", 8001, 7999, {8016, 8000, 0}},
    };
    for (const TiffForm& form : TiffForms)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(form.what) + ", " + c.what);
            const wxString path = testenv::MakeTempDir("tiff") + "/tiles.tif";
            ASSERT_TRUE(WriteTiffWithRawTile(path, form.mode, c.width, c.height, c.tiles, DeflatedZeros(256)));
            DecoderSpy decoder(wxBITMAP_TYPE_TIFF);
            wxImage image;
            EXPECT_FALSE(ImageFile::Load(path, wxBITMAP_TYPE_TIFF, image));
            EXPECT_EQ(decoder.Decoded(), 0);
        }
    // Tiles of no pixels, and a tile size that is not one number.
    std::string twoNumbers = TiffTiled(16, 16, 16, 16);
    PutLittleEndian(twoNumbers, 10 + 2 * 12 + 4, 2, 4); // the count of the tile width
    for (const std::string& bytes : {TiffTiled(16, 16, 0, 16), TiffTiled(16, 16, 16, 0), twoNumbers})
    {
        DecoderSpy decoder(wxBITMAP_TYPE_TIFF);
        wxImage image;
        EXPECT_FALSE(ImageFile::Load(Write(bytes, "odd.tif"), wxBITMAP_TYPE_TIFF, image));
        EXPECT_EQ(decoder.Decoded(), 0);
    }
}

TEST_F(ImageFileTest, TiledAndStripedTiffsOfOrdinarySizesStillLoad)
{
    struct Case
    {
        const char* what;
        int width, height;
        TiffLayout layout;
    };
    const Case cases[] = {
        {"tiles of 16 x 16, the last ones padded", 40, 24, {16, 16, 0}},
        {"one tile of 256 x 256, as writers use for a small picture", 40, 24, {256, 256, 0}},
        {"one tile of 1024 x 1024 for 7 x 5", 7, 5, {1024, 1024, 0}},
        {"one tile of the picture rounded up to 16", 40, 24, {48, 32, 0}},
        {"strips of 4 rows", 40, 24, {0, 0, 4}},
        {"one strip, rows per strip 2^32 - 1", 40, 24, {0, 0, 0xFFFFFFFFu}},
        {"one strip, more rows per strip than the picture has", 40, 24, {0, 0, 1000}},
    };
    for (const TiffForm& form : TiffForms)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(form.what) + ", " + c.what);
            const wxString path = testenv::MakeTempDir("tiff") + "/ordinary.tif";
            ASSERT_TRUE(WriteTiff(path, form.mode, c.width, c.height, c.layout));
            wxImage image;
            ASSERT_TRUE(ImageFile::Load(path, wxBITMAP_TYPE_TIFF, image));
            ExpectPixels(image, c.width, c.height, Pattern);
        }
}

TEST_F(ImageFileTest, CostlyFilesAreRefusedWithinASecondWithoutALargeAllocation)
{
    // The decoder passes over 16384 x 3904 pixels for each of 1000 scans.
    const std::string jpeg = WithFrameSize(WithScans(ProgressiveJpeg(64, 48, false), 1000), 16384, 3904);
    ASSERT_FALSE(jpeg.empty());
    const wxString jpegPath = Write(jpeg, "scans.jpg");
    // A picture of 16 x 16 whose one tile of 16384 x 16384 decodes to 256 MB.
    const wxString tiffPath = testenv::MakeTempDir("tiff") + "/tile.tif";
    ASSERT_TRUE(WriteTiffWithRawTile(tiffPath, "wl", 16, 16, {16384, 16384, 0},
                                     DeflatedZeros(std::uint64_t{16384} * 16384)));
    EXPECT_EQ(LoadInAChild(jpegPath, wxBITMAP_TYPE_JPEG), 0);
    EXPECT_EQ(LoadInAChild(tiffPath, wxBITMAP_TYPE_TIFF), 0);
}
