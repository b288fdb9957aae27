// The row options dialog (312) as the user works it, over a table of 4,000 rows placed in the
// front document: 400 or 4,000 rows selected, the dialog opened on a data source view, the
// record button and a delete option chosen, OK. The baseline BM_RowOptionsSuiteCalls makes
// the same suite calls in one command sequence. Targets: the dialog within 1.3x of the
// baseline at the same row count, and its time per row flat from 400 to 4,000. Each run
// switches the delete option, so that every OK changes every selected row.
// BM_RowOptionsDialogCancelled opens, fills and cancels the dialog: its fixed share.

#include "BenchMain.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBDSV.h"
#include "ITBTableAttrSuite.h"
#include "ITBUIDialogs.h"
#include "base/GridArea.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int32 kRowBenchRows = 4000;

bool RowBenchStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// The host with a small data source's view and the document's table, made once.
class RowBenchHost {
public:
    static std::unique_ptr<RowBenchHost>& Slot()
    {
        static std::unique_ptr<RowBenchHost> current;
        return current;
    }
    static RowBenchHost* Get(benchmark::State& state)
    {
        if (!Slot()) Slot().reset(new RowBenchHost);
        if (!Slot()->fError.empty()) {
            state.SkipWithError(Slot()->fError.c_str());
            return nullptr;
        }
        return Slot().get();
    }
    ~RowBenchHost() { fHost.reset(); }

    bool Select(int32 rows) const
    {
        return Utils<ISelectionUtils>()->SelectCells(fTable, GridArea(0, 0, rows, 3)) != kFalse;
    }
    // The delete option each run writes: 2 and 3 by turns.
    uint32 NextDeleteButton() { return (fRuns++ % 2 == 0) ? 0x8ccec : 0x8cced; }
    int32 DeleteOptionOf(uint32 button) const { return button == 0x8ccec ? 2 : 3; }

    // Opened, filled and cancelled: the dialog's cost without its OK.
    bool OpenAndCancel()
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(312));
        InterfacePtr<IUIDData> view(dialog ? dialog->GetDialogPanel() : nullptr, IID_IUIDDATA);
        if (!view) return false;
        view->Set(fView);
        bool cancelled = false;
        HeadlessUser::Get().QueueDialogCallback(
            312, [&](IPMUnknown* panel) { cancelled = RowBenchStep(panel, DialogStep::Kind::kCancel); });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return cancelled;
    }

    bool ThroughDialog(uint32 deleteButton)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(312));
        InterfacePtr<IUIDData> view(dialog ? dialog->GetDialogPanel() : nullptr, IID_IUIDDATA);
        if (!view) return false;
        view->Set(fView);
        bool confirmed = false;
        HeadlessUser::Get().QueueDialogCallback(312, [&](IPMUnknown* panel) {
            RowBenchStep(panel, DialogStep::Kind::kCheck, 0x8ccb9);
            RowBenchStep(panel, DialogStep::Kind::kCheck, deleteButton);
            confirmed = RowBenchStep(panel, DialogStep::Kind::kOK);
        });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return confirmed;
    }

    // What the dialog's OK writes for a record body row, through the suite, in one sequence.
    bool SuiteCalls(int32 deleteOption) const
    {
        InterfacePtr<ITBTableAttrSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBTableAttrSuite>());
        if (!suite) return false;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        bool ok = suite->SetAllowSingleInstanceRowOption(kFalse) == kSuccess;
        ok = ok && suite->SetPopulateWithRowOption(TBTableRowOptions::kPopulateWithRecord) == kSuccess;
        ok = ok && suite->SetGroupNameRowOption(PMString()) == kSuccess;
        ok = ok && suite->SetRowTypeRowOption(TBTableRowOptions::kRowTypeBody) == kSuccess;
        ok = ok && suite->SetDeleteRowOption(static_cast<ITBTableAttrSuite::eDeleteRowOption>(deleteOption)) ==
                       kSuccess;
        CmdUtils::EndCommandSequence(sequence);
        return ok;
    }
    // The undo history kept short, outside the timing.
    void Forget() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        if (history) history->DiscardHistory(fDocument);
    }

    std::string fError;

private:
    RowBenchHost() : fSandbox("tz-table-options-dialog-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        const fs::path csv = fSandbox.Path() / "rows.csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name,Size\r\n";
            for (int32 r = 0; r < 10; ++r) out << "K" << r << ",N" << r << ",S\r\n";
        }
        fView = MakeProductsView(csv, fName, fError);
        if (!fView.GetDataBase()) return;
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fTable = TableUtils::CreateTable(builder.GetStory(0), kRowBenchRows, 3);
        if (!fTable.GetDataBase()) fError = "the table could not be made";
        HeadlessUser::Get().ClearRecord();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    PMString fName{"Rows Bench", PMString::kDontTranslateDuringCall};
    UIDRef fView;
    UIDRef fDocument;
    UIDRef fTable;
    int32 fRuns = 0;
};

void BM_RowOptionsDialog(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state) {
        if (!bench->ThroughDialog(bench->NextDeleteButton())) return state.SkipWithError("the dialog refused its OK");
        state.PauseTiming();
        bench->Forget();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_RowOptionsSuiteCalls(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state) {
        if (!bench->SuiteCalls(bench->DeleteOptionOf(bench->NextDeleteButton())))
            return state.SkipWithError("a suite call failed");
        state.PauseTiming();
        bench->Forget();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Where the dialog's time beyond the suite calls goes: opening, filling and closing it.
void BM_RowOptionsDialogCancelled(benchmark::State& state)
{
    RowBenchHost* bench = RowBenchHost::Get(state);
    if (!bench || !bench->Select(static_cast<int32>(state.range(0))))
        return state.SkipWithError("the rows could not be selected");
    for (auto _ : state)
        if (!bench->OpenAndCancel()) return state.SkipWithError("the dialog did not cancel");
}

}  // namespace

BENCHMARK(BM_RowOptionsDialogCancelled)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowOptionsSuiteCalls)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowOptionsDialog)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return RunBenchmarksThen(argc, argv, [] { RowBenchHost::Slot().reset(); });
}
