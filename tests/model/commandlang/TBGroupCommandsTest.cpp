// Grouped record lists and the group commands: each group's value reaches every record of
// the group in one project-wide run.

#include "CatalogueFixture.h"

#include "ITBRecordListOrganizer.h"
#include "ITBTextOptions.h"
#include "TBRecordListCache.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using GroupCommandsResults = std::vector<std::string>;

class GroupCommandsTest : public CatalogueFixture {};

TEST_F(GroupCommandsTest, GroupSumWritesEachGroupsTotalIntoEveryRecord)
{
    MakeCatalogue({"Name", "Category", "Price"}, {{"a", "Wood", "10"},
                                                  {"b", "Light", "2.5"},
                                                  {"c", "Wood", "5"},
                                                  {"d", "Light", "1"},
                                                  {"e", "Wood", "x"},
                                                  {"f", "Light", "0.25"}},
                  {"Price"});
    EXPECT_EQ(RunOverAll("GROUPSUM('Category','Price')"), (GroupCommandsResults{"15", "3.75", "15", "3.75", "15", "3.75"}));
    EXPECT_EQ(RunOverAll("GROUPSUM('','Price')"), GroupCommandsResults(6, "18.75")) << "the empty path is one group";
    EXPECT_EQ(RunFor(0, "GROUPSUM('Category','Price')"), "CategoryPrice") << "a record-only run stores nothing";
    EXPECT_EQ(RunOverAll("GROUPCOUNT(Category) GROUPAVG(Category,Price)"),
              (GroupCommandsResults{"3 5", "3 1.25", "3 5", "3 1.25", "3 5", "3 1.25"}));
    // The same call standing alone and inside another call: each place takes the result.
    EXPECT_EQ(RunOverAll("GROUPFIRST(Category,Name,Name)-UPPER(GROUPFIRST(Category,Name,Name))-GROUPCOUNT('')"),
              (GroupCommandsResults{"a-A-6", "b-B-6", "a-A-6", "b-B-6", "a-A-6", "b-B-6"}));
}

TEST_F(GroupCommandsTest, AProjectComputesItsCustomFieldsOverAllItsRecords)
{
    MakeCatalogue({"Name", "Category", "Price"}, {{"a", "Wood", "10"}, {"b", "Light", "2.5"}, {"c", "Wood", "5"}},
                  {"Price"});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByIndex(3)->SetCustomFieldContent(PMString("GROUPSUM(Category,Price)"));
    fProject->CustomFieldsAddedOrRemoved();
    EXPECT_EQ((GroupCommandsResults{Field(0, "Result"), Field(1, "Result"), Field(2, "Result")}), (GroupCommandsResults{"15", "2.5", "15"}));

    definitions->GetByIndex(3)->SetCustomFieldContent(PMString("SUBSTR(Name,1)"));
    fProject->CustomFieldsAddedOrRemoved();
    EXPECT_EQ(Field(2, "Result"), "The command SUBSTR was given too few parameters.");
    EXPECT_TRUE(Record(2)->GetFieldByName("Result")->IsErroneous());
}

