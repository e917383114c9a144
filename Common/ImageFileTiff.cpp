// The header rules of TIFF files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageFile.h"
#include "ImageHeaderReader.h"

#include <algorithm>
#include <cstdint>

namespace
{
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
} // namespace

// A TIFF's size is held by two tags of its first image directory, in the
// classic form (32-bit offsets) or the big one (64-bit offsets); the tile
// size, when the picture is tiled, by two more. Only the first directory
// matters: the decoder reads the first picture of a file.
bool ImageFileFormats::Tiff(ImageHeaderReader& in, ImageDeclared& declared, bool whole)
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
