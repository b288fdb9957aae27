// "Update Rules" of the formatting rules panel over a large selection: a rule set of 250 to
// 10,000 card rules, one per category, placed for as many products (one per category) into a
// story threaded over one page per five products; every rule of the set is selected and placed
// again where it stands. The time per rule is the figure to compare across the sizes. The
// catalogue is placed while the clock is stopped, and each update is undone outside it.

#include "BenchCardCatalogue.h"

#include "ITBFormattingRulesMgr.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One card rule per product: each product is the one of its category.
std::map<int, std::unique_ptr<CardCatalogue>>& Catalogues()
{
    static std::map<int, std::unique_ptr<CardCatalogue>> made;
    return made;
}

void BM_UpdateEveryRuleOfTheSet(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    auto& slot = Catalogues()[rules];
    if (!slot) slot = std::make_unique<CardCatalogue>("tz-bench-rulegroupupdate", rules, rules);
    CardCatalogue& catalogue = *slot;
    InterfacePtr<ITBFormattingRulesMgr> manager(catalogue.Document(), IID_ITBFORMATTINGRULESMGR);
    if (!manager || catalogue.Populate() != kSuccess) return state.SkipWithError("the catalogue could not be placed");
    for (auto _ : state) {
        if (manager->UpdateNamedRules(catalogue.RuleNames()) != kSuccess)
            state.SkipWithError("the rules were not placed again");
        state.PauseTiming();
        catalogue.Undo();
        state.ResumeTiming();
    }
    catalogue.Undo();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rules);
}
BENCHMARK(BM_UpdateEveryRuleOfTheSet)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithProgramHost(argc, argv, [] { Catalogues().clear(); });
}
