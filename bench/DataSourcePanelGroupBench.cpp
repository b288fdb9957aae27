// The grouping dialog's OK grouping a view of 100,000 and 1,000,000 records of the bench's
// product file by Colour (four values), as the user does it: the dialog made from its
// resource with a working copy of the view's grouping, the lists filled, Colour double-clicked
// in the available fields, OK and the set-group-options command processed. The baseline, in
// the same run, processes the same command alone. Target: within 1.1x of the baseline.
// Between iterations (not timed) the view is ungrouped again.
//
// The saved subsets submenu of the panels' popup menu, on the same views (the file with a
// Series column of 50 values): a saved subset (Colour red) chosen from the menu as the user
// does it, beside the apply-filter command processed alone (within 1.1x); the menu built with
// 100 subsets (flat, within 10%, over the record counts); subsets made from Series through the
// menu and the create-subsets dialog (time per record flat from 100,000 to 1,000,000).

#include "BenchHostTurn.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ProductFile.h"
#include "TBID.h"
#include "TBUIID.h"
#include "actions/IMenuManager.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"
#include "user/UserScript.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataSourcePanelGroupBench {

const PMString kGroupBenchView("Products", PMString::kDontTranslateDuringCall);
// What the subsets menu is shown for: a widget naming the view by its text, as a panel's do.
constexpr ClassID kSubsetBenchPanelWidgetBoss{0x79d41};
constexpr int32 kSubsetBenchSeries = 50;
const PMString kSubsetBenchMenu("0x53500kTBPopupMenuNameKey", PMString::kDontTranslateDuringCall);

const PlugInResources& GroupBenchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79d40);
        r.fName = "grouping dialog bench";
        r.fClasses = {{kSubsetBenchPanelWidgetBoss,
                       kInvalidClass,
                       {{IID_ITBPANELUTILS, kTBPanelUtilsImpl}, {IID_ITEXTCONTROLDATA, kTextControlDataImpl}}}};
        return r;
    }();
    return resources;
}

