// Image files read with their headers checked first (ImageFile.h).
#include "ImageFile.h"

#include "RegularFile.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{
// Reads the numbers of a header from a seekable stream.
class HeaderReader
{
public:
    explicit HeaderReader(wxInputStream& stream) : m_stream(stream), m_start(stream.TellI()) {}

    bool Bytes(unsigned char* into, size_t count)
    {
        return m_stream.ReadAll(into, count);
    }
    bool Skip(wxFileOffset count)
    {
        return count >= 0 && m_stream.SeekI(count, wxFromCurrent) != wxInvalidOffset;
    }
    // Moves to an offset counted from where the header starts.
    bool SeekTo(std::uint64_t offset)
    {
        return m_start != wxInvalidOffset && offset < static_cast<std::uint64_t>(INT64_MAX - m_start) &&
               m_stream.SeekI(m_start + static_cast<wxFileOffset>(offset)) != wxInvalidOffset;
    }
    // An unsigned number of `count` bytes (at most 8), in either byte order.
    bool Number(size_t count, bool bigEndian, std::uint64_t& value)
    {
        unsigned char bytes[8];
        if (count > sizeof bytes || !Bytes(bytes, count))
            return false;
        value = 0;
        for (size_t i = 0; i < count; ++i)
            value = value << 8 | bytes[bigEndian ? i : count - 1 - i];
        return true;
    }
    // True when the stream holds at least `count` bytes from where the
    // header starts.
    bool Holds(std::uint64_t count)
    {
        unsigned char last = 0;
        return count == 0 || (SeekTo(count - 1) && Bytes(&last, 1));
    }
    // Two numbers of `count` bytes (at most 4): the width, then the height.
    bool WidthAndHeight(size_t count, bool bigEndian, long long& width, long long& height)
    {
        std::uint64_t columns = 0, rows = 0;
        if (count > 4 || !Number(count, bigEndian, columns) || !Number(count, bigEndian, rows))
            return false;
        width = static_cast<long long>(columns);
        height = static_cast<long long>(rows);
        return true;
    }

    wxInputStream& Stream() { return m_stream; }

private:
    wxInputStream& m_stream;
    wxFileOffset m_start;
};

// The bytes of a stream from where it stands, one at a time, read a block
// at a time: for data that is walked through to its end.
class ByteSource
{
public:
    explicit ByteSource(wxInputStream& stream) : m_stream(stream) {}

    bool Next(unsigned char& byte)
    {
        if (m_at == m_have)
        {
            m_stream.Read(m_block, sizeof m_block);
            m_have = m_stream.LastRead();
            m_at = 0;
            if (m_have == 0)
                return false;
        }
        byte = m_block[m_at++];
        ++m_consumed;
        return true;
    }
    bool Skip(size_t count)
    {
        unsigned char byte = 0;
        for (size_t i = 0; i < count; ++i)
            if (!Next(byte))
                return false;
        return true;
    }
    // The bytes taken by Next and Skip.
    wxFileOffset Consumed() const { return m_consumed; }

private:
    wxInputStream& m_stream;
    unsigned char m_block[4096];
    size_t m_at = 0;
    size_t m_have = 0;
    wxFileOffset m_consumed = 0;
};

// Reads past entropy-coded data, in which 0xFF stands only before a stuffed
// 0, a restart marker or another 0xFF, to the byte of the next marker, and
// leaves the stream right after it; false when the stream ends first.
bool SkipToMarker(wxInputStream& stream, unsigned char& marker)
{
    const wxFileOffset at = stream.TellI();
    ByteSource data(stream);
    bool afterFF = false;
    unsigned char c = 0;
    while (at != wxInvalidOffset && data.Next(c))
    {
        if (afterFF && c != 0x00 && c != 0xFF && !(c >= 0xD0 && c <= 0xD7))
        {
            marker = c;
            return stream.SeekI(at + data.Consumed()) != wxInvalidOffset;
        }
        afterFF = c == 0xFF;
    }
    return false;
}

// What a header declares: the picture's size and, when the whole header
// was read, whether the decoder handles the rest within that size.
struct Declared
{
    long long width = 0;
    long long height = 0;
    bool decodable = true;
};

