// Lua and the host's objects, and Lua data providers:
// - DOMReadsFromLua: 100,000 reads of a page item's label from a Lua loop through the
//   scripting object model, beside DOMReadsFromCpp, the same property requests made from C++
//   to the same provider in the same run: within 3x.
// - Synchronize/N: a provider script's Synchronize returning N records (a RECORDSET made of
//   N rows) through the Lua processor into a data source's lists, beside BareTable/N, a bare
//   lua_pcall of the same script building the same rows table: within 5x at 100,000, and
//   the time per record flat (within 1.3x) from 10,000 to 100,000.
// - StyleCharacters/N: every other character of a frame's story of N characters given a point
//   size from a Lua loop, `frame:characters(i):pointSize(s)`, as a script that styles text
//   does: the time per call flat from 1,000 to 8,000.

#include "BenchHost.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLUAProcessor.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBLUACommandProcessor.h"
#include "TBTestProjects.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaDOMBench {

constexpr int32 kReads = 100'000;
constexpr ScriptID kLabelProperty = 0x706C626C;  // 'plbl'

void PerUnit(benchmark::State& state, int64 units, const char* name)
{
    state.counters[name] =
        benchmark::Counter(units / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A document whose one frame has a label, made once.
UIDRef LabelledFrame()
{
    static UIDRef frame = [] {
        ProgramHost("tz-bench-luadom");
        DocumentBuilder builder;
        builder.Name("DOM").TextFrame(0, PMRect(36, 36, 136, 86), "text").Build();
        InterfacePtr<IScriptLabel> label(builder.GetFrame(0), IID_ISCRIPTLABEL);
        if (label) label->SetTag(PMString("label"), PMString("the label"));
        return builder.GetFrame(0);
    }();
    return frame;
}

void BM_DOMReadsFromLua(benchmark::State& state)
{
    if (LabelledFrame() == UIDRef::gNull) return state.SkipWithError("no document");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    const std::string loop = "local f = getdom():documents(1):pageItems(1) local v for i = 1, " +
                             std::to_string(kReads) + " do v = f:label() end return v";
    for (auto _ : state) {
        if (luaL_dostring(L, loop.c_str()) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tostring(L, -1));
        lua_settop(L, 0);
    }
    TBLUACommandProcessor::luaClose(L);
    PerUnit(state, kReads, "ns/read");
}
BENCHMARK(BM_DOMReadsFromLua)->Unit(benchmark::kMillisecond);

void BM_DOMReadsFromCpp(benchmark::State& state)
{
    const UIDRef frame = LabelledFrame();
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
    Utils<IScriptDOMUtils> utils;
    ScriptInfoManager* info = utils ? utils->GetScriptInfoManager(ScriptInfo::EngineContext(manager.get(), 0, PMString()))
                                    : nullptr;
    const ScriptInfo::ObjectScriptElement* type = info ? info->FindObject(kTextFrameObjectScriptElement) : nullptr;
    std::shared_ptr<ScriptDOMProvider> provider;
    ScriptInfo::ScriptElementID element = 0;
    for (const auto& packet : type ? type->Properties(1) : decltype(type->Properties(1)){})
        if (packet.fElement->GetScriptID() == kLabelProperty) {
            provider = packet.QueryScriptProvider();
            element = packet.fElement->GetElementID();
        }
    if (!provider) return state.SkipWithError("no label property");
    ScriptObjects scripts;
    scripts.emplace_back(frame, IID_ISCRIPT);
    for (auto _ : state) {
        for (int32 i = 0; i < kReads; ++i) {
            ScriptRequestBracket bracket(utils.get());
            ScriptDOMRequest request;
            request.SetPropertyGet(element);
            provider->AccessPropertyOnObjects(kLabelProperty, request, scripts);
            if (request.GetNumReturnData(scripts) != 1) return state.SkipWithError("no answer");
            benchmark::DoNotOptimize(request.GetNthReturnData(scripts, 0));
        }
    }
    PerUnit(state, kReads, "ns/read");
}
BENCHMARK(BM_DOMReadsFromCpp)->Unit(benchmark::kMillisecond);

// Rows of three texts, as a provider script builds them.
std::string RowsScript(int64 count)
{
    return "function Rows() local rows = {} for i = 1, " + std::to_string(count) +
           " do rows[i] = {'K' .. i, 'Name ' .. i, tostring(i % 100)} end return rows end\n"
           "function Synchronize(options, ds)\n"
           "  return RECORDSET.new({{name = 'Code', key = 'true'}, {name = 'Name'}, {name = 'Price'}}, Rows())\n"
           "end\n";
}

InterfacePtr<ITBProject> BenchProject()
{
    BenchHost& host = ProgramHost("tz-bench-luadom");
    static const bool opened = [&host] {
        const std::filesystem::path workspace = host.Sandbox() / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (!preferences) return false;
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        return OpenTestProject(PMString("Bench")) != UIDRef::gNull;
    }();
    return opened ? InterfacePtr<ITBProject>(QueryTestProject(PMString("Bench"))) : InterfacePtr<ITBProject>();
}

void BM_Synchronize(benchmark::State& state)
{
    InterfacePtr<ITBProject> project = BenchProject();
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBLUAProcessor* processor = Utils<ITBClassFactory>()->NewLUAProcessor();
    if (!records || !definitions || !processor) return state.SkipWithError("no data source");
    processor->AddRef();
    PMString error;
    if (!processor->LoadScript(RowsScript(state.range(0)), error)) return state.SkipWithError("no script");
    ITBLUAProcessor::Options options;
    for (auto _ : state) {
        if (processor->CallSynchronizeWithDataSource(options, project.get(), records, definitions, error) != 0)
            return state.SkipWithError(error.GetUTF8String().c_str());
        if (records->Length() != state.range(0)) return state.SkipWithError("records missing");
    }
    processor->Release();
    PerUnit(state, state.range(0), "ns/record");
}
BENCHMARK(BM_Synchronize)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_BareTable(benchmark::State& state)
{
    ProgramHost("tz-bench-luadom");
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, RowsScript(state.range(0)).c_str()) != LUA_OK) return state.SkipWithError("no script");
    for (auto _ : state) {
        lua_getglobal(L, "Rows");
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_close(L);
    PerUnit(state, state.range(0), "ns/record");
}
BENCHMARK(BM_BareTable)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A document of its own whose one frame holds a story of `length` characters.
void StoryOfLength(int64 length)
{
    ProgramHost("tz-bench-luadom");
    DocumentBuilder builder;
    builder.Name(PMString(("Characters " + std::to_string(length)).c_str()))
        .TextFrame(0, PMRect(36, 36, 536, 736), std::string(static_cast<size_t>(length), 'x').c_str())
        .Build();
}

void BM_StyleCharacters(benchmark::State& state)
{
    const int64 length = state.range(0);
    StoryOfLength(length);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    const std::string name = "Characters " + std::to_string(length);
    const std::string loop = "local f = getdom():documents('" + name + "'):textFrames(1) local size = 9 for i = 1, " +
                             std::to_string(length) + ", 2 do f:characters(i):pointSize(size) end " +
                             "return f:characters(-1):pointSize()";
    for (auto _ : state) {
        if (luaL_dostring(L, loop.c_str()) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_settop(L, 0);
    }
    TBLUACommandProcessor::luaClose(L);
    PerUnit(state, length / 2, "ns/call");
}
BENCHMARK(BM_StyleCharacters)->Arg(1'000)->Arg(8'000)->Unit(benchmark::kMillisecond);

}  // namespace LuaDOMBench
}  // namespace
