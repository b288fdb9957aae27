// Custom-drawn rows of a script's dialog, added by one script before the dialog is shown:
// - DialogRows/N: N rows added through DIALOG's addwidget (ids generated and checked unique),
//   beside BareTables/N, lua_pcall of the same chunk building the same row tables without the
//   dialog: within 10x per row; per row flat (within 1.3x) from 1,000 to 10,000 rows;
// - DialogWidgetsReadBack/N: N check boxes added, then each read back by getwidget.

#include "BenchHost.h"
#include "TBLUACommandProcessor.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaDialogRowsBench {

std::string Chunk(bool dialog)
{
    const std::string add = dialog ? "d:addwidget(row)" : "rows[i] = row";
    return "local d = DIALOG.new{title = 'Rows'}\n"
           "d:addwidget{type = 'custom', id = 'list', left = 0, top = 0, width = 300, height = 400}\n"
           "local rows = {}\n"
           "local function draw(row) end\n"
           "for i = 1, ... do\n"
           "  local row = {type = 'customchild', parentid = 'list', height = 20, drawmethod = draw}\n"
           "  " +
           add +
           "\n"
           "end\n"
           "return d\n";
}

void Rows(benchmark::State& state, bool dialog)
{
    ProgramHost("tz-bench-dialogrows");
    const int64 rows = state.range(0);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    const std::string chunk = Chunk(dialog);
    if (!L || luaL_loadstring(L, chunk.c_str()) != LUA_OK) return state.SkipWithError("no chunk");
    const int compiled = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, compiled);
        lua_pushinteger(L, rows);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        state.PauseTiming();
        // The dialog and its rows go outside the measured time.
        lua_pop(L, 1);
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
    state.counters["ns/row"] = benchmark::Counter(
        static_cast<double>(rows) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    TBLUACommandProcessor::luaClose(L);
}

void BM_DialogRows(benchmark::State& state)
{
    Rows(state, true);
}
BENCHMARK(BM_DialogRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BareTables(benchmark::State& state)
{
    Rows(state, false);
}
BENCHMARK(BM_BareTables)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// N check boxes added to a dialog and each read back by getwidget: the time per widget is to
// stay within 1.5x from 250 to 8,000 widgets.
void BM_DialogWidgetsReadBack(benchmark::State& state)
{
    ProgramHost("tz-bench-dialogrows");
    const int64 widgets = state.range(0);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    const char* chunk = "local d = DIALOG.new{title = 'Boxes'}\n"
                        "for i = 1, ... do\n"
                        "  d:addwidget{type = 'checkbox', id = 'c' .. i, title = 'On', state = i % 2 == 0,\n"
                        "              left = 0, top = 20 * i, width = 90}\n"
                        "end\n"
                        "local on = 0\n"
                        "for i = 1, ... do if d:getwidget('c' .. i).state then on = on + 1 end end\n"
                        "return on\n";
    if (!L || luaL_loadstring(L, chunk) != LUA_OK) return state.SkipWithError("no chunk");
    const int compiled = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, compiled);
        lua_pushinteger(L, widgets);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        if (lua_tointeger(L, -1) != widgets / 2) return state.SkipWithError("states read back wrong");
        state.PauseTiming();
        lua_pop(L, 1);
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
    state.counters["us/widget"] = benchmark::Counter(
        static_cast<double>(widgets) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    TBLUACommandProcessor::luaClose(L);
}
BENCHMARK(BM_DialogWidgetsReadBack)->Arg(250)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace LuaDialogRowsBench
}  // namespace
