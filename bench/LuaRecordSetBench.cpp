// Record sets of scripts at scale, in one state and run: filter, sort and tableof over a data
// source's set of 10,000 and 100,000 records, each beside the same work over a plain Lua table
// of the same texts (a loop, table.sort, a table of rows). Targets: within 3x the plain table,
// and time per record flat (1.5x) from 10,000 to 100,000.

#include "BenchHost.h"

#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBLUACommandProcessor.h"
#include "TBRecordTableBuilder.h"
#include "project/TBTestProjects.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <map>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaRecordSetBench {

BenchHost& Host()
{
    return ProgramHost("tz-bench-luarecordset");
}

PMString BenchText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

std::string NameOf(int64_t row)
{
    return (row % 3 ? "lamp " : "Desk ") + std::to_string((row * 104729) % 1000003);
}

// The data source "Set<rows>": SKU, Name, Category, made once per size.
bool MakeSource(int64_t rows)
{
    static std::map<int64_t, bool> made;
    if (made[rows]) return true;
    InterfacePtr<ITBProject> project(OpenTestProject(BenchText("Set" + std::to_string(rows))), IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) return false;
    TBRecordTableBuilder builder({BenchText("SKU"), BenchText("Name"), BenchText("Category")}, {BenchText("SKU")});
    for (int64_t r = 0; r < rows; ++r)
        builder.AddRow({BenchText("TB-" + std::to_string(r)), BenchText(NameOf(r)),
                        BenchText(r % 2 ? "Living" : "Kitchen")});
    PMString error;
    if (!builder.Deliver(records.get(), definitions.get(), error)) return false;
    project->BuildIndex();
    return made[rows] = true;
}

// A state with `rs` the data source's bound set and `p` the same texts as a plain table of
// rows; nil when either could not be made.
lua_State* Prepare(benchmark::State& state, TBLUACommandProcessor& processor)
{
    if (!Host().Started() || !MakeSource(state.range(0))) {
        state.SkipWithError("no host or data source");
        return nullptr;
    }
    lua_State* L = processor.New_lua_State(kFalse);
    const std::string setup = "rs = DATASOURCE.get('Set" + std::to_string(state.range(0)) + "'):getrecordset() " +
                              "p = {} for i = 1, rs:size() do local r = rs:getrecord(i) " +
                              "p[i] = {r:key(), r:field('Name'):content(), r:field('Category'):content()} end";
    if (!L || luaL_dostring(L, setup.c_str()) != LUA_OK) {
        state.SkipWithError(L ? lua_tostring(L, -1) : "no state");
        if (L) TBLUACommandProcessor::luaClose(L);
        return nullptr;
    }
    return L;
}

void PerRecord(benchmark::State& state)
{
    state.counters["ns/record"] = benchmark::Counter(static_cast<double>(state.range(0)) / 1e9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Runs `chunk` per iteration, `reset` (untimed) before each.
void Run(benchmark::State& state, const char* chunk, const char* reset = nullptr)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = Prepare(state, processor);
    if (!L) return;
    if (luaL_loadstring(L, chunk) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    for (auto _ : state) {
        if (reset) {
            state.PauseTiming();
            if (luaL_dostring(L, reset) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
            state.ResumeTiming();
        }
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    TBLUACommandProcessor::luaClose(L);
    PerRecord(state);
}

void BM_RecordSetFilter(benchmark::State& state)
{
    Run(state, "return rs:filter('Category', 'Living'):size()");
}
BENCHMARK(BM_RecordSetFilter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainFilter(benchmark::State& state)
{
    Run(state, "local out = {} for i = 1, #p do if p[i][3] == 'Living' then out[#out + 1] = p[i] end end return #out");
}
BENCHMARK(BM_PlainFilter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each sort starts from the data source's own order.
void BM_RecordSetSort(benchmark::State& state)
{
    Run(state, "s:sort('Name') return s:size()",
        ("s = DATASOURCE.get('Set" + std::to_string(state.range(0)) + "'):getrecordset() collectgarbage()").c_str());
}
BENCHMARK(BM_RecordSetSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainSort(benchmark::State& state)
{
    Run(state, "table.sort(q, function(a, b) return a[2]:lower() < b[2]:lower() end) return #q",
        "q = {} for i = 1, #p do q[i] = p[i] end collectgarbage()");
}
BENCHMARK(BM_PlainSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecordSetTableOf(benchmark::State& state)
{
    Run(state, "return rs:tableof('SKU', 'Name', 'Category'):rowcount()", "collectgarbage()");
}
BENCHMARK(BM_RecordSetTableOf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainTableOf(benchmark::State& state)
{
    Run(state, "local t = {} for i = 1, #p do local r = p[i] t[i] = {r[1], r[2], r[3]} end return #t",
        "collectgarbage()");
}
BENCHMARK(BM_PlainTableOf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace LuaRecordSetBench
}  // namespace
