// A 40-widget dialog with its controller and observer, opened, scripted (five values, OK)
// and closed; against it, building and releasing the same widget tree directly. The dialog
// counters give the time per dialog and the heap in use after the first 100 and after all
// runs, which must stay flat however many dialogs the session has seen.

#include "BenchSandbox.h"

#include "base/PMRect.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/HeadlessHost.h"
#include "ui/CDialogController.h"
#include "ui/CDialogObserver.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/UIIDs.h"
#include "ui/WidgetBuilder.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ctime>
#include <memory>

// Times scripted dialogs run through a headless host, against bare builds of the same view
// resource. A plug-in object supplies the view and a dialog boss with its own controller and
// observer. Whichever benchmark runs first starts the host, which then stays in a static slot for
// the next one. For each dialog the script is queued first, then the dialog is created, opened and
// waited for, and the run stops unless OK closed it. main releases the host once the benchmarks
// are done.
DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr PluginID kDialogBenchPluginID{0x76000};
constexpr ClassID kDialogBenchBoss{0x76001};
constexpr ImplementationID kDialogBenchControllerImpl{0x76101};
constexpr ImplementationID kDialogBenchObserverImpl{0x76102};
constexpr RsrcID kDialogBenchRsrc{600};
// Ten rows of four widgets: a label, an edit box, a check box and a drop-down; the last
// row's check box and drop-down are Cancel and OK.
constexpr int32 kDialogBenchRows = 10;
constexpr uint32 kDialogBenchFirstWidget = 0x76200;

// Numbers the widgets row by row, so IDs stay distinct while column is 0 to 3: row 4, column 1
// gives 0x76200 + 17 = 0x76211. The view, controller, observer and script all find a widget
// through this function, so a change to the numbering reaches them together.
WidgetID BenchWidget(int32 row, int32 column)
{
    return WidgetID(kDialogBenchFirstWidget + static_cast<uint32>(row * 4 + column));
}

// The edit boxes the script sets, the controller reads and the observer watches.
constexpr int32 kDialogBenchScriptedRows = 5;

class DialogBenchController : public CDialogController {
public:
    explicit DialogBenchController(IPMUnknown* boss) : CDialogController(boss) {}
    void InitializeDialogFields(IActiveContext*) override
    {
        for (int32 row = 0; row < kDialogBenchScriptedRows; ++row)
            SetTextControlData(BenchWidget(row, 1), PMString("start", PMString::kDontTranslateDuringCall));
    }
    // Names no widget as failing, so OK goes on to apply the fields and close the dialog.
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override
    {
        // The values go nowhere; DoNotOptimize keeps the reads from being dropped as unused.
        for (int32 row = 0; row < kDialogBenchScriptedRows; ++row)
            benchmark::DoNotOptimize(GetTextControlData(BenchWidget(row, 1)));
    }
};

// Adds the cost of watching the scripted edit boxes. It attaches and detaches but has no handling
// of its own for their changes.
class DialogBenchObserver : public CDialogObserver {
public:
    explicit DialogBenchObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    void AutoAttach() override
    {
        CDialogObserver::AutoAttach();
        for (int32 row = 0; row < kDialogBenchScriptedRows; ++row)
            AttachToWidget(BenchWidget(row, 1), IID_ITEXTCONTROLDATA, GetOwnPanel());
    }
    // Must mirror AutoAttach: the same widgets, interface ID and panel, or an attachment would
    // outlive its dialog.
    void AutoDetach() override
    {
        CDialogObserver::AutoDetach();
        for (int32 row = 0; row < kDialogBenchScriptedRows; ++row)
            DetachFromWidget(BenchWidget(row, 1), IID_ITEXTCONTROLDATA, GetOwnPanel());
    }
};

