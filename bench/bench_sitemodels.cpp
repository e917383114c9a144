// Site models per call: the topography height lookup and the magnetic model
// synthesis (entry 1).
#include "ITURTopo.h"
#include "MagneticDeclination.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// A synthetic grid file (heights vary over the grid) in the data layout.
wxString WriteGrid()
{
    std::string bytes(ITURTopo::FileBytes, '\0');
    for (size_t i = 0; i < bytes.size() / 2; ++i)
    {
        const auto h = static_cast<std::uint16_t>(static_cast<std::int16_t>((i * 7919) % 6000) - 500);
        bytes[2 * i] = static_cast<char>(h & 0xff);
        bytes[2 * i + 1] = static_cast<char>(h >> 8);
    }
    const wxString path = testenv::MakeTempDir("bench-topo") + "/ITURTopo2019.dat";
    testenv::WriteBytes(path, bytes);
    return path;
}

void BM_ITURTopoGetHeight(benchmark::State& state)
{
    auto topo = std::make_unique<ITURTopo>();
    if (!topo->LoadTopo(WriteGrid()))
    {
        state.SkipWithError("grid not loaded");
        return;
    }
    double lat = -60.0, lon = -170.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(topo->GetHeight(lat, lon));
        lat += 0.37;
        lon += 0.71;
        if (lat > 60)
            lat -= 120;
        if (lon > 180)
            lon -= 360;
    }
}
BENCHMARK(BM_ITURTopoGetHeight);

// A new site on every call: the full synthesis.
void BM_MagneticE0000NewSite(benchmark::State& state)
{
    CMagneticDeclination model;
    double dec, dip, ti, gv;
    double lat = -60.0, lon = -170.0;
    for (auto _ : state)
    {
        CMagneticDeclination::E0000(1, 12, 0.1, lat, lon, 2025.0, dec, dip, ti, gv);
        benchmark::DoNotOptimize(dec);
        lat += 0.37;
        lon += 0.71;
        if (lat > 60)
            lat -= 120;
        if (lon > 180)
            lon -= 360;
    }
}
BENCHMARK(BM_MagneticE0000NewSite);

// The same site again: the cached position and coefficients are reused.
void BM_MagneticE0000SameSite(benchmark::State& state)
{
    CMagneticDeclination model;
    double dec, dip, ti, gv;
    for (auto _ : state)
    {
        CMagneticDeclination::E0000(1, 12, 0.1, -33.87, 151.21, 2025.0, dec, dip, ti, gv);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(BM_MagneticE0000SameSite);
} // namespace