// The bench's product file with a Series column of 50 values after its own.
void WriteSeriesProductFile(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    for (int64_t row = -1; std::getline(in, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << line << (row < 0 ? std::string(",Series") : ",Series " + std::to_string(row % kSubsetBenchSeries))
            << "\r\n";
    }
}

class GroupBenchPlugIn : public PlugIn {
public:
    GroupBenchPlugIn() : PlugIn(&GroupBenchResources, &NoImplementations) {}

private:
    static InterfaceFactory*& NoImplementations()
    {
        static InterfaceFactory* head = nullptr;
        return head;
    }
};

class GroupHost {
public:
    static std::unique_ptr<GroupHost>& Slot()
    {
        static std::unique_ptr<GroupHost> current;
        return current;
    }
    static GroupHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<GroupHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            EndKeptHost();
            current.reset(new GroupHost(records));
            KeptHostEnd() = [] { Slot().reset(); };
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~GroupHost()
    {
        fHost.reset();
    }

    // The grouping by Colour as the dialog's user confirms it: a double-click on Colour in the
    // available fields, then OK.
    bool GroupThroughDialog()
    {
        bool confirmed = false;
        HeadlessUser::Get().QueueDialogCallback(300, [&](IPMUnknown* dialog) {
            InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
            InterfacePtr<IControlView> fields(utils ? utils->QueryWidget(WidgetID(0x8cc02)) : nullptr);
            InterfacePtr<ITBTableController> model(fields, IID_ITBTABLECONTROLLER);
            if (!model) return;
            // Colour is the third column.
            PointerStep twice;
            twice.fKind = PointerStep::Kind::kDoubleClick;
            twice.fWhere = PMPoint(50, 20 + 20 * 2 + 10);
            ScriptedPointerUser::Run(fields, {twice});
            InterfacePtr<IWidgetParent> parent(dialog, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> window(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            confirmed = window && window->ConfirmDialog(kOKButtonWidgetID);
        });
        Utils<ITBUIDialogs>()->ShowGroupingDialog(ViewGroups());
        return confirmed;
    }
    // A set-group-options command on the view regrouping it (one reference), not processed.
    ICommand* QueryGroupCommand() const
    {
        Utils<ITBCommands> commands;
        return commands ? commands->QueryTBDSVSetGroupOptionsCmd(ViewGroups(), kTrue) : nullptr;
    }
    // Groups as `source` says (nil: no levels).
    bool GroupCommand(const ITBDSVGroupOptions* source)
    {
        InterfacePtr<ICommand> group(QueryGroupCommand());
        InterfacePtr<ITBDSVGroupOptions> wanted(group, IID_ITBDSVGROUPOPTIONS);
        if (!wanted) return false;
        if (source) wanted->Clone(source);
        else wanted->RemoveAll(kFalse);
        return Utils<ITBCommands>()->ProcessCommand(group) == kSuccess;
    }
    // Ungrouped again, outside the timing.
    void Ungroup()
    {
        GroupCommand(nullptr);
        HeadlessUser::Get().ClearRecord();
    }
    // The panel's top rows: the groups once grouped.
    int32 TopRows() const
    {
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        return table ? table->GetNumberOfRowsWithoutAParent() : 0;
    }
    InterfacePtr<ITBDSVGroupOptions> ViewGroups() const
    {
        return InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS);
    }

    // The popup menu shown for the panel's widget, `item` chosen in it as the user does.
    bool ChooseFromSubsetsMenu(const char* item)
    {
        HeadlessUser::Get().QueueMenuChoice(PMString(item));
        return Menus()->PopUpMenu(kSubsetBenchMenu, PMPoint(), fPanelWidget) != kInvalidActionID;
    }
    // The subsets submenu's items as the menu is built to show.
    size_t SubsetMenuItems()
    {
        for (const IMenuManager::BuiltItem& menu : Menus()->BuildMenu(kSubsetBenchMenu, PMPoint(), fPanelWidget))
            if (menu.fAction == kInvalidActionID && !menu.fItems.empty()) return menu.fItems.size();
        return 0;
    }
    // Exactly the subsets "Subset 0".."Subset n-1", each Colour equal to red (not timed).
    bool SetSubsets(int32 count)
    {
        if (!DeleteSubsets()) return false;
        Utils<ITBCommands> commands;
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<ICommand> make(commands->QueryTBDSVNewFilterCmd(Subsets(), nullptr));
            InterfacePtr<ITBDSVFilter> data(make, IID_ITBDSVFILTER);
            if (!data) return false;
            data->Reset();
            data->SetName(PMString("Subset " + std::to_string(i)));
            data->SetParameter(0, PMString("Colour"), ITBDSVFilter::kEquals, PMString("red"));
            if (commands->ProcessCommand(make) != kSuccess) return false;
        }
        HeadlessUser::Get().ClearRecord();
        return Subsets()->Length() == count;
    }
    bool DeleteSubsets()
    {
        Utils<ITBCommands> commands;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        while (Subsets()->Length() > 0) {
            InterfacePtr<ITBDSVFilter> first(Subsets()->QueryNth(0));
            InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(Subsets(), first->GetName()));
            if (!remove || commands->ProcessCommand(remove) != kSuccess) break;
        }
        CmdUtils::EndCommandSequence(sequence);
        HeadlessUser::Get().ClearRecord();
        return Subsets()->Length() == 0;
    }
    // The view's filter as it was before any subset (not timed).
    bool ShowAllAgain()
    {
        InterfacePtr<ITBDSVFilter> current(fView, IID_ITBDSVFILTER);
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> holder(commands->QueryTBDSVNewFilterCmd(Subsets(), nullptr));
        InterfacePtr<ITBDSVFilter> none(holder, IID_ITBDSVFILTER);
        if (!current || !none) return false;
        none->Reset();
        InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(current, none, 1));
        return apply && commands->ProcessCommand(apply) == kSuccess && TopRows() == fRecords;
    }
    ITBDSVFilterList* Subsets() const
    {
        InterfacePtr<ITBDSVFilterList> list(fView, IID_ITBDSVFILTERLIST);
        return list.get();
    }
    InterfacePtr<ITBDSVFilter> ViewFilter() const { return InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER); }

    int64_t fRecords;
    std::string fError;

private:
    explicit GroupHost(int64_t records) : fRecords(records), fSandbox("tz-group-bench-" + std::to_string(records))
    {
        static GroupBenchPlugIn plugIn;
        const fs::path csv = fSandbox.Path() / "products.csv";
        WriteSeriesProductFile(GeneratedProductFile(records), csv);
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
            {GetPlugIn(), &plugIn}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        fView = MakeProductsView(csv, kGroupBenchView, fError);
        if (!fError.empty()) return;
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        if (TopRows() != records) fError = "the view does not show every record";
        fPanelWidget.reset(CreateObject(kSubsetBenchPanelWidgetBoss, IID_ITEXTCONTROLDATA));
        InterfacePtr<ITextControlData> name(fPanelWidget, IID_ITEXTCONTROLDATA);
        if (name) name->SetString(kGroupBenchView, kFalse, kFalse);
        if (!name) fError = "no panel widget for the subsets menu";
    }
    IMenuManager* Menus() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        return menus.get();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fView;
    InterfacePtr<IPMUnknown> fPanelWidget;
};

void BM_GroupingDialogOK(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) {
        if (!host->GroupThroughDialog() || host->TopRows() != 4) {
            state.SkipWithError("the dialog did not group by Colour");
            return;
        }
        state.PauseTiming();
        host->Ungroup();
        state.ResumeTiming();
    }
}

