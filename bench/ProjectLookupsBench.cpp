// Two per-item lookups of a project, each over 1,000 to 100,000 items, whose time per lookup
// should stay flat:
// - SiblingField: a combined project of N rows, each a proxy of its own source record and of
//   one of 100 shared records; every own record's sibling field from the shared record is
//   found (the row using the record, then the record behind the field).
// - SourceRecordIgnoringWhiteSpace: the same project with N source records of keys of their
//   own, each asked by its identifier with a space around it, as a frame tag or Adopt Fields asks when the exact key
//   finds no row: the rows miss, and the source records are searched without white space.
// - LocalUpdates: N edited cells of a tabular field, ten per record, registered and then
//   each read back.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/InterfacePtr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ProjectLookupsBench {

constexpr int32 kSharedRecords = 100;
constexpr int32 kCellsPerRecord = 10;

PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

TBField* NewField(ITBFieldDefinition* definition, const std::string& content)
{
    auto* field = new TBField(definition->GetName(), Text(content));
    field->SetFieldDefinition(definition);
    field->SetFormattedContentAsOK(field->GetContent());
    return field;
}

std::string ProjectName(const char* kind, int32 count)
{
    return std::string(kind) + std::to_string(count);
}

// Rows "Code" and "Name" from their own record, "Maker" from a shared one.
struct CombinedRows {
    InterfacePtr<ITBProject> fProject;
    TBRefCountedList<ITBRecord> fOwn;
    TBRefCountedList<ITBRecord> fShared;

    explicit CombinedRows(int32 count)
    {
        ProgramHost("tz-bench-projectlookups");
        fProject = InterfacePtr<ITBProject>(
            OpenTestProject(Text(ProjectName("Combined", count)), kTBCombinedProjectBoss), IID_ITBPROJECT);
        InterfacePtr<ITBExternalDataManager> sources(fProject, IID_ITBEXTERNALDATAMANAGER);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        if (!sources || !definitions || !records) {
            fProject.reset();
            return;
        }
        sources->AddExternalDataSource(sources->NewExternalDataSource());
        std::vector<ITBFieldDefinition*> fields;
        for (const char* name : {"Code", "Name", "Maker"}) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Text(name));
            definitions->Append(definition);
            fields.push_back(definition);
        }
        for (int32 s = 0; s < kSharedRecords; ++s) {
            TBRefCountedPtr<ITBRecord> shared(new TBRecord(Text("M" + std::to_string(s))), kTrue);
            shared->AddField(NewField(fields[2], "Maker " + std::to_string(s)));
            fShared.Append(shared.get());
        }
        records->Reserve(count);
        for (int32 i = 0; i < count; ++i) {
            TBRefCountedPtr<ITBRecord> own(new TBRecord(Text(std::to_string(i))), kTrue);
            own->AddField(NewField(fields[0], std::to_string(i)));
            own->AddField(NewField(fields[1], "Item " + std::to_string(i)));
            TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
            row->AddProxyField(own.get(), own->GetFieldByIndex(0));
            row->AddProxyField(own.get(), own->GetFieldByIndex(1));
            ITBRecord* shared = fShared.GetAt(static_cast<uint32>(i % kSharedRecords));
            row->AddProxyField(shared, shared->GetFieldByIndex(0));
            row->SetUniqueIdentifier(own->GetUniqueIdentifier());
            row->SetIndex(i);
            records->Append(row.get());
            fOwn.Append(own.get());
        }
    }
};

void BM_SiblingField(benchmark::State& state)
{
    const int32 count = static_cast<int32>(state.range(0));
    CombinedRows rows(count);
    if (!rows.fProject || !rows.fProject->IsCombined()) return state.SkipWithError("no combined project");
    const PMString maker("Maker");
    int64_t found = 0;
    for (auto _ : state) {
        for (ITBRecord* own : rows.fOwn)
            found += rows.fProject->FindRecordForSiblingField(own, maker) != nullptr ? 1 : 0;
    }
    if (found != static_cast<int64_t>(count) * state.iterations()) state.SkipWithError("a sibling field was not found");
    state.counters["ns/lookup"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SiblingField)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SourceRecordIgnoringWhiteSpace(benchmark::State& state)
{
    const int32 count = static_cast<int32>(state.range(0));
    CombinedRows rows(count);
    if (!rows.fProject || !rows.fProject->IsCombined()) return state.SkipWithError("no combined project");
    InterfacePtr<ITBRecordList> sources(rows.fProject, IID_ITBPRIMARYSOURCERECORDLIST);
    if (!sources) return state.SkipWithError("no source records");
    InterfacePtr<ITBFieldDefinitionList> definitions(rows.fProject, IID_ITBFIELDDEFINITIONLIST);
    // The source records' identifiers are made of their key fields.
    definitions->GetByIndex(0)->SetKeyField(kTrue);
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBRecord> source(new TBRecord(Text("S" + std::to_string(i))), kTrue);
        source->AddField(NewField(definitions->GetByIndex(0), "S" + std::to_string(i)));
        sources->Append(source.get());
    }
    rows.fProject->BuildIndex();
    std::vector<PMString> asked;
    for (ITBRecord* source : *sources) asked.push_back(Text(" " + source->GetUniqueIdentifier().GetUTF8String() + " "));
    int64_t found = 0;
    for (auto _ : state) {
        for (const PMString& key : asked) {
            TBRefCountedPtr<ITBRecord> record(rows.fProject->QueryRecordIgnoreWhiteSpace(key), kFalse);
            found += record ? 1 : 0;
        }
    }
    if (found != static_cast<int64_t>(count) * state.iterations()) state.SkipWithError("a source record was not found");
    state.counters["ns/lookup"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SourceRecordIgnoringWhiteSpace)->Arg(1'000)->Arg(8'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LocalUpdates(benchmark::State& state)
{
    const int32 cells = static_cast<int32>(state.range(0));
    ProgramHost("tz-bench-projectlookups");
    InterfacePtr<ITBProject> project(OpenTestProject(Text(ProjectName("Plain", cells))), IID_ITBPROJECT);
    if (!project) return state.SkipWithError("no project");
    auto* definition = new TBFieldDefinition;
    definition->SetName(Text("Sizes"));
    TBRefCountedPtr<ITBFieldDefinition> held(definition, kTrue);
    TBRefCountedList<ITBRecord> records;
    for (int32 r = 0; r < cells / kCellsPerRecord; ++r) {
        TBRefCountedPtr<ITBRecord> record(new TBRecord(Text("R" + std::to_string(r))), kTrue);
        record->AddField(NewField(definition, "S:1"));
        records.Append(record.get());
    }
    std::vector<PMString> cellKeys;
    for (int32 c = 0; c < kCellsPerRecord; ++c) cellKeys.push_back(Text("cell " + std::to_string(c)));
    int64_t read = 0;
    for (auto _ : state) {
        for (ITBRecord* record : records)
            for (const PMString& cell : cellKeys)
                project->RegisterTabularLocalUpdate(record, record->GetFieldByIndex(0), cell, Text("edited"));
        for (ITBRecord* record : records) {
            for (const PMString& cell : cellKeys) {
                PMString content;
                int16 removed = 0;
                read += project->GetLocalUpdateContent(record, record->GetFieldByIndex(0), cell, content, removed);
            }
        }
    }
    if (read != static_cast<int64_t>(cells) * state.iterations()) state.SkipWithError("an update was not read back");
    state.counters["ns/cell"] = benchmark::Counter(
        static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocalUpdates)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace ProjectLookupsBench
}  // namespace
