// The header rules of each image type that ImageFile (ImageFile.h) reads,
// each type in a source file of its own (ImageFileJpeg.cpp,
// ImageFilePng.cpp, ImageFileBmp.cpp, ImageFileTga.cpp, ImageFileTiff.cpp).
// Only ImageFile calls them: ImageFile::HeaderAllowed states the rules.
//
// Each takes the header from the reader's start: only as far as the
// size it declares, or (whole) everything that HeaderAllowed checks. False
// when no size can be read (not such a header); otherwise the declared size
// and, after a whole reading, whether the decoder may be given the file.
#pragma once

class ImageHeaderReader;

// What a header declares: the picture's size and, when the whole header
// was read, whether the decoder handles the rest within that size.
struct ImageDeclared
{
    long long width = 0;  // pixels
    long long height = 0; // pixels
    bool decodable = true;
};

// The header reader of each type.
class ImageFileFormats
{
public:
    static bool Jpeg(ImageHeaderReader& in, ImageDeclared& declared, bool whole);
    static bool Png(ImageHeaderReader& in, ImageDeclared& declared, bool whole);
    static bool Bmp(ImageHeaderReader& in, ImageDeclared& declared, bool whole);
    static bool Tga(ImageHeaderReader& in, ImageDeclared& declared, bool whole);
    static bool Tiff(ImageHeaderReader& in, ImageDeclared& declared, bool whole);
};
