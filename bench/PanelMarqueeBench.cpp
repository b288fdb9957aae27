// A marquee of 50 mouse samples swept over the cells of a data source panel of 10,000,
// 100,000 and 1,000,000 records scrolled to the middle, through the host's pointer as the
// user sweeps it: each sample selects what the band covers and redraws the table at once.
// The baseline, in the same run and the same panel, is the same 50 immediate redraws without
// the handler, the table showing the same selections. The sweep must stay within 1.3x of the baseline, and its time per
// sample must not grow with the record count: each sample touches only the rows the band spans.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ProductFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

InterfaceFactory*& PlugInFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

namespace {

constexpr PluginID kUIPluginID{0x8cc00};
constexpr int kSamples = 50;
const PMString kViewName("Products", PMString::kDontTranslateDuringCall);

// One host per record count: the products as a data source and their view in the panel,
// scrolled to the middle.
class MarqueeHost {
public:
    static std::unique_ptr<MarqueeHost>& Slot()
    {
        static std::unique_ptr<MarqueeHost> current;
        return current;
    }
    static MarqueeHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<MarqueeHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new MarqueeHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~MarqueeHost()
    {
        if (fPanel) fPanel->Close();
        fPanel.reset();
        fModel.reset();
        fHost.reset();
    }

    // A press on a cell, 50 moves over the rows shown (each sample somewhere else) and the
    // release, as the user's pointer makes them.
    std::vector<PointerStep> Sweep() const
    {
        const int32 header = fModel->GetHeaderHeight();
        const int32 cell = fModel->GetCellHeight();
        std::vector<PointerStep> steps;
        PointerStep press;
        press.fKind = PointerStep::Kind::kPress;
        press.fWhere = PMPoint(30, header + cell / 2);
        steps.push_back(press);
        for (int i = 0; i < kSamples; ++i) {
            PointerStep move;
            move.fKind = PointerStep::Kind::kMove;
            move.fWhere = PMPoint(60 + (i % 10) * 40, header + cell / 2 + (i % 12) * cell);
            steps.push_back(move);
        }
        PointerStep release;
        release.fKind = PointerStep::Kind::kRelease;
        steps.push_back(release);
        return steps;
    }

    void ClearSelection() const
    {
        for (int32 r = 0; r < fModel->GetNumberOfRows(); ++r) fModel->DeselectRow(r);
        fModel->SetSelectedColumns(K2Vector<int32>());
    }

    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;

private:
    explicit MarqueeHost(int64_t records)
        : fRecords(records), fSandbox("tz-panel-marquee-bench-" + std::to_string(records))
    {
        fs::create_directories(fSandbox.Path() / "Workspace");
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(records), csv);
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBCommands> commands;
        if (!preferences || !settings || !manager || !commands) {
            fError = "the model plug-in is missing";
            return;
        }
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox.Path() / "Workspace")));
        settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
        UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, kViewName, kFalse));
        InterfacePtr<ICommand> view(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                        ? commands->QueryTBDSVNewBossCmd(project, kViewName, kFalse, kFalse)
                                        : nullptr);
        if (!view || commands->ProcessCommand(view, kFalse, nullptr) != kSuccess) {
            fError = "the products' view could not be made";
            return;
        }
        InterfacePtr<ITBDSV>(view->GetItemListReference().GetRef(0), IID_ITBDSV)->Initialise(kFalse);

        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        IDialog* dialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUIPluginID, kViewRsrcType, RsrcID(700)),
                                                             IDialog::kModeless)
                                  : nullptr;
        if (!dialog || !dialog->Open()) {
            fError = "the data source panel did not open";
            return;
        }
        dialog->AddRef();
        fPanel.reset(dialog);
        InterfacePtr<IPanelControlData> widgets(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
        InterfacePtr<ITextControlData> name(dialog->GetDialogPanel(), IID_ITEXTCONTROLDATA);
        InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
        if (!name || !controller) {
            fError = "the data source panel is not available";
            return;
        }
        name->SetString(kViewName, kFalse, kFalse);
        fTable->ForceRedraw(nullptr, kTrue);
        controller->ScrollToRow(static_cast<int32>(records / 2));
        fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        if (!fModel || fModel->GetNumberOfRows() != records || fModel->GetViewTopRow() != records / 2) {
            fError = "the panel does not show the middle of the records";
            return;
        }
        // One sweep before measuring: it must select, or the bench measures nothing.
        ScriptedPointerUser::Run(fTable, Sweep());
        if (fModel->CountSelectedRows() == 0) fError = "the marquee selected nothing";
        HeadlessUser::Get().ClearRecord();
        ClearSelection();
    }

    int64_t fRecords;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IDialog> fPanel;
    std::string fError;
};

void BM_PanelMarquee(benchmark::State& state)
{
    MarqueeHost* host = MarqueeHost::For(state.range(0), state);
    if (!host) return;
    const std::vector<PointerStep> sweep = host->Sweep();
    for (auto _ : state) {
        ScriptedPointerUser::Run(host->fTable, sweep);
        state.PauseTiming();
        HeadlessUser::Get().ClearRecord();
        // A press on the cells the last sweep selected would drag them: each sweep starts
        // on a table with nothing selected, as a marquee.
        host->ClearSelection();
        state.ResumeTiming();
    }
    state.counters["per_sample_us"] =
        benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}

// The same 50 redraws of the table showing what each sample of the sweep selects, that
// selection set on the model directly: the table's own drawing of it without the handler.
void BM_ImmediateRedrawsBaseline(benchmark::State& state)
{
    MarqueeHost* host = MarqueeHost::For(state.range(0), state);
    if (!host) return;
    ITBTableController* model = host->fModel.get();
    const int32 top = model->GetViewTopRow();
    for (auto _ : state)
        for (int i = 0; i < kSamples; ++i) {
            for (int32 r = 0; r <= 11; ++r) model->DeselectRow(top + r);
            for (int32 r = 0; r <= i % 12; ++r) model->SelectRow(top + r, kTrue);
            int32 last = 0;
            int32 left = 0;
            model->ColumnInfoFromXPosition(60 + (i % 10) * 40, &last, &left);
            K2Vector<int32> columns;
            for (int32 c = 0; c <= last && c < model->GetNumberOfColumns(); ++c) columns.push_back(c);
            model->SetSelectedColumns(columns);
            host->fTable->ForceRedraw(nullptr, kTrue);
        }
    state.counters["per_sample_us"] =
        benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}

// Each record count's measures side by side, so that one host serves both.
BENCHMARK(BM_PanelMarquee)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmediateRedrawsBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelMarquee)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmediateRedrawsBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelMarquee)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmediateRedrawsBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    MarqueeHost::Slot().reset();
    return 0;
}
