// Styled insertion of one large field: about 100 KB of content holding 5,000 codes (bold
// and italic tags, character references, 50 different text tags of the project), at a
// quarter, half and the whole size to show the cost grows with the content. Recognition
// alone, and the whole insertion with every code applied.

#include "ITBTextStyler.h"
#include "ITBTextTagCollection.h"
#include "TBTextStyler.h"
#include "TBTextTag.h"
#include "project/TBTestProjects.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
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
namespace StyledInsertionBench {

// Times how the text styler handles generated content, first finding the codes in a string and
// then inserting the same kind of content into a story. Both benchmarks take their project from
// StylerFixture, which registers the bracketed tags that Content writes, so the two must agree on
// this count and on the tag spelling. A null fProject means the setup failed, and the benchmark
// skips.
constexpr int kTextTags = 50;

// `codes` codes spread over about 20 characters of text each.
std::u16string Content(int codes)
{
    std::u16string text;
    // An estimate: 17 characters of filler and a code of 3 to 8. Longer text still fits, at the
    // cost of a reallocation.
    text.reserve(static_cast<size_t>(codes) * 21);
    for (int i = 0; i < codes; ++i) {
        text += u"filler text here ";
        switch (i % 5) {
            case 0:
                text += u"<B>";
                break;
            case 1:
                text += u"</B>";
                break;
            case 2:
                text += u"<i>";
                break;
            case 3:
                text += u"&eacute;";
                break;
            default: {
                // The remainder stays within 0 to 49, so the tag is one the fixture registered: i
                // = 54 gives [t4].
                const std::string tag = "[t" + std::to_string(i % kTextTags) + "]";
                text += std::u16string(tag.begin(), tag.end());
            }
        }
    }
    return text;
}

class StylerFixture {
public:
    StylerFixture()
    {
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        InterfacePtr<ITBTextTagCollection> tags(fProject, IID_ITBTEXTTAGCOLLECTION);
        for (int i = 0; tags && i < kTextTags; ++i) {
            auto* tag = new TBTextTag;
            tag->SetTag(PMString(("[t" + std::to_string(i) + "]").c_str()), 0, 0);
            tag->SetStylesheetName(PMString("Emphasis"));
            tags->AppendTag(tag);
        }
    }
    // fHost is declared after fProject and so is destroyed before it. The project has to be
    // released here, while the host still exists.
    ~StylerFixture()
    {
        fProject = InterfacePtr<ITBProject>();
    }

    InterfacePtr<ITBProject> fProject;

private:
    BenchHost fHost{"tz-bench-styler"};
};

void BM_StyleCodeRecognition(benchmark::State& state)
{
    StylerFixture fixture;
    if (!fixture.fProject) return state.SkipWithError("no project");
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    // The calls below go through the concrete class. A failed creation also gives null here, so
    // one check covers both cases, and own stays valid only while styler holds the object.
    auto* own = dynamic_cast<TBTextStyler*>(styler.get());
    if (!own) return state.SkipWithError("no styler");
    const PMString content(Content(static_cast<int>(state.range(0))));
    own->GetTags(fixture.fProject);
    for (auto _ : state) {
        // Each pass works on a fresh copy, so none starts from text an earlier pass has handled.
        // The copying is part of the measured time.
        PMString text(content);
        own->RecogniseTags(text, kTrue);
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = content.CharCount();
    state.counters["codes"] = static_cast<double>(own->GetTagInstances().size());
}

void BM_StyledInsertion(benchmark::State& state)
{
    StylerFixture fixture;
    if (!fixture.fProject) return state.SkipWithError("no project");
    const PMString content(Content(static_cast<int>(state.range(0))));
    int32 inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new story for each pass keeps the insertion at position 0 from meeting the text of the
        // pass before; creating it is not timed.
        InterfacePtr<ITextModel> story = NewStory();
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        Utils<ITBTextStyler>()->InsertText(nullptr, nullptr, story, fixture.fProject, 0, content, inserted, kTrue,
                                           kFalse);
        CmdUtils::EndCommandSequence(sequence);
    }
    // Both counters describe a single insertion, the last one, and not a sum over the passes.
    state.counters["chars"] = content.CharCount();
    state.counters["inserted"] = inserted;
}

BENCHMARK(BM_StyleCodeRecognition)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
// The fixed count runs each size twice instead of letting the library choose how often.
BENCHMARK(BM_StyledInsertion)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace StyledInsertionBench
}  // namespace
