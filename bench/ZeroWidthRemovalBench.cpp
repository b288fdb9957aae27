// Stripping every zero-width character from a story of 200,000 characters holding 10,000
// field markers (one deletion command each, from the end), as one undoable sequence. Runs
// in a headless host; each round is undone, untimed, before the next. The second argument
// puts a paragraph end after every field (1) or makes the story one paragraph (0): the host
// finds a deleted character's paragraph by scanning it.

#include "BenchHost.h"
#include "ITBTagBoundsAttrData.h"
#include "text/MarkerData.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ZeroWidthRemovalBench {

constexpr int kFieldLength = 40;  // two markers and 38 characters of content

InterfacePtr<IPMUnknown> Marker(int16 type, int field)
{
    return MakeMarkerData(type, PMString(("F" + std::to_string(field % 50)).c_str()),
                          PMString(("K" + std::to_string(field)).c_str()), "DS");
}

void BM_RemoveAllZeroWidthCharacters(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const bool paragraphs = state.range(1) != 0;
    const BenchHost host("tz-bench-zerowidth");
    if (!host.Started()) return state.SkipWithError("no host");
    std::u16string text;
    for (int field = 0; field < fields; ++field) {
        text += kMarker;
        text += std::u16string(kFieldLength - 2, u'a' + field % 26);
        text += kMarker;
        if (paragraphs) text += u'\r';
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
    for (int field = 0; field < fields; ++field) {
        const int32 at = field * (kFieldLength + (paragraphs ? 1 : 0));
        builder.Run(at, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, field)});
        builder.Run(at + kFieldLength - 1, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, field)});
    }
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) return state.SkipWithError("no document");
    const UIDRef story = builder.GetStory(0);
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    const int32 length = model->TotalLength();
    for (auto _ : state) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::RemoveAllZeroWidthCharacters(story);
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        if (model->TotalLength() != length - 2 * fields) return state.SkipWithError("markers left");
        if (CmdUtils::Undo(document.GetDataBase()) != kSuccess) return state.SkipWithError("no undo");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * fields);
}

// 5,000 fields are the 10,000 markers of a 200,000-character story.
BENCHMARK(BM_RemoveAllZeroWidthCharacters)
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace ZeroWidthRemovalBench
}  // namespace
