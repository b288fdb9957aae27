// Rows dropped from one panel onto another of the same data source: 1,000, 3,000 and 10,000
// selected rows (spread over a panel of 100,000 records) dragged as the user drags them, the
// copy landing below the one row of the second panel. The baseline, in the same run, makes
// the same new rows and puts them into the second panel with the model's batch
// InsertAfter(row, RowList). Targets: a drop within 3x of the baseline, and the time per
// dropped row the same (within 10%) from 1,000 to 10,000 rows.

#include "ITBClassFactory.h"
#include "ITBDSVUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "PanelBenchHost.h"
#include "TBRecordRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "commands/CmdUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PanelRowsDropBench {

constexpr int64_t kRecords = 100000;

// Two panels of the products' data source; the second shows one record.
class DropHost {
public:
    static DropHost* Get(benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For("PanelRowsDropBench", kRecords, Setup, state);
        if (!host) return nullptr;
        static DropHost drops;
        drops.fHost = host;
        return &drops;
    }

    // `count` rows of the first panel selected, spread evenly.
    void Select(int64_t count) const
    {
        const int32 step = static_cast<int32>(kRecords / count);
        First().fModel->SelectRow(0, kFalse);
        for (int32 i = 1; i < count; ++i) First().fModel->SelectRow(i * step, kTrue);
    }
    // The second panel back to its one record, and no undo history growing run after run.
    void Reset() const
    {
        CmdUtils::DiscardHistory(Second().fView.GetDataBase());
        TBRefCountedList<ITBRecord> records;
        records.Append(First().fModel->GetRow(kRecords - 1)->GetRowRecord());
        Second().fUtils->PopulateWith(records);
        Second().fUtils->CacheRecordsPermanently();
    }
    bool Drop() const
    {
        InterfacePtr<IFlavorHolder> holder(First().fTable, IID_IFLAVORHOLDER);
        holder->SetDragFlavor(MakeFlavor("PROD"), 0);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        const double below = Second().fModel->GetHeaderHeight() + 2.5 * Second().fModel->GetCellHeight();
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        const auto result = controller->RunDrag(First().fTable, First().fTable->ViewToGlobal(PMPoint(60, 30)), "panel",
                                                Second().fTable, Second().fTable->ViewToGlobal(PMPoint(60, below)),
                                                "second panel");
        HeadlessUser::Get().SetModifierKeys(0);
        HeadlessUser::Get().ClearRecord();
        return result == IDragDropController::DragResult::kDropped;
    }
    // The selected records' new rows put in after the second panel's row by the model alone.
    void InsertDirectly() const
    {
        Utils<ITBClassFactory> factory;
        TBRefCountedList<TBTableRow> selected;
        First().fModel->GetSelectedRows(selected, nullptr, nullptr, -1);
        ITBTableController::RowList rows;
        rows.reserve(static_cast<size_t>(selected.Length()));
        for (int32 i = 0; i < selected.Length(); ++i) rows.push_back(factory->NewRecordRow(selected.GetAt(i)->GetRowRecord()));
        Second().fModel->InsertAfter(Second().fModel->GetRow(0), rows);
    }
    int32 SecondRows() const { return Second().fModel->GetNumberOfRows(); }

private:
    static PanelBenchSetup Setup(int64_t records)
    {
        PanelBenchSetup setup = PanelBenchSetup::Products("tz-rows-drop-bench", records);
        setup.fLibraries = PanelBenchSetup::AllLibraries();
        setup.fViews = {"Products", "Products 2"};
        return setup;
    }
    PanelBenchHost::Panel& First() const { return fHost->GetPanel(0); }
    PanelBenchHost::Panel& Second() const { return fHost->GetPanel(1); }

    PanelBenchHost* fHost = nullptr;
};

void BM_DropRowsBetweenPanels(benchmark::State& state)
{
    DropHost* host = DropHost::Get(state);
    if (!host) return;
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // A drop's selection in the second panel takes the first panel's away.
        host->Select(count);
        host->Reset();
        state.ResumeTiming();
        if (!host->Drop()) {
            state.SkipWithError("the drop did not go through");
            return;
        }
        state.PauseTiming();
        if (host->SecondRows() != count + 1) {
            state.SkipWithError(("the second panel did not get every dropped row: " + std::to_string(host->SecondRows())).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_InsertAfterBaseline(benchmark::State& state)
{
    DropHost* host = DropHost::Get(state);
    if (!host) return;
    const int64_t count = state.range(0);
    host->Select(count);
    for (auto _ : state) {
        state.PauseTiming();
        host->Reset();
        state.ResumeTiming();
        host->InsertDirectly();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DropRowsBetweenPanels)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAfterBaseline)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace PanelRowsDropBench
}  // namespace
