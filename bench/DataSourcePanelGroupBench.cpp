// The grouping dialog's OK grouping a view of 100,000 and 1,000,000 records of the bench's
// product file by Colour (four values), as the user does it: the dialog made from its
// resource with a working copy of the view's grouping, the lists filled, Colour double-clicked
// in the available fields, OK and the set-group-options command processed. The baseline, in
// the same run, processes the same command alone. Target: within 1.1x of the baseline.
// Between iterations (not timed) the view is ungrouped again.

#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ProductFile.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {

const PMString kGroupBenchView("Products", PMString::kDontTranslateDuringCall);

const PlugInResources& GroupBenchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79d40);
        r.fName = "grouping dialog bench";
        return r;
    }();
    return resources;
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
            current.reset(new GroupHost(records));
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

    int64_t fRecords;
    std::string fError;

private:
    explicit GroupHost(int64_t records) : fRecords(records), fSandbox("tz-group-bench-" + std::to_string(records))
    {
        static GroupBenchPlugIn plugIn;
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(records), csv);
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
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fView;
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

}  // namespace

// Each size's dialog run beside its baseline, in the same host.
BENCHMARK(BM_GroupingDialogOK)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetGroupOptionsCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupingDialogOK)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SetGroupOptionsCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    GroupHost::Slot().reset();
    return 0;
}