// Markers of the frame headers that carry the size (SOF0 to SOF15 without
// DHT, JPG and DAC).
bool IsFrameMarker(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a segment after them.
bool IsLoneMarker(unsigned char marker)
{
    return marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

// Reads to the next marker: past the bytes before its 0xFF and past the
// fill bytes (more 0xFF) after it.
bool NextMarker(HeaderReader& in, unsigned char& marker)
{
    unsigned char c = 0;
    do
    {
        if (!in.Bytes(&c, 1))
            return false;
    } while (c != 0xFF);
    do
    {
        if (!in.Bytes(&c, 1))
            return false;
    } while (c == 0xFF);
    marker = c;
    return true;
}

// A JPEG's size is in its first frame header, after any number of other
// segments; the scan data comes only after it. With `scans` the walk goes
// on to the end of the image (or of the stream) and counts the scans,
// stopping once there are more than ImageFile::MaxJpegScans.
bool ReadJpeg(HeaderReader& in, long long& width, long long& height, int* scans)
{
    unsigned char bytes[2];
    if (!in.Bytes(bytes, 2) || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool haveSize = false;
    int scanCount = 0;
    bool markerRead = false; // the marker after scan data
    unsigned char marker = 0;
    for (;;)
    {
        if (!markerRead && !NextMarker(in, marker))
            break; // the stream ends, and with it the image
        markerRead = false;
        if (IsLoneMarker(marker))
            continue;
        if (marker == 0xD9 || (marker == 0xDA && !haveSize))
            break; // the image ends, or its data starts before any frame header
        std::uint64_t length = 0;
        if (!in.Number(2, true, length) || length < 2)
            break;
        if (IsFrameMarker(marker) && !haveSize)
        {
            std::uint64_t precision = 0, rows = 0, columns = 0;
            if (length < 7 || !in.Number(1, true, precision) || !in.Number(2, true, rows) ||
                !in.Number(2, true, columns))
                return false;
            width = static_cast<long long>(columns);
            height = static_cast<long long>(rows);
            haveSize = true;
            if (!scans)
                return true;
            length -= 5;
        }
        if (!in.Skip(static_cast<wxFileOffset>(length - 2)))
            break;
        if (marker == 0xDA)
        {
            if (++scanCount > ImageFile::MaxJpegScans || !SkipToMarker(in.Stream(), marker))
                break;
            markerRead = true;
        }
    }
    if (scans)
        *scans = scanCount;
    return haveSize;
}

// A PNG's size is in its first chunk, IHDR.
bool PngSize(HeaderReader& in, long long& width, long long& height)
{
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                              'I', 'H', 'D', 'R'};
    unsigned char bytes[sizeof signature];
    return in.Bytes(bytes, sizeof bytes) && std::memcmp(bytes, signature, sizeof signature) == 0 &&
           in.WidthAndHeight(4, true, width, height);
}

// True when the pixel indexes of a byte of a run-length coded BMP are
// entries of a table of `entries` colours: the byte at 8 bits a pixel; at 4
// bits its high half, and its low half where `lowUsed`. The decoder looks
// every index up in the table it read, and an index past its end is read
// from past the end of that table.
bool InTable(unsigned char byte, bool fourBits, bool lowUsed, std::uint64_t entries)
{
    if (!fourBits)
        return byte < entries;
    return (byte >> 4) < entries && (!lowUsed || (byte & 15u) < entries);
}

// Walks through a run-length coded BMP (8 or 4 bits a pixel) from where its
// data starts to its end mark: true when every run, every run of pixels
// stored as they are and every move stays inside the picture, and every
// pixel's index is in a table of `entries` colours. The decoder writes the
// pixels of such a run wherever it says, past the end of its buffer too.
bool BmpRunsInside(ByteSource& data, long long width, long long height, bool fourBits, std::uint64_t entries)
{
    long long x = 0, y = 0;
    for (;;)
    {
        unsigned char count = 0, code = 0;
        if (!data.Next(count) || !data.Next(code))
            return true; // the data ends, and the decoder with it
        if (count > 0) // count pixels of one value (of two alternating ones, at 4 bits)
        {
            if (y >= height || x + count > width)
                return false;
            if (!InTable(code, fourBits, count > 1, entries))
                return false;
            x += count;
            continue;
        }
        switch (code)
        {
        case 0: // end of the row
            x = 0;
            ++y;
            break;
        case 1: // end of the picture
            return true;
        case 2: // a move right and up
        {
            unsigned char right = 0, up = 0;
            if (!data.Next(right) || !data.Next(up))
                return true;
            x += right;
            y += up;
            if (x > width || y > height)
                return false;
            break;
        }
        default: // code pixels as they are, in whole 16-bit words
        {
            if (y >= height || x + code > width)
                return false;
            x += code;
            const size_t bytes = fourBits ? (code + 1u) / 2 : code;
            for (size_t i = 0; i < bytes; ++i)
            {
                unsigned char pair = 0;
                if (!data.Next(pair))
                    return true;
                if (!InTable(pair, fourBits, 2 * i + 1 < code, entries))
                    return false;
            }
            if (!data.Skip(bytes % 2))
                return true;
            break;
        }
        }
    }
}

// Walks through the rows of an uncoded BMP of 1, 4 or 8 bits a pixel, each
// padded to whole 32-bit words: true when every pixel's index is in a table
// of `entries` colours.
bool BmpIndexesInTable(ByteSource& data, long long width, long long height, unsigned bits, std::uint64_t entries)
{
    const int depth = static_cast<int>(bits), perByte = 8 / depth;
    const unsigned mask = (1u << bits) - 1;
    const long long rowBytes = (width * depth + 31) / 32 * 4;
    for (long long row = 0; row < height; ++row)
        for (long long at = 0; at < rowBytes; ++at)
        {
            unsigned char byte = 0;
            if (!data.Next(byte))
                return true; // the data ends, and the decoder with it
            for (int i = 0; i < perByte && at * perByte + i < width; ++i)
                if ((byte >> (8 - depth * (i + 1)) & mask) >= entries)
                    return false;
        }
    return true;
}

// A BMP's size follows its file header: 16-bit in the oldest form of the
// information header (12 bytes), signed 32-bit in every later one, where a
// negative height stands for rows stored from the top. A picture of colour
// indexes also has its pixels walked through (BmpRunsInside for runs,
// BmpIndexesInTable for a table shorter than the bits can tell apart), from
// where the decoder reads them.
bool ReadBmp(HeaderReader& in, Declared& declared, bool whole)
{
    unsigned char magic[2];
    std::uint64_t dataStart = 0, headerSize = 0;
    if (!in.Bytes(magic, 2) || magic[0] != 'B' || magic[1] != 'M' || !in.Skip(8) ||
        !in.Number(4, false, dataStart) || !in.Number(4, false, headerSize))
        return false;
    if (headerSize == 12) // the oldest form: a whole table, no runs
        return in.WidthAndHeight(2, false, declared.width, declared.height);
    if (headerSize < 16 || !in.WidthAndHeight(4, false, declared.width, declared.height))
        return false;
    declared.width = static_cast<std::int32_t>(static_cast<std::uint32_t>(declared.width));
    declared.height = std::llabs(static_cast<std::int32_t>(static_cast<std::uint32_t>(declared.height)));
    // The decoder reads the fields of the 40-byte form of the information
    // header from any header but the oldest, however short it says it is.
    std::uint64_t planes = 0, bits = 0, compression = 0, colours = 0;
    if (!whole || !in.Number(2, false, planes) || !in.Number(2, false, bits) ||
        !in.Number(4, false, compression) || !in.Skip(12) || !in.Number(4, false, colours))
        return true; // a header too short for the decoder
    const bool eightBitRuns = compression == 1 && bits == 8, fourBitRuns = compression == 2 && bits == 4;
    const bool indexed = compression == 0 && (bits == 1 || bits == 4 || bits == 8);
    if ((!eightBitRuns && !fourBitRuns && !indexed) || colours > 256 ||
        !ImageFile::SizeAllowed(declared.width, declared.height))
        return true; // no table is looked up, or the file is refused anyway
    // The colour table: as many entries as the header says, all that the
    // bits can tell apart when it says 0.
    const std::uint64_t entries = std::uint64_t{1} << bits;
    const std::uint64_t tableEntries = colours > 0 ? colours : entries;
    if (indexed && tableEntries >= entries)
        return true; // every index has its entry
    // Where the decoder reads the pixels: after the 40 bytes of the header
    // it reads (or the longer header) and the table, and after the gap to
    // where the file header says they start, which it counts from the
    // header's own length and takes as a signed number.
    const long long header = static_cast<std::int32_t>(static_cast<std::uint32_t>(headerSize));
    const long long offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(dataStart));
    const long long afterTable = 14 + std::max(header, 40LL) + 4 * static_cast<long long>(tableEntries);
    const long long counted = 14 + header + 4 * static_cast<long long>(tableEntries);
    const long long pixels = afterTable + std::max(0LL, offset - counted);
    // Runs also need a table of no more entries than the bits tell apart,
    // a header length below 2^31 and the table lying before where the file
    // header says the data starts (below 2^31 too).
    declared.decodable = (indexed || (colours <= entries && header >= 0 && offset >= afterTable)) &&
                         in.SeekTo(static_cast<std::uint64_t>(pixels));
    if (declared.decodable)
    {
        ByteSource data(in.Stream());
        declared.decodable =
            indexed ? BmpIndexesInTable(data, declared.width, declared.height, static_cast<unsigned>(bits),
                                        tableEntries)
                    : BmpRunsInside(data, declared.width, declared.height, fourBitRuns, tableEntries);
    }
    return true;
}

// One of the values listed.
bool OneOf(unsigned value, std::initializer_list<unsigned> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// A TGA has no mark of its own; its header is 18 bytes, with the size at
// bytes 12 to 15.
bool ReadTga(HeaderReader& in, Declared& declared, bool whole)
{
    unsigned char h[18];
    if (!in.Bytes(h, sizeof h))
        return false;
    declared.width = h[12] | h[13] << 8;
    declared.height = h[14] | h[15] << 8;
    if (!whole)
        return true;
    const unsigned idLength = h[0], mapType = h[1], imageType = h[2];
    const unsigned mapFirst = h[3] | h[4] << 8u;  // the index of the map's first entry
    const unsigned mapLength = h[5] | h[6] << 8u; // entries
    const unsigned mapEntryBits = h[7];
    const unsigned pixelBits = h[16]; // of a colour, or of an index into the map
    bool decodable = false;
    if (imageType == 1 || imageType == 9)
    {
        // The decoder looks every index up in the map, which must be there.
        const std::uint64_t mapEnd = sizeof h + idLength + std::uint64_t{mapLength} * ((mapEntryBits + 7) / 8);
        decodable = mapType == 1 && mapLength >= 1 && OneOf(mapEntryBits, {15, 16, 24, 32}) &&
                    OneOf(pixelBits, {8, 16}) && in.Holds(mapEnd);
    }
    else
        decodable = OneOf(imageType, {2, 3, 10, 11}) && OneOf(pixelBits, {8, 15, 16, 24, 32});
    // A map, of any image type, is read by the decoder as if it started at
    // entry 0: a later first entry is stored past the room made for the
    // map. With a map the decoder keeps alpha only when its entries have it
    // (16 or 32 bits), but writes alpha for every pixel (or index) of 16 or
    // 32 bits: with any other map it writes that through no pointer at all.
    const bool mapTaken =
        mapType != 1 || (mapFirst == 0 && (!OneOf(pixelBits, {16, 32}) || OneOf(mapEntryBits, {16, 32})));
    declared.decodable = decodable && mapTaken;
    return true;
}

// A TIFF tile's side: at least one pixel, and beyond the picture only by the
// padding of the last tile, or at most a tile side that writers use for any
// picture.
bool TileSideAllowed(std::uint64_t tile, long long picture)
{
    const long long padded = (std::min<long long>(std::max(picture, 0LL), ImageFile::MaxSide) + 15) / 16 * 16;
    return tile >= 1 && tile <= static_cast<std::uint64_t>(std::max(padded, ImageFile::MaxTileSideForAnyPicture));
}

// The TIFF tags read from a directory.
enum TiffTag : std::uint64_t
{
    ImageWidth = 256,
    ImageLength = 257,
    TileWidth = 322,
    TileLength = 323,
};

// Most entries a directory may have (as many as one of the classic form can
// count).
constexpr std::uint64_t MaxTiffEntries = 65535;

// A TIFF's size is held by two tags of its first image directory, in the
// classic form (32-bit offsets) or the big one (64-bit offsets); the tile
// size, when the picture is tiled, by two more. Only the first directory
// matters: the decoder reads the first picture of a file.
bool ReadTiff(HeaderReader& in, Declared& declared, bool whole)
{
    unsigned char order[2];
    if (!in.Bytes(order, 2) || order[0] != order[1] || (order[0] != 'I' && order[0] != 'M'))
        return false;
    const bool big = order[0] == 'M';
    std::uint64_t version = 0, directory = 0;
    if (!in.Number(2, big, version))
        return false;
    const bool bigTiff = version == 43;
    if (version != 42 && !bigTiff)
        return false;
    if (bigTiff)
    {
        std::uint64_t offsetSize = 0, zero = 0;
        if (!in.Number(2, big, offsetSize) || offsetSize != 8 || !in.Number(2, big, zero) ||
            !in.Number(8, big, directory))
            return false;
    }
    else if (!in.Number(4, big, directory))
        return false;
    std::uint64_t entries = 0;
    if (!in.SeekTo(directory) || !in.Number(bigTiff ? 8 : 2, big, entries))
        return false;
    const size_t countBytes = bigTiff ? 8 : 4;
    bool haveWidth = false, haveHeight = false;
    bool tiled = false, tilesReadable = true;
    std::uint64_t tileWidth = 0, tileLength = 0;
    for (std::uint64_t i = 0; i < entries && (whole || !(haveWidth && haveHeight)); ++i)
    {
        if (i == MaxTiffEntries)
            return false;
        std::uint64_t tag = 0, type = 0, count = 0, value = 0;
        if (!in.Number(2, big, tag) || !in.Number(2, big, type) || !in.Number(countBytes, big, count))
            return false;
        // A value of one integer (BYTE, SHORT, LONG, LONG8 or their signed
        // forms) stands in the entry itself, at its start.
        const size_t valueBytes = (type == 1 || type == 6)   ? 1
                                  : (type == 3 || type == 8) ? 2
                                  : (type == 4 || type == 9) ? 4
                                  : (type == 16 || type == 17) ? 8
                                                               : 0;
        const bool oneNumber = count == 1 && valueBytes > 0 && valueBytes <= countBytes;
        if (tag == ImageWidth || tag == ImageLength || tag == TileWidth || tag == TileLength)
        {
            if (!oneNumber)
            {
                if (tag == ImageWidth || tag == ImageLength)
                    return false;
                tiled = true;
                tilesReadable = false; // a tile size that the check cannot read
                if (!in.Skip(static_cast<wxFileOffset>(countBytes)))
                    return false;
                continue;
            }
            if (!in.Number(valueBytes, big, value) || !in.Skip(static_cast<wxFileOffset>(countBytes - valueBytes)))
                return false;
            if (value > static_cast<std::uint64_t>(INT64_MAX))
                value = static_cast<std::uint64_t>(INT64_MAX);
            switch (tag)
            {
            case ImageWidth:
                declared.width = static_cast<long long>(value);
                haveWidth = true;
                break;
            case ImageLength:
                declared.height = static_cast<long long>(value);
                haveHeight = true;
                break;
            case TileWidth:
                tileWidth = value;
                tiled = true;
                break;
            default:
                tileLength = value;
                tiled = true;
                break;
            }
        }
        else if (!in.Skip(static_cast<wxFileOffset>(countBytes)))
            return false;
    }
    if (!haveWidth || !haveHeight)
        return false;
    if (whole && tiled)
        declared.decodable = tilesReadable && TileSideAllowed(tileWidth, declared.width) &&
                             TileSideAllowed(tileLength, declared.height) &&
                             static_cast<long long>(tileWidth * tileLength) <= ImageFile::MaxPixels;
    return true;
}

// Reads the header of an image of the type: only as far as its size, or
// (whole) everything that HeaderAllowed checks.
bool ReadHeader(HeaderReader& in, wxBitmapType type, Declared& declared, bool whole)
{
    switch (type)
    {
    case wxBITMAP_TYPE_JPEG:
    {
        int scans = 0;
        if (!ReadJpeg(in, declared.width, declared.height, whole ? &scans : nullptr))
            return false;
        declared.decodable = scans <= ImageFile::MaxJpegScans;
        return true;
    }
    case wxBITMAP_TYPE_PNG:
        return PngSize(in, declared.width, declared.height);
    case wxBITMAP_TYPE_BMP:
        return ReadBmp(in, declared, whole);
    case wxBITMAP_TYPE_TIFF:
        return ReadTiff(in, declared, whole);
    case wxBITMAP_TYPE_TGA:
        return ReadTga(in, declared, whole);
    default:
        return false;
    }
}
} // namespace

bool ImageFile::SizeAllowed(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

bool ImageFile::ReadDeclaredSize(wxInputStream& stream, wxBitmapType type, long long& width, long long& height)
{
    HeaderReader in(stream);
    Declared declared;
    if (!ReadHeader(in, type, declared, false))
        return false;
    width = declared.width;
    height = declared.height;
    return true;
}

bool ImageFile::HeaderAllowed(wxInputStream& stream, wxBitmapType type)
{
    HeaderReader in(stream);
    Declared declared;
    return ReadHeader(in, type, declared, true) && SizeAllowed(declared.width, declared.height) &&
           declared.decodable;
}

bool ImageFile::Load(const wxString& path, wxBitmapType type, wxImage& image)
{
    image.Destroy();
    wxFFile file;
    if (!RegularFile::Open(path, file))
        return false;
    wxFFileInputStream stream(file);
    if (!HeaderAllowed(stream, type) || stream.SeekI(0) == wxInvalidOffset)
        return false;
    wxLogNull quiet; // the decoder's own complaints
    if (image.LoadFile(stream, type) && image.IsOk())
        return true;
    image.Destroy();
    return false;
}
