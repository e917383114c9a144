// A written topography grid for the altitude-estimate tests.
#pragma once

#include "ITURTopo.h"
#include "TestEnv.h"

#include <cstdint>
#include <string>

namespace topotest
{
// A topography grid in the data file's layout (little-endian 16-bit metres,
// northernmost row first): 250 m north of 30 N, 30 m below sea level south
// of 30 S, sea level between.
inline std::string BandGrid()
{
    std::string bytes(ITURTopo::FileBytes, '\0');
    for (int r = 0; r < ITURTopo::Rows; ++r)
    {
        const double latitude = (1081.5 - r) / 12.0;
        const int height = latitude > 30.0 ? 250 : latitude < -30.0 ? -30 : 0;
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(height));
        for (int c = 0; c < ITURTopo::Columns; ++c)
        {
            const size_t at = 2 * (static_cast<size_t>(r) * ITURTopo::Columns + c);
            bytes[at] = static_cast<char>(u & 0xff);
            bytes[at + 1] = static_cast<char>(u >> 8);
        }
    }
    return bytes;
}

// The band grid written once for the test program; its path.
inline const wxString& BandGridFile()
{
    static const wxString path = [] {
        const wxString file = testenv::MakeTempDir("topo") + "/bands.dat";
        testenv::WriteBytes(file, BandGrid());
        return file;
    }();
    return path;
}
} // namespace topotest
