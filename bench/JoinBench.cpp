// Joining the records of a combined data source: A records (Code, Name) with three times as
// many B records (Code, Price), three B records per A code in shuffled order, on the one
// condition B_Code = A_Code, merging the first match (join 0) or adding a row per match
// (join 1). The gathered lists are built once; each iteration makes every row anew.

#include "ITBClassFactory.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBExternalDataManager.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace JoinBench {

BenchHost& Host()
{
    return ProgramHost("tz-bench-join");
}

// The lists LoadExternalData would make for A and B, and a manager with A as the root link
// and B joined to it.
struct Gathered {
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fFields;
    std::unique_ptr<TBExternalDataManager> fManager;
};

Gathered Gather(int32 aCount, int32 joinType)
{
    Host();
    Gathered g;
    g.fRecords.reset(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    g.fFields = InterfacePtr<ITBFieldDefinitionList>(g.fRecords, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    for (const char* name : {"datasource", "A_Code", "A_Name", "B_Code", "B_Price"}) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kAlpha);
        g.fFields->Append(definition.get());
    }
    std::vector<ITBField*> shared;
    for (int32 p = 0; p < 5; ++p) {
        ITBField* placeholder = new TBPlaceHolderField;
        placeholder->SetFieldDefinition(g.fFields->GetByIndex(static_cast<uint32>(p)));
        placeholder->AddRef();
        shared.push_back(placeholder);
    }
    const auto add = [&](const char* source, const std::vector<std::string>& values, int32 first) {
        TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
        record->ReserveFields(5);
        for (int32 p = 0; p < 5; ++p) {
            if (p != 0 && (p < first || p >= first + 2)) {
                record->AddField(shared[p]);
                continue;
            }
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(g.fFields->GetByIndex(static_cast<uint32>(p)));
            field->SetContent_Raw(PMString(p == 0 ? source : values[p - first].c_str()));
            record->AddField(field);
        }
        g.fRecords->Append(record.get());
    };
    g.fRecords->Reserve(aCount * 4);
    for (int32 i = 0; i < aCount; ++i) add("A", {"P" + std::to_string(i), "Product " + std::to_string(i)}, 1);
    std::vector<int32> codes;
    for (int32 i = 0; i < aCount * 3; ++i) codes.push_back(i % aCount);
    std::shuffle(codes.begin(), codes.end(), std::mt19937(17));
    for (int32 code : codes) add("B", {"p" + std::to_string(code), std::to_string(code % 97)}, 3);
    for (ITBField* placeholder : shared) placeholder->Release();

    g.fManager = std::make_unique<TBExternalDataManager>(nullptr);
    for (const char* name : {"A", "B"}) {
        auto source = g.fManager->NewExternalDataSource();
        source->SetName(PMString(name));
        source->SetFieldPrefix(PMString(name) + PMString("_"));
        g.fManager->AddExternalDataSource(source);
    }
    auto root = g.fManager->NewExternalDataLink();
    root->SetLinkID(1);
    root->SetParentLinkID(-1);
    root->SetDataSourceName(PMString("A"));
    g.fManager->AddExternalDataLink(root);
    auto child = g.fManager->NewExternalDataLink();
    child->SetLinkID(2);
    child->SetParentLinkID(1);
    child->SetDataSourceName(PMString("B"));
    child->SetJoinType(joinType);
    child->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField, PMString("B_Code"),
                                              ITBDSVFilter::kEquals, PMString("A_Code"));
    g.fManager->AddExternalDataLink(child);
    return g;
}

void BM_Join(benchmark::State& state)
{
    Gathered g = Gather(static_cast<int32>(state.range(0)), static_cast<int32>(state.range(1)));
    int32 rows = 0;
    for (auto _ : state) {
        int32 code = 0;
        PMString message;
        InterfacePtr<ITBRecordList> joined(g.fManager->QueryLinkedRecordList(g.fRecords, g.fFields, code, message));
        if (!joined) {
            state.SkipWithError(message.GetUTF8String().c_str());
            break;
        }
        rows = joined->Length();
        // Releasing the rows is their user's business, not the join's.
        state.PauseTiming();
        joined.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
// A records, join type.
BENCHMARK(BM_Join)
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace JoinBench
}  // namespace
