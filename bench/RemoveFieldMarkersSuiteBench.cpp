// Removing the field markers of a whole document through the tag-processor suite with
// nothing selected, against deleting the same marker characters by plain host commands in
// one sequence. The document holds the fields in ten stories, one paragraph per field, of
// a data source that is not open (no placed counts to lower). Each round is undone,
// untimed, before the next.

#include "BenchHost.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBTextCommandPostProcessDisabler.h"
#include "TBTextCommandPreProcessDisabler.h"
#include "text/MarkerData.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RemoveFieldMarkersSuiteBench {

constexpr int kStories = 10;
constexpr int kFieldLength = 12;  // two markers and ten characters of content

InterfacePtr<IPMUnknown> Marker(int16 type, int field)
{
    return MakeMarkerData(type, PMString(("F" + std::to_string(field % 50)).c_str()),
                          PMString(("K" + std::to_string(field)).c_str()), "Closed");
}

struct MarkedDocument {
    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    int32 fLength = 0;  // of all stories together
};

MarkedDocument Build(int fields)
{
    const int perStory = fields / kStories;
    std::u16string text;
    for (int field = 0; field < perStory; ++field) {
        text += kMarker;
        text += std::u16string(kFieldLength - 2, u'a' + field % 26);
        text += kMarker;
        text += u'\r';
    }
    DocumentBuilder builder;
    builder.Pages(1);
    for (int s = 0; s < kStories; ++s) {
        builder.TextFrame(0, PMRect(36, 36 + 60 * s, 500, 90 + 60 * s), WideString(std::u16string_view(text)));
        for (int field = 0; field < perStory; ++field) {
            const int32 at = field * (kFieldLength + 1);
            builder.Run(at, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, field)});
            builder.Run(at + kFieldLength - 1, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, field)});
        }
    }
    MarkedDocument made;
    made.fDocument = builder.Build();
    for (int s = 0; s < kStories && made.fDocument != UIDRef::gNull; ++s) {
        made.fStories.push_back(builder.GetStory(s));
        made.fLength += InterfacePtr<ITextModel>(builder.GetStory(s), IID_ITEXTMODEL)->TotalLength();
    }
    return made;
}

int32 TotalLength(const MarkedDocument& made)
{
    int32 length = 0;
    for (const UIDRef& story : made.fStories) length += InterfacePtr<ITextModel>(story, IID_ITEXTMODEL)->TotalLength();
    return length;
}

void BM_RemoveFieldMarkersThroughDefaultSuite(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const BenchHost host("tz-bench-removesuite");
    if (!host.Started()) return state.SkipWithError("no host");
    const MarkedDocument made = Build(fields);
    if (made.fDocument == UIDRef::gNull) return state.SkipWithError("no document");
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(made.fDocument);
    Utils<ISelectionUtils>()->DeselectAll();
    InterfacePtr<ITBGenericTagProcessorSuite> suite(
        Utils<ISelectionUtils>()->QueryActiveSuite<ITBGenericTagProcessorSuite>());
    if (!suite) return state.SkipWithError("no suite");
    for (auto _ : state) {
        if (suite->RemoveFieldMarkers() != kSuccess) return state.SkipWithError("removal failed");
        state.PauseTiming();
        if (TotalLength(made) != made.fLength - 2 * fields) return state.SkipWithError("markers left");
        HeadlessUser::Get().ClearRecord();
        if (CmdUtils::Undo(made.fDocument.GetDataBase()) != kSuccess) return state.SkipWithError("no undo");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fields);
}

void BM_DeleteMarkersByHostCommands(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const BenchHost host("tz-bench-removecmds");
    if (!host.Started()) return state.SkipWithError("no host");
    const MarkedDocument made = Build(fields);
    if (made.fDocument == UIDRef::gNull) return state.SkipWithError("no document");
    const int perStory = fields / kStories;
    for (auto _ : state) {
        // Only the characters themselves: the markers' own editing hooks would take a deleted
        // marker's partner and content with it.
        TBTextCommandPreProcessDisabler preProcessOff;
        TBTextCommandPostProcessDisabler postProcessOff;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (const UIDRef& storyRef : made.fStories) {
            InterfacePtr<ITextModelCmds> edit(storyRef, IID_ITEXTMODELCMDS);
            // From the end, so that the earlier markers stay where they are.
            for (int field = perStory - 1; field >= 0; --field) {
                const int32 at = field * (kFieldLength + 1);
                for (int32 marker : {at + kFieldLength - 1, at}) {
                    InterfacePtr<ICommand> remove(edit->DeleteCmd(marker, 1));
                    CmdUtils::ProcessCommand(remove);
                }
            }
        }
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (TotalLength(made) != made.fLength - 2 * fields) return state.SkipWithError("markers left");
        if (CmdUtils::Undo(made.fDocument.GetDataBase()) != kSuccess) return state.SkipWithError("no undo");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fields);
}

BENCHMARK(BM_RemoveFieldMarkersThroughDefaultSuite)->Arg(1000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteMarkersByHostCommands)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace RemoveFieldMarkersSuiteBench
}  // namespace
