// The header rules of JPEG files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageFile.h"
#include "ImageHeaderReader.h"

#include <cstdint>

namespace
{
// Reads past entropy-coded data, in which 0xFF stands only before a stuffed
// 0, a restart marker or another 0xFF, to the byte of the next marker, and
// leaves the stream right after it; false when the stream ends first.
bool SkipToMarker(wxInputStream& stream, unsigned char& marker)
{
    const wxFileOffset at = stream.TellI();
    ImageByteSource data(stream);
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
bool NextMarker(ImageHeaderReader& in, unsigned char& marker)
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
bool ReadJpeg(ImageHeaderReader& in, long long& width, long long& height, int* scans)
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
} // namespace

bool ImageFileFormats::Jpeg(ImageHeaderReader& in, ImageDeclared& declared, bool whole)
{
    int scans = 0;
    if (!ReadJpeg(in, declared.width, declared.height, whole ? &scans : nullptr))
        return false;
    declared.decodable = scans <= ImageFile::MaxJpegScans;
    return true;
}
