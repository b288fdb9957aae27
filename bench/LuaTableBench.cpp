// Script tables at scale, one state and one compiled chunk per run:
// - CellSum: a chunk summing t:cell(r, 3):getcontent() over a table of 10,000 and 100,000
//   rows of 5 columns, beside PlainSum, the same sum over a plain Lua table of the same
//   texts, bare lua_pcall: at most 20x per row, and flat (1.3x) from 10,000 to 100,000.
// - SortRows: t:sortrows by a numeric and by a text key over 100,000 rows, beside
//   StableSort, std::stable_sort of the same texts with the same comparisons: within 3x.
// - ExportXML: t:exportxml of 10,000 and 100,000 rows: time per row within 1.3x.
// - EveryCellRead, EveryCellWrite: the ordinary loop over every cell, the column count asked
//   for each row (for c = 1, t:colcount()), and SetRowStyle, t:setrowstyle on every row, from
//   250 to 10,000 rows: time per cell (per row) flat within 1.5x.

#include "BenchHost.h"

#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "TBLUACommandProcessor.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaTableBench {

BenchHost& Host()
{
    return ProgramHost("tz-bench-luatable");
}

std::string PriceOf(int64_t row)
{
    return std::to_string((row * 7919) % 100000) + "." + std::to_string(row % 100);
}

std::string NameOf(int64_t row)
{
    return (row % 3 ? "lamp " : "Desk ") + std::to_string((row * 104729) % 1000003);
}

// The global `t`: rows of (SKU, name, price, category, code) in the run's state.
ITBHTMLTable* PushProducts(lua_State* L, int64_t rows)
{
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(L, nullptr, nullptr);
    if (!table) return nullptr;
    for (int64_t r = 0; r < rows; ++r) {
        const int32 row = static_cast<int32>(r);
        table->GetCell(0, row).fText = PMString("TB-" + std::to_string(r), PMString::kDontTranslateDuringCall);
        table->GetCell(1, row).fText = PMString(NameOf(r), PMString::kDontTranslateDuringCall);
        table->GetCell(2, row).fText = PMString(PriceOf(r), PMString::kDontTranslateDuringCall);
        table->GetCell(3, row).fText = PMString(r % 2 ? "Living" : "Kitchen", PMString::kDontTranslateDuringCall);
        table->GetCell(4, row).fText = PMString(std::to_string(r * 13), PMString::kDontTranslateDuringCall);
    }
    lua_setglobal(L, "t");
    return table;
}

void PerRow(benchmark::State& state, int64_t rows)
{
    state.counters["ns/row"] = benchmark::Counter(
        static_cast<double>(rows) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs the chunk once per iteration; false with the state's error skipped into `state`.
void RunChunk(benchmark::State& state, lua_State* L, const char* chunk)
{
    if (luaL_loadstring(L, chunk) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}

void BM_CellSum(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !PushProducts(L, state.range(0))) return state.SkipWithError("no state");
    RunChunk(state, L,
             "local t, s = t, 0 for r = 1, t:rowcount() do s = s + tonumber(t:cell(r, 3):getcontent()) end return s");
    TBLUACommandProcessor::luaClose(L);
    PerRow(state, state.range(0));
}
BENCHMARK(BM_CellSum)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainSum(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !PushProducts(L, state.range(0)) || luaL_dostring(L, "p = t:totable()") != LUA_OK)
        return state.SkipWithError("no state");
    RunChunk(state, L, "local p, s = p, 0 for r = 1, #p do s = s + tonumber(p[r][3]) end return s");
    TBLUACommandProcessor::luaClose(L);
    PerRow(state, state.range(0));
}
BENCHMARK(BM_PlainSum)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int64_t kSortRows = 100'000;

// Sorts a fresh copy of the products per iteration; the copy is not timed.
void SortByScript(benchmark::State& state, const char* sort)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !PushProducts(L, kSortRows)) return state.SkipWithError("no state");
    if (luaL_loadstring(L, sort) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    for (auto _ : state) {
        state.PauseTiming();
        // The last copy goes here, not while the next sort is timed.
        if (luaL_dostring(L, "u = nil collectgarbage() u = TABLE.new(t)") != LUA_OK)
            return state.SkipWithError(lua_tostring(L, -1));
        state.ResumeTiming();
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    }
    TBLUACommandProcessor::luaClose(L);
    PerRow(state, kSortRows);
}

