// Releasing the frames anchored in a text frame's story: 250 and 4,000 anchors, each a small
// graphic frame between two words. The time per anchor is to stay within 1.5x from the fewest
// anchors to the most. Each release is undone outside the timing. Runs in a headless host.

#include "BenchHost.h"

#include "TBReleaseAnchoredBoxes.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "testing/DocumentBuilder.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ReleaseAnchoredBench {

// A host with one document whose text frame, tall enough for all its text, holds `anchors`
// anchored frames, one after each word.
class ReleaseFixture {
public:
    explicit ReleaseFixture(int anchors)
    {
        if (!fHost.Started()) return;
        std::u16string text;
        for (int i = 0; i < anchors; ++i) {
            text += u"word ";
            text += kTextChar_ObjectReplacement;
        }
        text += u" end";
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 40036), WideString(text)).Build();
        fFrame = builder.GetFrame(0);
        const UIDRef story = builder.GetStory(0);
        const UIDRef parent = PageItemUtils::GetPageItemParent(fFrame);
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] != kTextChar_ObjectReplacement) continue;
            const UIDRef item = FrameUtils::CreateSpline(parent, PMRect(0, 0, 20, 10));
            InterfacePtr<ICommand> anchor(CmdUtils::CreateCommand(kChangeILGCmdBoss));
            InterfacePtr<IRangeData> range(anchor, IID_IRANGEDATA);
            InterfacePtr<IUIDData> target(anchor, IID_IUIDDATA);
            if (item == UIDRef::gNull || !range || !target) return;
            range->Set(static_cast<int32>(at), static_cast<int32>(at), 0);
            target->Set(item);
            anchor->SetItemList(UIDList(story));
            if (CmdUtils::ProcessCommand(anchor) != kSuccess) return;
        }
        CmdUtils::DiscardHistory(DB());
        fReady = true;
    }

    bool Ready() const { return fReady; }
    const UIDRef& Frame() const { return fFrame; }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

private:
    BenchHost fHost{"tz-bench-releaseanchored"};
    UIDRef fDocument;
    UIDRef fFrame;
    bool fReady = false;
};

void BM_ReleaseAnchoredFrames(benchmark::State& state)
{
    const int anchors = static_cast<int>(state.range(0));
    ReleaseFixture fixture(anchors);
    if (!fixture.Ready()) return state.SkipWithError("no anchored frames");
    for (auto _ : state) {
        TBReleaseAnchoredBoxes release;
        if (release.ReleaseAnchoredBoxes(fixture.Frame()) != kSuccess) return state.SkipWithError("not released");
        UIDList released;
        release.GetReleasedBoxes(released);
        if (released.Length() != anchors) return state.SkipWithError("not all released");
        state.PauseTiming();
        CmdUtils::Undo(fixture.DB());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * anchors);
}

BENCHMARK(BM_ReleaseAnchoredFrames)->Arg(250)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace ReleaseAnchoredBench
}  // namespace
