// Pictures of a data source panel over 100,000 records of the bench's product file, its
// table made 50 rows high: each step scrolls one screen further down, draws the window
// and writes its picture as a PNG (the draw pass, then cairo). The baseline, in the same
// run, scrolls and draws without the picture: the difference is the rasterising.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ProductFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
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
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/RsrcSpec.h"
#include "ui/WindowPicture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr PluginID kUIPluginID{0x8cc00};
constexpr int64_t kRecords = 100000;
constexpr int32 kVisibleRows = 50;
const PMString kViewName("Products", PMString::kDontTranslateDuringCall);

// One host with the products as a data source and a view of it in the panel.
class PanelHost {
public:
    static std::unique_ptr<PanelHost>& Slot()
    {
        static std::unique_ptr<PanelHost> host;
        return host;
    }
    static PanelHost& Get()
    {
        if (!Slot()) Slot().reset(new PanelHost());
        return *Slot();
    }
    ~PanelHost()
    {
        if (fPanel) fPanel->Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        fHost.reset();
    }

    std::string fError;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    fs::path fPicture;

    // One screen further down, back to the top past the end.
    void ScrollOn()
    {
        int32 top = fModel->GetViewTopRow() + kVisibleRows;
        if (top + kVisibleRows > fModel->GetNumberOfRows()) top = 0;
        fController->ScrollToRow(top);
        fController->ViewScrolled(nullptr, nullptr, nullptr);
    }

private:
    PanelHost() : fSandbox("tz-panel-picture-bench")
    {
        fs::create_directories(fSandbox.Path() / "Workspace");
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(kRecords), csv);
        fPicture = fSandbox.Path() / "panel.png";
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
        UIDRef project =
            manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, kViewName, kFalse));
        InterfacePtr<ICommand> view(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                        ? commands->QueryTBDSVNewBossCmd(project, kViewName, kFalse, kFalse)
                                        : nullptr);
        if (!view || commands->ProcessCommand(view, kFalse, nullptr) != kSuccess) {
            fError = "the products' view could not be made";
            return;
        }
        InterfacePtr<ITBDSV>(view->GetItemListReference().GetRef(0), IID_ITBDSV)->Initialise(kFalse);

        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        fPanel.reset(dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUIPluginID, kViewRsrcType, RsrcID(700)),
                                                        IDialog::kModeless)
                             : nullptr);
        if (!fPanel || !fPanel->Open()) {
            fError = "the data source panel does not open";
            return;
        }
        fPanel->AddRef();
        InterfacePtr<IPanelControlData> widgets(fPanel->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
        InterfacePtr<ITextControlData> name(fPanel->GetDialogPanel(), IID_ITEXTCONTROLDATA);
        fController.reset(fTable ? static_cast<ITBUITableController*>(fTable->QueryInterface(IID_ITBUITABLECONTROLLER))
                                 : nullptr);
        if (!name || !fController) {
            fError = "the data source panel is not available";
            return;
        }
        // The table finds its view by this name.
        name->SetString(kViewName, kFalse, kFalse);
        fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        if (!fModel) {
            fError = "the panel's table has no rows";
            return;
        }
        // Tall enough for the rows asked for under the header.
        const PMReal height = fModel->GetHeaderHeight() + kVisibleRows * fModel->GetCellHeight();
        InterfacePtr<IWidgetParent> parent(fTable, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr,
                                          IID_ICONTROLVIEW);
        const PMRect frame = fTable->GetFrame();
        for (IControlView* holder : {window.get(), fPanel->GetDialogPanel()})
            if (holder) holder->SetFrame(PMRect(0, 0, holder->GetFrame().Width(), frame.Top() + height + 1));
        fTable->SetFrame(PMRect(frame.Left(), frame.Top(), frame.Right(), frame.Top() + height));
        fTable->ForceRedraw(nullptr, kTrue);
        if (fModel->GetNumberOfRows() != kRecords || fModel->GetVisibleRowCount() < kVisibleRows)
            fError = "the panel does not show " + std::to_string(kVisibleRows) +
                     " of the records: " + std::to_string(fModel->GetVisibleRowCount());
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IDialog> fPanel;
};

void BM_PanelScrollPicture(benchmark::State& state)
{
    PanelHost& host = PanelHost::Get();
    if (!host.fError.empty()) return state.SkipWithError(host.fError.c_str());
    std::string error;
    for (auto _ : state) {
        host.ScrollOn();
        if (!WindowPicture::WritePNG(host.fTable, host.fPicture, error)) return state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(host.fPicture));
}

void BM_PanelScrollDrawOnlyBaseline(benchmark::State& state)
{
    PanelHost& host = PanelHost::Get();
    if (!host.fError.empty()) return state.SkipWithError(host.fError.c_str());
    for (auto _ : state) {
        host.ScrollOn();
        host.fTable->ForceRedraw(nullptr, kTrue);
    }
}

BENCHMARK(BM_PanelScrollPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelScrollDrawOnlyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The host quits while the host's own singletons still live.
    PanelHost::Slot().reset();
    return 0;
}
