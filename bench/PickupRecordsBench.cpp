// Pickups finding the record each piece of text names: N paragraphs "K<i><tab>Red" of a data
// source of N records keyed by Code, picked up by a regular expression and by character
// styles (the key in the Code style); N is
// 100, 1,000 and 10,000. Each round picks up a fresh copy of the untagged text.

#include "BenchHost.h"

#include "ITBAutoPickup.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "project/TBTestProjects.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PickupRecordsBench {

std::string Key(int i)
{
    return "K" + std::to_string(100000 + i);
}

// "Shop<N>": Code (key, in the Code style) and Colour, records K100000 on.
InterfacePtr<ITBProject> Shop(int count)
{
    static std::map<int, InterfacePtr<ITBProject>> shops;
    if (auto found = shops.find(count); found != shops.end()) return found->second;
    const std::string name = "Shop" + std::to_string(count);
    InterfacePtr<ITBProject> shop(OpenTestProject(PMString(name.c_str())), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(shop.get());
    InterfacePtr<ITBFieldDefinitionList> definitions(shop, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) return InterfacePtr<ITBProject>();
    for (const char* field : {"Code", "Colour"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(field));
        definition->SetKeyField(std::string(field) == "Code" ? kTrue : kFalse);
        if (std::string(field) == "Code") definition->GetTextOptionsPtr()->SetCharacterStyle(PMString("Code style"));
        definitions->Append(definition);
    }
    for (int i = 0; i < count; ++i) {
        auto* record = new TBRecord(PMString(Key(i).c_str()));
        for (int32 f = 0; f < 2; ++f) {
            auto* field = new TBField(definitions->GetByIndex(static_cast<uint32>(f))->GetName(),
                                      PMString(f == 0 ? Key(i).c_str() : "Red"));
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        project->AddRecord(record);
    }
    project->BuildIndex();
    shops[count] = shop;
    return shop;
}

// A new story of the untagged paragraphs, with the keys in the Code style when asked.
InterfacePtr<ITextModel> PriceList(int count, bool styled)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += u'\r';
        const std::string key = Key(i);
        text += std::u16string(key.begin(), key.end()) + u"\tRed";
    }
    InterfacePtr<ITextModel> story = NewStory(text);
    if (!story || !styled) return story;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (!StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Code style")).IsValid())
        return InterfacePtr<ITextModel>();
    Utils<ITBTextUtils> utilities;
    db->SetUndoSupport(false);
    for (int i = 0; i < count; ++i)
        utilities->ApplyCharacterStyle(story, WideString(std::u16string(u"Code style")), i * 11, 7);
    db->SetUndoSupport(true);
    return story;
}

void Pickup(benchmark::State& state, const char* pattern, bool styled)
{
    const int count = static_cast<int>(state.range(0));
    if (!ProgramHost("tz-bench-pickuprecords").Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBProject> shop = Shop(count);
    InterfacePtr<ITBAutoPickup> pickup(static_cast<ITBAutoPickup*>(CreateObject(kTBAutoPickupBoss, IID_ITBAUTOPICKUP)));
    if (!shop || !pickup) return state.SkipWithError("no data source");
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = PriceList(count, styled);
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        const ErrorCode result = pickup->Pickup(PMString(pattern), PMString(), 0, shop, story,
                                                RangeData(0, story->GetPrimaryStoryThreadSpan() - 1));
        state.PauseTiming();
        InterfacePtr<ITBTagBoundsAttrData> first(TBTextUtils::QueryBoundsData(story, 0));
        const bool marked = result == kSuccess && first;
        CmdUtils::DiscardHistory(story->GetUIDRef().GetDataBase());
        state.ResumeTiming();
        if (!marked) return state.SkipWithError("nothing picked up");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RegexPickup(benchmark::State& state)
{
    Pickup(state, "REGEX:(?<Code>K\\d+)\\t(?<Colour>\\w+)", false);
}
BENCHMARK(BM_RegexPickup)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CharacterStylePickup(benchmark::State& state)
{
    Pickup(state, "USECHARSTYLES", true);
}
BENCHMARK(BM_CharacterStylePickup)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace PickupRecordsBench
}  // namespace