void BM_SetGroupOptionsCommand(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    // The options of a command never processed hold the grouping the baseline sends.
    InterfacePtr<ICommand> holder(host->QueryGroupCommand());
    InterfacePtr<ITBDSVGroupOptions> colour(holder, IID_ITBDSVGROUPOPTIONS);
    if (!colour || !colour->AddOrRemove(PMString("Colour"))) {
        state.SkipWithError("no group options to process");
        return;
    }
    for (auto _ : state) {
        if (!host->GroupCommand(colour) || host->TopRows() != 4) {
            state.SkipWithError("the command did not group by Colour");
            return;
        }
        state.PauseTiming();
        host->Ungroup();
        state.ResumeTiming();
    }
}

// A saved subset (Colour red) chosen from the panel's popup menu: the submenu rebuilt, its
// states asked, the apply-filter command processed. The view shows every record again
// between iterations.
void BM_SavedSubsetFromMenu(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    if (!host->SetSubsets(1)) {
        state.SkipWithError("the subset could not be stored");
        return;
    }
    const int64_t red = state.range(0) / 4;
    // Once untimed, as the baseline does: the first filtering after the grouping runs pays
    // for memory they left behind.
    if (!host->ChooseFromSubsetsMenu("0x53500kTBSavedSubsetMenuName:Subset 0") || !host->ShowAllAgain()) {
        state.SkipWithError("the menu did not apply the subset");
        return;
    }
    for (auto _ : state) {
        if (!host->ChooseFromSubsetsMenu("0x53500kTBSavedSubsetMenuName:Subset 0") || host->TopRows() != red) {
            state.SkipWithError("the menu did not apply the subset");
            return;
        }
        state.PauseTiming();
        host->ShowAllAgain();
        state.ResumeTiming();
    }
}

// The baseline: the same subset's apply-filter command processed alone.
void BM_ApplyFilterCommand(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    InterfacePtr<ITBDSVFilter> subset;
    if (host->SetSubsets(1)) subset = InterfacePtr<ITBDSVFilter>(host->Subsets()->QueryNth(0));
    InterfacePtr<ITBDSVFilter> current = host->ViewFilter();
    Utils<ITBCommands> commands;
    if (!subset || !current) {
        state.SkipWithError("the subset could not be stored");
        return;
    }
    const int64_t red = state.range(0) / 4;
    auto applySubset = [&] {
        InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(current, subset, 1));
        return apply && commands->ProcessCommand(apply) == kSuccess && host->TopRows() == red;
    };
    if (!applySubset() || !host->ShowAllAgain()) {
        state.SkipWithError("the command did not apply the subset");
        return;
    }
    for (auto _ : state) {
        if (!applySubset()) {
            state.SkipWithError("the command did not apply the subset");
            return;
        }
        state.PauseTiming();
        host->ShowAllAgain();
        state.ResumeTiming();
    }
}

// The popup menu built to show with 100 saved subsets: the submenu's items removed and made
// again, and every item's state asked.
void BM_SubsetsMenuRebuild(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    if (!host->SetSubsets(ITBDSVFilterList::kMaxFilters)) {
        state.SkipWithError("the subsets could not be stored");
        return;
    }
    for (auto _ : state) {
        if (host->SubsetMenuItems() != 3 + ITBDSVFilterList::kMaxFilters) {
            state.SkipWithError("the menu does not list the subsets");
            return;
        }
    }
}

// Subsets made from the 50 values of Series through the menu and the create-subsets dialog;
// the counter is the time per record. They are deleted again between iterations.
void BM_CreateSubsetsFromField(benchmark::State& state)
{
    GroupHost* host = GroupHost::For(state.range(0), state);
    if (!host) return;
    if (!host->DeleteSubsets()) {
        state.SkipWithError("the subsets could not be deleted");
        return;
    }
    for (auto _ : state) {
        std::string error;
        if (!UserScript::Load("dialog 254: choose 0x8cc41 \"Series\"; ok\n", error) ||
            !host->ChooseFromSubsetsMenu("0x53500kTBSavedSubsetMenuName:0x53500kTBCreateSubsetsMenuItemKey") ||
            host->Subsets()->Length() != kSubsetBenchSeries) {
            state.SkipWithError("the menu did not make a subset per value");
            return;
        }
        state.PauseTiming();
        host->DeleteSubsets();
        state.ResumeTiming();
    }
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each size's dialog run beside its baseline, in the same host.
BENCHMARK(BM_GroupingDialogOK)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetGroupOptionsCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavedSubsetFromMenu)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubsetsMenuRebuild)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateSubsetsFromField)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupingDialogOK)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SetGroupOptionsCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SavedSubsetFromMenu)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApplyFilterCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SubsetsMenuRebuild)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateSubsetsFromField)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace DataSourcePanelGroupBench
}  // namespace
