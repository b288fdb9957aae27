// Rows dropped from one panel onto another of the same data source: 1,000, 3,000 and 10,000
// selected rows (spread over a panel of 100,000 records) dragged as the user drags them, the
// copy landing below the one row of the second panel. The baseline, in the same run, makes
// the same new rows and puts them into the second panel with the model's batch
// InsertAfter(row, RowList). Targets: a drop within 3x of the baseline, and the time per
// dropped row the same (within 10%) from 1,000 to 10,000 rows.

#include "BenchSandbox.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ProductFile.h"
#include "TBRecordRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kRecords = 100000;
constexpr PluginID kUIPluginID{0x8cc00};

struct DropPanel {
    UIDRef fView;
    InterfacePtr<IDialog> fDialog;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBDSVUtils> fUtils;
};

class DropHost {
public:
    static DropHost* Get(benchmark::State& state)
    {
        static std::unique_ptr<DropHost> host(new DropHost());
        if (!host->fError.empty()) {
            state.SkipWithError(host->fError.c_str());
            return nullptr;
        }
        return host.get();
    }

    // `count` rows of the first panel selected, spread evenly.
    void Select(int64_t count) const
    {
        const int32 step = static_cast<int32>(kRecords / count);
        fFirst.fModel->SelectRow(0, kFalse);
        for (int32 i = 1; i < count; ++i) fFirst.fModel->SelectRow(i * step, kTrue);
    }
    // The second panel back to its one record, and no undo history growing run after run.
    void Reset() const
    {
        CmdUtils::DiscardHistory(fSecond.fView.GetDataBase());
        TBRefCountedList<ITBRecord> records;
        records.Append(fFirst.fModel->GetRow(kRecords - 1)->GetRowRecord());
        fSecond.fUtils->PopulateWith(records);
        fSecond.fUtils->CacheRecordsPermanently();
    }
    bool Drop() const
    {
        InterfacePtr<IFlavorHolder> holder(fFirst.fTable, IID_IFLAVORHOLDER);
        holder->SetDragFlavor(MakeFlavor("PROD"), 0);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        const double below = fSecond.fModel->GetHeaderHeight() + 2.5 * fSecond.fModel->GetCellHeight();
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kOptionAlt);
        const auto result = controller->RunDrag(fFirst.fTable, fFirst.fTable->ViewToGlobal(PMPoint(60, 30)), "panel",
                                                fSecond.fTable, fSecond.fTable->ViewToGlobal(PMPoint(60, below)),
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
        fFirst.fModel->GetSelectedRows(selected, nullptr, nullptr, -1);
        ITBTableController::RowList rows;
        rows.reserve(static_cast<size_t>(selected.Length()));
        for (int32 i = 0; i < selected.Length(); ++i) rows.push_back(factory->NewRecordRow(selected.GetAt(i)->GetRowRecord()));
        fSecond.fModel->InsertAfter(fSecond.fModel->GetRow(0), rows);
    }
    int32 SecondRows() const { return fSecond.fModel->GetNumberOfRows(); }

private:
    DropHost() : fSandbox("tz-rows-drop-bench")
    {
        fs::create_directories(fSandbox.Path() / "Workspace");
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(kRecords), csv);
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBCommands> commands;
        if (!preferences || !settings || !manager || !commands) {
            fError = "the model plug-in is missing";
            return;
        }
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox.Path() / "Workspace")));
        settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
        const PMString name("Products", PMString::kDontTranslateDuringCall);
        UIDRef project = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, name, kFalse));
        if (!save || commands->ProcessCommand(save, kFalse, nullptr) != kSuccess) {
            fError = "the products could not be saved as a data source";
            return;
        }
        if (!Open(project, name, fFirst) || !Open(project, PMString("Products 2"), fSecond)) return;
        if (fFirst.fModel->GetNumberOfRows() != kRecords) fError = "the first panel does not show every record";
    }
    bool Open(const UIDRef& project, const PMString& name, DropPanel& panel)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(project, name, kFalse, kFalse));
        if (!make || commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) {
            fError = "a view could not be made";
            return false;
        }
        panel.fView = make->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDSV>(panel.fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        IDialog* dialog =
            dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUIPluginID, kViewRsrcType, RsrcID(700)), IDialog::kModeless)
                    : nullptr;
        if (dialog) dialog->AddRef();
        panel.fDialog.reset(dialog);
        InterfacePtr<IPanelControlData> widgets(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
        panel.fTable = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
        InterfacePtr<ITextControlData> text(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITEXTCONTROLDATA);
        if (!text) {
            fError = "the data source panel is not available";
            return false;
        }
        text->SetString(name, kFalse, kFalse);
        dialog->Open();
        panel.fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBUITableController>(panel.fTable, IID_ITBUITABLECONTROLLER)->FitToFrame();
        InterfacePtr<ITBTableControllerAccess> access(panel.fTable, IID_ITBTABLECONTROLLERACCESS);
        panel.fModel.reset(access ? access->QueryTableController() : nullptr);
        panel.fUtils = InterfacePtr<ITBDSVUtils>(panel.fView, IID_ITBDSVUTILS);
        if (!panel.fModel || !panel.fUtils) fError = "a panel has no table";
        return fError.empty();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    DropPanel fFirst;
    DropPanel fSecond;
    std::string fError;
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

}  // namespace

BENCHMARK(BM_DropRowsBetweenPanels)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAfterBaseline)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
