// The field options dialog's JSON tab as the user works it.
//  - BM_JMESPathThroughTab: over N records whose field "Data" holds a small JSON object, the
//    field options of Data opened, a JMESPath preprocess ("a" and "b" in turn, so that every
//    OK changes the field) set on the JSON tab, OK; the baseline BM_JMESPathThroughModel sets
//    the same preprocess directly and has the model follow it (every record's content run
//    through the preprocessor) and save it. Target: within 1.1x.

#include "BenchProductsView.h"
#include "BenchSandbox.h"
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
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int32 kTabsBenchDialog = 292;
constexpr WidgetID kTabsBenchMethod{0xa42a1};
constexpr WidgetID kTabsBenchText{0xa42a2};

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
    static std::unique_ptr<TabsBenchHost>& Slot()
    {
        static std::unique_ptr<TabsBenchHost> current;
        return current;
    }
    static TabsBenchHost* For(int64_t size, benchmark::State& state)
    {
        std::unique_ptr<TabsBenchHost>& current = Slot();
        if (!current || current->fSize != size) {
            current.reset();
            current.reset(new TabsBenchHost(size));
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }
    ~TabsBenchHost() { fHost.reset(); }

    InterfacePtr<ITBProject> Project() const { return InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT); }
    InterfacePtr<ITBFieldDefinitionList> Definitions() const
    {
        return InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    }
    ITBFieldDefinition* Data() const { return Definitions()->GetByName(PMString("Data")); }

    bool PreprocessThroughTab(const char* query)
    {
        bool confirmed = false;
        HeadlessUser::Get().QueueDialogCallback(kTabsBenchDialog, [&](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            InterfacePtr<ITBUIUtils> tab(switcher ? switcher->GetDialogPanel(kTBUIJSONPanelWidgetID) : nullptr,
                                         IID_ITBUIUTILS);
            if (!tab) return;
            tab->SelectIndex(kTabsBenchMethod, ITBFieldDefinition::kPreprocessJMESPath, kTrue, kTrue);
            tab->SetText(kTabsBenchText, PMString(query), kTrue);
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            DialogStep ok;
            ok.fKind = DialogStep::Kind::kOK;
            confirmed = dialog && ScriptedDialogUser::PerformStep(dialog.get(), ok) != kFalse;
        });
        const ErrorCode shown =
            Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(Project(), Definitions(), Data(), {}, 0, 0);
        HeadlessUser::Get().ClearRecord();
        return confirmed && shown == kSuccess;
    }
    void PreprocessThroughModel(const char* query)
    {
        ITBFieldDefinition* data = Data();
        data->SetPreprocessMethod(ITBFieldDefinition::kPreprocessJMESPath);
        data->SetPreprocess(PMString(query));
        InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->PostUpdateFieldDefinition(data, kTrue);
    }
    // The last record's content as shown: what `query` gave.
    std::string LastShown() const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBRecord* last = records && records->Length() > 0 ? records->GetAt(records->Length() - 1) : nullptr;
        ITBField* field = last ? last->GetFieldByName(PMString("Data")) : nullptr;
        return field ? field->GetFormattedContent().GetUTF8String() : std::string();
    }
    static bool Preprocessed(const std::string& shown, const char* query)
    {
        return !shown.empty() && shown.find('{') == std::string::npos &&
               (query[0] == 'a') == (shown.find('v') == std::string::npos);
    }

    int64_t fSize;
    std::string fError;

private:
    explicit TabsBenchHost(int64_t size) : fSize(size), fSandbox("tz-field-tabs-bench-" + std::to_string(size))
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

}  // namespace

// The tab beside its baseline, in the same host.
BENCHMARK(BM_JMESPathThroughTab)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_JMESPathThroughModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last host quits while the host's own singletons still live.
    TabsBenchHost::Slot().reset();
    return 0;
}
