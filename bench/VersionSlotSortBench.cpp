// Slot lists of 1,000 and 10,000 frame-based slot names, one shuffled list per version for 20
// versions, each read into page and position and sorted, against std::sort of the same
// numbers as integer pairs in the same run.

#include "BenchHost.h"

#include "ITBVersionData.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionSlotSortBench {

constexpr int32 kVersions = 20;

BenchHost& Host()
{
    return ProgramHost("version-slot-sort");
}

// Slots on pages of eight positions, in a shuffled order of each version's own.
std::vector<std::vector<std::pair<int32, int32>>> ShuffledPairs(int32 slots)
{
    std::mt19937 random(17);
    std::vector<std::vector<std::pair<int32, int32>>> lists(kVersions);
    for (auto& list : lists) {
        for (int32 i = 0; i < slots; ++i) list.emplace_back(1 + i / 8, 1 + i % 8);
        std::shuffle(list.begin(), list.end(), random);
    }
    return lists;
}

void BM_SortSlotNames(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const int32 slots = static_cast<int32>(state.range(0));
    InterfacePtr<ITBVersionData> data(
        static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    if (!versions) return state.SkipWithError("no version data");
    versions->SetVersioningMethod(ITBVersionData::kFrameBased);
    versions->SetPageField(PMString("Page"));
    versions->SetPositionField(PMString("Position"));
    std::vector<K2Vector<PMString>> lists;
    for (const auto& pairs : ShuffledPairs(slots)) {
        K2Vector<PMString>& names = lists.emplace_back();
        for (const auto& [page, position] : pairs)
            names.push_back(PMString((std::to_string(page) + "::::" + std::to_string(position)).c_str(),
                                     PMString::kDontTranslateDuringCall));
    }
    std::vector<K2Vector<PMString>> work;
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh copies: names in the order they were made, as a refresh makes them.
        work.clear();
        work = lists;
        state.ResumeTiming();
        for (K2Vector<PMString>& names : work) versions->SortSlots(names);
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["ns_per_slot"] =
        benchmark::Counter(static_cast<double>(slots) * kVersions * 1e-9 * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SortIntegerPairs(benchmark::State& state)
{
    const int32 slots = static_cast<int32>(state.range(0));
    const auto lists = ShuffledPairs(slots);
    auto work = lists;
    for (auto _ : state) {
        state.PauseTiming();
        work = lists;
        state.ResumeTiming();
        for (auto& pairs : work) std::sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["ns_per_slot"] =
        benchmark::Counter(static_cast<double>(slots) * kVersions * 1e-9 * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SortSlotNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIntegerPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace VersionSlotSortBench
}  // namespace
