// Updating the rules of a layout selection through the rules suite: 250, 1,000 and 4,000
// selected text frames, ten to a story (25, 100 and 400 threaded stories with a rule set),
// selected in a shuffled order. The frames are sorted once and joined into one run per story, so each
// story's rule set is re-applied once per update; the time per frame is the figure to
// compare across the sizes.

#include "ITBRuleSetFacade.h"
#include "ITBRulesSuite.h"

#include "BenchHost.h"
#include "base/PMRect.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RulesSuiteBench {

constexpr int kFramesPerStory = 10;
constexpr int kStoriesPerPage = 10;

// `stories` stories of ten one-line paragraphs, each threaded over ten one-line frames, all
// with the rule set "Cards", and every frame selected.
class ThreadedStories {
public:
    explicit ThreadedStories(int stories)
    {
        ProgramHost("tz-bench-rulessuite");
        std::string text;
        for (int line = 0; line < kFramesPerStory; ++line) text += "line " + std::to_string(line) + "\r";
        text.pop_back();
        DocumentBuilder builder;
        builder.Pages((stories + kStoriesPerPage - 1) / kStoriesPerPage);
        for (int s = 0; s < stories; ++s) {
            const int page = s / kStoriesPerPage;
            const double left = 36 + 54 * (s % kStoriesPerPage);
            for (int f = 0; f < kFramesPerStory; ++f) {
                const PMRect bounds(left, 36 + 30 * f, left + 50, 56 + 30 * f);
                f == 0 ? builder.TextFrame(page, bounds, text.c_str()) : builder.ThreadedFrame(page, bounds);
            }
        }
        fDocument = builder.Build();
        if (fDocument == UIDRef::gNull) return;
        UIDList frames(fDocument.GetDataBase());
        for (int s = 0; s < stories; ++s) {
            InterfacePtr<ITBRuleSetFacade> facade(builder.GetStory(s), IID_ITBRULESETFACADE);
            if (!facade || facade->ProcessSetAppliedRuleSetCmd(WideString("Cards")) != kSuccess) return;
        }
        std::vector<UID> order;
        for (int f = 0; f < stories * kFramesPerStory; ++f) order.push_back(builder.GetFrame(f).GetUID());
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (UID frame : order) frames.Append(frame);
        fFrames = frames;
    }

    bool Ready() const { return fFrames.Length() > 0; }

    // The frames selected, and the rules suite of the selection.
    ITBRulesSuite* Select()
    {
        Utils<ISelectionUtils> selection;
        if (!selection || !selection->SelectItems(fFrames)) return nullptr;
        fSuite = InterfacePtr<ITBRulesSuite>(selection->QueryActiveSuite<ITBRulesSuite>());
        return fSuite.get();
    }

private:
    UIDRef fDocument;
    UIDList fFrames;
    InterfacePtr<ITBRulesSuite> fSuite;
};

std::map<int, std::unique_ptr<ThreadedStories>>& Documents()
{
    static std::map<int, std::unique_ptr<ThreadedStories>> documents;
    return documents;
}

ThreadedStories& DocumentOf(int stories)
{
    auto& made = Documents()[stories];
    if (!made) made = std::make_unique<ThreadedStories>(stories);
    return *made;
}

void BM_UpdateSelectedRules(benchmark::State& state)
{
    const int stories = static_cast<int>(state.range(0));
    ThreadedStories& document = DocumentOf(stories);
    ITBRulesSuite* suite = document.Ready() ? document.Select() : nullptr;
    if (!suite || !suite->CanUpdateSelectedRules()) {
        state.SkipWithError("the threaded stories could not be selected");
        return;
    }
    for (auto _ : state) {
        if (suite->UpdateSelectedRules() != kSuccess) {
            state.SkipWithError("the update failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * stories * kFramesPerStory);
    state.counters["frames"] = stories * kFramesPerStory;
}
BENCHMARK(BM_UpdateSelectedRules)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

const ProgramHostRelease kKept{"tz-bench-rulessuite", [] { Documents().clear(); }};

}  // namespace RulesSuiteBench
}  // namespace
