// Record sets of many traits, as a page item that shows thousands of records keeps them:
// adding traits one by one (each refused when an equal one is held) and reading the set
// back from its stream, which every document load and undo snapshot does.

#include "TBRecordSet.h"

#include "base/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RecordSetBench {

constexpr ImplementationID kNoImpl{0};

// Keys and field values alike, in mixed case: equal traits differ in case only.
TBRecordSet MakeSet(int64_t traits)
{
    TBRecordSet set;
    for (int64_t i = 0; i < traits; ++i) {
        const std::string value = "Article-" + std::to_string(i);
        if (i % 2)
            set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(value.c_str())));
        else
            set.AddTrait(TBRecordTrait(TBRecordTrait::eFieldMatch, WideString("Group"), WideString(value.c_str())));
    }
    return set;
}

void BM_AddTraits(benchmark::State& state)
{
    for (auto _ : state) {
        TBRecordSet set = MakeSet(state.range(0));
        benchmark::DoNotOptimize(set.Length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddTraits)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadSetFromStream(benchmark::State& state)
{
    TBRecordSet written = MakeSet(state.range(0));
    MemoryStream out;
    written.ReadWrite(&out, kNoImpl);
    const std::vector<uint8> bytes = out.GetBytes();
    for (auto _ : state) {
        MemoryStream in(bytes);
        TBRecordSet read;
        read.ReadWrite(&in, kNoImpl);
        benchmark::DoNotOptimize(read.Length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSetFromStream)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace RecordSetBench
}  // namespace
