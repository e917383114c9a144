// Pictures: ImageFile::Load, the reader of the plot's background and the
// world map, for every type the program opens; each input is read as each
// type. A header that would crash its decoder, or make it spend far more
// than the picture's size is worth, is refused before the decoder sees it.
#include "FuzzSupport.h"

#include "ImageFile.h"

#include <wx/image.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;
    const wxString path = fuzz::WriteInput(data, size, "picture");
    for (wxBitmapType type :
         {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_TGA})
    {
        wxImage image;
        if (ImageFile::Load(path, type, image))
        {
            if (!image.IsOk() || !ImageFile::SizeAllowed(image.GetWidth(), image.GetHeight()))
                fuzz::Fail("a picture was loaded that is empty or larger than allowed");
            if (fuzz::SpecialInput(data, size))
                fuzz::Fail("a picture was loaded from what is no regular file");
        }
        else if (image.IsOk())
            fuzz::Fail("a picture that was not loaded left an image");
    }
    return 0;
}
