// Pictures of a data source panel over 100,000 records of the bench's product file, its
// table made 50 rows high: each step scrolls one screen further down, draws the window
// and writes its picture as a PNG (the draw pass, then cairo). The baseline, in the same
// run, scrolls and draws without the picture: the difference is the rasterising.

#include "PanelBenchHost.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/WindowPicture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PanelPictureBench {

constexpr int64_t kRecords = 100000;
constexpr int32 kVisibleRows = 50;

// The products' panel, its table made tall enough for the rows asked for under its header.
PanelBenchHost* PictureHost(benchmark::State& state)
{
    PanelBenchHost* host = PanelBenchHost::For(
        "PanelPictureBench",
        kRecords,
        [](int64_t records) {
            PanelBenchSetup setup = PanelBenchSetup::Products("tz-panel-picture-bench", records);
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            return setup;
        },
        state);
    if (!host) return nullptr;
    PanelBenchHost::Panel& panel = host->GetPanel();
    if (panel.fModel->GetVisibleRowCount() >= kVisibleRows) return host;
    const PMReal height = panel.fModel->GetHeaderHeight() + kVisibleRows * panel.fModel->GetCellHeight();
    InterfacePtr<IWidgetParent> parent(panel.fTable, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr,
                                      IID_ICONTROLVIEW);
    const PMRect frame = panel.fTable->GetFrame();
    for (IControlView* holder : {window.get(), panel.fPanel})
        if (holder) holder->SetFrame(PMRect(0, 0, holder->GetFrame().Width(), frame.Top() + height + 1));
    panel.fTable->SetFrame(PMRect(frame.Left(), frame.Top(), frame.Right(), frame.Top() + height));
    host->Paint();
    if (panel.fModel->GetNumberOfRows() != kRecords || panel.fModel->GetVisibleRowCount() < kVisibleRows) {
        host->Fail("the panel does not show " + std::to_string(kVisibleRows) +
                   " of the records: " + std::to_string(panel.fModel->GetVisibleRowCount()));
        state.SkipWithError(host->Error().c_str());
        return nullptr;
    }
    return host;
}

// One screen further down, back to the top past the end.
void ScrollOn(PanelBenchHost::Panel& panel)
{
    int32 top = panel.fModel->GetViewTopRow() + kVisibleRows;
    if (top + kVisibleRows > panel.fModel->GetNumberOfRows()) top = 0;
    panel.fController->ScrollToRow(top);
    panel.fController->ViewScrolled(nullptr, nullptr, nullptr);
}

void BM_PanelScrollPicture(benchmark::State& state)
{
    PanelBenchHost* host = PictureHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    const fs::path picture = host->Sandbox() / "panel.png";
    std::string error;
    for (auto _ : state) {
        ScrollOn(panel);
        if (!WindowPicture::WritePNG(panel.fTable, picture, error)) return state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(picture));
}

void BM_PanelScrollDrawOnlyBaseline(benchmark::State& state)
{
    PanelBenchHost* host = PictureHost(state);
    if (!host) return;
    PanelBenchHost::Panel& panel = host->GetPanel();
    for (auto _ : state) {
        ScrollOn(panel);
        host->Paint();
    }
}

BENCHMARK(BM_PanelScrollPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelScrollDrawOnlyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace PanelPictureBench
}  // namespace
