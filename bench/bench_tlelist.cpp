// Loading an element-set file of 10,000 sets (written once by the benchmark).
#include "TLEList.h"

#include "TestEnv.h"

#include <benchmark/benchmark.h>
#include <wx/string.h>

#include <string>

namespace
{
// Times loading one element-set file that is written on the first call and reused through a static
// path, so generating it stays outside the timed loop.
const wxString& TenThousandSetsFile()
{
    static const wxString path = [] {
        const std::string l1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\r\n";
        const std::string l2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n";
        std::string text;
        // 7919 shares no factor with 10000, so each number from 0 to 9999 occurs once: i = 1 gives
        // 7919, i = 2 gives 5838.
        for (int i = 0; i < 10000; ++i)
        {
            // Names in scrambled order, so that the load also sorts.
            text += "SAT " + std::to_string((i * 7919) % 10000) + "\r\n" + l1 + l2;
        }
        const wxString file = testenv::MakeTempDir("bench") + "/sets.tle";
        testenv::WriteBytes(file, text);
        return file;
    }();
    return path;
}
} // namespace

static void BM_TLEListLoad10000(benchmark::State& state)
{
    const wxString& path = TenThousandSetsFile();
    for (auto _ : state)
    {
        // A new list per iteration starts without earlier sets; its construction and destruction
        // are timed too.
        TLEList list;
        const bool loaded = list.LoadFile(path);
        benchmark::DoNotOptimize(loaded);
        if (list.size() != 10000)
            state.SkipWithError("not all sets were read");
    }
}
BENCHMARK(BM_TLEListLoad10000)->Unit(benchmark::kMillisecond);
