// The filter dialog applying Price > 20 to a view of 100,000 and 1,000,000 records of the
// bench's product file, as the user does it: the dialog made from its resource, filled from
// the view's filter, the price chosen with its operator and value by the scripted user,
// validated, confirmed and the apply-filter command processed. The baseline, in the same
// run, processes the same apply-filter command alone. Target: within 1.1x of the baseline.
// Between iterations (not timed) the view is shown whole again.

#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ProductFile.h"
#include "TBID.h"
#include "TBUIFilterDialog.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/ITextControlData.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"
#include "user/UserScript.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {

constexpr ClassID kFilterBenchPanelWidgetBoss{0x79d01};
const PMString kFilterBenchView("Products", PMString::kDontTranslateDuringCall);

const PlugInResources& FilterBenchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79d00);
        r.fName = "filter dialog bench";
        // A panel's widget as the dialog sees it: the panel utilities naming the view by text.
        r.fClasses = {{kFilterBenchPanelWidgetBoss,
                       kInvalidClass,
                       {{IID_ITBPANELUTILS, kTBPanelUtilsImpl}, {IID_ITEXTCONTROLDATA, kTextControlDataImpl}}}};
        return r;
    }();
    return resources;
}

class FilterBenchPlugIn : public PlugIn {
public:
    FilterBenchPlugIn() : PlugIn(&FilterBenchResources, &NoImplementations) {}

private:
    static InterfaceFactory*& NoImplementations()
    {
        static InterfaceFactory* head = nullptr;
        return head;
    }
};

class FilterHost {
public:
    static std::unique_ptr<FilterHost>& Slot()
    {
        static std::unique_ptr<FilterHost> current;
        return current;
    }
    static FilterHost* For(int64_t records, benchmark::State& state)
    {
        std::unique_ptr<FilterHost>& current = Slot();
        if (!current || current->fRecords != records) {
            current.reset();
            current.reset(new FilterHost(records));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~FilterHost()
    {
        fPanel.reset();
        fHost.reset();
    }

    // Price > 20 as the dialog's user confirms it; false when the dialog refused.
    bool ApplyThroughDialog()
    {
        std::string error;
        UserScript::Load("dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n", error);
        return TBUIFilterDialog::Open(fPanel, nullptr, 0) == 0;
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
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->CountRecordsAndGroups(records, groups);
        return records;
    }
    InterfacePtr<ITBDSVFilter> ViewFilter() const { return InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER); }

    int64_t fRecords;
    std::string fError;

private:
    explicit FilterHost(int64_t records) : fRecords(records), fSandbox("tz-filter-bench-" + std::to_string(records))
    {
        static FilterBenchPlugIn plugIn;
        const fs::path csv = fSandbox.Path() / "products.csv";
        fs::copy_file(GeneratedProductFile(records), csv);
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
            {GetPlugIn(), &plugIn}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        UIDRef project;
        fView = MakeProductsView(csv, kFilterBenchView, fError, &project);
        if (!fError.empty()) return;
        // Prices as numbers, as a data source set up for them reads them.
        InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
        ITBFieldDefinition* price = fields ? fields->GetByName(PMString("Price")) : nullptr;
        if (!price || !list) {
            fError = "the products have no prices";
            return;
        }
        price->SetType(ITBFieldDefinition::kNumeric);
        for (int32 i = 0; i < list->Length(); ++i)
            list->GetAt(i)->GetFieldByName(PMString("Price"))->CreateFormattedContent(list->GetAt(i));
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        fPanel.reset(CreateObject(kFilterBenchPanelWidgetBoss, IID_ITBPANELUTILS));
        InterfacePtr<ITextControlData> name(fPanel, IID_ITEXTCONTROLDATA);
        if (!name) {
            fError = "the panel widget is missing";
            return;
        }
        name->SetString(kFilterBenchView, kFalse, kFalse);
        if (Shown() != records) fError = "the view does not show every record";
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fView;
    InterfacePtr<IPMUnknown> fPanel;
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

}  // namespace

// Each size's dialog run beside its baseline, in the same host.
BENCHMARK(BM_FilterDialogApply)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDialogApply)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApplyFilterCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    FilterHost::Slot().reset();
    return 0;
}
