// Placing 100, 1,000 and 4,000 products through a ten-rule set (one card rule per category,
// chosen by a Category filter) into a story threaded over one page per five products, against
// the bare host placing the same text and record markers by its own commands; and bringing
// the placed story up to date after 10% of the products changed. The per-product and
// per-changed-record figures are the ones to compare across the sizes.

#include "BenchCardCatalogue.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RuleSetPlacementBench {

constexpr int kCategories = 10;

// The same text and markers as the set places, by the host's commands: a start marker, the
// product's name and price, an end marker, per product, and one more pair per category and
// the top.
void PlaceByCommands(CardCatalogue& catalogue)
{
    CmdUtils::SequenceContext sequence;
    Utils<ITBRecordMarkerFacade> markers;
    Utils<ITBCommands> commands;
    ITextModel* story = catalogue.Story();
    int32 at = 0;
    auto marker = [&](ITBRecordMarkerAttrData::eRecordMarkerBoundsType bounds, ITBProductGroupWrapper* node) {
        markers->InsertMarkerCharacter(story, at++, bounds, node, nullptr);
    };
    ITBProductGroupWrapper* top = catalogue.Top();
    marker(ITBRecordMarkerAttrData::eStartMarker, top);
    for (ITBProductGroupWrapper* group : *top) {
        marker(ITBRecordMarkerAttrData::eStartMarker, group);
        for (ITBProductGroupWrapper* product : *group) {
            marker(ITBRecordMarkerAttrData::eStartMarker, product);
            ITBRecord* record = product->GetRecordForFieldByIndex(0);
            auto* text = new WideString(record->GetFieldByName(PMString("Name"))->GetFormattedContent());
            text->Append(WideString("\t"));
            text->Append(WideString(record->GetFieldByName(PMString("Price"))->GetFormattedContent()));
            text->Append(WideString("\r"));
            const int32 length = text->Length();
            InterfacePtr<ICommand> insert(commands->QueryInsertTextCmd(story, at, text));
            CmdUtils::ProcessCommand(insert);
            at += length;
            marker(ITBRecordMarkerAttrData::eEndMarker, nullptr);
        }
        marker(ITBRecordMarkerAttrData::eEndMarker, nullptr);
    }
    marker(ITBRecordMarkerAttrData::eEndMarker, nullptr);
}

std::map<int, std::unique_ptr<CardCatalogue>>& Catalogues()
{
    static std::map<int, std::unique_ptr<CardCatalogue>> made;
    return made;
}

CardCatalogue& CatalogueOf(int products)
{
    auto& slot = Catalogues()[products];
    if (!slot) slot = std::make_unique<CardCatalogue>("tz-bench-rulesetplacement", products, kCategories);
    return *slot;
}

void BM_PopulateThroughRuleSet(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    CardCatalogue& catalogue = CatalogueOf(products);
    for (auto _ : state) {
        if (catalogue.Populate() != kSuccess) state.SkipWithError("the catalogue could not be placed");
        state.PauseTiming();
        catalogue.Undo();
        state.ResumeTiming();
    }
    state.counters["per_product"] = benchmark::Counter(
        static_cast<double>(products), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PopulateThroughRuleSet)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_BareHostPlacesTextAndMarkers(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    CardCatalogue& catalogue = CatalogueOf(products);
    for (auto _ : state) {
        PlaceByCommands(catalogue);
        state.PauseTiming();
        catalogue.Undo();
        state.ResumeTiming();
    }
    state.counters["per_product"] = benchmark::Counter(
        static_cast<double>(products), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareHostPlacesTextAndMarkers)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Every tenth product stamped later than it was placed: those ranges are placed again.
void BM_ReApplyAfterTenPercentChanged(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    CardCatalogue& catalogue = CatalogueOf(products);
    catalogue.Populate();
    int changed = 0;
    for (int i = 0; i < products; i += 10, ++changed) {
        ITBRecord* record = catalogue.Records()->GetAt(i);
        record->SetTimeStamp(record->GetTimeStamp() + 100);
    }
    for (auto _ : state) {
        bool16 any = kFalse;
        if (catalogue.Facade()->ReApplyRuleSet(&any, nullptr, nullptr) != kSuccess || !any)
            state.SkipWithError("the story was not brought up to date");
        state.PauseTiming();
        catalogue.Undo();
        state.ResumeTiming();
    }
    catalogue.Undo();
    for (int i = 0; i < products; i += 10) {
        ITBRecord* record = catalogue.Records()->GetAt(i);
        record->SetTimeStamp(record->GetTimeStamp() - 100);
    }
    state.counters["per_changed"] = benchmark::Counter(
        static_cast<double>(changed), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReApplyAfterTenPercentChanged)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

const ProgramHostRelease kKept{"tz-bench-rulesetplacement", [] { Catalogues().clear(); }};

}  // namespace RuleSetPlacementBench
}  // namespace
