// Clicks of a data source panel over 10,000 and 100,000 records of a File data source whose
// "Sizes" is tabular: a triple click selects the whole table, against the model selecting
// all its rows at once; a range click on an expand control opens "Sizes" under every record
// (from 250 records) and closes it again, against the row utilities opening it row by row.
// Each must grow with the rows, not faster.

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableRowUtils.h"
#include "ITBUITableController.h"
#include "PanelBenchHost.h"
#include "TBTableRow.h"
#include "TBUIFieldExpansion.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "user/HeadlessUser.h"
#include "user/RangeProgressBar.h"

#include <benchmark/benchmark.h>

#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

PanelBenchSetup ClicksSetup(int64_t records)
{
    PanelBenchSetup setup = PanelBenchSetup::TabularItems("tz-table-clicks-bench", records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    return setup;
}

// One host per record count; the panel shows the records ungrouped, nothing open. What it
// holds is borrowed from the program's panel bench host.
struct ClicksHost {
    static ClicksHost* For(int64_t records, benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For(records, ClicksSetup, state);
        if (!host) return nullptr;
        static ClicksHost clicks;
        PanelBenchHost::Panel& panel = host->GetPanel();
        clicks.fTable = panel.fTable;
        clicks.fModel = panel.fModel.get();
        clicks.fController = panel.fController.get();
        clicks.fProject = InterfacePtr<ITBProject>(host->Project(), IID_ITBPROJECT).get();
        return &clicks;
    }

    IControlView* fTable = nullptr;
    ITBTableController* fModel = nullptr;
    ITBUITableController* fController = nullptr;
    ITBProject* fProject = nullptr;
};

void BM_TripleClick(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    TBUITableCellEventHandler handler(host->fTable);
    const PMPoint at = host->fTable->ViewToGlobal(PMPoint(200, host->fModel->GetHeaderHeight() + 30));
    HostEvent event = HostEvent::Mouse(IEvent::kButtonTrplClk, at, 0, 3);
    for (auto _ : state) {
        host->fModel->SelectRow(-1, kFalse);
        handler.ButtonTrplClk(&event);
    }
    if (host->fModel->CountSelectedRows() != host->fModel->GetNumberOfRows()) state.SkipWithError("not every row");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TripleClick)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: the model's own selection of every row at once, with every column.
void BM_SetSelectedRowsBaseline(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    ITBTableController::RowList all;
    for (int32 i = 0; i < host->fModel->GetNumberOfRows(); ++i) all.push_back(host->fModel->GetRow(i));
    for (auto _ : state) {
        host->fModel->SelectRow(-1, kFalse);
        host->fModel->SetSelectedRows(all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSelectedRowsBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);

// The headless user keeps every step of every bar for a script's transcript; a run starts
// with none, as a script's does, so that one run's steps do not weigh on the next.
void ForgetBarSteps()
{
    HeadlessUser::Get().ClearRecord();
}

// A range click's run: "Sizes" opened under every record under a progress bar; closed
// again out of the timing.
void BM_RangeExpand(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    ITBField* field = host->fModel->GetRow(0)->GetRowRecord()->GetFieldByName(Text("Sizes"));
    for (auto _ : state) {
        {
            RangeProgressBar progress(PMString(), 0, host->fModel->GetNumberOfRows(), kFalse, kTrue, nullptr, 0);
            TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kTrue, &progress);
        }
        state.PauseTiming();
        if (host->fModel->GetNumberOfRows() != 4 * state.range(0)) state.SkipWithError("not every row opened");
        TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kFalse, nullptr);
        ForgetBarSteps();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RangeExpand)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The range click that closes it again: "Sizes" closed under every record, opened again out
// of the timing.
void BM_RangeCollapse(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    ITBField* field = host->fModel->GetRow(0)->GetRowRecord()->GetFieldByName(Text("Sizes"));
    for (auto _ : state) {
        state.PauseTiming();
        TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kTrue, nullptr);
        ForgetBarSteps();
        state.ResumeTiming();
        {
            RangeProgressBar progress(PMString(), 0, host->fModel->GetNumberOfRows(), kFalse, kTrue, nullptr, 0);
            TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kFalse, &progress);
        }
        if (host->fModel->GetNumberOfRows() != state.range(0)) state.SkipWithError("not every row closed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RangeCollapse)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The baseline: the row utilities' OpenField on the same rows, walked by index.
void BM_OpenFieldBaseline(benchmark::State& state)
{
    ClicksHost* host = ClicksHost::For(state.range(0), state);
    if (!host) return;
    Utils<ITBTableRowUtils> rows;
    ITBField* field = host->fModel->GetRow(0)->GetRowRecord()->GetFieldByName(Text("Sizes"));
    for (auto _ : state) {
        PMString message;
        for (int32 i = 0; TBTableRow* row = host->fModel->GetRow(i); i += 4) {
            ITBField* own = row->GetRowRecord()->GetFieldByName(field->GetName());
            rows->OpenField(host->fModel, row, host->fProject, own, message);
        }
        state.PauseTiming();
        TBUIFieldExpansion::ToggleFieldInAllRows(host->fProject, host->fModel, field, kFalse, nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenFieldBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
