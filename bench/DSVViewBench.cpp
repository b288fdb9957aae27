// A data source view over 1,000,000 records of a value store whose formatted contents are ready:
// a two-parameter filter, a re-sort by a text field with a language and by a numeric
// field, a two-level grouping and a quick search. Runs in a headless host, since the view
// is a host object.

#include "../tests/model/project/TBTestProjects.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "TBDSVFieldView.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBGroupStateSaver.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBTableRow.h"
#include "TBTableSelection.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace DSVViewBench {

constexpr int32 kRecords = 1'000'000;
const char* const kCountries[] = {"DE", "FR", "SE", "IT", "ES", "NL", "DK", "PL"};

struct BenchField {
    const char* fName;
    ITBFieldDefinition::eFieldType fType;
    const char* fLanguage;
};
const BenchField kFields[] = {{"SKU", ITBFieldDefinition::kAlpha, ""},     {"Name", ITBFieldDefinition::kAlpha, "German"},
                              {"Price", ITBFieldDefinition::kNumeric, ""}, {"Country", ITBFieldDefinition::kAlpha, ""},
                              {"City", ITBFieldDefinition::kAlpha, ""},    {"Note", ITBFieldDefinition::kAlpha, ""}};

// `count` records of random names, prices, countries and cities, their formatted contents
// ready; Note empty, or one of `noteGroups` values when that is not 0.
void FillBenchProject(ITBProject* project, int32 count, int32 noteGroups)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (const auto& field : kFields) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(field.fName);
        definition->SetType(field.fType);
        definition->GetTextOptionsPtr()->SetLanguage(field.fLanguage);
        definitions->Append(definition);
    }
    std::mt19937 random(17);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_real_distribution<double> price(0.0, 10'000.0);
    std::uniform_int_distribution<int> country(0, 7);
    std::uniform_int_distribution<int> city(0, 49);
    records->Reserve(count);
    // The records are rows of one value store, as a data source delivers them, formatted as a
    // project formats them.
    std::vector<ITBFieldDefinition*> storeColumns;
    for (uint32 f = 0; f < 6; ++f) storeColumns.push_back(definitions->GetByIndex(f));
    TBRecordBatch batch(storeColumns);
    TBRecord::FormattingScratch scratch;
    std::vector<std::string_view> cells(6);
    for (int32 i = 0; i < count; ++i) {
        std::string name;
        for (int c = 0; c < 12; ++c) name.push_back(static_cast<char>(letter(random)));
        name[0] = static_cast<char>(name[0] - 32);
        const double value = price(random);
        const std::string texts[] = {std::to_string(i),
                                     name,
                                     std::to_string(value),
                                     kCountries[country(random)],
                                     "City " + std::to_string(city(random)),
                                     noteGroups ? "G" + std::to_string(i % noteGroups) : std::string()};
        for (int f = 0; f < 6; ++f) cells[static_cast<size_t>(f)] = texts[f];
        ITBRecord* record = batch.NewRecordFromUTF8(cells);
        PMString key;
        key.AppendNumber(i);
        record->SetUniqueIdentifier(key);
        record->SetIndex(i);
        for (int32 f = 0; f < 6; ++f) TBRecord::CreateFormattedContentAt(record, f, scratch);
        records->Append(record);
    }
}

// A view of the project with a column per field.
UIDRef NewBenchView(const char* projectName)
{
    IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
    const UIDRef view(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    data->SetProjectName(projectName);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    for (const auto& field : kFields) columns->Append(new TBDSVFieldView(field.fName));
    return view;
}

class ViewFixture {
public:
    ViewFixture()
    {
        if (!fHost.Started()) return;
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        FillBenchProject(fProject, kRecords, 0);
        fView = NewBenchView("Products");
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
        Populate(kFalse);
    }

    ITBRecordList* Records() const { return InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST).get(); }

    ~ViewFixture()
    {
        fUtils = InterfacePtr<ITBDSVUtils>();
        fProject = InterfacePtr<ITBProject>();
    }

    bool IsReady() const { return fUtils != nullptr; }

    // The rows anew from the project's records, through the filters when asked.
    void Populate(bool16 filtered)
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        fUtils->PopulateWith(records, filtered, filtered, kFalse, kFalse);
    }

    template <class I>
    InterfacePtr<I> Part() const
    {
        return InterfacePtr<I>(fView, I::kDefaultIID);
    }

    void SortBy(int32 field, bool ascending)
    {
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = field;
        criterion.fAscending = ascending ? kTrue : kFalse;
        Part<ITBDSVSortOptions>()->SetCriteriaList({criterion});
    }

    int32 Rows() const { return Part<ITBTableController>()->GetNumberOfRows(); }

    BenchHost& fHost = ProgramHost("tz-bench-dsvview");
    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
};

