// A data source panel over 1,000, 10,000 and 100,000 records of a File data source, scrolled
// to the middle with the tabular field of the five records there opened: each paint draws
// the tabular components of those the panel shows over their rows. A paint must cost the same whatever the record
// count. The user interface is linked in and the model plug-in loaded from its library, as
// the UI tests have them.

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "PanelBenchHost.h"
#include "TBComponentRow.h"
#include "TBUIFieldExpansion.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TableComponentsPaintBench {

constexpr int32 kOpened = 5;

PanelBenchSetup ComponentsSetup(int64_t records)
{
    PanelBenchSetup setup = PanelBenchSetup::TabularItems("tz-components-paint-bench", records);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    return setup;
}

// The tabular components among the rows the panel shows.
int32 VisibleComponents(ITBTableController* model)
{
    int32 count = 0;
    for (int32 i = model->GetViewTopRow(); i < model->GetViewTopRow() + 16; ++i) {
        auto* row = static_cast<TBComponentRow*>(model->GetRow(i));
        if (!row || row->GetRowType() != TBTableRow::kUncountedRow || row->GetCells().empty()) continue;
        ITBTableComponent* component = row->GetCells()[0]->GetComponent();
        if (component && component->GetComponentType() == ITBTableComponent::kTabular) ++count;
    }
    return count / 3;
}

// One host per record count: the panel shows the middle with "Sizes" open under the records
// there.
PanelBenchHost* ComponentsHost(benchmark::State& state)
{
    const int64_t records = state.range(0);
    PanelBenchHost* host = PanelBenchHost::For("TableComponentsPaintBench", records, ComponentsSetup, state);
    if (!host) return nullptr;
    PanelBenchHost::Panel& panel = host->GetPanel();
    ITBTableController* model = panel.fModel.get();
    const int32 middle = static_cast<int32>(records / 2);
    // Once per host, which For makes anew for each record count.
    static int64_t prepared = -1;
    if (prepared == records) return host;
    prepared = records;
    // The records in the middle, each opened from the last down so that the rows of those
    // before keep their indexes.
    InterfacePtr<ITBProject> source(host->Project(), IID_ITBPROJECT);
    for (int32 k = kOpened - 1; k >= 0; --k) {
        TBTableRow* row = model->GetRow(middle + k);
        ITBRecord* record = row ? row->GetRowRecord() : nullptr;
        if (!record || !TBUIFieldExpansion::ToggleFieldExpansion(source, model, row,
                                                                 record->GetFieldByName(PMString("Sizes")), kTrue,
                                                                 nullptr)) {
            std::string said;
            for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
                said += " " + alert.fText.GetUTF8String();
            host->Fail("a record's tabular field did not open:" + said);
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
    }
    panel.fController->ScrollToRow(middle);
    host->Paint();
    if (VisibleComponents(model) < 3) {
        std::string error = "the panel does not show the opened fields:";
        for (int32 i = middle; i < middle + 16; ++i)
            if (TBTableRow* row = model->GetRow(i)) error += " " + std::to_string(row->GetRowType());
        host->Fail(error + " of " + std::to_string(model->GetNumberOfRows()) + " top " +
                   std::to_string(model->GetViewTopRow()));
        state.SkipWithError(host->Error().c_str());
        return nullptr;
    }
    return host;
}

void BM_ComponentsPaint(benchmark::State& state)
{
    PanelBenchHost* host = ComponentsHost(state);
    if (!host) return;
    for (auto _ : state) host->Paint();
}
BENCHMARK(BM_ComponentsPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace TableComponentsPaintBench
}  // namespace
