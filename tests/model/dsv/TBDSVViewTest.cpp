// A view over a project's records: its rows filtered, sorted (numbers as numbers, text by
// the field's language or without case), grouped with match values and expansion kept,
// quick-searched, and changed by ITBDSV's operations.

#include "DSVViewFixture.h"

#include "TBDSVCache.h"
#include "TBGeometryNames.h"

#include "base/MemoryStream.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The memory this process holds in RAM, in bytes.
int64 ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64 size = 0;
    int64 resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

class DSVViewTest : public DSVViewFixture {
protected:
    DSVViewTest() : DSVViewFixture("dsvview") {}
};

const FieldSetup kPrice{"Price", ITBFieldDefinition::kNumeric};

TEST_F(DSVViewTest, SortingOrdersNumbersAsNumbersAndTextWithoutCase)
{
    MakeView({{"Name"}, kPrice}, {{"apple", "10"}, {"Banana", "9"}, {"cherry", "100"}, {"Apple", "1.000000001"},
                                  {"date", "1.000000002"}});
    SortBy({{1, true}});
    Organise();
    EXPECT_EQ(Rows(), "Apple date Banana apple cherry");  // 1e-8 apart counts as equal: data-source order
    SortBy({{0, true}});
    Organise();
    EXPECT_EQ(Rows(), "apple Apple Banana cherry date");
    SortBy({{0, false}});
    Organise();
    EXPECT_EQ(Rows(), "date cherry Banana apple Apple");  // ties stay in data-source order
}

// Options taken over from elsewhere are fitted to the view first, by command (undoable) or
// directly alike.
TEST_F(DSVViewTest, AdoptedOptionsAreFittedToTheViewsColumnsAndFields)
{
    MakeView({{"Name"}, {"Colour"}, {"Size"}, kPrice}, {{"a", "red", "S", "1"}});
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    columns->RemoveAt(3);  // the view shows no Price column
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    for (const int16 byCommand : {int16(0), int16(1)}) {
        SCOPED_TRACE(byCommand ? "by command" : "directly");
        InterfacePtr<IPMUnknown> scratch(static_cast<IPMUnknown*>(CreateObject(kTBDSVBoss, IID_ITBDSVUTILS)));
        // Levels on a field the view has no column for go; of repeated names the later stays.
        InterfacePtr<ITBDSVGroupOptions> levels(scratch, IID_ITBDSVGROUPOPTIONS);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> wanted(4);
        const char* names[] = {"Colour", "Size", "COLOUR", "Price"};
        for (int32 i = 0; i < 4; ++i) wanted[i].fField = PMString(names[i]);
        levels->SetCriteriaList(wanted);
        levels->SetHideSingleEmptyGroups(kTrue);
        utils->Adopt(levels.get(), byCommand);
        std::string kept;
        for (const auto& level : group->GetCriteriaList()) kept += level.fField.GetUTF8String() + " ";
        EXPECT_EQ(kept, "Size COLOUR ");
        EXPECT_TRUE(group->GetHideSingleEmptyGroups());

        // Names become field positions, of the later of repeats; a field without a column
        // keeps its place in the sort.
        InterfacePtr<ITBDSVSortOptions> order(scratch, IID_ITBDSVSORTOPTIONS);
        K2Vector<ITBDSVSortOptions::SortCriteria> criteria(4);
        const char* sortNames[] = {"Colour", "Size", "Colour", "Price"};
        for (int32 i = 0; i < 4; ++i) criteria[i].fName = PMString(sortNames[i]);
        order->SetCriteriaList(criteria);
        utils->Adopt(order.get(), byCommand);
        std::string positions;
        for (const auto& criterion : sort->GetCriteriaList()) positions += std::to_string(criterion.fIndex) + " ";
        EXPECT_EQ(positions, "2 1 3 ");

        // Widths held in 40..2000, the view's columns the list lacks appended hidden, the
        // first shown when none is; an empty list is not taken at all.
        InterfacePtr<ITBDSVFieldViewList> loaded(scratch, IID_ITBDSVFIELDVIEWLIST);
        loaded->EmptyList();
        utils->Adopt(loaded.get(), byCommand);
        EXPECT_EQ(columns->Length(), 3);
        for (const auto& [name, width] : {std::pair{"Size", 10}, {"Name", 5000}, {"Gone", 100}}) {
            auto* column = new TBDSVFieldView(PMString(name));
            column->SetWidth(width);
            column->SetVisible(kFalse);
            loaded->Append(column);
        }
        utils->Adopt(loaded.get(), byCommand);
        std::string shown;
        for (int32 c = 0; c < columns->Length(); ++c) {
            const ITBDSVFieldView* column = columns->GetByIndex(c);
            shown += (column->GetVisibleFlag() ? "" : "-") + column->GetName().GetUTF8String() + "@" +
                     std::to_string(column->GetWidth()) + " ";
        }
        EXPECT_EQ(shown, "Size@40 -Name@2000 -Colour@100 ");

        // A filter on a field the project lacks is not taken.
        InterfacePtr<ITBDSVFilter> wrong(scratch, IID_ITBDSVFILTER);
        wrong->SetParameter(0, PMString("Gone"), ITBDSVFilter::kEquals, PMString("x"));
        utils->Adopt(wrong.get(), byCommand);
        EXPECT_EQ(filter->GetParameterCount(), 0);

        // Put back for the other form.
        for (int32 c = 0; c < columns->Length(); ++c) columns->GetByIndex(c)->SetVisible(kTrue);
        group->SetCriteriaList({});
        group->SetHideSingleEmptyGroups(kFalse);
        sort->Clear();
    }
}

