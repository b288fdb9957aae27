// The field options dialog and the tabular data field dialog as the user works them.
//  - BM_PriceDialogOK: over N records of the bench's product file, the field options of Price
//    opened, the field type set to position 2 or 3 (number or percentage, in turn, so that
//    every OK changes the field), OK; the baseline BM_PriceModelUpdate gives Price the same
//    options directly and has the model follow and save them. Target: within 1.05x.
//  - BM_PriceDialogOpen: opening the dialog and cancelling, over 10,000 to 1,000,000 records;
//    target: flat within 10%.
//  - BM_OthersDialogYes: one field's options changed and given to 50 others (Yes) over a file
//    of 51 fields; the baseline BM_OthersModelUpdate changes the 51 directly and has the
//    model follow them once. Target: within 1.2x.
//  - BM_TabularAddAllRemove: in the tabular data field dialog over a data source of N fields,
//    Add all, then one chosen field removed; time per field flat within 10% from 500 to
//    50,000 fields (the counter "per_field").

#include "BenchKeptHost.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFieldFormatList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ProductFile.h"
#include "TBNumericOptions.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIIDs.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace FieldOptionsDialogBench {

class FieldBenchHost;
using KeptFieldHost = BenchKeptHost<FieldBenchHost, std::pair<int, int64_t>>;

constexpr int32 kFieldOptionsDialog = 292;
constexpr int32 kTabularDialog = 430;
constexpr WidgetID kTypeList{0x8ccb2};

IDialog* FieldBenchDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

bool FieldBenchPress(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    InterfacePtr<IDialog> dialog(FieldBenchDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// A click on the first row of a field table, as the user clicks it.
void FieldBenchClickFirstRow(IControlView* table)
{
    const PMRect box = table->GetBBox();
    const PMPoint where = table->WindowToGlobal(PMPoint(box.Left() + 10, box.Top() + 30));
    for (IEvent::EventType type : {IEvent::kLButtonDn, IEvent::kLButtonUp}) {
        HostEvent event = HostEvent::Mouse(type, where);
        EventDispatcher::Dispatch(&event);
    }
}

// A CSV of `records` rows with the key the bench's views take (SKU) and `fields` - 1 more
// columns.
fs::path WideFile(const fs::path& folder, const std::string& name, int32 fields, int32 records)
{
    const fs::path file = folder / (name + ".csv");
    std::ofstream out(file, std::ios::binary);
    out << "SKU";
    for (int32 f = 1; f < fields; ++f) out << ",F" << f;
    out << "\r\n";
    for (int32 r = 0; r < records; ++r) {
        out << "K" << r;
        for (int32 f = 1; f < fields; ++f) out << "," << (r + f) % 1000 << ".5";
        out << "\r\n";
    }
    return file;
}

// One host per data set: the product file of N records, a file of 51 fields, or a data source
// of N fields for the tabular dialog.
class FieldBenchHost {
public:
    enum class Kind { kProducts, kWide, kTabular };

    static FieldBenchHost* For(Kind kind, int64_t size, benchmark::State& state)
    {
        return KeptFieldHost::For(std::make_pair(static_cast<int>(kind), size), state,
                                  [&] { return std::unique_ptr<FieldBenchHost>(new FieldBenchHost(kind, size)); });
    }
    ~FieldBenchHost() { fHost.reset(); }

    InterfacePtr<ITBProject> Project() const { return InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT); }
    InterfacePtr<ITBFieldDefinitionList> Definitions() const
    {
        return InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    }
    ITBFieldDefinition* Field(const char* name) const { return Definitions()->GetByName(PMString(name)); }

    // The field options of `field` (and `others`), the type set to `position`, then OK.
    bool TypeThroughDialog(ITBFieldDefinition* field, int32 position, const K2Vector<ITBFieldDefinition*>& others = {})
    {
        bool typed = false;
        HeadlessUser::Get().QueueDialogCallback(kFieldOptionsDialog, [&](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            InterfacePtr<ITBUIUtils> tab(switcher ? switcher->GetDialogPanel(kTBUIFieldTypePanelWidgetID) : nullptr,
                                         IID_ITBUIUTILS);
            if (!tab) return;
            tab->SelectIndex(kTypeList, position, kTrue, kTrue);
            typed = FieldBenchPress(panel, DialogStep::Kind::kOK);
        });
        if (!others.empty()) HeadlessUser::Get().QueueAlertAnswer(1);
        const ErrorCode shown =
            Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(Project(), Definitions(), field, others, 0, 0);
        HeadlessUser::Get().ClearRecord();
        return typed && shown == kSuccess;
    }
    bool OpenAndCancel(ITBFieldDefinition* field)
    {
        bool opened = false;
        HeadlessUser::Get().QueueDialogCallback(kFieldOptionsDialog, [&](IPMUnknown* panel) {
            opened = FieldBenchPress(panel, DialogStep::Kind::kCancel);
        });
        const ErrorCode shown =
            Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(Project(), Definitions(), field, {}, 0, 0);
        HeadlessUser::Get().ClearRecord();
        return opened && shown == kFailure;
    }
    // The options position 2 (number) or 3 (percentage) gives, set directly, then one update.
    void TypeThroughModel(const K2Vector<ITBFieldDefinition*>& fields, int32 position)
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBFieldFormatList> formats(workspace, IID_ITBFIELDFORMATLIST);
        const TBNumericOptions& options = formats->GetNthOneOfThisCategory(
            0, position == 2 ? TBNumericOptions::kFormatCategoryNumber : TBNumericOptions::kFormatCategoryPercentage);
        for (ITBFieldDefinition* field : fields) {
            field->SetType(ITBFieldDefinition::kNumeric);
            field->SetNumericOptions(options);
        }
        InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinitions(fields, kTrue);
    }

    std::string fError;

private:
    FieldBenchHost(Kind kind, int64_t size)
        : fSandbox("tz-field-options-bench-" + std::to_string(size))
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        fs::path csv;
        if (kind == Kind::kProducts) {
            csv = fSandbox.Path() / "products.csv";
            fs::copy_file(GeneratedProductFile(size), csv);
        } else if (kind == Kind::kWide) {
            csv = WideFile(fSandbox.Path(), "wide", 51, static_cast<int32>(size));
        } else {
            // The edited source, and the other one whose fields the dialog lists.
            csv = WideFile(fSandbox.Path(), "edited", 3, 1);
            std::string ignored;
            UIDRef other;
            MakeProductsView(WideFile(fSandbox.Path(), "fields", static_cast<int32>(size), 1),
                             PMString("Fields", PMString::kDontTranslateDuringCall), ignored, &other);
            if (!ignored.empty()) fError = ignored;
        }
        if (!fError.empty()) return;
        MakeProductsView(csv, PMString("Edited", PMString::kDontTranslateDuringCall), fError, &fProject);
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fProject;
};