TEST_F(GroupCommandsTest, CallbacksOfTheAggregateCommands)
{
    MakeCatalogue({"Name", "Group", "Value", "Flag", "Tag"}, {{"a", "g", "5", "TRUE", "x"},
                                                              {"b", "g", "3", "", "y"},
                                                              {"c", "g", "7", "TRUE", "x"},
                                                              {"d", "g", "", "TRUE", ""},
                                                              {"e", "g", "", "", "X"}},
                  {"Value"});
    const struct {
        const char* fText;
        GroupCommandsResults fExpected;
    } cases[] = {
        {"GROUPMIN(Group,Value,TRUE)", GroupCommandsResults(5, "3")},
        {"GROUPMIN(Group,Value)", GroupCommandsResults(5, "0")},
        {"GROUPMAX(Group,Value)", GroupCommandsResults(5, "7")},
        {"GROUPFIRST(Group,Name,Tag)", GroupCommandsResults(5, "x")},
        {"GROUPLAST(Group,'<Name',Tag)", GroupCommandsResults(5, "x")},
        {"GROUPRTOTAL(Group,Name,Value)", {"5", "8", "15", "15", "15"}},
        {"GROUPSEQUENCE(Group,Name,'a:b')", {"a", "b", "a", "b", "a"}},
        {"GROUPSEQUENCE(Group,Name,'a:b',Flag)", {"a", "", "b", "a", ""}},
        {"GROUPSERIES(Group,Name,1,10,2)", {"1", "1", "11", "11", "21"}},
        {"GROUPSERIES(Group,Name,1,10,1,Tag)", {"1", "11", "21", "31", "31"}},
        {"GROUPCOUNTUNIQUE(Group,Tag)", GroupCommandsResults(5, "3")},
        {"GROUPLIST(Group,Name,Tag)", GroupCommandsResults(5, "x,y,X")},
        {"GROUPLIST(Group,Name,Tag,' & ',', ',' and ',TRUE)", GroupCommandsResults(5, "x & y, x and X")},
        {"GROUPLIST(Group,Name,Tag,-,',',+,TRUE,TRUE)", GroupCommandsResults(5, "x-y,x,+X")},
    };
    for (const auto& c : cases) EXPECT_EQ(RunOverAll(c.fText), c.fExpected) << c.fText;
}

// A command among the parameters is evaluated per record, yet each record gets what the
// same call with the evaluated texts as literals gives it, also where the texts differ from
// record to record.
TEST_F(GroupCommandsTest, AGroupCommandWithANestedCallGivesWhatItsLiteralFormGives)
{
    MakeCatalogue({"Name", "Group", "Tag", "Path"}, {{"a", "g", "x", "Group"},
                                                     {"b", "g", "y", "Tag"},
                                                     {"c", "h", "x", "Group"},
                                                     {"d", "h", "x", "Name"},
                                                     {"e", "g", "y", "Tag"},
                                                     {"f", "h", "y", "Path"}});
    const std::pair<const char*, const char*> pairs[] = {
        {"GROUPLIST(Group,Name,Tag,CHAR(45),CHAR(44),CHAR(43),TRUE)", "GROUPLIST(Group,Name,Tag,-,',',+,TRUE)"},
        {"GROUPCOUNT(CONCAT('Gro','up'))", "GROUPCOUNT(Group)"},
        {"GROUPSERIES(Group,Name,SUM(1),SUM(5,5))", "GROUPSERIES(Group,Name,1,10)"},
        {"GROUPLIST(Group,Name,Name) GROUPLIST(Group,Name,Tag,CHAR(45))",
         "GROUPLIST(Group,Name,Name) GROUPLIST(Group,Name,Tag,-)"},
    };
    for (const auto& [nested, literal] : pairs) EXPECT_EQ(RunOverAll(nested), RunOverAll(literal)) << nested;
    EXPECT_EQ(RunOverAll("GROUPCOUNT(FIELDSTR(Path))"), (GroupCommandsResults{"3", "3", "3", "1", "3", "1"}));
    EXPECT_EQ(RunOverAll("GROUPLIST(FIELDSTR(Path),Name,Name,CHAR(47),CHAR(47),CHAR(47))"),
              (GroupCommandsResults{"a/b/e", "b/e/f", "c/d/f", "d", "b/e/f", "f"}));
}

TEST_F(GroupCommandsTest, SeriesAndListEdgesOfThePart)
{
    MakeCatalogue({"Name", "Group", "Tag"}, {{"a", "g", "x"}, {"b", "g", "y"}, {"c", "g", "x"}, {"d", "g", ""}});
    EXPECT_EQ(RunOverAll("GROUPLIST(Group,Name,Tag)"), GroupCommandsResults(4, "x,y"));
    EXPECT_EQ(RunOverAll("GROUPLIST(Group,Name,Tag,',',',',',',TRUE,TRUE)"), GroupCommandsResults(4, "x,y,x,"));
}

