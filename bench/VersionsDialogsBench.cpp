// A frame-based versioned document of 500 pages, 20 versions and 1,000 slots (two a page):
// every version written as PDF through the output dialog (455) against ExportAllVersions
// called directly, in the same run (within 1.05x); and the states of the versions panel's
// 17 actions set by its component (the frame walk of the selected slots included) against the
// refresh of the versions' internal data alone (within 1.5x).

#include "PanelBenchHost.h"

#include "ITBLayoutUtils.h"
#include "ITBUIDialogs.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "actions/IActionComponent.h"
#include "actions/IActionStateList.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionsDialogsBench {

// Times two pairs of operations on one shared document: export through the dialog against direct
// export, and the panel's action states against a refresh of the version data. Each benchmark
// first calls VersionsBenchHost, which builds the document once, keeps it in
// gVersionsBenchDocument and gives null when the setup failed. The dialog and the action component
// are called without a document, so the setup makes this one the front document; the baselines
// take their version data from it directly. The release object at the end clears the reference,
// after which a later call builds anew.
constexpr int32 kVersionsBenchPages = 500;
constexpr int32 kVersionsBenchVersions = 20;
// Tied to the page count: at two slots a page, the last slot, 999, falls on page 999 / 2 + 1 =
// 500, position 2. More slots would name pages the document does not have.
constexpr int32 kVersionsBenchSlots = 1000;

// Field, layer and version names are data that have to match the file's text, so they are marked
// as not to be translated.
PMString VersionsBenchText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Starting at 100 keeps each name three digits wide, V100 to V119, so text order and number order
// agree.
std::string VersionsBenchName(int32 v)
{
    return "V" + std::to_string(100 + v);
}

// Without a database until the setup has run; VersionsBenchHost takes a database here as the sign
// that the document is built.
UIDRef gVersionsBenchDocument;

PanelBenchHost* VersionsBenchHost(benchmark::State& state)
{
    PanelBenchHost* host = PanelBenchHost::For(
        "VersionsDialogsBench",
        1,
        [](int64_t) {
            PanelBenchSetup setup;
            setup.fSandbox = "tz-versions-dialogs-bench";
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            setup.fFileName = "markets.csv";
            setup.fKeyFields = "SKU";
            setup.fViews = {"Markets"};
            // Writes one record for each pair of slot and version, 20,000 in all. Slot 3 of
            // version 2 gives "V102-3,Item 3,V102,2,2": the key is unique, while the page and
            // position are shared by all 20 versions.
            setup.fWrite = [](std::ostream& out) {
                out << "SKU,Name,Version,Page,Position\n";
                for (int32 s = 0; s < kVersionsBenchSlots; ++s)
                    for (int32 v = 0; v < kVersionsBenchVersions; ++v)
                        out << VersionsBenchName(v) << "-" << s << ",Item " << s << "," << VersionsBenchName(v)
                            << "," << (s / 2 + 1) << "," << (s % 2 + 1) << "\n";
            };
            return setup;
        },
        state);
    // A null host is passed on as it is, and a document already built is used again, so the
    // benchmarks do not pay for the setup twice.
    if (!host || gVersionsBenchDocument.GetDataBase()) return host;
    gVersionsBenchDocument = DocumentBuilder().Pages(kVersionsBenchPages).Build();
    DocumentManager::Get().SetFrontDocument(gVersionsBenchDocument);
    // The layers carry exactly the names found in the Version column and exist before the version
    // data is refreshed.
    for (int32 v = 0; v < kVersionsBenchVersions; ++v)
        ::Utils<ITBLayoutUtils>()->CreateNewLayer(gVersionsBenchDocument, VersionsBenchText(VersionsBenchName(v)),
                                                  nullptr);
    InterfacePtr<ITBVersionData> versions(gVersionsBenchDocument, IID_ITBVERSIONDATA);
    versions->SetDataSourceName(VersionsBenchText("Markets"));
    versions->SetVersionField(VersionsBenchText("Version"));
    versions->SetVersioningMethod(ITBVersionData::kFrameBased);
    versions->SetPageField(VersionsBenchText("Page"));
    versions->SetPositionField(VersionsBenchText("Position"));
    versions->SetCommonLayerEnabled(kTrue);
    versions->SetFileNamePattern(VersionsBenchText("[VERSION].pdf"));
    versions->SetOutputFolder(VersionsBenchText((host->Sandbox() / "out").string()));
    std::filesystem::create_directories(host->Sandbox() / "out");
    // Comes after the source, fields and method are set, since the count checked next depends on
    // what this refresh reads.
    versions->Process_RefreshInternalData();
    if (versions->CountActive() != kVersionsBenchVersions) host->Fail("the versions were not made");
    return host->Error().empty() ? host : nullptr;
}

void BM_OutputAllThroughTheDialog(benchmark::State& state)
{
    if (!VersionsBenchHost(state)) return;
    for (auto _ : state) {
        // Queued in each iteration before the dialog is shown, because no person is there to press
        // OK.
        HeadlessUser::Get().QueueDialogScript(455, {DialogStep{.fKind = DialogStep::Kind::kOK}});
        benchmark::DoNotOptimize(::Utils<ITBUIDialogs>()->ShowVersionsListDialog(K2Vector<PMString>()));
    }
}

void BM_ExportAllVersionsDirectlyBaseline(benchmark::State& state)
{
    if (!VersionsBenchHost(state)) return;
    InterfacePtr<ITBVersionData> versions(gVersionsBenchDocument, IID_ITBVERSIONDATA);
    for (auto _ : state) {
        PMString message;
        benchmark::DoNotOptimize(versions->ExportAllVersions(gVersionsBenchDocument, message));
    }
}

void BM_PanelActionStates(benchmark::State& state)
{
    if (!VersionsBenchHost(state)) return;
    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIVersionsPanelActionBoss, IID_IACTIONCOMPONENT)));
    std::vector<ActionID> ids;
    for (uint32 id : {0x146c83, 0x146c84, 0x146c86, 0x146cdb, 0x146cdc, 0x146cdd, 0x146cde, 0x146cdf, 0x146ce2,
                      0x146ce4, 0x146ce5, 0x146ce8, 0x146ce9, 0x146ced, 0x146cef, 0x146cf0, 0x146cf1})
        ids.emplace_back(id);
    for (auto _ : state) {
        // A new list in each iteration, so no state set by the previous update carries over.
        IActionStateList states(ids);
        component->UpdateActionStates(nullptr, &states, PMPoint(), nullptr);
        benchmark::DoNotOptimize(states.GetNthActionState(0));
    }
}

void BM_RefreshInternalDataBaseline(benchmark::State& state)
{
    if (!VersionsBenchHost(state)) return;
    InterfacePtr<ITBVersionData> versions(gVersionsBenchDocument, IID_ITBVERSIONDATA);
    for (auto _ : state) versions->RefreshInternalData(kTrue, kTrue);
}

// Both sides of a pair run a fixed, equal number of iterations, which also keeps the long exports
// from being repeated until the library finds the timing steady.
BENCHMARK(BM_OutputAllThroughTheDialog)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAllVersionsDirectlyBaseline)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelActionStates)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshInternalDataBaseline)->Iterations(20)->Unit(benchmark::kMillisecond);

const PanelBenchRelease kKept{"VersionsDialogsBench", [] { gVersionsBenchDocument = UIDRef(); }};

}  // namespace VersionsDialogsBench
}  // namespace