void BM_PriceDialogOK(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kProducts, state.range(0), state);
    if (!host) return;
    int32 position = 2;
    for (auto _ : state) {
        if (!host->TypeThroughDialog(host->Field("Price"), position)) {
            state.SkipWithError("the dialog did not confirm");
            return;
        }
        position = position == 2 ? 3 : 2;
    }
}

void BM_PriceModelUpdate(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kProducts, state.range(0), state);
    if (!host) return;
    int32 position = 2;
    for (auto _ : state) {
        host->TypeThroughModel({host->Field("Price")}, position);
        position = position == 2 ? 3 : 2;
    }
}

void BM_PriceDialogOpen(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kProducts, state.range(0), state);
    if (!host) return;
    for (auto _ : state)
        if (!host->OpenAndCancel(host->Field("Price"))) {
            state.SkipWithError("the dialog did not open");
            return;
        }
}

K2Vector<ITBFieldDefinition*> FieldBenchOthers(FieldBenchHost* host)
{
    K2Vector<ITBFieldDefinition*> others;
    for (int32 f = 2; f <= 51 - 1; ++f) others.push_back(host->Field(("F" + std::to_string(f)).c_str()));
    others.push_back(host->Field("SKU"));
    return others;
}

void BM_OthersDialogYes(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kWide, state.range(0), state);
    if (!host) return;
    const K2Vector<ITBFieldDefinition*> others = FieldBenchOthers(host);
    int32 position = 2;
    for (auto _ : state) {
        if (!host->TypeThroughDialog(host->Field("F1"), position, others)) {
            state.SkipWithError("the dialog did not confirm");
            return;
        }
        position = position == 2 ? 3 : 2;
    }
}

void BM_OthersModelUpdate(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kWide, state.range(0), state);
    if (!host) return;
    K2Vector<ITBFieldDefinition*> all = FieldBenchOthers(host);
    all.insert(all.begin(), host->Field("F1"));
    int32 position = 2;
    for (auto _ : state) {
        host->TypeThroughModel(all, position);
        position = position == 2 ? 3 : 2;
    }
}

void BM_TabularAddAllRemove(benchmark::State& state)
{
    FieldBenchHost* host = FieldBenchHost::For(FieldBenchHost::Kind::kTabular, state.range(0), state);
    if (!host) return;
    ITBFieldDefinition* field = host->Field("F1");
    field->SetTabularDataSource(PMString("Fields", PMString::kDontTranslateDuringCall));
    field->SetTabularFields({});
    bool failed = false;
    HeadlessUser::Get().QueueDialogCallback(kTabularDialog, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> chosenView(utils->QueryWidget(WidgetID(0x146ca0)));
        InterfacePtr<ITBTableController> chosen(chosenView, IID_ITBTABLECONTROLLER);
        for (auto _ : state) {
            if (!FieldBenchPress(panel, DialogStep::Kind::kClick, 0xa4258) || !chosen ||
                chosen->GetNumberOfRows() != state.range(0)) {
                failed = true;
                break;
            }
            FieldBenchClickFirstRow(chosenView);
            if (!FieldBenchPress(panel, DialogStep::Kind::kClick, 0x146ca5)) {
                failed = true;
                break;
            }
            state.PauseTiming();
            FieldBenchPress(panel, DialogStep::Kind::kClick, 0xa4259);
            state.ResumeTiming();
        }
        FieldBenchPress(panel, DialogStep::Kind::kCancel);
    });
    Utils<ITBUIDialogs>()->ShowTabularDataDialog(host->Project(), field);
    if (failed) state.SkipWithError(("Add all or Remove was refused: " + HeadlessUser::Get().Dump()).c_str());
    HeadlessUser::Get().ClearRecord();
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each dialog run beside its baseline, in the same host.
BENCHMARK(BM_PriceDialogOK)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_PriceModelUpdate)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_PriceDialogOpen)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OthersDialogYes)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_OthersModelUpdate)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_TabularAddAllRemove)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace FieldOptionsDialogBench
}  // namespace
