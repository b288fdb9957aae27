// The frames of one placed rule laid out by AlignWithinKeepOrder (bounds read, sorted into
// their visual rows, placed, moved in one undo step) against the bare host cost of the same
// moves: one translation command per frame in one sequence. N is 1,000 and 10,000 frames in
// rows of 50: the time per frame should stay flat (rows are found by a sorted sweep, not by
// a pass over every frame for each row) and the layout within twice the host's moves.

#include "TBFormattingRuleManipulator.h"

#include "BenchHost.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/ITransformFacade.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RuleArrangerBench {

constexpr int kPerRow = 50;
constexpr double kSize = 10.0;
constexpr double kGap = 4.0;
// Where the layout puts the frames: the same grid, moved away from where they stand.
constexpr double kTargetLeft = 2000.0;
constexpr double kTargetTop = 1000.0;

BenchHost& TheHost()
{
    return ProgramHost("tz-bench-rulearranger");
}

// A document whose rule item groups N frames standing in rows of 50, a little out of line
// (each frame up to 2 points off its row), so that rows have to be found.
struct Rule {
    UIDRef fDocument;
    UIDRef fRule;
    std::vector<UIDRef> fFrames;
};

Rule NewRule(int count)
{
    Rule made;
    made.fDocument = DocumentBuilder().Build();
    InterfacePtr<IPageList> pages(made.fDocument, IID_IPAGELIST);
    const UIDRef layer =
        PageItemUtils::GetPageItemParent(UIDRef(made.fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    UIDList members(made.fDocument.GetDataBase());
    for (int i = 0; i < count; ++i) {
        const PMReal left = (i % kPerRow) * (kSize + 6.0);
        const PMReal top = (i / kPerRow) * (kSize + 8.0) + (i % 3);
        made.fFrames.push_back(FrameUtils::CreateSpline(layer, PMRect(left, top, left + kSize, top + kSize)));
        members.Append(made.fFrames.back().GetUID());
    }
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    CmdUtils::ProcessCommand(group);
    made.fRule = group->GetItemList()->GetRef(0);
    return made;
}

PMRect Target(int count)
{
    const int rows = (count + kPerRow - 1) / kPerRow;
    return PMRect(kTargetLeft, kTargetTop, kTargetLeft + kPerRow * (kSize + kGap),
                  kTargetTop + rows * (kSize + kGap) + 10.0);
}

void BM_AlignWithinKeepOrder(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Rule rule = NewRule(count);
        state.ResumeTiming();
        TBFormattingRuleManipulator manipulator;
        for (const UIDRef& frame : rule.fFrames) manipulator.AddFrame(new FormattingRuleSplineItem(frame, PMString()));
        if (!manipulator.AlignWithinKeepOrder(Target(count), kGap, kGap, 1))
            state.SkipWithError("the frames did not fit");
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(rule.fDocument);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AlignWithinKeepOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The moves alone: each frame translated to its place in the grid by one host command.
void BM_HostMovesInOneSequence(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    Utils<ITransformFacade> transform;
    for (auto _ : state) {
        state.PauseTiming();
        Rule rule = NewRule(count);
        state.ResumeTiming();
        {
            CmdUtils::SequenceContext sequence;
            for (int i = 0; i < count; ++i) {
                const PMReal left = (i % kPerRow) * (kSize + 6.0);
                const PMReal top = (i / kPerRow) * (kSize + 8.0) + (i % 3);
                const PMReal dx = kTargetLeft + (i % kPerRow) * (kSize + kGap) - left;
                const PMReal dy = kTargetTop + (i / kPerRow) * (kSize + kGap) - top;
                transform->TransformItems(
                    UIDList(rule.fFrames[static_cast<size_t>(i)]), Transform::PasteboardCoordinates(),
                    Transform::TransformOrigin::At(PMPoint(left, top)), Transform::TransformValue::TranslateBy(dx, dy));
            }
        }
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(rule.fDocument);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HostMovesInOneSequence)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace RuleArrangerBench
}  // namespace
