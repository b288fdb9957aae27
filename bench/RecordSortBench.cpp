// Sorting a 100,000-record list by a text field and by a numeric field, as the data source
// views do when the user sorts a column.

#include "ITBField.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRecordList.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RecordSortBench {

constexpr int32 kRecords = 100'000;
constexpr int16 kNameField = 1;
constexpr int16 kPriceField = 2;

// Keys, names and prices in random order; the price's number is built, as after loading.
void Fill(ITBRecordList& list)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_real_distribution<double> price(0.0, 10'000.0);
    list.Reserve(kRecords);
    for (int32 i = 0; i < kRecords; ++i) {
        auto* record = new TBRecord;
        std::string name;
        for (int c = 0; c < 12; ++c) name.push_back(static_cast<char>(letter(random)));
        const double value = price(random);
        PMString key;
        key.AppendNumber(i);
        record->SetUniqueIdentifier(key);
        record->AddField(new TBField("SKU", key));
        record->AddField(new TBField("Name", PMString(name)));
        auto* priceField = new TBField("Price", PMString(std::to_string(value)));
        priceField->SetFormattedRealContent(PMReal(value));
        priceField->SetFormattedContentValid();
        record->AddField(priceField);
        list.Append(record);
    }
}

bool ByName(void const* a, void const* b)
{
    return static_cast<const ITBRecord*>(a)->GetFieldAt(kNameField)->GetContent() <
           static_cast<const ITBRecord*>(b)->GetFieldAt(kNameField)->GetContent();
}

bool ByPrice(void const* a, void const* b)
{
    return static_cast<const ITBRecord*>(a)->GetFieldAt(kPriceField)->GetContentAsReal() <
           static_cast<const ITBRecord*>(b)->GetFieldAt(kPriceField)->GetContentAsReal();
}

void SortBench(benchmark::State& state, TBRefCountedList<ITBRecord>::CompareProc compare)
{
    TBRecordList original(nullptr);
    Fill(original);
    TBRecordList sorted(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sorted.Copy(original.GetList());
        state.ResumeTiming();
        sorted.Sort(compare);
        benchmark::DoNotOptimize(sorted.GetAt(0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

void BM_SortRecordsByText(benchmark::State& state)
{
    SortBench(state, ByName);
}
BENCHMARK(BM_SortRecordsByText)->Unit(benchmark::kMillisecond);

void BM_SortRecordsByNumber(benchmark::State& state)
{
    SortBench(state, ByPrice);
}
BENCHMARK(BM_SortRecordsByNumber)->Unit(benchmark::kMillisecond);

}  // namespace RecordSortBench
}  // namespace
