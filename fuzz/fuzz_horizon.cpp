// Horizon profiles: HorizonList::LoadFile.
#include "FuzzSupport.h"

#include "HorizonList.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HorizonList profile;
    profile.LoadFile(fuzz::WriteInput(data, size, "horizon.txt"));
    // A profile is made of finite angles in azimuth order (equal azimuths
    // give vertical steps).
    double last = -HUGE_VAL;
    for (const HorizonPoint& point : profile)
    {
        if (!std::isfinite(point.azimuth) || !std::isfinite(point.elevation))
            fuzz::Fail("horizon profile with an angle that is no finite number");
        if (point.azimuth < last)
            fuzz::Fail("horizon profile out of azimuth order");
        last = point.azimuth;
    }
    return 0;
}
