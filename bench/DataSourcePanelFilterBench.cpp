// The filter dialog applying Price > 20 to a view of 100,000 and 1,000,000 records of the
// bench's product file, as the user does it: the dialog made from its resource, filled from
// the view's filter, the price chosen with its operator and value by the scripted user,
// validated, confirmed and the apply-filter command processed. The baseline, in the same
// run, processes the same apply-filter command alone. Target: within 1.1x of the baseline.
// Between iterations (not timed) the view is shown whole again. The panel is the view's own,
// made through the view list.

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVUtils.h"
#include "PanelBenchHost.h"
#include "TBID.h"
#include "TBUIFilterDialog.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"
#include "user/UserScript.h"

#include <benchmark/benchmark.h>

#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataSourcePanelFilterBench {

// The bench products with their prices as numbers, as a data source set up for them reads them.
PanelBenchSetup FilterBenchSetup(int64_t records)
{
    PanelBenchSetup setup = PanelBenchSetup::Products("tz-filter-bench", records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    setup.fPrepareSaved = PanelBenchSetup::PricesAsNumbers;
    return setup;
}

class FilterHost {
public:
    static FilterHost* For(int64_t records, benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelFilterBench", records, FilterBenchSetup, state);
        if (!host) return nullptr;
        static FilterHost filters;
        filters.fHost = host;
        if (filters.Shown() != records) {
            host->Fail("the view does not show every record");
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
        return &filters;
    }

    // Price > 20 as the dialog's user confirms it; false when the dialog refused.
    bool ApplyThroughDialog()
    {
        std::string error;
        UserScript::Load("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n", error);
        return TBUIFilterDialog::Open(fHost->GetPanel().fPanel, nullptr, 0) == 0;
    }
    bool ApplyCommand(ITBDSVFilter* source)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(ViewFilter(), source, 1));
        return apply && commands->ProcessCommand(apply) == kSuccess;
    }
    // Back to every record, outside the timing.
    void ShowAll()
    {
        InterfacePtr<ITBDSVFilter> none(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
        none->Reset();
        ApplyCommand(none);
        HeadlessUser::Get().ClearRecord();
    }
    int32 Shown() const
    {
        int32 records = 0, groups = 0;
        fHost->GetPanel().fUtils->CountRecordsAndGroups(records, groups);
        return records;
    }
    InterfacePtr<ITBDSVFilter> ViewFilter() const
    {
        return InterfacePtr<ITBDSVFilter>(fHost->GetPanel().fView, IID_ITBDSVFILTER);
    }

private:
    PanelBenchHost* fHost = nullptr;
};

// Prices run 0.00 to 999.99 in steps of r % 1000 . r % 100: 979 of every 1,000 lie above 20.
int64_t ExpectedAbove20(int64_t records)
{
    int64_t n = 0;
    for (int64_t r = 0; r < records; ++r) n += (r % 1000) * 100 + (r % 100) > 2000 ? 1 : 0;
    return n;
}

void BM_FilterDialogApply(benchmark::State& state)
{
    FilterHost* host = FilterHost::For(state.range(0), state);
    if (!host) return;
    const int64_t expected = ExpectedAbove20(state.range(0));
    for (auto _ : state) {
        if (!host->ApplyThroughDialog() || host->Shown() != expected) {
            state.SkipWithError("the dialog did not apply Price > 20");
            return;
        }
        state.PauseTiming();
        host->ShowAll();
        state.ResumeTiming();
    }
}

void BM_ApplyFilterCommand(benchmark::State& state)
{
    FilterHost* host = FilterHost::For(state.range(0), state);
    if (!host) return;
    InterfacePtr<ITBDSVFilter> above(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    above->Reset();
    above->SetParameter(0, PMString("Price"), ITBDSVFilter::kGreaterThan, PMString("20"));
    const int64_t expected = ExpectedAbove20(state.range(0));
    for (auto _ : state) {
        if (!host->ApplyCommand(above) || host->Shown() != expected) {
            state.SkipWithError("the command did not apply Price > 20");
            return;
        }
        state.PauseTiming();
        host->ShowAll();
        state.ResumeTiming();
    }
}

// Each size's dialog run beside its baseline, in the same host.
BENCHMARK(BM_FilterDialogApply)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDialogApply)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApplyFilterCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace DataSourcePanelFilterBench
}  // namespace
