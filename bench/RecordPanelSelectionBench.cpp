// The record panel in its selection mode over a document in which 1,000 or 10,000 placed
// fields are selected: the change the selection brings to the painted panel (the search over
// the selected fields, the hit bar, the shown record's rows and the paint), then 100 steps of
// the hit bar. The baseline, in the same run over the same selection, is the selection
// suite's GetSelectedFields alone. Targets: the change within 1.5x of the baseline, its time
// per field flat (within 10%) from 1,000 to 10,000 fields, and a step independent of the
// number of hits.

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "PanelBenchHost.h"
#include "TBProjectProductField.h"
#include "TBUIID.h"
#include "TBUIRecordPanelObserver.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITriStateControlData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RecordPanelSelectionBench {

constexpr int32 kSteps = 100;

PanelBenchSetup SelectionSetup(int64_t fields)
{
    PanelBenchSetup setup = PanelBenchSetup::Products("tz-record-panel-selection-bench", fields);
    setup.fLibraries = PanelBenchSetup::ModelLibraries();
    setup.fPlugIns = {GetPlugIn()};
    return setup;
}

class SelectionHost {
public:
    static SelectionHost* For(int64_t fields, benchmark::State& state)
    {
        PanelBenchHost* host = PanelBenchHost::For("RecordPanelSelectionBench", fields, SelectionSetup, state);
        if (!host) return nullptr;
        static std::unique_ptr<SelectionHost> made;
        if (!made || made->fHost != host) {
            made = std::make_unique<SelectionHost>();
            made->fHost = host;
            if (!made->SetUp()) {
                host->Fail("the record panel over the selected fields could not be set up");
                made.reset();
            }
        }
        if (!made) {
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
        return made.get();
    }

    // The panel's answer to the selection: what its selection-changed notification runs.
    void Change() const
    {
        fObserver->RunSearch(kTBUIRecordPanelSelectionWidgetID);
        fObserver->UpdateHitNavigator();
        fObserver->ShowCurrentHit();
        fTable->ForceRedraw(nullptr, kTrue);
    }
    void Steps() const
    {
        for (int32 i = 1; i <= kSteps; ++i) fBar->SetValue(i % fHits, kTrue, kTrue);
    }
    int32 Baseline() const
    {
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        K2Vector<TBProjectProductField> fields;
        suite->GetSelectedFields(PMString(), fields);
        return static_cast<int32>(fields.size());
    }

private:
    bool SetUp()
    {
        InterfacePtr<ITBProject> project(fHost->Project(), IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        ::Utils<ISelectionUtils> selections;
        if (!project || !records || !selections) return false;
        // One paragraph per record, its price placed after its key; from the last one up, so
        // that the places before stay where they were.
        std::string text;
        for (int32 i = 0; i < records->Length(); ++i)
            text += (i ? "\r" : "") + records->GetAt(i)->GetUniqueIdentifier().GetUTF8String() + " ";
        fDocument = fBuilder.Name("Selected").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build();
        const UIDRef story = fBuilder.GetStory(0);
        int32 end = static_cast<int32>(text.size());
        for (int32 i = records->Length() - 1; i >= 0; --i) {
            ITBRecord* record = records->GetAt(i);
            selections->SelectText(story, end, 0);
            InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
            PMString error;
            if (!suite || suite->InsertProduct(project, record, record->GetFieldByName(PMString("Price")), PMString(),
                                               error) != kSuccess)
                return false;
            end -= static_cast<int32>(record->GetUniqueIdentifier().GetUTF8String().size()) + 2;
        }
        InterfacePtr<ITextModel> story_(story, IID_ITEXTMODEL);
        selections->SelectText(story, 0, story_->TotalLength() - 1);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        if (!panels || panels->ShowPanelByWidgetID(kTBUIRecordPanelWidgetID, kFalse) != kSuccess) return false;
        IControlView* panel = panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID);
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
        fObserver = static_cast<TBUIRecordPanelObserver*>(observer.get());
        fTable = widgets ? widgets->FindWidget(kTBUIRecordPanelTableWidgetID) : nullptr;
        fBar = InterfacePtr<ICounterControlData>(
            widgets ? widgets->FindWidget(kTBUIRecordPanelHitScrollBarWidgetID) : nullptr, IID_ICOUNTERCONTROLDATA);
        InterfacePtr<ITriStateControlData> mode(
            widgets ? widgets->FindWidget(kTBUIRecordPanelSelectionWidgetID) : nullptr, IID_ITRISTATECONTROLDATA);
        InterfacePtr<ITriStateControlData> keys(
            widgets ? widgets->FindWidget(kTBUIRecordPanelSearchKeyFieldsWidgetID) : nullptr, IID_ITRISTATECONTROLDATA);
        if (!fObserver || !fTable || !fBar || !mode || !keys) return false;
        keys->SetState(ITriStateControlData::kUnselected, kTrue, kFalse);
        mode->Select(kTrue, kTrue);
        fHits = Baseline();
        // The panel found every selected field: what the change measures is the whole search.
        InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(panel, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
        InterfacePtr<ITBUIRecordPanelSearchResults> results(holder ? holder->QuerySearchResults() : nullptr);
        Change();
        return fHits == records->Length() && results && results->CountHits() == fHits;
    }

    PanelBenchHost* fHost = nullptr;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    TBUIRecordPanelObserver* fObserver = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ICounterControlData> fBar;
    int32 fHits = 1;
};

void BM_SelectionChange(benchmark::State& state)
{
    SelectionHost* host = SelectionHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->Change();
    state.counters["per_field_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectionChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BaselineGetSelectedFields(benchmark::State& state)
{
    SelectionHost* host = SelectionHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) benchmark::DoNotOptimize(host->Baseline());
    state.counters["per_field_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineGetSelectedFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HitBarSteps(benchmark::State& state)
{
    SelectionHost* host = SelectionHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) host->Steps();
    state.counters["per_step_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitBarSteps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace RecordPanelSelectionBench
}  // namespace