ProgramHostKept<ViewFixture> gKept{"tz-bench-dsvview"};

ViewFixture& Fixture() { return gKept.Get(); }

void BM_FilterTwoParameters(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    InterfacePtr<ITBDSVFilter> filter = f.Part<ITBDSVFilter>();
    filter->SetMatchAll(kTrue);
    filter->SetParameterCount(2);
    filter->SetParameter(0, "Price", ITBDSVFilter::kGreaterThan, "2000");
    filter->SetParameter(1, "Country", ITBDSVFilter::kEquals, "DE");
    for (auto _ : state) {
        f.Populate(kTrue);
        benchmark::DoNotOptimize(f.Rows());
    }
    filter->SetParameterCount(0);
    f.Populate(kFalse);
    state.counters["rows"] = f.Rows();
}
BENCHMARK(BM_FilterTwoParameters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByTextWithLanguage(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    bool ascending = true;
    for (auto _ : state) {
        f.SortBy(1, ascending = !ascending);
        f.Part<ITBDSVRecordOrganizer>()->Sort();
    }
}
BENCHMARK(BM_SortByTextWithLanguage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByNumber(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    bool ascending = true;
    for (auto _ : state) {
        f.SortBy(2, ascending = !ascending);
        f.Part<ITBDSVRecordOrganizer>()->Sort();
    }
}
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);

// Grouping by Country and City, the groups opened or not, then the groups taken off again.
void GroupByCountryAndCity(benchmark::State& state, bool16 openGroups)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    for (const char* field : {"Country", "City"}) {
        ITBDSVGroupOptions::GroupCriteria level;
        level.fField = field;
        level.fDisplay = field;
        levels.Append(level);
    }
    f.Part<ITBDSVGroupOptions>()->SetCriteriaList(levels);
    f.SortBy(2, true);
    for (auto _ : state) f.Part<ITBDSVRecordOrganizer>()->Group(openGroups);
    state.counters["rows"] = f.Rows();
    f.Part<ITBDSVGroupOptions>()->SetCriteriaList({});
    f.Part<ITBDSVRecordOrganizer>()->Sort();
}

