// A marquee of 50 mouse samples swept over the cells of a data source panel of 10,000,
// 100,000 and 1,000,000 records scrolled to the middle, through the host's pointer as the
// user sweeps it: each sample selects what the band covers and redraws the table at once.
// The baseline, in the same run and the same panel, is the same 50 immediate redraws without
// the handler, the table showing the same selections. The sweep must stay within 1.3x of the baseline, and its time per
// sample must not grow with the record count: each sample touches only the rows the band spans.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "PanelBenchHost.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/ScriptedPointerUser.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

InterfaceFactory*& PlugInFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

namespace {

constexpr int kSamples = 50;

// A press on a cell, 50 moves over the rows shown (each sample somewhere else) and the
// release, as the user's pointer makes them.
std::vector<PointerStep> MarqueeSweep(const ITBTableController* model)
{
    const int32 header = model->GetHeaderHeight();
    const int32 cell = model->GetCellHeight();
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

void MarqueeClearSelection(ITBTableController* model)
{
    for (int32 r = 0; r < model->GetNumberOfRows(); ++r) model->DeselectRow(r);
    model->SetSelectedColumns(K2Vector<int32>());
}

// One host per record count: the products as a data source and their view in the panel,
// scrolled to the middle.
PanelBenchSetup MarqueeSetup(int64_t records)
{
    PanelBenchSetup setup = PanelBenchSetup::Products("tz-panel-marquee-bench", records);
    setup.fLibraries = PanelBenchSetup::AllLibraries();
    return setup;
}

PanelBenchHost* MarqueeHost(benchmark::State& state)
{
    const int64_t records = state.range(0);
    PanelBenchHost* host = PanelBenchHost::For(records, MarqueeSetup, state);
    if (!host) return nullptr;
    PanelBenchHost::Panel& panel = host->GetPanel();
    // Once per host (For makes one anew for each record count): scrolled to the middle, and a
    // sweep tried.
    static int64_t prepared = -1;
    if (prepared != records) {
        prepared = records;
        panel.fController->ScrollToRow(static_cast<int32>(records / 2));
        host->Paint();
        if (panel.fModel->GetNumberOfRows() != records || panel.fModel->GetViewTopRow() != records / 2) {
            host->Fail("the panel does not show the middle of the records");
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
        // One sweep before measuring: it must select, or the bench measures nothing.
        ScriptedPointerUser::Run(panel.fTable, MarqueeSweep(panel.fModel.get()));
        const bool selected = panel.fModel->CountSelectedRows() > 0;
        HeadlessUser::Get().ClearRecord();
        MarqueeClearSelection(panel.fModel.get());
        if (!selected) {
            host->Fail("the marquee selected nothing");
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
    }
    return host;
}

void BM_PanelMarquee(benchmark::State& state)
{
    PanelBenchHost* host = MarqueeHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    const std::vector<PointerStep> sweep = MarqueeSweep(panel.fModel.get());
    for (auto _ : state) {
        ScriptedPointerUser::Run(panel.fTable, sweep);
        state.PauseTiming();
        HeadlessUser::Get().ClearRecord();
        // A press on the cells the last sweep selected would drag them: each sweep starts
        // on a table with nothing selected, as a marquee.
        MarqueeClearSelection(panel.fModel.get());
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
    PanelBenchHost* host = MarqueeHost(state);
    if (!host) return;
    ITBTableController* model = host->GetPanel().fModel.get();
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
            host->Paint();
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
    return RunPanelBenchmarks(argc, argv);
}
