// The regular auto pickup with new records over 1,000 to 40,000 untagged paragraphs
// "K00001<tab>Red" (a record and two fields, four marker characters, per paragraph), through
// the text selection's suite, against the bare host inserting the same marker characters by
// its own commands; and the untagged-text pickup over 1,000 and 10,000 stretches between
// placed fields.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "TBProject.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace AutoPickupBench {

// "Shop": Code (key) and Colour, records only those the pickups make.
InterfacePtr<ITBProject>& Shop()
{
    // Returned by reference so that the release hook at the end of the file can empty this same
    // static. The project is shared by the benchmarks here, so records made by one are still there
    // for the next.
    static InterfacePtr<ITBProject> shop;
    if (shop) return shop;
    // The host has to be running before a project can be opened in it.
    ProgramHost("tz-bench-autopickup");
    shop = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(shop, IID_ITBFIELDDEFINITIONLIST);
    for (const char* name : {"Code", "Colour"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        // Only Code is the key; Colour is an ordinary field.
        definition->SetKeyField(std::string(name) == "Code" ? kTrue : kFalse);
        definitions->Append(definition);
    }
    return shop;
}

// Paragraphs "K<run>_<n><tab>Red": keys new to the data in every run.
UIDRef PriceList(int count, int run, UIDRef& story)
{
    // Each paragraph takes 14 characters while the run number has one digit: nine for a key such
    // as "K1_100000", a tab, "Red" and the return. The marker offsets and length checks below rest
    // on that 14, so a change to this text must be carried over to them.
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        // Returns go between paragraphs only; the last paragraph is ended by the story's own final
        // return.
        if (i > 0) text += u'\r';
        const std::string key = "K" + std::to_string(run) + "_" + std::to_string(100000 + i);
        text += std::u16string(key.begin(), key.end()) + u"\tRed";
    }
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 536, 756), WideString(text)).Build();
    story = builder.GetStory(0);
    return document;
}

