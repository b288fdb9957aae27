// The product/group wrapper tree of a view of up to 1,000,000 records in 10,000 groups of two
// levels: built from the view, "index", "last" and "next Price" asked of every record, and
// every group sorted by its numeric field. Against it in the same run, the same records in
// plain vectors: grouped, stable-sorted and walked flat. The tree within 3 times the vectors,
// and its time per record flat (1.3 times) from 100,000 to 1,000,000.

#include "../tests/model/project/TBTestProjects.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBDSVFieldView.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProductGroupWrapperIterator.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBRefCountedPtr.h"

#include "BenchHost.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace WrapperTreeBench {

// Measures a wrapper tree and plain vectors over the same generated records. TreeFixture makes the
// full set once, keeps it as plain structs and copies it into a project with a view. For each
// size, BM_WrapperTree has ShowGrouped narrow the view to the first records and then times
// building, asking and sorting; BM_PlainVectors does the same steps on the same leading part of
// the structs. Both need the fixture to be ready, and both report time per record through
// PerRecord.
constexpr int32 kRecords = 1'000'000;
constexpr int32 kOuterGroups = 100;
constexpr int32 kInnerGroups = 100;  // within each outer group: 10,000 in all
// The order matters: the definitions, columns and cell texts are all matched by position in this
// list, with Price last.
const char* const kFields[] = {"SKU", "Section", "Family", "Price"};

// Section and family stay numbers here, while the project gets them as texts such as "S7" and
// "F42".
struct PlainRecord {
    std::string fKey;
    int32 fSection;
    int32 fFamily;
    double fPrice;
};

// The records in random sections, families and prices, the same for both sides.
std::vector<PlainRecord> MakePlainRecords(int32 count)
{
    // The fixed seed gives the same values on every run with the same library, so results can be
    // compared between runs.
    std::mt19937 random(23);
    // Both ends of this range are included, hence the minus one: sections run from 0 to 99, which
    // keeps the group number in BM_PlainVectors within its vector.
    std::uniform_int_distribution<int32> section(0, kOuterGroups - 1);
    std::uniform_int_distribution<int32> family(0, kInnerGroups - 1);
    std::uniform_real_distribution<double> price(0.0, 10'000.0);
    std::vector<PlainRecord> records;
    records.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i)
        records.push_back({std::to_string(i), section(random), family(random), price(random)});
    return records;
}

