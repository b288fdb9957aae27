// A first load's texts going into a value store's columns, apart from the reading of the file:
// the product file's cells, split beforehand, added in runs of 512 rows as a load adds them,
// on the column workers (up to four threads beside the caller's) or on one thread. CPU time is
// the texts' adding with the looking for repeated ones; "arena_MB" the room their chunks took;
// "user_ms" and "sys_ms" a fill's process CPU apart, the system's being mostly the chunks'
// fresh pages zeroed as they are first written.

#include "ProductFile.h"
#include "TBColumnWorkers.h"
#include "TBValueStore.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace StoreFillBench {

constexpr size_t kColumns = 10;
constexpr uint32 kRun = 512;

// The file's rows split into cells (a quoted cell's doubled quotes made one), a run's cells a
// column at a time as a load hands them on.
struct SplitFile {
    std::string fBytes;
    std::vector<std::vector<std::string_view>> fRuns;
    std::vector<uint32> fRunRows;
};

double Milliseconds(const timeval& from, const timeval& to)
{
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 + static_cast<double>(to.tv_usec - from.tv_usec) / 1e3;
}

SplitFile Split(const std::string& file)
{
    SplitFile split;
    split.fBytes.reserve(file.size());
    std::vector<std::pair<size_t, size_t>> cells;  // offsets in fBytes
    size_t at = file.find('\n') + 1;               // the header
    while (at < file.size()) {
        for (size_t c = 0; c < kColumns; ++c) {
            const size_t start = split.fBytes.size();
            if (file[at] == '"') {
                for (++at; at < file.size(); ++at) {
                    if (file[at] == '"' && at + 1 < file.size() && file[at + 1] == '"') {
                        split.fBytes += '"';
                        ++at;
                    } else if (file[at] == '"') {
                        ++at;
                        break;
                    } else {
                        split.fBytes += file[at];
                    }
                }
            }
            while (at < file.size() && file[at] != ',' && file[at] != '\r' && file[at] != '\n')
                split.fBytes += file[at++];
            cells.emplace_back(start, split.fBytes.size() - start);
            ++at;  // the comma, or the line's \r
        }
        if (at < file.size() && file[at] == '\n') ++at;
    }
    const size_t rows = cells.size() / kColumns;
    for (size_t first = 0; first < rows; first += kRun) {
        const auto count = static_cast<uint32>(std::min<size_t>(kRun, rows - first));
        std::vector<std::string_view> run(kColumns * count);
        for (size_t c = 0; c < kColumns; ++c)
            for (uint32 r = 0; r < count; ++r) {
                const auto& [offset, length] = cells[(first + r) * kColumns + c];
                run[c * count + r] = std::string_view(split.fBytes).substr(offset, length);
            }
        split.fRuns.push_back(std::move(run));
        split.fRunRows.push_back(count);
    }
    return split;
}

const SplitFile& SplitProducts(int64_t records, ProductShape shape)
{
    static std::unique_ptr<SplitFile> held;
    static int64_t heldRecords = 0;
    static ProductShape heldShape = ProductShape::kRepeating;
    if (!held || heldRecords != records || heldShape != shape) {
        held.reset();
        held = std::make_unique<SplitFile>(Split(ReadProductFile(GeneratedProductFile(records, shape))));
        heldRecords = records;
        heldShape = shape;
    }
    return *held;
}

void BM_StoreFillProductTexts(benchmark::State& state)
{
    const auto shape = state.range(1) ? ProductShape::kDistinct : ProductShape::kRepeating;
    const SplitFile& file = SplitProducts(state.range(0), shape);
    std::unique_ptr<TBColumnWorkers> workers;
    if (state.range(2))
        workers = std::make_unique<TBColumnWorkers>(TBColumnWorkers::Beside(TBColumnWorkers::kMostBeside));
    size_t arena = 0;
    double user = 0;
    double system = 0;
    for (auto _ : state) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        auto* store = new TBValueStore(static_cast<int32>(kColumns));
        store->AddRef();
        for (size_t r = 0; r < file.fRuns.size(); ++r)
            store->AddRowsFromUTF8(file.fRuns[r].data(), kColumns, file.fRunRows[r], workers.get());
        store->ForgetRepeats();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        user += Milliseconds(before.ru_utime, after.ru_utime);
        system += Milliseconds(before.ru_stime, after.ru_stime);
        state.PauseTiming();
        arena = 0;
        for (size_t c = 0; c < kColumns; ++c) arena += store->Texts(static_cast<int32>(c)).CapacityBytes();
        store->Release();
        state.ResumeTiming();
    }
    state.counters["user_ms"] = user / static_cast<double>(state.iterations());
    state.counters["sys_ms"] = system / static_cast<double>(state.iterations());
    state.counters["arena_MB"] = static_cast<double>(arena) / (1 << 20);
    state.SetLabel(ProductShapeName(shape));
}
BENCHMARK(BM_StoreFillProductTexts)
    ->ArgNames({"records", "distinct", "threads"})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({100000, 1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace StoreFillBench
}  // namespace
