// Rules dropped onto a rule set in the formatting rules panel: a document of 5,000 rules and a
// rule set of 1,000; 1,000 other selected rules dragged from the rules table onto the set's row,
// as the user drags them (the drag, the merge into the set's list and its one update). The
// baseline, in the same run over the same document, is UpdateRuleSet of the final list alone.
// Target: the drop within 1.5x of the baseline (each name looked up in a hash set, no scans).
// The context menu's select-all over 500 and 5,000 rules, and the rule information dialog of a
// rule placed for 500, 1,000 and 5,000 records (one trait, one row each, and the records' table):
// the time per row flat.

#include <benchmark/benchmark.h>

#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBRecordList.h"
#include "ITBRuleFacade.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBTableController.h"
#include "actions/IActionComponent.h"
#include "objectmodel/ObjectModel.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "selection/ISelectionUtils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "user/HeadlessUser.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>

// Runs its benchmarks inside one headless host that main starts over a sandbox folder and takes
// down again at the end. The drop and its baseline work on one shared document, put back to the
// same state before each timed step. The select-all and dialog benchmarks build documents of their
// own, keep them in static maps by size, and put the shared document in front again when they
// finish. Rules are tied to sets by name alone, so the names have a single source, RulesDropName.
extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int kRules = 5000;
constexpr int kSetSize = 1000;
constexpr int kDragged = 1000;
// The set holds rules 0 to 999 and the drag starts at 2000, so the two ranges share no name and
// the merged list should come to 2,000 entries. Ranges that overlapped would upset the count
// checked after the drop.
constexpr int kFirstDragged = 2000;

// Owned by a static so that the benchmarks can reach the folder; main fills it before the host
// starts and empties it after the host is gone.
std::unique_ptr<BenchSandbox>& RulesDropSandbox()
{
    static std::unique_ptr<BenchSandbox> sandbox;
    return sandbox;
}

// Shows the panel on each call before looking for the widget, so callers need not have opened it.
// The panel's own id returns the panel itself. Callers must expect null, which comes back when the
// panel cannot be shown or offers no widget data.
IControlView* RulesDropWidget(const WidgetID& id)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (panels->ShowPanelByWidgetID(kTBUIFormattingRulesPanelWidgetID, kFalse) != kSuccess) return nullptr;
    IControlView* panel = panels->GetPanelFromWidgetID(kTBUIFormattingRulesPanelWidgetID);
    if (id == kTBUIFormattingRulesPanelWidgetID) return panel;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(id, 9999) : nullptr;
}

WideString RulesDropName(int k)
{
    return WideString(("Rule " + std::to_string(k)).c_str());
}

K2Vector<WideString> RulesDropSetMembers()
{
    K2Vector<WideString> members;
    for (int k = 0; k < kSetSize; ++k) members.push_back(RulesDropName(k));
    return members;
}

// Holds a default reference until main assigns the shared document, so nothing may use it before
// that.
UIDRef& RulesDropDocument()
{
    static UIDRef document;
    return document;
}

// The set back to its 1,000 rules, and no undo history growing run after run.
void RulesDropReset()
{
    const UIDRef& document = RulesDropDocument();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    // Index 0 addresses the set that main made with -1; it is the first and only set main adds to
    // this document.
    sets->P_UpdateRuleSet(0, WideString("Target"), RulesDropSetMembers());
    // Comes after the update, so that the reset's own step is dropped from the history as well.
    CmdUtils::DiscardHistory(document.GetDataBase());
}