TEST_F(DSVViewTest, TextSortsByTheCollationOfTheFieldsLanguage)
{
    struct Case {
        const char* fLanguage;
        const char* fExpected;
    };
    const Case cases[] = {
        {"German", "Apfel Äpfel Äpple Birne Zebra"},
        {"Swedish", "Apfel Birne Zebra Äpfel Äpple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fLanguage);
        MakeView({{"Name", ITBFieldDefinition::kAlpha, c.fLanguage}},
                 {{"Zebra"}, {"Äpfel"}, {"Birne"}, {"Apfel"}, {"Äpple"}});
        SortBy({{0, true}});
        Organise();
        EXPECT_EQ(Rows(), c.fExpected);
        TearDown();
        ModelHostTest::SetUp();
    }
}

TEST_F(DSVViewTest, GroupingNestsRecordsCaseInsensitivelyAndKeepsExpansion)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "de", "Bonn"}});
    GroupBy({"Country", "City"});
    Organise();
    EXPECT_EQ(Rows(), "[DE] [FR]");

    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->Expand(0, 0);
    EXPECT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] [FR]");
    table->Expand(1, 0);
    EXPECT_EQ(Rows(), "[DE] .[Berlin] ..1 .[Bonn] [FR]");

    // Regrouping keeps the expanded groups expanded.
    Organise();
    EXPECT_EQ(Rows(), "[DE] .[Berlin] ..1 .[Bonn] [FR]");
    InterfacePtr<ITBDSVRecordOrganizer> organizer(fView, IID_ITBDSVRECORDORGANIZER);
    organizer->Group(kTrue);
    EXPECT_EQ(Rows(), "[DE] .[Berlin] ..1 .[Bonn] ..3 [FR] .[Paris] ..2");

    // Sorting again flattens the groups.
    organizer->Sort();
    EXPECT_EQ(Rows(), "1 2 3");
}

TEST_F(DSVViewTest, RegroupingDeselectsOnlyTheRecordsItHides)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "de", "Bonn"}});
    GroupBy({"Country", "City"});
    Organise();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->Expand(0, 0);
    table->Expand(1, 0);
    ASSERT_EQ(Rows(), "[DE] .[Berlin] ..1 .[Bonn] [FR]");
    table->SelectRow(2, kFalse);
    auto* bonn = dynamic_cast<TBGroupRow*>(table->GetRow(3));
    ASSERT_NE(bonn, nullptr);
    bonn->GetChild(0)->SetSelected(1);

    Organise();
    ASSERT_EQ(Rows(), "[DE] .[Berlin] ..1 .[Bonn] [FR]");
    EXPECT_EQ(table->GetSelectedRowIndexes(), (K2Vector<int32>{2}));
    bonn = dynamic_cast<TBGroupRow*>(table->GetRow(3));
    ASSERT_NE(bonn, nullptr);
    EXPECT_FALSE(bonn->GetChild(0)->IsSelected());
}

TEST_F(DSVViewTest, MatchValuesKeepOnlyMatchingRecordsAndStoreTheMatchNameByCommand)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "de", "Bonn"}});
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetCriteriaList({Level("Country", "City", "DE"), Level("City")});
    Organise();
    EXPECT_EQ(Rows(), "[Berlin]");
    EXPECT_EQ(group->GetCriteriaList()[0].fMatchName.GetUTF8String(), "Berlin");
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_TRUE(group->GetCriteriaList()[0].fMatchName.IsEmpty());
}

TEST_F(DSVViewTest, SingleEmptySubGroupsDissolveWhenAsked)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", ""}, {"2", "DE", ""}, {"3", "FR", "Paris"}});
    GroupBy({"Country", "City"});
    InterfacePtr<ITBDSVRecordOrganizer> organizer(fView, IID_ITBDSVRECORDORGANIZER);
    organizer->Group(kTrue);
    EXPECT_EQ(Rows(), "[DE] .[] ..1 ..2 [FR] .[Paris] ..3");
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetHideSingleEmptyGroups(kTrue);
    organizer->Group(kTrue);
    EXPECT_EQ(Rows(), "[DE] .1 .2 [FR] .[Paris] ..3");
    // The selection and the table's own references stay with the rows that stay.
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) EXPECT_GE(table->GetRow(i)->GetRefCount(), 1);
}

TEST_F(DSVViewTest, AChainOfSingleEmptyGroupsCollapsesIntoItsTopGroup)
{
    MakeView({{"Key"}, {"Country"}, {"City"}, {"Street"}},
             {{"1", "DE", "", ""}, {"2", "FR", "Paris", ""}, {"3", "FR", "Paris", "Rue A"}, {"4", "SE", "", ""}});
    GroupBy({"Country", "City", "Street"});
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetHideSingleEmptyGroups(kTrue);
    InterfacePtr<ITBDSVRecordOrganizer> organizer(fView, IID_ITBDSVRECORDORGANIZER);
    organizer->Group(kTrue);
    EXPECT_EQ(Rows(), "[DE] .1 [FR] .[Paris] ..[] ...2 ..[Rue A] ...3 [SE] .4");
}

TEST_F(DSVViewTest, EmptyNumbersComeLastInAscendingGroupingSorts)
{
    MakeView({{"Key"}, kPrice}, {{"a", ""}, {"b", "5"}, {"c", "-1"}});
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    GroupBy({"Price"});
    InterfacePtr<ITBDSVRecordOrganizer> organizer(fView, IID_ITBDSVRECORDORGANIZER);
    organizer->Group(kTrue);
    EXPECT_EQ(Rows(), "[-1] .c [5] .b [] .a");
    // A plain sort reads the empty number as 0.
    group->SetCriteriaList({});
    SortBy({{1, true}});
    Organise();
    EXPECT_EQ(Rows(), "c a b");
}

