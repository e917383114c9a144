// Map lists through MapList::LoadFile, which picks the reader by the file's
// extension: built once per format (maplist text, AMG grid list, GPX, KML,
// GeoJSON) with the file name in ZENVORA_FUZZ_MAP_FILE.
#include "FuzzSupport.h"

#include "MapList.h"

#ifndef ZENVORA_FUZZ_MAP_FILE
#define ZENVORA_FUZZ_MAP_FILE "map.txt"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MapList list;
    const bool loaded = list.LoadFile(fuzz::WriteInput(data, size, ZENVORA_FUZZ_MAP_FILE));
    if (loaded == list.empty())
        fuzz::Fail("a load that gave points must succeed, one that failed must leave no point");
    if (list.size() > MapList::MaxPoints)
        fuzz::Fail("more points than any map holds");
    return 0;
}
