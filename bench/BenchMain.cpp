// Benchmark main: starts the toolkit (drawing benchmarks need it), then runs
// the registered benchmarks. Started with "--bench-child <task>" it runs
// that one task instead (see BenchChild.h).
#include "BenchChild.h"
#include "TestApp.h"
#include "TestEnv.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    int childExit = 0;
    if (benchchild::RunIfChild(argc, argv, childExit))
        return childExit;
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
