// Reading a delimited product file of N records (ProductFile.h) alone. Each case reports
// records/s and the process's peak memory (VmHWM), so run one case per process
// (--benchmark_filter) for a figure of that case alone. Where libcsv is installed, the same
// file is also read with it into the same shape (one text buffer and cell ends), for comparison.

#include "ProductFile.h"
#include "TBDelimitedRowsAhead.h"
#include "TBDelimitedText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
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

// The distinct product file read ahead of a sink of runs that takes the cells a column at a
// time, as a first load does, its rows hashed as they are read: on one reading thread (the
// second argument 1) or split in blocks on that many, wall time, with the CPU time of all the
// process's threads beside it (the reading's threads are its cost).
void BM_ReadRowsAheadProductFile(benchmark::State& state)
{
    const std::string bytes = ReadProductFile(GeneratedProductFile(state.range(0), ProductShape::kDistinct));
    TBDelimitedText::ByteSource source;
    size_t offset = 0;
    source.fRead = [&](char* into, size_t room) {
        const size_t count = std::min(room, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, count, into);
        offset += count;
        return count;
    };
    source.fReadAt = [&bytes](uint64_t at, char* into, size_t room) {
        if (at >= bytes.size()) return size_t{0};
        const size_t count = std::min(room, bytes.size() - static_cast<size_t>(at));
        std::copy_n(bytes.data() + at, count, into);
        return count;
    };
    source.fSize = bytes.size();
    size_t rows = 0;
    size_t cellBytes = 0;
    TBDelimitedText::RowSink sink;
    sink.fHeader = [](const std::vector<std::string>&) {};
    sink.fCellsOfRow = [](const std::vector<std::string_view>&, std::string_view, char) {};
    sink.fRowHash = [](std::string_view row, char delimiter) {
        uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<uint8_t>(delimiter);
        for (const char c : row) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
        return hash;
    };
    sink.fRowRun = [&](const TBDelimitedText::RowRun& run) {
        rows += run.fCount;
        if (run.fColumnCells) cellBytes += run.fColumnCells[0].size();
    };
    TBDelimitedText::Splitting splitting;
    splitting.fThreads = static_cast<size_t>(state.range(1));
    for (auto _ : state) {
        offset = 0;
        rows = 0;
        TBDelimitedText::Error error;
        if (!TBDelimitedText::ReadRowsAhead(source, TBDelimitedText::kAuto, sink, error, TBDelimitedText::kPartBytes,
                                            TBDelimitedText::kBatchBytes, splitting))
            state.SkipWithError(error.fWhat.c_str());
        benchmark::DoNotOptimize(cellBytes);
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_ReadRowsAheadProductFile)
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 4})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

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