// Thousands of rows take another way through the sort than a handful: equal numbers, texts
// sharing long beginnings and letter case, negative numbers, empty cells and a field whose
// every value is the same must come out in the order of the criteria with ties in data-source
// order all the same.
// Records of field objects, and rows of a value store: a sort reads a row's cells where they lie
// and makes no field object.
class DSVViewSortTest : public DSVViewTest, public ::testing::WithParamInterface<FixtureRecords> {};

INSTANTIATE_TEST_SUITE_P(Records, DSVViewSortTest,
                         ::testing::Values(FixtureRecords::kObjects, FixtureRecords::kStored));

TEST_P(DSVViewSortTest, AViewOfThousandsOfRowsSortsAsTheCriteriaSay)
{
    constexpr int kCount = 5000;
    std::vector<std::string> cells;
    cells.reserve(3 * kCount);
    std::vector<std::vector<const char*>> rows;
    struct Expected {
        int fId;
        double fPrice;
        std::string fName;  // lower case: the sort ignores letter case
    };
    std::vector<Expected> expected;
    for (int i = 0; i < kCount; ++i) {
        const int cents = (i * 7919) % 2301 - 1150;  // most values twice
        const int n = (i * 31) % 97;
        std::string name = i % 5 == 0 ? "Ab" + std::to_string(n) : "Shared beginning " + std::to_string(n);
        if (i % 3 == 0) name[0] = static_cast<char>(std::tolower(name[0]));
        char price[32];
        std::snprintf(price, sizeof price, "%s%d.%02d", cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100);
        // Numbers a few steps of 1e-8 apart differ in their last bits alone.
        if (i % 7 == 0) std::snprintf(price, sizeof price, "5.00000%02d", i % 100);
        cells.push_back(std::to_string(i));
        cells.push_back(i % 41 == 0 ? std::string() : std::string(price));
        cells.push_back(name);
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        const double number = i % 7 == 0 ? 5.0 + (i % 100) * 1e-7 : cents / 100.0;
        expected.push_back({i, i % 41 == 0 ? 0.0 : number, name});
    }
    // The strings are all in place before their texts are taken.
    for (size_t r = 0; r < cells.size(); r += 3) {
        rows.push_back({cells[r].c_str(), cells[r + 1].c_str(), cells[r + 2].c_str(), "Same"});
    }
    MakeView({{"Id"}, kPrice, {"Name"}, {"Kind"}}, rows, kTBProjectBoss, GetParam());
    const auto order = [&] {
        std::string out;
        for (const Expected& e : expected) out += (out.empty() ? "" : " ") + std::to_string(e.fId);
        return out;
    };
    const struct {
        std::vector<std::pair<int32, bool>> fCriteria;
        std::function<bool(const Expected&, const Expected&)> fBefore;
    } kCases[] = {
        {{{1, true}, {2, false}},
         [](const Expected& a, const Expected& b) {
             if (a.fPrice != b.fPrice) return a.fPrice < b.fPrice;
             return a.fName > b.fName;
         }},
        {{{2, true}}, [](const Expected& a, const Expected& b) { return a.fName < b.fName; }},
        {{{1, false}}, [](const Expected& a, const Expected& b) { return a.fPrice > b.fPrice; }},
        {{{3, true}, {1, false}}, [](const Expected& a, const Expected& b) { return a.fPrice > b.fPrice; }},
        {{{3, false}}, [](const Expected&, const Expected&) { return false; }},
    };
    for (const auto& c : kCases) {
        SortBy(c.fCriteria);
        Organise();
        std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.fId < b.fId; });
        std::stable_sort(expected.begin(), expected.end(), c.fBefore);
        EXPECT_EQ(Rows(), order());
    }
    if (GetParam() != FixtureRecords::kStored) return;
    // The table shows the records by their Id, whose objects that makes; the sorted fields
    // stay cells.
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (ITBRecord* record : *records)
        for (int32 field : {1, 2, 3}) ASSERT_FALSE(TBRecord::PlainOf(record)->GetFieldObject(field)) << field;
}

// A row without a record sorts as an empty number, after the records' rows of the same value,
// rows without a record in the order they stood in: in a small table and in one of thousands
// of rows alike, whatever order the rows lie in in memory.
TEST_F(DSVViewTest, RowsWithoutARecordSortAsEmptyAfterEqualRecordsInTheirTableOrder)
{
    for (const int count : {5, 3000}) {
        SCOPED_TRACE(count);
        const auto price = [](int id) { return (id * 37) % 101 - 50; };
        std::vector<std::string> cells;
        for (int i = 0; i < count; ++i) {
            cells.push_back(std::to_string(i));
            cells.push_back(std::to_string(price(i)));
        }
        std::vector<std::vector<const char*>> rows;
        for (size_t r = 0; r < cells.size(); r += 2) rows.push_back({cells[r].c_str(), cells[r + 1].c_str()});
        MakeView({{"Id"}, kPrice}, rows);
        // Made one after the other and put among the records' rows the other way round: the
        // table holds bare[3] first and bare[0] last.
        std::vector<TBRecordRow*> bare;
        for (int i = 0; i < 4; ++i) bare.push_back(new TBRecordRow(nullptr));
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        auto& tableRows = table->GetRows();
        for (size_t i = 0; i < bare.size(); ++i) {
            bare[i]->AddRef();
            tableRows.insert(tableRows.begin() + static_cast<std::ptrdiff_t>((bare.size() - i) * count / 5), bare[i]);
        }
        SortBy({{1, true}});
        Organise();
        std::vector<int> ids(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) ids[static_cast<size_t>(i)] = i;
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return price(a) < price(b); });
        const auto firstAbove = std::find_if(ids.begin(), ids.end(), [&](int id) { return price(id) > 0; });
        const auto firstBare = static_cast<int32>(firstAbove - ids.begin());
        std::string expected;
        for (auto id = ids.begin(); id != ids.end(); ++id)
            expected += (id == firstAbove ? "- - - - " : "") + std::to_string(*id) + (id + 1 == ids.end() ? "" : " ");
        EXPECT_EQ(Rows(), expected);
        for (int32 i = 0; i < 4; ++i) EXPECT_EQ(table->GetRow(firstBare + i), bare[static_cast<size_t>(3 - i)]);
        TearDown();
        ModelHostTest::SetUp();
    }
}

