// The characters of a loaded data source's raw and formatted contents counted over 10,000 and
// 100,000 records of eight fields, each record a row of a value store as a load leaves it, half
// of the cells formatted to a text of their own. Each iteration counts records that hold only
// their cells (made again, untimed, before it): the count must read the cells where they lie,
// and "objects" reports how many field objects it made (none). Time per record should stay flat.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include "objectmodel/InterfacePtr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ProjectContentCountBench {

constexpr int32 kColumns = 8;

// The project's records as rows of one fresh store; the list held before is let go. `units`:
// the raw and formatted characters they hold.
void FillRecords(ITBRecordList* records, int32 count, int64_t& units)
{
    records->EmptyList();
    records->Reserve(count);
    auto* store = new TBValueStore(kColumns);
    store->AddRef();
    store->ReserveRows(static_cast<uint32>(count));
    units = 0;
    std::vector<std::string> cells(kColumns);
    std::vector<std::string_view> views(kColumns);
    for (int32 r = 0; r < count; ++r) {
        for (int32 c = 0; c < kColumns; ++c) {
            cells[c] = "Item " + std::to_string(r) + " / " + std::to_string(c);
            views[c] = cells[c];
            // Raw, and formatted: itself in odd columns, "formatted" in the others.
            units += static_cast<int64_t>(cells[c].size()) + (c % 2 ? static_cast<int64_t>(cells[c].size()) : 9);
        }
        const uint32 row = store->AddRowFromUTF8(views);
        for (int32 c = 0; c < kColumns; c += 2) {
            store->SetFormattedText(row, c, u"formatted");
            store->SetFlags(row, c, ITBField::kFormattedValid);
        }
        records->Append(new TBRecord(store, row));  // the list's reference is the only one
    }
    store->Release();
}

int64_t ObjectsMade(const ITBRecordList* records)
{
    int64_t made = 0;
    for (const ITBRecord* record : *records) {
        const TBRecord* plain = TBRecord::PlainOf(record);
        for (int32 c = 0; plain && c < kColumns; ++c) made += plain->GetFieldObject(c) ? 1 : 0;
    }
    return made;
}

void BM_ContentCounts(benchmark::State& state)
{
    const int32 count = static_cast<int32>(state.range(0));
    ProgramHost("tz-bench-projectcontentcount");
    InterfacePtr<ITBProject> project(
        OpenTestProject(PMString(("Counts" + std::to_string(count)).c_str(), PMString::kDontTranslateDuringCall)),
        IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!project || !records) return state.SkipWithError("no project");
    int64_t made = 0;
    int64_t counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t units = 0;
        FillRecords(records.get(), count, units);
        state.ResumeTiming();
        counted = project->GetUnformattedContentCount() + project->GetFormattedContentCount();
        benchmark::DoNotOptimize(counted);
        state.PauseTiming();
        made += ObjectsMade(records.get());
        if (counted != units) state.SkipWithError("the counts are not the characters the records hold");
        state.ResumeTiming();
    }
    records->EmptyList();
    state.counters["objects"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["ns/record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContentCounts)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace ProjectContentCountBench
}  // namespace
