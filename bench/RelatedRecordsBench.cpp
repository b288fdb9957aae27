// A project of N records in 1,000 colour groups with a tabular field grouped by Colour:
// - RelatedRecords: the related records of every record (each group found once, then kept);
// - PersistedTables: one table per group cached under the keys of its records, then the
//   persisted tables block written and read back.
// Both should grow linearly with N: ns/record stays flat from 10,000 to 100,000 records.

#include "BenchHost.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRefCountedPtr.h"
#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RelatedRecordsBench {

// Record i falls in group i % kGroups, and the group count is the same at both sizes: 10,000
// records make groups of 10, 100,000 make groups of 100. A larger run therefore adds members, not
// groups or tables.
constexpr int32 kGroups = 1000;

// fImpl is the same object as fProject under its concrete class and holds no reference of its own,
// so it and the record pointers are usable only while fProject lives.
struct Grouped {
    InterfacePtr<ITBProject> fProject;
    TBProject* fImpl = nullptr;
    std::vector<ITBRecord*> fRecords;  // borrowed from the project's list
};

Grouped MakeProject(int32 count)
{
    ProgramHost("tz-bench-related");
    Grouped g;
    g.fProject.reset(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
    // The concrete class is needed for the calls made through fImpl below; the cast gives null
    // when the created object is not a TBProject.
    g.fImpl = dynamic_cast<TBProject*>(g.fProject.get());
    InterfacePtr<ITBRecordList> records(g.fProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(g.fProject, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!g.fImpl || !records || !definitions || !factory) return g;
    // The order here fixes the field indices: SKU 0, Colour 1, Sizes 2. The values array below and
    // the GetFieldByIndex(2) of the timed loop depend on it.
    for (const char* name : {"SKU", "Colour", "Sizes"}) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        // Wrapping the literal in std::string makes this compare text; two plain char pointers
        // would compare addresses.
        definition->SetType(name == std::string("Sizes") ? ITBFieldDefinition::kTabular : ITBFieldDefinition::kAlpha);
        definition->SetKeyField(name == std::string("SKU") ? kTrue : kFalse);
        if (name == std::string("Sizes")) {
            TBTabularFieldOptions options;
            options.SetGroupPath(PMString("Colour"));
            definition->SetTabularFieldOptions(options);
        }
        definitions->Append(definition.get());
    }
    records->Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
        // Record 1234 gets SKU "1234", Colour "Colour 234" and Sizes "S:1", and so shares its
        // colour with records 234, 2234, 3234 and so on.
        const std::string values[] = {std::to_string(i), "Colour " + std::to_string(i % kGroups), "S:1"};
        for (int32 f = 0; f < 3; ++f) {
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
            field->SetContent_Raw(PMString(values[f].c_str()));
            field->SetFormattedContentAsOK(PMString(values[f].c_str()));
            record->AddField(field);
        }
        records->Append(record.get());
    }
    // Both builds run after the last Append, so that they cover the full list. The identifiers
    // become the table keys in BM_PersistedTables.
    g.fImpl->BuildUniqueIdentifiers(records);
    g.fImpl->BuildIndex();
    // List order is kept, so position i in fRecords still means group i % kGroups.
    for (ITBRecord* record : *records) g.fRecords.push_back(record);
    return g;
}

void BM_RelatedRecords(benchmark::State& state)
{
    Grouped g = MakeProject(static_cast<int32>(state.range(0)));
    if (!g.fImpl) return state.SkipWithError("no project");
    for (auto _ : state) {
        // Cleared inside the timed loop, so each iteration pays for finding the groups again;
        // otherwise later iterations would measure kept results only. At 10,000 records that is
        // 1,000 first finds and 9,000 repeats.
        g.fProject->ClearRelatedRecordsCache();
        int64_t found = 0;
        for (ITBRecord* record : g.fRecords) {
            PMString error;
            ITBRecordList* related = g.fProject->GetRelatedRecords(record, record->GetFieldByIndex(2), error);
            // Only a null list ends the run, with the project's own message. An empty list is
            // merely left out of found.
            if (!related) return state.SkipWithError(error.GetUTF8String().c_str());
            found += related->Length() > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    // The rate is records times iterations over time, then inverted to time per record: 10
    // iterations of 10,000 records in 0.05 s give 0.5 microseconds.
    state.counters["ns/record"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PersistedTables(benchmark::State& state)
{
    Grouped g = MakeProject(static_cast<int32>(state.range(0)));
    if (!g.fImpl) return state.SkipWithError("no project");
    Utils<ITBClassFactory> factory;
    // Grouped before the timing starts. At 10,000 records, group 7 holds the identifiers of
    // records 7, 1007, 2007 and so on up to 9007.
    std::map<int32, K2Vector<PMString>> keys;
    for (size_t i = 0; i < g.fRecords.size(); ++i)
        keys[static_cast<int32>(i % kGroups)].push_back(g.fRecords[i]->GetUniqueIdentifier());
    size_t bytes = 0;
    for (auto _ : state) {
        // Drops what the previous round cached and read back, so that every round starts from the
        // same state.
        g.fImpl->FreePersistedTabularDataCache();
        for (const auto& [group, members] : keys) {
            TBRefCountedPtr<ITBTabularData> table(factory->NewTabularData(), kTrue);
            table->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString(std::to_string(group).c_str()));
            g.fImpl->CachePersistentTabularData(PMString("Sizes"), members, table.get());
        }
        MemoryStream written;
        // One method serves both directions, and the stream decides which: the empty one is
        // written to, the one built from bytes is read.
        g.fImpl->ReadWritePersistedTabularData(&written);
        MemoryStream read(written.GetBytes());
        if (g.fImpl->ReadWritePersistedTabularData(&read) != 1) return state.SkipWithError("the block did not read");
        bytes = written.GetBytes().size();
    }
    state.counters["block KB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["ns/record"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RelatedRecords)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersistedTables)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace RelatedRecordsBench
}  // namespace
