// Lua in story text. N blocks, each selecting its record and inserting a field, in a story of
// 10,000 paragraphs over 2,500 records, run by the text processor, beside a bare lua_pcall of
// the same chunk plus the same field insertion per block. Target: within 3x, and the time per
// block flat (1.3x) from 250 to 2,500 blocks. And a keep run repeated 1,000 times across
// frames against the same inserts where nothing moves: within 3x.

#include "BenchHost.h"

#include "ITBClassFactory.h"
#include "ITBFormattingRulesMgr.h"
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
#include "database/IDataBase.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaTextBench {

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

// A keep run (text, text, rule) 1,000 times: in 100 small threaded frames, where the runs that
// reach into the next frame move behind a column break, and in one frame that holds them all,
// where nothing moves.
void LuaTextKeeps(benchmark::State& state, bool threaded)
{
    if (!LuaTextGroup()) return state.SkipWithError("the data source could not be made");
    const char* code = "[[ for i = 1, 1000 do TEXT.insert('Heading ' .. i .. ' ') TEXT.insert('a line of text\\r') "
                       "TEXT.insertrule('Plain') end ]]";
    int64_t breaks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentBuilder builder;
        builder.Pages(threaded ? 10 : 1);
        if (threaded) {
            builder.TextFrame(0, PMRect(36, 36, 236, 236), code);
            for (int32 f = 1; f < 100; ++f)
                builder.ThreadedFrame(f / 10, PMRect(36 + (f % 10 / 5) * 250, 36 + (f % 5) * 140, 236 + (f % 10 / 5) * 250,
                                                     156 + (f % 5) * 140));
        } else {
            builder.TextFrame(0, PMRect(0, 0, 4000, 40000), code);
        }
        if (builder.Build() == UIDRef::gNull) return state.SkipWithError("the document could not be built");
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = story->GetUIDRef().GetDataBase();
        InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        if (!rules || rules->P_ProcessNewRuleCmd(WideString("Plain"), &rule) != kSuccess)
            return state.SkipWithError("no rule");
        state.ResumeTiming();
        TBLUATextProcessor processor(LuaTextGroup(), story.get(), 0, story->TotalLength() - 1, 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) return state.SkipWithError(error.GetUTF8String().c_str());
        state.PauseTiming();
        const std::u16string text = story->GetText(0, story->TotalLength() - 1).Units();
        breaks = static_cast<int64_t>(std::count(text.begin(), text.end(), u'\x1C'));
        state.ResumeTiming();
    }
    state.counters["column_breaks"] = static_cast<double>(breaks);
}

void BM_LuaTextKeepsAcrossFrames(benchmark::State& state)
{
    LuaTextKeeps(state, true);
}
BENCHMARK(BM_LuaTextKeepsAcrossFrames)->Unit(benchmark::kMillisecond);

void BM_LuaTextKeepsInOneFrame(benchmark::State& state)
{
    LuaTextKeeps(state, false);
}
BENCHMARK(BM_LuaTextKeepsInOneFrame)->Unit(benchmark::kMillisecond);

const ProgramHostRelease kKept{"tz-bench-luatext", [] {
    if (ITBProductGroupWrapper* group = LuaTextGroup()) group->Release();
}};

}  // namespace LuaTextBench
}  // namespace