TEST_F(DSVViewTest, SortAddsOneUndoStepAndLuaSortNone)
{
    MakeView({{"Name"}, kPrice}, {{"b", "2"}, {"a", "3"}, {"c", "1"}});
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    SortBy({{0, true}});
    EXPECT_FALSE(view->Sort("Weight", kTrue, kTrue));
    ASSERT_TRUE(view->Sort("Price", kTrue, kTrue));
    ASSERT_EQ(sort->GetCriteriaList().size(), 2u);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 0);
    EXPECT_EQ(sort->GetCriteriaList()[1].fIndex, 1);
    ASSERT_TRUE(view->Sort("Price", kFalse, kFalse));
    EXPECT_EQ(Rows(), "a b c");
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(sort->GetCriteriaList().size(), 2u);

    const bool couldUndo = CmdUtils::CanUndo(DataBase());
    ASSERT_TRUE(view->LUASort("Name", kFalse, kFalse));
    EXPECT_EQ(Rows(), "c b a");
    ASSERT_EQ(CmdUtils::Undo(DataBase()), couldUndo ? kSuccess : kFailure);
    // Had the direct sort been a step, undo would give Name, Price back; it takes back the
    // first sort instead.
    ASSERT_EQ(sort->GetCriteriaList().size(), 1u);
    EXPECT_EQ(sort->GetCriteriaList()[0].fAscending, kTrue);
}

TEST_F(DSVViewTest, AdoptingNewFieldDefinitionsFollowsThemInColumnsGroupingAndSort)
{
    MakeView({{"Name"}, kPrice, {"Country"}}, {{"b", "2", "DE"}, {"a", "3", "FR"}, {"c", "1", "DE"}});
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    columns->SetHeaderCount(5);
    // Sorted through the view: each criterion keeps its field's name.
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    ASSERT_TRUE(view->Sort("Country", kFalse, kFalse));
    ASSERT_TRUE(view->Sort("Price", kTrue, kTrue));
    GroupBy({"Country"});
    Organise();
    ASSERT_EQ(Rows(), "[DE] [FR]");

    // The source dropped Country and gained Weight, in front of the others.
    FillProject({{"Weight"}, {"Name"}, kPrice}, {{"9", "b", "2"}, {"8", "a", "3"}, {"7", "c", "1"}});
    InterfacePtr<ICommand> adopt(Utils<ITBCommands>()->QueryTBDSVAdoptFieldDefinitionsCmd(fView));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(adopt.get()), kSuccess);

    std::string names;
    for (const ITBDSVFieldView* column : *columns)
        names += column->GetName().GetUTF8String() + (column->GetVisible() ? "+ " : "- ");
    EXPECT_EQ(names, "Name+ Price+ Weight+ ");
    EXPECT_EQ(columns->GetHeaderCount(), 3);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    EXPECT_FALSE(utils->IsGrouped());
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    ASSERT_EQ(sort->GetCriteriaList().size(), 1u);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 2);  // Price, now third among the definitions
    EXPECT_TRUE(sort->GetCriteriaList()[0].fAscending);
    EXPECT_EQ(Rows(1), "c b a");
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    EXPECT_EQ(table->GetNumberOfColumns(), 3);

    // One step: undo brings the old columns, grouping and sort back.
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(columns->Length(), 3);
    EXPECT_EQ(columns->GetByIndex(2)->GetName().GetUTF8String(), "Country");
    EXPECT_TRUE(utils->IsGrouped());
    EXPECT_EQ(sort->GetCriteriaList().size(), 2u);
}

// A sort read back from the workspace knows its fields only by their positions among the
// field definitions, not among the columns: a moved column changes nothing it sorts by.
TEST_F(DSVViewTest, AdoptingDefinitionsKeepsAnUnnamedSortOnItsFieldWhateverTheColumnOrder)
{
    MakeView({{"Name"}, kPrice, {"Country"}}, {{"b", "2", "DE"}, {"a", "3", "FR"}, {"c", "1", "SE"}});
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    columns->Move(columns->GetByName("Price"), columns->GetByName("Country"));
    SortBy({{1, false}});
    Organise();
    ASSERT_EQ(Rows(), "a b c");

    InterfacePtr<ICommand> adopt(Utils<ITBCommands>()->QueryTBDSVAdoptFieldDefinitionsCmd(fView));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(adopt.get()), kSuccess);
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    ASSERT_EQ(sort->GetCriteriaList().size(), 1u);
    EXPECT_EQ(sort->GetCriteriaList()[0].fName.GetUTF8String(), "Price");
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 1);
    EXPECT_EQ(Rows(), "a b c");

    // Named now, the criterion follows its field to another position.
    FillProject({{"Country"}, {"Name"}, kPrice}, {{"DE", "b", "2"}, {"FR", "a", "3"}, {"SE", "c", "1"}});
    InterfacePtr<ICommand> again(Utils<ITBCommands>()->QueryTBDSVAdoptFieldDefinitionsCmd(fView));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(again.get()), kSuccess);
    EXPECT_EQ(sort->GetCriteriaList()[0].fIndex, 2);
    EXPECT_EQ(Rows(1), "a b c");
}

