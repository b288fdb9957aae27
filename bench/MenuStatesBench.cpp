// The states of the plug-in's main menu and of a data source panel's popup (about 120 entries
// of the main action component), set by the component as the host asks before it shows them,
// with a document of 10 and of 1,000 pages in front and 50 placed fields selected in it. The
// baseline, in the same run, sets the same lists from the host's enabling flags alone (the
// front document looked up once a list). A build must cost the same whatever the page count
// (within 10%) and stay within 4x of the baseline.

#include "PanelBenchHost.h"

#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace MenuStatesBench {

constexpr int64_t kRecords = 100;
constexpr int32 kPlacedFields = 50;

// The main menu "Tabrova Zodi" as its resources declare it.
const std::vector<uint32> kMainMenuActions{0x8ccf3,  0x8ccf4,  0x8cc4a,  0x8cc4d,  0x146cfe, 0x8ccbc, 0x8ccbe,
                                           0x8ccbf,  0x146c24, 0x146c52, 0x146c66, 0x8ccd5,  0x8ccf9, 0x8ccfa,
                                           0x8cce1,  0x146c2c, 0x146c2d, 0x146c07, 0x146c11, 0x8cc47, 0x8cc0b};

// A panel's popup: the component's panel, document and selection actions.
const std::vector<uint32> kPopupActions{
    0x8cc01,  0x8cc02,  0x8cc03,  0x8cc04,  0x8cc05,  0x8cc06,  0x8cc07,  0x8cc08,  0x8cc09,  0x8cc2d,  0x8cc2e,
    0x8cc2f,  0x8cc31,  0x8cc33,  0x8cc34,  0x8cc35,  0x8cc38,  0x8cc39,  0x8cc3a,  0x8cc3b,  0x8cc3e,  0x8cc3f,
    0x8cc40,  0x8cc42,  0x8cc43,  0x8cc44,  0x8cc46,  0x8cc47,  0x8cc4a,  0x8cc4c,  0x8cc4d,  0x8cc4e,  0x8cc4f,
    0x8cc51,  0x8cc53,  0x8cc54,  0x8cc55,  0x8cc59,  0x8cc5b,  0x8cc5c,  0x8ccb5,  0x8ccb6,  0x8ccb7,  0x8ccbc,
    0x8ccbd,  0x8ccbe,  0x8ccbf,  0x8ccc2,  0x8cccf,  0x8ccd5,  0x8ccd6,  0x8ccd9,  0x8ccdb,  0x8ccdc,  0x8ccdd,
    0x8cce1,  0x8cce2,  0x8cce6,  0x8cce7,  0x8ccee,  0x8ccef,  0x8ccf0,  0x8ccf1,  0x8ccf2,  0x8ccf3,  0x8ccf4,
    0x8ccf5,  0x8ccf6,  0x8ccf7,  0x8ccf8,  0x8ccf9,  0x8ccfa,  0x8ccfb,  0x8ccfc,  0x8ccfd,  0x8ccfe,  0x8ccff,
    0x146c07, 0x146c08, 0x146c09, 0x146c0c, 0x146c11, 0x146c17, 0x146c19, 0x146c1c, 0x146c1e, 0x146c20, 0x146c23,
    0x146c24, 0x146c26, 0x146c2c, 0x146c2d, 0x146c52, 0x146c53, 0x146c55, 0x146c59, 0x146c5d, 0x146c60, 0x146c62,
    0x146c66, 0x146c71, 0x146c72, 0x146c8e, 0x146ca1, 0x146ca4, 0x146ca7, 0x146cec, 0x146cf2, 0x146cfd, 0x146cfe,
    0x8ccde,  0x8ccdf,  0x8cce0,  0xa4204,  0xa4207,  0x8cc0b,  0x146c0a, 0x146c0b, 0x146c0d,
};

IActionStateList StateList(const std::vector<uint32>& ids)
{
    std::vector<ActionID> actions;
    actions.reserve(ids.size());
    for (uint32 id : ids) actions.push_back(ActionID(id));
    return IActionStateList(actions);
}