void BM_DropRulesOntoRuleSet(benchmark::State& state)
{
    IControlView* rules = RulesDropWidget(kTBUIRulesPanelRulesTableWidgetID);
    IControlView* sets = RulesDropWidget(kTBUIRulesPanelRuleSetTableWidgetID);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    if (!rules || !sets || !controller) {
        state.SkipWithError("no rules panel");
        return;
    }
    InterfacePtr<ITBTableController> model(rules, IID_ITBTABLECONTROLLER);
    // Writes every row, not just those to be dragged, so a selection left from earlier cannot join
    // the drag. The rows picked are 2000 to 2999.
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i)
        model->GetRow(i)->SetSelected(i >= kFirstDragged && i < kFirstDragged + kDragged ? 1 : 0);
    InterfacePtr<IFlavorHolder>(rules, IID_IFLAVORHOLDER)->SetDragFlavor(MakeFlavor("TBRf"), 0);
    const PMPoint from = rules->ViewToGlobal(PMPoint(50, 10));
    const PMPoint onto = sets->ViewToGlobal(PMPoint(50, 30));
    for (auto _ : state) {
        state.PauseTiming();
        // Without the reset a second drop would find its names already in the set and measure a
        // merge that adds nothing.
        RulesDropReset();
        state.ResumeTiming();
        const auto result = controller->RunDrag(rules, from, "rules", sets, onto, "sets");
        if (result != IDragDropController::DragResult::kDropped) state.SkipWithError("not dropped");
    }
    // The reset runs before a drop and not after it, so the set still holds the result of the last
    // iteration: 1,000 + 1,000 = 2,000 names.
    InterfacePtr<ITBFormattingRuleSetMgr> ruleSets(RulesDropDocument(), IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> list;
    ruleSets->GetRules(WideString("Target"), list, nullptr);
    if (list.size() != kSetSize + kDragged) state.SkipWithError("the set did not take the rules");
}
BENCHMARK(BM_DropRulesOntoRuleSet)->Unit(benchmark::kMillisecond);

void BM_UpdateRuleSetWithTheFinalListAlone(benchmark::State& state)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(RulesDropDocument(), IID_ITBFORMATTINGRULESETMGR);
    // Built once outside the loop, so the timing covers the update and not the making of 2,000
    // strings.
    K2Vector<WideString> final;
    for (int k = kFirstDragged; k < kFirstDragged + kDragged; ++k) final.push_back(RulesDropName(k));
    for (int k = 0; k < kSetSize; ++k) final.push_back(RulesDropName(k));
    for (auto _ : state) {
        state.PauseTiming();
        // The same reset as in the drop, so both benchmarks start from 1,000 names and an empty
        // history and their times can be compared.
        RulesDropReset();
        state.ResumeTiming();
        PMString error;
        benchmark::DoNotOptimize(sets->UpdateRuleSet(WideString("Target"), final, error));
    }
}
BENCHMARK(BM_UpdateRuleSetWithTheFinalListAlone)->Unit(benchmark::kMillisecond);

