// Image files for the tests of the image readers: small pictures written by
// the toolkit's own encoders, the same with their headers changed to declare
// another size or layout, files put together from their headers, a
// stand-in decoder that counts what reaches it, and the checks of a load:
// refused before decoding, or decoded to the pixels expected.
#pragma once

#include "ChildProcess.h"
#include "ImageFile.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

namespace imagetest
{
// A width x height picture in the type's file form, written by the toolkit.
inline std::string Encoded(wxBitmapType type, int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 40), 90);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, type))
        return std::string();
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

inline void PutBigEndian(std::string& bytes, size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}

inline void PutLittleEndian(std::string& bytes, size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// CRC-32 of PNG chunks (ISO 3309).
inline std::uint32_t Crc32(const std::string& bytes, size_t from, size_t count)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < from + count; ++i)
    {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header (with a correct check sum) declares the size.
inline std::string PngDeclaring(std::uint32_t width, std::uint32_t height)
{
    std::string bytes = Encoded(wxBITMAP_TYPE_PNG, 8, 8);
    if (bytes.size() < 33)
        return std::string();
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
    PutBigEndian(bytes, 29, Crc32(bytes, 12, 17), 4);
    return bytes;
}

// A small JPEG whose frame header declares the size.
inline std::string JpegDeclaring(std::uint16_t width, std::uint16_t height)
{
    std::string bytes = Encoded(wxBITMAP_TYPE_JPEG, 8, 8);
    const size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos || bytes.size() < frame + 9)
        return std::string();
    PutBigEndian(bytes, frame + 5, height, 2);
    PutBigEndian(bytes, frame + 7, width, 2);
    return bytes;
}

// The same JPEG with its last scan repeated until it holds `scans` scans (at
// least as many as it has), before its end-of-image marker.
inline std::string WithScans(const std::string& jpeg, int scans)
{
    int have = 0;
    size_t last = std::string::npos;
    // 0xFF 0xDA stands nowhere else in a file of the toolkit's or libjpeg's
    // encoder: scan data stuffs a 0 after every 0xFF.
    for (size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
    {
        ++have;
        last = at;
    }
    const size_t end = jpeg.rfind("\xFF\xD9");
    if (last == std::string::npos || end == std::string::npos || end < last)
        return std::string();
    std::string bytes = jpeg.substr(0, end);
    const std::string scan = jpeg.substr(last, end - last);
    for (int i = have; i < scans; ++i)
        bytes += scan;
    return bytes + "\xFF\xD9";
}

// A PNG chunk: its length, type, data and check sum.
inline std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk(4, '\0');
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()), 4);
    chunk += std::string(type, 4) + data + std::string(4, '\0');
    PutBigEndian(chunk, chunk.size() - 4, Crc32(chunk, 4, chunk.size() - 8), 4);
    return chunk;
}

// The fields of a PNG header.
struct PngHeader
{
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    int depth = 8;      // bits a sample (or an index)
    int colourType = 2; // 0 grey, 2 red green blue, 3 palette indexes, 4 grey and alpha, 6 with alpha
    bool interlaced = false;
};

// A PNG of the header, the palette (PLTE, when not empty) and `data`, its
// compressed image data, in IDAT chunks of at most `chunkBytes` each.
inline std::string PngFile(const PngHeader& h, const std::string& data, size_t chunkBytes = 1 << 20,
                           const std::string& palette = std::string())
{
    std::string fields(13, '\0');
    PutBigEndian(fields, 0, h.width, 4);
    PutBigEndian(fields, 4, h.height, 4);
    fields[8] = static_cast<char>(h.depth);
    fields[9] = static_cast<char>(h.colourType);
    fields[12] = h.interlaced ? 1 : 0;
    std::string bytes = std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", fields);
    if (!palette.empty())
        bytes += PngChunk("PLTE", palette);
    for (size_t at = 0; at < data.size(); at += chunkBytes)
        bytes += PngChunk("IDAT", data.substr(at, chunkBytes));
    return bytes + PngChunk("IEND", std::string());
}

// The fields of a TGA header.
struct TgaHeader
{
    int imageType = 2; // 1 mapped, 2 true colour, 3 grey; 9 to 11 the same run-length coded
    int mapType = 0;   // 1: a colour map follows the header
    int mapLength = 0; // entries
    int mapEntryBits = 0;
    int width = 2;
    int height = 2;
    int pixelBits = 24;
    int descriptor = 0x20; // rows from the top
    int mapFirst = 0;      // the index of the map's first entry
    int idLength = 0;      // bytes of image id, which the caller puts first in `rest`
    int xOrigin = 0;
    int yOrigin = 0;
};

