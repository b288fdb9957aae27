// The panel tables' right-click menu over a panel of 1,000,000 products.
// - The state pass of the menu's entries (as the host asks before showing it) with 1,000,
//   10,000 and 100,000 fields selected (that many rows of one column): the time per field
//   should stay flat (within 10%) and within 1.5x of the model's own walk of the selection
//   (QueryWrapperForSelection and its selected fields), the baseline in the same run.
// - Copy over 1,000 rows of two columns, within 1.2x of the table the model builds on the
//   clipboard from the same selection (InsertTableInClipboard).
// - Show out-of-date columns over 30 columns, within 1.2x of a loop reading each field's
//   document state the same way. Run over 100,000 records (30 columns of 1,000,000 records
//   would not fit beside the other builds of the machine).

#include "PanelBenchHost.h"

#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBUIID.h"
#include "actions/IActionComponent.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RightClickMenuBench {

// The panel keeps this many rows whatever the argument of a benchmark; the argument sets how many
// of them are selected.
constexpr int64_t kRightClickRecords = 1000000;
constexpr int64_t kRightClickWideRecords = 100000;
// The columns are named C0 to C29. C0 is the key and C29 the one that gets out-of-date fields.
constexpr int kRightClickWideColumns = 30;

// The entries of "TBUIRightClickPanelMenu".
const std::vector<uint32> kRightClickEntries{
    0x146c00, 0x146c0e, 0x146c8b, 0x146c0f, 0x146c27, 0x146c32, 0x146cea, 0x146c02, 0x146c25, 0x146c2e, 0x146c94,
    0xa4203,  0x146cd6, 0x146cd7, 0x146c13, 0x146c10, 0x146ce6, 0x146c03, 0x146c04, 0x146c21, 0x146c22, 0x146c63,
    0x146c64, 0x146c65, 0x146c05, 0x146c01, 0x146c06, 0x146c14, 0x146c16, 0x146c61, 0x146c93, 0x146c1a, 0x146c5e,
    0x146c18, 0x146c1b, 0x146cd8, 0x146c12, 0x146c2f, 0x146c28, 0x146c30, 0x146c31, 0x146c91, 0x146c8f};

// Shared by the state pass, the copy and their two baselines, so each pair is measured on the same
// kind of panel. The callers return at once when they get null.
PanelBenchHost* RightClickHost(benchmark::State& state)
{
    return PanelBenchHost::For(
        "RightClickMenuBench",
        kRightClickRecords,
        [](int64_t records) {
            PanelBenchSetup setup = PanelBenchSetup::Products("tz-right-click-bench", records);
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            return setup;
        },
        state);
}

// 30 short columns, every tenth record's last field out of date.
PanelBenchHost* RightClickWideHost(benchmark::State& state)
{
    return PanelBenchHost::For(
        "RightClickMenuBench",
        kRightClickWideRecords,
        [](int64_t records) {
            PanelBenchSetup setup;
            setup.fSandbox = "tz-right-click-wide-bench-" + std::to_string(records);
            setup.fFileName = "Wide.csv";
            setup.fKeyFields = "C0";
            setup.fViews = {"Wide"};
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            // Writes the header C0 to C29 and then the rows. Column 0 is the key, K and the record
            // number, so the values start at column 1 and stay below 97: record 0 reads K0,1,2 up
            // to 29, and record 96 reads K96,0,1 up to 28.
            setup.fWrite = [records](std::ostream& out) {
                for (int c = 0; c < kRightClickWideColumns; ++c) out << (c ? "," : "") << "C" << c;
                out << "\n";
                for (int64_t r = 0; r < records; ++r) {
                    out << "K" << r;
                    for (int c = 1; c < kRightClickWideColumns; ++c) out << "," << (r + c) % 97;
                    out << "\n";
                }
            };
            // Changes the document states through the project's record list, and answers false
            // when the project has none.
            setup.fPrepareSaved = [](const UIDRef& project) {
                InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
                if (!records) return false;
                const PMString last(("C" + std::to_string(kRightClickWideColumns - 1)).c_str());
                // Starts at record 0 and marks every tenth, 10,000 fields of 100,000 records.
                // Since the very first record is marked, a search down C29 that stops at its first
                // hit ends at once, while a column without a hit is read to its last record.
                for (int32 i = 0; i < records->Length(); i += 10)
                    if (ITBField* field = records->GetAt(i)->GetFieldByName(last))
                        field->SetDocState(ITBField::kDocStateContentDiffers);
                return true;
            };
            return setup;
        },
        state);
}

// `rows` rows of the columns `columns` selected.
void RightClickSelect(PanelBenchHost::Panel& panel, int64_t rows, const K2Vector<int32>& columns)
{
    panel.fModel->SelectRow(-1, kFalse);
    for (int32 i = 0; i < rows; ++i) panel.fModel->SelectRow(i, kTrue);
    panel.fModel->SetSelectedColumns(columns);
}

