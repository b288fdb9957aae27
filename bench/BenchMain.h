#pragma once
// The main of a benchmark program that keeps a host between benchmarks: runs what was asked
// for, then `end` (the kept host quits while the host's own singletons still live).

#include <benchmark/benchmark.h>

template <class End>
int RunBenchmarksThen(int argc, char** argv, End end)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    end();
    benchmark::Shutdown();
    return 0;
}
