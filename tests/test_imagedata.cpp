// Image files whose cost is set by their bytes, not by their header: a
// picture whose file is too short for the pixels its header declares
// (uncoded BMP, TGA stored or run-length coded), or whose compressed data is
// far more than its picture can honestly take (PNG), is refused before its
// decoder sees it, which would otherwise spend the time and memory of every
// declared pixel (or inflate gigabytes) and show a picture made of nothing.
// Pictures that hold what they declare, as the usual encoders write them,
// still load.
#include "ImageFile.h"

#include "ImageTestUtil.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

using namespace imagetest;

namespace
{
class ImageDataTest : public ImageFileTestBase
{
};

std::string FromHex(const char* hex)
{
    std::string bytes;
    for (const char* at = hex; at[0] && at[1]; at += 2)
        bytes += static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16));
    return bytes;
}

// A TGA that the picture fuzz target spent 6.6 s on: true colour of 32 bits
// after an image id of one byte, 6664 x 7196 with its origin at (1799,
// 2313), which the decoder makes a picture of 4865 x 4883 pixels of, and 60
// bytes of them.
const char* const SlowTgaHex = "010002070605080707070909081a1c1c20242e2720222c231c1c2837292c30313434341f27393d383"
                               "23c2e333432ffc2000b080006000801011100ffc4001400010000000000000000000000000000";

// A true-colour TGA of 24 bits declaring the size, with `bytes` bytes of
// pixels (0: none).
std::string TgaDeclaring(int width, int height, size_t bytes, int imageType = 2)
{
    TgaHeader header;
    header.imageType = imageType;
    header.width = width;
    header.height = height;
    return TgaFile(header, std::string(bytes, '\0'));
}

// The rows of an uncoded BMP of `bits` bits a pixel (1 to 32), each padded
// to whole 32-bit words, the pixel at (x, y) (y counted in the order the
// rows are stored) of the colour of Pattern: an index for 1 to 8 bits (red
// of the BmpOfIndexes table), 5 bits a colour for 16, 8 for 24 and 32.
std::string BmpStoredRows(int width, int height, int bits)
{
    const int rowBytes = (width * bits + 31) / 32 * 4;
    std::string rows(static_cast<size_t>(rowBytes * height), '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const wxColour c = Pattern(x, y);
            const size_t at = static_cast<size_t>(y * rowBytes + x * bits / 8);
            if (bits <= 8)
                rows[at] |= static_cast<char>(((x + y) % (1 << bits)) << (8 - bits - x * bits % 8));
            else if (bits == 16)
                PutLittleEndian(rows, at, (c.Red() >> 3u) << 10 | (c.Green() >> 3u) << 5 | c.Blue() >> 3u, 2);
            else
            {
                rows[at] = static_cast<char>(c.Blue());
                rows[at + 1] = static_cast<char>(c.Green());
                rows[at + 2] = static_cast<char>(c.Red());
            }
        }
    return rows;
}

// An uncoded BMP of the size at `bits` bits a pixel (rows stored from the
// top when height is negative) holding `rows`, its data said to start at
// dataStart (0: right after the header and the table).
std::string BmpStored(int width, int height, int bits, const std::string& rows, std::uint32_t dataStart = 0,
                      std::uint32_t headerSize = 40)
{
    std::string bytes = BmpOfIndexes(width, height, bits, 0, rows, 0, dataStart, headerSize);
    if (headerSize > 40)
        bytes.insert(54, std::string(headerSize - 40, '\0'));
    if (dataStart == 0 && headerSize > 40)
        PutLittleEndian(bytes, 10, static_cast<std::uint32_t>(bytes.size() - rows.size()), 4);
    return bytes;
}

// The same picture in the oldest form of the information header (12 bytes,
// 16-bit sizes), at 24 bits a pixel.
std::string BmpOldestForm(int width, int height, const std::string& rows)
{
    std::string bytes(26, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(26 + rows.size()), 4);
    PutLittleEndian(bytes, 10, 26, 4);
    PutLittleEndian(bytes, 14, 12, 4);
    PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 2);
    PutLittleEndian(bytes, 20, static_cast<std::uint32_t>(height), 2);
    PutLittleEndian(bytes, 22, 1, 2);
    PutLittleEndian(bytes, 24, 24, 2);
    return bytes + rows;
}

