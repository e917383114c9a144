// Readers of image headers and data (ImageHeaderReader.h).
#include "ImageHeaderReader.h"

ImageHeaderReader::ImageHeaderReader(wxInputStream& stream) : m_stream(stream), m_start(stream.TellI()) {}

bool ImageHeaderReader::Bytes(unsigned char* into, size_t count)
{
    return m_stream.ReadAll(into, count);
}

bool ImageHeaderReader::Skip(wxFileOffset count)
{
    return count >= 0 && m_stream.SeekI(count, wxFromCurrent) != wxInvalidOffset;
}

bool ImageHeaderReader::SeekTo(std::uint64_t offset)
{
    // The start is wxInvalidOffset when the stream could not tell its position. The bound keeps
    // the sum below from overflowing a signed 64-bit offset.
    return m_start != wxInvalidOffset && offset < static_cast<std::uint64_t>(INT64_MAX - m_start) &&
           m_stream.SeekI(m_start + static_cast<wxFileOffset>(offset)) != wxInvalidOffset;
}

bool ImageHeaderReader::Number(size_t count, bool bigEndian, std::uint64_t& value)
{
    unsigned char bytes[8];
    if (count > sizeof bytes || !Bytes(bytes, count))
        return false;
    value = 0;
    // The most significant byte is taken first: little-endian bytes 34 12 (hex) are read from the
    // back, 12 then 34, and give 0x1234.
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[bigEndian ? i : count - 1 - i];
    return true;
}

bool ImageHeaderReader::Holds(std::uint64_t count)
{
    unsigned char last = 0;
    // Reading the last byte is the proof, as a seek alone may succeed past the end. The stream is
    // left after that byte, so a caller that reads on must seek first.
    return count == 0 || (SeekTo(count - 1) && Bytes(&last, 1));
}

bool ImageHeaderReader::WidthAndHeight(size_t count, bool bigEndian, long long& width, long long& height)
{
    std::uint64_t columns = 0, rows = 0;
    // At most 4 bytes each, so both values fit a long long and are never negative.
    if (count > 4 || !Number(count, bigEndian, columns) || !Number(count, bigEndian, rows))
        return false;
    width = static_cast<long long>(columns);
    height = static_cast<long long>(rows);
    return true;
}

bool ImageByteSource::Refill()
{
    m_stream.Read(m_block, sizeof m_block);
    m_have = m_stream.LastRead();
    m_at = 0;
    return m_have > 0;
}

bool ImageByteSource::Skip(size_t count)
{
    unsigned char byte = 0;
    for (size_t i = 0; i < count; ++i)
        if (!Next(byte))
            return false;
    return true;
}
