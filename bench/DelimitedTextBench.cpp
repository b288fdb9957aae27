// Reading a delimited product file of N records (ProductFile.h) alone. Each case reports
// records/s and the process's peak memory (VmHWM), so run one case per process
// (--benchmark_filter) for a figure of that case alone. Where libcsv is installed, the same
// file is also read with it into the same shape (one text buffer and cell ends), for comparison.

#include "ProductFile.h"
#include "TBDelimitedText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#ifdef TZ_HAVE_LIBCSV
#include <csv.h>
#endif

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DelimitedTextBench {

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

#ifdef TZ_HAVE_LIBCSV
struct CsvTable {
    std::string fText;
    std::vector<size_t> fCellEnds;
    std::vector<size_t> fRowEnds;
};

void BM_ParseProductFileWithLibcsv(benchmark::State& state)
{
    const std::string bytes = ReadProductFile(GeneratedProductFile(state.range(0)));
    const auto onCell = [](void* cell, size_t length, void* data) {
        auto* table = static_cast<CsvTable*>(data);
        table->fText.append(static_cast<const char*>(cell), length);
        table->fCellEnds.push_back(table->fText.size());
    };
    const auto onRow = [](int, void* data) {
        auto* table = static_cast<CsvTable*>(data);
        table->fRowEnds.push_back(table->fCellEnds.size());
    };
    for (auto _ : state) {
        csv_parser parser;
        if (csv_init(&parser, CSV_STRICT) != 0) state.SkipWithError("csv_init failed");
        CsvTable table;
        table.fText.reserve(bytes.size());
        if (csv_parse(&parser, bytes.data(), bytes.size(), onCell, onRow, &table) != bytes.size() ||
            csv_fini(&parser, onCell, onRow, &table) != 0)
            state.SkipWithError(csv_strerror(csv_error(&parser)));
        csv_free(&parser);
        benchmark::DoNotOptimize(table.fRowEnds.size());
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_ParseProductFileWithLibcsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace DelimitedTextBench
}  // namespace