// A TGA file: the 18 bytes of the header and then `rest`, the image id, the
// colour map and the pixels.
inline std::string TgaFile(const TgaHeader& h, const std::string& rest)
{
    std::string bytes(18, '\0');
    bytes[0] = static_cast<char>(h.idLength);
    bytes[1] = static_cast<char>(h.mapType);
    bytes[2] = static_cast<char>(h.imageType);
    PutLittleEndian(bytes, 3, static_cast<std::uint32_t>(h.mapFirst), 2);
    PutLittleEndian(bytes, 5, static_cast<std::uint32_t>(h.mapLength), 2);
    bytes[7] = static_cast<char>(h.mapEntryBits);
    PutLittleEndian(bytes, 8, static_cast<std::uint32_t>(h.xOrigin), 2);
    PutLittleEndian(bytes, 10, static_cast<std::uint32_t>(h.yOrigin), 2);
    PutLittleEndian(bytes, 12, static_cast<std::uint32_t>(h.width), 2);
    PutLittleEndian(bytes, 14, static_cast<std::uint32_t>(h.height), 2);
    bytes[16] = static_cast<char>(h.pixelBits);
    bytes[17] = static_cast<char>(h.descriptor);
    return bytes + rest;
}

// A BMP of colour indexes (1, 4 or 8 bits a pixel) holding `data`: rows
// stored as they are (compression 0) or runs (1 for 8 bits, 2 for 4 bits),
// with a colour table of `colours` entries (0: all that the bits tell
// apart) whose entry i is red i, green 100, blue 200, and its data starting
// right after the table, or at `dataStart`. At 16 bits a pixel or more, of
// colours and without a table (`colours` 0).
inline std::string BmpOfIndexes(int width, int height, int bits, int compression, const std::string& data,
                         std::uint32_t colours = 0, std::uint32_t dataStart = 0, std::uint32_t headerSize = 40)
{
    const std::uint32_t entries = colours > 0 ? colours : bits <= 8 ? 1u << bits : 0;
    std::string table;
    for (std::uint32_t i = 0; i < entries; ++i)
        table += std::string{'\xC8', '\x64', static_cast<char>(i), '\0'};
    std::string header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    PutLittleEndian(header, 2, static_cast<std::uint32_t>(54 + table.size() + data.size()), 4);
    PutLittleEndian(header, 10, dataStart > 0 ? dataStart : static_cast<std::uint32_t>(54 + table.size()), 4);
    PutLittleEndian(header, 14, headerSize, 4);
    PutLittleEndian(header, 18, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(header, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(header, 26, 1, 2);
    PutLittleEndian(header, 28, static_cast<std::uint32_t>(bits), 2);
    PutLittleEndian(header, 30, static_cast<std::uint32_t>(compression), 4);
    PutLittleEndian(header, 34, static_cast<std::uint32_t>(data.size()), 4);
    PutLittleEndian(header, 46, colours, 4);
    return header + table + data;
}

// One entry of a TIFF directory holding a single number.
struct TiffEntry
{
    int tag;
    std::uint32_t value;
};

// A little-endian classic TIFF whose first directory holds only the entries,
// each a single number of the field type (3 SHORT, 4 LONG).
inline std::string TiffWith(std::initializer_list<TiffEntry> entries, int fieldType)
{
    std::string bytes("II*\0\x08\0\0\0", 8);
    std::string count(2, '\0');
    PutLittleEndian(count, 0, static_cast<std::uint32_t>(entries.size()), 2);
    bytes += count;
    for (const TiffEntry& e : entries)
    {
        std::string entry(12, '\0');
        PutLittleEndian(entry, 0, static_cast<std::uint32_t>(e.tag), 2);
        PutLittleEndian(entry, 2, static_cast<std::uint32_t>(fieldType), 2);
        PutLittleEndian(entry, 4, 1, 4);
        PutLittleEndian(entry, 8, e.value, fieldType == 3 ? 2 : 4);
        bytes += entry;
    }
    return bytes + std::string(4, '\0');
}

// A TIFF whose first directory declares the size only.
inline std::string TiffDeclaring(std::uint32_t width, std::uint32_t height, int fieldType)
{
    return TiffWith({{256, width}, {257, height}}, fieldType);
}

// A TIFF of the size made of tiles of the tile size.
inline std::string TiffTiled(std::uint32_t width, std::uint32_t height, std::uint32_t tileWidth,
                             std::uint32_t tileLength)
{
    return TiffWith({{256, width}, {257, height}, {322, tileWidth}, {323, tileLength}}, 4);
}

// A colour-mapped TGA of 3 x 3 whose header declares a map of 256 entries
// while its map type says there is none (29 bytes): the toolkit's decoder
// looks the indexes up in a map it never made and crashes.
inline std::string TgaWithoutItsMap()
{
    TgaHeader header;
    header.imageType = 1;
    header.mapLength = 256;
    header.mapEntryBits = 24;
    header.width = 3;
    header.height = 3;
    header.pixelBits = 8;
    header.descriptor = 0;
    return TgaFile(header, std::string(11, '\1'));
}

// Takes the place of the toolkit's decoder of one type while it lives: it
// takes every file of that type and counts it, decoding none.
class DecoderSpy
{
public:
    explicit DecoderSpy(wxBitmapType type) : m_real(wxImage::FindHandler(type)), m_handler(new Handler(type))
    {
        // The toolkit takes one handler per type: the real one steps aside
        // (kept, not deleted) and comes back afterwards.
        if (m_real)
            wxImage::GetHandlers().DeleteObject(m_real);
        wxImage::InsertHandler(m_handler);
    }
    ~DecoderSpy()
    {
        wxImage::RemoveHandler(m_handler->GetName()); // deletes it
        if (m_real)
            wxImage::InsertHandler(m_real);
    }
    DecoderSpy(const DecoderSpy&) = delete;
    DecoderSpy& operator=(const DecoderSpy&) = delete;

    // Files handed to the decoder.
    int Decoded() const { return m_handler->decoded; }

private:
    class Handler : public wxImageHandler
    {
    public:
        explicit Handler(wxBitmapType type)
        {
            m_name = wxString::Format("decoder spy %d", static_cast<int>(type));
            m_type = type;
        }
        bool LoadFile(wxImage*, wxInputStream&, bool, int) override
        {
            ++decoded;
            return false;
        }
        int decoded = 0;

    protected:
        bool DoCanRead(wxInputStream&) override { return true; }
    };

    wxImageHandler* m_real;
    Handler* m_handler;
};
// The tests of image files: the toolkit's decoders there, the log cleared
// before each test, and files written to folders of their own.
class ImageFileTestBase : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }
    void SetUp() override { RecordingLog::Get().Clear(); }

    wxString Write(const std::string& bytes, const wxString& name)
    {
        const wxString path = testenv::MakeTempDir("image") + "/" + name;
        EXPECT_TRUE(testenv::WriteBytes(path, bytes));
        return path;
    }
};

