// The factory dialog (332) over a document of N placed fields (N records, one threaded
// story): Preview of `key = key .. "X"` as the user presses it, against the model's dry run
// alone (ITBTagUtils::DoCustomRelink with the same script); the relink table's fill per link
// at 1,000 and 10,000 links; a legend click's rebuild (the key hidden, then shown) against
// that fill. Targets: Preview within 1.2x of the dry run, the fill per link flat (±15%), a
// legend click within 1.2x of a fill. The dialog stays open through each benchmark's runs.

#include "BenchHostTurn.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"
#include "TBUIFactoryDialogObserver.h"
#include "TBUIFactoryDialogState.h"
#include "TBUIID.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

// Measures four actions on one kept host, each over a data source and document built once per link
// count. A benchmark first asks for its set, which builds it if needed and selects into its story,
// since the dialog works on the front document. Three benchmarks then run their whole timing loop
// inside the open dialog's callback, while the dry run calls the model with no dialog. Each
// iteration reports its own seconds, so building the set and opening or cancelling the dialog stay
// out of the figures.
extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace FactoryDialogBench {

constexpr int32 kFactoryBenchPerPage = 250;
// Shared by the preview and the dry run so that both do the same work. It changes every key, K7
// becoming K7X, which is why the preview's affected count can be compared with the full number of
// links.
constexpr const char* kFactoryBenchScript = "key = key .. \"X\"";
using FactoryBenchClock = std::chrono::steady_clock;

double FactoryBenchSeconds(FactoryBenchClock::time_point since)
{
    return std::chrono::duration<double>(FactoryBenchClock::now() - since).count();
}

// The host, and per size a data source of that many records and a document placing each once.
class FactoryBenchHost {
public:
    struct Set {
        PMString fName;
        UIDRef fProject;
        UIDRef fDocument;
    };

    // The one host for all sizes, empty until the first Get and again after the registered end has
    // reset it.
    static std::unique_ptr<FactoryBenchHost>& Slot()
    {
        static std::unique_ptr<FactoryBenchHost> current;
        return current;
    }
    static Set* Get(benchmark::State& state, int32 links)
    {
        if (!Slot()) {
            // The order matters: the host kept before gives way first, then this one is started,
            // and last it registers how it is to be ended in its turn.
            EndKeptHost();
            Slot().reset(new FactoryBenchHost);
            KeptHostEnd() = [] { Slot().reset(); };
        }
        FactoryBenchHost& host = *Slot();
        // A size is built once and reused by later benchmarks. An error is kept: after a failed
        // start or build no further set is made, and each later call on this host skips with the
        // same message.
        if (host.fError.empty() && !host.fSets.count(links)) host.Make(links);
        if (!host.fError.empty()) {
            state.SkipWithError(host.fError.c_str());
            return nullptr;
        }
        // The dialog works on the front document: the set's, brought forward.
        Utils<ISelectionUtils>()->SelectText(host.fSets[links].fStory, 0, 0);
        // Points into the map, whose entries do not move when another size is added, so the caller
        // may hold it for its whole run.
        return &host.fSets[links].fSet;
    }
    // The host goes first, before the sets and the sandbox folder it was started on, which are
    // destroyed as members afterwards.
    ~FactoryBenchHost() { fHost.reset(); }

    // The factory dialog opened on `set`'s data source, `work` run while it is open, then Cancel.
    static void WhileOpen(const Set& set, const std::function<void(IPMUnknown* panel)>& work)
    {
        // Queued before the dialog is shown, because the show call below is what runs it. An early
        // return in the work leaves only the work, so the Cancel step still follows and the dialog
        // does not stay open.
        HeadlessUser::Get().QueueDialogCallback(kTBUIRecordPanelProjectDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            work(panel);
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            DialogStep cancel;
            cancel.fKind = DialogStep::Kind::kCancel;
            ScriptedDialogUser::PerformStep(dialog.get(), cancel);
        });
        Utils<ITBUIDialogs>()->ShowRecordPanelProjectDialog(set.fProject);
        HeadlessUser::Get().ClearRecord();
    }

    std::string fError;

private:
    // Adds the story to what the benchmarks see; only Get needs it, to bring the document forward.
    struct Made {
        Set fSet;
        UIDRef fStory;
    };

    FactoryBenchHost() : fSandbox("tz-factory-dialog-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) fError = "the host did not start: " + fHost->Summary();
    }

    void Make(int32 links)
    {
        // The entry exists from here on, even if a later step fails, so Get must look at the error
        // and not only at the presence of the size.
        Made& made = fSets[links];
        made.fSet.fName = PMString(("Factory " + std::to_string(links)).c_str(), PMString::kDontTranslateDuringCall);
        const fs::path csv = fSandbox.Path() / ("factory" + std::to_string(links) + ".csv");
        {
            // The inner block closes the stream, so all rows are in the file before the data
            // source reads it. Rows run K0,N0 then K1,N1, which makes every key unique.
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name\r\n";
            for (int32 r = 0; r < links; ++r) out << "K" << r << ",N" << r << "\r\n";
        }
        if (!MakeProductsView(csv, made.fSet.fName, fError, &made.fSet.fProject).GetDataBase()) return;
        std::u16string text;
        for (int32 i = 0; i < links; ++i) {
            text += u"N";
            // Each field takes two characters, its N at 2 * i and a separator after it. The 250th
            // field (i = 249) is followed by a frame break at 499, so field 250 starts the next
            // frame at 500. The last field gets a space, as a break there would call for a frame
            // with nothing in it.
            text += (i + 1) % kFactoryBenchPerPage == 0 && i + 1 < links ? kTextChar_FrameBreak : u' ';
        }
        // Rounded up: 1,000 links give 1249 / 250 = 4 pages, and 1,001 would give 1250 / 250 = 5.
        const int32 pages = (links + kFactoryBenchPerPage - 1) / kFactoryBenchPerPage;
        DocumentBuilder builder;
        builder.Pages(pages).TextFrame(0, PMRect(36, 72, 576, 756), WideString(text));
        for (int32 p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 72, 576, 756));
        made.fSet.fDocument = builder.Build();
        made.fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(made.fStory, IID_ITEXTMODEL);
        Utils<ITBTagUtils> tags;
        if (!story || !tags) {
            fError = "the document could not be built";
            return;
        }
        // From the last field to the first, so that a change of text length at one field cannot
        // shift the positions, computed as i * 2, of those still to be placed.
        for (int32 i = links; i-- > 0;) {
            const PMString key(("K" + std::to_string(i)).c_str(), PMString::kDontTranslateDuringCall);
            if (tags->CreateTextTag(story, i * 2, 1, made.fSet.fName, PMString("Name"), key) != kSuccess) {
                fError = "a field could not be placed";
                return;
            }
        }
        HeadlessUser::Get().ClearRecord();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    std::map<int32, Made> fSets;
};