// A project of the records as rows of one value store, formatted as a project formats them,
// and a view of it with a column per field.
struct TreeFixture {
    // Each early return leaves fUtils null, which IsReady reports and the benchmarks turn into a
    // skip. The member initializers have already run here, so fHost can be used at once.
    TreeFixture()
    {
        if (!fHost.Started()) return;
        fPlain = MakePlainRecords(kRecords);
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        if (!fProject) return;
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (const char* name : kFields) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(name);
            // The string_view compares characters; comparing the two pointers directly would
            // compare addresses.
            definition->SetType(std::string_view(name) == "Price" ? ITBFieldDefinition::kNumeric
                                                                  : ITBFieldDefinition::kAlpha);
            definitions->Append(definition);
        }
        std::vector<ITBFieldDefinition*> columns;
        // Takes the definitions at 0 to 3, so the project must start with none of its own for
        // these to be the four just added.
        for (uint32 f = 0; f < 4; ++f) columns.push_back(definitions->GetByIndex(f));
        TBRecordBatch batch(columns);
        TBRecord::FormattingScratch scratch;
        records->Reserve(kRecords);
        std::vector<std::string_view> cells(4);
        for (int32 i = 0; i < kRecords; ++i) {
            const PlainRecord& plain = fPlain[static_cast<size_t>(i)];
            // std::to_string writes a price with six decimals, 1234.5 as "1234.500000", so the
            // project's prices are rounded to that while the plain records keep the full double.
            const std::string texts[] = {plain.fKey, "S" + std::to_string(plain.fSection),
                                         "F" + std::to_string(plain.fFamily), std::to_string(plain.fPrice)};
            // The cells only point into texts, which lives for one pass of the loop; they are set
            // again before each record is made.
            for (size_t f = 0; f < 4; ++f) cells[f] = texts[f];
            ITBRecord* record = batch.NewRecordFromUTF8(cells);
            record->SetUniqueIdentifier(PMString(plain.fKey));
            record->SetIndex(i);
            // Formatting is done while the fixture is made, outside the timed loops, with one
            // scratch object shared by all records.
            for (int32 f = 0; f < 4; ++f) TBRecord::CreateFormattedContentAt(record, f, scratch);
            records->Append(record);
        }
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        fView = UIDRef(db, db->NewUID(kTBDSVBoss));
        InterfacePtr<ITBDSVData>(fView, IID_ITBDSVDATA)->SetProjectName("Products");
        InterfacePtr<ITBDSVFieldViewList> view(fView, IID_ITBDSVFIELDVIEWLIST);
        for (const char* name : kFields) view->Append(new TBDSVFieldView(name));
        // Set last, so a non-null fUtils means that the project, the records and the view were all
        // set up.
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
    }
    ~TreeFixture()
    {
        fUtils = InterfacePtr<ITBDSVUtils>();
        fProject = InterfacePtr<ITBProject>();
    }

    bool IsReady() const { return fUtils != nullptr; }

    // The view showing the first `count` records grouped by Section and Family.
    void ShowGrouped(int32 count)
    {
        // The count must not exceed kRecords, as the records are taken by index from the project's
        // full list.
        InterfacePtr<ITBRecordList> all(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBRecordList> some(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
        some->Reserve(count);
        for (int32 i = 0; i < count; ++i) some->Append(all->GetAt(i));
        // The order of the levels is the nesting: Section outside, Family within it.
        K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
        for (const char* field : {"Section", "Family"}) {
            ITBDSVGroupOptions::GroupCriteria level;
            level.fField = field;
            level.fDisplay = field;
            levels.Append(level);
        }
        // The criteria are in place before the view is filled and grouped, since Group is given no
        // fields of its own.
        InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS)->SetCriteriaList(levels);
        fUtils->PopulateWith(some, kFalse, kFalse, kFalse, kFalse);
        InterfacePtr<ITBDSVRecordOrganizer>(fView, IID_ITBDSVRECORDORGANIZER)->Group(kFalse);
    }

    // A reference, so the fixture does not own the host; gKept below uses the same host name.
    BenchHost& fHost = ProgramHost("tz-bench-wrappertree");
    std::vector<PlainRecord> fPlain;
    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
};

ProgramHostKept<TreeFixture> gKept{"tz-bench-wrappertree"};

TreeFixture& Fixture() { return gKept.Get(); }

