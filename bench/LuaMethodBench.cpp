// Calls into Lua that other parts repeat:
// - NamedMethod: 100,000 calls through the utility service's RunLUAMethod of a global
//   function by name with three arguments, beside BarePcall, lua_getglobal, three pushes and
//   lua_pcall of the same function in the same state: within 3x per call.
// - CachedModule: 10,000 tbrequire of one module kept by a project's module cache, beside
//   LoadedBytecode, luaL_loadbuffer of the module's bytecode and lua_pcall: within 1.5x; the
//   module file is read once ("file reads" counts the reads the bodies saw).

#include "BenchHost.h"
#include "ITBLuaCache.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBTestProjects.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaMethodBench {

constexpr int32 kCalls = 100'000;
constexpr int32 kLoads = 10'000;

const char* const kFunction = "function join(a, b, c) return a + b + c end";

void PerCall(benchmark::State& state, int32 calls)
{
    state.counters["ns/call"] =
        benchmark::Counter(calls / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NamedMethod(benchmark::State& state)
{
    ProgramHost("tz-bench-luamethod");
    Utils<ITBUtils> utils;
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!utils || !L || luaL_dostring(L, kFunction) != LUA_OK) return state.SkipWithError("no state");
    PMString name("join");
    PMString error;
    // A caller calling per record keeps its arguments' names and sets their values.
    ITBUtils::Variables arguments;
    arguments.push_back(TBLUARunValues::Variable(PMString("a"), int32(0)));
    arguments.push_back(TBLUARunValues::Variable(PMString("b"), PMReal(2.0)));
    arguments.push_back(TBLUARunValues::Variable(PMString("c"), int32(3)));
    ITBUtils::Variables variables;
    for (auto _ : state) {
        for (int32 i = 0; i < kCalls; ++i) {
            variables = arguments;
            variables[0].fInteger = i;
            if (!utils->RunLUAMethod(L, name, 0, variables, error, nullptr, 0))
                return state.SkipWithError(error.GetUTF8String().c_str());
        }
        benchmark::DoNotOptimize(variables);
    }
    TBLUACommandProcessor::luaClose(L);
    PerCall(state, kCalls);
}
BENCHMARK(BM_NamedMethod)->Unit(benchmark::kMillisecond);

void BM_BarePcall(benchmark::State& state)
{
    ProgramHost("tz-bench-luamethod");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || luaL_dostring(L, kFunction) != LUA_OK) return state.SkipWithError("no state");
    for (auto _ : state) {
        for (int32 i = 0; i < kCalls; ++i) {
            lua_getglobal(L, "join");
            lua_pushinteger(L, i);
            lua_pushnumber(L, 2.0);
            lua_pushinteger(L, 3);
            if (lua_pcall(L, 3, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
            benchmark::DoNotOptimize(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    TBLUACommandProcessor::luaClose(L);
    PerCall(state, kCalls);
}
BENCHMARK(BM_BarePcall)->Unit(benchmark::kMillisecond);

const char* const kModule = "loads = (loads or 0) + 1";

// The project "Bench" with the module "mod" in its Scripts folder.
InterfacePtr<ITBProject> ModuleProject(std::filesystem::path& module)
{
    BenchHost& host = ProgramHost("tz-bench-luamethod");
    const std::filesystem::path workspace = host.Sandbox() / "Workspace Folder";
    std::filesystem::create_directories(workspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return InterfacePtr<ITBProject>();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    if (OpenTestProject(PMString("Bench")) == UIDRef::gNull) return InterfacePtr<ITBProject>();
    InterfacePtr<ITBProject> project(QueryTestProject(PMString("Bench")));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!project || !manager) return InterfacePtr<ITBProject>();
    PMString path;
    IDFile folder;
    manager->GetPathToFolder(PMString("Bench"), ITBProjectManager::eScriptsFolder, &path, &folder);
    const std::filesystem::path scripts = folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
    std::filesystem::create_directories(scripts);
    module = scripts / "mod.lua";
    std::ofstream(module) << kModule;
    return project;
}

void BM_CachedModule(benchmark::State& state)
{
    std::filesystem::path module;
    InterfacePtr<ITBProject> project = ModuleProject(module);
    InterfacePtr<ITBLuaCache> cache(project, IID_ITBLUACACHE);
    if (!cache) return state.SkipWithError("no module cache");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetProject(project.get());
    lua_State* L = processor.New_lua_State(kFalse);
    cache->Flush();
    cache->SetProject(project.get());
    PMString error;
    int64 expected = 0;
    for (auto _ : state) {
        for (int32 i = 0; i < kLoads; ++i) {
            if (!cache->PerformTBRequire(L, "mod", kTrue, error))
                return state.SkipWithError(error.GetUTF8String().c_str());
            // A file read after the first would give another body.
            if (expected++ == 0) std::ofstream(module) << "loads = -1";
        }
    }
    lua_getglobal(L, "loads");
    state.counters["file reads"] = lua_tointeger(L, -1) == expected ? 1 : 2;
    TBLUACommandProcessor::luaClose(L);
    std::ofstream(module) << kModule;
    PerCall(state, kLoads);
}
BENCHMARK(BM_CachedModule)->Unit(benchmark::kMillisecond);

int DumpPiece(lua_State*, const void* bytes, size_t count, void* buffer)
{
    static_cast<std::string*>(buffer)->append(static_cast<const char*>(bytes), count);
    return 0;
}

void BM_LoadedBytecode(benchmark::State& state)
{
    ProgramHost("tz-bench-luamethod");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    std::string bytecode;
    if (!L || luaL_loadstring(L, kModule) != LUA_OK || lua_dump(L, DumpPiece, &bytecode, 0) != 0)
        return state.SkipWithError("no bytecode");
    lua_pop(L, 1);
    for (auto _ : state) {
        for (int32 i = 0; i < kLoads; ++i) {
            if (luaL_loadbuffer(L, bytecode.data(), bytecode.size(), "=mod.lua") != LUA_OK ||
                lua_pcall(L, 0, 0, 0) != LUA_OK)
                return state.SkipWithError(lua_tostring(L, -1));
        }
    }
    TBLUACommandProcessor::luaClose(L);
    PerCall(state, kLoads);
}
BENCHMARK(BM_LoadedBytecode)->Unit(benchmark::kMillisecond);

}  // namespace LuaMethodBench
}  // namespace