// Null if the panel has no observer or one of another type. The pointer holds no reference of its
// own, so use it only while the panel is open.
TBUIFactoryDialogObserver* FactoryBenchObserver(IPMUnknown* panel)
{
    InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
    return dynamic_cast<TBUIFactoryDialogObserver*>(observer.get());
}

void BM_FactoryPreview(benchmark::State& state)
{
    const int32 links = static_cast<int32>(state.range(0));
    FactoryBenchHost::Set* set = FactoryBenchHost::Get(state, links);
    if (!set) return;
    bool changed = true;
    FactoryBenchHost::WhileOpen(*set, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // The script is set once, before the loop, so an iteration times the button press alone.
        utils->SetTextUTF8(WidgetID(0x146c45), kFactoryBenchScript, kTrue);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
        DialogStep preview;
        preview.fKind = DialogStep::Kind::kClick;
        preview.fWidget = WidgetID(0x146c4b);
        for (auto _ : state) {
            const auto start = FactoryBenchClock::now();
            ScriptedDialogUser::PerformStep(dialog.get(), preview);
            state.SetIterationTime(FactoryBenchSeconds(start));
        }
        // Read once after the loop, while the dialog is still open, so it judges the last preview.
        changed = TBUIFactoryDialogState::Get().CountAffected() == links;
    });
    if (!changed) state.SkipWithError("the preview changed fewer links than it should");
    state.SetItemsProcessed(state.iterations() * links);
}

