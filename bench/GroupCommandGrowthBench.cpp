// How the command language's group and list commands grow: a group command whose parameters
// hold a command, the cross reference inside the record's group, the distinct values of one
// group of all records, the listed order and the ranges of a long list, and word wrapping of
// a long text. Each over three sizes a decade apart; the "per item" time has to stay flat. A
// run that only reads a field shows what a record costs without any of them. The records hold
// a field object each; the "stored" cases read records kept in a value store, as a data
// source's file gives them.

#include "../tests/model/project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace GroupCommandGrowthBench {

// A data source of `count` records in groups of ten by Category, each with a distinct Name
// and Code, made once per size for the whole program; with `stored` its records are rows of
// one value store.
ITBProject* Source(int32 count, bool stored = false)
{
    static std::map<std::pair<int32, bool>, InterfacePtr<ITBProject>> sources;
    InterfacePtr<ITBProject>& source = sources[{count, stored}];
    if (source) return source.get();
    if (!ProgramHost("tz-bench-groupgrowth").Started()) return nullptr;
    const std::string name = (stored ? "StoredGrowth" : "Growth") + std::to_string(count);
    source = InterfacePtr<ITBProject>(OpenTestProject(PMString(name.c_str())), IID_ITBPROJECT);
    if (!source) return nullptr;
    InterfacePtr<ITBFieldDefinitionList> definitions(source, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(source, IID_ITBRECORDLIST);
    const std::vector<std::string> names{"SKU", "Name", "Category", "Code", "Result"};
    for (const std::string& name : names) {
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kAlpha);
        if (name == "Result") definition->SetIsCustomField(kTrue);
        definitions->Append(definition.get());
    }
    std::mt19937 random(29);
    std::uniform_int_distribution<int> letter('a', 'z');
    records->Reserve(count);
    std::vector<ITBFieldDefinition*> columns;
    for (uint32 f = 0; f < names.size(); ++f) columns.push_back(definitions->GetByIndex(f));
    TBRecordBatch batch(columns);
    for (int32 i = 0; i < count; ++i) {
        std::string name;
        for (int c = 0; c < 10; ++c) name.push_back(static_cast<char>(letter(random)));
        const std::vector<std::string> values{std::to_string(100'000'000 + i), name + std::to_string(i),
                                              "C" + std::to_string(i / 10), "K" + std::to_string(i), ""};
        if (stored) {
            ITBRecord* record = batch.NewRecordFromUTF8(std::vector<std::string_view>(values.begin(), values.end()));
            record->SetUniqueIdentifier(PMString(values[0]));
            record->SetIndex(i);
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            continue;
        }
        auto* record = new TBRecord(PMString(values[0]));
        record->SetIndex(i);
        for (size_t f = 0; f < names.size(); ++f) {
            ITBField* field = record->AddNewField();
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            field->SetContent_Raw(PMString(values[f]));
        }
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
    }
    return source.get();
}

