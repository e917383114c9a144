/*
 * Finds a picture by name in the embedded table and decodes it from memory as PNG. The image,
 * bitmap and icon loaders build on each other, and an invalid result is passed up the chain
 * instead of an error. The bundle loader looks up each size itself and falls back on the icon
 * loader when it finds none.
 */
#include "Resources.h"

#include "EmbeddedResources.h"

#include <wx/mstream.h>

#include <cstring>

namespace
{
const EmbeddedResource* Find(const wxString& name)
{
    // The buffer is held in a variable so that the UTF-8 bytes outlive the loop, which ends at the
    // entry with a null name.
    const wxScopedCharBuffer key = name.utf8_str();
    for (const EmbeddedResource* r = kEmbeddedResources; r->name; ++r)
        if (std::strcmp(r->name, key.data()) == 0)
            return r;
    return nullptr;
}

wxImage Decode(const EmbeddedResource& resource)
{
    // PNG decoding needs its handler registered; the check keeps later calls from adding it again.
    // wxImage takes ownership of the new handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(resource.data, resource.size);
    wxImage image;
    image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return image;
}

// The sizes in which icons are built in ("name_16" ... "name_128").
const int kIconSizes[] = {16, 32, 48, 128};
} // namespace

wxImage LoadResourceImage(const wxString& name)
{
    const EmbeddedResource* resource = Find(name);
    if (!resource)
        resource = Find(name + "_32"); // an icon's standard size
    return resource ? Decode(*resource) : wxImage();
}

wxBitmap LoadResourceBitmap(const wxString& name)
{
    const wxImage image = LoadResourceImage(name);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon LoadResourceIcon(const wxString& name)
{
    wxIcon icon;
    const wxBitmap bitmap = LoadResourceBitmap(name);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

wxIconBundle LoadResourceIconBundle(const wxString& name)
{
    wxIconBundle bundle;
    for (int size : kIconSizes)
    {
        const EmbeddedResource* resource = Find(wxString::Format("%s_%d", name, size));
        // A missing size is skipped, so a bundle may hold fewer icons than kIconSizes lists.
        if (!resource)
            continue;
        const wxImage image = Decode(*resource);
        if (!image.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        bundle.AddIcon(icon);
    }
    if (bundle.IsEmpty())
    {
        const wxIcon single = LoadResourceIcon(name);
        if (single.IsOk())
            bundle.AddIcon(single);
    }
    return bundle;
}
