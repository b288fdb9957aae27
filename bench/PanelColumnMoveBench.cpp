// A column of a data source panel dragged by its header through 50 mouse samples over
// 10,000, 100,000 and 1,000,000 records: the ghost follows every sample (one immediate
// redraw each) and, released beside its own place, glides back. The baseline, in the same
// run and the same panel, is the same 50 immediate redraws without the drag. The move must
// stay within 1.3x of the baseline, and its time per sample flat (within 10%) over the
// record counts: only the visible rows are drawn.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "PanelBenchHost.h"
#include "TBUIColumnRelocation.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PanelColumnMoveBench {

constexpr int32 kSamples = 50;
constexpr int32 kColumnWidth = 100;

// One host per record count, its panel over the records' five columns A to E, each 100
// wide, scrolled to the middle.
PanelBenchSetup MoveSetup(int64_t records)
{
    PanelBenchSetup setup;
    setup.fSandbox = "tz-column-move-bench-" + std::to_string(records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    setup.fFileName = "Items.csv";
    setup.fWrite = [records](std::ostream& out) {
        out << "A,B,C,D,E\n";
        for (int64_t i = 0; i < records; ++i) out << i << ",b" << i << ",c" << i << ",d" << i << ",e" << i << "\n";
    };
    setup.fViews = {"Items"};
    return setup;
}

class MoveHost {
public:
    static MoveHost* For(int64_t records, benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For("PanelColumnMoveBench", records, MoveSetup, state);
        if (!host) return nullptr;
        static MoveHost moves;
        PanelBenchHost::Panel& panel = host->GetPanel();
        moves.fHost = host;
        // Once per host, which For makes anew for each record count.
        if (moves.fRecords != records) {
            moves.fRecords = records;
            if (panel.fModel->GetNumberOfColumns() != 5) {
                host->Fail("the data source panel does not show the five columns");
                state.SkipWithError(host->Error().c_str());
                return nullptr;
            }
            for (int32 c = 0; c < 5; ++c) panel.fModel->ResizeColumn(c, kColumnWidth);
            panel.fController->ScrollToRow(static_cast<int32>(records / 2));
            host->Paint();
        }
        return &moves;
    }

    // Presses on column B's header, wanders over it through the samples and lets go there:
    // no column moves, the ghost glides back.
    void MoveColumn() const
    {
        PanelBenchHost::Panel& panel = fHost->GetPanel();
        const double header = panel.fModel->GetHeaderHeight() - 10;
        int32 left = 0;
        int32 width = 0;
        panel.fController->ColumnInfoFromColumnNumber(1, &left, &width);
        const double x = left + width / 2.0;
        std::vector<HeadlessUser::MouseSample> samples;
        for (int32 i = 0; i < kSamples; ++i)
            samples.push_back({panel.fTable->ViewToGlobal(PMPoint(x + 5 + (i % 2 ? 1 : -1) * (i % 10), header)), true});
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, panel.fTable->ViewToGlobal(PMPoint(x, header)), 0, 1);
        TBUIColumnRelocation::TrackColumnRelocation(panel.fTable, &press);
        HeadlessUser::Get().ClearRecord();
    }
    void Redraws() const
    {
        for (int32 i = 0; i < kSamples; ++i) fHost->GetPanel().fController->ForceRedraw(nullptr, kTrue);
    }

private:
    PanelBenchHost* fHost = nullptr;
    int64_t fRecords = -1;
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

}  // namespace PanelColumnMoveBench
}  // namespace