ViewWidget DialogBenchView()
{
    ViewWidget root{.fClass = kDialogBenchBoss, .fID = WidgetID(0x761FF), .fFrame = {0, 0, 600, 440}, .fText = "Bench"};
    for (int32 row = 0; row < kDialogBenchRows; ++row) {
        const double top = 10 + row * 40;
        // In the last row the standard Cancel and OK IDs replace BenchWidget(9, 2) and
        // BenchWidget(9, 3). The scripted rows are 0 to 4, so the script never touches this row's
        // edit box.
        const bool last = row == kDialogBenchRows - 1;
        root.fChildren.push_back({.fClass = kStaticTextWidgetBoss,
                                  .fID = BenchWidget(row, 0),
                                  .fFrame = {10, top, 110, top + 20},
                                  .fText = "Label",
                                  .fTextTranslatable = false});
        root.fChildren.push_back(
            {.fClass = kEditBoxWidgetBoss, .fID = BenchWidget(row, 1), .fFrame = {120, top, 300, top + 20}});
        root.fChildren.push_back({.fClass = last ? kCancelButtonWidgetBoss : kCheckBoxWidgetBoss,
                                  .fID = last ? kCancelButtonWidgetID : BenchWidget(row, 2),
                                  .fFrame = {310, top, 400, top + 20},
                                  .fText = last ? "Cancel" : "Flag",
                                  .fTextTranslatable = false});
        root.fChildren.push_back(
            {.fClass = last ? kButtonWidgetBoss : kDropDownListWidgetBoss,
             .fID = last ? kOKButtonWidgetID : BenchWidget(row, 3),
             .fFrame = {410, top, 590, top + 20},
             .fText = last ? "OK" : "",
             .fTextTranslatable = false,
             .fItems = last ? std::vector<std::string>{} : std::vector<std::string>{"One", "Two"}});
    }
    return root;
}

// Built on the first call and kept for the life of the process. The two implementation IDs listed
// for the boss must be the ones registered at the end of the file, since that is how the boss gets
// its controller and observer.
const PlugInResources& DialogBenchResources()
{
    static const PlugInResources resources{
        kDialogBenchPluginID,
        "dialog bench",
        {{kDialogBenchBoss,
          kDialogBoss,
          {{IID_IDIALOGCONTROLLER, kDialogBenchControllerImpl}, {IID_IOBSERVER, kDialogBenchObserverImpl}}}},
        {},
        {},
        {},
        {{kDialogBenchRsrc, "", DialogBenchView()}},
    };
    return resources;
}

class DialogBenchPlugIn : public PlugIn {
public:
    // Passes the function itself, not its result, so constructing the plug-in does not build the
    // resources.
    DialogBenchPlugIn() : PlugIn(&DialogBenchResources, &PlugInFactoryList) {}
};

PlugIn* DialogBenchPlugInObject()
{
    static DialogBenchPlugIn plugIn;
    return &plugIn;
}

// The host the benchmarks share; main ends it while the host's own singletons still live.
struct DialogBenchHost {
    // Member order matters: the host needs the sandbox's path and fStarted needs the host.
    // Destruction runs the other way, so the host ends before its sandbox goes.
    BenchSandbox fSandbox{"tz-dialog-bench"};
    HeadlessHost fHost{HeadlessHostOptions{fSandbox.Path(), {}, {DialogBenchPlugInObject()}}};
    bool fStarted = fHost.Start() == kSuccess;
};

std::unique_ptr<DialogBenchHost>& DialogBenchHostSlot()
{
    static std::unique_ptr<DialogBenchHost> host;
    return host;
}

// Creates the host on the first call and reuses it afterwards. A failed start is remembered, not
// retried, so later benchmarks are skipped too. On false the caller must return without entering
// its timing loop.
bool StartDialogBenchHost(benchmark::State& state)
{
    if (!DialogBenchHostSlot()) DialogBenchHostSlot() = std::make_unique<DialogBenchHost>();
    if (!DialogBenchHostSlot()->fStarted) state.SkipWithError("the host did not start");
    return DialogBenchHostSlot()->fStarted;
}

RsrcSpec DialogBenchSpec()
{
    return RsrcSpec("", kDialogBenchPluginID, kViewRsrcType, kDialogBenchRsrc);
}