void PerParagraph(benchmark::State& state, int count)
{
    // The rate is inverted, so the counter shows seconds per paragraph. It should stay level from
    // one size to the next if the work grows linearly.
    state.counters["per_paragraph"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_RegularPickupWithNewRecords(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int count = static_cast<int>(state.range(0));
    // Static, so it counts on over the sizes as well as the rounds. A repeated run number would
    // bring back keys already in the shop, and the pickup would not make `count` new records.
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        const UIDRef document = PriceList(count, ++run, story);
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // The selection stops short of the story's final return.
        Utils<ISelectionUtils>()->SelectText(story, 0, text->TotalLength() - 1);
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        // The shop keeps the records of smaller sizes, so the check compares with the count before
        // the pickup, not with zero.
        const int32 before = InterfacePtr<ITBRecordList>(shop, IID_ITBRECORDLIST)->Length();
        state.ResumeTiming();
        // The pattern describes one paragraph, key and colour parted by a tab, and "^p" parts one
        // record from the next.
        if (!suite || suite->AutoPickup(shop, PMString("[Code]^t[Colour]"), PMString("^p"), 1) != kSuccess)
            return state.SkipWithError("pickup failed");
        state.PauseTiming();
        // Every paragraph must have given one new record and four marker characters: 1,000
        // paragraphs grow from 14,000 to 18,000 characters.
        if (InterfacePtr<ITBRecordList>(shop, IID_ITBRECORDLIST)->Length() != before + count ||
            text->TotalLength() != count * 14 + 4 * count)
            return state.SkipWithError("wrong records or markers");
        // The suite comes from the selection in this document, so it is let go before the document
        // closes.
        suite = InterfacePtr<ITBSelectionSuite>();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    PerParagraph(state, count);
}

// The same marker characters, four per paragraph from the last down, by insert commands in
// one sequence.
void BM_HostInsertsMarkerCharacters(benchmark::State& state)
{
    // Called only for its side effect of starting the host; no records are made here.
    Shop();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        UIDRef story;
        // Run 0 gives keys as long as those of the pickup's runs, so both benchmarks work on text
        // of equal size.
        const UIDRef document = PriceList(count, 0, story);
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // One string is shared by all the insert commands, so no time goes into making it again.
        const auto marker = boost::make_shared<WideString>(std::u16string(1, u'\uFEFF'));
        // Working from the end backwards, no insertion shifts a position still to come, so offsets
        // taken from the plain text stay right. They lie after "Red", before it, after the key and
        // before the key: paragraph 2 starts at 28 and gets 41, 38, 37 and 28.
        for (int i = count - 1; i >= 0; --i) {
            const int32 start = i * 14;
            for (const int32 at : {start + 13, start + 10, start + 9, start}) {
                InterfacePtr<ICommand> insert(edits->InsertCmd(at, marker));
                if (CmdUtils::ProcessCommand(insert) != kSuccess) return state.SkipWithError("insert failed");
            }
        }
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    PerParagraph(state, count);
}

// `count` stretches "text n " each followed by a placed field.
void BM_UntaggedTextPickup(benchmark::State& state)
{
    InterfacePtr<ITBProject>& shop = Shop();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string text;
        std::vector<int32> markers;
        for (int i = 0; i < count; ++i) {
            const std::string stretch = "stretch " + std::to_string(100000 + i) + " ";
            text += std::u16string(stretch.begin(), stretch.end());
            // Remembers where the field's start marker will stand. A stretch has 15 characters and
            // a field three, so the markers start at 15, 33, 51 and so on.
            markers.push_back(static_cast<int32>(text.size()));
            text += u"\uFEFFx\uFEFF";
        }
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 536, 756), WideString(text));
        // Each field gets two one-character runs, at its start marker and two further on, where
        // the end marker stands; the "x" between them gets none.
        for (const int32 at : markers)
            for (const auto& [offset, type] :
                 {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {2, ITBTagBoundsAttrData::eFieldEnd}}) {
                // Each marker has an attribute object of its own. Both ends carry the same source,
                // identifier and field name and differ only in type.
                InterfacePtr<ITBTagBoundsAttrData> marker(
                    static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
                marker->SetType(type);
                marker->SetProjectName(PMString("Shop"));
                marker->SetUniqueIdentifier(PMString("placed"));
                marker->SetFieldName(PMString("Colour"));
                builder.Run(at + offset, 1, {InterfacePtr<IPMUnknown>(marker, IID_ITBTAGBOUNDSATTRDATA)});
            }
        const UIDRef document = builder.Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // Keys name the document, story and stretch: those of an earlier run may come again.
        InterfacePtr<ITBRecordList>(shop, IID_ITBRECORDLIST)->EmptyList();
        // The index is rebuilt after the emptying so that it does not go on listing records that
        // are gone.
        shop->BuildIndex();
        const int32 before = 0;
        // The pickup runs inside a sequence opened and closed by the benchmark, both outside the
        // measured time.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        state.ResumeTiming();
        if (Utils<ITBTextUtils>()->PickupUntaggedText(story, 0, story->GetPrimaryStoryThreadSpan() - 1, shop) != 0)
            return state.SkipWithError("pickup failed");
        state.PauseTiming();
        CmdUtils::EndCommandSequence(sequence);
        // Each stretch must become exactly one record; the text inside the placed fields must add
        // none.
        if (InterfacePtr<ITBRecordList>(shop, IID_ITBRECORDLIST)->Length() != before + count)
            return state.SkipWithError("wrong records");
        DocumentManager::Get().CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["per_stretch"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// One round per size, as every round needs a freshly built document and the pickup changes it for
// good.
BENCHMARK(BM_RegularPickupWithNewRecords)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostInsertsMarkerCharacters)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UntaggedTextPickup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lets go of the project kept in Shop() when the host of this name is released; a later call to
// Shop() would open it anew.
const ProgramHostRelease kKept{"tz-bench-autopickup", [] { Shop() = InterfacePtr<ITBProject>(); }};

}  // namespace AutoPickupBench
}  // namespace
