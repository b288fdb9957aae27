// The field content editor over many placed fields of two data sources.
//  - BM_EditFieldContentsDialog: N references, half to each data source's "Name" fields, edited
//    through ITBUIDialogs::EditFieldContents (dialog 360, a new text and OK each time); the
//    baseline BM_EditFieldContentsModel writes the same text into the same fields and flushes
//    and reports both data sources directly. Target: within 1.2x at 10,000, and the time per
//    reference (the counter "per_reference") flat from 1,000 to 10,000.

#include "BenchKeptHost.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "ProductFile.h"
#include "TBProjectProductField.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IDialog.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace EditFieldContentsBench {

class EditContentsBenchHost;
using KeptEditContentsHost = BenchKeptHost<EditContentsBenchHost, int64_t>;

// One host per size: two data sources of N / 2 records each and a reference to every record's
// Name.
class EditContentsBenchHost {
public:
    static EditContentsBenchHost* For(int64_t size, benchmark::State& state)
    {
        return KeptEditContentsHost::For(
            size, state, [&] { return std::unique_ptr<EditContentsBenchHost>(new EditContentsBenchHost(size)); });
    }
    ~EditContentsBenchHost()
    {
        fReferences.clear();
        fHost.reset();
    }

    // Through the editor: `text` typed, OK.
    bool ThroughDialog(const std::string& text)
    {
        HeadlessUser::Get().QueueDialogCallback(360, [&text](IPMUnknown* panel) {
            // Typed into the editor's box and confirmed, as the user does.
            InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
            InterfacePtr<ITextControlData> box(widgets->FindWidget(WidgetID(0xe54a3)), IID_ITEXTCONTROLDATA);
            box->SetString(PMString(text, PMString::kDontTranslateDuringCall));
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
            dialog->ConfirmDialog();
        });
        const bool16 written = Utils<ITBUIDialogs>()->EditFieldContents(fList);
        HeadlessUser::Get().ClearRecord();
        return written != kFalse;
    }
    // The same writes, flushes and reports without the editor.
    bool ThroughModel(const std::string& text)
    {
        const PMString content(text, PMString::kDontTranslateDuringCall);
        std::vector<ITBProject*> touched;
        for (TBProjectProductField* reference : fList) {
            ITBProject* project = reference->GetProject();
            if (!project->UpdateFieldContent(reference->GetProduct(), reference->GetField(), content)) return false;
            if (std::find(touched.begin(), touched.end(), project) == touched.end()) {
                touched.push_back(project);
                project->ClearUpdatedFieldsQueue();
            }
            project->AddFieldToUpdatedQueue(reference->GetField()->GetFieldDefinition()->GetName());
        }
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        for (ITBProject* project : touched) {
            project->FlushUpdatedFieldContentQueue(kFalse, kTrue, 0x101);
            manager->ProjectChange(project, ClassID{0x535A7});
        }
        return true;
    }

    int64_t fRound = 0;
    std::string fError;

private:
    explicit EditContentsBenchHost(int64_t size) : fSandbox("tz-edit-contents-bench-" + std::to_string(size))
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        for (const char* name : {"First", "Second"}) {
            const fs::path csv = fSandbox.Path() / (std::string(name) + ".csv");
            fs::copy_file(GeneratedProductFile(size / 2), csv);
            UIDRef project;
            MakeProductsView(csv, PMString(name, PMString::kDontTranslateDuringCall), fError, &project);
            if (!fError.empty()) return;
            InterfacePtr<ITBProject> source(project, IID_ITBPROJECT);
            InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
            if (!source || !records || records->Length() < size / 2) {
                fError = "the data source has not its records";
                return;
            }
            for (int32 r = 0; r < size / 2; ++r) {
                ITBRecord* record = records->GetAt(r);
                fReferences.push_back(std::make_unique<TBProjectProductField>(
                    source.get(), record, record->GetFieldByName(PMString("Name"))));
                fList.push_back(fReferences.back().get());
            }
        }
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    std::vector<std::unique_ptr<TBProjectProductField>> fReferences;
    K2Vector<TBProjectProductField*> fList;
};

void EditContentsBenchRun(benchmark::State& state, bool dialog)
{
    EditContentsBenchHost* host = EditContentsBenchHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state) {
        // A text of its own each time (over every run of the host), so that every OK changes
        // the fields.
        const std::string text = "Edited " + std::to_string(host->fRound++);
        if (!(dialog ? host->ThroughDialog(text) : host->ThroughModel(text))) {
            state.SkipWithError("the fields were not written");
            return;
        }
    }
    state.counters["per_reference"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EditFieldContentsDialog(benchmark::State& state)
{
    EditContentsBenchRun(state, true);
}

void BM_EditFieldContentsModel(benchmark::State& state)
{
    EditContentsBenchRun(state, false);
}

BENCHMARK(BM_EditFieldContentsDialog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditFieldContentsModel)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace EditFieldContentsBench
}  // namespace
