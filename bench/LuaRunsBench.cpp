// Lua over a data source and Lua run many times:
// - RecordSetSum: a chunk that sums the Price of every record through
//   ds:getrecordset():getrecord(i):field("Price"):content(), run once through the command
//   processor over 10,000 and 100,000 records, beside PlainTableSum, the same loop over a
//   plain Lua table of the price texts by a bare lua_pcall. Per record at most 25 times the
//   plain loop, flat (1.3x) from 10,000 to 100,000; "memory after/before" is the Lua heap
//   after two collectgarbage() over the heap before the loop, "settled/before" the same after
//   ten (within 1.1).
// - FieldProgram: 100,000 runs of a field program with an execution context (one state, its
//   threads, the chunk compiled once), beside CompiledFunction, lua_pcall of the same chunk
//   compiled once in a prepared state: within 3x. FieldProgram/confined:1 is the same runs
//   confined, as the scripts of a data source's field settings run (instruction count hook
//   and memory cap).
// - LuaCustomFieldPass and LuaPreprocessPass: the per-record cost of a formatted-content
//   pass over 10,000 records with a Lua custom field (one context for the pass) and with a
//   field whose Lua preprocessing runs for each record (a state of its own each): the field
//   settings' scripts run confined, and the figure is read beside the same pass unconfined.

#include "BenchHost.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAExecutionContext.h"
#include "TBProject.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaRunsBench {

// Objects with finalizers are freed by the second collection after they became garbage; the
// string table that interned the contents shrinks by half per collection after that.
const char* const kRecordSetSum = R"(
    collectgarbage() collectgarbage()
    local before = collectgarbage('count')
    local rs = ds:getrecordset()
    local sum = 0
    for i = 1, rs:size() do sum = sum + tonumber(rs:getrecord(i):field("Price"):content()) end
    rs = nil
    collectgarbage() collectgarbage()
    local after = collectgarbage('count')
    for k = 1, 8 do collectgarbage() end
    return string.format('%.2f %.4f %.4f %.0fKB', sum, after / before, collectgarbage('count') / before, before))";

const char* const kPlainTableSum = R"(
    local sum = 0
    for i = 1, #prices do sum = sum + tonumber(prices[i]) end
    return sum)";

const char* const kFieldProgram = "return string.format('%.2f', price * 1.19)";

std::string PriceOf(int32 i)
{
    return std::to_string(i % 1000) + "." + std::to_string(10 + i % 90);
}

InterfacePtr<ITBProject> MakeProject(int32 count)
{
    ProgramHost("tz-bench-lua");
    InterfacePtr<ITBProject> project(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
    auto* impl = dynamic_cast<TBProject*>(project.get());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!impl || !records || !definitions || !factory) return InterfacePtr<ITBProject>();
    for (const char* name : {"SKU", "Name", "Price"}) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definition->SetKeyField(name == std::string("SKU") ? kTrue : kFalse);
        definitions->Append(definition.get());
    }
    records->Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
        const std::string values[] = {"TB-" + std::to_string(i), "Article " + std::to_string(i), PriceOf(i)};
        for (int32 f = 0; f < 3; ++f) {
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            field->SetContent_Raw(PMString(values[f].c_str()));
            field->SetFormattedContentAsOK(PMString(values[f].c_str()));
            record->AddField(field);
        }
        records->Append(record.get());
    }
    impl->BuildUniqueIdentifiers(records);
    impl->BuildIndex();
    return project;
}

