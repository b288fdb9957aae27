// Building the table of a tabular field from delimited text: 10,000 rows of 10 columns,
// split, ingested and given their cell IDs and commands; and populating a host table of
// 1,000 body rows from such a table, every cell's content between field markers. Runs in a
// headless host, since tables and documents are made through the host's commands.

#include "ITBProject.h"
#include "TBDelimitedTableSplitter.h"
#include "TBField.h"
#include "../tests/model/project/TBTestProjects.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTabularData.h"

#include "commands/CmdUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include "base/WideString.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TabularDataBench {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

std::u16string Content(int rows = kRows)
{
    std::u16string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c > 0) text += u',';
            const std::string cell = "r" + std::to_string(r) + "c" + std::to_string(c);
            text.append(cell.begin(), cell.end());
        }
        text += u'\n';
    }
    return text;
}

// A started host in a sandbox of its own, removed again when the benchmark ends.
void BM_DelimitedTable(benchmark::State& state)
{
    BenchHost host("tz-bench-tabular");
    if (!host.Started()) {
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
}

// A header row and `state.range(0)` body rows of 10 columns into a table of one header and
// one body row, in one command sequence; the document is built anew outside the timing.
void BM_PopulateTable(benchmark::State& state)
{
    BenchHost host("tz-bench-tabular-populate");
    if (!host.Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int bodyRows = static_cast<int>(state.range(0));
    InterfacePtr<ITBProject> project(OpenTestProject("Bench"), IID_ITBPROJECT);
    auto* record = new TBRecord(PMString("P1"));
    auto* field = new TBField(PMString("Sizes"), PMString(""));
    record->AddField(field);
    dynamic_cast<TBProject*>(project.get())->AddRecord(record);
    auto* data = new TBTabularData;
    data->AddRef();
    PMString error;
    data->Initialize_Delimited(nullptr, project.get(), record, field, WideString(std::u16string(u"\n")),
                               WideString(std::u16string(u",")), WideString(Content(bodyRows + 1)), 0, error);
    for (int32 c = 0; c < data->ColCount(); ++c) data->GetCell(0, c)->AddState(ITBTabularData::kCellHeader);
    for (auto _ : state) {
        state.PauseTiming();
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        const UIDRef tableRef = TableUtils::CreateTable(::GetUIDRef(story.get()), 2, kColumns);
        InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
        state.ResumeTiming();
        int32 populated = 0;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        const int32 result = data->PopulateTable(table.get(), nullptr, 1, populated);
        CmdUtils::EndCommandSequence(sequence);
        if (result != 0 || populated != (bodyRows + 1) * kColumns) {
            state.SkipWithError("the table was not populated");
            break;
        }
    }
    data->Release();
    state.SetItemsProcessed(state.iterations() * bodyRows);
    state.SetComplexityN(state.range(0));
}

// Splitting `state.range(0)` lines of a single column (the column separator never occurs)
// and of ten columns: the time per row should be the same at 1x and 10x for both.
void BM_SplitRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool singleColumn = state.range(1) == 1;
    std::u16string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < (singleColumn ? 1 : kColumns); ++c) {
            if (c > 0) text += u',';
            const std::string cell = "r" + std::to_string(r) + "c" + std::to_string(c);
            text.append(cell.begin(), cell.end());
        }
        text += u'\n';
    }
    const TBDelimitedTableSplitter splitter(u"\n", u",");
    for (auto _ : state) {
        size_t cells = 0;
        splitter.Split(text, [&](const TBDelimitedTableSplitter::Row& row) { cells += row.size(); });
        benchmark::DoNotOptimize(cells);
    }
    state.counters["per row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SplitRows)
    ->ArgsProduct({{4000, 40000}, {1, 0}})
    ->ArgNames({"rows", "single"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelimitedTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulateTable)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace TabularDataBench
}  // namespace
