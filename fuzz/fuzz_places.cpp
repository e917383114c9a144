// The place list: a maplist file (the form of the major-cities list) read
// into a MapList and turned into places, with and without countries.
#include "FuzzSupport.h"

#include "CityList.h"
#include "MapList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MapList list;
    list.LoadFile(fuzz::WriteInput(data, size, "places.txt"));
    for (bool splitCountry : {true, false})
    {
        CityList places;
        places.LoadFromMapList(list, splitCountry);
        places.SortAndRemoveDuplicates();
        const CityPoint* previous = nullptr;
        for (const CityPoint& place : places)
        {
            if (previous && CityList::CityNameLess(place, *previous))
                fuzz::Fail("places out of order");
            previous = &place;
        }
    }
    return 0;
}
