// The panel information dialog over 100,000 and 1,000,000 records of the bench's product
// file, one in ten marked deleted: the dialog opened from its resource on the panel's view and
// initialised (its counts and buttons), then cancelled by the scripted user; and "show
// deleted", which opens the panel of the deleted records and closes the dialog. The
// baseline, in the same run, is one pass over the record list reading each record's status
// and whether it is placed. Targets: time per record flat (10%) from 100,000 to 1,000,000;
// within 8x of the pass. Between iterations (not timed) the panel "show deleted" made goes.
// Apart from them, the hierarchy browser painted over a folder of 1,000, 10,000 and 100,000
// files, its one column of that many members laid out whole; time per member flat from 1,000.

#include "ITBCommands.h"
#include "ITBDSVBossList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "ITBUIHierarchyData.h"
#include "PanelBenchHost.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataSourcePanelInfoBench {

namespace fs = std::filesystem;

constexpr PluginID kInfoBenchPluginID{0x79d00};
constexpr RsrcID kBrowserDialogRsrc{0x79d01};
constexpr WidgetID kBrowserID{0x146cc8};
constexpr WidgetID kShowDeleted{0x8cc6e};

// A dialog holding the browser with its scroll bar, as the tests host it.
const PlugInResources& InfoBenchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kInfoBenchPluginID;
        r.fName = "panel information bench";
        r.fViews = {{kBrowserDialogRsrc,
                     "",
                     {.fClass = kDialogBoss,
                      .fID = WidgetID(0x79d02),
                      .fFrame = {0, 0, 616, 200},
                      .fText = "Browser",
                      .fChildren = {
                          {.fClass = kTBUIHierarchyBrowserWidgetBoss, .fID = kBrowserID, .fFrame = {0, 0, 600, 200}},
                          {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc05), .fFrame = {600, 0, 616, 200}}}}}};
        return r;
    }();
    return resources;
}

// The bench plug-in has resources only: no implementations of its own.
InterfaceFactory*& InfoBenchFactories()
{
    static InterfaceFactory* none = nullptr;
    return none;
}

class InfoBenchPlugIn : public PlugIn {
public:
    InfoBenchPlugIn() : PlugIn(&InfoBenchResources, &InfoBenchFactories) {}
};

PanelBenchSetup InfoBenchSetup(int64_t records)
{
    static InfoBenchPlugIn plugIn;
    PanelBenchSetup setup = PanelBenchSetup::Products("tz-info-bench", records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn(), &plugIn};
    // One record in ten deleted, as a synchronisation that keeps deleted records marks them.
    setup.fPrepareSaved = [](const UIDRef& project) {
        InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
        if (!list) return false;
        for (int32 i = 0; i < list->Length(); i += 10) list->GetAt(i)->SetSynchroniseStatus(ITBRecord::kDeleted);
        return true;
    };
    return setup;
}

// Deletes the workspace's views but the bench's own: those "show deleted" made.
void RemoveShownPanels(const UIDRef& own)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    Utils<ITBCommands> commands;
    for (int32 i = views ? views->Length() - 1 : -1; i >= 0; --i) {
        UIDRef view = views->GetByIndex(i);
        if (view == own) continue;
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
        if (remove) commands->ProcessCommand(remove, kFalse, nullptr);
    }
}

int32 CountViews()
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    return views ? views->Length() : 0;
}

// The dialog on the panel's view, its user doing `steps`; false when it did not open.
bool RunInformationDialog(PanelBenchHost* host, std::vector<DialogStep> steps)
{
    HeadlessUser::Get().QueueDialogScript(278, std::move(steps));
    Utils<ITBUIDialogs> dialogs;
    const bool opened = dialogs && dialogs->ShowViewInformationDialog(host->GetPanel().fView) == 1;
    HeadlessUser::Get().ClearRecord();
    return opened && HeadlessUser::Get().CountPendingAnswers() == 0;
}

DialogStep InfoBenchStep(DialogStep::Kind kind, WidgetID widget = kInvalidWidgetID)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    return step;
}

