// Matrix template tables: a table whose label crosses the values of a row field with those
// of a column field is filled by the product template from one record per cell, 250 records
// as 25 x 10 up to 10,000 as 200 x 50 and 100 x 100; beside it the bare host copying the same columns and rows
// with its own commands and inserting the same texts into their cells. The time per cell is
// the figure to compare, and should stay flat from 250 to 10,000. Each run builds its own
// document while the clock is stopped. Runs in a headless host with the pagination module's
// stand-in, so that the template frame has its pagination attributes as in a real run.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "BenchTemplateTables.h"
#include "PaginationModuleStandIn.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace MatrixTableBench {

const char* const kFields[] = {"Row", "Column", "Price"};

// One record per cell of a `rows` x `columns` grid (in row order), and a template frame holding
// a matrix table: a header row of the column's name and a body row of the row's name and the
// cell's price, the first column a header column.
class MatrixFixture {
public:
    MatrixFixture(int rows, int columns) : fRows(rows), fColumns(columns)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Cells")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : kFields) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        fTop = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        fTop->AddRef();
        for (int i = 0; i < rows * columns; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            const std::string values[] = {"Row " + std::to_string(i / columns), "Column " + std::to_string(i % columns),
                                          std::to_string(10 + i % 90) + ".00"};
            for (size_t f = 0; f < std::size(kFields); ++f) {
                auto* field = new TBField(PMString(kFields[f]), PMString(values[f].c_str()));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            ITBProductGroupWrapper* wrapper = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0);
            wrapper->SetIndexInParent(fTop->Length());
            fTop->Append(wrapper);
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Prices: ");
        fDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        const UIDRef story = builder.GetStory(0);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        fTableRef = TableAnchorUtils::CreateAnchoredTable(story, text->TotalLength() - 1, 2, 2);
        fTable = InterfacePtr<ITableModel>(fTableRef, IID_ITABLEMODEL);
        if (!fTable || Process(TableCommandUtils::CreateSetTableSectionsCmd(fTableRef, 1, 0)) != kSuccess) {
            fTable = InterfacePtr<ITableModel>();
            return;
        }
        const std::pair<GridAddress, int> specifiers[] = {
            {GridAddress(0, 1), 1}, {GridAddress(1, 0), 0}, {GridAddress(1, 1), 2}};
        InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(fTable));
        for (const auto& [cell, field] : specifiers) {
            int32 start = 0, length = 0;
            CellText(fTable, cell, start, length);
            Utils<ITBTextMarkers>()->InsertFieldMarker(cells, start, ITBTagBoundsAttrData::eSpecifierStart,
                                                       PMString(kFields[field]));
            Utils<ITBTextMarkers>()->InsertFieldMarker(cells, start + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                       PMString(kFields[field]));
        }
        TBTableUtils::SetTableScriptLabel(
            fTable,
            PMString("<matrixtable headercolumns='1'><rows field='Row'/><columns field='Column'/></matrixtable>"),
            PMString("label"));
    }
    ~MatrixFixture()
    {
        fTable = InterfacePtr<ITableModel>();
        if (fTop) fTop->Release();
    }

    bool Ready() const { return fTable && fTop; }
    // The table holds a header row and a row per row value, a header column and a column per
    // column value.
    bool Complete() const
    {
        InterfacePtr<ITableModel> table(fTableRef, IID_ITABLEMODEL);
        return table && table->GetTotalRows().count == fRows + 1 && table->GetTotalCols().count == fColumns + 1;
    }

    const int fRows;
    const int fColumns;
    ITBProductGroupWrapper* fTop = nullptr;  // one reference
    UIDRef fFrame;
    UIDRef fTableRef;
    InterfacePtr<ITableModel> fTable;

private:
    BenchHost fHost{"tz-bench-matrixtable", {PaginationModuleStandIn::GetPlugIn()}};
    InterfacePtr<ITBProject> fProject;
    UIDRef fDocument;
};

