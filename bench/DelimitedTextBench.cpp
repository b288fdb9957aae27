// Reading a delimited product file of N records (ProductFile.h) alone. Each case reports
// records/s and the process's peak memory (VmHWM), so run one case per process
// (--benchmark_filter) for a figure of that case alone.

#include "ProductFile.h"
#include "TBDelimitedText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseProductFile(benchmark::State& state)
{
    const std::string bytes = ReadProductFile(GeneratedProductFile(state.range(0)));
    for (auto _ : state) {
        TBDelimitedText::Table table;
        TBDelimitedText::Error error;
        if (!TBDelimitedText::Read(bytes, TBDelimitedText::kAuto, table, error)) state.SkipWithError(error.fWhat.c_str());
        benchmark::DoNotOptimize(table.Rows());
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_ParseProductFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
