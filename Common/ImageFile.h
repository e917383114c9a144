// Reading a named image file, the one way every image reader of the program
// (the plot's background, the world map) does it: the file is opened by the
// regular-file rule (RegularFile.h), the width and height that its header
// declares are checked before anything is decoded, and only then does the
// toolkit's handler of its type decode it. A picture as large as a header
// may claim (40000 x 40000 pixels is 4.8 GB) is refused at once instead of
// being decoded into memory.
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

    // Reads the file into image. False, image left empty, when the file is
    // not a regular file that can be opened, when its header declares no
    // size or one that SizeAllowed refuses, or when it does not decode.
    // Logs nothing (the decoder's complaints included): each reader reports
    // the failure in its own words.
    static bool Load(const wxString& path, wxBitmapType type, wxImage& image);
};
