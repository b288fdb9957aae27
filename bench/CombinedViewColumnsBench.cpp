// The column housekeeping of a combined view of 1,000,000 rows x 20 fields against the
// population it follows, in the same run: hiding the placeholder-only fields (which ends
// every population) and hiding the columns empty in every record each under 10% of
// PopulateWith. The rows are proxy records as a join makes them: ten fields borrowed from
// the row's own source record, nine from one of 1,000 records of a second source (the last
// of them empty everywhere), and one placeholder shared by all (no source gives it), so both
// walks read every row. TZ_BENCH_ROWS sets another row count.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBExternalDataManager.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBDSVFieldView.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CombinedViewColumnsBench {

constexpr int32 kFields = 20;
constexpr int32 kOwnFields = 10;
constexpr int32 kSharedRecords = 1000;

int32 RowCount()
{
    const char* rows = std::getenv("TZ_BENCH_ROWS");
    return rows ? std::max(1, std::atoi(rows)) : 1'000'000;
}

PMString Name(int32 field)
{
    return PMString(("F" + std::to_string(field)).c_str(), PMString::kDontTranslateDuringCall);
}

TBField* NewField(ITBFieldDefinition* definition, const std::string& content)
{
    auto* field = new TBField(definition->GetName(), PMString(content.c_str(), PMString::kDontTranslateDuringCall));
    field->SetFieldDefinition(definition);
    field->SetFormattedContentAsOK(field->GetContent());
    return field;
}

class CombinedView {
public:
    CombinedView()
    {
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Combined"), kTBCombinedProjectBoss), IID_ITBPROJECT);
        if (!fProject) return;
        InterfacePtr<ITBExternalDataManager> sources(fProject, IID_ITBEXTERNALDATAMANAGER);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        if (!sources || !definitions || !records) return;
        sources->AddExternalDataSource(sources->NewExternalDataSource());
        std::vector<ITBFieldDefinition*> fields;
        for (int32 f = 0; f < kFields; ++f) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Name(f));
            definitions->Append(definition);
            fields.push_back(definition);
        }
        // The second source's records: F10..F18, F18 empty in each.
        for (int32 s = 0; s < kSharedRecords; ++s) {
            auto* record = new TBRecord(PMString(("S" + std::to_string(s)).c_str()));
            for (int32 f = kOwnFields; f < kFields - 1; ++f)
                record->AddField(NewField(fields[static_cast<size_t>(f)], f == kFields - 2 ? "" : "s" + std::to_string(s)));
            fShared.Append(record);
        }
        TBRefCountedPtr<ITBField> placeholder(new TBPlaceHolderField, kTrue);
        placeholder->SetFieldDefinition(fields.back());
        const int32 rows = RowCount();
        records->Reserve(rows);
        for (int32 i = 0; i < rows; ++i) {
            TBRefCountedPtr<ITBRecord> own(new TBRecord(PMString(std::to_string(i).c_str())), kTrue);
            for (int32 f = 0; f < kOwnFields; ++f)
                own->AddField(NewField(fields[static_cast<size_t>(f)], std::to_string(i * 7 + f)));
            TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
            row->ReserveFields(kFields);
            for (int32 f = 0; f < kOwnFields; ++f) row->AddProxyField(own.get(), own->GetFieldByIndex(static_cast<int16>(f)));
            ITBRecord* other = fShared.GetAt(static_cast<uint32>(i % kSharedRecords));
            for (int32 f = 0; f < kFields - 1 - kOwnFields; ++f)
                row->AddProxyField(other, other->GetFieldByIndex(static_cast<int16>(f)));
            row->AddProxyField(nullptr, placeholder.get());
            row->SetUniqueIdentifier(own->GetUniqueIdentifier());
            row->SetIndex(i);
            records->Append(row.get());
        }
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        fView = UIDRef(db, db->NewUID(kTBDSVBoss));
        InterfacePtr<ITBDSVData> data(fView, IID_ITBDSVDATA);
        data->SetProjectName("Combined");
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        for (int32 f = 0; f < kFields; ++f) columns->Append(new TBDSVFieldView(Name(f)));
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
    }
    ~CombinedView()
    {
        fUtils = InterfacePtr<ITBDSVUtils>();
        fProject = InterfacePtr<ITBProject>();
    }

    bool IsReady() const { return fUtils != nullptr; }

    BenchHost& fHost = ProgramHost("tz-bench-combinedview");
    InterfacePtr<ITBProject> fProject;
    TBRefCountedList<ITBRecord> fShared;
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
};

ProgramHostKept<CombinedView> gKept{"tz-bench-combinedview"};

CombinedView& KeptView() { return gKept.Get(); }

double Milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// state.range(0): 0 rows straight from the records; 1 as a panel fills itself (filters,
// status filters and sorting run, none of them set).
void BM_ColumnHousekeepingAgainstPopulateWith(benchmark::State& state)
{
    const int16 asPanel = state.range(0) ? kTrue : kFalse;
    CombinedView& view = KeptView();
    if (!view.IsReady()) return state.SkipWithError("the combined view could not be made");
    InterfacePtr<ITBRecordList> records(view.fProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBTableController> table(view.fView, IID_ITBTABLECONTROLLER);
    double populating = 0, placeholders = 0, empties = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        view.fUtils->PopulateWith(records, asPanel, asPanel, asPanel, kFalse);
        populating += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        view.fUtils->HidePlaceHolderOnlyFields();
        placeholders += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        view.fUtils->HideEmptyColumns();
        empties += Milliseconds(start);
        state.PauseTiming();
        view.fUtils->ShowAllColumns();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = table->GetNumberOfRows();
    state.counters["populate ms"] = populating / n;
    state.counters["hide placeholders ms"] = placeholders / n;
    state.counters["hide empty ms"] = empties / n;
    state.counters["placeholders/populate"] = populating > 0 ? placeholders / populating : 0;
    state.counters["empty/populate"] = populating > 0 ? empties / populating : 0;
}
BENCHMARK(BM_ColumnHousekeepingAgainstPopulateWith)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace CombinedViewColumnsBench
}  // namespace
