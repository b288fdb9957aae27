// The search and replace fields dialog (310) in document mode as the user works it: over a
// document of 100 pages whose frames hold 10 placed fields each (1,000 and 10,000 fields),
// the search field and the replacement chosen and the dialog's button pressed; each round
// replaces the other way, so every round re-points every field. The baseline
// BM_SearchReplaceModelAlone calls ITBTagUtils::ReplaceFields with the same lists inside one
// named sequence on a copy of the document. Target: the dialog within 1.3x of the baseline,
// its time per field flat (1.2x) from 1,000 to 10,000 fields, and one undo step a round at
// both sizes (the counter "undo steps").

#include "BenchKeptHost.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBDSV.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace SearchReplaceDialogBench {

constexpr int32 kReplaceBenchPages = 100;
constexpr int32 kReplaceBenchPerFrame = 10;
constexpr int32 kReplaceBenchRecords = 1000;

bool ReplaceBenchStep(IPMUnknown* panel, DialogStep::Kind kind, const WidgetID& widget, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// Where a document's fields point now: "Name" or "Desc".
struct ReplaceBenchDocument {
    UIDRef fDocument;
    bool fOnDesc = false;
};

// The host with the data source, its view and, for each size, the dialog's document and the
// baseline's copy, made once for the program.
class ReplaceBenchHost {
public:
    static ReplaceBenchHost* Get(benchmark::State& state)
    {
        return BenchKeptHost<ReplaceBenchHost, int>::For(
            0, state, [] { return std::make_unique<ReplaceBenchHost>(); });
    }
    ~ReplaceBenchHost()
    {
        fDocuments.clear();
        fHost.reset();
    }

    // The dialog's document (copy false) or the baseline's (true) of `fields` fields.
    ReplaceBenchDocument* DocumentFor(int32 fields, bool copy)
    {
        const int32 key = fields * 2 + (copy ? 1 : 0);
        if (auto found = fDocuments.find(key); found != fDocuments.end()) return &found->second;
        ReplaceBenchDocument& made = fDocuments[key];
        made.fDocument = BuildDocument(fields);
        return made.fDocument.GetDataBase() ? &made : nullptr;
    }

    // One round through the dialog; false when it replaced nothing in one step.
    bool ThroughDialog(ReplaceBenchDocument& document)
    {
        DocumentManager::Get().SetFrontDocument(document.fDocument);
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUISearchReplaceDialogRsrcID);
        IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
        InterfacePtr<IUIDData> view(panel, IID_IUIDDATA);
        InterfacePtr<IBoolData> mode(panel, IID_IBOOLDATA);
        if (!view || !mode) return false;
        view->Set(fView);
        mode->Set(0);
        const char* from = document.fOnDesc ? "Desc" : "Name";
        const char* to = document.fOnDesc ? "Name" : "Desc";
        HeadlessUser::Get().QueueDialogCallback(310, [&](IPMUnknown* shown) {
            ReplaceBenchStep(shown, DialogStep::Kind::kChoose, kTBUISearchReplaceSearchForWidgetID, from);
            ReplaceBenchStep(shown, DialogStep::Kind::kChoose, kTBUISearchReplaceReplaceWithWidgetID, to);
            ReplaceBenchStep(shown, DialogStep::Kind::kClick, kTBUISearchReplaceOKButtonWidgetID);
        });
        const int32 before = CmdUtils::GetUndoStepCount(document.fDocument.GetDataBase());
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        fLastSteps = CmdUtils::GetUndoStepCount(document.fDocument.GetDataBase()) - before;
        document.fOnDesc = !document.fOnDesc;
        return fLastSteps == 1;
    }

    // The model's replacement alone, as the dialog runs it.
    bool ModelAlone(ReplaceBenchDocument& document)
    {
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        Utils<ITBTagUtils> tags;
        if (!project || !tags) return false;
        const ITBTagUtils::Keys from{PMString(document.fOnDesc ? "Desc" : "Name")};
        const ITBTagUtils::Keys to{PMString(document.fOnDesc ? "Name" : "Desc")};
        const int32 before = CmdUtils::GetUndoStepCount(document.fDocument.GetDataBase());
        PMString result;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        if (sequence) sequence->SetName(PMString("0x53500kTBSearchReplaceDialogTitleText"));
        tags->ReplaceFields(document.fDocument, project, from, to, ITBTagUtils::kAllLayers,
                            PMString("0x53500kTBAdoptAllFields"), result);
        CmdUtils::EndCommandSequence(sequence);
        fLastSteps = CmdUtils::GetUndoStepCount(document.fDocument.GetDataBase()) - before;
        document.fOnDesc = !document.fOnDesc;
        return fLastSteps == 1;
    }

    std::string fError;
    int32 fLastSteps = 0;

    ReplaceBenchHost() : fSandbox("tz-search-replace-dialog-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        const fs::path csv = fSandbox.Path() / "replace.csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name,Desc\r\n";
            for (int32 r = 0; r < kReplaceBenchRecords; ++r) out << "K" << r << ",N" << r << ",D" << r << "\r\n";
        }
        fView = MakeProductsView(csv, fName, fError, &fProject);
        if (fView.GetDataBase()) InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
    }

