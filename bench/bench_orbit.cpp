// One day of propagation at the plotted track's 0.1-minute step (14,400
// points): the run alone for a near-earth and a deep-space set, the first
// run of a fresh process, and the whole plotted track.
#include "AzElTrack.h"
#include "BenchChild.h"
#include "Norad.h"
#include "SatOrbit.h"
#include "TLEData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
TLEData Set(const char* name, const char* line1, const char* line2)
{
    TLEData set;
    set.name = name;
    set.line1 = line1;
    set.line2 = line2;
    return set;
}

TLEData NearEarthSet()
{
    return Set("SGP4 TEST",
               "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87",
               "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058");
}

TLEData DeepSpaceSet()
{
    return Set("SDP4 TEST",
               "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13",
               "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13");
}

TLEData ResonantSet()
{
    return Set("MOLNIYA 3-8",
               "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
               "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656");
}

void BM_CalcOrbitDay(benchmark::State& state, TLEData set)
{
    Norad norad;
    if (!norad.SetTLE(set))
    {
        state.SkipWithError("element set rejected");
        return;
    }
    // Repeated runs of one object, which keeps its memory between runs.
    SatOrbit run;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(run.CalcOrbit(norad, 0, 1440, 0.1));
        benchmark::DoNotOptimize(run.x.data());
    }
    state.SetItemsProcessed(state.iterations() * 14400);
}

// The first run of a process that has done nothing else: the time of
// CalcOrbit alone, the set already parsed.
long long OneDayInThisProcess(const TLEData& set)
{
    Norad norad;
    if (!norad.SetTLE(set))
        return -1;
    SatOrbit run;
    bool ok = false;
    const long long ns = benchchild::Time([&] { ok = run.CalcOrbit(norad, 0, 1440, 0.1); });
    return (ok && run.count == 14400) ? ns : -1;
}
const bool registeredNear =
    benchchild::Register("orbit-day-near-earth", [] { return OneDayInThisProcess(NearEarthSet()); });
const bool registeredDeep =
    benchchild::Register("orbit-day-deep-space", [] { return OneDayInThisProcess(DeepSpaceSet()); });

void BM_CalcOrbitDayFreshProcess(benchmark::State& state, const char* task)
{
    benchchild::MeasureInFreshProcesses(state, task);
    state.SetItemsProcessed(state.iterations() * 14400);
}

// The same day with the sgp4 package of the system's Python, an
// independent implementation of the revised model (tools/sgp4-reference.py):
// the run alone, in a fresh process.
void BM_ReferenceSgp4Day(benchmark::State& state, const char* set)
{
    benchchild::MeasureReportedTimes(state, std::string("/usr/bin/python3 '") + ZENVORA_SOURCE_DIR +
                                                "/tools/sgp4-reference.py' " + set);
    state.SetItemsProcessed(state.iterations() * 14400);
}

void BM_AzElTrackDay(benchmark::State& state, TLEData set)
{
    Norad norad;
    if (!norad.SetTLE(set))
    {
        state.SkipWithError("element set rejected");
        return;
    }
    AzElTrack track;
    for (auto _ : state)
    {
        track.Calculate(norad, -31.0, 136.0, 0.1, 0, 1440, 0.1);
        benchmark::DoNotOptimize(track.points.data());
    }
    state.SetItemsProcessed(state.iterations() * 14400);
}
} // namespace

BENCHMARK_CAPTURE(BM_CalcOrbitDay, near_earth, NearEarthSet())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcOrbitDay, deep_space, DeepSpaceSet())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcOrbitDay, deep_space_resonant, ResonantSet())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcOrbitDayFreshProcess, near_earth, "orbit-day-near-earth")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcOrbitDayFreshProcess, deep_space, "orbit-day-deep-space")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceSgp4Day, near_earth, "near-earth")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceSgp4Day, deep_space, "deep-space")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AzElTrackDay, near_earth, NearEarthSet())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AzElTrackDay, deep_space, DeepSpaceSet())->Unit(benchmark::kMillisecond);
