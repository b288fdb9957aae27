// Collapsing a populated table by its row options: a table of six columns with a delete
// option ("when cells are empty") on every row and width options on every column, every
// other row left empty. HandleCollapsing deletes the empty half (in one command), beside the
// bare host deleting the same rows by commands, one per row or one for them all; the same
// with the empty rows in runs of ten; and reading one option of every cell. Each run is
// undone while the clock is stopped, so every iteration meets the same table.

#include "ITBTableAttributeUtils.h"
#include "TBTableUtils.h"
#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <map>
#include <memory>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TableCollapseBench {

constexpr int32 kColumns = 6;

struct OptionTable {
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
};

// Whether row `row` is left empty: runs of `run` empty rows and `run` full ones, the first empty.
bool IsEmptyRow(int32 row, int32 run)
{
    return (row / run) % 2 == 0;
}

// `rows` rows; runs of `run` rows hold text in every cell or none.
std::unique_ptr<OptionTable> MakeTable(int32 rows, int32 run)
{
    auto made = std::make_unique<OptionTable>();
    made->fDocument = made->fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
    InterfacePtr<ITextModel> story(made->fBuilder.GetStory(0), IID_ITEXTMODEL);
    made->fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(story.get()), rows, kColumns),
                                             IID_ITABLEMODEL);
    ITableModel* table = made->fTable.get();
    if (!table) return nullptr;
    Utils<ITBTableAttributeUtils> utils;
    InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITextModelCmds> commands(cells, IID_ITEXTMODELCMDS);
    for (int32 row = rows - 1; row >= 0; --row) {
        if (IsEmptyRow(row, run)) continue;
        for (int32 col = kColumns - 1; col >= 0; --col) {
            int32 start = 0, length = 0;
            TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, col), start, length);
            InterfacePtr<ICommand> insert(commands->InsertCmd(start, boost::make_shared<WideString>(WideString(std::u16string(u"x")))));
            CmdUtils::ProcessCommand(insert);
        }
    }
    for (int32 row = 0; row < rows; ++row) utils->SetDeleteRowOption(table, row, TBTableRowOptions::kDeleteRowIfCellsEmpty);
    for (int32 col = 0; col < kColumns; ++col) {
        utils->SetWidthOption(table, col, TBTableColumnOptions::eColumnWidthFitToText);
        utils->SetMinWidthColumnOption(table, col, PMReal(20));
        utils->SetMaxWidthColumnOption(table, col, PMReal(80));
    }
    return made;
}

// One table per size for the whole program: building one takes far longer than a run. They
// go before the host does.
std::map<std::pair<int32, int32>, std::unique_ptr<OptionTable>>& OptionTables()
{
    static std::map<std::pair<int32, int32>, std::unique_ptr<OptionTable>> tables;
    return tables;
}

OptionTable* TableOf(int32 rows, int32 run = 1)
{
    auto& slot = OptionTables()[{rows, run}];
    if (!slot) slot = MakeTable(rows, run);
    return slot.get();
}

template <typename Run>
void Measure(benchmark::State& state, Run run, int32 runLength = 1)
{
    if (!ProgramHost("tablecollapse").Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int32 rows = static_cast<int32>(state.range(0));
    OptionTable* made = TableOf(rows, runLength);
    if (!made) {
        state.SkipWithError("the table was not made");
        return;
    }
    ITableModel* table = made->fTable.get();
    for (auto _ : state) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        run(table, rows);
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (table->GetTotalRows().count != rows / 2) state.SkipWithError("the empty rows did not all go");
        CmdUtils::Undo(made->fDocument.GetDataBase());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows / 2);
    state.SetComplexityN(rows);
}

void BM_HandleCollapsing(benchmark::State& state)
{
    Measure(state, [](ITableModel* table, int32) { Utils<ITBTableAttributeUtils>()->HandleCollapsing(table); });
}

void BM_HandleCollapsingRunsOfTen(benchmark::State& state)
{
    Measure(
        state, [](ITableModel* table, int32) { Utils<ITBTableAttributeUtils>()->HandleCollapsing(table); }, 10);
}

// The same rows deleted by the host's commands alone, last first, as the collapse does.
void BM_BareRowDeletes(benchmark::State& state)
{
    Measure(state, [](ITableModel* table, int32 rows) {
        const UIDRef ref = ::GetUIDRef(table);
        for (int32 row = rows - 1; row >= 0; --row) {
            if (!IsEmptyRow(row, 1)) continue;
            InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteRowsCmd(ref, row, 1));
            CmdUtils::ProcessCommand(remove);
        }
    });
}

// The same rows deleted by one host command naming every range.
void BM_OneCommandRowRangesDelete(benchmark::State& state)
{
    Measure(state, [](ITableModel* table, int32 rows) {
        std::vector<RowRange> going;
        for (int32 row = 0; row < rows; ++row)
            if (IsEmptyRow(row, 1)) going.emplace_back(row, 1);
        InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteRowsCmd(::GetUIDRef(table), going));
        CmdUtils::ProcessCommand(remove);
    });
}

// One cell option of every cell, each found on the cell's attribute character.
void BM_ReadOneOptionOfEveryCell(benchmark::State& state)
{
    if (!ProgramHost("tablecollapse").Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int32 rows = static_cast<int32>(state.range(0));
    OptionTable* made = TableOf(rows);
    if (!made) {
        state.SkipWithError("the table was not made");
        return;
    }
    Utils<ITBTableAttributeUtils> utils;
    for (auto _ : state) {
        int32 merging = 0;
        for (int32 row = 0; row < rows; ++row)
            for (int32 col = 0; col < kColumns; ++col)
                merging += utils->GetVertMergeOption(made->fTable.get(), GridAddress(row, col));
        benchmark::DoNotOptimize(merging);
    }
    state.SetItemsProcessed(state.iterations() * rows * kColumns);
    state.SetComplexityN(rows);
}

BENCHMARK(BM_HandleCollapsing)->Arg(100)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HandleCollapsingRunsOfTen)->Arg(100)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BareRowDeletes)->Arg(100)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OneCommandRowRangesDelete)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadOneOptionOfEveryCell)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

const ProgramHostRelease kKept{"tablecollapse", [] { OptionTables().clear(); }};

}  // namespace TableCollapseBench
}  // namespace
