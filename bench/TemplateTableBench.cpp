// Template tables filled from a product wrapper tree. Vertical: a table of a group header
// row, a record row (name and price) and a group footer row, anchored in a template frame, is
// filled by the product template for 1,000 and 10,000 records in 500 groups; beside it the
// bare host copying the same rows below the templates with its own commands, inserting the
// same texts into their cells and deleting the template rows. The time per record is the
// figure to compare, and should stay flat from 1,000 to 10,000. Each run builds its own
// document while the clock is stopped. Runs in a headless host with the pagination module's
// stand-in, so that the template frame has its pagination attributes as in a real run.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "BenchTemplateTables.h"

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
#include "PaginationModuleStandIn.h"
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
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TemplateTableBench {

constexpr int kGroups = 500;
const char* const kFields[] = {"Group", "Name", "Price"};

// `count` records in kGroups groups, and a template frame holding the three-row table.
class VerticalFixture {
public:
    explicit VerticalFixture(int count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Rows")), IID_ITBPROJECT);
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
        const int perGroup = count / kGroups;
        for (int g = 0; g < kGroups; ++g) {
            ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
            group->SetGroupName(PMString("Group"));
            for (int k = 0; k < perGroup; ++k) {
                const int i = g * perGroup + k;
                auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
                record->SetIndex(i);
                const std::string values[] = {"Group " + std::to_string(g), "Product " + std::to_string(i),
                                              std::to_string(10 + i % 90) + ".00"};
                for (size_t f = 0; f < std::size(kFields); ++f) {
                    auto* field = new TBField(PMString(kFields[f]), PMString(values[f].c_str()));
                    field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                    record->AddField(field);
                }
                record->CreateRegularFieldsFormattedContent();
                records->Append(record);
                ITBProductGroupWrapper* wrapper =
                    Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0);
                wrapper->SetIndexInParent(group->Length());
                group->Append(wrapper);
            }
            group->SetIndexInParent(fTop->Length());
            fTop->Append(group);
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Items: ");
        fDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        const UIDRef story = builder.GetStory(0);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        fTableRef = TableAnchorUtils::CreateAnchoredTable(story, text->TotalLength() - 1, 3, 2);
        fTable = InterfacePtr<ITableModel>(fTableRef, IID_ITABLEMODEL);
        if (!fTable) return;
        // Header "Group", record "Name | Price", footer "Group": each cell one specifier.
        const std::pair<GridAddress, int> specifiers[] = {
            {GridAddress(0, 0), 0}, {GridAddress(1, 0), 1}, {GridAddress(1, 1), 2}, {GridAddress(2, 0), 0}};
        InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(fTable));
        for (const auto& [cell, field] : specifiers) {
            int32 start = 0, length = 0;
            CellText(fTable, cell, start, length);
            Utils<ITBTextMarkers>()->InsertFieldMarker(cells, start, ITBTagBoundsAttrData::eSpecifierStart,
                                                       PMString(kFields[field]));
            Utils<ITBTextMarkers>()->InsertFieldMarker(cells, start + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                       PMString(kFields[field]));
        }
        Utils<ITBTableAttributeUtils> options;
        for (const auto& [row, type] :
             {std::pair{0, TBTableRowOptions::kRowTypeHeader}, std::pair{2, TBTableRowOptions::kRowTypeFooter}}) {
            options->SetGroupName(fTable, row, PMString("Group"));
            options->SetRowType(fTable, row, type);
            options->SetPopulateWith(fTable, row, TBTableRowOptions::kPopulateWithGroup);
        }
    }
    ~VerticalFixture()
    {
        fTable = InterfacePtr<ITableModel>();
        if (fTop) fTop->Release();
    }

    bool Ready() const { return fTable && fTop; }
    // Rows the table holds now.
    int32 Rows() const
    {
        InterfacePtr<ITableModel> table(fTableRef, IID_ITABLEMODEL);
        return table ? table->GetTotalRows().count : 0;
    }

    ITBProductGroupWrapper* fTop = nullptr;  // one reference
    UIDRef fFrame;
    UIDRef fTableRef;
    InterfacePtr<ITableModel> fTable;

private:
    BenchHost fHost{"tz-bench-templatetable", {PaginationModuleStandIn::GetPlugIn()}};
    InterfacePtr<ITBProject> fProject;
    UIDRef fDocument;
};

template <class Fill>
void Vertical(benchmark::State& state, Fill fill)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<VerticalFixture>(count);
        if (!made->Ready()) return state.SkipWithError("no template table");
        state.ResumeTiming();
        if (const char* why = fill(*made)) return state.SkipWithError(why);
        state.PauseTiming();
        // Header, records and footer of every group.
        if (made->Rows() != count + 2 * kGroups) return state.SkipWithError("wrong row count");
        made.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_VerticalTemplateTable(benchmark::State& state)
{
    Vertical(state, [](VerticalFixture& fixture) -> const char* {
        return PopulateThroughProductTemplate(fixture.fFrame, fixture.fTop);
    });
}

// The same rows by the host's commands: each template row inserted below the templates and its
// cells copied onto it, the same texts put between the specifiers' markers, then the three
// template rows deleted.
void BM_HostCommandsBaseline(benchmark::State& state)
{
    Vertical(state, [](VerticalFixture& fixture) -> const char* {
        ITableModel* table = fixture.fTable.get();
        const UIDRef ref = fixture.fTableRef;
        InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table));
        InterfacePtr<ITextModelCmds> edit(cells, IID_ITEXTMODELCMDS);
        // The bare host: no plug-in observer reacting to the rows it inserts.
        TBTableModelObserverEnabler observerOff(kFalse);
        CmdUtils::SequenceContext sequence;
        int32 next = 3;
        const auto copy = [&](int32 templateRow, std::initializer_list<PMString> texts) -> bool {
            InterfacePtr<ICommand> insert(TableCommandUtils::CreateInsertRowsCmd(ref, next - 1, 1, Tables::eAfter));
            if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return false;
            if (Process(CellContentUtils::CreateCopyCellsCmd(ref, GridArea(templateRow, 0, templateRow + 1, 2), ref,
                                                             GridAddress(next, 0))) != kSuccess)
                return false;
            int32 column = static_cast<int32>(texts.size());
            for (auto text = std::rbegin(texts); text != std::rend(texts); ++text) {
                int32 start = 0, length = 0;
                if (!CellText(table, GridAddress(next, --column), start, length)) return false;
                Process(edit->InsertCmd(start + length - 1, boost::make_shared<WideString>(text->Units())));
            }
            ++next;
            return true;
        };
        for (ITBProductGroupWrapper* group : *fixture.fTop) {
            const PMString name =
                group->GetFirstRecordWrapper()->GetFieldByName(PMString("Group"))->GetFormattedContent();
            if (!copy(0, {name})) return "header not copied";
            for (ITBProductGroupWrapper* record : *group)
                if (!copy(1, {record->GetFieldByName(PMString("Name"))->GetFormattedContent(),
                              record->GetFieldByName(PMString("Price"))->GetFormattedContent()}))
                    return "record not copied";
            if (!copy(2, {name})) return "footer not copied";
        }
        return Process(TableCommandUtils::CreateDeleteRowsCmd(ref, 0, 3)) == kSuccess ? nullptr : "not deleted";
    });
}

BENCHMARK(BM_VerticalTemplateTable)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCommandsBaseline)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace TemplateTableBench
}  // namespace
