// The place list offered by the city selection: the labelled points of a map
// list as places, sorted by name with exact duplicates removed.
#pragma once

#include <wx/string.h>

#include <list>

class MapList;

struct CityPoint
{
    double latitude = 0.0;  // degrees north
    double longitude = 0.0; // degrees east
    double height = -9999.0; // metres; -9999 marks a missing height
    wxString city;
    wxString country;
};

class CityList : public std::list<CityPoint>
{
public:
    CityList() = default;
    virtual ~CityList();

    // Appends one entry per labelled place of the map list, in its order
    // (terminators and unlabelled points are passed over; a range circle
    // gives its centre only). With splitCountry the label is split at its
    // last comma into city and country; otherwise the whole label is the
    // city. Does not clear the list first.
    void LoadFromMapList(const MapList& mapList, bool splitCountry);

    // Sorts stably by city, letter case ignored, then removes every entry
    // that equals (position, height, city and country) the one kept before it.
    void SortAndRemoveDuplicates();

    // True when a's city comes before b's, letter case ignored.
    static bool CityNameLess(const CityPoint& a, const CityPoint& b);
};
