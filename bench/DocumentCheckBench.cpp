// Questions a document walk asks about where each field lies, over N fields (200 and 2,000)
// in one story threaded through N / 100 frames, a hundred fields in each, every second frame
// on a locked layer: (a) the automatic check after an update, every field checking for
// overmatter; (b) an update that changes nothing. The time per field should stay flat.

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBUpdateSuite.h"

#include "BenchHost.h"
#include "PriceFields.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ISpread.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DocumentCheckBench {

constexpr int kFieldsPerFrame = 100;

BenchHost& TheHost()
{
    return ProgramHost("tz-bench-documentcheck");
}

std::string Value(int i)
{
    return "Price " + std::to_string(100000 + i);
}

// Moves the spline of `frame` to the locked layer `layer`.
bool MoveToLayer(IDataBase* db, const UIDRef& spline, const UIDRef& layer)
{
    InterfacePtr<IHierarchy> hierarchy(spline, IID_IHIERARCHY);
    InterfacePtr<ISpread> spread(db, hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID, IID_ISPREAD);
    if (!spread) return false;
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss));
    InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
    where->Set(UIDRef(db, spread->GetSpreadLayerUID(layer.GetUID())));
    add->SetItemList(UIDList(spline));
    return CmdUtils::ProcessCommand(add) == kSuccess;
}

// A data source "Check<N>" of N records whose Price the document shows as it is, and the
// document: one story of N fields, a hundred to a frame (a frame break ends each frame's
// text), the frames of odd index on a locked layer.
UIDRef& PlacedFor(int fields)
{
    static std::map<int, UIDRef> made;
    auto found = made.find(fields);
    if (found != made.end()) return found->second;
    UIDRef& document = made[fields];
    const PMString name(("Check" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddPriceRecords(name, fields, Value)) return document;

    DocumentBuilder builder;
    BuildThreadedPriceStory(builder, name, fields, kFieldsPerFrame, Value);
    const int32 frames = (fields + kFieldsPerFrame - 1) / kFieldsPerFrame;
    const UIDRef built = builder.Build();
    if (!built.GetDataBase()) return document;
    IDataBase* db = built.GetDataBase();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(built, PMString("Locked")));
    if (CmdUtils::ProcessCommand(newLayer) != kSuccess) return document;
    const UIDRef layer = newLayer->GetItemList()->GetRef(0);
    for (int32 f = 1; f < frames; f += 2)
        if (!MoveToLayer(db, builder.GetFrame(f), layer)) return document;
    InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(layer), kTrue));
    if (CmdUtils::ProcessCommand(lock) != kSuccess) return document;
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::DiscardHistory(db);
    document = built;
    return document;
}

InterfacePtr<ITBProjectManager> QueryManager()
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

void BM_CheckAfterUpdate(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    const UIDRef document = PlacedFor(fields);
    InterfacePtr<ITBProjectManager> manager = QueryManager();
    if (!document.GetDataBase() || !manager) return state.SkipWithError("no document");
    const PMString name(("Check" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBProject> project(manager->QueryProjectByName(name, kFalse));
    for (auto _ : state) {
        manager->NewSynchroniseWithDocument(document);
        state.PauseTiming();
        ITBRecord* last = project ? project->FindRecord(PMString(std::to_string(fields - 1).c_str())) : nullptr;
        ITBField* field = last ? last->GetFieldByName(PMString("Price")) : nullptr;
        if (!field || field->GetPlacedCount() != 1 || field->GetDocState() != ITBField::kDocStatePlaced)
            return state.SkipWithError("the last field was not found placed and matching");
        state.ResumeTiming();
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateWithLockedFrames(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int fields = static_cast<int>(state.range(0));
    const UIDRef document = PlacedFor(fields);
    if (!document.GetDataBase()) return state.SkipWithError("no document");
    for (auto _ : state) {
        TBUpdateSuite suite(document);
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        suite.Update(K2Vector<PMString>(), kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue);
        sequence.SetState(kSuccess);
        if (suite.GetStatistics().GetFieldsUpdated() != 0 || !suite.GetStatistics().GetFieldOnLockedLayer())
            return state.SkipWithError("the update changed a field or found none on a locked layer");
    }
    state.counters["per field"] = benchmark::Counter(
        static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_CheckAfterUpdate)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateWithLockedFrames)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace DocumentCheckBench
}  // namespace