// Samples of a PNG's pixels for each colour type.
int PngSamples(int colourType)
{
    switch (colourType)
    {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Sample c of the pixel at (x, y) of the PNG test picture, of the depth's
// bits (at most 8: a 16-bit sample holds it in both bytes). Noise, so that
// the compressed data is as large as it gets.
unsigned PngSample(int x, int y, int c, int depth)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & ((1u << std::min(depth, 8)) - 1);
}

// The colour that the toolkit decodes the test picture's pixel at (x, y)
// to: a palette index is looked up in PngPalette.
wxColour PngColour(const PngHeader& h, int x, int y)
{
    if (h.colourType == 3)
        return wxColour(static_cast<unsigned char>(PngSample(x, y, 0, h.depth)), 100, 200);
    const unsigned most = (1u << std::min(h.depth, 8)) - 1;
    const auto eight = [&](int c) { return static_cast<unsigned char>(PngSample(x, y, c, h.depth) * 255 / most); };
    if (h.colourType == 0 || h.colourType == 4)
        return wxColour(eight(0), eight(0), eight(0));
    return wxColour(eight(0), eight(1), eight(2));
}

// A palette whose entry i is red i, green 100, blue 200.
std::string PngPalette(int depth)
{
    std::string palette;
    for (int i = 0; i < 1 << depth; ++i)
        palette += std::string{static_cast<char>(i), '\x64', '\xC8'};
    return palette;
}

// The filtered rows (filter 0) of the test picture: all its rows, or, when
// interlaced, those of each of the seven passes of Adam7.
std::string PngRows(const PngHeader& h)
{
    struct Pass
    {
        int left, top, across, down;
    };
    const std::vector<Pass> passes = h.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                                      {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                                      {0, 1, 1, 2}}
                                                  : std::vector<Pass>{{0, 0, 1, 1}};
    const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    std::string rows;
    for (const Pass& p : passes)
        for (int y = p.top; y < height && p.left < width; y += p.down)
        {
            rows += '\0';
            unsigned bits = 0, held = 0;
            for (int x = p.left; x < width; x += p.across)
                for (int c = 0; c < PngSamples(h.colourType); ++c)
                {
                    const unsigned s = PngSample(x, y, c, h.depth);
                    if (h.depth >= 8)
                    {
                        rows += static_cast<char>(s);
                        if (h.depth == 16)
                            rows += static_cast<char>(s);
                        continue;
                    }
                    held = held << h.depth | s;
                    if ((bits += h.depth) == 8)
                    {
                        rows += static_cast<char>(held);
                        bits = held = 0;
                    }
                }
            if (bits > 0)
                rows += static_cast<char>(held << (8 - bits));
        }
    return rows;
}

// The bytes compressed by zlib at the level, with the strategy.
std::string Deflated(const std::string& raw, int level, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        return std::string();
    std::string out(deflateBound(&z, raw.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done ? out : std::string();
}

// A zlib stream of `count` zero bytes (a multiple of 1 MiB) made without
// compressing them all: once a window of zeros has been coded, zlib codes
// each further MiB of zeros after a flush to the same bytes, which are
// repeated; the stream ends with the check sum of all of them.
std::string ZlibZeros(std::uint64_t count)
{
    const std::uint64_t mib = 1 << 20;
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return std::string();
    const std::string zeros(mib, '\0');
    std::vector<std::string> parts;
    for (int i = 0; i < 4; ++i)
    {
        std::string out(2 * mib, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = static_cast<uInt>(out.size());
        const int flush = i < 3 ? Z_SYNC_FLUSH : Z_FINISH;
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        parts.push_back(out);
    }
    deflateEnd(&z);
    // The first MiB, the one repeated, and the last with the stream's end.
    if (parts[1] != parts[2] || parts[3].size() < 4)
        return std::string();
    std::string stream = parts[0];
    for (std::uint64_t i = 1; i + 1 < count / mib; ++i)
        stream += parts[1];
    stream += parts[3];
    // Adler-32 of zeros: its low half stays 1, its high half counts them.
    PutBigEndian(stream, stream.size() - 4, static_cast<std::uint32_t>((count % 65521) << 16 | 1), 4);
    return stream;
}

// The most compressed data taken for a picture of `raw` bytes of filtered
// rows.
std::uint64_t MostPngData(std::uint64_t raw)
{
    return 2 * raw + 64 * 1024;
}
} // namespace

TEST_F(ImageDataTest, PicturesTooShortForTheirPixelsAreRefusedBeforeDecoding)
{
    const std::string slowTga = FromHex(SlowTgaHex);
    ASSERT_EQ(slowTga.size(), 79u);
    // Two entries of 24 bits: a map for a mapped picture of 2 x 2.
    const std::string map("\x00\x00\xFF\xFF\x00\x00", 6);
    TgaHeader withId;
    withId.idLength = 5;
    withId.pixelBits = 32;
    TgaHeader mapped{1, 1, 2, 24, 2, 2, 8, 0x20};
    TgaHeader mappedRuns{9, 1, 2, 24, 2, 2, 8, 0x20};
    // 16 x 9 run-length coded: 144 pixels need two packets of a byte and a
    // pixel at least, 8 bytes at 24 bits.
    TgaHeader runs{10, 0, 0, 0, 16, 9, 24, 0x20};
    TgaHeader greyRuns{11, 0, 0, 0, 16384, 3906, 8, 0x20};
    const std::string packets("\xFF\x01\x02\x03\x8F\x01\x02\x03", 8);
    struct Case
    {
        std::string what;
        std::string bytes;
        wxBitmapType type;
    };
    std::vector<Case> cases = {
        {"TGA of 16384 x 3906 without its pixels (18 bytes)", TgaDeclaring(16384, 3906, 0), wxBITMAP_TYPE_TGA},
        {"TGA of 4096 x 4135 without its pixels (21 bytes)", TgaDeclaring(4096, 4135, 3), wxBITMAP_TYPE_TGA},
        {"TGA of 4865 x 4883 pixels of which it holds 60 bytes", slowTga, wxBITMAP_TYPE_TGA},
        {"TGA of true colour, a byte short", TgaDeclaring(2, 2, 11), wxBITMAP_TYPE_TGA},
        {"TGA of 32 bits behind an image id, a byte short", TgaFile(withId, std::string(5 + 15, 'i')),
         wxBITMAP_TYPE_TGA},
        {"TGA of colour indexes, one short", TgaFile(mapped, map + std::string(3, '\1')), wxBITMAP_TYPE_TGA},
        {"TGA of runs, a byte short of two packets", TgaFile(runs, packets.substr(0, 7)), wxBITMAP_TYPE_TGA},
        {"TGA of runs of indexes without a packet", TgaFile(mappedRuns, map), wxBITMAP_TYPE_TGA},
        {"TGA of grey runs of 16384 x 3906 without a packet", TgaFile(greyRuns, ""), wxBITMAP_TYPE_TGA},
        {"BMP of 16384 x 3906 at 24 bits without its rows", BmpStored(16384, 3906, 24, ""), wxBITMAP_TYPE_BMP},
        {"BMP whose rows are said to start at 2^31, right after its header",
         BmpStored(2, 2, 24, BmpStoredRows(2, 2, 24), 0x80000000u), wxBITMAP_TYPE_BMP},
        {"BMP whose rows are said to start at 2^32 - 1", BmpStored(2, 2, 24, BmpStoredRows(2, 2, 24), 0xFFFFFFFFu),
         wxBITMAP_TYPE_BMP},
        {"BMP whose rows are said to start past its end", BmpStored(2, 2, 24, BmpStoredRows(2, 2, 24), 1000),
         wxBITMAP_TYPE_BMP},
        {"BMP of a header of 108 bytes, a byte short",
         BmpStored(2, 2, 24, BmpStoredRows(2, 2, 24).substr(1), 0, 108), wxBITMAP_TYPE_BMP},
        {"BMP whose header is said to be of 37 bytes, its rows read 3 bytes on",
         BmpStored(2, 2, 24, BmpStoredRows(2, 2, 24), 0, 37), wxBITMAP_TYPE_BMP},
        {"BMP of the oldest form, 16384 x 3906 without its rows", BmpOldestForm(16384, 3906, ""),
         wxBITMAP_TYPE_BMP},
        {"BMP of the oldest form, a byte short", BmpOldestForm(2, 2, BmpStoredRows(2, 2, 24).substr(1)),
         wxBITMAP_TYPE_BMP},
    };
    // Every depth, its rows stored from the bottom and from the top.
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int height : {3, -3})
            cases.push_back({"BMP of " + std::to_string(bits) + " bits, " + (height > 0 ? "bottom" : "top") +
                                 " row first, a byte short",
                             BmpStored(5, height, bits, BmpStoredRows(5, 3, bits).substr(1)), wxBITMAP_TYPE_BMP});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectRefusedBeforeDecoding(Write(c.bytes, "short"), c.type);
    }
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(ImageDataTest, TgaFilesThatHoldAllTheirPixelsStillLoad)
{
    const wxColour red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    // Exactly as long as the pixels need: two packets for 16 x 9 (the first
    // of 128 pixels runs on over 8 rows), one packet of one pixel for 8 x 16
    // pixels of grey.
    TgaHeader runs{10, 0, 0, 0, 16, 9, 24, 0x20};
    TgaHeader greyRuns{11, 0, 0, 0, 8, 16, 8, 0x20};
    // 4 x 3 with its origin at (2, 1): the decoder makes a picture of 2 x 2
    // of the first four pixels, which are all the file holds.
    TgaHeader withOrigin;
    withOrigin.width = 4;
    withOrigin.height = 3;
    withOrigin.xOrigin = 2;
    withOrigin.yOrigin = 1;
    TgaHeader withId;
    withId.idLength = 3;
    struct Case
    {
        const char* what;
        std::string bytes;
        int width, height;
        std::function<wxColour(int x, int y)> pixels;
    };
    const Case cases[] = {
        {"TGA of runs, two packets for 144 pixels", TgaFile(runs, std::string("\xFF\x00\x00\xFF\x8F\xFF\x00\x00", 8)),
         16, 9, [&](int x, int y) { return y * 16 + x < 128 ? red : blue; }},
        {"TGA of grey runs, one packet for 128 pixels", TgaFile(greyRuns, std::string("\xFF\x4D", 2)), 8, 16,
         [](int, int) { return wxColour(77, 77, 77); }},
        {"TGA with an origin", TgaFile(withOrigin, std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\xFF", 12)),
         2, 2, [&](int x, int y) { return y == 0 ? (x == 0 ? red : green) : (x == 0 ? blue : red); }},
        {"TGA behind an image id", TgaFile(withId, "id!" + std::string("\x00\x00\xFF\x00\x00\xFF\xFF\x00\x00\xFF\x00\x00", 12)),
         2, 2, [&](int, int y) { return y == 0 ? red : blue; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(c.bytes, "whole.tga"), wxBITMAP_TYPE_TGA, image));
        ExpectPixels(image, c.width, c.height, c.pixels);
    }
}

TEST_F(ImageDataTest, UncodedBmpsOfEveryDepthStillLoad)
{
    // Stored from the bottom (positive height) and from the top, in each
    // form of the information header; the table of 1 to 8 bits is
    // BmpOfIndexes', whose entry i is red i.
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int height : {3, -3})
            for (std::uint32_t headerSize : {40u, 108u})
            {
                SCOPED_TRACE(std::to_string(bits) + " bits, height " + std::to_string(height) + ", header " +
                             std::to_string(headerSize));
                wxImage image;
                ASSERT_TRUE(ImageFile::Load(
                    Write(BmpStored(5, height, bits, BmpStoredRows(5, 3, bits), 0, headerSize), "stored.bmp"),
                    wxBITMAP_TYPE_BMP, image));
                ExpectPixels(
                    image, 5, 3,
                    [&](int x, int y) {
                        const int stored = height > 0 ? 2 - y : y; // the row's place in the file
                        if (bits <= 8)
                            return wxColour(static_cast<unsigned char>((x + stored) % (1 << bits)), 100, 200);
                        return Pattern(x, stored);
                    },
                    bits == 16 ? 7 : 0);
            }
    wxImage image;
    ASSERT_TRUE(ImageFile::Load(Write(BmpOldestForm(5, 3, BmpStoredRows(5, 3, 24)), "oldest.bmp"), wxBITMAP_TYPE_BMP,
                                image));
    ExpectPixels(image, 5, 3, [](int x, int y) { return Pattern(x, 2 - y); });
    // The toolkit's own encoder at each depth it writes.
    for (int format : {1, 4, 8, 24})
    {
        SCOPED_TRACE(format);
        wxImage picture(7, 5);
        picture.SetRGB(wxRect(0, 0, 7, 5), 255, 255, 255);
        picture.SetRGB(wxRect(0, 0, 3, 2), 0, 0, 0);
        picture.SetOption(wxIMAGE_OPTION_BMP_FORMAT, format);
        wxMemoryOutputStream out;
        ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_BMP));
        std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
        out.CopyTo(&bytes[0], bytes.size());
        wxImage loaded;
        ASSERT_TRUE(ImageFile::Load(Write(bytes, "toolkit.bmp"), wxBITMAP_TYPE_BMP, loaded));
        // Below 24 bits, through the colours its quantizer picks.
        ExpectPixels(
            loaded, 7, 5,
            [](int x, int y) { return x < 3 && y < 2 ? wxColour(0, 0, 0) : wxColour(255, 255, 255); }, 8);
    }
}