TEST_F(DSVViewTest, AViewIsFilteredByItsFiltersUnlessItShowsItsCachedRecords)
{
    MakeView({{"Name"}, kPrice}, {{"b", "2"}, {"a", "3"}});
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    EXPECT_FALSE(utils->IsFiltered());
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    filter->SetParameter(0, "Price", ITBDSVFilter::kGreaterThan, "2");
    EXPECT_TRUE(utils->IsFiltered());
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    cache->SetState(1);
    EXPECT_FALSE(utils->IsFiltered());
}

TEST(GroupGeometryTest, GroupValuesBecomeFolderNamesThatStayInside)
{
    const std::string long130(130, 'x');
    const struct {
        std::string fValue;
        std::string fFolder;
    } cases[] = {
        {"Shirts", "Shirts"}, {"a/b:c", "a[fs]b[cn]c"},
        {"x\\y", "x[bs]y"},
        {"", "[empty]"},      {".", "[dt]"},
        {"..", "[dt][dt]"},   {"...a", "...a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fValue);
        EXPECT_EQ(TBGroupRow::GeometryFolderName(PMString(c.fValue.c_str())).GetUTF8String(), c.fFolder);
    }
    // Two long values that differ past the cut keep folders of their own, each as long as a
    // name may be; the panel's drop and pagination name them alike.
    const PMString one(long130 + "1"), two(long130 + "2");
    EXPECT_NE(TBGroupRow::GeometryFolderName(one), TBGroupRow::GeometryFolderName(two));
    EXPECT_EQ(TBGroupRow::GeometryFolderName(one).CharCount(), 128);
    EXPECT_EQ(TBGroupRow::GeometryFolderName(one), TBGeometryNames::Name(one));
}

TEST_F(DSVViewTest, AGroupsGeometryFileLiesInItsLevelsFoldersInsideTheAssetFolder)
{
    MakeView({{"Key"}}, {{"1"}});
    IDFile assets;
    ASSERT_NO_FATAL_FAILURE(MakeAssetFolder(assets));

    auto* top = new TBGroupRow("..", "Country", 0);
    top->AddRef();
    auto* city = new TBGroupRow("a/b", "City", 0);
    top->AddChild(city);
    IDFile file;
    EXPECT_EQ(city->GetGeometryFile(fProject.get(), file, 0), 0);  // no folders yet, none made
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(city->UpdateHasGeometryFlag(fProject.get()), 2);
    ASSERT_EQ(city->GetGeometryFile(fProject.get(), file, 1), 1);
    EXPECT_EQ(file.GetPath(), assets.GetPath() / "[dt][dt]" / "a[fs]b" / "Group Geometry");
    EXPECT_EQ(city->UpdateHasGeometryFlag(fProject.get()), 2);  // the folders, not yet the file
    EXPECT_EQ(city->HasGeometry(), 0);
    std::ofstream(file.GetPath()) << "geometry";
    EXPECT_EQ(city->UpdateHasGeometryFlag(fProject.get()), 0);
    EXPECT_EQ(city->HasGeometry(), 1);
    top->Release();

    // The view refreshes the flag of every group it shows.
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    EXPECT_TRUE(utils->SynchronizeGroupGeometry());  // nothing grouped
    GroupBy({"Key"});
    Organise();
    std::filesystem::create_directories(assets.GetPath() / "1");
    std::ofstream(assets.GetPath() / "1" / "Group Geometry") << "geometry";
    EXPECT_FALSE(utils->SynchronizeGroupGeometry());
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    auto* group = dynamic_cast<TBGroupRow*>(table->GetRow(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->HasGeometry(), 1);
}

TEST_F(DSVViewTest, AGroupsGeometryIsCopiedOntoItsRecordsAssetFiles)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}, {"3"}, {"4"}});
    IDFile assets;
    ASSERT_NO_FATAL_FAILURE(MakeAssetFolder(assets));
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // Shirts holds records 1 and 2 and the sub-group Red with record 3; record 4 follows.
    auto* shirts = new TBGroupRow("Shirts", "Kind", 0);
    shirts->AddRef();
    auto* red = new TBGroupRow("Red", "Colour", 0);
    shirts->AddChild(new TBRecordRow(records->GetAt(0)));
    shirts->AddChild(new TBRecordRow(records->GetAt(1)));
    shirts->AddChild(red);
    red->AddChild(new TBRecordRow(records->GetAt(2)));
    shirts->AddChild(new TBRecordRow(records->GetAt(3)));
    const auto content = [&](const char* key) {
        std::ifstream in(assets.GetPath() / key);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto alerts = [] { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); };

    // No geometry file yet: the first record fails, told once, and the rest is left alone.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(shirts->CopyGeometryToChildren(fProject.get(), 0, 0), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].fText.GetUTF8String(), "The geometry of the group could not be copied.");
    EXPECT_FALSE(std::filesystem::exists(assets.GetPath() / "1"));
    EXPECT_FALSE(records->GetAt(0)->HasGeometry());

    IDFile file;
    ASSERT_EQ(shirts->GetGeometryFile(fProject.get(), file, 1), 1);
    std::ofstream(file.GetPath()) << "shirts";
    records->GetAt(1)->SetHasGeometry(1);  // record 2 keeps its own unless overwritten
    std::ofstream(assets.GetPath() / "2") << "own";
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(shirts->CopyGeometryToChildren(fProject.get(), 0, 0), 1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(content("1") + "|" + content("2") + "|" + content("3") + "|" + content("4"), "shirts|own||shirts");
    EXPECT_TRUE(records->GetAt(0)->HasGeometry());
    EXPECT_FALSE(records->GetAt(2)->HasGeometry());

    // Recursive: the sub-group copies its own file; overwrite replaces record 2's.
    ASSERT_EQ(red->GetGeometryFile(fProject.get(), file, 1), 1);
    std::ofstream(file.GetPath()) << "red";
    EXPECT_EQ(shirts->CopyGeometryToChildren(fProject.get(), 1, 1), 1);
    EXPECT_EQ(content("1") + "|" + content("2") + "|" + content("3") + "|" + content("4"), "shirts|shirts|red|shirts");
    EXPECT_TRUE(records->GetAt(2)->HasGeometry());

    // Cancelled at the second child: the first is copied, the rest is not, and the run counts
    // as a success.
    for (int32 i = 0; i < 4; ++i) {
        records->GetAt(i)->SetHasGeometry(0);
        std::filesystem::remove(assets.GetPath() / records->GetAt(i)->GetUniqueIdentifier().GetUTF8String());
    }
    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBGroupGeometryCopyingText"), 1);
    EXPECT_EQ(shirts->CopyGeometryToChildren(fProject.get(), 0, 0), 1);
    EXPECT_TRUE(records->GetAt(0)->HasGeometry());
    EXPECT_FALSE(records->GetAt(1)->HasGeometry());
    EXPECT_FALSE(records->GetAt(3)->HasGeometry());
    shirts->Release();
}

