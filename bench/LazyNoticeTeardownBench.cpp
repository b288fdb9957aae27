// Closing a document whose undo history holds the change notices its steps told: 250 to
// 10,000 typing steps into one story, the same number of steps each into a story of its own,
// and one step that edits that many stories at once. Each undo step keeps the notices it
// queued, so the close lets go of every step and every story that a step names. The time
// per step (or per story) is the figure to compare across the sizes. The document is built
// and edited while the clock is stopped; only its close is timed.

#include "BenchHost.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/ChangeJournal.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LazyNoticeTeardownBench {

enum class Shape { kStepsIntoOneStory, kStepsIntoOwnStories, kOneStepOverStories };

bool Type(const UIDRef& story)
{
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    if (!edit || !text) return false;
    InterfacePtr<ICommand> insert(
        edit->InsertCmd(text->TotalLength() - 1, boost::make_shared<WideString>(std::u16string(u"x"))));
    return insert && CmdUtils::ProcessCommand(insert) == kSuccess;
}

// A one-page document of as many text frames as the shape needs, edited as it says.
UIDRef MakeEditedDocument(Shape shape, int32 count)
{
    DocumentBuilder builder;
    builder.Pages(1);
    const int32 frames = shape == Shape::kStepsIntoOneStory ? 1 : count;
    for (int32 i = 0; i < frames; ++i) {
        const float left = 36 + static_cast<float>(i % 50) * 10, top = 36 + static_cast<float>(i / 50 % 60) * 10;
        builder.TextFrame(0, PMRect(left, top, left + 9, top + 9), "a");
    }
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) return document;
    ICommandSequence* sequence = shape == Shape::kOneStepOverStories ? CmdUtils::BeginCommandSequence() : nullptr;
    for (int32 i = 0; i < count; ++i)
        if (!Type(builder.GetStory(shape == Shape::kStepsIntoOneStory ? 0 : i))) return UIDRef::gNull;
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    return document;
}

void Close(benchmark::State& state, Shape shape)
{
    if (!ProgramHost("lazynoticeteardown").Started()) return state.SkipWithError("the host did not start");
    const int32 count = static_cast<int32>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const UIDRef document = MakeEditedDocument(shape, count);
        if (document == UIDRef::gNull) return state.SkipWithError("the document was not made");
        const int32 steps = document.GetDataBase()->GetUndoHistory().GetUndoCount();
        if (steps < (shape == Shape::kOneStepOverStories ? 1 : count)) return state.SkipWithError("steps missing");
        state.ResumeTiming();
        if (DocumentManager::Get().CloseDocument(document) != kSuccess) return state.SkipWithError("not closed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_CloseAfterStepsIntoOneStory(benchmark::State& state)
{
    Close(state, Shape::kStepsIntoOneStory);
}

void BM_CloseAfterStepsIntoOwnStories(benchmark::State& state)
{
    Close(state, Shape::kStepsIntoOwnStories);
}

void BM_CloseAfterOneStepOverStories(benchmark::State& state)
{
    Close(state, Shape::kOneStepOverStories);
}

BENCHMARK(BM_CloseAfterStepsIntoOneStory)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseAfterStepsIntoOwnStories)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseAfterOneStepOverStories)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace LazyNoticeTeardownBench
}  // namespace
