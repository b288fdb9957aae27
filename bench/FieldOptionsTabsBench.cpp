// The field options dialog's JSON tab as the user works it.
//  - BM_JMESPathThroughTab: over N records whose field "Data" holds a small JSON object, the
//    field options of Data opened, a JMESPath preprocess ("a" and "b" in turn, so that every
//    OK changes the field) set on the JSON tab, OK; the baseline BM_JMESPathThroughModel sets
//    the same preprocess directly and has the model follow it (every record's content run
//    through the preprocessor) and save it. Target: within 1.1x.
//  - BM_CustomFieldThroughTab: the same records with the type-0 custom field Label, its
//    content changed on the custom field tab ("UPPER(SKU)" and "LOWER(SKU)" in turn), OK; the
//    baseline BM_CustomFieldThroughModel sets the same content directly and has the model
//    compute its custom fields (Label alone) and save as the dialog's OK saves. Target: within
//    1.1x.

#include "BenchKeptHost.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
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
namespace FieldOptionsTabsBench {

class TabsBenchHost;
using KeptTabsHost = BenchKeptHost<TabsBenchHost, int64_t>;

constexpr int32 kTabsBenchDialog = 292;
constexpr WidgetID kTabsBenchMethod{0xa42a1};
constexpr WidgetID kTabsBenchText{0xa42a2};
constexpr WidgetID kTabsBenchCustomContent{0xe5488};
// What the dialog's OK saves once the field options changed.
constexpr int32 kTabsBenchSavedParts = 0x10D;

fs::path TabsBenchJSONFile(const fs::path& folder, int64_t records)
{
    const fs::path file = folder / "json.csv";
    std::ofstream out(file, std::ios::binary);
    out << "SKU,Data\r\n";
    for (int64_t r = 0; r < records; ++r)
        out << "K" << r << ",\"{\"\"a\"\":" << r % 1000 << ",\"\"b\"\":\"\"v" << r % 97 << "\"\"}\"\r\n";
    return file;
}

class TabsBenchHost {
public:
    static TabsBenchHost* For(int64_t size, benchmark::State& state)
    {
        return KeptTabsHost::For(size, state, [&] { return std::unique_ptr<TabsBenchHost>(new TabsBenchHost(size)); });
    }
    ~TabsBenchHost() { fHost.reset(); }

    InterfacePtr<ITBProject> Project() const { return InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT); }
    InterfacePtr<ITBFieldDefinitionList> Definitions() const
    {
        return InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    }
    ITBFieldDefinition* Data() const { return Definitions()->GetByName(PMString("Data")); }

    // The field options of `field` opened, `work` done on the tab `tab`, OK; false unless
    // confirmed.
    bool ThroughTab(const WidgetID& tab, ITBFieldDefinition* field, const std::function<void(ITBUIUtils*)>& work)
    {
        bool confirmed = false;
        HeadlessUser::Get().QueueDialogCallback(kTabsBenchDialog, [&](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            InterfacePtr<ITBUIUtils> utils(switcher ? switcher->GetDialogPanel(tab) : nullptr, IID_ITBUIUTILS);
            if (!utils) return;
            work(utils.get());
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            DialogStep ok;
            ok.fKind = DialogStep::Kind::kOK;
            confirmed = dialog && ScriptedDialogUser::PerformStep(dialog.get(), ok) != kFalse;
        });
        const ErrorCode shown =
            Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(Project(), Definitions(), field, {}, 0, 0);
        HeadlessUser::Get().ClearRecord();
        return confirmed && shown == kSuccess;
    }
    bool PreprocessThroughTab(const char* query)
    {
        return ThroughTab(kTBUIJSONPanelWidgetID, Data(), [query](ITBUIUtils* tab) {
            tab->SelectIndex(kTabsBenchMethod, ITBFieldDefinition::kPreprocessJMESPath, kTrue, kTrue);
            tab->SetText(kTabsBenchText, PMString(query), kTrue);
        });
    }
    void PreprocessThroughModel(const char* query)
    {
        ITBFieldDefinition* data = Data();
        data->SetPreprocessMethod(ITBFieldDefinition::kPreprocessJMESPath);
        data->SetPreprocess(PMString(query));
        InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinition(data, kTrue);
    }
    ITBFieldDefinition* Label() const { return Definitions()->GetByName(PMString("Label")); }
    // Data without the JSON tab's preprocess, so that Label is the one field the model's
    // custom field pass computes.
    void PlainData()
    {
        ITBFieldDefinition* data = Data();
        if (data->GetPreprocessMethod() == ITBFieldDefinition::kPreprocessNone) return;
        data->SetPreprocessMethod(ITBFieldDefinition::kPreprocessNone);
        InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinition(data, kTrue);
    }

