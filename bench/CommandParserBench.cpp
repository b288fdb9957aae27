// The field command language over a data source of 100,000 records: a custom field's text of
// ten commands run project-wide (one evaluation is the text for one record), a group total
// over 1,000 groups, as a project computes its custom fields, and barcode glyph strings
// beside the bare field they are made from. Every group command over the same 1,000 groups and
// over one group of all records, beside a plain sort-and-sum of the same records; the group
// script and the two grouped-table commands on their own.

#include "../tests/model/project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CommandParserBench {

constexpr int32 kRecords = 100'000;
constexpr int32 kGroups = 1'000;

// CONCAT, UPPER, SUBSTR, ROUNDVAL, FIELDSTR, IF, FIELDSTR, LENGTH, FIELDSTR and MUL.
constexpr const char* kTenCommands =
    "CONCAT(UPPER(Name),' ',SUBSTR(Name,1,3)) ROUNDVAL(FIELDSTR(Price),2) "
    "IF(FIELDSTR(Price),'>',5000,'big','small') LENGTH(FIELDSTR(Name)) MUL(FIELDSTR(Price),2)";

// A host with one data source "Bench" of kRecords records in kGroups categories, for the
// whole program: building it takes longer than the runs measured.
class BenchSource {
public:
    BenchSource()
    {
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Bench")), IID_ITBPROJECT);
        if (fProject) Fill();
    }
    ~BenchSource() { fProject.reset(); }

