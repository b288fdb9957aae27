// Template frames of 100 and 1,000 entries, three snippets each (two anchored, one copied
// as text): filling the frame anew against refreshing it from unchanged data, in the same
// run. The refresh is to stay within twice the fill, and both flat per entry from 100 to
// 1,000 (the "per_entry" counter).

#include "ITBClassFactory.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTemplateImport.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TemplateImportBench {

// Both benchmarks and their helpers reach the host through this call, so the snippet files and the
// projects' snippet folder share one sandbox.
BenchHost& TheHost()
{
    return ProgramHost("tz-bench-templateimport");
}

// The names made here, S0.tzsnip to S2.tzsnip, must match the filenames written into the layout
// text in GroupOf.
std::string SnippetPath(int32 k)
{
    return (TheHost().Sandbox() / ("S" + std::to_string(k) + ".tzsnip")).string();
}

// Writes the files once per process; a static flag turns later calls into no-ops. Each snippet
// comes from its own one-page document, closed again after the export so that none stays open
// during the timed runs.
void WriteSnippets()
{
    static bool written = false;
    if (written) return;
    written = true;
    for (int32 k = 0; k < 3; ++k) {
        DocumentBuilder builder;
        const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(0, 0, 60, 20), "snippet").Build();
        Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(SnippetPath(k)), UIDList(builder.GetFrame(0)), INXOptions());
        DocumentManager::Get().CloseDocument(document);
    }
}

// A data source of `count` records of one Brand, each naming the three snippets, under a
// top-level group; the group wrapper is kept for the program's life.
ITBProductGroupWrapper* GroupOf(int32 count)
{
    static std::map<int32, ITBProductGroupWrapper*> made;
    // Asking for an unknown count puts a null entry in the map, which fails this test and lets the
    // building go on. A finished group is returned as it is, so the fill and the refresh of one
    // count work on the same records.
    if (ITBProductGroupWrapper* group = made[count]) return group;
    WriteSnippets();
    // The count is part of the name, as in "Templates100" and "Templates1000", which keeps the two
    // sources apart.
    const UIDRef source = OpenTestProject(PMString(("Templates" + std::to_string(count)).c_str()));
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return nullptr;
    // Snippet files, not library items.
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    if (options) options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(1));
    // The layout text gives bare filenames, so this has to be the folder SnippetPath writes to.
    if (options) options->SetSnippetFolderLocation(FileUtils::SysFileToPMString(IDFile(TheHost().Sandbox())));
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // The order matters: the values of each record are paired with these definitions by index,
    // Brand at 0 and Layout at 1.
    for (const char* name : {"Brand", "Layout"}) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kAlpha);
        definitions->Append(definition);
    }
    const std::string layout =
        "<template-import><idms filename=\"S0.tzsnip\"/><idms filename=\"S1.tzsnip\" "
        "scalepercentx=\"50\"/><idms filename=\"S2.tzsnip\" insertType=\"Content\"/>"
        "</template-import>";
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* top = factory->NewTopLevelGroupWrapper(project);
    // The map stores a bare pointer to the group below and takes no reference. This one, on its
    // parent, is never given back.
    top->AddRef();
    ITBProductGroupWrapper* group = factory->NewGroupWrapper(0);
    group->SetGroupName(PMString("Brand"));
    for (int32 i = 0; i < count; ++i) {
        auto* record = new TBRecord(PMString(std::to_string(i).c_str()));
        record->SetIndex(i);
        // Every record has the Brand "A", so a single group holds them all. The pointers borrow
        // from the layout string, which outlives the loop.
        const char* values[] = {"A", layout.c_str()};
        for (int32 f = 0; f < 2; ++f) {
            auto* field = new TBField(definitions->GetByIndex(static_cast<uint32>(f))->GetName(), PMString(values[f]));
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            field->SetFormattedContentAsOK(PMString(values[f]));
            record->AddField(field);
        }
        catalogue->AddRecord(record);
        ITBProductGroupWrapper* wrapper = factory->NewProductWrapper(project, record, 0);
        // Read before the append, the length is the position the wrapper is about to take: 0 for
        // the first, count - 1 for the last.
        wrapper->SetIndexInParent(group->Length());
        group->Append(wrapper);
    }
    group->SetIndexInParent(0);
    top->Append(group);
    made[count] = group;
    return group;
}

struct TemplateFrame {
    UIDRef fDocument;
    UIDRef fFrame;
};

// The frame starts empty and is 300 by 700 points. It is fetched after Build, and the caller
// closes the document.
TemplateFrame NewFrame()
{
    DocumentBuilder builder;
    TemplateFrame made;
    made.fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 736), "").Build();
    made.fFrame = builder.GetFrame(0);
    return made;
}

// Each iteration fills the same frame again without emptying it, so the entry check after the loop
// holds only if a fill replaces the earlier entries: 100 after three fills of 100, not 300.
// Building the data and the frame is not timed.
void BM_FillTemplateFrame(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const auto count = static_cast<int32>(state.range(0));
    ITBProductGroupWrapper* group = GroupOf(count);
    const TemplateFrame frame = NewFrame();
    Utils<ITBTemplateImport> templates;
    for (auto _ : state) {
        PMString error;
        if (templates->FillFrame(frame.fFrame, group, PMString("ALL[Layout]"), kFalse, &error) != kSuccess)
            return state.SkipWithError(("the fill failed: " + error.GetUTF8String()).c_str());
    }
    K2Vector<PMString> entries;
    // Catches a fill that reports success but leaves entries out, which would otherwise pass as a
    // fast one.
    if (templates->GetEntries(frame.fFrame, entries) != count) state.SkipWithError("entries missing");
    // Gives the time divided by entries times iterations: 3 fills of 1,000 entries in 1.5 s come
    // to 0.0005 s an entry.
    state.counters["per_entry"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DocumentManager::Get().CloseDocument(frame.fDocument);
}

void BM_RefreshTemplateFrame(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const auto count = static_cast<int32>(state.range(0));
    ITBProductGroupWrapper* group = GroupOf(count);
    const TemplateFrame frame = NewFrame();
    Utils<ITBTemplateImport> templates;
    PMString error;
    // The first fill runs before the timed loop, so the loop measures refreshes alone, over
    // records that nothing changes in between.
    if (templates->FillFrame(frame.fFrame, group, PMString("ALL[Layout]"), kFalse, &error) != kSuccess)
        return state.SkipWithError(("the fill failed: " + error.GetUTF8String()).c_str());
    for (auto _ : state) {
        if (templates->RefreshFrame(frame.fFrame) != kSuccess) return state.SkipWithError("the refresh failed");
    }
    K2Vector<PMString> entries;
    if (templates->GetEntries(frame.fFrame, entries) != count) state.SkipWithError("entries missing");
    state.counters["per_entry"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DocumentManager::Get().CloseDocument(frame.fDocument);
}

// The iteration counts are fixed and differ, 3 against 10, yet the figures compare directly
// because both the reported time and per_entry are averaged over the iterations.
BENCHMARK(BM_FillTemplateFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshTemplateFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace TemplateImportBench
}  // namespace