TEST_F(DSVViewTest, GroupingWritesTheRowCacheThatTheNextStartShows)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "de", "Bonn"}});
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    EXPECT_EQ(cache->GetState(), 0);
    GroupBy({"Country", "City"});
    utils->ApplyFilter();
    EXPECT_EQ(cache->GetState(), 2);
    EXPECT_FALSE(cache->IsEmpty());

    // The open group is cached as open: a start shows the cached rows, where grouping again
    // would show every group closed.
    table->Expand(0, 0);
    utils->ApplyFilter();
    ASSERT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] [FR]");
    table->Collapse(0, 0);
    Start();
    EXPECT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] [FR]");

    // Changed options order the rows afresh rather than show what was cached before.
    GroupBy({"Country"});
    utils->ApplyFilter();
    ASSERT_EQ(Rows(2), "[DE] .Berlin .Bonn [FR]");
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    ASSERT_TRUE(view->Sort("City", kFalse, kFalse));
    EXPECT_EQ(Rows(2), "[de] .Bonn .Berlin [FR]");  // the group shows its first record's value

    // Caching keeps a permanent cache permanent.
    cache->SetState(1);
    utils->Cache();
    EXPECT_EQ(cache->GetState(), 1);
    cache->SetState(0);
    utils->CacheRecordsPermanently();
    EXPECT_EQ(cache->GetState(), 1);
}

TEST_F(DSVViewTest, TheRowCacheBringsBackGroupedRowsAndALockedViewsRecords)
{
    MakeView({{"Key"}, {"Country"}, {"City"}}, {{"1", "DE", "Berlin"}, {"2", "FR", "Paris"}, {"3", "de", "Bonn"}});
    auto* project = dynamic_cast<TBProject*>(fProject.get());
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    project->BuildIndex();
    GroupBy({"Country", "City"});
    Organise();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->Expand(0, 0);
    table->Expand(2, 0);
    ASSERT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] ..3 [FR]");
    InterfacePtr<ICommand> update(Utils<ITBCommands>()->QueryTBDSVUpdateCacheCmd(fView, 2));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(update.get()), kSuccess);
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    EXPECT_EQ(cache->GetState(), 2);

    // Started again over a project that lost record 3: the cached groups come back as they
    // were opened, without the lost record, and without grouping again.
    records->Remove(2);
    project->IndexRecords(records.get());
    project->BuildIndex();
    EXPECT_TRUE(cache->ContainsUnknowns());
    Start();
    EXPECT_EQ(Rows(), "[DE] .[Berlin] .[Bonn] [FR]");

    // A permanent cache is what the view shows, whatever the filter lets through, until
    // Show All empties it.
    InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
    group->SetCriteriaList({});
    Start();
    ASSERT_EQ(Rows(), "1 2");
    table->Remove(1);
    cache->Save();
    EXPECT_FALSE(cache->IsEmpty());
    cache->SetState(1);
    InterfacePtr<ITBRecordList> cached(cache->QueryCachedProducts());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Length(), 1);
    Start();
    EXPECT_EQ(Rows(), "1");
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->ShowAll();
    EXPECT_EQ(Rows(), "1 2");
    EXPECT_FALSE(cache->IsActive());
    EXPECT_TRUE(cache->IsEmpty());

    cache->Save();
    cache->SetState(1);
    InterfacePtr<ICommand> flush(Utils<ITBCommands>()->QueryTBDSVFlushCacheCmd(cache.get()));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(flush.get()), kSuccess);
    EXPECT_FALSE(cache->IsActive());
    EXPECT_TRUE(cache->IsEmpty());
}