TEST_F(ImageDataTest, PngDataFarLargerThanItsPictureIsRefusedBeforeDecoding)
{
    // 16 x 16 of colour: 784 bytes of rows, and 8 MB of data that inflate to
    // 8 GiB, all of which the decoder would inflate.
    const std::string zeros = ZlibZeros(std::uint64_t{8} << 30);
    ASSERT_FALSE(zeros.empty());
    EXPECT_GT(zeros.size(), 8000000u);
    const PngHeader small{16, 16, 8, 2, false};
    // A chunk said to be of 2^31 bytes, which the decoder refuses, and one
    // of a chunk type it does not know said to be of 1.7 GB, all of which
    // it would read for its check sum, past the end of the file.
    const std::string png = PngFile(small, Deflated(PngRows(small), 9));
    std::string longChunk = png;
    PutBigEndian(longChunk, 33, 0x80000000u, 4);
    std::string pastItsEnd = png;
    pastItsEnd.insert(33, PngChunk("siIi", "iii") + std::string("\x69\x69\x69\x69siIi", 8));
    const std::string cases[] = {PngFile(small, zeros), PngFile(small, zeros, 65536), longChunk, pastItsEnd,
                                 png.substr(0, png.size() - 13)};
    for (const std::string& bytes : cases)
        ExpectRefusedBeforeDecoding(Write(bytes, "inflating.png"), wxBITMAP_TYPE_PNG);
}