// Runs one dialog from script to close and returns true only if OK closed it. The script is queued
// under the resource ID before the dialog is created, so it is already waiting when the dialog
// opens. Row 3, for example, sets widget 0x7620D to "value 3".
bool RunOneBenchDialog(IDialogMgr* dialogs)
{
    std::vector<DialogStep> steps;
    for (int32 row = 0; row < kDialogBenchScriptedRows; ++row) {
        DialogStep step;
        step.fKind = DialogStep::Kind::kSet;
        step.fWidget = BenchWidget(row, 1);
        step.fText = PMString("value " + std::to_string(row), PMString::kDontTranslateDuringCall);
        steps.push_back(step);
    }
    steps.push_back(DialogStep{});  // OK
    HeadlessUser::Get().QueueDialogScript(static_cast<int32>(kDialogBenchRsrc.Get()), std::move(steps));
    IDialog* dialog = dialogs->CreateNewDialog(DialogBenchSpec(), IDialog::kMovableModal);
    if (!dialog || !dialog->Open()) return false;
    dialog->WaitForDialog();
    // The record is what a test reads afterwards; a long session would keep it, a bench does not.
    HeadlessUser::Get().ClearRecord();
    return dialog->GetClosedBy() == kOKButtonWidgetID;
}

// Counts bytes in live allocations, not memory taken from the system, so freed blocks that the
// allocator keeps do not look like growth.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_ScriptedDialog(benchmark::State& state)
{
    if (!StartDialogBenchHost(state)) return;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    const int64 count = state.range(0);
    double firstSeconds = 0;
    double allSeconds = 0;
    // Signed, so that a heap that shrank after the first 100 gives a negative growth instead of
    // wrapping round.
    int64 heapAfterFirst = 0;
    int64 heapAfterAll = 0;
    for (auto _ : state) {
        // Processor time of the process: the machine is shared, and the wall clock counts the others.
        const std::clock_t start = std::clock();
        for (int64 i = 0; i < count; ++i) {
            if (!RunOneBenchDialog(dialogs)) {
                state.SkipWithError("a dialog did not close with OK");
                return;
            }
            // Reached only when count is at least 100; below that both first-100 figures stay 0
            // and the growth counter would show the whole heap.
            if (i + 1 == 100) {
                firstSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
                // Pending idle work is finished before the heap is read, here and after the last
                // dialog, so both readings are taken in the same settled state. The clock was read
                // just before, so the first figure leaves this work out, while the total includes
                // it.
                IdlePump::RunUntilQuiet();
                heapAfterFirst = static_cast<int64>(HeapInUse());
            }
        }
        allSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        IdlePump::RunUntilQuiet();
        heapAfterAll = static_cast<int64>(HeapInUse());
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds to microseconds per dialog: 0.05 s for the first 100 gives 500.
    state.counters["cpu_us_per_dialog_first_100"] = firstSeconds * 1e6 / 100;
    state.counters["cpu_us_per_dialog_all"] = allSeconds * 1e6 / static_cast<double>(count);
    state.counters["heap_growth_after_100_bytes"] = static_cast<double>(heapAfterAll - heapAfterFirst);
}
// One iteration of 1000 dialogs. The timings and heap readings are overwritten on each iteration,
// and a second one would no longer start from a fresh session.
BENCHMARK(BM_ScriptedDialog)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The yardstick: the same widget bosses built from the resource and released, no dialog.
void BM_WidgetTreeDirectly(benchmark::State& state)
{
    // The host is needed here as well, since the widget bosses and the resource come from its
    // plug-ins.
    if (!StartDialogBenchHost(state)) return;
    const int64 count = state.range(0);
    for (auto _ : state) {
        for (int64 i = 0; i < count; ++i) {
            // The pointer's scope is one pass, so each tree is released before the next is built.
            InterfacePtr<IControlView> tree(WidgetBuilder::BuildFromResource(DialogBenchSpec()));
            benchmark::DoNotOptimize(tree.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WidgetTreeDirectly)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

REGISTER_IMPLEMENTATION(DialogBenchController, kDialogBenchControllerImpl)
REGISTER_IMPLEMENTATION(DialogBenchObserver, kDialogBenchObserverImpl)

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The slot is constructed before the statics that starting the host creates, so at exit it
    // would be destroyed after them. Resetting it here ends the host first; if no benchmark
    // started one, this does nothing.
    DialogBenchHostSlot().reset();
    return 0;
}
