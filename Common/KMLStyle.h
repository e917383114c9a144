// The shared styles of one KML file: line, label and polygon colours by id,
// and style maps that point to another style through their "normal" pair.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <list>
#include <string>
#include <unordered_map>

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

    // Appends a style; lookups of styles appended this way take constant
    // time, so that files with a style per placemark load quickly.
    void Add(const KMLStyle& style);
    // Removes every style.
    void clear();

    // Finds the first style with this id (case-sensitive) and follows style
    // maps to the plain style they lead to, which is copied out. False when
    // the id, or a target on the way, is not found, or when the chain of
    // style maps leads back to itself.
    bool FindStyle(wxString id, KMLStyle& style) const;

private:
    // The first style with this id, or nullptr.
    const KMLStyle* First(const wxString& id) const;

    // First style of each id, while every style was appended with Add.
    std::unordered_map<std::wstring, const KMLStyle*> m_first;
    size_t m_indexed = 0;
};