// Loads the file with the toolkit's own decoders in a child process, where
// a decoder that crashes or takes all memory cannot take the test with it.
// 0: refused within a second, the process grown by less than 64 MB; 1: it
// was loaded; 2: refused, but only after a second or more; 3: refused, but
// only after growing by 64 MB or more; -1: the child crashed.
inline int LoadInAChild(const wxString& path, wxBitmapType type)
{
    const testenv::ChildOutcome outcome = testenv::RunInChild([&] {
        wxImage image;
        return std::string(ImageFile::Load(path, type, image) ? "loaded" : "refused");
    });
    if (!outcome.exited)
        return -1;
    if (outcome.report != "refused")
        return 1;
    if (outcome.seconds >= 1)
        return 2;
    return outcome.maxResidentKiB - outcome.startResidentKiB >= 64 * 1024 ? 3 : 0;
}

// The file is refused before its decoder sees it: with a stand-in decoder
// that counts what it is given, and with the toolkit's decoder in a child.
inline void ExpectRefusedBeforeDecoding(const wxString& path, wxBitmapType type)
{
    {
        DecoderSpy decoder(type);
        wxImage image;
        EXPECT_FALSE(ImageFile::Load(path, type, image));
        EXPECT_FALSE(image.IsOk());
        EXPECT_EQ(decoder.Decoded(), 0);
    }
    EXPECT_EQ(LoadInAChild(path, type), 0);
}

// Every pixel of the image is the colour of the pattern at its place.
inline void ExpectPixels(const wxImage& image, int width, int height,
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
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{image.GetRed(x, y)} << " "
                              << int{image.GetGreen(x, y)} << " " << int{image.GetBlue(x, y)} << ", not "
                              << want.GetAsString(wxC2S_CSS_SYNTAX);
        }
    EXPECT_EQ(wrong, 0);
}

// The pattern that Encoded writes.
inline wxColour Pattern(int x, int y)
{
    return wxColour(static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 40), 90);
}
} // namespace imagetest
