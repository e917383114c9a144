// Reading the header and the data of an image file for the checks made
// before it is decoded (ImageFile.h): the numbers of a header from a
// seekable stream, and the bytes of data that are walked through to their
// end, a block at a time, so that a check of a file of any size reads it in
// bounded memory.
#pragma once

#include <wx/stream.h>

#include <cstddef>
#include <cstdint>

// Reads the numbers of a header from a seekable stream.
class ImageHeaderReader
{
public:
    explicit ImageHeaderReader(wxInputStream& stream);

    bool Bytes(unsigned char* into, size_t count);
    bool Skip(wxFileOffset count);
    // Moves to an offset counted from where the header starts.
    bool SeekTo(std::uint64_t offset);
    // An unsigned number of `count` bytes (at most 8), in either byte order.
    bool Number(size_t count, bool bigEndian, std::uint64_t& value);
    // True when the stream holds at least `count` bytes from where the
    // header starts.
    bool Holds(std::uint64_t count);
    // Two numbers of `count` bytes (at most 4): the width, then the height.
    bool WidthAndHeight(size_t count, bool bigEndian, long long& width, long long& height);

    wxInputStream& Stream() { return m_stream; }

private:
    wxInputStream& m_stream;
    wxFileOffset m_start;
};

// The bytes of a stream from where it stands, one at a time, read a block
// at a time: for data that is walked through to its end.
class ImageByteSource
{
public:
    explicit ImageByteSource(wxInputStream& stream) : m_stream(stream) {}

    bool Next(unsigned char& byte)
    {
        if (m_at == m_have && !Refill())
            return false;
        byte = m_block[m_at++];
        ++m_consumed;
        return true;
    }
    bool Skip(size_t count);
    // The bytes taken by Next and Skip.
    wxFileOffset Consumed() const { return m_consumed; }

private:
    // Reads the next block; false when the stream has no more.
    bool Refill();

    wxInputStream& m_stream;
    unsigned char m_block[4096];
    size_t m_at = 0;
    size_t m_have = 0;
    wxFileOffset m_consumed = 0;
};