// The context as a right click on the first selected cell fills it.
InterfacePtr<ITBUIRightMouseMenuContext> RightClickContext(PanelBenchHost& host, const char* fieldName)
{
    PanelBenchHost::Panel& panel = host.GetPanel();
    InterfacePtr<ITBUIRightMouseMenuContext> context(panel.fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    InterfacePtr<ITBProject> project(host.Project(), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(host.Project(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(host.Project(), IID_ITBRECORDLIST);
    if (!context || !project || !definitions || !records) return InterfacePtr<ITBUIRightMouseMenuContext>();
    // Clears what an earlier fill left behind before the new values go in.
    context->Reset();
    context->SetViewRef(panel.fView);
    context->SetProject(project);
    context->SetFieldDefinitionList(definitions);
    context->SetFieldDefinition(definitions->GetByName(PMString(fieldName)));
    // The clicked cell is in the first record of the project's list, which RightClickSelect's row
    // 0 stands for. Without a record the field is set to null as well.
    ITBRecord* record = records->GetAt(0);
    context->SetRecord(record);
    context->SetField(record ? record->GetFieldByName(PMString(fieldName)) : nullptr);
    return context;
}

// Makes a new component for each benchmark that asks; the callers test the pointer before use.
InterfacePtr<IActionComponent> RightClickComponent()
{
    return InterfacePtr<IActionComponent>(
        static_cast<IActionComponent*>(CreateObject(kTBUIRightClickMenuActionComponentBoss, IID_IACTIONCOMPONENT)));
}

void BM_RightClickStatePass(benchmark::State& state)
{
    PanelBenchHost* host = RightClickHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    // One column is selected, so the number of rows is also the number of fields, which is what
    // per_field divides by.
    RightClickSelect(panel, state.range(0), K2Vector<int32>{1});
    InterfacePtr<ITBUIRightMouseMenuContext> context = RightClickContext(*host, "Name");
    InterfacePtr<IActionComponent> component = RightClickComponent();
    if (!context || !component) {
        state.SkipWithError("the panel's context menu could not be had");
        return;
    }
    std::vector<ActionID> ids;
    for (uint32 id : kRightClickEntries) ids.emplace_back(id);
    int64_t enabled = 0;
    for (auto _ : state) {
        // A new list for each pass, so that no pass starts from states the one before it set.
        // Building it is part of the measured time.
        IActionStateList states(ids);
        component->UpdateActionStates(nullptr, &states, kNoMousePoint, panel.fTable);
        enabled = 0;
        // The mask keeps just the enabled bit, so other state bits of an entry add nothing. The
        // sum starts at 0 in each pass, and the counter shows the last pass and not a total.
        for (int32 n = 0; n < states.Length(); ++n) enabled += states.GetNthActionState(n) & kEnabledAction;
        benchmark::DoNotOptimize(enabled);
    }
    // The rate multiplies the fields by the iterations and divides by the time; the inversion
    // turns that into seconds per field. With 1,000 fields, 10 iterations and 0.02 seconds the
    // rate is 500,000 fields a second, shown as 2 microseconds.
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
    state.counters["enabled"] = static_cast<double>(enabled);
}

void BM_RightClickSelectionWalkBaseline(benchmark::State& state)
{
    PanelBenchHost* host = RightClickHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    RightClickSelect(panel, state.range(0), K2Vector<int32>{1});
    InterfacePtr<ITBProductGroupWrapperFactory> factory(panel.fModel, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) {
        state.SkipWithError("the table has no wrapper factory");
        return;
    }
    int64_t fields = 0;
    // A std::function, because the walk calls itself for the children and a plain lambda cannot
    // name itself. It counts a node's own selected fields and then goes down. Each field is really
    // fetched, and null ones are not counted.
    const std::function<void(ITBProductGroupWrapper*)> walk = [&](ITBProductGroupWrapper* node) {
        for (int32 i = 0; i < node->CountSelectedFields(); ++i) fields += node->GetNthSelectedField(i) ? 1 : 0;
        for (ITBProductGroupWrapper* child : *node) walk(child);
    };
    for (auto _ : state) {
        fields = 0;
        // The wrapper is made inside the loop, so the baseline includes building the tree for the
        // selection as well as walking it. Without a wrapper the count stays 0, which shows in the
        // fields counter.
        InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForSelection(0, kFalse));
        if (wrapper) walk(wrapper);
        benchmark::DoNotOptimize(fields);
    }
    state.counters["fields"] = static_cast<double>(fields);
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

// Two columns are selected, so 1,000 rows make 2,000 cells. The baseline below selects the same
// rows and columns; the two have to be changed together.
void BM_RightClickCopyAsTable(benchmark::State& state)
{
    PanelBenchHost* host = RightClickHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    RightClickSelect(panel, state.range(0), K2Vector<int32>{1, 4});
    InterfacePtr<ITBUIRightMouseMenuContext> context = RightClickContext(*host, "Name");
    InterfacePtr<IActionComponent> component = RightClickComponent();
    if (!context || !component) {
        state.SkipWithError("the panel's context menu could not be had");
        return;
    }
    // The id is one of kRightClickEntries. No mouse position is passed; the context filled above
    // says which cell was clicked.
    for (auto _ : state) component->DoAction(nullptr, ActionID(0x146c61), kNoMousePoint, panel.fTable);
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_RightClickInsertTableBaseline(benchmark::State& state)
{
    PanelBenchHost* host = RightClickHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    RightClickSelect(panel, state.range(0), K2Vector<int32>{1, 4});
    InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    Utils<ITBTableUtils> tables;
    if (!clipboard || !tables) {
        state.SkipWithError("no clipboard or table utilities");
        return;
    }
    for (auto _ : state) {
        // Asked for in each pass, so that gathering the selection counts here too.
        InterfacePtr<ITBProductGroupWrapper> wrapper(panel.fUtils->QueryProductGroupWrapper(0));
        const UIDRef scrap = clipboard->BeginTextCopy();
        InterfacePtr<ITextModel> story(scrap, IID_ITEXTMODEL);
        // A missing wrapper or story stops the test before the insertion, and a result of 0 counts
        // as success. The table goes in at the empty range at the start of the scrap story.
        const bool done = wrapper && story && tables->InsertTableInClipboard(story, RangeData(0, 0), wrapper) == 0;
        // Reached on success and on failure alike, so that every BeginTextCopy is matched; the
        // flag tells the clipboard whether the copy came about.
        clipboard->EndTextCopy(done ? kTrue : kFalse);
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

// Selects no rows: the context on C1 is filled, and the action is run on the wide panel.
void BM_RightClickShowOutOfDateColumns(benchmark::State& state)
{
    PanelBenchHost* host = RightClickWideHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    InterfacePtr<ITBUIRightMouseMenuContext> context = RightClickContext(*host, "C1");
    InterfacePtr<IActionComponent> component = RightClickComponent();
    if (!context || !component) {
        state.SkipWithError("the panel's context menu could not be had");
        return;
    }
    for (auto _ : state) component->DoAction(nullptr, ActionID(0x146c94), kNoMousePoint, panel.fTable);
    // Read after the loop, so the counter shows the columns as the last run left them; -1 means
    // the list could not be had.
    InterfacePtr<ITBDSVFieldViewList> columns(panel.fView, IID_ITBDSVFIELDVIEWLIST);
    state.counters["visible"] = columns ? static_cast<double>(columns->CountVisible()) : -1;
}

// Counts the columns that have at least one out-of-date field, not the fields themselves. A column
// is left at its first hit, so the costly ones are those without any, which are read through all
// the records.
void BM_RightClickDocStateLoopBaseline(benchmark::State& state)
{
    PanelBenchHost* host = RightClickWideHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    InterfacePtr<ITBDSVFieldViewList> columns(panel.fView, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(host->Project(), IID_ITBFIELDDEFINITIONLIST);
    if (!columns || !definitions) {
        state.SkipWithError("no columns or field definitions");
        return;
    }
    int64_t outOfDate = 0;
    for (auto _ : state) {
        outOfDate = 0;
        // Comes before the fast lookups by name below, and inside the loop, so its cost is
        // measured as well.
        definitions->PrepareForFastAccess();
        InterfacePtr<ITBRecordList> records(panel.fUtils->QueryAllRecords());
        for (ITBDSVFieldView* column : *columns) {
            // The view's columns are matched to the project's fields by name, as a record is read
            // by the definition's index. A null column or an unknown name gives an index below 0
            // and is passed over.
            const int32 index = column ? definitions->GetIndexByNameFast(column->GetName()) : -1;
            if (index < 0 || !records) continue;
            for (ITBRecord* record : *records) {
                ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
                if (field && field->GetDocState() == ITBField::kDocStateContentDiffers) {
                    ++outOfDate;
                    // One hit settles the column: C29 is marked in record 0 and ends there.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(outOfDate);
    }
    state.counters["out_of_date"] = static_cast<double>(outOfDate);
}

// The argument reaches the benchmark as state.range(0). This one and its baseline take the same
// three sizes, so their per_field values can be compared size by size.
BENCHMARK(BM_RightClickStatePass)->ArgName("fields")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightClickSelectionWalkBaseline)->ArgName("fields")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightClickCopyAsTable)->ArgName("rows")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightClickInsertTableBaseline)->ArgName("rows")->Arg(1000)->Unit(benchmark::kMillisecond);
// No argument here or below, as neither benchmark reads state.range; kRightClickWideRecords fixes
// the size.
BENCHMARK(BM_RightClickShowOutOfDateColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightClickDocStateLoopBaseline)->Unit(benchmark::kMillisecond);

}  // namespace RightClickMenuBench
}  // namespace
