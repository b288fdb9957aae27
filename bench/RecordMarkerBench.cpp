// Record markers in a story of 10 characters per marker pair, pairs nested three deep, 1% of
// them broken (the end marker is an ordinary letter): the nested query over the whole
// story, and the repair, which works from the end without rescanning. Time per pair should
// stay flat from 2,000 to 20,000 pairs. Each repair round is undone, untimed, before the
// next.

#include "BenchHost.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "TBID.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RecordMarkerBench {

InterfacePtr<IPMUnknown> RecordMarker(int16 type)
{
    InterfacePtr<ITBRecordMarkerAttrData> data(
        static_cast<ITBRecordMarkerAttrData*>(CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
    if (data) data->SetType(type);
    return InterfacePtr<IPMUnknown>(data, IID_ITBRECORDMARKERATTRDATA);
}

// Groups of three nested pairs, three start markers, 24 letters and three end markers: 10
// characters a pair counted with its share of text, so 20,000 pairs make a story of 200,000
// characters. Every 100th pair loses its end marker to a letter.
UIDRef BuildRecordStory(DocumentBuilder& builder, int pairs)
{
    std::u16string text;
    struct Marker {
        int32 at;
        int16 type;
    };
    std::vector<Marker> markers;
    for (int group = 0; group < pairs / 3; ++group) {
        for (int i = 0; i < 3; ++i) {
            markers.push_back({static_cast<int32>(text.size()), ITBRecordMarkerAttrData::eStartMarker});
            text += char16_t(0xFEFF);
        }
        text += u"abcdefghijklmnopqrstuvwx";
        for (int i = 0; i < 3; ++i) {
            const bool broken = (group * 3 + i) % 100 == 99;
            if (!broken) markers.push_back({static_cast<int32>(text.size()), ITBRecordMarkerAttrData::eEndMarker});
            text += broken ? u'x' : char16_t(0xFEFF);
        }
    }
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
    for (const Marker& m : markers) builder.Run(m.at, 1, {RecordMarker(m.type)});
    return builder.Build();
}

void BM_RecordMarkersHierarchically(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const BenchHost host("tz-bench-recordmarkers");
    if (!host.Started()) return state.SkipWithError("no host");
    DocumentBuilder builder;
    if (BuildRecordStory(builder, pairs) == UIDRef::gNull) return state.SkipWithError("no document");
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    Utils<ITBRecordMarkerFacade> facade;
    for (auto _ : state) {
        K2Vector<TBHierarchicalRangeData> roots;
        facade->GetRecordMarkersInRangeHierarchically(story, 0, story->TotalLength() - 1, roots);
        benchmark::DoNotOptimize(roots.data());
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

void BM_RemoveInvalidRecordMarkers(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const BenchHost host("tz-bench-recordrepair");
    if (!host.Started()) return state.SkipWithError("no host");
    DocumentBuilder builder;
    const UIDRef document = BuildRecordStory(builder, pairs);
    if (document == UIDRef::gNull) return state.SkipWithError("no document");
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    Utils<ITBRecordMarkerFacade> facade;
    const int32 length = story->TotalLength();
    for (auto _ : state) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        facade->RemoveInvalidAttributes(story);
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (story->TotalLength() >= length) return state.SkipWithError("nothing repaired");
        if (CmdUtils::Undo(document.GetDataBase()) != kSuccess) return state.SkipWithError("no undo");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

BENCHMARK(BM_RecordMarkersHierarchically)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveInvalidRecordMarkers)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);

}  // namespace RecordMarkerBench
}  // namespace
