// The record panel in its record numbers mode taking over a data source panel's selection:
// 1,000 and 16,000 rows of the panel's view selected at once, the record panel then showing
// them as its hits and their numbers. The time per record is to stay within 1.5x from the
// fewest records to the most.

#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "PanelBenchHost.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITriStateControlData.h"

#include <benchmark/benchmark.h>

extern "C" PlugIn* GetPlugIn();

namespace {

PanelBenchSetup TakeOverSetup(int64_t records)
{
    PanelBenchSetup setup = PanelBenchSetup::Products("tz-record-panel-take-over-bench", records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    return setup;
}

// The record panel shown in its record numbers mode; null when it could not be.
ITBUIRecordPanelSearchResults* RecordNumbersPanel()
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (!panels || panels->ShowPanelByWidgetID(kTBUIRecordPanelWidgetID, kFalse) != kSuccess) return nullptr;
    IControlView* panel = panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID);
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    InterfacePtr<ITriStateControlData> mode(
        widgets ? widgets->FindWidget(kTBUIRecordPanelRecordNumbersWidgetID) : nullptr, IID_ITRISTATECONTROLDATA);
    InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(panel, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    InterfacePtr<ITBUIRecordPanelSearchResults> results(holder ? holder->QuerySearchResults() : nullptr);
    if (!mode || !results) return nullptr;
    mode->Select(kTrue, kTrue);
    return results.get();  // the panel's, which outlives the benchmark
}

void BM_TakeOverPanelSelection(benchmark::State& state)
{
    const int64_t records = state.range(0);
    PanelBenchHost* host = PanelBenchHost::For(records, TakeOverSetup, state);
    if (!host) return;
    ITBUIRecordPanelSearchResults* results = RecordNumbersPanel();
    if (!results) return state.SkipWithError("no record panel in its record numbers mode");
    ITBTableController* rows = host->GetPanel().fModel.get();
    for (auto _ : state) {
        state.PauseTiming();
        rows->SelectRow(-1, kFalse);
        state.ResumeTiming();
        for (int32 r = 0; r < static_cast<int32>(records); ++r) rows->SelectRow(r, kTrue);
        rows->FinaliseSelection();
        if (results->CountHits() != records) return state.SkipWithError("not every record taken over");
    }
    state.counters["per_record_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * records,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TakeOverPanelSelection)->Arg(1000)->Arg(16000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