void BM_FactoryDryRunAlone(benchmark::State& state)
{
    const int32 links = static_cast<int32>(state.range(0));
    FactoryBenchHost::Set* set = FactoryBenchHost::Get(state, links);
    if (!set) return;
    InterfacePtr<ITBProject> project(set->fProject, IID_ITBPROJECT);
    Utils<ITBTagUtils> tags;
    TBRefCountedList<TBCustomRelinkTagData> found;
    // Collected once, outside the timing; only its length goes into the dry runs.
    tags->DoCollectCustomRelinkTagData(project, set->fDocument, found);
    const PMString script(kFactoryBenchScript, PMString::kDontTranslateDuringCall);
    for (auto _ : state) {
        const auto start = FactoryBenchClock::now();
        // A fresh list for each run, released after the time has been taken, so freeing the links
        // is not counted.
        TBRefCountedList<TBCustomRelinkTagData> run;
        tags->DoCustomRelink(project, set->fDocument, run, kTrue, script, found.Length());
        state.SetIterationTime(FactoryBenchSeconds(start));
        if (run.Length() != links) return state.SkipWithError("the dry run lost links");
    }
    state.SetItemsProcessed(state.iterations() * links);
}

// The relink table rebuilt from the links the dialog holds; items are links, so the time
// per item is the fill per link.
void BM_FactoryTableFill(benchmark::State& state)
{
    const int32 links = static_cast<int32>(state.range(0));
    FactoryBenchHost::Set* set = FactoryBenchHost::Get(state, links);
    if (!set) return;
    FactoryBenchHost::WhileOpen(*set, [&](IPMUnknown* panel) {
        TBUIFactoryDialogObserver* observer = FactoryBenchObserver(panel);
        if (!observer) return state.SkipWithError("no factory observer");
        for (auto _ : state) {
            const auto start = FactoryBenchClock::now();
            // Called on the observer directly, with no click or event in the time, which gives the
            // legend click a plain fill to be compared with.
            observer->FillLinkTable(kFalse);
            state.SetIterationTime(FactoryBenchSeconds(start));
        }
    });
    state.SetItemsProcessed(state.iterations() * links);
}

// A press on the legend's key chip: the key hidden in every row, the next press shows it.
void BM_FactoryLegendClick(benchmark::State& state)
{
    const int32 links = static_cast<int32>(state.range(0));
    FactoryBenchHost::Set* set = FactoryBenchHost::Get(state, links);
    if (!set) return;
    bool toggled = true;
    FactoryBenchHost::WhileOpen(*set, [&](IPMUnknown* panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* table = widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
        TBUIFactoryDialogState& factory = TBUIFactoryDialogState::Get();
        // The key's chip lies between the first two edges, so fewer than two leave nothing to aim
        // at.
        if (!table || factory.GetLegendChipEdges().size() < 2) return state.SkipWithError("no legend");
        const PMRect box = table->GetBBox();
        // The middle of the chip, measured from the table's left side: edges at 8 and 40 would
        // give 24. The point is then turned into global coordinates for the mouse events.
        const double x = (factory.GetLegendChipEdges()[0] + factory.GetLegendChipEdges()[1]) / 2.0;
        const PMPoint where = table->WindowToGlobal(PMPoint(box.Left() + x, box.Bottom() - 10));
        const int32 shown = factory.GetVisibleParts();
        for (auto _ : state) {
            const auto start = FactoryBenchClock::now();
            HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, where, 0, 1);
            EventDispatcher::Dispatch(&down);
            HostEvent up = HostEvent::Mouse(IEvent::kLButtonUp, where, 0, 1);
            EventDispatcher::Dispatch(&up);
            state.SetIterationTime(FactoryBenchSeconds(start));
        }
        // Each click flips the key, so the parity tells the expected end: after 3 clicks the
        // visible parts must differ from those at the start, after 4 they must be the same.
        toggled = state.iterations() % 2 == 1 ? factory.GetVisibleParts() != shown : factory.GetVisibleParts() == shown;
    });
    if (!toggled) state.SkipWithError("the legend did not hide and show the key");
    state.SetItemsProcessed(state.iterations() * links);
}

// Manual time makes the library use the seconds each iteration reports, also for the items per
// second, so the rates at 1,000 and 10,000 links can be compared directly.
BENCHMARK(BM_FactoryDryRunAlone)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryPreview)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryTableFill)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryLegendClick)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace FactoryDialogBench
}  // namespace
