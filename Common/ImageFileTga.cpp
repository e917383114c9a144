// The header rules of TGA files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageHeaderReader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace
{
// One of the values listed.
bool OneOf(unsigned value, std::initializer_list<unsigned> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The fewest bytes of data that can hold `pixels` pixels of `bytes` bytes
// each (a colour or an index into the map). Stored as they are (types 1 to
// 3), that is every pixel. Run-length coded (9 to 11), the data is packets
// of a byte that counts 1 to 128 pixels and then either one pixel for all
// of them (1 + bytes for up to 128 pixels) or each of them (1 + n * bytes
// for n pixels). A packet of one pixel for all gives the most pixels a byte,
// and it is the cheapest way to give any number of pixels from 1 to 128 too,
// so pixels need at least one such packet for every 128 of them or part
// thereof: a file of nothing but such packets is exactly that long, and any
// file shorter cannot hold its picture.
std::uint64_t LeastDataBytes(unsigned imageType, long long pixels, unsigned bytes)
{
    const std::uint64_t count = static_cast<std::uint64_t>(pixels);
    if (imageType < 9)
        return count * bytes;
    return (count + 127) / 128 * (1 + bytes);
}
} // namespace

// A TGA has no mark of its own; its header is 18 bytes, with the size at
// bytes 12 to 15.
bool ImageFileFormats::Tga(ImageHeaderReader& in, ImageDeclared& declared, bool whole)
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
    // The decoder makes a picture of the width and height less the x and y
    // origin (bytes 8 to 11), and reads its pixels after the image id and
    // the map (only when the map type says there is one): it spends the
    // time and memory of every pixel whether the file holds them or not.
    const long long xOrigin = h[8] | h[9] << 8, yOrigin = h[10] | h[11] << 8;
    const long long pixels = std::max(0LL, declared.width - xOrigin) * std::max(0LL, declared.height - yOrigin);
    const std::uint64_t dataStart =
        sizeof h + idLength + (mapType == 1 ? std::uint64_t{mapLength} * ((mapEntryBits + 7) / 8) : 0);
    declared.decodable = decodable && mapTaken &&
                         in.Holds(dataStart + LeastDataBytes(imageType, pixels, (pixelBits + 7) / 8));
    return true;
}