// Distinct values among many: repeated ones, prefixes of others and letter case told apart,
// each kept once in the order first seen.
TEST_F(GroupCommandsTest, ListAndCountUniqueKeepEachOfManyValuesOnce)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 600; ++i) {
        const int v = (i * 7) % 200;
        rows.push_back({"n" + std::to_string(1000 + i), v % 2 ? "g" : "h", (v % 3 ? "v" : "V") + std::to_string(v)});
    }
    MakeCatalogue({"Name", "Group", "Tag"}, rows);
    std::string g;
    std::string h;
    std::set<std::string> seen;
    for (const auto& row : rows) {
        if (!seen.insert(row[2]).second) continue;
        std::string& list = row[1] == "g" ? g : h;
        list += (list.empty() ? "" : ",") + row[2];
    }
    const GroupCommandsResults counts = RunOverAll("GROUPCOUNTUNIQUE(Group,Tag)");
    const GroupCommandsResults lists = RunOverAll("GROUPLIST(Group,Name,Tag)");
    ASSERT_EQ(lists.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(counts[i], "100") << i;
        EXPECT_EQ(lists[i], rows[i][1] == "g" ? g : h) << i;
    }
}

TEST_F(GroupCommandsTest, UnknownFieldsFailBeforeAnyGroupRuns)
{
    MakeCatalogue({"Name", "Category", "Price"}, {{"a", "Wood", "1"}, {"b", "Light", "2"}});
    bool done = true;
    EXPECT_EQ(RunOverAll("GROUPSUM('Colour','Price')", &done), GroupCommandsResults(2, "The field \"Colour\" was not found."));
    EXPECT_FALSE(done);
    EXPECT_EQ(RunOverAll("GROUPSUM('Category','Weight')", &done), GroupCommandsResults(2, "The field \"Weight\" was not found."));
    EXPECT_EQ(RunOverAll("GROUPSUM('Category:','Price')", &done), GroupCommandsResults(2, "The field \"\" was not found."));
}

TEST_F(GroupCommandsTest, LetterCaseVariantsFallIntoOneGroup)
{
    // The groups are cut with the sort's own comparison; exact cuts after a case-insensitive
    // sort would make "Apple" and "apple" alternate as groups with partial totals.
    MakeCatalogue({"Name", "Fruit", "Price"},
                  {{"a", "Apple", "1"}, {"b", "apple", "2"}, {"c", "Apple", "4"}, {"d", "Pear", "8"}}, {"Price"});
    EXPECT_EQ(RunOverAll("GROUPSUM(Fruit,Price)"), (GroupCommandsResults{"7", "7", "7", "8"}));
}

TEST_F(GroupCommandsTest, DependencyCollectionRecordsGroupSortAndValueFields)
{
    MakeCatalogue({"Name", "Category", "Price"}, {{"a", "Wood", "1"}});
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 1);
    EXPECT_TRUE(parser.ParseAndExecuteProjectWideCommands("GROUPRTOTAL('Category','<Name','Price')"));
    std::vector<std::string> names;
    for (const PMString& name : parser.GetFieldNamesFound()) names.push_back(name.GetUTF8String());
    EXPECT_EQ(names, (std::vector<std::string>{"Category", "Name", "Price"}));
}

