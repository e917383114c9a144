// The shared styles of one KML file: line, label and polygon colours by id,
// and style maps that point to another style through their "normal" pair.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <list>

struct KMLStyle
{
    wxString id;     // id attribute of the Style or StyleMap element
    wxString target; // for a style map: the id its "normal" pair refers to
    wxColour lineColour = wxColour(255, 0, 0);
    wxColour labelColour = wxColour(255, 0, 0);
    wxColour polygonColour = wxColour(255, 255, 255);
};

class KMLStyleList : public std::list<KMLStyle>
{
public:
    virtual ~KMLStyleList() = default;

    // Finds the first style with this id (case-sensitive) and follows style
    // maps to the plain style they lead to, which is copied out. False when
    // the id, or a target on the way, is not found, or when the chain of
    // style maps leads back to itself.
    bool FindStyle(wxString id, KMLStyle& style) const;
};
