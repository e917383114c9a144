// The header rules of PNG files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageFile.h"
#include "ImageHeaderReader.h"

#include <cstdint>
#include <cstring>

namespace
{
// The bytes of filtered rows (a filter byte and then the row's pixels, whole
// bytes) of a picture of `width` x `height` pixels of `bits` bits each.
std::uint64_t FilteredRowBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bits)
{
    if (width == 0 || height == 0)
        return 0;
    return height * (1 + (width * bits + 7) / 8);
}

// The bytes of filtered rows that a picture of the size, colour type and
// bit depth inflates to: all its rows, or (interlaced) the rows of each of
// the seven passes of Adam7, each pass a picture of its own made of every
// so many pixels of every so many rows. 0 for a colour type that no
// decoder takes.
std::uint64_t RawBytes(std::uint64_t width, std::uint64_t height, unsigned colourType, unsigned depth,
                       bool interlaced)
{
    unsigned samples = 0;
    switch (colourType)
    {
    case 0: // grey
    case 3: // indexes into a palette
        samples = 1;
        break;
    case 2: // red, green, blue
        samples = 3;
        break;
    case 4: // grey and alpha
        samples = 2;
        break;
    case 6: // red, green, blue and alpha
        samples = 4;
        break;
    default:
        return 0;
    }
    const std::uint64_t bits = std::uint64_t{samples} * depth;
    if (!interlaced)
        return FilteredRowBytes(width, height, bits);
    struct Pass
    {
        unsigned left, top, across, down; // the first pixel taken, and every how many
    };
    static const Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t bytes = 0;
    for (const Pass& p : passes)
    {
        const std::uint64_t columns = width > p.left ? (width - p.left + p.across - 1) / p.across : 0;
        const std::uint64_t rows = height > p.top ? (height - p.top + p.down - 1) / p.down : 0;
        bytes += FilteredRowBytes(columns, rows, bits);
    }
    return bytes;
}

// Walks the chunks after the header, to the image's end chunk (IEND) or the
// end of the stream, one seek a chunk: false when a chunk reaches past the
// end of the file, or its length is 2^31 or more, or when the compressed
// image data (the IDAT chunks, summed) is more than ImageFile::PngDataFactor
// times its raw size plus ImageFile::PngDataMargin. The decoder reads every
// chunk to its declared end (a chunk that it does not know too, for its
// check sum), past the end of the file for as long as the chunk says, and
// refuses a length of 2^31 or more.
bool ChunksInProportion(ImageHeaderReader& in, std::uint64_t raw)
{
    const std::uint64_t most = ImageFile::PngDataFactor * raw + ImageFile::PngDataMargin;
    std::uint64_t data = 0;
    std::uint64_t end = 8 + 12 + 13; // of the signature and the header chunk
    for (;;)
    {
        std::uint64_t length = 0;
        unsigned char type[4];
        if (!in.SeekTo(end) || !in.Number(4, true, length) || !in.Bytes(type, sizeof type))
            return true; // the stream ends, and the decoder with it
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        end += 12 + length; // the length, type, data and check sum
        if (length > 0x7FFFFFFFu || !in.Holds(end))
            return false;
        if (std::memcmp(type, "IDAT", 4) == 0 && (data += length) > most)
            return false;
    }
}
} // namespace

// A PNG's size is in its first chunk, IHDR, with its bit depth, colour type
// and interlace method.
bool ImageFileFormats::Png(ImageHeaderReader& in, ImageDeclared& declared, bool whole)
{
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                              'I', 'H', 'D', 'R'};
    unsigned char bytes[sizeof signature];
    if (!in.Bytes(bytes, sizeof bytes) || std::memcmp(bytes, signature, sizeof signature) != 0 ||
        !in.WidthAndHeight(4, true, declared.width, declared.height))
        return false;
    // Bit depth, colour type, compression, filter and interlace method, and
    // the header's check sum.
    unsigned char fields[5 + 4];
    if (!whole || !ImageFile::SizeAllowed(declared.width, declared.height) || !in.Bytes(fields, sizeof fields))
        return true; // refused anyway, or cut short, which the decoder finds
    const std::uint64_t raw = RawBytes(static_cast<std::uint64_t>(declared.width),
                                       static_cast<std::uint64_t>(declared.height), fields[1], fields[0],
                                       fields[4] == 1);
    declared.decodable = ChunksInProportion(in, raw);
    return true;
}