void BM_GroupTwoLevels(benchmark::State& state) { GroupByCountryAndCity(state, kFalse); }
BENCHMARK(BM_GroupTwoLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

// Regrouping a table whose groups are all open: every group row leaves the table and its
// records stay, which has to take time linear in the rows.
void BM_RegroupFromOpenedGroups(benchmark::State& state) { GroupByCountryAndCity(state, kTrue); }
BENCHMARK(BM_RegroupFromOpenedGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

// Grouping by a unique field and then by an always empty one, with single empty groups
// hidden: every group dissolves its one sub-group, which has to take time linear in the
// rows. Over the first `state.range(0)` records.
void BM_DissolveSingleEmptyGroups(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    auto& rows = f.Part<ITBTableController>()->GetRows();
    const size_t keep = static_cast<size_t>(state.range(0));
    for (size_t i = keep; i < rows.size(); ++i) rows[i]->Release();
    rows.resize(std::min(keep, rows.size()));
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    for (const char* field : {"SKU", "Note"}) {
        ITBDSVGroupOptions::GroupCriteria level;
        level.fField = field;
        level.fDisplay = field;
        levels.Append(level);
    }
    InterfacePtr<ITBDSVGroupOptions> group = f.Part<ITBDSVGroupOptions>();
    group->SetCriteriaList(levels);
    group->SetHideSingleEmptyGroups(kTrue);
    f.SortBy(2, true);
    for (auto _ : state) f.Part<ITBDSVRecordOrganizer>()->Group(kTrue);
    state.counters["rows"] = f.Rows();
    group->SetHideSingleEmptyGroups(kFalse);
    group->SetCriteriaList({});
    f.Populate(kFalse);
}
BENCHMARK(BM_DissolveSingleEmptyGroups)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The table cut to its first `count` rows, grouped by `fields` with every group open or
// closed; Ungroup puts every record back.
void GroupFirstRows(ViewFixture& f, size_t count, std::initializer_list<const char*> fields, bool16 open)
{
    auto& rows = f.Part<ITBTableController>()->GetRows();
    for (size_t i = count; i < rows.size(); ++i) rows[i]->Release();
    rows.resize(std::min(count, rows.size()));
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    for (const char* field : fields) {
        ITBDSVGroupOptions::GroupCriteria level;
        level.fField = field;
        level.fDisplay = field;
        levels.Append(level);
    }
    f.Part<ITBDSVGroupOptions>()->SetCriteriaList(levels);
    if (!levels.empty()) f.Part<ITBDSVRecordOrganizer>()->Group(open);
}

void Ungroup(ViewFixture& f)
{
    f.Part<ITBDSVGroupOptions>()->SetCriteriaList({});
    f.Populate(kFalse);
}

// Every one of the first `state.range(0)` rows selected, the selection kept and put back on
// the rows, as after every sort, filter and update: the time per row has to stay flat.
void BM_RestoreSelection(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 rows = static_cast<int32>(state.range(0));
    GroupFirstRows(f, static_cast<size_t>(rows), {}, kFalse);
    InterfacePtr<ITBTableController> table = f.Part<ITBTableController>();
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) table->SelectRow(i, i > 0 ? 1 : 0);
    for (auto _ : state) {
        TBTableSelection selection;
        selection.Save(table.get(), 0);
        selection.Apply(table.get());
    }
    if (table->CountSelectedRows() != rows) state.SkipWithError("the selection was not put back");
    state.counters["per row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Ungroup(f);
}
BENCHMARK(BM_RestoreSelection)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// One open group per record of the first `state.range(0)`, their expansion kept, the groups
// made anew closed, and the expansion put back: the time per group has to stay flat.
void BM_RestoreExpandedGroups(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 groups = static_cast<int32>(state.range(0));
    GroupFirstRows(f, static_cast<size_t>(groups), {"SKU"}, kFalse);
    InterfacePtr<ITBTableController> table = f.Part<ITBTableController>();
    table->Expand(nullptr, 1);  // opened as the user opens them
    TBGroupStateSaver saved;
    saved.Save(table.get());
    for (auto _ : state) {
        state.PauseTiming();
        table->Collapse(nullptr, 1);
        TBGroupStateSaver saver(saved);
        state.ResumeTiming();
        saver.Restore(f.fProject.get(), table.get());
    }
    state.counters["rows"] = table->GetNumberOfRows();
    if (table->GetNumberOfRows() != 2 * groups) state.SkipWithError("the groups were not opened again");
    state.counters["per group"] = benchmark::Counter(
        static_cast<double>(groups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Ungroup(f);
}
BENCHMARK(BM_RestoreExpandedGroups)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Closing one open group of `state.range(0)` records: the time per row has to stay flat.
void BM_CollapseLargeGroup(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 rows = static_cast<int32>(state.range(0));
    GroupFirstRows(f, static_cast<size_t>(rows), {"Note"}, kTrue);
    InterfacePtr<ITBTableController> table = f.Part<ITBTableController>();
    for (auto _ : state) {
        state.PauseTiming();
        table->Expand(0, 0);
        state.ResumeTiming();
        table->Collapse(0, 0);
    }
    if (table->GetNumberOfRows() != 1) state.SkipWithError("the group did not close");
    state.counters["per row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Ungroup(f);
}
BENCHMARK(BM_CollapseLargeGroup)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The first `state.range(0)` records through a two-parameter filter and two status filters:
// under 0.5 s for 1,000,000, and the time per record flat from 100,000.
void BM_PopulateWithFilterAndStatusFilters(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 count = static_cast<int32>(state.range(0));
    InterfacePtr<ITBRecordList> some(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    ITBRecordList* all = f.Records();
    some->Reserve(count);
    for (int32 i = 0; i < count; ++i) some->Append(all->GetAt(i));
    InterfacePtr<ITBDSVFilter> filter = f.Part<ITBDSVFilter>();
    filter->SetMatchAll(kTrue);
    filter->SetParameterCount(2);
    filter->SetParameter(0, "Price", ITBDSVFilter::kGreaterThan, "2000");
    filter->SetParameter(1, "Country", ITBDSVFilter::kEquals, "DE");
    InterfacePtr<ITBDSVAdvancedFilterOptions> status = f.Part<ITBDSVAdvancedFilterOptions>();
    status->SetSynchroniseFilter(1 | 2);  // unchanged and updated records
    status->SetPlacedFilter(4);           // records placed nowhere
    for (auto _ : state) {
        f.fUtils->PopulateWith(some, 1, 1, 0, 1);
        benchmark::DoNotOptimize(f.Rows());
    }
    state.counters["rows"] = f.Rows();
    state.counters["per record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    filter->SetParameterCount(0);
    status->SetSynchroniseFilter(-1);
    status->SetPlacedFilter(-1);
    f.fUtils->PopulateWith(f.Records(), 0, 0, 0, 0);
}
BENCHMARK(BM_PopulateWithFilterAndStatusFilters)
    ->Arg(100'000)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Hiding the columns empty in every record (here Note), against an unfiltered population of
// the same view in the same run: the hiding under 10% of the population.
void BM_HideEmptyColumnsAgainstPopulateWith(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    double hiding = 0, populating = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.Populate(kFalse);
        const auto populated = std::chrono::steady_clock::now();
        f.fUtils->HideEmptyColumns();
        const auto hidden = std::chrono::steady_clock::now();
        populating += std::chrono::duration<double, std::milli>(populated - start).count();
        hiding += std::chrono::duration<double, std::milli>(hidden - populated).count();
        state.PauseTiming();
        f.fUtils->ShowAllColumns();
        state.ResumeTiming();
    }
    state.counters["populate ms"] = populating / static_cast<double>(state.iterations());
    state.counters["hide empty ms"] = hiding / static_cast<double>(state.iterations());
    state.counters["hide/populate"] = populating > 0 ? hiding / populating : 0;
    // Of which hiding the one column itself (the panel's column rebuild):
    const auto start = std::chrono::steady_clock::now();
    f.fUtils->ShowHideField(PMString("Note"), kFalse, kTrue);
    state.counters["hide one column ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    f.fUtils->ShowAllColumns();
}
BENCHMARK(BM_HideEmptyColumnsAgainstPopulateWith)->Unit(benchmark::kMillisecond)->Iterations(3);

// A project of its own of `count` records in 1,000 Note groups, and a view of it.
struct SizedView {
    explicit SizedView(int32 count) : fName("Sized " + std::to_string(count))
    {
        fProject = InterfacePtr<ITBProject>(OpenTestProject(fName.c_str()), IID_ITBPROJECT);
        FillBenchProject(fProject, count, 1'000);
        fView = NewBenchView(fName.c_str());
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
    }
    std::string fName;
    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
};

SizedView& Sized(int32 count)
{
    static std::map<int32, std::unique_ptr<SizedView>> views;
    auto& view = views[count];
    if (!view) view = std::make_unique<SizedView>(count);
    return *view;
}

// A synchronisation's refresh (0x38) of `state.range(0)` rows, all selected or none
// (range 1), ungrouped or in 1,000 open groups (range 2): the time per row flat, and a
// selected refresh within 1.5 times an unselected one.
void BM_DoUpdatesKeepingTheSelection(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 count = static_cast<int32>(state.range(0));
    SizedView& sized = Sized(count);
    InterfacePtr<ITBDSVGroupOptions> group(sized.fView, IID_ITBDSVGROUPOPTIONS);
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    if (state.range(2)) {
        ITBDSVGroupOptions::GroupCriteria level;
        level.fField = "Note";
        level.fDisplay = "Note";
        levels.Append(level);
    }
    group->SetCriteriaList(levels);
    sized.fUtils->StartupPanel(0, 0, 0);
    InterfacePtr<ITBTableController> table(sized.fView, IID_ITBTABLECONTROLLER);
    if (state.range(2)) table->Expand(nullptr, 1);
    table->SelectRow(-1, 0);
    if (state.range(1))
        for (int32 i = 0; i < table->GetNumberOfRows(); ++i) table->SelectRow(i, i > 0 ? 1 : 0);
    const int32 selected = table->CountSelectedRows();
    for (auto _ : state) sized.fUtils->DoUpdates(0x38);
    if (table->CountSelectedRows() != selected) state.SkipWithError("the selection was not kept");
    state.counters["rows"] = table->GetNumberOfRows();
    state.counters["per row"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DoUpdatesKeepingTheSelection)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_QuickSearch(benchmark::State& state)
{
    ViewFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    InterfacePtr<ITBDSVSearchResults> search = f.Part<ITBDSVSearchResults>();
    for (auto _ : state) search->Search("abc");
    state.counters["rows"] = f.Rows();
}
BENCHMARK(BM_QuickSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace DSVViewBench
}  // namespace
