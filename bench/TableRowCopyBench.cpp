// Growing a template table by copies of its rows: a five-column table whose cells hold text and
// carry column and row options (two body rows) grows to 200, 1,000 and 2,000 body rows by
// copies of its body rows in turn, the table observer attached; beside it the bare host
// inserting the rows and copying the cells with its own commands. Each run is undone while the
// clock is stopped, so every iteration meets the same table.

#include "ITBTableAttributeUtils.h"
#include "TBHostTableRow.h"
#include "TBID.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTableUtils.h"
#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <memory>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TableRowCopyBench {

constexpr int32 kColumns = 5;
constexpr int32 kTemplateBody = 2;

struct TemplateTable {
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
};

std::unique_ptr<TemplateTable> MakeTable()
{
    auto made = std::make_unique<TemplateTable>();
    made->fDocument = made->fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
    InterfacePtr<ITextModel> story(made->fBuilder.GetStory(0), IID_ITEXTMODEL);
    made->fTable = InterfacePtr<ITableModel>(
        TableUtils::CreateTable(::GetUIDRef(story.get()), 1 + kTemplateBody, kColumns), IID_ITABLEMODEL);
    ITableModel* table = made->fTable.get();
    if (!table) return nullptr;
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table), 1, 0));
    CmdUtils::ProcessCommand(header);
    InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITextModelCmds> commands(cells, IID_ITEXTMODELCMDS);
    for (int32 row = kTemplateBody; row >= 0; --row)
        for (int32 col = kColumns - 1; col >= 0; --col) {
            int32 start = 0, length = 0;
            TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, col), start, length);
            InterfacePtr<ICommand> insert(
                commands->InsertCmd(start, boost::make_shared<WideString>(WideString(std::u16string(u"cell text")))));
            CmdUtils::ProcessCommand(insert);
        }
    Utils<ITBTableAttributeUtils> utils;
    for (int32 row = 1; row <= kTemplateBody; ++row) utils->SetGroupName(table, row, PMString("sizes"));
    for (int32 col = 0; col < kColumns; ++col)
        utils->SetWidthOption(table, col, TBTableColumnOptions::eColumnWidthFitToText);
    // The observer of a table the user edits.
    InterfacePtr<IObserver> observer(table, IID_ITBTABLEMODELOBSERVER);
    if (observer) observer->AutoAttach();
    return made;
}

// One table for the whole program: building it takes longer than a run. It goes before the
// host does.
std::unique_ptr<TemplateTable>& TableSlot()
{
    static std::unique_ptr<TemplateTable> table;
    return table;
}

TemplateTable* Table()
{
    if (!TableSlot()) TableSlot() = MakeTable();
    return TableSlot().get();
}

template <typename Grow>
void Measure(benchmark::State& state, Grow grow)
{
    if (!ProgramHost("tablerowcopy").Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int32 body = static_cast<int32>(state.range(0));
    TemplateTable* made = Table();
    if (!made) {
        state.SkipWithError("the table was not made");
        return;
    }
    ITableModel* table = made->fTable.get();
    for (auto _ : state) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // Copies of the template's body rows in turn, each after the last body row.
        for (int32 rows = kTemplateBody; rows < body; ++rows) grow(table, 1 + (rows - kTemplateBody) % kTemplateBody, rows);
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (table->GetBodyRows().count != body) state.SkipWithError("the table did not grow");
        CmdUtils::Undo(made->fDocument.GetDataBase());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (body - kTemplateBody));
    state.SetComplexityN(body);
}

void BM_InsertCopyOfRow(benchmark::State& state)
{
    Measure(state, [](ITableModel* table, int32 source, int32 last) {
        TBHostTableRow row(table, source);
        row.SetNumberOfRows(1);
        row.InsertCopyOfRow(table, last, 15, 0);
    });
}

// The host's insert-rows and copy-cells commands alone, without the observer's work.
void BM_BareInsertAndCopyCells(benchmark::State& state)
{
    Measure(state, [](ITableModel* table, int32 source, int32 last) {
        TBTableModelObserverEnabler observerOff(kFalse);
        const UIDRef ref = ::GetUIDRef(table);
        InterfacePtr<ICommand> insert(TableCommandUtils::CreateInsertRowsCmd(ref, last, 1, Tables::eAfter));
        CmdUtils::ProcessCommand(insert);
        InterfacePtr<ICommand> copy(CellContentUtils::CreateCopyCellsCmd(ref, GridArea(source, 0, source + 1, kColumns),
                                                                         ref, GridAddress(last + 1, 0)));
        CmdUtils::ProcessCommand(copy);
    });
}

BENCHMARK(BM_InsertCopyOfRow)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BareInsertAndCopyCells)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

const ProgramHostRelease kKept{"tablerowcopy", [] { TableSlot().reset(); }};

}  // namespace TableRowCopyBench
}  // namespace
