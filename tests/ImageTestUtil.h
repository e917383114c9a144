// Image files for the tests of the image readers: small pictures written by
// the toolkit's own encoders, the same with their headers changed to declare
// another size or layout, files put together from their headers, and a
// stand-in decoder that counts what reaches it.
#pragma once

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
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
};

// A TGA file: the 18 bytes of the header (no image id) and then `rest`, the
// colour map and the pixels.
inline std::string TgaFile(const TgaHeader& h, const std::string& rest)
{
    std::string bytes(18, '\0');
    bytes[1] = static_cast<char>(h.mapType);
    bytes[2] = static_cast<char>(h.imageType);
    PutLittleEndian(bytes, 3, static_cast<std::uint32_t>(h.mapFirst), 2);
    PutLittleEndian(bytes, 5, static_cast<std::uint32_t>(h.mapLength), 2);
    bytes[7] = static_cast<char>(h.mapEntryBits);
    PutLittleEndian(bytes, 12, static_cast<std::uint32_t>(h.width), 2);
    PutLittleEndian(bytes, 14, static_cast<std::uint32_t>(h.height), 2);
    bytes[16] = static_cast<char>(h.pixelBits);
    bytes[17] = static_cast<char>(h.descriptor);
    return bytes + rest;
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
} // namespace imagetest