// Select all of the context menu over a document of `rules` rules, per row.
void BM_SelectAllRules(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    // The library may call this function several times while it settles on an iteration count. The
    // map keeps the documents between those calls, so that thousands of rules are not made again
    // each time.
    static std::map<int, UIDRef> documents;
    auto found = documents.find(rules);
    if (found == documents.end()) {
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
        for (int k = 0; k < rules; ++k) manager->P_ProcessNewRuleCmd(RulesDropName(k), nullptr);
        found = documents.emplace(rules, document).first;
    }
    DocumentManager::Get().SetFrontDocument(found->second);
    IControlView* table = RulesDropWidget(kTBUIRulesPanelRulesTableWidgetID);
    InterfacePtr<IObserver> observer(RulesDropWidget(kTBUIFormattingRulesPanelWidgetID), IID_IOBSERVER);
    // The cast is unchecked and relies on the panel's observer being of this class. The raw
    // pointer takes no reference of its own and is good as long as `observer` lives.
    auto* panel = static_cast<TBUIFormattingRulesPanelObserver*>(observer.get());
    InterfacePtr<IActionComponent> menu(
        static_cast<IActionComponent*>(CreateObject(kTBUIRightClickFormattingRulesMenuBoss, IID_IACTIONCOMPONENT)));
    if (!table || !panel || !menu) {
        state.SkipWithError("no rules panel");
        return;
    }
    // The front document has just changed, so the tables are rebuilt here, untimed, to have the
    // rows of this document before the action runs on them.
    panel->RebuildTables(kTrue, kTrue, kTrue);
    const PMRect box = table->GetBBox();
    const PMPoint at = table->WindowToGlobal(PMPoint(box.Left() + 10, box.Top() + 10));
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    for (auto _ : state) {
        state.PauseTiming();
        // An empty list clears the selection, so each timed action starts with no row selected
        // instead of finding its work done.
        model->SetSelectedRows(ITBTableController::RowList());
        state.ResumeTiming();
        menu->DoAction(nullptr, ActionID(0x146cf5), at, table);
    }
    if (model->CountSelectedRows() != rules) state.SkipWithError("not every row selected");
    // The counter is a rate turned over: rows in millions times iterations, divided by seconds,
    // then inverted, which leaves microseconds per row. With 5,000 rules and 2 ms an iteration,
    // 0.005 / 0.002 = 2.5, inverted 0.4 us per row.
    state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(rules) * 1e-6,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    DocumentManager::Get().SetFrontDocument(RulesDropDocument());
}
BENCHMARK(BM_SelectAllRules)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A document whose page 2 holds the rule "Card" placed for the `records` records of a data source
// of their own: the placed rule, or the null reference with `error` set.
UIDRef RuleInfoPlaced(int records, std::string& error)
{
    // The record count is part of the file name, and of the view's name below, so the data sources
    // for 500, 1,000 and 5,000 records stay apart.
    const std::filesystem::path csv = RulesDropSandbox()->Path() / ("info-" + std::to_string(records) + ".csv");
    {
        // The inner block closes the stream, which writes out what is still buffered, before the
        // view is made from the file.
        std::ofstream out(csv);
        out << "SKU,Name\n";
        for (int k = 0; k < records; ++k) out << "TB-" << k << ",Item " << k << "\n";
    }
    const PMString name(("Info " + std::to_string(records)).c_str(), PMString::kDontTranslateDuringCall);
    UIDRef view = MakeProductsView(csv, name, error);
    // A reference without a database is the sign of failure here and in what this function
    // returns; callers test GetDataBase().
    if (!view.GetDataBase()) return UIDRef();
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> fill(commands->QueryTBDSVPopulateCmd(view));
    if (!fill || commands->ProcessCommand(fill, kFalse, nullptr) != kSuccess) {
        error = "the view was not filled";
        return UIDRef();
    }
    DocumentBuilder builder;
    // The page index counts from zero, so 1 is the second page. The text names the CSV column
    // "Name".
    builder.Pages(2).TextFrame(1, PMRect(36, 36, 200, 100), "<Name>");
    const UIDRef document = builder.Build();
    DocumentManager::Get().SetFrontDocument(document);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (rules->ProcessNewRuleFromPageItemCmdSequence(WideString("Card"), UIDList(builder.GetFrame(0)), nullptr) !=
        kSuccess) {
        error = "no rule made of the frame";
        return UIDRef();
    }
    PMReal x(36.0), y(36.0);
    UIDRef placed;
    PMString message;
    if (rules->PlaceRule(PMString("Card"), document, static_cast<ITBProductGroupWrapper*>(nullptr), 2, x, y,
                         PMRect::kTopLeft, placed, message) != kSuccess) {
        error = "the rule was not placed: " + std::string(message.GetUTF8String());
        return UIDRef();
    }
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> all(utils->QueryAllRecords());
    InterfacePtr<ITBRuleFacade> facade(placed, IID_ITBRULEFACADE);
    // The order of the conditions matters: the placed rule is given its data source first and the
    // records of that source after it, and a failure in the first skips the second. The temporary
    // InterfacePtr lives until the whole condition is evaluated, so the pointer taken from it is
    // valid during the call.
    if (!all || !facade || facade->ProcessSetDSVDataCmd(InterfacePtr<ITBDSV>(view, IID_ITBDSV).get()) != kSuccess ||
        rules->AssignRecordsToRule(placed, all.get()) != kSuccess) {
        error = "the placed rule took no records";
        return UIDRef();
    }
    // Drops the undo steps of the set-up, so the dialog is timed on a document without that
    // history.
    CmdUtils::DiscardHistory(document.GetDataBase());
    return placed;
}

