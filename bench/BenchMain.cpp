// Benchmark main: starts the toolkit (drawing benchmarks need it), then runs
// the registered benchmarks.
#include "TestApp.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    testenv::SetUpProcess();
    if (!StartTestToolkit(argc, argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testenv::TearDownProcess();
    StopTestToolkit();
    return 0;
}
