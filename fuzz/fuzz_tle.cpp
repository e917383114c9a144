// Element-set files: TLEList::LoadFile, then each set loaded is parsed and
// propagated over a short run (the plotted track and the pointing table).
#include "FuzzSupport.h"

#include "AzElTrack.h"
#include "LEOAzElLabels.h"
#include "Norad.h"
#include "TLEList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLEList list;
    list.LoadFile(fuzz::WriteInput(data, size, "sets.tle"));
    for (const TLEData& set : list)
    {
        TLEList::DesignationText(set);
        Norad norad;
        if (!norad.SetTLE(set))
            continue;
        norad.GetEpoch();
        AzElTrack track;
        track.Calculate(norad, -33.9, 151.2, 0.05, 0.0, 30.0, 0.5);
        LEOAzElLabels table;
        table.Calculate(norad, 51.5, -0.1, 0.01, 0.0, 90.0, 1.0);
    }
    return 0;
}