// The front document of `pages` pages (the last one made is in front): one story on its first
// page with 50 fields of the products placed, all of them selected.
bool MakeFrontDocument(PanelBenchHost& host, int64_t pages)
{
    DocumentBuilder builder;
    std::string text;
    for (int32 i = 0; i < kPlacedFields; ++i) text += (i ? "\r" : "") + std::string("x ");
    builder.Pages(static_cast<int32>(pages)).TextFrame(0, PMRect(36, 36, 576, 756), text.c_str());
    if (!builder.Build().GetDataBase()) return false;
    const UIDRef story = builder.GetStory(0);
    InterfacePtr<ITBProject> project(host.Project(), IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(host.Project(), IID_ITBRECORDLIST);
    Utils<ISelectionUtils> selection;
    if (!project || !records || !selection) return false;
    for (int32 i = kPlacedFields; i-- > 0;) {
        ITBRecord* record = records->GetAt(i % records->Length());
        if (!selection->SelectText(story, i * 3 + 2, 0)) return false;
        InterfacePtr<ITBSelectionSuite> suite(selection->QueryActiveSuite<ITBSelectionSuite>());
        PMString error;
        if (!suite || suite->InsertProduct(project, record, record->GetFieldByName(PMString("Name")), PMString(),
                                           error) != kSuccess)
            return false;
    }
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    return model && selection->SelectText(story, 0, model->TotalLength() - 1);
}

// The products' panel with a front document of `pages` pages; null, skipped, when either
// could not be had.
PanelBenchHost* MenuHost(benchmark::State& state, int64_t pages)
{
    static int64_t front = 0;
    PanelBenchHost* host = PanelBenchHost::For(
        "MenuStatesBench",
        kRecords,
        [](int64_t records) {
            front = 0;
            PanelBenchSetup setup = PanelBenchSetup::Products("tz-menu-states-bench", records);
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            return setup;
        },
        state);
    if (!host) return nullptr;
    if (front != pages) {
        if (!MakeFrontDocument(*host, pages)) {
            host->Fail("the front document with its placed fields could not be made");
            state.SkipWithError(host->Error().c_str());
            return nullptr;
        }
        front = pages;
    }
    return host;
}

InterfacePtr<IActionComponent> MainActionComponent()
{
    return InterfacePtr<IActionComponent>(
        static_cast<IActionComponent*>(CreateObject(kTBUIActionComponentBoss, IID_IACTIONCOMPONENT)));
}

void BM_MenuStatesByTheComponent(benchmark::State& state)
{
    PanelBenchHost* host = MenuHost(state, state.range(0));
    if (!host) return;
    InterfacePtr<IActionComponent> component = MainActionComponent();
    IControlView* table = host->GetPanel().fTable;
    int64_t enabled = 0;
    for (auto _ : state) {
        IActionStateList main = StateList(kMainMenuActions);
        IActionStateList popup = StateList(kPopupActions);
        component->UpdateActionStates(nullptr, &main, kNoMousePoint, nullptr);
        component->UpdateActionStates(nullptr, &popup, kNoMousePoint, table);
        enabled = 0;
        for (IActionStateList* list : {&main, &popup})
            for (int32 n = 0; n < list->Length(); ++n) enabled += list->GetNthActionState(n) & kEnabledAction;
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["entries"] = static_cast<double>(kMainMenuActions.size() + kPopupActions.size());
    state.counters["enabled"] = static_cast<double>(enabled);
}

void BM_MenuStatesFromEnablingFlagsBaseline(benchmark::State& state)
{
    PanelBenchHost* host = MenuHost(state, state.range(0));
    if (!host) return;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    int64_t enabled = 0;
    for (auto _ : state) {
        IActionStateList main = StateList(kMainMenuActions);
        IActionStateList popup = StateList(kPopupActions);
        enabled = 0;
        for (IActionStateList* list : {&main, &popup}) {
            Utils<ILayoutUIUtils> layout;
            InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
            for (int32 n = 0; n < list->Length(); ++n) {
                const uint32 flags = actions->GetEnablingFlags(list->GetNthAction(n));
                const bool off = (flags & kDisableIfNoFrontDocument) != 0 && !front;
                list->SetNthActionState(n, off ? kDisabledAction : kEnabledAction);
                enabled += list->GetNthActionState(n) & kEnabledAction;
            }
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["entries"] = static_cast<double>(kMainMenuActions.size() + kPopupActions.size());
}

BENCHMARK(BM_MenuStatesByTheComponent)->ArgName("pages")->Arg(10)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuStatesFromEnablingFlagsBaseline)->ArgName("pages")->Arg(10)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace MenuStatesBench
}  // namespace
