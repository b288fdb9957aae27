// The versions panel over a document of 500 pages versioned frame-based (Page, Position) by 20
// versions. BM_VersionsPanelPaint paints the versions table with 100, 1,000 and 10,000 slots:
// the header rows and the cells stop at the visible edge, so a paint stays flat (within 1.2x)
// whatever the slot count. BM_VersionsVisibilityClick clicks the visibility cell of a hidden
// version with 1,000 slots (the command, the lazy notice, the rebuild, the paint), against
// BM_VersionsVisibleStateAndPaint, which hands the same versions to
// ITBVersionData::Process_VersionVisibleState and paints once, in the same run: within 1.5x.
// The click paints once too: the host draws what its event asked to redraw as the event ends.
// The document carries no frames: the containers' share of a rebuild is measured by the
// model's own refresh benchmark.

#include "BenchHostTurn.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBLayoutUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedPointerUser.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionsPanelBench {

constexpr int32 kVersionsBenchVersions = 20;
constexpr int32 kVersionsBenchPages = 500;

PMString VersionsBenchText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

std::string VersionsBenchName(int32 version)
{
    char name[16];
    std::snprintf(name, sizeof name, "V%02d", version);
    return name;
}

// The host with the data source, the versioned document and the open palette, for one slot
// count at a time.
class VersionsBenchHost {
public:
    static std::unique_ptr<VersionsBenchHost>& Slot()
    {
        static std::unique_ptr<VersionsBenchHost> current;
        return current;
    }
    static VersionsBenchHost* Get(int32 slots, benchmark::State& state)
    {
        if (!Slot() || Slot()->fSlots != slots) {
            Slot().reset();
            EndKeptHost();
            Slot().reset(new VersionsBenchHost(slots));
            KeptHostEnd() = [] { Slot().reset(); };
        }
        if (!Slot()->fError.empty()) {
            state.SkipWithError(Slot()->fError.c_str());
            return nullptr;
        }
        return Slot().get();
    }
    ~VersionsBenchHost()
    {
        fVersions.reset();
        fHost.reset();
    }

    void Paint() const { fTable->ForceRedraw(nullptr, kTrue); }
    // A click on the visibility cell of the version row `row` (0 the first version). The host
    // paints the table once, as the click's event ends: its handler's redraw and the rebuild's
    // invalidation are one paint.
    void ClickVisibility(int32 row)
    {
        PointerStep step;
        step.fKind = PointerStep::Kind::kClick;
        step.fWhere = PMPoint(10, 40 + 20 * row + 10);
        ScriptedPointerUser::Run(fTable, {step});
        fHost->RunIdle();
        HeadlessUser::Get().ClearRecord();
    }
    // What a plain click on a hidden version asks of the versions: every version hidden, then
    // that one shown.
    void ShowAlone(int32 row)
    {
        K2Vector<ITBVersionData::Version> versions;
        for (int32 v = 0; v < kVersionsBenchVersions; ++v)
            versions.push_back(ITBVersionData::Version(VersionsBenchText(VersionsBenchName(v)), kFalse, kTrue, kFalse));
        versions.push_back(ITBVersionData::Version(VersionsBenchText(VersionsBenchName(row)), kTrue, kTrue, kFalse));
        fVersions->Process_VersionVisibleState(versions);
        fHost->RunIdle();
        Paint();
        HeadlessUser::Get().ClearRecord();
    }
    int32 CountSlots() const { return static_cast<int32>(fVersions->GetSlotNames().size()); }

    std::string fError;

private:
    explicit VersionsBenchHost(int32 slots) : fSlots(slots), fSandbox("tz-versions-panel-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        // One record a slot, the versions taking turns: every slot of the grid is in use.
        const fs::path csv = fSandbox.Path() / "markets.csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name,Version,Page,Position\r\n";
            for (int32 i = 0; i < slots; ++i)
                out << "K" << i << ",N" << i << "," << VersionsBenchName(i % kVersionsBenchVersions) << ","
                    << (i / 10 + 1) << "," << (i % 10 + 1) << "\r\n";
        }
        const PMString name("Markets", PMString::kDontTranslateDuringCall);
        UIDRef project;
        if (!MakeProductsView(csv, name, fError, &project).GetDataBase()) return;
        const UIDRef document = DocumentBuilder().Pages(kVersionsBenchPages).Build();
        DocumentManager::Get().SetFrontDocument(document);
        for (int32 v = 0; v < kVersionsBenchVersions; ++v)
            Utils<ITBLayoutUtils>()->CreateNewLayer(document, VersionsBenchText(VersionsBenchName(v)), nullptr);
        fVersions = InterfacePtr<ITBVersionData>(document, IID_ITBVERSIONDATA);
        if (!fVersions) {
            fError = "the document has no versions data";
            return;
        }
        fVersions->SetDataSourceName(name);
        fVersions->SetVersionField(PMString("Version", PMString::kDontTranslateDuringCall));
        fVersions->SetVersioningMethod(ITBVersionData::kFrameBased);
        fVersions->SetPageField(PMString("Page", PMString::kDontTranslateDuringCall));
        fVersions->SetPositionField(PMString("Position", PMString::kDontTranslateDuringCall));
        fVersions->SetCommonLayerEnabled(kFalse);
        fVersions->Process_RefreshInternalData();
        fHost->RunIdle();
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        if (!panels || panels->ShowPanelByWidgetID(kTBUIVersionsPanelWidgetID, kFalse) != kSuccess) {
            fError = "the versions palette did not open";
            return;
        }
        fHost->RunIdle();
        InterfacePtr<IPanelControlData> widgets(panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID),
                                                IID_IPANELCONTROLDATA);
        fTable = widgets ? widgets->FindWidget(kTBUIVersionsTableWidgetID, 9999) : nullptr;
        if (!fTable) fError = "the versions table is missing";
        else if (CountSlots() != slots) fError = "the versions read " + std::to_string(CountSlots()) + " slots";
        HeadlessUser::Get().ClearRecord();
    }

    int32 fSlots;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<ITBVersionData> fVersions;
    IControlView* fTable = nullptr;
};

void BM_VersionsPanelPaint(benchmark::State& state)
{
    VersionsBenchHost* bench = VersionsBenchHost::Get(static_cast<int32>(state.range(0)), state);
    if (!bench) return;
    for (auto _ : state) bench->Paint();
}

// The rows of V01 and V02 take turns: each click shows a hidden version alone.
void BM_VersionsVisibilityClick(benchmark::State& state)
{
    VersionsBenchHost* bench = VersionsBenchHost::Get(1000, state);
    if (!bench) return;
    int32 row = 1;
    bench->ShowAlone(2);
    for (auto _ : state) {
        bench->ClickVisibility(row);
        row = 3 - row;
    }
}

void BM_VersionsVisibleStateAndPaint(benchmark::State& state)
{
    VersionsBenchHost* bench = VersionsBenchHost::Get(1000, state);
    if (!bench) return;
    int32 row = 1;
    bench->ShowAlone(2);
    for (auto _ : state) {
        bench->ShowAlone(row);
        row = 3 - row;
    }
}

BENCHMARK(BM_VersionsPanelPaint)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VersionsVisibilityClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionsVisibleStateAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace VersionsPanelBench
}  // namespace