    ITBProject* Project() const { return fProject.get(); }

private:
    void Fill()
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        const std::vector<std::string> names{"SKU",  "Name", "Category", "Price", "Result", "EAN",
                                             "Page", "Size", "W",        "H",     "height", "Sizes"};
        for (const std::string& name : names) {
            TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
            definition->SetName(PMString(name));
            definition->SetType(name == "Price" ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
            if (name == "Result") definition->SetIsCustomField(kTrue);
            if (name == "Sizes") {
                // A small table per record: rows at line feeds, cells at commas.
                definition->SetType(ITBFieldDefinition::kTabular);
                definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
                definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
                definition->SetTabularRow(PMString("\n"));
                definition->SetTabularColumn(PMString(","));
            }
            definitions->Append(definition.get());
        }
        std::mt19937 random(17);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> group(0, kGroups - 1);
        std::uniform_real_distribution<double> price(0.0, 10'000.0);
        records->Reserve(kRecords);
        for (int32 i = 0; i < kRecords; ++i) {
            std::string name;
            for (int c = 0; c < 12; ++c) name.push_back(static_cast<char>(letter(random)));
            std::string ean = std::to_string(400000000000LL + i);
            const double value = price(random);
            const std::vector<std::string> values{std::to_string(i),
                                                  name,
                                                  "C" + std::to_string(group(random)),
                                                  std::to_string(value),
                                                  "",
                                                  ean,
                                                  std::to_string(1 + i % 50),
                                                  std::to_string(static_cast<int>(value / 100)),
                                                  "1",
                                                  std::to_string(1 + i % 2),
                                                  "1",
                                                  (i % 2 ? "Width," : "Depth,") + std::to_string(i % 7) + "\nHeight,1"};
            auto* record = new TBRecord(PMString(values[0]));
            record->SetIndex(i);
            for (size_t f = 0; f < names.size(); ++f) {
                auto* field = new TBField(PMString(names[f]), PMString(values[f]));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
        WriteGroupScript();
    }

    // "g.lua" in the data source's Scripts folder, for GROUPSCRIPT, under a workspace in the
    // bench's sandbox.
    void WriteGroupScript()
    {
        const std::filesystem::path workspace = fHost.Sandbox() / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!preferences || !manager) return;
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(fProject->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &folder);
        if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
        if (folder.GetPath().empty()) return;
        std::filesystem::create_directories(folder.GetPath());
        std::ofstream(folder.GetPath() / "g.lua") << "return recordset:size() .. ':' .. arg1";
    }

    BenchHost& fHost = ProgramHost("tz-bench-commandparser");
    InterfacePtr<ITBProject> fProject;
};

ProgramHostKept<BenchSource> gKept{"tz-bench-commandparser"};

BenchSource& Source() { return gKept.Get(); }

void RunProjectWide(benchmark::State& state, const char* text)
{
    ITBProject* project = Source().Project();
    if (!project) {
        state.SkipWithError("the data source could not be built");
        return;
    }
    for (auto _ : state) {
        TBEmbeddedCommandParser parser(project, PMString("Result"), 0);
        if (!parser.ParseAndExecuteProjectWideCommands(PMString(text))) state.SkipWithError("the text failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

void BM_TenCommandTextOverAllRecords(benchmark::State& state)
{
    RunProjectWide(state, kTenCommands);
}
BENCHMARK(BM_TenCommandTextOverAllRecords)->Unit(benchmark::kMillisecond);

void BM_GroupSumOverAThousandGroups(benchmark::State& state)
{
    RunProjectWide(state, "GROUPSUM('Category','Price')");
}
BENCHMARK(BM_GroupSumOverAThousandGroups)->Unit(benchmark::kMillisecond);

// Barcode glyph strings against reading the field they are made from.
void BM_FieldOnlyOverAllRecords(benchmark::State& state)
{
    RunProjectWide(state, "FIELDSTR(EAN)");
}
BENCHMARK(BM_FieldOnlyOverAllRecords)->Unit(benchmark::kMillisecond);

void BM_EAN13OverAllRecords(benchmark::State& state)
{
    RunProjectWide(state, "EAN13(EAN)");
}
BENCHMARK(BM_EAN13OverAllRecords)->Unit(benchmark::kMillisecond);

void BM_Code128OverAllRecords(benchmark::State& state)
{
    RunProjectWide(state, "CODE128(FIELDSTR(SKU))");
}
BENCHMARK(BM_Code128OverAllRecords)->Unit(benchmark::kMillisecond);

// A list command over one field holding `state.range(0)` items: the time per item has to
// stay flat.
void BM_ListCommandOverLongList(benchmark::State& state)
{
    ITBProject* project = Source().Project();
    if (!project) return state.SkipWithError("the data source could not be built");
    const int32 items = static_cast<int32>(state.range(0));
    std::string list;
    for (int32 i = 0; i < items; ++i) {
        if (i > 0) list += '#';
        list += std::to_string(i % (items / 2));
    }
    TBRefCountedPtr<ITBRecord> record(new TBRecord(PMString("list")), kTrue);
    auto* field = new TBField(PMString("List"), PMString(list));
    record->AddField(field);
    record->CreateRegularFieldsFormattedContent();
    for (auto _ : state) {
        TBEmbeddedCommandParser parser;
        PMString result;
        PMString error;
        parser.ParseAndExecuteRecordOnlyCommands(project, record.get(), PMString("UNIQUESTR(FIELDSTR(List),#,-)"),
                                                 result, &error);
        if (result.CharCount() < items) state.SkipWithError("the list was not made");
    }
    state.counters["per item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListCommandOverLongList)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The light group commands: %G is the group path, the categories or '' for one group.
constexpr const char* kLightGroupCommands[] = {
    "GROUPONCHANGE(%G,'Name','Category')",
    "GROUPISFIRST(%G,'Name',2)",
    "GROUPISLAST(%G,'Name',2)",
    "GROUPCROSSTABLEHEAD(%G,'Name','Name',1)",
    "GROUPCROSSTABLEVALUE(%G,'Name','Name','SKU','Price','none','empty')",
    "GROUPSERIESONFIELDCHANGE(%G,'Name','Page',1,1)",
    "GROUPNUMBERSEQUENCE(%G,'Page')",
    "SUPERGROUP(%G,'Name',50)",
    "GROUPCREATEPAGINATIONGROUPINGS(%G,'Name',1000,'Size')",
    "GROUPINDEX(%G,'Page','Name')",
    "GROUPLABEL(%G,'Name','Price','Page')",
    "GROUPCOLLATEPAGES(%G,'Name',700,500,'Size','Size','W')",
    "QUENDAR(%G)",
    "FILLDOWNSTR('Result','Name')",
    "QUADGCODES(%G,'Name','Page','Price','[','=',']')",
    "GROUPSEQUENCEONFIELDCHANGE(%G,'Name','a:b:c','Result')",
    "GROUPGETNTHPOPULATEDFIELD(%G,1,'P.*')",
    "GROUPGETNTHPOPULATEDFIELDNAME(%G,1,'P.*')",
    "GROUPGRIDLAYOUTORDER(%G,'Name',4,3,'W','H')",
    "GROUPCREATEPSEUDOVERSION(%G,'Page','same','v%d','Category')",
};

// These give every record a text that grows with its group (an index, a label, a code
// list): over one group of all records that is the whole list once per record, gigabytes,
// so they run over the categories only.
bool GroupTextGrowsWithTheGroup(const std::string& pattern)
{
    return pattern.rfind("GROUPINDEX", 0) == 0 || pattern.rfind("GROUPLABEL", 0) == 0 ||
           pattern.rfind("QUADGCODES", 0) == 0;
}

std::string GroupCommandText(const char* pattern, const char* groupPath)
{
    std::string text(pattern);
    const size_t at = text.find("%G");
    if (at != std::string::npos) text.replace(at, 2, groupPath);
    return text;
}

void BM_GroupCommand(benchmark::State& state, std::string text)
{
    RunProjectWide(state, text.c_str());
}

const bool kGroupCommandsRegistered = [] {
    for (const char* pattern : kLightGroupCommands) {
        const std::string grouped = GroupCommandText(pattern, "'Category'");
        const std::string whole = GroupCommandText(pattern, "''");
        benchmark::RegisterBenchmark(("BM_GroupCommand/1000 groups/" + grouped).c_str(), BM_GroupCommand, grouped)
            ->Unit(benchmark::kMillisecond);
        if (whole != grouped && !GroupTextGrowsWithTheGroup(pattern))
            benchmark::RegisterBenchmark(("BM_GroupCommand/one group/" + whole).c_str(), BM_GroupCommand, whole)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The three that do more than a light command: a Lua script run once per group, and the
// tables of a group stacked or given the union of their row labels.
void BM_GroupScriptOverAThousandGroups(benchmark::State& state)
{
    RunProjectWide(state, "GROUPSCRIPT('Category','Name','g.lua','x')");
}
BENCHMARK(BM_GroupScriptOverAThousandGroups)->Unit(benchmark::kMillisecond);

void BM_GroupTabularFieldOverAThousandGroups(benchmark::State& state)
{
    RunProjectWide(state, "GROUPTABULARFIELD('Category','Name','Sizes',2)");
}
BENCHMARK(BM_GroupTabularFieldOverAThousandGroups)->Unit(benchmark::kMillisecond);

void BM_GroupTabularHeaderUnionOverAThousandGroups(benchmark::State& state)
{
    RunProjectWide(state, "GROUPTABULARHEADERUNION('Category','Sizes')");
}
BENCHMARK(BM_GroupTabularHeaderUnionOverAThousandGroups)->Unit(benchmark::kMillisecond);

// What a group total costs without the command language: the records sorted by their group
// text, the prices read with strtod and summed per group, one result text per record.
void BM_PlainSortAndSumBaseline(benchmark::State& state)
{
    ITBProject* project = Source().Project();
    if (!project) return state.SkipWithError("the data source could not be built");
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> rows;
        rows.reserve(static_cast<size_t>(records->Length()));
        for (ITBRecord* record : *records)
            rows.emplace_back(record->GetFieldByName(PMString("Category"))->GetFormattedContent().GetUTF8String(),
                              record->GetFieldByName(PMString("Price"))->GetFormattedContent().GetUTF8String());
        std::vector<size_t> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].first < rows[b].first; });
        std::vector<std::string> results(rows.size());
        for (size_t begin = 0; begin < order.size();) {
            size_t end = begin;
            double total = 0;
            for (; end < order.size() && rows[order[end]].first == rows[order[begin]].first; ++end)
                total += std::strtod(rows[order[end]].second.c_str(), nullptr);
            const std::string text = std::to_string(total);
            for (size_t i = begin; i < end; ++i) results[order[i]] = text;
            begin = end;
        }
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_PlainSortAndSumBaseline)->Unit(benchmark::kMillisecond);

}  // namespace CommandParserBench
}  // namespace
