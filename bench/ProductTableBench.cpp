// Inserting the panel's products as a table through the text selection suite, 100, 1,000
// and 4,000 products of 5 fields (more than 100 run without undo), against the bare host
// building the same table and inserting the same texts by its own commands; and listing the
// fields of a selection of 1,000 to 10,000 fields.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBProjectProductField.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandMgr.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ProductTableBench {

// Times three operations on text stories, all drawing on one project of generated records that is
// built at first use and then kept for the whole program. The two table runs make a fresh document
// in each iteration with the timer paused, so every table goes into an identical story, and close
// it untimed afterwards. The field listing changes nothing, so it builds one marked-up document
// before its loop and queries the same selection each time. Each run turns its measured time into
// a cost per row or per field, which can be compared across sizes.
constexpr int kFields = 5;
// Upper bound for the row arguments registered at the end: the panel and the host table index the
// records by row without a check, so a larger argument needs a larger value here.
constexpr int kMostProducts = 4000;

// "Catalogue": kMostProducts records of five fields F0..F4.
class Catalogue {
public:
    Catalogue()
    {
        ProgramHost("tz-bench-producttable");
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Keeps the definitions in column order, so that field f of each record is tied to
        // definition f without a search by name.
        std::vector<ITBFieldDefinition*> made;
        for (int f = 0; f < kFields; ++f) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(("F" + std::to_string(f)).c_str()));
            definitions->Append(definition);
            made.push_back(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < kMostProducts; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            for (int f = 0; f < kFields; ++f) {
                // Name and value both follow from the position: field 3 of record 12 is named F3
                // and holds "v12.3".
                auto* field = new TBField(PMString(("F" + std::to_string(f)).c_str()),
                                          PMString(("v" + std::to_string(i) + "." + std::to_string(f)).c_str()));
                field->SetFieldDefinition(made[static_cast<size_t>(f)]);
                record->AddField(field);
            }
            // Comes after the inner loop because it works on the fields the record holds by then.
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            // A plain pointer without a reference of its own; it stays good because fProject is
            // held for as long as this vector.
            fRecords.push_back(record);
        }
        // Runs once all records are in the list, so that the index covers every one of them. The
        // cast is there because the call is made on the concrete project class.
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    }

    // A panel of the first `count` products with every field selected, equal columns.
    std::shared_ptr<ITBProductGroupWrapper> Panel(int count) const
    {
        Utils<ITBClassFactory> factory;
        ITBProductGroupWrapper* root = factory->NewTopLevelGroupWrapper(fProject);
        // This reference belongs to the shared pointer returned below, whose deleter releases it
        // instead of deleting the wrapper.
        root->AddRef();
        // The column numbers, and the widths after them, are written out for five fields; a change
        // of kFields must be made in both lists too.
        root->SetSelectedColumns(K2Vector<int32>{0, 1, 2, 3, 4});
        root->SetSelectedColumnWidths(K2Vector<int32>{1, 1, 1, 1, 1});
        for (int i = 0; i < count; ++i) {
            ITBProductGroupWrapper* product = factory->NewProductWrapper(fProject, fRecords[static_cast<size_t>(i)], i);
            product->SetSelected(kTrue);
            root->Append(product);
        }
        return std::shared_ptr<ITBProductGroupWrapper>(root, [](ITBProductGroupWrapper* held) { held->Release(); });
    }

    InterfacePtr<ITBProject> fProject;
    // Entry i is product P<i>, so a table row number serves directly as an index here.
    std::vector<ITBRecord*> fRecords;
};

// Made at the first use; ended by main before the host.
ProgramHostKept<Catalogue> gKept{"tz-bench-producttable"};

Catalogue& TheCatalogue() { return gKept.Get(); }

// A one-frame document whose story is "Table: ", the caret at its end.
UIDRef NewDocument(UIDRef& story, const std::u16string& text = u"Table: ")
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 536, 756), WideString(text)).Build();
    story = builder.GetStory(0);
    return document;
}

