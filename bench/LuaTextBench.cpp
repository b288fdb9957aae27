// Lua in story text: N blocks, each selecting its record and inserting a field, in a story of
// 10,000 paragraphs over 2,500 records, run by the text processor, beside a bare lua_pcall of
// the same chunk plus the same field insertion per block. Target: within 3x, and the time per
// block flat (1.3x) from 250 to 2,500 blocks.

#include "BenchHost.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBTagUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBLUACommandProcessor.h"
#include "TBLUATextProcessor.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

constexpr int kLuaTextRecords = 2500;
constexpr int kLuaTextParagraphs = 10000;

BenchHost& Host()
{
    return ProgramHost("tz-bench-luatext");
}

PMString LuaTextName(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The data source "Text" and a group of its records; made once.
ITBProductGroupWrapper* LuaTextGroup()
{
    static ITBProductGroupWrapper* group = nullptr;
    if (group || !Host().Started()) return group;
    InterfacePtr<ITBProject> project(OpenTestProject(LuaTextName("Text")), IID_ITBPROJECT);
    auto* source = dynamic_cast<TBProject*>(project.get());
    if (!source) return nullptr;
    auto* definition = new TBFieldDefinition;
    definition->AddRef();
    definition->SetName(PMString("Name"));
    for (int i = 0; i < kLuaTextRecords; ++i) {
        auto* record = new TBRecord(LuaTextName(std::to_string(i)));
        auto* field = new TBField(PMString("Name"), LuaTextName("N" + std::to_string(i)));
        field->SetFieldDefinition(definition);
        record->AddField(field);
        source->AddRecord(record);
    }
    source->BuildIndex();
    Utils<ITBClassFactory> factory;
    group = factory->NewTopLevelGroupWrapper(source);
    group->AddRef();
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (int i = 0; i < kLuaTextRecords; ++i) group->Append(factory->NewProductWrapper(source, records->GetAt(i), 0));
    return group;
}

// A story of 10,000 paragraphs whose last `blocks` paragraphs each hold a block.
InterfacePtr<ITextModel> LuaTextStory(int blocks, int32& start)
{
    std::string text;
    for (int i = 0; i < kLuaTextParagraphs - blocks; ++i) text += "plain paragraph\r";
    start = static_cast<int32>(text.size());
    for (int i = 0; i < blocks; ++i)
        text += "[[ SELECTION.root():get(" + std::to_string(i % kLuaTextRecords + 1) +
                "):select() TEXT.insertfield('Name') ]]\r";
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str());
    if (builder.Build() == UIDRef::gNull) return InterfacePtr<ITextModel>();
    return InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
}

void BM_LuaTextBlocks(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    if (!LuaTextGroup()) return state.SkipWithError("the data source could not be made");
    for (auto _ : state) {
        state.PauseTiming();
        int32 start = 0;
        InterfacePtr<ITextModel> story = LuaTextStory(blocks, start);
        if (!story) return state.SkipWithError("the story could not be built");
        state.ResumeTiming();
        TBLUATextProcessor processor(LuaTextGroup(), story.get(), start, story->TotalLength() - 1 - start, 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) return state.SkipWithError(error.GetUTF8String().c_str());
        benchmark::DoNotOptimize(delta);
    }
    state.counters["per_block_us"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaTextBlocks)->Arg(250)->Arg(2500)->Unit(benchmark::kMillisecond);

// The same work without the processor: the chunk of each block run by lua_pcall and the field
// inserted straight into the story.
void BM_LuaTextBare(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    ITBProductGroupWrapper* group = LuaTextGroup();
    if (!group) return state.SkipWithError("the data source could not be made");
    Utils<ITBTagUtils> tags;
    for (auto _ : state) {
        state.PauseTiming();
        int32 start = 0;
        InterfacePtr<ITextModel> story = LuaTextStory(0, start);
        if (!story) return state.SkipWithError("the story could not be built");
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        lua_State* L = processor.New_lua_State(kFalse);
        state.ResumeTiming();
        int32 at = story->TotalLength() - 1;
        for (int i = 0; i < blocks; ++i) {
            if (luaL_loadstring(L, "local s = 1 + 1") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
                return state.SkipWithError("the chunk failed");
            ITBProductGroupWrapper* product = group->GetByIndex(static_cast<uint32>(i % kLuaTextRecords));
            ITBRecord* record = product->GetRecordForFieldByIndex(0);
            const int32 before = story->TotalLength();
            tags->InsertField(story.get(), RangeData(at, at), product->GetRootProject(), record,
                              product->GetFieldByName(PMString("Name")), nullptr);
            at += story->TotalLength() - before;
        }
        TBLUACommandProcessor::luaClose(L);
    }
    state.counters["per_block_us"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaTextBare)->Arg(250)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithProgramHost(argc, argv, [] {
        if (ITBProductGroupWrapper* group = LuaTextGroup()) group->Release();
    });
}
