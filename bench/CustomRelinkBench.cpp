// The custom relink over N placed Price fields (in stories of 90) of N records held by two
// data sources alike: the dry run has the script send each link to the other data source,
// the apply pass re-points every marker pair with its counts; N is 100, 1,000 and 10,000.

#include "BenchHost.h"
#include "PriceFields.h"

#include "ITBProject.h"
#include "TBCustomRelinkTagData.h"
#include "TBCustomRelinkTagProcessor.h"
#include "TBPreferences.h"
#include "TBRefCountedList.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CustomRelinkBench {

// Times a two-pass relink on documents that are built once per field count and then kept for the
// whole program. Both benchmarks get their document from DocumentFor and their links from DryRun;
// the apply benchmark feeds those links to a second processor and flips the document's direction
// flag. Because that state outlives a benchmark call, each apply pass starts from where the last
// one left the fields, and the script has to work in both directions.
constexpr int kPerStory = 90;
using Links = TBRefCountedList<TBCustomRelinkTagData>;

struct RelinkDocument {
    PMString fA, fB;
    UIDRef fDocument;
    UIDRef fFirstStory;
    bool fOnB = false;  // where the fields point now
};

std::string Price(int i)
{
    return "Price " + std::to_string(1000 + i);
}

// A function-local static gives DocumentFor and the release callback at the end the same map. Map
// entries keep their address when others are added, so a pointer from DocumentFor stays valid
// while further sizes are built.
std::map<int, RelinkDocument>& Documents()
{
    static std::map<int, RelinkDocument> made;
    return made;
}

RelinkDocument* DocumentFor(int fields)
{
    if (!ProgramHost("tz-bench-customrelink").Started()) return nullptr;
    TBPreferences::fIsTagging = TBPreferences::fIsTracking = kTrue;
    std::map<int, RelinkDocument>& made = Documents();
    if (auto found = made.find(fields); found != made.end()) return &found->second;
    RelinkDocument& document = made[fields];
    // The field count is part of the names, so sizes never share a data source: 100 fields use
    // A100 and B100.
    document.fA = PMString(("A" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    document.fB = PMString(("B" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    // Both sources get the same count and the same Price function, so a link sent to the other
    // source has a matching record there.
    for (const PMString& name : {document.fA, document.fB}) {
        if (!AddPriceRecords(name, fields, Price)) return nullptr;
        if (InterfacePtr<ITBProject> project(QueryTestProject(name)); project) project->BuildIndex();
    }
    DocumentBuilder builder;
    builder.Pages(1);
    // The last story takes the remainder: 100 fields make stories of records 0 to 89 and 90 to 99.
    for (int first = 0; first < fields; first += kPerStory) {
        std::vector<int> records;
        for (int i = first; i < fields && i < first + kPerStory; ++i) records.push_back(i);
        AddPriceStory(builder, document.fA, records, Price);
    }
    document.fDocument = builder.Build();
    if (document.fDocument == UIDRef::gNull) return nullptr;
    document.fFirstStory = builder.GetStory(0);
    return &document;
}

// The dry run's links: every link to the other data source.
Links DryRun(const RelinkDocument& document, int fields)
{
    // The script swaps whichever source a link names, A100 to B100 or back, so callers need not
    // pass a direction.
    const std::string script = "if datasource == '" + document.fA.GetUTF8String() + "' then datasource = '" +
                               document.fB.GetUTF8String() + "' else datasource = '" + document.fA.GetUTF8String() +
                               "' end";
    InterfacePtr<ITBProject> project(QueryTestProject(document.fA));
    Links links;
    TBCustomRelinkTagProcessor processor(project, TBCustomRelinkTagProcessor::eDryRunLinkChanges, links,
                                         PMString(script.c_str(), PMString::kDontTranslateDuringCall), fields);
    TBTextUtils::ProcessAllDocumentStories(document.fDocument, &processor);
    return processor.GetLinks();
}

// Samples one marker, at position 0 of the first story, which keeps the check independent of the
// field count. A missing marker counts as not moved.
bool MovedTo(const RelinkDocument& document, const PMString& name)
{
    InterfacePtr<ITextModel> story(document.fFirstStory, IID_ITEXTMODEL);
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, 0));
    return marker && marker->GetProjectName() == name;
}

void BM_CustomRelinkDryRun(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    RelinkDocument* document = DocumentFor(fields);
    if (!document) return state.SkipWithError("no document");
    for (auto _ : state) {
        const Links links = DryRun(*document, fields);
        // The length is tested first, so GetAt(0) is reached only when every field gave a link.
        if (links.Length() != fields || links.GetAt(0)->IsUnchanged()) return state.SkipWithError("no links");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_CustomRelinkDryRun)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CustomRelinkApply(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    RelinkDocument* document = DocumentFor(fields);
    if (!document) return state.SkipWithError("no document");
    for (auto _ : state) {
        state.PauseTiming();
        // Made afresh each iteration, untimed, because the previous pass reversed the direction.
        Links links = DryRun(*document, fields);
        InterfacePtr<ITBProject> project(QueryTestProject(document->fA));
        state.ResumeTiming();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        {
            // The inner scope destroys the processor before the sequence is ended.
            TBCustomRelinkTagProcessor processor(project, TBCustomRelinkTagProcessor::eApplyLinkChanges, links,
                                                 PMString(), fields);
            TBTextUtils::ProcessAllDocumentStories(document->fDocument, &processor);
        }
        CmdUtils::EndCommandSequence(sequence);
        state.PauseTiming();
        // Flipped before the check so that it names the new target: the first pass turns false to
        // true and expects B.
        document->fOnB = !document->fOnB;
        const bool moved = MovedTo(*document, document->fOnB ? document->fB : document->fA);
        // Dropped outside the timing so that undo history does not pile up over the iterations.
        CmdUtils::DiscardHistory(document->fDocument.GetDataBase());
        state.ResumeTiming();
        if (!moved) return state.SkipWithError("not relinked");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_CustomRelinkApply)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

const ProgramHostRelease kKept{"tz-bench-customrelink", [] { Documents().clear(); }};

}  // namespace CustomRelinkBench
}  // namespace
