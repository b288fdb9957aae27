// Sorting an HTML table of products by name in the document language, then by price, and
// writing it as CSV; against std::sort of the same rows over precomputed ICU sort keys and
// one buffered write of the same bytes. 10,000 and 100,000 rows, so time per row shows.

#include "BenchHost.h"

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"

#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/sortkey.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace HTMLTableSortBench {

// A product's two cells as UTF-8 text. The price stays text because a table cell takes text; the
// sort baseline turns it into a number before its clock starts.
struct Row {
    std::string fName;
    std::string fPrice;
};

// The fixed seed gives the table sort and its baseline the same rows for the same count. Eight
// words with 5,000 numbers make at most 40,000 names, so 100,000 rows must repeat some and the
// price has to decide between them.
std::vector<Row> Rows(int64_t count)
{
    static const char* const words[] = {"Äpfel", "Birnen", "oak", "Oak", "lamp", "Zwiebel", "cushion", "Tray"};
    std::mt19937 random(7);
    std::vector<Row> rows;
    for (int64_t i = 0; i < count; ++i) {
        // A draw of 1234 becomes 12.34 and is written as "12.340000", since std::to_string prints
        // six decimals.
        rows.push_back({std::string(words[random() % 8]) + " " + std::to_string(random() % 5000),
                        std::to_string(random() % 10000 / 100.0)});
    }
    return rows;
}

BenchHost& Host()
{
    return ProgramHost("htmltablesort");
}

// Hands the caller one reference, taken by AddRef: the sort benchmark gives it back with Release,
// the export benchmark lets its smart pointer adopt it.
ITBHTMLTable* NewTable(const std::vector<Row>& rows)
{
    ITBHTMLTable* table = Utils<ITBClassFactory>()->NewHTMLTable();
    table->AddRef();
    for (size_t r = 0; r < rows.size(); ++r) {
        // GetCell takes the column first, then the row.
        table->GetCell(0, static_cast<int32>(r)).fText = PMString(rows[r].fName, PMString::kDontTranslateDuringCall);
        table->GetCell(1, static_cast<int32>(r)).fText = PMString(rows[r].fPrice, PMString::kDontTranslateDuringCall);
    }
    return table;
}

void BM_SortTable(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    const std::vector<Row> rows = Rows(state.range(0));
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    InterfacePtr<ILanguage> german(languages->QueryLanguageByName(PMString("German")));
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting reorders the table itself, so each iteration needs a new unsorted one; building
        // and releasing it happen while the clock is stopped.
        ITBHTMLTable* table = NewTable(rows);
        table->SetSortLanguage(german.get());
        state.ResumeTiming();
        table->SortRowsByColumns(0, -1, {0, 1}, {PMString("alphanumeric"), PMString("numeric")});
        state.PauseTiming();
        table->Release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortBaseline(benchmark::State& state)
{
    const std::vector<Row> rows = Rows(state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("de_DE"), status));
    struct Keyed {
        std::string fKey;
        double fPrice;
        size_t fIndex;
    };
    std::vector<Keyed> keyed;
    for (size_t i = 0; i < rows.size(); ++i) {
        icu::CollationKey key;
        collator->getCollationKey(icu::UnicodeString::fromUTF8(rows[i].fName), key, status);
        int32_t length = 0;
        const uint8_t* bytes = key.getByteArray(length);
        // The bytes belong to the key, which dies with this pass of the loop, so they are copied.
        // std::string compares chars as unsigned, which keeps the collation order for bytes above
        // 127.
        keyed.push_back({std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)),
                         std::stod(rows[i].fPrice), i});
    }
    for (auto _ : state) {
        // The copy restores the unsorted order for each iteration, and its cost is part of the
        // measured time.
        std::vector<Keyed> copy = keyed;
        std::sort(copy.begin(), copy.end(), [](const Keyed& a, const Keyed& b) {
            // Equal names fall back to the price as a number: 9.5 comes before 12.34, while as
            // text "12.340000" would come first.
            return a.fKey != b.fKey ? a.fKey < b.fKey : a.fPrice < b.fPrice;
        });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportCSV(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    // kFalse adopts the reference NewTable already took; adding another would keep the table alive
    // after the run.
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(Rows(state.range(0))), kFalse);
    const std::string path = (Host().Sandbox() / "t.csv").string();
    for (auto _ : state) {
        PMString error;
        if (!table->ExportToCSV(PMString(path, PMString::kDontTranslateDuringCall), error))
            return state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCSV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteBaseline(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    std::string bytes;
    // The text is put together before the clock starts, one line per row such as "oak
    // 17","12.340000" with its quotes and a CRLF.
    for (const Row& row : Rows(state.range(0))) bytes += "\"" + row.fName + "\",\"" + row.fPrice + "\"\r\n";
    const std::string path = (Host().Sandbox() / "b.csv").string();
    for (auto _ : state) {
        // The stream closes at the end of each iteration, so opening, truncating and flushing the
        // file are timed along with the write.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace HTMLTableSortBench
}  // namespace