    bool CustomContentThroughTab(const char* content)
    {
        return ThroughTab(kTBUICustomFieldPanelWidgetID, Label(), [content](ITBUIUtils* tab) {
            tab->SetText(kTabsBenchCustomContent, PMString(content), kTrue);
        });
    }
    void CustomContentThroughModel(const char* content)
    {
        Label()->SetCustomFieldContent(PMString(content));
        Project()->CreateFormattedContentForCustomFields(kFalse, kFalse, kFalse, kTabsBenchSavedParts);
    }
    // The last record's content of `field` as shown.
    std::string LastShown(const char* field = "Data") const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBRecord* last = records && records->Length() > 0 ? records->GetAt(records->Length() - 1) : nullptr;
        ITBField* shown = last ? last->GetFieldByName(PMString(field)) : nullptr;
        return shown ? shown->GetFormattedContent().GetUTF8String() : std::string();
    }
    static bool Preprocessed(const std::string& shown, const char* query)
    {
        return !shown.empty() && shown.find('{') == std::string::npos &&
               (query[0] == 'a') == (shown.find('v') == std::string::npos);
    }

    std::string fError;

private:
    explicit TabsBenchHost(int64_t size) : fSandbox("tz-field-tabs-bench-" + std::to_string(size))
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        MakeProductsView(TabsBenchJSONFile(fSandbox.Path(), size), PMString("JSON", PMString::kDontTranslateDuringCall),
                         fError, &fProject);
        if (fError.empty()) AddLabel();
    }

    // The type-0 custom field Label: it reads SKU alone, so the JSON tab's changes to Data
    // leave it be.
    void AddLabel()
    {
        Utils<ITBClassFactory> factory;
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBFieldDefinition* label = factory ? factory->NewFieldDefinition() : nullptr;
        if (!label || !records) {
            fError = "the custom field could not be made";
            return;
        }
        label->SetName(PMString("Label"));
        label->SetIsCustomField(kTrue);
        label->SetCustomFieldType(0);
        label->SetCustomFieldContent(PMString("LOWER(SKU)"));
        Project()->AddCustomField(label, Definitions(), records);
        label->Release();
        Project()->CustomFieldsAddedOrRemoved();
        if (!Label()) fError = "the custom field was not added";
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fProject;
};

void BM_JMESPathThroughTab(benchmark::State& state)
{
    TabsBenchHost* host = TabsBenchHost::For(state.range(0), state);
    if (!host) return;
    bool first = true;
    for (auto _ : state) {
        const char* query = first ? "a" : "b";
        if (!host->PreprocessThroughTab(query)) {
            state.SkipWithError("the dialog did not confirm");
            return;
        }
        state.PauseTiming();
        const std::string shown = host->LastShown();
        state.ResumeTiming();
        if (!TabsBenchHost::Preprocessed(shown, query)) {
            state.SkipWithError(("the records were not preprocessed: \"" + shown + "\"").c_str());
            return;
        }
        first = !first;
    }
}

void BM_JMESPathThroughModel(benchmark::State& state)
{
    TabsBenchHost* host = TabsBenchHost::For(state.range(0), state);
    if (!host) return;
    bool first = true;
    for (auto _ : state) {
        host->PreprocessThroughModel(first ? "a" : "b");
        first = !first;
    }
}

void BM_CustomFieldThroughTab(benchmark::State& state)
{
    TabsBenchHost* host = TabsBenchHost::For(state.range(0), state);
    if (!host) return;
    host->PlainData();
    bool upper = true;
    for (auto _ : state) {
        if (!host->CustomContentThroughTab(upper ? "UPPER(SKU)" : "LOWER(SKU)")) {
            state.SkipWithError("the dialog did not confirm");
            return;
        }
        state.PauseTiming();
        const std::string shown = host->LastShown("Label");
        state.ResumeTiming();
        if (shown.empty() || (shown[0] == 'K') != upper) {
            state.SkipWithError(("the custom field was not computed: \"" + shown + "\"").c_str());
            return;
        }
        upper = !upper;
    }
}

void BM_CustomFieldThroughModel(benchmark::State& state)
{
    TabsBenchHost* host = TabsBenchHost::For(state.range(0), state);
    if (!host) return;
    host->PlainData();
    bool upper = true;
    for (auto _ : state) {
        host->CustomContentThroughModel(upper ? "UPPER(SKU)" : "LOWER(SKU)");
        upper = !upper;
    }
    const std::string shown = host->LastShown("Label");
    if (shown.empty() || (shown[0] == 'K') == upper)
        state.SkipWithError(("the custom field was not computed: \"" + shown + "\"").c_str());
}

// Each tab beside its baseline, in the same host.
BENCHMARK(BM_JMESPathThroughTab)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_JMESPathThroughModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CustomFieldThroughTab)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CustomFieldThroughModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace FieldOptionsTabsBench
}  // namespace
