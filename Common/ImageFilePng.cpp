// The header rules of PNG files (ImageFileFormats.h).
#include "ImageFileFormats.h"

#include "ImageHeaderReader.h"

#include <cstring>

// A PNG's size is in its first chunk, IHDR.
bool ImageFileFormats::Png(ImageHeaderReader& in, ImageDeclared& declared, bool)
{
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                              'I', 'H', 'D', 'R'};
    unsigned char bytes[sizeof signature];
    return in.Bytes(bytes, sizeof bytes) && std::memcmp(bytes, signature, sizeof signature) == 0 &&
           in.WidthAndHeight(4, true, declared.width, declared.height);
}
