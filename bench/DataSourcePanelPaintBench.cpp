// A data source panel over 1,000, 10,000, 100,000 and 1,000,000 records of the bench's product
// file with a group column (a group for every fifty records), scrolled to the middle: each
// paint draws the panel's table now through the draw pass (header, rows by the renderer, empty
// grid, borders). The baseline, in the same run and the same window, draws the same visible
// rows with the table's renderer alone. A paint must cost the same whatever the record count
// and stay within 2x of the baseline.
// Over 100,000 records the panel is also painted grouped in fifties (collapsed: every visible
// row a group of fifty records), with quick-search hits in every row and with a column drawn
// by its script, in full and as the quick redraw that follows a scroll or a click. A grouped
// quick redraw stays within 1.2x of an ungrouped one (it does not walk the groups' records),
// a script column within 3x of the plain paint.

#include "PanelBenchHost.h"

#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "ProductFile.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/DVControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

InterfaceFactory*& PlugInFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DataSourcePanelPaintBench {

constexpr PluginID kBenchPluginID{0x79c00};
constexpr ClassID kBaselineViewBoss{0x79c01};
constexpr ImplementationID kBaselineViewImpl{0x79c02};
constexpr RsrcID kBaselineRsrc{703};
constexpr WidgetID kBaselineID{0x79c03};

// What a paint shows besides the plain rows.
enum class Shown : int64_t { kPlain = 0, kGrouped = 1, kSearchHits = 2, kScriptColumn = 3 };

// The bench's product file with a last column naming the record's group of fifty.
fs::path GroupedProductFile(int64_t records)
{
    const fs::path file = fs::temp_directory_path() / ("tz-panel-products-" + std::to_string(records) + ".csv");
    if (fs::exists(file)) return file;
    const fs::path part = file.string() + "." + std::to_string(::getpid());
    {
        std::ifstream in(GeneratedProductFile(records), std::ios::binary);
        std::ofstream out(part, std::ios::binary);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << line << ",Group\r\n";
        char group[32];
        for (int64_t r = 0; std::getline(in, line); ++r) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::snprintf(group, sizeof group, ",Group %07lld\r\n", static_cast<long long>(r / 50));
            out << line << group;
        }
    }
    fs::rename(part, file);
    return file;
}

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

