// The two paths every document walk goes through: comparing each field's text with its
// content (10,000 unchanged fields of one story, read through the story's own text) and
// collecting and visiting the page items of a document (10,000 items). Runs in a headless host.

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "text/MarkerData.h"
#include "TBFrameProcessorManager.h"
#include "TBTagProcessor.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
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
namespace TagProcessorBench {

// Times two paths: matching field texts against their contents, with the host's own read of the
// same texts beside it, and visiting a document's tagged page items. Fields lie at a fixed stride,
// so a field's range is computed from its number instead of searched for. Each case makes its host
// first and keeps it as a local, so what it holds from the host afterwards is released before the
// host goes. Every timed pass counts its results and ends the case with an error when the count is
// off, so skipped work can't pass for speed.
constexpr int kFieldLength = 20;  // two markers and 18 characters of content

std::u16string Content(int field)
{
    // The remainder keeps the number between 10 and 99, always two digits: field 0 gives 10, field
    // 89 gives 99, field 90 gives 10 again.
    std::string text = "Price \"" + std::to_string(10 + field % 90) + "\" EUR";
    // The text is 14 characters long, so four spaces fill it to 18. Any other length would shift
    // the later fields off their computed starts.
    text.resize(kFieldLength - 2, ' ');
    return std::u16string(text.begin(), text.end());
}

// Counts visited frames only; tags and stories pass through without touching the count.
class Counter : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override
    {
        ++fVisited;
        return kTrue;
    }
    int64_t fVisited = 0;
};

// The benchmarks' host.
class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-tagprocessor") {}
};

// One story of `fields` fields, each its content between two marker characters.
ITextModel* FieldStory(int fields)
{
    std::u16string text;
    for (int field = 0; field < fields; ++field) {
        text += kMarker;
        text += Content(field);
        text += kMarker;
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
    if (builder.Build() == UIDRef::gNull) return nullptr;
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // Hands the reference to the caller, whose InterfacePtr releases it; without this the local
    // pointer would release it on return.
    return story.forget();
}

void BM_ContentMatchesUnchangedFields(benchmark::State& state)
{
    Host host;
    const int fields = static_cast<int>(state.range(0));
    // A host that did not start and a story that could not be built both end as a null story, so
    // one check covers them.
    InterfacePtr<ITextModel> story(host.Started() ? FieldStory(fields) : nullptr);
    if (!story) return state.SkipWithError("no host");
    std::vector<PMString> contents(static_cast<size_t>(fields));
    // Built ahead of the loop, so that making the expected strings is not timed.
    for (int field = 0; field < fields; ++field) contents[static_cast<size_t>(field)].Units() = Content(field);

    for (auto _ : state) {
        int matched = 0;
        for (int field = 0; field < fields; ++field) {
            // The added 1 steps over the opening marker. Field 3 starts at 60, so its content is
            // 61 to 78 and its closing marker is at 79.
            const InDesign::TextRange range(story, field * kFieldLength + 1, kFieldLength - 2);
            matched += TBTagProcessor::ContentMatches(range, contents[static_cast<size_t>(field)], 1, PMString(" "));
        }
        // SkipWithError only records the error, so the return is needed to leave the loop.
        if (matched != fields) return state.SkipWithError("a field did not match");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_ContentMatchesUnchangedFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the matching is measured against: the host reading the same field texts and
// comparing them with the contents, character for character.
void BM_HostReadsUnchangedFields(benchmark::State& state)
{
    Host host;
    const int fields = static_cast<int>(state.range(0));
    InterfacePtr<ITextModel> story(host.Started() ? FieldStory(fields) : nullptr);
    if (!story) return state.SkipWithError("no host");
    // Kept as UTF-16 strings, so the comparison below needs no conversion.
    std::vector<std::u16string> contents(static_cast<size_t>(fields));
    for (int field = 0; field < fields; ++field) contents[static_cast<size_t>(field)] = Content(field);

    for (auto _ : state) {
        int matched = 0;
        for (int field = 0; field < fields; ++field) {
            const WideString read = story->GetText(field * kFieldLength + 1, kFieldLength - 2);
            matched += read.Units() == contents[static_cast<size_t>(field)] ? 1 : 0;
        }
        if (matched != fields) return state.SkipWithError("a field did not match");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
// The same sizes as the matching case, so the two can be compared size by size.
BENCHMARK(BM_HostReadsUnchangedFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FrameCollection(benchmark::State& state)
{
    Host host;
    const int items = static_cast<int>(state.range(0));
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    if (!host.Started() || document == UIDRef::gNull) return state.SkipWithError("no host");
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    // The parent of the new frames: the first spread's own layer for the document's first layer.
    const UIDRef layer(db, spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
    db->SetUndoSupport(false);
    for (int i = 0; i < items; ++i) {
        InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        InterfacePtr<INewPageItemCmdData> data(make, IID_INEWPAGEITEMCMDDATA);
        data->Set(layer, PMRect(36, 36, 100, 100));
        if (CmdUtils::ProcessCommand(make) != kSuccess) return state.SkipWithError("no frame");
        // The command's item list holds the new frame, and is read only once the command has
        // succeeded.
        InterfacePtr<ITBPageItemData> tag(make->GetItemList()->GetRef(0), IID_ITBPAGEITEMDATA);
        tag->SetFieldName(PMString("Price"));
        tag->SetType(ITBPageItemData::kFieldFrame);
    }
    for (auto _ : state) {
        // Manager and counter are new in each pass, so collecting is timed along with visiting and
        // the count starts from zero.
        TBFrameProcessorManager manager(document);
        Counter counter;
        manager.ProcessFrames(&counter);
        if (counter.fVisited != items) return state.SkipWithError("an item was not visited");
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_FrameCollection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace TagProcessorBench
}  // namespace