// A stored row cache is believed only as far as the stream's bytes go: a block longer than
// what follows it reads as no cache and takes no room, whatever length it states.
TEST_F(DSVViewTest, AStoredRowCacheIsReadOnlyAsFarAsTheBytesGo)
{
    MakeView({{"Key"}}, {{"1"}, {"2"}, {"5"}});
    dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    InterfacePtr<ITBDSVCache> held(fView, IID_ITBDSVCACHE);
    auto* cache = dynamic_cast<TBDSVCache*>(held.get());
    ASSERT_TRUE(cache);
    auto read = [cache](std::vector<uint8> bytes) {
        MemoryStream in(std::move(bytes));
        cache->ReadWrite(&in, kTBDSVCacheImpl);
    };
    auto cachedKeys = [cache] {
        InterfacePtr<ITBRecordList> records(cache->QueryCachedProducts());
        std::string keys;
        for (int32 i = 0; records && i < records->Length(); ++i)
            keys += records->GetAt(static_cast<uint32>(i))->GetUniqueIdentifier().GetUTF8String();
        return keys;
    };

    // Schema 1, state 0x0535, a length of 0x3e000015 and then the 21 bytes of three records.
    const std::vector<uint8> damaged = {0x00, 0x01, 0x05, 0x35, 0x3e, 0x00, 0x00, 0x15, 0x70, 0x01,
                                        0x00, 0x00, 0x00, 0x31, 0x00, 0x70, 0x01, 0x00, 0x00, 0x00,
                                        0x32, 0x00, 0x70, 0x01, 0x00, 0x00, 0x00, 0x35, 0x00};
    const int64 before = ResidentBytes();
    read(damaged);
    EXPECT_LT(ResidentBytes() - before, int64{64} << 20) << "room made for the stated length";
    EXPECT_TRUE(cache->IsEmpty());

    // The same records with their true length read back; one byte short, nothing does.
    std::vector<uint8> whole = damaged;
    whole[4] = whole[5] = whole[6] = 0;
    whole[7] = 21;
    read(whole);
    EXPECT_EQ(cachedKeys(), "125");
    whole[7] = 22;
    read(whole);
    EXPECT_TRUE(cache->IsEmpty());
    EXPECT_EQ(cachedKeys(), "");
}

// The rows a quick search shows are not the view's: the row cache cannot take them, and the
// groups it held before grow old. The next start groups the records afresh.
TEST_F(DSVViewTest, ARowCacheThatAQuickSearchKeptFromBeingRewrittenIsNotShownAgain)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}});
    GroupBy({"Country"});
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->ApplyFilter();
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    ASSERT_EQ(cache->GetState(), 2);
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("DE");
    ASSERT_EQ(Rows(), "[DE]");

    // A synchronisation brings a record from Sweden while the search is applied.
    FillProject({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "SE"}});
    utils->DoUpdates(0x38);
    ASSERT_EQ(Rows(), "[DE]");

    // Started again, as after a restart: no search, every group.
    search->Reset();
    Start();
    EXPECT_EQ(Rows(), "[DE] [FR] [SE]");
}

// A permanent cache holds the records the view is narrowed to: a quick search looks only
// among them, and a filter that searches the entire data source looks beyond them again.
TEST_F(DSVViewTest, APermanentCacheBoundsTheQuickSearchButNotAFilterOverEverything)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "DE"}, {"3", "FR"}});
    dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->Remove(1);
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    cache->Save();
    cache->SetState(1);
    Start();
    ASSERT_EQ(Rows(), "1 3");

    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search("DE");
    EXPECT_EQ(Rows(), "1");
    search->Search("");
    EXPECT_EQ(Rows(), "1 3");

    InterfacePtr<ITBDSVFilter> current(fView, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilter> german(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    german->SetParameterCount(1);
    german->SetParameter(0, "Country", ITBDSVFilter::kEquals, "DE");
    ASSERT_TRUE(german->GetSearchEntire());
    InterfacePtr<ICommand> apply(Utils<ITBCommands>()->QueryTBDSVApplyFilterCmd(current, german, kTrue));
    ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(apply.get()), kSuccess);
    EXPECT_EQ(Rows(), "1 2");
    EXPECT_FALSE(cache->IsPermanent());
}

TEST_F(DSVViewTest, SelectWithoutFieldSelectsEveryColumnAndNoRow)
{
    MakeView({{"Name"}, kPrice}, {{"b", "2"}, {"a", "3"}});
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    EXPECT_TRUE(view->Select(0, -1, nullptr));
    EXPECT_EQ(table->CountSelectedColumns(), 2);
    EXPECT_EQ(table->CountSelectedRows(), 0);
    PMString missing("Weight");
    EXPECT_FALSE(view->Select(0, 1, &missing));
    EXPECT_EQ(table->CountSelectedRows(), 0);
    PMString price("Price");
    EXPECT_TRUE(view->Select(0, 1, &price));
    EXPECT_EQ(table->GetSelectedColumns(), (K2Vector<int32>{1}));
    EXPECT_EQ(table->CountSelectedRows(), 2);
}

TEST_F(DSVViewTest, SelectKeepsToTheRowsTheTableHas)
{
    MakeView({{"Name"}, kPrice}, {{"b", "2"}, {"a", "3"}, {"c", "4"}});
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    const struct {
        int32 fFirst, fLast;
        K2Vector<int32> fSelected;
    } cases[] = {
        {1, INT32_MAX, {1, 2}},
        {INT32_MIN, 0, {0}},
        {INT32_MIN, INT32_MAX, {0, 1, 2}},
        {3, INT32_MAX, {}},  // past the rows: nothing stays selected
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(view->Select(c.fFirst, c.fLast, nullptr));
        EXPECT_EQ(table->GetSelectedRowIndexes(), c.fSelected) << c.fFirst << ".." << c.fLast;
    }
}

