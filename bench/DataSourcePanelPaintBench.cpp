// A data source panel over 1,000, 100,000 and 1,000,000 records of the bench's product file,
// scrolled to the middle: each paint draws the panel's table now through the draw pass
// (header, rows by the renderer, empty grid, borders). The baseline, in the same run and the
// same window, draws the same visible rows with the table's renderer alone. A paint must
// cost the same whatever the record count and stay within 2x of the baseline.

#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "ProductFile.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/DVControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

InterfaceFactory*& PlugInFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

namespace {

constexpr PluginID kBenchPluginID{0x79c00};
constexpr ClassID kBaselineViewBoss{0x79c01};
constexpr ImplementationID kBaselineViewImpl{0x79c02};
constexpr RsrcID kBaselineRsrc{703};
constexpr WidgetID kBaselineID{0x79c03};
constexpr PluginID kUIPluginID{0x8cc00};
const PMString kViewName("Products", PMString::kDontTranslateDuringCall);

// The panel's table, set where the host is made.
IControlView*& PanelTable()
{
    static IControlView* table = nullptr;
    return table;
}

// Draws the rows the panel's table shows, from its top row down, with the table's renderer
// and nothing else.
class BaselineView : public DVControlView {
public:
    explicit BaselineView(IPMUnknown* boss) : DVControlView(boss) {}
    void Draw(IViewPort* viewPort, const RectRegion* update) override
    {
        IControlView* table = PanelTable();
        InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
        InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
        InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        if (!renderer || !model) return;
        AGMGraphicsContext context(viewPort, this, update);
        const PMRect box = table->GetBBox();
        renderer->AttachController(controller);
        const int32 cell = model->GetCellHeight();
        PMRect row(box.Left(), 0, box.Right(), 0);
        for (int32 i = 0; box.Top() + model->GetHeaderHeight() + i * cell < box.Bottom(); ++i) {
            const int32 index = model->GetViewTopRow() + i;
            row.Top() = box.Top() + model->GetHeaderHeight() + i * cell;
            row.Bottom() = row.Top() + cell;
            if (TBTableRow* shown = model->GetRow(index))
                renderer->DrawRow(shown, model, 0, 0, index, &row, context.GetGraphicsPort(), &context, nullptr);
        }
        renderer->EndDraw();
    }
};

const PlugInResources& BenchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kBenchPluginID;
        r.fName = "panel paint bench";
        r.fClasses = {{kBaselineViewBoss, kDVControlWidgetBoss, {{IID_ICONTROLVIEW, kBaselineViewImpl}}}};
        r.fViews = {{kBaselineRsrc,
                     "",
                     {.fClass = kDialogBoss,
                      .fID = WidgetID(0x79c04),
                      .fFrame = {0, 0, 584, 360},
                      .fText = "Baseline",
                      .fChildren = {{.fClass = kBaselineViewBoss, .fID = kBaselineID, .fFrame = {0, 0, 584, 360}}}}}};
        return r;
    }();
    return resources;
}

class BenchPlugIn : public PlugIn {
public:
    BenchPlugIn() : PlugIn(&BenchResources, &PlugInFactoryList) {}
};

IDialog* OpenDialog(PluginID plugin, RsrcID id)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", plugin, kViewRsrcType, id), IDialog::kModeless)
                              : nullptr;
    if (dialog && !dialog->Open()) return nullptr;
    return dialog;
}

IControlView* Widget(IDialog* dialog, const WidgetID& id)
{
    InterfacePtr<IPanelControlData> panel(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id) : nullptr;
}

// One host per record count, with the products as a data source, a view of it in the
// panel scrolled to the middle, and the baseline's window.
class PanelHost {
public:
    static std::unique_ptr<PanelHost>& Slot()
    {
        static std::unique_ptr<PanelHost> current;
        return current;
    }
    static PanelHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<PanelHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new PanelHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~PanelHost()
    {
        PanelTable() = nullptr;
        if (fBaseline) fBaseline->Close();
        if (fPanel) fPanel->Close();
        fBaseline.reset();
        fPanel.reset();
        fHost.reset();
    }

    IControlView* fTable = nullptr;
    IControlView* fBaselineView = nullptr;

private:
    explicit PanelHost(int64_t records)
        : fRecords(records), fSandbox("tz-panel-paint-bench-" + std::to_string(records))
    {
        static BenchPlugIn plugIn;
        fs::create_directories(fSandbox.Path() / "Workspace");
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(records), csv);
        fHost = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {&plugIn}});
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
        UIDRef project = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, kViewName, kFalse));
        InterfacePtr<ICommand> view(save && commands->ProcessCommand(save, kFalse, nullptr) == kSuccess
                                        ? commands->QueryTBDSVNewBossCmd(project, kViewName, kFalse, kFalse)
                                        : nullptr);
        if (!view || commands->ProcessCommand(view, kFalse, nullptr) != kSuccess) {
            fError = "the products' view could not be made";
            return;
        }
        InterfacePtr<ITBDSV>(view->GetItemListReference().GetRef(0), IID_ITBDSV)->Initialise(kFalse);

        fPanel.reset(OpenDialog(kUIPluginID, RsrcID(700)));
        if (fPanel) fPanel->AddRef();
        fTable = Widget(fPanel.get(), ITBUITableController::kTableWidgetID);
        InterfacePtr<ITextControlData> name(fTable, IID_ITEXTCONTROLDATA);
        InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
        if (!name || !controller) {
            fError = "the data source panel is not available";
            return;
        }
        name->SetString(kViewName, kFalse, kFalse);
        fTable->ForceRedraw(nullptr, kTrue);
        controller->ScrollToRow(static_cast<int32>(records / 2));
        fTable->ForceRedraw(nullptr, kTrue);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        if (!model || model->GetNumberOfRows() != records || model->GetViewTopRow() != records / 2) {
            fError = "the panel does not show the middle of the records";
            return;
        }
        PanelTable() = fTable;
        fBaseline.reset(OpenDialog(kBenchPluginID, kBaselineRsrc));
        if (fBaseline) fBaseline->AddRef();
        fBaselineView = Widget(fBaseline.get(), kBaselineID);
        if (!fBaselineView) fError = "the baseline window did not open";
    }

    int64_t fRecords;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IDialog> fPanel;
    InterfacePtr<IDialog> fBaseline;
    std::string fError;
};

void BM_PanelPaint(benchmark::State& state)
{
    PanelHost* host = PanelHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->fTable->ForceRedraw(nullptr, kTrue);
}

void BM_RendererAloneBaseline(benchmark::State& state)
{
    PanelHost* host = PanelHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->fBaselineView->ForceRedraw(nullptr, kTrue);
}

// Each record count's two measures side by side, so that one host serves both.
BENCHMARK(BM_PanelPaint)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaint)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaint)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(1000000)->Unit(benchmark::kMicrosecond);

REGISTER_IMPLEMENTATION(BaselineView, kBaselineViewImpl)

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    PanelHost::Slot().reset();
    return 0;
}
