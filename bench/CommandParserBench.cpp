// The field command language over a data source of 100,000 records: a custom field's text of
// ten commands run project-wide (one evaluation is the text for one record), a group total
// over 1,000 groups, as a project computes its custom fields, and barcode glyph strings
// beside the bare field they are made from.

#include "../tests/model/project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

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
        const std::vector<std::string> names{"SKU", "Name", "Category", "Price", "Result", "EAN"};
        for (const std::string& name : names) {
            TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
            definition->SetName(PMString(name));
            definition->SetType(name == "Price" ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
            if (name == "Result") definition->SetIsCustomField(kTrue);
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
            const std::vector<std::string> values{
                std::to_string(i), name, "C" + std::to_string(group(random)), std::to_string(price(random)), "", ean};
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
    }

    BenchHost fHost{"tz-bench-commandparser"};
    InterfacePtr<ITBProject> fProject;
};

BenchSource& Source()
{
    static BenchSource source;
    return source;
}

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

}  // namespace

BENCHMARK_MAIN();