TEST_F(ImageDataTest, PngDataUpToTwiceItsRowsAnd64KiBReachesTheDecoder)
{
    struct Case
    {
        const char* what;
        PngHeader header;
        std::uint64_t raw; // bytes of filtered rows, counted by hand
    };
    const Case cases[] = {
        {"8 x 8 colour", {8, 8, 8, 2, false}, 8 * (1 + 24)},
        {"7 x 5 of 4-bit indexes", {7, 5, 4, 3, false}, 5 * (1 + 4)},
        {"3 x 2 grey and alpha", {3, 2, 8, 4, false}, 2 * (1 + 6)},
        {"300 x 200 colour of 16 bits", {300, 200, 16, 2, false}, 200 * (1 + 1800)},
        // Passes of 1 x 1, 1 x 1, none, 1 x 1, 3 x 1, 2 x 2 and 5 x 1
        // pixels, a byte of filter and a byte of pixels to each row.
        {"5 x 3 grey of 1 bit, interlaced", {5, 3, 1, 0, true}, 2 + 2 + 0 + 2 + 2 + 4 + 2},
        // Passes of 5 x 3, 4 x 3, 9 x 2, 8 x 5, 17 x 4, 16 x 9 and 33 x 8
        // pixels of 8 bytes.
        {"33 x 17 colour and alpha of 16 bits, interlaced", {33, 17, 16, 6, true},
         3 * 41 + 3 * 33 + 2 * 73 + 5 * 65 + 4 * 137 + 9 * 129 + 8 * 265},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::uint64_t most = MostPngData(c.raw);
        // Only its length is looked at before decoding.
        for (std::uint64_t data : {most, most + 1})
        {
            DecoderSpy decoder(wxBITMAP_TYPE_PNG);
            wxImage image;
            EXPECT_FALSE(ImageFile::Load(Write(PngFile(c.header, std::string(data, '\0'), 5000), "limit.png"),
                                         wxBITMAP_TYPE_PNG, image));
            EXPECT_EQ(decoder.Decoded(), data == most ? 1 : 0) << data << " bytes";
        }
    }
}