void BM_InformationDialogOpened(benchmark::State& state)
{
    PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelInfoBench", state.range(0), InfoBenchSetup, state);
    if (!host) return;
    for (auto _ : state) {
        if (!RunInformationDialog(host, {InfoBenchStep(DialogStep::Kind::kCancel)})) {
            state.SkipWithError("the information dialog did not open");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InformationShowDeleted(benchmark::State& state)
{
    PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelInfoBench", state.range(0), InfoBenchSetup, state);
    if (!host) return;
    const int32 views = CountViews();
    for (auto _ : state) {
        if (!RunInformationDialog(host, {InfoBenchStep(DialogStep::Kind::kClick, kShowDeleted)}) ||
            CountViews() != views + 1) {
            state.SkipWithError("\"show deleted\" made no panel");
            return;
        }
        state.PauseTiming();
        RemoveShownPanels(host->GetPanel().fView);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: every record's status and placed state read once.
void BM_RecordStatusPass(benchmark::State& state)
{
    PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelInfoBench", state.range(0), InfoBenchSetup, state);
    if (!host) return;
    InterfacePtr<ITBRecordList> list(host->Project(), IID_ITBRECORDLIST);
    const int32 expected = static_cast<int32>((state.range(0) + 9) / 10);
    for (auto _ : state) {
        int32 deleted = 0, placed = 0;
        for (int32 i = 0; i < list->Length(); ++i) {
            const ITBRecord* record = list->GetAt(i);
            deleted += record->GetSynchroniseStatus() == ITBRecord::kDeleted ? 1 : 0;
            placed += record->AnyFieldsPlaced() ? 1 : 0;
        }
        benchmark::DoNotOptimize(placed);
        if (deleted != expected) {
            state.SkipWithError("the deleted records are not one in ten");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The browser's dialog over a folder of `members` files, painted once so that its first
// column lists them; null, the benchmark skipped, when it cannot be.
class BrowserBench {
public:
    static BrowserBench* For(int64_t members, benchmark::State& state)
    {
        // A small data source: the browser needs the host, not the records.
        PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelInfoBench", 1000, InfoBenchSetup, state);
        if (!host) return nullptr;
        static BrowserBench bench;
        if (bench.fHost != host || bench.fMembers != members) bench.Make(host, members);
        if (!bench.fError.empty()) {
            state.SkipWithError(bench.fError.c_str());
            return nullptr;
        }
        return &bench;
    }
    void Paint() const { fBrowser->ForceRedraw(nullptr, kTrue); }

private:
    void Make(PanelBenchHost* host, int64_t members)
    {
        if (fDialog && fHost == host) fDialog->Close();
        fHost = host;
        fMembers = members;
        fError.clear();
        const fs::path folder = host->Sandbox() / ("browsed-" + std::to_string(members));
        fs::create_directories(folder);
        for (int64_t i = 0; i < members; ++i) std::ofstream(folder / ("file-" + std::to_string(i) + ".txt"));
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        fDialog = dialogs ? dialogs->CreateNewDialog(
                                RsrcSpec("", kInfoBenchPluginID, kViewRsrcType, kBrowserDialogRsrc), IDialog::kModeless)
                          : nullptr;
        if (!fDialog || !fDialog->Open()) {
            fError = "the browser's dialog did not open";
            return;
        }
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fBrowser = panel ? panel->FindWidget(kBrowserID) : nullptr;
        InterfacePtr<ITBUIHierarchyData> data(fBrowser, IID_ITBUIHIERARCHYDATA);
        InterfacePtr<IStringData> root(fBrowser, IID_ISTRINGDATA);
        if (!data || !root) {
            fError = "the dialog holds no browser";
            return;
        }
        root->Set(PMString(folder.string().c_str(), PMString::kDontTranslateDuringCall));
        data->RemoveAllLevels();
        Paint();
        if (data->GetLevelCount() != 1 || data->GetLevel(0)->GetMemberCount() != members)
            fError = "the browser does not list the folder's files";
    }

    PanelBenchHost* fHost = nullptr;
    int64_t fMembers = -1;
    IDialog* fDialog = nullptr;
    IControlView* fBrowser = nullptr;
    std::string fError;
};

void BM_BrowserPaint(benchmark::State& state)
{
    BrowserBench* bench = BrowserBench::For(state.range(0), state);
    if (!bench) return;
    for (auto _ : state) bench->Paint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each size's dialog runs beside its baseline, in the same host.
BENCHMARK(BM_InformationDialogOpened)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InformationShowDeleted)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordStatusPass)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InformationDialogOpened)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InformationShowDeleted)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordStatusPass)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BrowserPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace DataSourcePanelInfoBench
}  // namespace