// The rule information dialog (400) opened on a rule placed for `records` records and closed
// at once, per trait row.
void BM_RuleInformationDialog(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    // Kept between calls for the same reason as the documents of the select-all. Only a success is
    // stored, so a failed set-up is tried again at the next call.
    static std::map<int, UIDRef> placedRules;
    auto found = placedRules.find(records);
    if (found == placedRules.end()) {
        std::string error;
        const UIDRef placed = RuleInfoPlaced(records, error);
        if (!placed.GetDataBase()) {
            state.SkipWithError(error.c_str());
            return;
        }
        found = placedRules.emplace(records, placed).first;
    }
    const UIDRef placed = found->second;
    IDataBase* db = placed.GetDataBase();
    // Only the placed rule is kept in the map; its document is found again as the root of the
    // rule's database.
    DocumentManager::Get().SetFrontDocument(UIDRef(db, db->GetRootUID()));
    Utils<ISelectionUtils> selection;
    Utils<ITBUIDialogs> dialogs;
    if (!selection || !dialogs || !selection->SelectItems(UIDList(placed))) {
        state.SkipWithError("the placed rule could not be selected");
        return;
    }
    // Stays -1 if the callback never runs or finds no trait table, and becomes -2 if the records'
    // table is hidden. Neither can equal a record count, so the check after the loop catches both.
    int32 rows = -1;
    for (auto _ : state) {
        // Queued before the dialog is opened, once per iteration, because the callback is what
        // answers the dialog. It writes to `rows` by reference and so must run before this
        // function returns.
        HeadlessUser::Get().QueueDialogCallback(400, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            InterfacePtr<IControlView> traits(utils ? utils->QueryWidget(WidgetID(0xe54f4)) : nullptr);
            InterfacePtr<ITBTableController> model(traits, IID_ITBTABLECONTROLLER);
            rows = model ? model->GetNumberOfRows() : -1;
            // The records' table shows only with the data source view made of the rule's records.
            if (!utils->IsWidgetVisible(WidgetID(0xe54f6))) rows = -2;
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            // Cancelling from inside the callback closes the dialog, so an iteration covers
            // opening, reading the row count and closing.
            if (dialog) dialog->CancelDialog();
        });
        dialogs->ShowFormattingRulesDialog();
    }
    if (rows != records) state.SkipWithError(("the dialog showed " + std::to_string(rows) + " traits").c_str());
    // The same inverted rate as in the select-all: 1,000 records at 3 ms an iteration come out as
    // 3 us per row.
    state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(records) * 1e-6,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    HeadlessUser::Get().ClearRecord();
    DocumentManager::Get().SetFrontDocument(RulesDropDocument());
}
BENCHMARK(BM_RuleInformationDialog)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Made first, because the host's options take its path.
    RulesDropSandbox() = std::make_unique<BenchSandbox>("tz-bench-rules-drop");
    const auto folder = HeadlessHost::DefaultPlugInFolder();
    HeadlessHostOptions options{RulesDropSandbox()->Path(),
                                {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                {GetPlugIn()}};
    auto host = std::make_unique<HeadlessHost>(std::move(options));
    if (host->Start() != kSuccess) return 1;
    // The document is made before the panel shows, which would rebuild after every command.
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    // The rules come before the set, whose members refer to them by name.
    for (int k = 0; k < kRules; ++k) manager->P_ProcessNewRuleCmd(RulesDropName(k), nullptr);
    sets->P_UpdateRuleSet(-1, WideString("Target"), RulesDropSetMembers());
    RulesDropDocument() = document;
    DocumentManager::Get().SetFrontDocument(document);
    host->RunIdle();
    // Called for its effect of showing the panel; the widget it returns is not needed. The first
    // showing is thus over before a benchmark starts.
    RulesDropWidget(kTBUIRulesPanelRulesTableWidgetID);
    host->RunIdle();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The host goes before the sandbox, so the folder it was given outlives it. The early return
    // above keeps the same order, since the local host is destroyed before the static sandbox.
    host.reset();
    RulesDropSandbox().reset();
    return 0;
}