TEST_F(ImageDataTest, OrdinaryPngsStillLoad)
{
    struct Case
    {
        const char* what;
        PngHeader header;
        int level;              // of zlib's compression
        int strategy;
        size_t chunkBytes;      // of each IDAT chunk
    };
    const Case cases[] = {
        {"colour, interlaced", {13, 11, 8, 2, true}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"8-bit indexes", {9, 7, 8, 3, false}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"4-bit indexes, interlaced", {9, 7, 4, 3, true}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"colour of 16 bits", {9, 7, 16, 2, false}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"grey and alpha", {9, 7, 8, 4, false}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"colour and alpha of 16 bits, interlaced", {9, 7, 16, 6, true}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"grey of 2 bits, interlaced", {9, 7, 2, 0, true}, 6, Z_DEFAULT_STRATEGY, 1 << 20},
        {"colour in IDAT chunks of 7 bytes", {40, 30, 8, 2, false}, 6, Z_DEFAULT_STRATEGY, 7},
        {"colour in IDAT chunks of 1 byte", {5, 4, 8, 2, false}, 9, Z_DEFAULT_STRATEGY, 1},
        // Noise that cannot be shrunk: stored as it is, and coded with the
        // fixed codes only, which makes it larger.
        {"300 x 200 colour, stored", {300, 200, 8, 2, false}, 0, Z_DEFAULT_STRATEGY, 8192},
        {"300 x 200 colour, fixed codes", {300, 200, 8, 2, false}, 9, Z_FIXED, 8192},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string data = Deflated(PngRows(c.header), c.level, c.strategy);
        ASSERT_FALSE(data.empty());
        const std::string bytes =
            PngFile(c.header, data, c.chunkBytes, c.header.colourType == 3 ? PngPalette(c.header.depth) : "");
        wxImage image;
        ASSERT_TRUE(ImageFile::Load(Write(bytes, "ordinary.png"), wxBITMAP_TYPE_PNG, image));
        ExpectPixels(image, static_cast<int>(c.header.width), static_cast<int>(c.header.height),
                     [&](int x, int y) { return PngColour(c.header, x, y); });
        if (c.header.colourType == 4 || c.header.colourType == 6)
        {
            ASSERT_TRUE(image.HasAlpha());
            const int last = PngSamples(c.header.colourType) - 1;
            EXPECT_EQ(image.GetAlpha(3, 2), PngSample(3, 2, last, c.header.depth));
        }
    }
}

