// The page number dialog (320) as the user works it: over a data source of 100,000 records
// with 10,000 of them placed once each in a document of 50 pages (200 to a page, one
// threaded story), the dialog opened on the view and the document, the "Pages" field
// chosen, OK and Yes; the dialog updates every record's page list and saves the data
// source. The baseline BM_PageNumbersUpdateAndSave calls ITBTagUtils::UpdatePageNumbers
// and DoSave alone with the same choices. Target: the dialog within 1.1x of the baseline,
// with the workspace's document check off (/0); with it on (/1) the dialog also checks the
// document, as the user asked, which costs about one more walk of it.

#include "BenchHostTurn.h"
#include "BenchProductsView.h"
#include "BenchSandbox.h"
#include "ITBDSV.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectUtils.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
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
#include <memory>
#include <string>

namespace fs = std::filesystem;

extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PageNumbersDialogBench {

constexpr int32 kPageBenchRecords = 100000;
constexpr int32 kPageBenchPlaced = 10000;
constexpr int32 kPageBenchPerPage = 200;

bool PageBenchStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// The host with the data source, its view and the document, made once for the program.
class PageBenchHost {
public:
    static std::unique_ptr<PageBenchHost>& Slot()
    {
        static std::unique_ptr<PageBenchHost> current;
        return current;
    }
    static PageBenchHost* Get(benchmark::State& state)
    {
        if (!Slot()) {
            EndKeptHost();
            Slot().reset(new PageBenchHost);
            KeptHostEnd() = [] { Slot().reset(); };
        }
        if (!Slot()->fError.empty()) {
            state.SkipWithError(Slot()->fError.c_str());
            return nullptr;
        }
        return Slot().get();
    }
    ~PageBenchHost() { fHost.reset(); }

    // OK with "Pages" chosen and the replacement confirmed; false when the dialog refused.
    bool ThroughDialog()
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(320));
        InterfacePtr<IUIDData> view(dialog ? dialog->GetDialogPanel() : nullptr, IID_IUIDDATA);
        InterfacePtr<IUIDData> target(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITBUITARGETUIDDATA);
        if (!view || !target) return false;
        view->Set(fView);
        target->Set(fDocument);
        bool confirmed = false;
        HeadlessUser::Get().QueueAlertAnswer(1);
        HeadlessUser::Get().QueueDialogCallback(320, [&](IPMUnknown* panel) {
            PageBenchStep(panel, DialogStep::Kind::kChoose, 0x8cce0, "Pages");
            confirmed = PageBenchStep(panel, DialogStep::Kind::kOK);
        });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return confirmed;
    }
    bool UpdateAndSave()
    {
        Utils<ITBTagUtils>()->UpdatePageNumbers(kTrue, kFalse, fView, fDocument, ITBTagUtils::Keys{fName},
                                                PMString("Pages"), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag,
                                                PMString());
        PMString error;
        return InterfacePtr<ITBProjectHighLevel>(fProject, IID_ITBPROJECTHIGHLEVEL)->DoSave(0xffff, error) == kSuccess;
    }

    // The workspace's check of a document after an update, which the dialog runs when it is on.
    void SetAutoCheck(bool on)
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
        if (preferences) preferences->SetAutoCheckForErrors(on ? kTrue : kFalse);
    }

    // What the dialog does after the update beyond the save: the views redrawn at idle time.
    void RedrawAtIdle()
    {
        InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)->RedrawDSVs(32);
        fHost->RunIdle();
    }

    std::string fError;

private:
    PageBenchHost() : fSandbox("tz-page-numbers-dialog-bench")
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        const fs::path csv = fSandbox.Path() / "pages.csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << "SKU,Name,Pages\r\n";
            for (int32 r = 0; r < kPageBenchRecords; ++r) out << "K" << r << ",N" << r << ",\r\n";
        }
        fView = MakeProductsView(csv, fName, fError, &fProject);
        if (!fView.GetDataBase()) return;
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        SetAutoCheck(false);
        BuildDocument();
        // The first run writes every page list and the first save writes every record: the
        // measured runs all start from the same, written state.
        if (fError.empty() && !UpdateAndSave()) fError = "the first save failed";
    }

    // One threaded story of "N" words, 200 to a page, each then tagged as the Name of the
    // record K<i>, from the last so that the earlier positions hold.
    void BuildDocument()
    {
        std::u16string text;
        for (int32 i = 0; i < kPageBenchPlaced; ++i) {
            text += u"N";
            text += (i + 1) % kPageBenchPerPage == 0 && i + 1 < kPageBenchPlaced ? kTextChar_FrameBreak : u' ';
        }
        const int32 pages = kPageBenchPlaced / kPageBenchPerPage;
        DocumentBuilder builder;
        builder.Pages(pages).TextFrame(0, PMRect(36, 72, 576, 756), WideString(text));
        for (int32 p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 72, 576, 756));
        fDocument = builder.Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        Utils<ITBTagUtils> tags;
        if (!story || !tags) {
            fError = "the document could not be built";
            return;
        }
        for (int32 i = kPageBenchPlaced; i-- > 0;) {
            const PMString key(("K" + std::to_string(i)).c_str(), PMString::kDontTranslateDuringCall);
            if (tags->CreateTextTag(story, i * 2, 1, fName, PMString("Name"), key) != kSuccess) {
                fError = "a field could not be placed";
                return;
            }
        }
        HeadlessUser::Get().ClearRecord();
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    PMString fName{"Pages Bench", PMString::kDontTranslateDuringCall};
    UIDRef fProject;
    UIDRef fView;
    UIDRef fDocument;
};

// Arg 0: the workspace's document check off, the dialog's own cost; 1: on, so the dialog
// also checks the document after the update.
void BM_PageNumbersDialog(benchmark::State& state)
{
    PageBenchHost* bench = PageBenchHost::Get(state);
    if (!bench) return;
    bench->SetAutoCheck(state.range(0) != 0);
    for (auto _ : state)
        if (!bench->ThroughDialog()) return state.SkipWithError("the dialog refused its OK");
    bench->SetAutoCheck(false);
}

void BM_PageNumbersUpdateAndSave(benchmark::State& state)
{
    PageBenchHost* bench = PageBenchHost::Get(state);
    if (!bench) return;
    for (auto _ : state)
        if (!bench->UpdateAndSave()) return state.SkipWithError("the save failed");
}

// Where the dialog's time beyond the baseline goes: the same with the views' redraw.
void BM_PageNumbersUpdateSaveAndRedraw(benchmark::State& state)
{
    PageBenchHost* bench = PageBenchHost::Get(state);
    if (!bench) return;
    for (auto _ : state) {
        if (!bench->UpdateAndSave()) return state.SkipWithError("the save failed");
        bench->RedrawAtIdle();
    }
}

BENCHMARK(BM_PageNumbersUpdateAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageNumbersUpdateSaveAndRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageNumbersDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace PageNumbersDialogBench
}  // namespace