// One host per record count (the panel benchmarks' shared host), with the products as a data
// source, a view of it in its panel scrolled to the middle, and the baseline's window.
class PanelHost {
public:
    static std::unique_ptr<PanelHost>& Slot()
    {
        static std::unique_ptr<PanelHost> current;
        return current;
    }
    static PanelHost* For(int64_t records, benchmark::State& state, Shown shown = Shown::kPlain)
    {
        std::unique_ptr<PanelHost>& current = Slot();
        if (!current || current->fRecords != records) {
            // The baseline's window closes before its host quits.
            current.reset();
            PanelBenchHost* host = PanelBenchHost::For("DataSourcePanelPaintBench", records, &PaintSetup, state);
            if (!host) return nullptr;
            current.reset(new PanelHost(records, *host));
        }
        if (current->fError.empty() && current->fShown != shown) current->Show(shown);
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    // The quick redraw after a scroll or a click: the renderer may show what it cached.
    void QuickRedraw() const
    {
        InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
        controller->ViewScrolled(nullptr, nullptr, nullptr);
    }
    ~PanelHost()
    {
        PanelTable() = nullptr;
        if (fBaseline) fBaseline->Close();
        fBaseline.reset();
    }

    IControlView* fTable = nullptr;
    IControlView* fBaselineView = nullptr;

private:
    static PanelBenchSetup PaintSetup(int64_t records)
    {
        static BenchPlugIn plugIn;
        PanelBenchSetup setup;
        setup.fSandbox = "tz-panel-paint-bench-" + std::to_string(records);
        setup.fCopyFrom = GroupedProductFile(records);
        setup.fKeyFields = "SKU";
        setup.fLibraries = PanelBenchSetup::AllLibraries();
        setup.fPlugIns = {&plugIn};
        return setup;
    }

    PanelHost(int64_t records, PanelBenchHost& host) : fRecords(records)
    {
        PanelBenchHost::Panel& panel = host.GetPanel();
        fProject = host.Project();
        fView = panel.fView;
        fTable = panel.fTable;
        panel.fController->ScrollToRow(static_cast<int32>(records / 2));
        host.Paint();
        if (panel.fModel->GetNumberOfRows() != records || panel.fModel->GetViewTopRow() != records / 2) {
            fError = "the panel does not show the middle of the records";
            return;
        }
        PanelTable() = fTable;
        fBaseline.reset(OpenDialog(kBenchPluginID, kBaselineRsrc));
        if (fBaseline) fBaseline->AddRef();
        fBaselineView = Widget(fBaseline.get(), kBaselineID);
        if (!fBaselineView) fError = "the baseline window did not open";
    }

    // Only one of the ways of showing at a time: the others are undone first.
    void Show(Shown shown)
    {
        InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* price = definitions ? definitions->GetByName(PMString("Price")) : nullptr;
        InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        if (!groups || !search || !utils || !price || !controller || !model) {
            fError = "the view cannot be grouped, searched or drawn by a script";
            return;
        }
        if (fShown == Shown::kGrouped) {
            groups->SetCriteriaList({});
            utils->ApplySort();
        }
        if (fShown == Shown::kSearchHits) search->Search(PMString());
        if (fShown == Shown::kScriptColumn) price->SetDrawCommands(PMString());
        fShown = shown;
        if (shown == Shown::kGrouped) {
            ITBDSVGroupOptions::GroupCriteria byGroup;
            byGroup.fField = PMString("Group");
            byGroup.fDisplay = PMString("Group");
            groups->SetCriteriaList({byGroup});
            utils->ApplySort();
        }
        // Every record's name holds the term: a hit in every row.
        if (shown == Shown::kSearchHits) search->Search(PMString("product*"));
        if (shown == Shown::kScriptColumn)
            price->SetDrawCommands(PMString("setcolor(0, 0, 255) drawrect(x, y, 4, height) x = x + 6"));
        fTable->ForceRedraw(nullptr, kTrue);
        controller->ScrollToRow(model->GetNumberOfRows() / 2);
        fTable->ForceRedraw(nullptr, kTrue);
        const bool grouped = model->GetRow(model->GetViewTopRow()) &&
                             model->GetRow(model->GetViewTopRow())->GetRowType() == TBTableRow::kTwistableRow;
        if (grouped != (shown == Shown::kGrouped)) fError = "the panel does not show the groups asked for";
    }

    int64_t fRecords;
    Shown fShown = Shown::kPlain;
    UIDRef fProject;
    UIDRef fView;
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

void BM_PanelQuickRedraw(benchmark::State& state)
{
    PanelHost* host = PanelHost::For(state.range(0), state, static_cast<Shown>(state.range(1)));
    if (!host) return;
    for (auto _ : state) host->QuickRedraw();
}

void BM_PanelPaintShown(benchmark::State& state)
{
    PanelHost* host = PanelHost::For(state.range(0), state, static_cast<Shown>(state.range(1)));
    if (!host) return;
    for (auto _ : state) host->fTable->ForceRedraw(nullptr, kTrue);
}

// Each record count's measures side by side, so that one host serves them all; over 100,000
// records the ways of showing one after the other, each set up once.
BENCHMARK(BM_PanelPaint)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaint)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaint)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelQuickRedraw)->Args({100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaintShown)->Args({100000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelQuickRedraw)->Args({100000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaintShown)->Args({100000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaintShown)->Args({100000, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelQuickRedraw)->Args({100000, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPaint)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererAloneBaseline)->Arg(1000000)->Unit(benchmark::kMicrosecond);

REGISTER_IMPLEMENTATION(BaselineView, kBaselineViewImpl)

// The baseline's window closes before the last host quits.
const PanelBenchRelease kKept{"DataSourcePanelPaintBench", [] { PanelHost::Slot().reset(); }};

}  // namespace DataSourcePanelPaintBench
}  // namespace
