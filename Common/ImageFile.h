// Reading a named image file, the one way every image reader of the program
// (the plot's background, the world map) does it: the file is opened by the
// regular-file rule (RegularFile.h), its header is checked before anything
// is decoded, and only then does the toolkit's handler of its type decode
// it. A picture as large as a header may claim (40000 x 40000 pixels is
// 4.8 GB) is refused at once instead of being decoded into memory, and so is
// a file laid out so that its decoder would crash or spend far more than
// its declared size is worth (HeaderAllowed).
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;
class wxInputStream;

class ImageFile
{
public:
    // Largest width or height that is decoded.
    static constexpr int MaxSide = 16384;
    // Most pixels (width times height) that are decoded.
    static constexpr long long MaxPixels = 64000000;
    // Most scans a JPEG may hold. The decoder passes over the whole picture
    // for each scan; encoders write about 10 for a progressive picture.
    static constexpr int MaxJpegScans = 100;
    // Longest side of a TIFF tile that is taken for any picture, however
    // small: writers use tiles of 256 or 512 for a picture smaller than one
    // tile. A longer side may reach past the picture only by the padding of
    // its last tile (its side rounded up to the 16 pixels tiles come in).
    static constexpr long long MaxTileSideForAnyPicture = 1024;
    // Most compressed image data (the IDAT chunks of a PNG, summed) taken
    // for a picture whose filtered rows (a filter byte and the row's
    // pixels) are `raw` bytes: PngDataFactor * raw + PngDataMargin. Data
    // that cannot be shrunk grows by little: deflate stores it in blocks of
    // up to 65535 bytes with 5 more each, and zlib adds 6 bytes in all; an
    // encoder that codes with the fixed codes only spends up to 9 bits on a
    // byte (an eighth more), and the simplest ones store each row in a block
    // of its own (5 bytes a row, the 64 KiB for 13000 rows of any width).
    // The decoder inflates all the data it is given, whatever the picture
    // needs, and data inflates to up to about 1032 times its size: within
    // this much it spends at most about 2000 times the picture's raw size
    // and 64 MiB, so a small PNG of megabytes that inflate to gigabytes is
    // refused.
    static constexpr unsigned long long PngDataFactor = 2;
    static constexpr unsigned long long PngDataMargin = 64 * 1024; // bytes

    // True when an image of that size may be decoded: both sides at least 1
    // and at most MaxSide, at most MaxPixels in all.
    static bool SizeAllowed(long long width, long long height);

    // The width and height that the header of an image of the type declares
    // (JPEG, PNG, BMP, TIFF, TGA), read from the stream's position without
    // decoding; the stream must be seekable and is left where reading
    // stopped. False when no size can be read (not such a header, or a type
    // without a header reader).
    static bool ReadDeclaredSize(wxInputStream& stream, wxBitmapType type, long long& width,
                                 long long& height);

    // True when the header of an image of the type, read from the stream's
    // position (a seekable stream, left where reading stopped), may be
    // handed to the type's decoder: it declares a size that SizeAllowed
    // takes, and
    //  - TGA: an image type that the decoder handles (1 to 3, 9 to 11); a
    //    colour-mapped one (1, 9) with a colour map (map type 1) of at least
    //    one entry of 15, 16, 24 or 32 bits, lying inside the file, and
    //    pixel indexes of 8 or 16 bits; any other one with 8, 15, 16, 24 or
    //    32 bits a pixel; and with a map of any type, one that starts at
    //    entry 0 and, for pixels (or indexes) of 16 or 32 bits, has entries
    //    of 16 or 32 bits (the decoder crashes on any other map); and a file
    //    long enough for the pixels that the decoder reads (its width and
    //    height less the x and y origin), after the image id and the map:
    //    all of them stored as they are, or at least one packet of a byte
    //    and a pixel for every 128 of them when run-length coded;
    //  - BMP stored as it is (uncoded or of bit fields, every form of the
    //    information header): a start of the pixel data below 2^31, and a
    //    file that holds all its rows (each padded to whole 32-bit words)
    //    from there, or from the end of the information header the decoder
    //    reads when that is later;
    //  - BMP of runs of 8 or 4 bits a pixel: a colour table of at most as
    //    many entries as the bits tell apart, before where the data starts
    //    (below 2^31), and runs and moves that all stay inside the picture
    //    (the decoder writes a run of pixels stored as they are wherever it
    //    says);
    //  - BMP of colour indexes (1, 4 or 8 bits a pixel, runs or not) with a
    //    table of fewer entries than the bits tell apart: every pixel's
    //    index inside the table (the decoder reads the colour of any index
    //    from past the table's end). Pixels are walked through where the
    //    decoder reads them: after the 40 bytes of header it reads whatever
    //    length the header states, so behind a header said to be shorter,
    //    they lie that much further on than the file says;
    //  - JPEG: at most MaxJpegScans scans before the end of the image;
    //  - PNG: compressed image data (PngDataFactor, PngDataMargin) in
    //    proportion to its size, colour type, bit depth and interlacing, in
    //    chunks each shorter than 2^31 bytes and inside the file up to the
    //    end chunk;
    //  - TIFF: tiles (when its first directory has any) of at least one and
    //    at most MaxPixels pixels, each side at most the picture's side
    //    rounded up to a multiple of 16 or MaxTileSideForAnyPicture, the
    //    longer of the two (a strip needs no check: the decoder never takes
    //    more rows for one than the picture has).
    static bool HeaderAllowed(wxInputStream& stream, wxBitmapType type);

    // Reads the file into image. False, image left empty, when the file is
    // not a regular file that can be opened, when HeaderAllowed refuses its
    // header, or when it does not decode.
    // Logs nothing (the decoder's complaints included): each reader reports
    // the failure in its own words.
    static bool Load(const wxString& path, wxBitmapType type, wxImage& image);
};
