// Image files read with their headers checked first (ImageFile.h).
#include "ImageFile.h"

#include "ImageFileFormats.h"
#include "ImageHeaderReader.h"
#include "RegularFile.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

namespace
{
// Reads the header of an image of the type: only as far as its size, or
// (whole) everything that HeaderAllowed checks.
bool ReadHeader(ImageHeaderReader& in, wxBitmapType type, ImageDeclared& declared, bool whole)
{
    switch (type)
    {
    case wxBITMAP_TYPE_JPEG:
        return ImageFileFormats::Jpeg(in, declared, whole);
    case wxBITMAP_TYPE_PNG:
        return ImageFileFormats::Png(in, declared, whole);
    case wxBITMAP_TYPE_BMP:
        return ImageFileFormats::Bmp(in, declared, whole);
    case wxBITMAP_TYPE_TIFF:
        return ImageFileFormats::Tiff(in, declared, whole);
    case wxBITMAP_TYPE_TGA:
        return ImageFileFormats::Tga(in, declared, whole);
    // A type with no header reader fails here, so Load never passes it to a decoder.
    default:
        return false;
    }
}
} // namespace

bool ImageFile::SizeAllowed(long long width, long long height)
{
    // The sides are bounded before they are multiplied, so the product cannot overflow. 8000 x
    // 8000 is exactly MaxPixels and passes; 16384 x 16384 has sides within the limit but too many
    // pixels.
    return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

bool ImageFile::ReadDeclaredSize(wxInputStream& stream, wxBitmapType type, long long& width, long long& height)
{
    ImageHeaderReader in(stream);
    ImageDeclared declared;
    // On failure the caller's width and height are left unchanged.
    if (!ReadHeader(in, type, declared, false))
        return false;
    width = declared.width;
    height = declared.height;
    return true;
}

bool ImageFile::HeaderAllowed(wxInputStream& stream, wxBitmapType type)
{
    ImageHeaderReader in(stream);
    ImageDeclared declared;
    // The declared values are examined only once the header has been read successfully.
    return ReadHeader(in, type, declared, true) && SizeAllowed(declared.width, declared.height) &&
           declared.decodable;
}

bool ImageFile::Load(const wxString& path, wxBitmapType type, wxImage& image)
{
    // Emptied before anything can fail, so that every early return leaves no earlier picture
    // behind.
    image.Destroy();
    wxFFile file;
    if (!RegularFile::Open(path, file))
        return false;
    wxFFileInputStream stream(file);
    // Checking the header moved the stream, and the decoder has to start again from the first
    // byte.
    if (!HeaderAllowed(stream, type) || stream.SeekI(0) == wxInvalidOffset)
        return false;
    wxLogNull quiet; // the decoder's own complaints
    if (image.LoadFile(stream, type) && image.IsOk())
        return true;
    // Discards whatever a failed decode may have left in the image.
    image.Destroy();
    return false;
}
