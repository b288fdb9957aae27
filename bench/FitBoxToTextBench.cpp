// Fitting an overset text frame to its text: the fitting's own steps (grow, then one resize to
// the text's depth, bisecting only when that leaves text overset) against a brute-force fit
// that grows the frame in steps of 0.25 points until nothing is overset. Each fit is undone
// outside the timing. Runs in a headless host.

#include "BenchHost.h"

#include "ITBGeometryFacade.h"
#include "TBFitBoxToText.h"

#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "layout/IGeometry.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace FitBoxToTextBench {

// A host with one document whose frame, 200 wide and 20 high, holds `words` words: six a line.
class FitFixture {
public:
    explicit FitFixture(int words)
    {
        if (!fHost.Started()) return;
        std::string text;
        for (int i = 0; i < words; ++i) text += "word ";
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 236, 56), text.c_str()).Build();
        fFrame = builder.GetFrame(0);
    }

    const UIDRef& Frame() const { return fFrame; }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

private:
    BenchHost fHost{"tz-bench-fitboxtotext"};
    UIDRef fDocument;
    UIDRef fFrame;
};

void BM_FitBoxToText(benchmark::State& state)
{
    FitFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.DB()) return state.SkipWithError("no document");
    for (auto _ : state) {
        TBFitBoxToText fitting(fixture.Frame(), 0, Transform::TransformOrigin());
        PMString message;
        int16 fits = 0;
        if (fitting.Fit(message, &fits) != kSuccess || !fits) return state.SkipWithError("not fitted");
        state.PauseTiming();
        CmdUtils::Undo(fixture.DB());
        state.ResumeTiming();
    }
}

void BM_BruteForceFit(benchmark::State& state)
{
    FitFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.DB()) return state.SkipWithError("no document");
    Utils<ITBGeometryFacade> resize;
    InterfacePtr<IGeometry> geometry(fixture.Frame(), IID_IGEOMETRY);
    const PMReal width = geometry->GetPathBoundingBox().Width();
    for (auto _ : state) {
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        double height = 0.25;
        for (;; height += 0.25) {
            resize->ResizeItems(UIDList(fixture.Frame()), Transform::InnerCoordinates(), Geometry::kPathBounds,
                                Transform::TransformOrigin(), Geometry::ResizeValue::To(width, height), kFalse);
            if (!TBFitBoxToText(fixture.Frame(), 0, Transform::TransformOrigin()).IsOverset()) break;
        }
        benchmark::DoNotOptimize(height);
        state.PauseTiming();
        CmdUtils::AbortCommandSequence(sequence);
        state.ResumeTiming();
    }
}

// 60 words are ten lines (144 points), 300 words fifty lines (720 points).
BENCHMARK(BM_FitBoxToText)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceFit)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace FitBoxToTextBench
}  // namespace
