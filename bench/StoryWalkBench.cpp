// The story machinery over a story of 200,000 characters holding 10,000 fields: walking
// every field, merging a changed value into each field (one multiple-replacement command per
// field), and merging a 1% change into the whole story. Runs in a headless host.

#include "ITBTagBoundsAttrData.h"
#include "text/MarkerData.h"
#include "TBID.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace StoryWalkBench {

// Times a plain walk over a story's tagged fields, a walk that rewrites each one, and a merge of
// the whole text as one range. StoryFixture builds the document first, and a null Story() makes a
// benchmark skip before any timing. The first two benchmarks hand a FieldVisitor to
// TBTextUtils::ProcessTextModel, which calls back into ProcessTag, and the visitor's counters then
// show whether every field was reached. The position arithmetic rests on fields of equal length
// laid end to end, so new content must be as long as the old.
constexpr int kFieldLength = 20;  // two markers and 18 characters of content

// The F string repeats after 50 fields while the K string differs for each: field 53 gets F3 and
// K53.
InterfacePtr<IPMUnknown> Marker(int16 type, int field)
{
    return MakeMarkerData(type, PMString(("F" + std::to_string(field % 50)).c_str()),
                          PMString(("K" + std::to_string(field)).c_str()), "DS");
}

// Both numbers stay between 10 and 99, so the padding brings every result to 18 characters: field
// 7 in generation 3 gives "Price 17.13 EUR", 15 characters, and three spaces. Generations repeat
// after 90, but two successive ones differ.
std::u16string Content(int field, int generation)
{
    std::string text = "Price " + std::to_string(10 + field % 90) + "." + std::to_string(10 + generation % 90) + " EUR";
    text.resize(kFieldLength - 2, ' ');
    return std::u16string(text.begin(), text.end());
}

// A host with one document whose one story holds the fields.
class StoryFixture {
public:
    explicit StoryFixture(int fields)
    {
        if (!fHost.Started()) return;
        std::u16string text;
        for (int field = 0; field < fields; ++field) {
            text += kMarker;
            text += Content(field, 0);
            text += kMarker;
        }
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
        // Each marker character gets a run of its own: field 2 has them at 40 and 59, matching the
        // text assembled above.
        for (int field = 0; field < fields; ++field) {
            builder.Run(field * kFieldLength, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, field)});
            builder.Run(field * kFieldLength + kFieldLength - 1, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, field)});
        }
        // A failed build leaves fStory null, the same signal as a host that did not start.
        if (builder.Build() == UIDRef::gNull) return;
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    }

    ~StoryFixture()
    {
        fStory = InterfacePtr<ITextModel>();
    }

    ITextModel* Story() const { return fStory.get(); }

private:
    BenchHost fHost{"tz-bench-storywalk"};
    InterfacePtr<ITextModel> fStory;
};

class FieldVisitor : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*,
                      bool16) override
    {
        ++fVisited;
        if (fGeneration > 0) {
            // A start of 140 gives field 7, and the merge covers 141 to 158, leaving both markers
            // outside it. Later fields keep their positions during the walk because a merge does
            // not change the length of its field.
            const int field = start / kFieldLength;
            const std::u16string content = Content(field, fGeneration);
            PMString text{WideString(std::u16string_view(content))};
            if (TBTextUtils::FieldSensitiveMerge(story, start + 1, length - 2, nullptr, text, kFalse)) ++fMerged;
        }
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessUnadornedFrame(const UIDRef&) override { return kTrue; }

    int fVisited = 0;
    int fMerged = 0;
    // Zero only counts the fields; a positive value also makes ProcessTag write that generation's
    // content.
    int fGeneration = 0;
};

void BM_WalkAllFields(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    StoryFixture fixture(fields);
    if (!fixture.Story()) return state.SkipWithError("no story");
    for (auto _ : state) {
        FieldVisitor visitor;
        TBTextUtils::ProcessTextModel(fixture.Story(), &visitor, TBTextUtils::eNone);
        if (visitor.fVisited != fields) return state.SkipWithError("fields missed");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}

void BM_MergeEveryField(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    StoryFixture fixture(fields);
    if (!fixture.Story()) return state.SkipWithError("no story");
    int generation = 0;
    for (auto _ : state) {
        FieldVisitor visitor;
        // Incremented before use, so the first pass writes generation 1 over the fixture's
        // generation 0 and no pass merges text the story already holds.
        visitor.fGeneration = ++generation;
        // As an update runs: one sequence around the walk, one command per field inside it.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::ProcessTextModel(fixture.Story(), &visitor, TBTextUtils::eNone);
        CmdUtils::EndCommandSequence(sequence);
        // Checked after the sequence is closed, so leaving early does not leave it open.
        if (visitor.fMerged != fields) return state.SkipWithError("merges failed");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}

void BM_MergeWholeStoryOnePercent(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    StoryFixture fixture(fields);
    if (!fixture.Story()) return state.SkipWithError("no story");
    ITextModel* story = fixture.Story();
    const int32 length = story->TotalLength() - 1;
    const std::u16string original(story->GetText(0, length).Units());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous round changed the story, so the old text is read again, while the new text
        // starts from the original and # marks do not pile up. The first changed position cycles
        // from 1 to 7 and the step of 100 spans five fields, so changes fall on offsets 1 to 7
        // within a field.
        const std::u16string old(story->GetText(0, length).Units());
        std::u16string changed = original;
        // Every hundredth character of the content changes (never a marker).
        for (int32 i = 1 + (round++ % 7); i < length; i += 100)
            if (changed[static_cast<size_t>(i)] != kMarker) changed[static_cast<size_t>(i)] = u'#';
        state.ResumeTiming();
        const bool16 merged = TBTextUtils::MergeText2(story, 0, length, old.data(),
                                                      length, changed.data(),
                                                      nullptr, kFalse);
        benchmark::DoNotOptimize(merged);
    }
    // Each UTF-16 unit takes two bytes.
    state.SetBytesProcessed(state.iterations() * length * 2);
}

// 10,000 fields make the story of 200,000 characters; the smaller sizes show how the cost grows.
BENCHMARK(BM_WalkAllFields)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeEveryField)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeWholeStoryOnePercent)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace StoryWalkBench
}  // namespace