TEST_F(ImageDataTest, SlowPicturesFoundByFuzzingAreSeedsOfThePictureTargetAndRefused)
{
    struct Seed
    {
        const char* name;
        std::string bytes; // empty: as found
        wxBitmapType type;
    };
    const Seed seeds[] = {
        {"tga-origin-short.tga", FromHex(SlowTgaHex), wxBITMAP_TYPE_TGA},
        {"tga-no-pixels-4096x4135.tga", TgaDeclaring(4096, 4135, 3), wxBITMAP_TYPE_TGA},
        {"tga-no-pixels-16384x3906.tga", TgaDeclaring(16384, 3906, 0), wxBITMAP_TYPE_TGA},
        // 8 x 6 pixels, after its header a chunk that a byte changed into one
        // of 1.7 GB (8 s in the decoder).
        {"png-chunk-past-its-end.png", "", wxBITMAP_TYPE_PNG},
    };
    for (const Seed& s : seeds)
    {
        SCOPED_TRACE(s.name);
        const wxString path = wxString(ZENVORA_SOURCE_DIR) + "/fuzz/corpus/images/" + s.name;
        if (!s.bytes.empty())
        {
            EXPECT_EQ(testenv::ReadBytes(path), s.bytes);
        }
        ExpectRefusedBeforeDecoding(path, s.type);
    }
}
