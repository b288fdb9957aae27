// A column of a data source panel dragged by its header through 50 mouse samples over
// 10,000, 100,000 and 1,000,000 records: the ghost follows every sample (one immediate
// redraw each) and, released beside its own place, glides back. The baseline, in the same
// run and the same panel, is the same 50 immediate redraws without the drag. The move must
// stay within 1.3x of the baseline, and its time per sample flat (within 10%) over the
// record counts: only the visible rows are drawn.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIColumnRelocation.h"
#include "ITBUIPanelUtilities.h"
#include "ui/RsrcSpec.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" PlugIn* GetPlugIn();

namespace fs = std::filesystem;

namespace {

constexpr int32 kSamples = 50;
constexpr int32 kColumnWidth = 100;

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// One host per record count, its panel over the records' five columns A to E.
class MoveHost {
public:
    static std::unique_ptr<MoveHost>& Slot()
    {
        static std::unique_ptr<MoveHost> current;
        return current;
    }
    static MoveHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<MoveHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new MoveHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~MoveHost()
    {
        fPanel.reset();
        fModel = InterfacePtr<ITBTableController>();
        fController = InterfacePtr<ITBUITableController>();
        fHost.reset();
    }

    // Presses on column B's header, wanders over it through the samples and lets go there:
    // no column moves, the ghost glides back.
    void MoveColumn() const
    {
        const double header = fModel->GetHeaderHeight() - 10;
        int32 left = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(1, &left, &width);
        const double x = left + width / 2.0;
        std::vector<HeadlessUser::MouseSample> samples;
        for (int32 i = 0; i < kSamples; ++i)
            samples.push_back({fTable->ViewToGlobal(PMPoint(x + 5 + (i % 2 ? 1 : -1) * (i % 10), header)), true});
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, fTable->ViewToGlobal(PMPoint(x, header)), 0, 1);
        TBUIColumnRelocation::TrackColumnRelocation(fTable, &press);
        HeadlessUser::Get().ClearRecord();
    }
    void Redraws() const
    {
        for (int32 i = 0; i < kSamples; ++i) fController->ForceRedraw(nullptr, kTrue);
    }

private:
    explicit MoveHost(int64_t records)
        : fRecords(records), fSandbox("tz-column-move-bench-" + std::to_string(records))
    {
        const fs::path csv = fSandbox.Path() / "Items.csv";
        {
            std::ofstream out(csv);
            out << "A,B,C,D,E\n";
            for (int64_t i = 0; i < records; ++i) out << i << ",b" << i << ",c" << i << ",d" << i << ",e" << i << "\n";
        }
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBCommands> commands;
        if (!manager || !commands) {
            fError = "the model plug-in is missing";
            return;
        }
        UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, Text("Items"), kTrue));
        InterfacePtr<ICommand> make(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                        ? commands->QueryTBDSVNewBossCmd(project, Text("Items"), kFalse, kFalse)
                                        : nullptr);
        if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) {
            fError = "the view could not be made";
            return;
        }
        const UIDRef view = make->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
        fPanel.reset(Utils<ITBUIPanelUtilities>()->CreatePanel(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)),
                                                              project, Text("Items"), kTrue));
        InterfacePtr<IPanelControlData> widgets(fPanel.get(), IID_IPANELCONTROLDATA);
        fTable = widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
        fModel = InterfacePtr<ITBTableController>(view, IID_ITBTABLECONTROLLER);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        if (!fTable || !fModel || !fController || fModel->GetNumberOfColumns() != 5) {
            fError = "the data source panel is not available";
            return;
        }
        for (int32 c = 0; c < 5; ++c) fModel->ResizeColumn(c, kColumnWidth);
        fController->ScrollToRow(static_cast<int32>(records / 2));
        fTable->ForceRedraw(nullptr, kTrue);
    }

    int64_t fRecords;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IControlView> fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    std::string fError;
};

void BM_ColumnMove(benchmark::State& state)
{
    MoveHost* host = MoveHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->MoveColumn();
    state.counters["per_sample_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSamples,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColumnMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Baseline50Redraws(benchmark::State& state)
{
    MoveHost* host = MoveHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->Redraws();
}
BENCHMARK(BM_Baseline50Redraws)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    MoveHost::Slot().reset();
    return 0;
}
