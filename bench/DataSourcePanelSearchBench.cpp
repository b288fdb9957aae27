// A data source panel over 100,000 and 1,000,000 records, worked as the user works it, each
// against a baseline of the same model work and one paint, in the same run and host:
// - "lam" typed into the quick search box, three keys, each through the box's handler, the
//   panel's observer, the view's search and the table's paint; the baseline searches each
//   prefix and paints.
// - The filter dialog (250) applying Price > 20 as its user confirms it, then a paint; the
//   baseline processes the apply-filter command and paints.
// - Twenty Down keys in the box, each scrolling the table one row and painting it; the
//   baseline scrolls the controller a row (ScrollToRow) and paints, twenty times.
// - A paint with the search and the filter overlays both on, against one with neither.
// Targets: each within 1.1x of its baseline; the overlays' paint within 1.2x of the plain
// one; a key step as fast (within 10%) at 1,000,000 records as at 100,000.

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVSearchResults.h"
#include "PanelBenchHost.h"
#include "TBID.h"
#include "TBUIFilterDialog.h"
#include "commands/ICommand.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/VirtualKey.h"
#include "user/HeadlessUser.h"
#include "user/UserScript.h"

#include <benchmark/benchmark.h>

#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataSourcePanelSearchBench {

constexpr WidgetID kSearchBenchBoxID{0xe54b2};
constexpr int kSearchBenchDownKeys = 20;
const char* const kSearchBenchNames[] = {"Oak Desk Lamp", "Linen Chair", "Brass Floor Lamp", "Stone Table",
                                         "Ceramic Vase"};

// Five names in turn, two of them lamps; prices 0.00 to 999.99 as the bench products have.
void SearchBenchWriteProducts(std::ostream& out, int64_t records)
{
    out << "SKU,Name,Colour,Price\n";
    static const char* const kColours[] = {"red", "green", "stone grey", "oak"};
    for (int64_t r = 0; r < records; ++r)
        out << "TB-" << r << ',' << kSearchBenchNames[r % 5] << ' ' << r << ',' << kColours[r % 4] << ','
            << (r % 1000) << '.' << (r % 100 < 10 ? "0" : "") << (r % 100) << '\n';
}

PanelBenchSetup SearchBenchSetup(int64_t records)
{
    PanelBenchSetup setup;
    setup.fSandbox = "tz-panel-search-bench-" + std::to_string(records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    setup.fKeyFields = "SKU";
    setup.fWrite = [records](std::ostream& out) { SearchBenchWriteProducts(out, records); };
    setup.fPrepareSaved = PanelBenchSetup::PricesAsNumbers;
    return setup;
}

PanelBenchHost* SearchBenchHost(benchmark::State& state)
{
    return PanelBenchHost::For("DataSourcePanelSearchBench", state.range(0), SearchBenchSetup, state);
}

IControlView* SearchBenchBox(PanelBenchHost* host)
{
    InterfacePtr<IPanelControlData> widgets(host->GetPanel().fPanel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(kSearchBenchBoxID) : nullptr;
}

// A key pressed and released in the box, as the host hands them to its handler.
void SearchBenchKey(IEventHandler* handler, VirtualKey key)
{
    HostEvent down = HostEvent::Key(IEvent::kKeyDown, key);
    HostEvent up = HostEvent::Key(IEvent::kKeyUp, key);
    handler->KeyDown(&down);
    handler->KeyUp(&up);
}

InterfacePtr<IEventHandler> SearchBenchHandler(PanelBenchHost* host, benchmark::State& state)
{
    InterfacePtr<IEventHandler> handler(SearchBenchBox(host), IID_IEVENTHANDLER);
    if (!handler) state.SkipWithError("the panel has no quick search box");
    return handler;
}

int32 SearchBenchShown(PanelBenchHost* host)
{
    int32 records = 0, groups = 0;
    host->GetPanel().fUtils->CountRecordsAndGroups(records, groups);
    return records;
}

// Names cycle through five, two of them lamps.
int64_t SearchBenchLamps(int64_t records)
{
    return records / 5 * 2 + (records % 5 > 0 ? 1 : 0) + (records % 5 > 2 ? 1 : 0);
}

// Prices r % 1000 . r % 100 above 20.
int64_t SearchBenchAbove20(int64_t records)
{
    int64_t n = 0;
    for (int64_t r = 0; r < records; ++r) n += (r % 1000) * 100 + (r % 100) > 2000 ? 1 : 0;
    return n;
}

InterfacePtr<ITBDSVFilter> SearchBenchFilter(bool above20)
{
    InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    filter->Reset();
    if (above20) filter->SetParameter(0, PMString("Price"), ITBDSVFilter::kGreaterThan, PMString("20"));
    return filter;
}

bool SearchBenchApply(PanelBenchHost* host, ITBDSVFilter* source)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ITBDSVFilter> target(host->GetPanel().fView, IID_ITBDSVFILTER);
    InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(target, source, 1));
    return apply && commands->ProcessCommand(apply) == kSuccess;
}

void SearchBenchClearSearch(PanelBenchHost* host, IEventHandler* handler)
{
    for (int i = 0; i < 3; ++i) SearchBenchKey(handler, kVirtualBackspaceKey);
    InterfacePtr<ITBDSVSearchResults>(host->GetPanel().fView, IID_ITBDSVSEARCHRESULTS)->Search(PMString());
    HeadlessUser::Get().ClearRecord();
}