template <class Fill>
void Matrix(benchmark::State& state, Fill fill)
{
    const int rows = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<MatrixFixture>(rows, columns);
        if (!made->Ready()) return state.SkipWithError("no template table");
        state.ResumeTiming();
        if (const char* why = fill(*made)) return state.SkipWithError(why);
        state.PauseTiming();
        if (!made->Complete()) return state.SkipWithError("wrong table size");
        made.reset();
        state.ResumeTiming();
    }
    // Per cell of the grid.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows * columns);
}

void BM_MatrixTable(benchmark::State& state)
{
    Matrix(state, [](MatrixFixture& fixture) -> const char* {
        return PopulateThroughProductTemplate(fixture.fFrame, fixture.fTop);
    });
}

// The same table by the host's commands: a copy of the body column per column value and of
// the body row per row value, cells copied onto them, each cell's text put between its
// specifier's markers, then the template's body column and row deleted.
void BM_HostCommandsBaseline(benchmark::State& state)
{
    Matrix(state, [](MatrixFixture& fixture) -> const char* {
        ITableModel* table = fixture.fTable.get();
        const UIDRef ref = fixture.fTableRef;
        InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table));
        InterfacePtr<ITextModelCmds> edit(cells, IID_ITEXTMODELCMDS);
        TBTableModelObserverEnabler observerOff(kFalse);
        CmdUtils::SequenceContext sequence;
        for (int c = 0; c < fixture.fColumns; ++c) {
            if (Process(TableCommandUtils::CreateInsertColsCmd(ref, 1 + c, 1, Tables::eAfter)) != kSuccess)
                return "column not inserted";
            if (Process(CellContentUtils::CreateCopyCellsCmd(ref, GridArea(0, 1, 2, 2), ref, GridAddress(0, 2 + c))) !=
                kSuccess)
                return "column not copied";
        }
        for (int r = 0; r < fixture.fRows; ++r) {
            if (Process(TableCommandUtils::CreateInsertRowsCmd(ref, 1 + r, 1, Tables::eAfter)) != kSuccess)
                return "row not inserted";
            if (Process(CellContentUtils::CreateCopyCellsCmd(ref, GridArea(1, 0, 2, fixture.fColumns + 2), ref,
                                                             GridAddress(2 + r, 0))) != kSuccess)
                return "row not copied";
        }
        const auto put = [&](const GridAddress& cell, const std::string& text) {
            int32 start = 0, length = 0;
            if (!CellText(table, cell, start, length)) return false;
            Process(
                edit->InsertCmd(start + length - 1, boost::make_shared<WideString>(PMString(text.c_str()).Units())));
            return true;
        };
        for (int r = fixture.fRows; r-- > 0;) {
            for (int c = fixture.fColumns; c-- > 0;)
                if (!put(GridAddress(2 + r, 2 + c), std::to_string(10 + (r * fixture.fColumns + c) % 90) + ".00"))
                    return "cell not filled";
            if (!put(GridAddress(2 + r, 0), "Row " + std::to_string(r))) return "row head not filled";
        }
        for (int c = fixture.fColumns; c-- > 0;)
            if (!put(GridAddress(0, 2 + c), "Column " + std::to_string(c))) return "column head not filled";
        if (Process(TableCommandUtils::CreateDeleteColsCmd(ref, 1, 1)) != kSuccess) return "column not deleted";
        return Process(TableCommandUtils::CreateDeleteRowsCmd(ref, 1, 1)) == kSuccess ? nullptr : "row not deleted";
    });
}

// 250 to 10,000 cells, as many rows as columns and more rows than columns.
void MatrixSizes(benchmark::internal::Benchmark* bench)
{
    for (const auto& [rows, columns] : {std::pair{25, 10}, {50, 20}, {50, 50}, {200, 50}, {100, 100}, {1000, 10}, {10, 1000}})
        bench->Args({rows, columns});
}

BENCHMARK(BM_MatrixTable)->Apply(MatrixSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCommandsBaseline)->Apply(MatrixSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace MatrixTableBench
}  // namespace
