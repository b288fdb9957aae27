// Which frame of a long thread shows an edit: a story threaded through 250 and 4,000 frames,
// a page each, full of text; each step puts a word into the text of one frame (a different
// frame each time, front to back) and asks which frame shows it, then takes the word out and
// asks again. The time per step is to stay within 1.5x from the fewest frames to the most.
// Runs in a headless host.

#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IFrameListCompanion.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <string>
#include <string_view>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ThreadedLookupsBench {

// "word " is 29.4 points at 12 points and a line 14.4 high: a 150 x 100 frame shows five
// words a line, six lines.
constexpr int32 kWordsAFrame = 30;

class ThreadFixture {
public:
    explicit ThreadFixture(int32 frames)
    {
        if (!fHost.Started()) return;
        std::string text;
        for (int32 i = 0; i < frames * kWordsAFrame; ++i) text += (i + 1) % 15 == 0 ? "word\r" : "word ";
        DocumentBuilder builder;
        builder.Pages(frames).TextFrame(0, PMRect(0, 0, 150, 100), text.c_str());
        for (int32 page = 1; page < frames; ++page) builder.ThreadedFrame(page, PMRect(0, 0, 150, 100));
        fDocument = builder.Build();
        fStory = builder.GetStory(0);
        fReady = fDocument != UIDRef::gNull;
    }

    bool Ready() const { return fReady; }
    const UIDRef& Story() const { return fStory; }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

private:
    BenchHost fHost{"tz-bench-threadedlookups"};
    UIDRef fDocument;
    UIDRef fStory;
    bool fReady = false;
};

void BM_EditAndFindFrame(benchmark::State& state)
{
    const int32 frames = static_cast<int32>(state.range(0));
    ThreadFixture fixture(frames);
    if (!fixture.Ready()) return state.SkipWithError("no thread");
    InterfacePtr<ITextModelCmds> commands(fixture.Story(), IID_ITEXTMODELCMDS);
    InterfacePtr<IFrameListCompanion> companion(fixture.Story(), IID_IFRAMELISTCOMPANION);
    const int32 frameLength = kWordsAFrame * 5;
    int32 steps = 0;
    for (auto _ : state) {
        for (int32 frame = 0; frame < frames; ++frame) {
            const int32 at = frame * frameLength + 7;
            InterfacePtr<ICommand> insert(commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string_view(u"more "))));
            if (CmdUtils::ProcessCommand(insert) != kSuccess) return state.SkipWithError("not inserted");
            if (companion->GetFrameIndex(at) != frame) return state.SkipWithError("not in its frame");
            InterfacePtr<ICommand> remove(commands->DeleteCmd(at, 5));
            if (CmdUtils::ProcessCommand(remove) != kSuccess) return state.SkipWithError("not deleted");
            if (companion->GetFrameIndex(at) != frame) return state.SkipWithError("not in its frame");
            ++steps;
        }
        state.PauseTiming();
        CmdUtils::DiscardHistory(fixture.DB());
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EditAndFindFrame)->Arg(250)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace ThreadedLookupsBench
}  // namespace