void BM_InsertProductTable(benchmark::State& state)
{
    // The catalogue and the panel are made before the loop, so neither their cost nor that of the
    // first host start enters the timing.
    Catalogue& catalogue = TheCatalogue();
    const int rows = static_cast<int>(state.range(0));
    const auto panel = catalogue.Panel(rows);
    // Yes to the question about undo, once and for all.
    HeadlessUser::Get().SetDontShowAgainTicked(0x53512, true);
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        const UIDRef document = NewDocument(story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // The story's length counts its closing paragraph mark: "Table: " has 7 characters, the
        // length is 8, and the caret goes to 7 with nothing selected.
        Utils<ISelectionUtils>()->SelectText(story, text->TotalLength() - 1, 0);
        // The suite is asked for after the selection is made, since the active selection decides
        // which suite answers.
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        state.ResumeTiming();
        PMString errorText;
        if (!suite || suite->InsertTable(panel.get(), 0, errorText) != kSuccess)
            return state.SkipWithError("insertion failed");
        state.PauseTiming();
        // The suite works on a selection in this document, so its reference is dropped before the
        // document closes.
        suite = InterfacePtr<ITBSelectionSuite>();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    // The library multiplies the rows by the iterations, divides by the time and inverts the
    // result, giving seconds per row: 1,000 rows in 2 iterations taking 4 s make 500 rows per
    // second, shown as 0.002 s.
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// The same table made and filled by host commands alone, undo off as in the long runs.
void BM_HostTable(benchmark::State& state)
{
    Catalogue& catalogue = TheCatalogue();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        const UIDRef document = NewDocument(story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        InterfacePtr<ICommandMgr> undo(document, IID_ICOMMANDMGR);
        // The call answers the earlier setting, which is put back, untimed, before the document
        // closes. Undo is off here at every size, 100 rows included.
        const bool16 had = undo->SetUndoSupport(kFalse);
        state.ResumeTiming();
        const UIDRef tableRef = TableAnchorUtils::CreateAnchoredTable(story, text->TotalLength() - 1, rows, kFields);
        InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        if (!table) return state.SkipWithError("no table");
        // From the last cell back, so that the earlier cells' starts stay where they are.
        for (int r = rows - 1; r >= 0; --r)
            for (int f = kFields - 1; f >= 0; --f) {
                int32 start = 0;
                // A cell's text is a thread of the same story, found by the table's UID and the
                // cell's grid ID; its start is the position to insert at.
                text->GetOwnedThreadSpan(tableRef.GetUID(), table->GetGridID(GridAddress(r, f)), &start);
                // Row r takes record r and column f its field f, so the cell in row 12, column 3
                // receives "v12.3", the raw content.
                InterfacePtr<ICommand> insert(edits->InsertCmd(
                    start, boost::make_shared<WideString>(
                               catalogue.fRecords[static_cast<size_t>(r)]->GetFieldByIndex(f)->GetContent())));
                if (CmdUtils::ProcessCommand(insert) != kSuccess) return state.SkipWithError("insert failed");
            }
        state.PauseTiming();
        undo->SetUndoSupport(had);
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// A story of `count` fields, one per record and field, all selected.
void BM_GetSelectedFields(benchmark::State& state)
{
    // The fields' markers name its project.
    TheCatalogue();
    const int count = static_cast<int>(state.range(0));
    std::u16string text;
    // Each field takes four characters: start marker, "x", end marker, space. The positions
    // computed below depend on this width.
    for (int i = 0; i < count; ++i) text += u"\uFEFFx\uFEFF ";
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 536, 756), WideString(text));
    for (int i = 0; i < count; ++i) {
        // Field 7 belongs to record 1, column 2, so its markers name P1 and F2. The largest run,
        // 10,000 fields, ends at record 1999, within the catalogue.
        const int record = i / kFields;
        const int field = i % kFields;
        // For field 7 the start marker stands at 28 and the end marker at 30.
        for (const auto& [at, type] :
             {std::pair{4 * i, ITBTagBoundsAttrData::eFieldStart}, {4 * i + 2, ITBTagBoundsAttrData::eFieldEnd}}) {
            InterfacePtr<ITBTagBoundsAttrData> marker(
                static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
            marker->SetType(type);
            marker->SetProjectName(PMString("Catalogue"));
            marker->SetUniqueIdentifier(PMString(("P" + std::to_string(record)).c_str()));
            marker->SetFieldName(PMString(("F" + std::to_string(field)).c_str()));
            // The attribute covers just the one marker character, leaving the "x" between the two
            // markers without it.
            builder.Run(at, 1, {InterfacePtr<IPMUnknown>(marker, IID_ITBTAGBOUNDSATTRDATA)});
        }
    }
    // Built after all runs are described, as the markers are part of what the builder is given.
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!story) return state.SkipWithError("no story");
    // Selects from 0 up to the closing paragraph mark, which is left out: 4,000 characters for
    // 1,000 fields.
    Utils<ISelectionUtils>()->SelectText(builder.GetStory(0), 0, story->TotalLength() - 1);
    InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
    for (auto _ : state) {
        // Made anew in each iteration so that the size check sees one listing alone; creating and
        // freeing it is part of the measured time.
        K2Vector<TBProjectProductField> fields;
        if (!suite || suite->GetSelectedFields(PMString(), fields) != kSuccess ||
            static_cast<int>(fields.size()) != count)
            return state.SkipWithError("wrong fields");
    }
    suite = InterfacePtr<ITBSelectionSuite>();
    DocumentManager::Get().CloseDocument(document);
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The iteration count is fixed, so the library does not repeat these long runs until it has
// gathered enough time.
BENCHMARK(BM_InsertProductTable)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HostTable)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GetSelectedFields)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace ProductTableBench
}  // namespace