void PerRecord(benchmark::State& state)
{
    state.counters["ns/record"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RecordSetSum(benchmark::State& state)
{
    InterfacePtr<ITBProject> project = MakeProject(static_cast<int32>(state.range(0)));
    if (!project) return state.SkipWithError("no project");
    std::string result;
    for (auto _ : state) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(project.get());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        variables.push_back(TBLUACommandProcessor::Variable(PMString("ds"), project.get()));
        PMString out;
        if (!processor.RunCommand(PMString(kRecordSetSum), variables, &out))
            return state.SkipWithError(out.GetUTF8String().c_str());
        result = out.GetUTF8String();
    }
    // The sum, then the heap after two collections and after ten, each over the heap before.
    const size_t first = result.find(' ');
    const size_t second = result.find(' ', first + 1);
    state.counters["memory after/before"] = std::atof(result.substr(first + 1).c_str());
    state.counters["settled/before"] = std::atof(result.substr(second + 1).c_str());
    PerRecord(state);
}
BENCHMARK(BM_RecordSetSum)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PlainTableSum(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_createtable(L, static_cast<int>(state.range(0)), 0);
    for (int32 i = 0; i < state.range(0); ++i) {
        lua_pushstring(L, PriceOf(i).c_str());
        lua_rawseti(L, -2, i + 1);
    }
    lua_setglobal(L, "prices");
    if (luaL_loadstring(L, kPlainTableSum) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    lua_close(L);
    PerRecord(state);
}
BENCHMARK(BM_PlainTableSum)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void UseThreads()
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (store) store->SetKeyValue(PMString("UseThreads"), PMString("true"), PMString("Tabrova"), kFalse);
    TBLUACommandProcessor::ForgetSettings();
}

constexpr int32 kRuns = 100'000;

void BM_FieldProgram(benchmark::State& state)
{
    ProgramHost("tz-bench-lua");
    UseThreads();
    const PMString program(kFieldProgram);
    for (auto _ : state) {
        TBLUAExecutionContext context(nullptr, 1);
        PMString out;
        for (int32 i = 0; i < kRuns; ++i) {
            TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
            if (state.range(0) != 0) processor.SetConfined(kTrue);
            processor.SetExecutionContext(&context);
            K2Vector<TBLUACommandProcessor::Variable> variables;
            variables.push_back(TBLUACommandProcessor::Variable(PMString("price"), PMReal(i % 1000)));
            if (!processor.RunCommand(program, variables, &out))
                return state.SkipWithError(out.GetUTF8String().c_str());
        }
        if (context.GetCompileCount() != 1) return state.SkipWithError("compiled more than once");
        benchmark::DoNotOptimize(out);
    }
    state.counters["us/run"] =
        benchmark::Counter(kRuns / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FieldProgram)->ArgName("confined")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CompiledFunction(benchmark::State& state)
{
    ProgramHost("tz-bench-lua");
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* L = processor.New_lua_State(kFalse);
    if (!L) return state.SkipWithError("no state");
    if (luaL_loadstring(L, kFieldProgram) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        for (int32 i = 0; i < kRuns; ++i) {
            lua_pushnumber(L, i % 1000);
            lua_setglobal(L, "price");
            lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
            if (lua_pcall(L, 0, 1, 0) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
            benchmark::DoNotOptimize(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    TBLUACommandProcessor::luaClose(L);
    state.counters["us/run"] =
        benchmark::Counter(kRuns / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompiledFunction)->Unit(benchmark::kMillisecond);

constexpr int32 kPassRecords = 10'000;

void BM_LuaCustomFieldPass(benchmark::State& state)
{
    InterfacePtr<ITBProject> project = MakeProject(kPassRecords);
    if (!project) return state.SkipWithError("no project");
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    TBRefCountedPtr<ITBFieldDefinition> gross(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    gross->Clone(definitions->GetByName(PMString("Price")));
    gross->SetName(PMString("Gross"));
    gross->SetIsCustomField(kTrue);
    gross->SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
    gross->SetCustomFieldContent(
        PMString("return string.format('%.2f', tonumber(FIELD.get('Price'):content()) * 1.19)"));
    if (project->AddCustomField(gross.get()) != 0) return state.SkipWithError("the custom field was not added");
    for (auto _ : state) project->CreateFormattedContentForCustomFields(0, 1, 0, 0);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    ITBField* last = records->GetAt(kPassRecords - 1)->GetFieldByName(PMString("Gross"));
    if (!last || last->IsErroneous() || last->GetFormattedContent().IsEmpty())
        return state.SkipWithError("the custom field was not computed");
    state.counters["us/record"] = benchmark::Counter(
        kPassRecords / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaCustomFieldPass)->Unit(benchmark::kMillisecond);

void BM_LuaPreprocessPass(benchmark::State& state)
{
    InterfacePtr<ITBProject> project = MakeProject(kPassRecords);
    if (!project) return state.SkipWithError("no project");
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* price = definitions->GetByName(PMString("Price"));
    price->SetPreprocessMethod(ITBFieldDefinition::kPreprocessLua);
    price->SetPreprocess(PMString("return string.format('%.2f', tonumber(content) * 1.19)"));
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (auto _ : state) {
        for (ITBRecord* record : *records) {
            ITBField* field = record->GetFieldByName(PMString("Price"));
            field->CreateFormattedContent(record);
            benchmark::DoNotOptimize(field->GetFormattedContent());
        }
    }
    ITBField* last = records->GetAt(kPassRecords - 1)->GetFieldByName(PMString("Price"));
    if (!last || last->GetFormattedContent().IsEmpty()) return state.SkipWithError("the field was not preprocessed");
    state.counters["us/record"] = benchmark::Counter(
        kPassRecords / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaPreprocessPass)->Unit(benchmark::kMillisecond);

}  // namespace LuaRunsBench
}  // namespace
