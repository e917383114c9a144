// Writing the pointing-angle table of one day at one-minute steps (1,440
// rows) as CSV, HTML and PDF.
#include "../tests/ReportTestTools.h"
#include "LEOAzElLabels.h"
#include "Norad.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>

namespace
{
// Times three report writers on the same table. The first DayTable call calculates it and later
// calls return that object, so the calculation stays out of the timed loops. WriteReport then
// saves to one path in each iteration, and a save that returns false marks the run as an error.
const LEOAzElLabels& DayTable()
{
    static const LEOAzElLabels table = [] {
        Norad norad;
        norad.SetTLE(reporttest::GeoSet());
        LEOAzElLabels t;
        t.Calculate(norad, -33.86, -174.6, 0.058, 0, 1440, 1);
        return t;
    }();
    return table;
}

template <bool (LEOAzElLabels::*Save)(const wxString&, double, double, double, const wxString&)>
void WriteReport(benchmark::State& state, const char* extension)
{
    // Save points to a non-const member function, which cannot be called on the const table
    // DayTable returns, hence this copy, made before timing starts.
    LEOAzElLabels table = DayTable();
    const wxString path = testenv::MakeTempDir() + "/day." + extension;
    for (auto _ : state)
    {
        const bool written = (table.*Save)(path, -33.86, -174.6, 0.058, "Sydney");
        benchmark::DoNotOptimize(written);
        if (!written)
            state.SkipWithError("report not written");
    }
    state.counters["rows"] = static_cast<double>(table.rows.size());
}

void BM_WriteCSV(benchmark::State& state)
{
    WriteReport<&LEOAzElLabels::SaveCSVFile>(state, "csv");
}

void BM_WriteHTML(benchmark::State& state)
{
    WriteReport<&LEOAzElLabels::SaveHTMLFile>(state, "htm");
}

void BM_WritePDF(benchmark::State& state)
{
    WriteReport<&LEOAzElLabels::SavePDFFile>(state, "pdf");
}
} // namespace

BENCHMARK(BM_WriteCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePDF)->Unit(benchmark::kMillisecond);