void PerItem(benchmark::State& state, int64 items)
{
    state.counters["per item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// The text run for every record of the source, as a project computes a custom field.
void RunProjectWide(benchmark::State& state, const char* text, bool stored = false)
{
    const auto count = static_cast<int32>(state.range(0));
    ITBProject* project = Source(count, stored);
    if (!project) return state.SkipWithError("the data source could not be built");
    for (auto _ : state) {
        TBEmbeddedCommandParser parser(project, PMString("Result"), 0);
        if (!parser.ParseAndExecuteProjectWideCommands(PMString(text))) state.SkipWithError("the text failed");
    }
    PerItem(state, count);
}

// What a project-wide run costs per record without any group: the yardstick for the others.
void BM_FieldOnlyBaseline(benchmark::State& state)
{
    RunProjectWide(state, "FIELDSTR(Name)");
}

void BM_GroupListWithANestedSeparator(benchmark::State& state)
{
    RunProjectWide(state, "GROUPLIST('Category','SKU','Name',CHAR(13))");
}

void BM_GroupCountWithANestedGroupPath(benchmark::State& state)
{
    RunProjectWide(state, "GROUPCOUNT(CONCAT('Cate','gory'))");
}

void BM_GroupXRefFieldInTheRecordsGroup(benchmark::State& state)
{
    RunProjectWide(state, "GROUPXREFFIELD('Category','SKU','Code',FIELDSTR(Code),'Name','none')");
}

void BM_GroupXRefFieldListInTheRecordsGroup(benchmark::State& state)
{
    RunProjectWide(state, "GROUPXREFFIELDLIST('Category','SKU','Code',FIELDSTR(Code),'Name')");
}

// One group of all records, every value distinct.
void BM_GroupCountUniqueOverOneGroup(benchmark::State& state)
{
    RunProjectWide(state, "GROUPCOUNTUNIQUE('','Name')");
}

void BM_GroupCountUniqueOverOneGroupOfStoredRecords(benchmark::State& state)
{
    RunProjectWide(state, "GROUPCOUNTUNIQUE('','Name')", true);
}

// The list of one group of all records is the whole source once per record when every
// record keeps it: the run is measured for one record.
void GroupListOverOneGroup(benchmark::State& state, bool stored)
{
    const auto count = static_cast<int32>(state.range(0));
    ITBProject* project = Source(count, stored);
    if (!project) return state.SkipWithError("the data source could not be built");
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (auto _ : state) {
        TBEmbeddedCommandParser parser;
        PMString result;
        PMString error;
        if (!parser.ParseAndExecuteRecordOnlyCommands(project, records->GetAt(0), PMString("GROUPLIST('','SKU','Name')"),
                                                      result, &error))
            state.SkipWithError("the text failed");
    }
    PerItem(state, count);
}

void BM_GroupListOverOneGroup(benchmark::State& state)
{
    GroupListOverOneGroup(state, false);
}

void BM_GroupListOverOneGroupOfStoredRecords(benchmark::State& state)
{
    GroupListOverOneGroup(state, true);
}

// A record whose fields hold long texts, for the list and text commands; one reference for
// the caller.
ITBRecord* TextRecord(const std::vector<std::pair<std::string, std::string>>& fields)
{
    auto* record = new TBRecord(PMString("texts"));
    for (const auto& [name, content] : fields) record->AddField(new TBField(PMString(name), PMString(content)));
    record->CreateRegularFieldsFormattedContent();
    return record;
}

void RunForRecord(benchmark::State& state, ITBRecord* record, const char* text, int64 items)
{
    ITBProject* project = Source(1'000);
    if (!project) return state.SkipWithError("the data source could not be built");
    for (auto _ : state) {
        TBEmbeddedCommandParser parser;
        PMString result;
        PMString error;
        if (!parser.ParseAndExecuteRecordOnlyCommands(project, record, PMString(text), result, &error) ||
            result.IsEmpty())
            state.SkipWithError("the text failed");
    }
    PerItem(state, items);
}

// `count` items of a listed order, given shuffled.
std::pair<std::string, std::string> OrderAndShuffled(int32 count)
{
    std::vector<std::string> items;
    for (int32 i = 0; i < count; ++i) items.push_back("v" + std::to_string(i));
    std::string order;
    for (const std::string& item : items) order += (order.empty() ? "" : "#") + item;
    std::mt19937 random(31);
    std::shuffle(items.begin(), items.end(), random);
    std::string shuffled;
    for (const std::string& item : items) shuffled += (shuffled.empty() ? "" : "#") + item;
    return {order, shuffled};
}

void BM_SortSpecialByAListedOrder(benchmark::State& state)
{
    const auto count = static_cast<int32>(state.range(0));
    const auto [order, shuffled] = OrderAndShuffled(count);
    const TBRefCountedPtr<ITBRecord> record(TextRecord({{"Order", order}, {"List", shuffled}}), kTrue);
    RunForRecord(state, record.get(), "SORTSPECIAL(TRUE,'#',FIELDSTR(Order),FIELDSTR(List))", count);
}

void BM_CreateRangesOfALongList(benchmark::State& state)
{
    const auto count = static_cast<int32>(state.range(0));
    auto [valid, shuffled] = OrderAndShuffled(count);
    // Every third value left out, so that the ranges are short.
    std::string values;
    for (int32 i = 0; i < count; ++i)
        if (i % 3 != 2) values += (values.empty() ? "" : "#") + ("v" + std::to_string(i));
    const TBRefCountedPtr<ITBRecord> record(TextRecord({{"Valid", valid}, {"Values", values}}), kTrue);
    RunForRecord(state, record.get(), "CREATERANGES('#',FIELDSTR(Valid),',','-',FIELDSTR(Values))", count);
}

void BM_WordWrapOfALongText(benchmark::State& state)
{
    const auto count = static_cast<int32>(state.range(0));
    std::mt19937 random(37);
    std::uniform_int_distribution<int> wordLength(1, 9);
    std::string text;
    while (static_cast<int32>(text.size()) < count) {
        text.append(static_cast<size_t>(wordLength(random)), 'w');
        text.push_back(' ');
    }
    text.resize(static_cast<size_t>(count));
    const TBRefCountedPtr<ITBRecord> record(TextRecord({{"Text", text}}), kTrue);
    RunForRecord(state, record.get(), "WORDWRAP(FIELDSTR(Text),40)", count);
}

BENCHMARK(BM_FieldOnlyBaseline)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupListWithANestedSeparator)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCountWithANestedGroupPath)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupXRefFieldInTheRecordsGroup)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupXRefFieldListInTheRecordsGroup)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCountUniqueOverOneGroup)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupListOverOneGroup)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCountUniqueOverOneGroupOfStoredRecords)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupListOverOneGroupOfStoredRecords)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSpecialByAListedOrder)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateRangesOfALongList)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordWrapOfALongText)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace GroupCommandGrowthBench
}  // namespace