void SearchBenchPerKey(benchmark::State& state, int keys)
{
    state.counters["per_key"] = benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_TypeLam(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    InterfacePtr<IEventHandler> handler(SearchBenchHandler(host, state));
    if (!handler) return;
    const int64_t lamps = SearchBenchLamps(state.range(0));
    for (auto _ : state) {
        for (char c : std::string("lam")) SearchBenchKey(handler, VirtualKey(static_cast<UTF32TextChar>(c)));
        state.PauseTiming();
        const bool found = SearchBenchShown(host) == lamps;
        SearchBenchClearSearch(host, handler);
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("typing \"lam\" did not show the lamps");
            return;
        }
    }
    SearchBenchPerKey(state, 3);
}

void BM_SearchPrefixesBaseline(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    InterfacePtr<ITBDSVSearchResults> results(host->GetPanel().fView, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<IEventHandler> handler(SearchBenchHandler(host, state));
    if (!results || !handler) return;
    const int64_t lamps = SearchBenchLamps(state.range(0));
    for (auto _ : state) {
        for (const char* prefix : {"l", "la", "lam"}) {
            results->Search(PMString(prefix, PMString::kDontTranslateDuringCall));
            host->Paint();
        }
        state.PauseTiming();
        const bool found = SearchBenchShown(host) == lamps;
        SearchBenchClearSearch(host, handler);
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("the search did not show the lamps");
            return;
        }
    }
    SearchBenchPerKey(state, 3);
}

void BM_FilterDialogPriceAbove20(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    const int64_t expected = SearchBenchAbove20(state.range(0));
    InterfacePtr<ITBDSVFilter> none(SearchBenchFilter(false));
    for (auto _ : state) {
        std::string error;
        UserScript::Load("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n", error);
        const bool applied = TBUIFilterDialog::Open(host->GetPanel().fPanel, nullptr, 0) == 0;
        host->Paint();
        state.PauseTiming();
        const bool shown = applied && SearchBenchShown(host) == expected;
        SearchBenchApply(host, none);
        HeadlessUser::Get().ClearRecord();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the dialog did not apply Price > 20");
            return;
        }
    }
}

void BM_ApplyFilterCommandBaseline(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    const int64_t expected = SearchBenchAbove20(state.range(0));
    InterfacePtr<ITBDSVFilter> above(SearchBenchFilter(true));
    InterfacePtr<ITBDSVFilter> none(SearchBenchFilter(false));
    for (auto _ : state) {
        const bool applied = SearchBenchApply(host, above);
        host->Paint();
        state.PauseTiming();
        const bool shown = applied && SearchBenchShown(host) == expected;
        SearchBenchApply(host, none);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the command did not apply Price > 20");
            return;
        }
    }
}

void BM_TwentyDownKeys(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    InterfacePtr<IEventHandler> handler(SearchBenchHandler(host, state));
    if (!handler) return;
    ITBTableController* model = host->GetPanel().fModel.get();
    host->GetPanel().fController->ScrollToRow(0);
    host->Paint();
    for (auto _ : state) {
        for (int i = 0; i < kSearchBenchDownKeys; ++i) SearchBenchKey(handler, kVirtualDownArrowKey);
        state.PauseTiming();
        const bool moved = model->GetViewTopRow() == kSearchBenchDownKeys;
        host->GetPanel().fController->ScrollToRow(0);
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError("the Down keys did not move the table a row each");
            return;
        }
    }
    SearchBenchPerKey(state, kSearchBenchDownKeys);
}

void BM_ScrollToRowBaseline(benchmark::State& state)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    ITBUITableController* controller = host->GetPanel().fController.get();
    for (auto _ : state) {
        for (int i = 1; i <= kSearchBenchDownKeys; ++i) {
            controller->ScrollToRow(i);
            host->Paint();
        }
        state.PauseTiming();
        controller->ScrollToRow(0);
        state.ResumeTiming();
    }
    SearchBenchPerKey(state, kSearchBenchDownKeys);
}

// The table painted with the search overlay ("Oak" shows its matches) and the filter
// overlay (Price > 20) on, or with neither.
void SearchBenchPaint(benchmark::State& state, bool overlays)
{
    PanelBenchHost* host = SearchBenchHost(state);
    if (!host) return;
    InterfacePtr<IEventHandler> handler(SearchBenchHandler(host, state));
    if (!handler) return;
    InterfacePtr<ITBDSVFilter> above(SearchBenchFilter(true));
    InterfacePtr<ITBDSVFilter> none(SearchBenchFilter(false));
    if (overlays) {
        SearchBenchApply(host, above);
        for (char c : std::string("Oak")) SearchBenchKey(handler, VirtualKey(static_cast<UTF32TextChar>(c)));
    }
    host->Paint();
    for (auto _ : state) host->Paint();
    if (overlays) {
        SearchBenchClearSearch(host, handler);
        SearchBenchApply(host, none);
    }
}

void BM_PaintWithBothOverlays(benchmark::State& state)
{
    SearchBenchPaint(state, true);
}

void BM_PaintWithoutOverlays(benchmark::State& state)
{
    SearchBenchPaint(state, false);
}

// Each size's measures side by side, so that one host serves them.
BENCHMARK(BM_TypeLam)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPrefixesBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDialogPriceAbove20)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterCommandBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyDownKeys)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToRowBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithBothOverlays)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWithoutOverlays)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeLam)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchPrefixesBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterDialogPriceAbove20)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApplyFilterCommandBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TwentyDownKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToRowBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithBothOverlays)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWithoutOverlays)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace DataSourcePanelSearchBench
}  // namespace