private:

    // 100 pages, each with the frames its share of `fields` needs, 10 Name fields a frame.
    UIDRef BuildDocument(int32 fields)
    {
        const int32 frames = fields / kReplaceBenchPerFrame;
        const int32 perPage = frames / kReplaceBenchPages;
        std::u16string text;
        for (int32 i = 0; i < kReplaceBenchPerFrame; ++i) text += u"N ";
        DocumentBuilder builder;
        builder.Pages(kReplaceBenchPages);
        for (int32 f = 0; f < frames; ++f) {
            const double top = 36 + (f % perPage) * 70;
            builder.TextFrame(f / perPage, PMRect(36, top, 576, top + 60), WideString(text));
        }
        const UIDRef document = builder.Build();
        Utils<ITBTagUtils> tags;
        if (!document.GetDataBase() || !tags) return UIDRef();
        for (int32 f = 0; f < frames; ++f) {
            InterfacePtr<ITextModel> story(builder.GetStory(f), IID_ITEXTMODEL);
            for (int32 i = kReplaceBenchPerFrame; i-- > 0;) {
                const int32 record = (f * kReplaceBenchPerFrame + i) % kReplaceBenchRecords;
                const PMString key(("K" + std::to_string(record)).c_str(), PMString::kDontTranslateDuringCall);
                if (!story || tags->CreateTextTag(story, i * 2, 1, fName, PMString("Name"), key) != kSuccess)
                    return UIDRef();
            }
        }
        CmdUtils::DiscardHistory(document.GetDataBase());
        HeadlessUser::Get().ClearRecord();
        return document;
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    PMString fName{"Replace Bench", PMString::kDontTranslateDuringCall};
    UIDRef fProject;
    UIDRef fView;
    std::map<int32, ReplaceBenchDocument> fDocuments;
};

void ReplaceBenchCounters(benchmark::State& state, const ReplaceBenchHost& bench)
{
    state.counters["undo steps"] = bench.fLastSteps;
    state.counters["per field"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

void BM_SearchReplaceDialog(benchmark::State& state)
{
    ReplaceBenchHost* bench = ReplaceBenchHost::Get(state);
    ReplaceBenchDocument* document = bench ? bench->DocumentFor(static_cast<int32>(state.range(0)), false) : nullptr;
    if (!document) return state.SkipWithError("the document could not be built");
    for (auto _ : state)
        if (!bench->ThroughDialog(*document)) return state.SkipWithError("the dialog did not replace in one step");
    ReplaceBenchCounters(state, *bench);
}

void BM_SearchReplaceModelAlone(benchmark::State& state)
{
    ReplaceBenchHost* bench = ReplaceBenchHost::Get(state);
    ReplaceBenchDocument* document = bench ? bench->DocumentFor(static_cast<int32>(state.range(0)), true) : nullptr;
    if (!document) return state.SkipWithError("the document could not be built");
    for (auto _ : state)
        if (!bench->ModelAlone(*document)) return state.SkipWithError("the model did not replace in one step");
    ReplaceBenchCounters(state, *bench);
}

BENCHMARK(BM_SearchReplaceModelAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchReplaceDialog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace SearchReplaceDialogBench
}  // namespace
