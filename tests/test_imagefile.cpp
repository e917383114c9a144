// Image files: the size a header declares is read without decoding, for
// every image type the program reads, and a file declaring a size too large
// to decode is refused before its decoder sees it.
#include "ImageFile.h"

#include "ImageTestUtil.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <string>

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