using Clock = std::chrono::steady_clock;
// The clock is a steady one, so a change of the system time cannot distort a phase or make it
// negative.
double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The library multiplies the count by the iterations, divides by the time and inverts the result.
// Three iterations of 100,000 records in 0.3 seconds give 0.3 / 300,000, one microsecond per
// record.
void PerRecord(benchmark::State& state, int32 count)
{
    state.counters["per record"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The tree: built from the view, every record asked, every group sorted.
void BM_WrapperTree(benchmark::State& state)
{
    TreeFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 count = static_cast<int32>(state.range(0));
    // Filling and grouping the view happens before the loop, so only work on the tree is timed.
    f.ShowGrouped(count);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(f.fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    const PMString names[] = {PMString("index"), PMString("last"), PMString("next Price")};
    const PMString price("Price");
    // The times add up over all iterations, while the two counts start again in each and so end
    // with those of the last one.
    double build = 0, ask = 0, sort = 0;
    int32 records = 0, groups = 0;
    for (auto _ : state) {
        records = groups = 0;
        const auto start = Clock::now();
        // Held through a unique_ptr so that the tree can be let go at a chosen point, while the
        // timer is paused.
        auto top = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(factory->QueryWrapperForAll(), kFalse);
        const auto built = Clock::now();
        if (!top->get()) return state.SkipWithError("the view gave no tree");
        double sum = 0;
        PMString text;
        PMReal number;
        for (ITBProductGroupWrapper* node : TBProductGroupWrapperIterator(top->get())) {
            // The iterator gives groups as well as records; only records are counted and asked.
            if (node->GetType() != ITBProductGroupWrapper::kRecordWrapper) continue;
            ++records;
            for (const PMString& name : names) {
                node->GetSpecialFieldNameContent(name, text, number, nullptr);
                // Adding up the numbers gives the answers a use, so the compiler cannot drop work
                // whose result nobody reads.
                sum += ToDouble(number);
            }
        }
        benchmark::DoNotOptimize(sum);
        const auto asked = Clock::now();
        // Picks the innermost groups by their first child: a Section holds Family groups and is
        // passed over, a Family holds records and is sorted. The length is tested first so that no
        // child is read from an empty node.
        for (ITBProductGroupWrapper* node : TBProductGroupWrapperIterator(top->get()))
            if (node->Length() > 0 && node->GetByIndex(0)->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
                node->SortByFieldName(price, kFalse);
                ++groups;
            }
        const auto sorted = Clock::now();
        build += Seconds(start, built);
        ask += Seconds(built, asked);
        sort += Seconds(asked, sorted);
        state.PauseTiming();
        top.reset();  // the release of the tree is not measured
        state.ResumeTiming();
    }
    // A tree that lost records would look faster than it is, so a wrong count turns the result
    // into an error.
    if (records != count) state.SkipWithError("the tree does not hold every record");
    // All records handled over all iterations. With 3 iterations of 100,000, a build total of 0.06
    // seconds gives 0.06 / 300,000 * 1e9 = 200 ns per record.
    const double n = static_cast<double>(state.iterations()) * count;
    state.counters["groups"] = groups;
    state.counters["build ns/rec"] = build / n * 1e9;
    state.counters["ask ns/rec"] = ask / n * 1e9;
    state.counters["sort ns/rec"] = sort / n * 1e9;
    PerRecord(state, count);
}
BENCHMARK(BM_WrapperTree)->Arg(100'000)->Arg(kRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: the same records in vectors, grouped by section and family, each group
// stable-sorted by price, walked flat for the same three answers.
void BM_PlainVectors(benchmark::State& state)
{
    TreeFixture& f = Fixture();
    if (!f.IsReady()) return state.SkipWithError("the view could not be made");
    const int32 count = static_cast<int32>(state.range(0));
    // Copied before the timing starts. The groups hold pointers into this vector, so it has to
    // outlive them and must not grow.
    const std::vector<PlainRecord> records(f.fPlain.begin(), f.fPlain.begin() + count);
    for (auto _ : state) {
        std::vector<std::vector<const PlainRecord*>> groups(static_cast<size_t>(kOuterGroups * kInnerGroups));
        // Section and family make one flat group number: section 7 and family 42 give 742, and the
        // highest, 99 and 99, gives 9,999, the last group.
        for (const PlainRecord& record : records)
            groups[static_cast<size_t>(record.fSection * kInnerGroups + record.fFamily)].push_back(&record);
        double sum = 0;
        // Walks the groups before they are sorted, as the tree is asked before its sort. Prices 5,
        // 8 and 2 in one group add 1 + 2 + 3 for the index, 1 for the last record and 8 + 2 - 1
        // for the next price, 16 in all.
        for (const auto& group : groups)
            for (size_t i = 0; i < group.size(); ++i) {
                sum += static_cast<double>(i + 1);
                sum += i + 1 == group.size() ? 1.0 : 0.0;
                // The last record of a group has no next price and adds -1 instead, which also
                // keeps the read inside the group.
                sum += i + 1 < group.size() ? group[i + 1]->fPrice : -1.0;
            }
        benchmark::DoNotOptimize(sum);
        // Highest price first, so 5, 8, 2 becomes 8, 5, 2; records with equal prices keep the
        // order in which they were grouped.
        for (auto& group : groups)
            std::stable_sort(group.begin(), group.end(),
                             [](const PlainRecord* a, const PlainRecord* b) { return a->fPrice > b->fPrice; });
        benchmark::DoNotOptimize(groups.data());
    }
    PerRecord(state, count);
}
// The sizes and the iteration count are those of BM_WrapperTree, so the two results can be
// compared line by line.
BENCHMARK(BM_PlainVectors)->Arg(100'000)->Arg(kRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace WrapperTreeBench
}  // namespace