TEST_F(GroupCommandsTest, CriteriaTextsSplitAtSingleColons)
{
    const struct {
        const char* fText;
        std::vector<std::string> fItems;
    } cases[] = {
        {"Parent Category:Child Category", {"Parent Category", "Child Category"}},
        {"Parent Category::Child Category", {"Parent Category:Child Category"}},
        {"a:", {"a", ""}},
        {":::", {":", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> items;
        PMString item;
        for (int32 i = 0; TBRecordListCache::GetEscapedItem(PMString(c.fText), i, item); ++i)
            items.push_back(item.GetUTF8String());
        EXPECT_EQ(items, c.fItems) << c.fText;
    }
}

TEST_F(GroupCommandsTest, NumbersSortByValueAndValuesWithin1e8AreEqual)
{
    MakeCatalogue({"Name", "Size"}, {{"a", "2"}, {"b", "10"}, {"c", "1.5"}, {"d", "10.000000001"}}, {"Size"});
    EXPECT_EQ(RunOverAll("GROUPLIST('','Size',Name,',',',',',',TRUE)"), GroupCommandsResults(4, "c,a,b,d"))
        << "values within 1e-8 keep the record order";
    EXPECT_EQ(RunOverAll("GROUPLIST('','<Size',Name,',',',',',',TRUE)"), GroupCommandsResults(4, "b,d,a,c"));
}

TEST_F(GroupCommandsTest, RecordsAlreadyInOrderKeepItAndTheOtherWayRoundAreSorted)
{
    // '[' comes before '_' once letters are folded, as "b" before "Z".
    MakeCatalogue({"Name", "Code"}, {{"a", "A-1"}, {"b", "a-1"}, {"c", "B[2"}, {"d", "b_3"}, {"e", "Zz"}});
    EXPECT_EQ(RunOverAll("GROUPLIST('','Code',Name,',',',',',',TRUE)"), GroupCommandsResults(5, "a,b,c,d,e"));
    EXPECT_EQ(RunOverAll("GROUPLIST('','<Code',Name,',',',',',',TRUE)"), GroupCommandsResults(5, "e,d,c,a,b"))
        << "ties keep the record order";
}

// Groups of texts told apart ignoring case, each sorted by a number the other way round, ties
// in record order; the values of each group counted and listed with letter case told apart
// and empty ones left out.
TEST_F(GroupCommandsTest, GroupsSortedWithinByANumberListAndCountTheirOwnValues)
{
    MakeCatalogue({"Name", "Kind", "Size", "Tag"}, {{"a", "Tool", "10", "x"},
                                                    {"b", "fruit", "2", "X"},
                                                    {"c", "tool", "9", ""},
                                                    {"d", "Fruit", "2", "X"},
                                                    {"e", "Tool", "1.5", "y"}},
                  {"Size"});
    const struct {
        const char* fText;
        GroupCommandsResults fExpected;
    } cases[] = {
        {"GROUPLIST(Kind,'<Size',Name,',',',',',',TRUE)", {"a,c,e", "b,d", "a,c,e", "b,d", "a,c,e"}},
        {"GROUPLIST(Kind,Name,Tag)", {"x,y", "X", "x,y", "X", "x,y"}},
        {"GROUPLIST(Kind,'<Size',Tag,',',',',',',TRUE,TRUE)", {"x,,y", "X,X", "x,,y", "X,X", "x,,y"}},
        {"GROUPCOUNTUNIQUE(Kind,Tag)", {"2", "1", "2", "1", "2"}},
        {"GROUPCOUNTUNIQUE(Name,Tag)", {"1", "1", "0", "1", "1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunOverAll(c.fText), c.fExpected) << c.fText;
    // Records read from a file keep their values in a store: the same results, and the cells
    // sorted by and listed are read there without a field object made for each (those grouped
    // by still make theirs).
    fProject = MakeProject("Stored", {"Name", "Kind", "Size", "Tag"},
                           {{"a", "Tool", "10", "x"},
                            {"b", "fruit", "2", "X"},
                            {"c", "tool", "9", ""},
                            {"d", "Fruit", "2", "X"},
                            {"e", "Tool", "1.5", "y"}},
                           {"Size"}, true);
    for (const auto& c : cases) EXPECT_EQ(RunOverAll(c.fText), c.fExpected) << "stored: " << c.fText;
    for (int32 i = 0; i < 5; ++i)
        for (const int32 column : {2, 3})
            EXPECT_FALSE(TBRecord::PlainOf(Record(i))->GetFieldObject(column)) << i << " " << column;
}

// A project-wide run finds each record of a long list in any order of their addresses: records
// made in one order and listed in another each take their own result.
TEST_F(GroupCommandsTest, EveryRecordOfALongListInAnyOrderTakesItsOwnResult)
{
    constexpr int kCount = 1500;
    MakeCatalogue({"Name", "Group"}, {});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    std::vector<ITBRecord*> made;  // each with the reference the list takes over
    for (int i = 0; i < kCount; ++i) {
        auto* record = new TBRecord(PMString(std::to_string(i + 1)));
        const std::string texts[] = {"n" + std::to_string(i), i % 3 ? "g" : "h", ""};
        for (uint32 f = 0; f < 3; ++f) {
            auto* field = new TBField(definitions->GetByIndex(f)->GetName(), PMString(texts[f]));
            field->SetFieldDefinition(definitions->GetByIndex(f));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        made.push_back(record);
    }
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[static_cast<size_t>(i)] = (i * 7919) % kCount;
    for (int i = 0; i < kCount; ++i) {
        ITBRecord* record = made[static_cast<size_t>(order[static_cast<size_t>(i)])];
        record->SetIndex(i);
        records->Append(record);
    }
    const GroupCommandsResults results = RunOverAll("FIELDSTR(Name)-GROUPCOUNT(Group)");
    ASSERT_EQ(results.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const int madeAt = order[static_cast<size_t>(i)];
        EXPECT_EQ(results[static_cast<size_t>(i)], "n" + std::to_string(madeAt) + "-" + (madeAt % 3 ? "1000" : "500")) << i;
    }
}

// Distinct values are told apart unit by unit however a record keeps them: letter case, texts
// alike for more than their first 16 letters, numbers written differently, texts beyond one
// byte a unit; empty values are left out, and a group of one counts its value. A store keeps a
// text of one-byte units a byte each, and a stored record whose field became an object holds
// the same text two bytes a unit: the two are one value.
TEST_F(GroupCommandsTest, CountUniqueTellsValuesApartUnitByUnitHoweverTheyAreKept)
{
    const std::string alike = "alike-for-more-than-sixteen-letters-";
    const std::string omega = "\xCE\xA9mega";
    const std::vector<Row> rows{
        {"a", "g", "Wood", "1"},          {"b", "g", "wood", "1.0"},      {"c", "g", "WOOD", "01"},
        {"d", "g", "Wood", "1"},          {"e", "g", alike + "1", "2"},   {"f", "g", alike + "2", "2.50"},
        {"g", "g", alike + "1", "2.5"},   {"h", "g", "1", ""},            {"i", "g", "1.0", "-0"},
        {"j", "g", "", "0"},              {"k", "g", omega, "1e3"},       {"l", "g", omega, "1000"},
        {"m", "one", "x", "7"},           {"n", "none", "", ""},
    };
    // Wood, wood, WOOD, the two alike, 1, 1.0 and omega.
    GroupCommandsResults expected(12, "8");
    expected.insert(expected.end(), {"1", "0"});
    // Each distinct value once in the list, as counted; numbers as their field formats them.
    const auto listed = [](const std::string& list) {
        return list.empty() ? std::string("0") : std::to_string(std::count(list.begin(), list.end(), '|') + 1);
    };
    for (const bool stored : {false, true}) {
        fProject = MakeProject(stored ? "UniqueStored" : "Unique", {"Name", "Group", "Tag", "Size"}, rows, {"Size"}, stored);
        EXPECT_EQ(RunOverAll("GROUPCOUNTUNIQUE(Group,Tag)"), expected) << stored;
        const GroupCommandsResults lists = RunOverAll("GROUPLIST(Group,Name,Size,'|','|','|')");
        const GroupCommandsResults counts = RunOverAll("GROUPCOUNTUNIQUE(Group,Size)");
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(counts[i], listed(lists[i])) << stored << " " << i;
        if (!stored) continue;
        for (const int32 i : {0, 4, 10}) ASSERT_TRUE(Record(i)->GetFieldByIndex(2)) << i;
        EXPECT_EQ(RunOverAll("GROUPCOUNTUNIQUE(Group,Tag)"), expected) << "with some of the texts as objects";
    }
}

// A group of more records than a pass reads at a time sorts, lists and counts as a short one:
// sort texts equal but for letter case, empty, or alike beyond their first 16 letters, ties of
// numbers, and records whose indexes are not in the list's order; with fields as objects and
// as cells of a store.
TEST_F(GroupCommandsTest, AGroupOfManyRecordsSortsListsAndCountsAsAShortOne)
{
    constexpr int kCount = 700;
    const std::string longPrefix = "a-prefix-longer-than-sixteen-letters-";
    const std::vector<std::string> codes{"", "Abc", "abc", "ABD", longPrefix + "b", longPrefix + "A", "b", "0"};
    std::vector<Row> rows;
    for (int i = 0; i < kCount; ++i) {
        const int v = (i * 37) % 101;
        rows.push_back({"n" + std::to_string(i), codes[static_cast<size_t>(v) % codes.size()], std::to_string(v % 13),
                        v % 9 == 0 ? "" : ((v % 2 ? "t" : "T") + std::to_string(v % 17))});
    }
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    std::vector<int> byCode(kCount);
    for (int i = 0; i < kCount; ++i) byCode[static_cast<size_t>(i)] = i;
    std::vector<int> bySizeDown = byCode;
    std::stable_sort(byCode.begin(), byCode.end(),
                     [&](int a, int b) { return folded(rows[static_cast<size_t>(a)][1]) < folded(rows[static_cast<size_t>(b)][1]); });
    std::stable_sort(bySizeDown.begin(), bySizeDown.end(),
                     [&](int a, int b) { return std::stoi(rows[static_cast<size_t>(a)][2]) > std::stoi(rows[static_cast<size_t>(b)][2]); });
    std::string tagsByCode;
    std::set<std::string> tags;
    for (const int i : byCode) {
        const std::string& tag = rows[static_cast<size_t>(i)][3];
        if (tag.empty() || !tags.insert(tag).second) continue;
        tagsByCode += (tagsByCode.empty() ? "" : ",") + tag;
    }
    std::string namesBySizeDown;
    for (const int i : bySizeDown) namesBySizeDown += (namesBySizeDown.empty() ? "" : ",") + rows[static_cast<size_t>(i)][0];
    // The records' indexes run the other way round in the second half.
    std::string namesByIndex;
    for (int i = 0; i < kCount / 2; ++i) namesByIndex += (i ? "," : "") + rows[static_cast<size_t>(i)][0];
    for (int i = kCount - 1; i >= kCount / 2; --i) namesByIndex += "," + rows[static_cast<size_t>(i)][0];
    for (const bool stored : {false, true}) {
        fProject = MakeProject(stored ? "ManyStored" : "Many", {"Name", "Code", "Size", "Tag"}, rows, {"Size"}, stored);
        EXPECT_EQ(RunOverAll("GROUPLIST('','Code',Tag)"), GroupCommandsResults(kCount, tagsByCode)) << stored;
        EXPECT_EQ(RunOverAll("GROUPCOUNTUNIQUE('',Tag)"), GroupCommandsResults(kCount, std::to_string(tags.size())))
            << stored;
        EXPECT_EQ(RunOverAll("GROUPLIST('','<Size',Name,',',',',',',TRUE)"), GroupCommandsResults(kCount, namesBySizeDown))
            << stored;
        for (int i = kCount / 2; i < kCount; ++i) Record(i)->SetIndex(kCount / 2 + (kCount - 1 - i));
        EXPECT_EQ(RunOverAll("GROUPLIST('','',Name,',',',',',',TRUE)"), GroupCommandsResults(kCount, namesByIndex))
            << stored;
    }
}

// A list reads its texts in the visit that sorts its records when its sorted list is made
// for it, and from the records when another command made the list before: both give the
// same values, in ties, empty values, a group of one and records out of order alike, with
// fields as objects and as cells of a store.
TEST_F(GroupCommandsTest, AListGivesTheSameWhetherItsSortedListIsMadeForItOrBefore)
{
    const std::vector<Row> rows{{"e", "Tool", "1.5", "y"}, {"a", "Tool", "10", "x"}, {"b", "fruit", "2", "X"},
                                {"f", "Nut", "3", ""},     {"c", "tool", "9", ""},   {"d", "Fruit", "2", "X"}};
    const char* lists[] = {
        "GROUPLIST(Kind,'<Size',Name,',',',',',',TRUE)",
        "GROUPLIST(Kind,'Size',Tag,',',',',',',TRUE,TRUE)",
        "GROUPLIST('','Name',Tag)",
        "GROUPLIST('','<Kind:Size',Name,'+','-','=',TRUE)",
    };
    for (const bool stored : {false, true}) {
        fProject = MakeProject(stored ? "ListStored" : "List", {"Name", "Kind", "Size", "Tag"}, rows, {"Size"}, stored);
        for (const char* list : lists) {
            const std::string text(list);
            // The same group path and sort as the list's, read by a command before it.
            const std::string criteria = text.substr(10, text.find(',', text.find(',') + 1) - 10);
            const std::string first = "GROUPFIRST(" + criteria + ",Name)";
            const GroupCommandsResults alone = RunOverAll(list);
            const GroupCommandsResults firsts = RunOverAll(first.c_str());
            const GroupCommandsResults after = RunOverAll((first + "|" + text).c_str());
            ASSERT_EQ(after.size(), rows.size()) << list;
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(after[i], firsts[i] + "|" + alone[i]) << stored << " " << list << " " << i;
        }
        EXPECT_EQ(RunOverAll(lists[0]), (GroupCommandsResults{"a,c,e", "a,c,e", "b,d", "f", "a,c,e", "b,d"})) << stored;
        EXPECT_EQ(RunOverAll(lists[3]), GroupCommandsResults(6, "e+c-a-f-b=d")) << stored;
    }
}

// Sort texts fold A-Z only and compare unit by unit wherever they first differ: at every
// place of a long text, against the letters' neighbours ('@', '[', '`', '{'), one a beginning
// of another; a text beyond ASCII is folded whole.
TEST_F(GroupCommandsTest, SortTextsFoldAndCompareWhereverTheyFirstDiffer)
{
    const std::string base = "Item-0123456789ab";
    std::vector<std::string> codes{base, base.substr(0, 9), "ABCDE\xC3\x84", "abcdez"};
    for (size_t at = 0; at < base.size(); ++at)
        for (const char c : {'@', 'A', 'Z', 'z', '[', '`', '{'}) {
            std::string code = base;
            code[at] = c;
            codes.push_back(code);
            codes.push_back(code + "x");
        }
    std::vector<Row> rows;
    for (size_t i = 0; i < codes.size(); ++i) rows.push_back({"n" + std::to_string(i), codes[i]});
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    std::vector<size_t> order(codes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // "ABCDEÄ" folds to "abcdeä"; UTF-8 bytes order as the units do.
    const auto key = [&](size_t i) { return i == 2 ? std::string("abcde\xC3\xA4") : folded(codes[i]); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::string up;
    for (const size_t i : order) up += (up.empty() ? "" : ",") + rows[i][0];
    MakeCatalogue({"Name", "Code"}, rows);
    EXPECT_EQ(RunOverAll("GROUPLIST('','Code',Name,',',',',',',TRUE)"), GroupCommandsResults(rows.size(), up));
}

TEST_F(GroupCommandsTest, TextsSortInTheFieldsLanguageOrIgnoringCase)
{
    MakeCatalogue({"Name", "Fruit"}, {{"z", "Zebra"}, {"a", "\xC3\x84pfel"}, {"b", "birne"}, {"c", "Birne"}});
    EXPECT_EQ(RunOverAll("GROUPLIST('','Fruit',Name,',',',',',',TRUE)"), GroupCommandsResults(4, "b,c,z,a"))
        << "letter case ignored, ties in record order, other letters by their code";
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByIndex(1)->GetTextOptionsPtr()->SetLanguage(PMString("German"));
    EXPECT_EQ(RunOverAll("GROUPLIST('','Fruit',Name,',',',',',',TRUE)"), GroupCommandsResults(4, "a,b,c,z"));
    EXPECT_EQ(RunOverAll("GROUPLIST('','<Fruit',Name,',',',',',',TRUE)"), GroupCommandsResults(4, "z,c,b,a"));
}

}  // namespace