void BM_SortRowsNumeric(benchmark::State& state)
{
    SortByScript(state, "u:sortrows({column = 3, type = 'numeric'})");
}
BENCHMARK(BM_SortRowsNumeric)->Unit(benchmark::kMillisecond);

void BM_SortRowsText(benchmark::State& state)
{
    SortByScript(state, "u:sortrows(2)");
}
BENCHMARK(BM_SortRowsText)->Unit(benchmark::kMillisecond);

// The same texts, the numeric key read once per cell as the table does, the text key
// compared without regard to case per comparison.
void BM_StableSortNumeric(benchmark::State& state)
{
    std::vector<PMString> texts;
    for (int64_t r = 0; r < kSortRows; ++r) texts.emplace_back(PriceOf(r), PMString::kDontTranslateDuringCall);
    for (auto _ : state) {
        std::vector<double> keys;
        keys.reserve(texts.size());
        for (const PMString& text : texts) keys.push_back(text.GetAsDouble());
        std::vector<size_t> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(order.data());
    }
    PerRow(state, kSortRows);
}
BENCHMARK(BM_StableSortNumeric)->Unit(benchmark::kMillisecond);

void BM_StableSortText(benchmark::State& state)
{
    std::vector<PMString> texts;
    for (int64_t r = 0; r < kSortRows; ++r) texts.emplace_back(NameOf(r), PMString::kDontTranslateDuringCall);
    for (auto _ : state) {
        std::vector<size_t> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return texts[a].Compare(kFalse, texts[b]) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
    PerRow(state, kSortRows);
}
BENCHMARK(BM_StableSortText)->Unit(benchmark::kMillisecond);

void BM_ExportXML(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const std::filesystem::path home = Host().Sandbox() / "workspace";
    std::filesystem::create_directories(home);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(home)));
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    ITBHTMLTable* table = L ? PushProducts(L, state.range(0)) : nullptr;
    if (!table) return state.SkipWithError("no state");
    table->InsertRows(-1, 1);
    for (int32 c = 0; c < 5; ++c) {
        table->GetCell(c, 0).fText = PMString("Column " + std::to_string(c), PMString::kDontTranslateDuringCall);
        table->GetCell(c, 0).fHeader = kTrue;
    }
    RunChunk(state, L, "t:exportxml('Prices') return 0");
    TBLUACommandProcessor::luaClose(L);
    PerRow(state, state.range(0));
}
BENCHMARK(BM_ExportXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PerCell(benchmark::State& state, int64_t cells)
{
    state.counters["ns/cell"] = benchmark::Counter(
        static_cast<double>(cells) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EveryCell(benchmark::State& state, const char* chunk)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !PushProducts(L, state.range(0))) return state.SkipWithError("no state");
    RunChunk(state, L, chunk);
    TBLUACommandProcessor::luaClose(L);
    PerCell(state, state.range(0) * 5);
}

void BM_EveryCellRead(benchmark::State& state)
{
    EveryCell(state,
              "local t, n = t, 0 for r = 1, t:rowcount() do for c = 1, t:colcount() do "
              "n = n + #t:cell(r, c):getcontent() end end return n");
}
BENCHMARK(BM_EveryCellRead)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EveryCellWrite(benchmark::State& state)
{
    EveryCell(state,
              "local t = t for r = 1, t:rowcount() do for c = 1, t:colcount() do "
              "t:cell(r, c):setcontent(r + c) end end return 0");
}
BENCHMARK(BM_EveryCellWrite)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SetRowStyle(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L || !PushProducts(L, state.range(0))) return state.SkipWithError("no state");
    RunChunk(state, L, "local t = t for r = 1, t:rowcount() do t:setrowstyle(r, 'Body') end return 0");
    TBLUACommandProcessor::luaClose(L);
    PerRow(state, state.range(0));
}
BENCHMARK(BM_SetRowStyle)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace LuaTableBench
}  // namespace
