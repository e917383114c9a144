/*
 * Turns map points into named places, then sorts them and drops repeats. Loading only appends, so
 * several map lists can be gathered before one call to SortAndRemoveDuplicates.
 */
#include "CityList.h"

#include "CaseBlindSort.h"
#include "MapList.h"
#include "zwxFileCommon.h"

CityList::~CityList()
{
    clear();
}

void CityList::LoadFromMapList(const MapList& mapList, bool splitCountry)
{
    for (MapList::const_iterator it = mapList.begin(); it != mapList.end(); ++it)
    {
        const MapPoint& point = *it;
        // Written as a negation so that a NaN latitude is passed over too.
        if (!(point.latitude >= -90.0) || point.label.empty())
            continue;
        CityPoint place;
        place.latitude = point.latitude;
        place.longitude = point.longitude;
        place.height = point.altitudeMode == MapPoint::ALTITUDE_ABSOLUTE ? point.altitude
                                                                         : MapPoint::NO_ALTITUDE;
        // "Portland, Maine, USA" gives the city "Portland, Maine" and the country "USA". Without a
        // comma the country stays empty.
        const size_t comma = splitCountry ? point.label.rfind(',') : wxString::npos;
        if (comma == wxString::npos)
        {
            place.city = point.label;
        }
        else
        {
            place.city = point.label.substr(0, comma);
            place.country = point.label.substr(comma + 1);
            TrimLeftChars(place.country, ",\t ");
        }
        push_back(place);

        // A range circle gives one place: its centre.
        if (point.drawType == MapPoint::CIRCLE_POINT)
        {
            // Steps over the circle's outline up to its terminator. Looking ahead first keeps `it`
            // off end(), which the outer loop's own increment would otherwise step past.
            while (std::next(it) != mapList.end() && !(++it)->IsTerminator())
            {
            }
        }
    }
}

bool CityList::CityNameLess(const CityPoint& a, const CityPoint& b)
{
    return a.city.CmpNoCase(b.city) < 0;
}

void CityList::SortAndRemoveDuplicates()
{
    if (empty())
        return;
    // In the order of CityNameLess.
    SortCaseBlind(*this, [](const CityPoint& place) -> const wxString& { return place.city; });
    // Only neighbours are compared, so this relies on the sort above. `kept` stays valid because
    // erasing from a std::list disturbs no other iterator.
    iterator kept = begin();
    for (iterator it = std::next(kept); it != end();)
    {
        if (it->latitude == kept->latitude && it->longitude == kept->longitude &&
            it->height == kept->height && it->city == kept->city && it->country == kept->country)
        {
            it = erase(it);
        }
        else
        {
            kept = it++;
        }
    }
}
