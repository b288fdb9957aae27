// The rules pass finding the formatting rules to re-apply: N field markers, each in a rule
// of its own placed in one story's text (and, beside it, in a stand-alone rule frame of its
// own), every tenth rule holding the one before it; N is 1,000, 10,000 and 100,000. The
// rules services answer at once (the rule of a position is known from the position), so the
// figures are the pass's own bookkeeping per marker.

#include "BenchHost.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "text/MarkerData.h"

#include "ITBTagBoundsAttrData.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RulesPassBench {

constexpr int32 kRuleWidth = 10;

// Rule i covers [10i, 10i + 8); every tenth rule reaches back over the one before it.
class KnownRulesFinder : public TBFindRulesToUpdateTagProcessor {
public:
    explicit KnownRulesFinder(bool standAlone)
        : TBFindRulesToUpdateTagProcessor(K2Vector<PMString>(), nullptr), fStandAlone(standAlone)
    {
    }

    int32 fMarker = 0;  // the rule of the marker being processed

protected:
    ITextModel* QueryRuleTextRange(ITextModel* story, int32& start, int32& length) override
    {
        if (fStandAlone) return nullptr;
        const bool enclosing = fMarker % 10 == 9;
        start = fMarker * kRuleWidth - (enclosing ? kRuleWidth : 0);
        length = enclosing ? 2 * kRuleWidth - 2 : kRuleWidth - 2;
        story->AddRef();
        return story;
    }
    ITextModel* QueryRuleTextRange(const UIDRef&, int32&, int32&) override { return nullptr; }
    UIDRef GetRuleForTextRange(ITextModel* story) override
    {
        return UIDRef(story->GetUIDRef().GetDataBase(), UID(static_cast<uint32>(1000000 + fMarker)));
    }

private:
    bool fStandAlone;
};

void FindRules(benchmark::State& state, bool standAlone)
{
    const int32 markers = static_cast<int32>(state.range(0));
    if (!ProgramHost("tz-bench-rulespass").Started()) return state.SkipWithError("no host");
    InterfacePtr<ITextModel> story = NewStory(u"x");
    InterfacePtr<IPMUnknown> data =
        MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Price"), PMString("1"), PMString("Catalogue"));
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    if (!story || !marker) return state.SkipWithError("no story");
    size_t found = 0;
    for (auto _ : state) {
        KnownRulesFinder finder(standAlone);
        for (int32 i = 0; i < markers; ++i) {
            finder.fMarker = i;
            finder.ProcessTag(story, i * kRuleWidth + 1, 4, marker, marker, kTrue);
        }
        found = standAlone ? static_cast<size_t>(finder.GetRuleFrames().Length()) : finder.GetRuleTextRanges().size();
        benchmark::DoNotOptimize(found);
    }
    const size_t expected = standAlone ? static_cast<size_t>(markers) : static_cast<size_t>(markers - markers / 10);
    if (found != expected) return state.SkipWithError("wrong rules found");
    state.SetItemsProcessed(state.iterations() * markers);
}

void BM_RulesInText(benchmark::State& state)
{
    FindRules(state, false);
}
BENCHMARK(BM_RulesInText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StandAloneRules(benchmark::State& state)
{
    FindRules(state, true);
}
BENCHMARK(BM_StandAloneRules)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace RulesPassBench
}  // namespace
