// A DOCUMENT's links and page positions over 10,000 placed fields (2,000 records, each five
// times, 200 fields to a page, one story a page): getlinks beside the bare custom report
// walk it runs, getpagepositions beside the bare page-position walk it runs. Target: within 2x.

#include "BenchHost.h"

#include "ITBReports.h"
#include "ITBTagUtils.h"
#include "TBCustomReportAttribute.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBFrameProcessorManager.h"
#include "TBLUACommandProcessor.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "TBUpdatePageNumbersTagProcessor.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaDocumentBench {

// The sizes divide evenly: 10000 / 5 gives 2000 records and 10000 / 200 gives 50 pages. Keep this
// field count a multiple of kPerPage, since the page count is an integer division and a remainder
// would be dropped.
constexpr int kFields = 10000;
constexpr int kRecords = kFields / 5;
constexpr int kPerPage = 200;

BenchHost& Host()
{
    return ProgramHost("tz-bench-luadocument");
}

PMString BenchName(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The data source "Placed" and the document placing its records; made once.
const UIDRef& Placed()
{
    static UIDRef document;
    // The guard tests the database, so a finished document is returned at once, while a failed
    // attempt leaves the null reference that callers test for and a later call tries again.
    if (document.GetDataBase() || !Host().Started()) return document;
    InterfacePtr<ITBProject> project(OpenTestProject(BenchName("Placed")), IID_ITBPROJECT);
    // AddRecord and BuildIndex are called on the concrete class, so a project of another type ends
    // the setup with a null document.
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return document;
    auto* definition = new TBFieldDefinition;
    definition->AddRef();
    definition->SetName(PMString("Name"));
    for (int i = 0; i < kRecords; ++i) {
        auto* record = new TBRecord(BenchName(std::to_string(i)));
        auto* field = new TBField(PMString("Name"), BenchName("N" + std::to_string(i)));
        field->SetFieldDefinition(definition);
        record->AddField(field);
        catalogue->AddRecord(record);
    }
    catalogue->BuildIndex();
    // One story per page: a walk measures each marker against its own story's frames.
    const int32 pages = kFields / kPerPage;
    DocumentBuilder builder;
    builder.Pages(pages);
    for (int32 p = 0; p < pages; ++p) {
        std::u16string text;
        // Each field takes four characters: a start marker, the letter N, an end marker and a
        // space. The offsets of the runs below depend on this width.
        for (int i = 0; i < kPerPage; ++i) text += u"\uFEFFN\uFEFF ";
        builder.TextFrame(p, PMRect(36, 72, 576, 756), WideString(text));
        for (int i = 0; i < kPerPage; ++i) {
            // The record number wraps at 2000, so the first field of page 10, (10 * 200 + 0) %
            // 2000, names record 0 again. Record 0 thus stands on pages 0, 10, 20, 30 and 40,
            // which makes its five placements.
            const PMString record = BenchName(std::to_string((p * kPerPage + i) % kRecords));
            const PMString source = BenchName("Placed");
            // Offsets restart at 0 with each page's story. Field 3 has its start marker at 12 and
            // its end marker at 14, each a run of one character.
            builder.Run(i * 4, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Name"), record, source)});
            builder.Run(i * 4 + 2, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Name"), record, source)});
        }
    }
    document = builder.Build();
    return document;
}

// Runs the chunk per iteration with "document" the placed document.
void RunScript(benchmark::State& state, const char* chunk)
{
    // The first call builds the data source and the document here, ahead of the timed loop.
    if (!Placed().GetDataBase()) return state.SkipWithError("the document could not be built");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !TBLUACommandProcessor::PushDocument(L, Placed())) return state.SkipWithError("no state");
    lua_setglobal(L, "document");
    // The compiled chunk stays on top of the stack for the whole loop.
    if (luaL_loadstring(L, chunk) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    for (auto _ : state) {
        // lua_pcall consumes the function it calls, so a copy is pushed. The pop after the call
        // removes the one result and leaves the chunk on top for the next pass.
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
        // The full collection runs with the clock on, so a pass pays for its own garbage and does
        // not leave it to the next.
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    TBLUACommandProcessor::luaClose(L);
}

void BM_GetLinks(benchmark::State& state)
{
    RunScript(state, "return #document:getlinks()");
}
BENCHMARK(BM_GetLinks)->Unit(benchmark::kMillisecond);

void BM_CustomReportWalk(benchmark::State& state)
{
    if (!Placed().GetDataBase()) return state.SkipWithError("the document could not be built");
    for (auto _ : state) {
        // A new vector for each pass keeps the links of one walk from adding to those of the next.
        std::vector<TBCustomReportAttribute> links;
        Utils<ITBReports>()->GetCustomReportLinks(Placed(), kFalse, links);
        benchmark::DoNotOptimize(links.size());
    }
}
BENCHMARK(BM_CustomReportWalk)->Unit(benchmark::kMillisecond);

void BM_GetPagePositions(benchmark::State& state)
{
    // The name must match the data source opened by Placed(), and 'all' and 'any' must keep
    // matching kAllOccurrences and kAnyTag in the bare walk, or the two times no longer compare.
    RunScript(state, "return document:getpagepositions(DATASOURCE.get('Placed'), 'all', 'any', 'page', 'mm'):rowcount()");
}
BENCHMARK(BM_GetPagePositions)->Unit(benchmark::kMillisecond);

void BM_PagePositionWalk(benchmark::State& state)
{
    if (!Placed().GetDataBase()) return state.SkipWithError("the document could not be built");
    for (auto _ : state) {
        // The processor gathers positions as it walks, so each pass starts with a new one.
        TBUpdatePageNumbersTagProcessor positions(K2Vector<PMString>{BenchName("Placed")}, PMString(),
                                                  ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString());
        positions.SetPagePositionFieldNames(PMString(), PMString(), PMString(), PMString());
        positions.SetCollectAllInstances(kTrue);
        // The stories and then the frames feed the same processor, and the positions are collected
        // only after both walks.
        TBTextUtils::ProcessAllDocumentStories(Placed(), &positions);
        TBFrameProcessorManager(Placed()).ProcessFrames(&positions);
        K2Vector<TBUpdatePageNumbersTagProcessor::Instance> placed;
        positions.CollectAllData(placed);
        benchmark::DoNotOptimize(placed.size());
    }
}
BENCHMARK(BM_PagePositionWalk)->Unit(benchmark::kMillisecond);

}  // namespace LuaDocumentBench
}  // namespace