TEST_F(DSVViewTest, QuickSearchMatchesByMarkersAndFoldedCase)
{
    MakeView({{"Name"}, {"Street"}}, {{"abc", "Hauptstraße"}, {"xabc", "Ring"}, {"abcx", "Weg"}, {"ABC", "x"}});
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    struct Case {
        const char* fTerm;
        const char* fRows;
    };
    const Case cases[] = {
        {"\"abc\"", "abc ABC"},
        {"abc*", "abc abcx ABC"},
        {"*abc", "abc xabc ABC"},
        {"*abc*", "abc xabc abcx ABC"},
        {"STRASSE", "abc"},
        {"**", ""},
        {"", "abc xabc abcx ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fTerm);
        search->Search(c.fTerm);
        EXPECT_EQ(Rows(), c.fRows);
    }
    search->Search("straße");
    EXPECT_EQ(search->GetHitCount(), 1);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    EXPECT_TRUE(search->IsFieldInSearchResults(records->GetAt(0)->GetFieldByIndex(1)));
    EXPECT_FALSE(search->IsFieldInSearchResults(records->GetAt(0)->GetFieldByIndex(0)));
    // A repopulation runs the stored search again.
    EXPECT_EQ(Rows(), "abc");
    Start();
    EXPECT_EQ(Rows(), "abc");
}

TEST_F(DSVViewTest, SelectionsSurviveARebuild)
{
    MakeView({{"Key"}, {"Country"}}, {{"1", "DE"}, {"2", "FR"}, {"3", "DE"}});
    GroupBy({"Country"});
    Organise();
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    table->Expand(1, 0);
    table->Expand(0, 0);
    ASSERT_EQ(Rows(), "[DE] .1 .3 [FR] .2");
    table->SelectRow(0, 0);
    table->SelectRow(4, 1);
    table->SelectColumn(1, 0);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->StartupPanel(kTrue, kFalse, kFalse);
    EXPECT_EQ(Rows(), "[DE] .1 .3 [FR] .2");
    EXPECT_EQ(table->GetSelectedRowIndexes(), (K2Vector<int32>{0, 4}));
    EXPECT_EQ(table->GetSelectedColumns(), (K2Vector<int32>{1}));
}

// However often the panels are asked to update before the next idle time, the projects
// are flushed and the panels told once; each view of the project redraws once.
TEST_F(DSVViewTest, ACombinedViewHidesTheColumnsThatOnlyHoldPlaceholders)
{
    MakeView({{"Key"}, {"Stock"}, {"Colour"}}, {{"1", "", ""}, {"2", "", "red"}}, kTBCombinedProjectBoss);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    // Stock comes from no source for any record, Colour from one for the second record.
    auto placeholder = [&](int32 record, const char* name) {
        ITBRecord* owner = records->GetAt(static_cast<uint32>(record));
        ITBField* field = owner->GetFieldByName(name);
        auto* stand = new TBPlaceHolderField;
        stand->SetFieldDefinition(field->GetFieldDefinition());
        owner->Replace(field, stand);
    };
    placeholder(0, "Stock");
    placeholder(1, "Stock");
    placeholder(0, "Colour");
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
    auto columns = [&] {
        std::string out;
        for (int32 i = 0; i < table->GetNumberOfColumns(); ++i)
            out += (i ? " " : "") + table->GetHeaderString(i).GetUTF8String();
        return out;
    };
    utils->ApplyFilter();
    EXPECT_EQ(columns(), "Key Stock Colour") << "a view without other sources shows every column";

    InterfacePtr<ITBExternalDataManager> sources(fProject, IID_ITBEXTERNALDATAMANAGER);
    sources->AddExternalDataSource(sources->NewExternalDataSource());
    utils->ApplyFilter();
    EXPECT_EQ(columns(), "Key Colour");
    InterfacePtr<ITBDSVFilter> filter(fView, IID_ITBDSVFILTER);
    filter->SetParameterCount(1);
    filter->SetParameter(0, "Key", ITBDSVFilter::kEquals, "1");
    utils->ApplyFilter();
    EXPECT_EQ(columns(), "Key") << "only the rows shown count";
}

TEST_F(DSVViewTest, RedrawsBeforeIdleTimeMakeOneRun)
{
    MakeView({{"Name"}}, {{"a"}, {"b"}});
    const UIDRef first = fView;
    Start();
    fView = NewTestView("Products");
    fHost->RunIdle();

    InterfacePtr<ISubject> firstSubject(first, IID_ISUBJECT);
    InterfacePtr<ISubject> secondSubject(fView, IID_ISUBJECT);
    InterfacePtr<ISubject> workspace(QuerySessionPreferences<ISubject>());
    SubjectRecorder firstDraws(firstSubject, PMIID{0x53500});
    SubjectRecorder secondDraws(secondSubject, PMIID{0x53500});
    SubjectRecorder panels(workspace, IID_ITBPANELUPDATEPROTOCOL);
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    for (int i = 0; i < 10; ++i) utils->RedrawDSVs(0x20);
    EXPECT_TRUE(panels.fHeard.empty());
    fHost->RunIdle();
    EXPECT_EQ(panels.Immediate().size(), 1u);
    EXPECT_EQ(firstDraws.Immediate().size(), 1u);
    EXPECT_EQ(secondDraws.Immediate().size(), 1u);
    // The second view was never started, and changed contents do not reorder an unsorted
    // view: the update only redraws it.
    EXPECT_EQ(Rows(), "");
}

}  // namespace
