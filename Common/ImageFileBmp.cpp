// The header rules of BMP files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageFile.h"
#include "ImageHeaderReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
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
bool BmpRunsInside(ImageByteSource& data, long long width, long long height, bool fourBits, std::uint64_t entries)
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

// The bytes of a row of an uncoded BMP, padded to whole 32-bit words.
long long RowBytes(long long width, std::uint64_t bits)
{
    return (width * static_cast<long long>(bits) + 31) / 32 * 4;
}

// True when the file holds every row of an uncoded BMP of the size (one that
// SizeAllowed takes), `bits` a pixel, from where the decoder reads them at
// the earliest: after the information header it reads (`headerRead` bytes,
// after the file header), and after the gap to where the file header says
// they start (`dataStart`), which it counts from the length the header says
// it has (`headerSaid`); a colour table only puts them later. The decoder
// takes that start as a signed number: from 2^31 on, it reads whatever
// follows the header and the table, as if it were the picture. For each row
// it spends its time and memory whether the file holds the row or not.
bool RowsHeld(ImageHeaderReader& in, std::uint64_t dataStart, long long headerRead, long long headerSaid,
              long long width, long long height, std::uint64_t bits)
{
    const long long offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(dataStart));
    if (offset < 0)
        return false;
    // Past a header said to be 2^31 bytes long or more, no earlier than
    // where the file header says.
    const long long gap = headerSaid >= 0 ? std::max(0LL, offset - 14 - headerSaid) : offset - 14 - headerRead;
    const long long start = 14 + headerRead + std::max(0LL, gap);
    return in.Holds(static_cast<std::uint64_t>(start + RowBytes(width, bits) * height));
}

// Walks through the rows of an uncoded BMP of 1, 4 or 8 bits a pixel, each
// padded to whole 32-bit words: true when every pixel's index is in a table
// of `entries` colours.
bool BmpIndexesInTable(ImageByteSource& data, long long width, long long height, unsigned bits, std::uint64_t entries)
{
    const int depth = static_cast<int>(bits), perByte = 8 / depth;
    const unsigned mask = (1u << bits) - 1;
    const long long rowBytes = RowBytes(width, bits);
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
} // namespace

// A BMP's size follows its file header: 16-bit in the oldest form of the
// information header (12 bytes), signed 32-bit in every later one, where a
// negative height stands for rows stored from the top. An uncoded picture
// must hold all its rows (RowsHeld). A picture of colour indexes also has
// its pixels walked through (BmpRunsInside for runs,
// BmpIndexesInTable for a table shorter than the bits can tell apart), from
// where the decoder reads them.
bool ImageFileFormats::Bmp(ImageHeaderReader& in, ImageDeclared& declared, bool whole)
{
    unsigned char magic[2];
    std::uint64_t dataStart = 0, headerSize = 0;
    if (!in.Bytes(magic, 2) || magic[0] != 'B' || magic[1] != 'M' || !in.Skip(8) ||
        !in.Number(4, false, dataStart) || !in.Number(4, false, headerSize))
        return false;
    if (headerSize == 12) // the oldest form: a whole table, no runs
    {
        std::uint64_t planes = 0, bits = 0;
        if (!in.WidthAndHeight(2, false, declared.width, declared.height))
            return false;
        if (whole && in.Number(2, false, planes) && in.Number(2, false, bits) &&
            ImageFile::SizeAllowed(declared.width, declared.height))
            declared.decodable = RowsHeld(in, dataStart, 12, 12, declared.width, declared.height, bits);
        return true;
    }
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
    if (!ImageFile::SizeAllowed(declared.width, declared.height))
        return true; // refused anyway
    const long long header = static_cast<std::int32_t>(static_cast<std::uint32_t>(headerSize));
    // Pixels stored as they are (colours given by bit fields too), at least
    // 40 bytes of header read.
    if ((compression == 0 || compression == 3) &&
        !RowsHeld(in, dataStart, std::max(header, 40LL), header, declared.width, declared.height, bits))
    {
        declared.decodable = false;
        return true;
    }
    const bool eightBitRuns = compression == 1 && bits == 8, fourBitRuns = compression == 2 && bits == 4;
    const bool indexed = compression == 0 && (bits == 1 || bits == 4 || bits == 8);
    if ((!eightBitRuns && !fourBitRuns && !indexed) || colours > 256)
        return true; // no table is looked up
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
        ImageByteSource data(in.Stream());
        declared.decodable =
            indexed ? BmpIndexesInTable(data, declared.width, declared.height, static_cast<unsigned>(bits),
                                        tableEntries)
                    : BmpRunsInside(data, declared.width, declared.height, fourBitRuns, tableEntries);
    }
    return true;
}
