// Building the table of a tabular field from delimited text: 10,000 rows of 10 columns,
// split, ingested and given their cell IDs and commands. Runs in a headless host, since
// tables are made through the class factory.

#include "TBTabularData.h"

#include "base/WideString.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

std::u16string Content()
{
    std::u16string text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c > 0) text += u',';
            const std::string cell = "r" + std::to_string(r) + "c" + std::to_string(c);
            text.append(cell.begin(), cell.end());
        }
        text += u'\n';
    }
    return text;
}

void BM_DelimitedTable(benchmark::State& state)
{
    const std::filesystem::path sandbox = std::filesystem::temp_directory_path() / "tz-bench-tabular";
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(sandbox);
    auto host = std::make_unique<HeadlessHost>(HeadlessHostOptions{sandbox, {}, {GetPlugIn()}});
    if (host->Start() != kSuccess) {
        state.SkipWithError("the host did not start");
        return;
    }
    const WideString content(Content());
    for (auto _ : state) {
        auto* table = new TBTabularData;
        table->AddRef();
        PMString error;
        table->Initialize_Delimited(nullptr, nullptr, nullptr, nullptr, WideString(std::u16string(u"\n")), WideString(std::u16string(u",")),
                                    content, 0, error);
        benchmark::DoNotOptimize(table->RowCount());
        table->Release();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    host.reset();
    std::filesystem::remove_all(sandbox);
}

}  // namespace

BENCHMARK(BM_DelimitedTable)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
