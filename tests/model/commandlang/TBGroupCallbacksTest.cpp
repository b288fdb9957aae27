// The group commands that give a record a value from its place in its group, lay groups out
// in space, and the parser's answers about the fields a text reads.

#include "CatalogueFixture.h"

#include "ITBProjectManager.h"
#include "ITBTabularData.h"
#include "TBFieldDefinition.h"
#include "TBRefCountedPtr.h"

#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <cstdlib>
#include <fstream>
#include <unordered_map>

namespace {

using Results = std::vector<std::string>;

class GroupCallbacksTest : public CatalogueFixture {
protected:
    struct Case {
        const char* fText;
        Results fExpected;
    };

    void ExpectAll(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) EXPECT_EQ(RunOverAll(c.fText), c.fExpected) << c.fText;
    }

    // A fresh data source each time: a test lays out several.
    void Make(const Row& names, const std::vector<Row>& rows, const Row& numeric = {})
    {
        fProject = InterfacePtr<ITBProject>();
        fNames.push_back("Catalogue " + std::to_string(fNames.size()));
        fProject = MakeProject(fNames.back().c_str(), names, rows, numeric);
    }

    std::vector<std::string> fNames;

    // One column of contents, one record per value, all in group "g" and sorted by Name.
    void MakeColumn(const char* field, const Row& values)
    {
        std::vector<Row> rows;
        for (size_t i = 0; i < values.size(); ++i)
            rows.push_back({std::string(1, static_cast<char>('a' + i)), "g", values[i]});
        Make({"Name", "Group", field}, rows);
    }
};

TEST_F(GroupCallbacksTest, ChangeAndFirstOrLastFlags)
{
    MakeColumn("Value", {"a", "a", "b", "a", "b"});
    ExpectAll({
        {"GROUPONCHANGE(Group,Name,Value)", {"TRUE", "FALSE", "TRUE", "TRUE", "TRUE"}},
        {"GROUPISFIRST(Group,Name,2)", {"TRUE", "TRUE", "FALSE", "FALSE", "FALSE"}},
        {"GROUPISLAST(Group,Name,2)", {"FALSE", "FALSE", "FALSE", "TRUE", "TRUE"}},
        {"GROUPISFIRST(Group,Name)", {"TRUE", "FALSE", "FALSE", "FALSE", "FALSE"}},
        {"GROUPISLAST(Group,Name,0)", Results(5, "FALSE")},
        {"GROUPISFIRST(Group,Name,9)", Results(5, "TRUE")},
        {"GROUPISLAST(Group,'<Name')", {"TRUE", "FALSE", "FALSE", "FALSE", "FALSE"}},
    });
}

TEST_F(GroupCallbacksTest, CrossTableHeadingsAndCells)
{
    Make({"Name", "Group", "Colour", "Look", "Match", "Price"}, {{"a", "g", "red", "x", "y", "1"},
                                                                 {"b", "g", "", "", "z", "2"},
                                                                 {"c", "g", "blue", "m", "m", "3"},
                                                                 {"d", "g", "red", "m", "m", "4"},
                                                                 {"e", "g", "green", "q", "r", "5"}});
    ExpectAll({
        {"GROUPCROSSTABLEHEAD(Group,Name,Colour,0)", Results(5, "red")},
        {"GROUPCROSSTABLEHEAD(Group,Name,Colour,1)", Results(5, "blue")},
        {"GROUPCROSSTABLEHEAD(Group,Name,Colour,2)", Results(5, "green")},
        {"GROUPCROSSTABLEHEAD(Group,Name,Colour,3)", Results(5, "")},
        // The empty lookup of the second record is met before the third record's match.
        {"GROUPCROSSTABLEVALUE(Group,Name,Look,Match,Price,none,empty)", Results(5, "empty")},
        {"GROUPCROSSTABLEVALUE(Group,'<Name',Look,Match,Price,none,empty)", Results(5, "4")},
        {"GROUPCROSSTABLEVALUE(Group,Name,Colour,Look,Price)", Results(5, "")},
    });
}

TEST_F(GroupCallbacksTest, PageNumberRangesAndTheIndex)
{
    Make({"Name", "Group", "Pages", "Term"}, {{"a", "1", "12", "banana"},
                                              {"b", "1", "3,5-7", "apple"},
                                              {"c", "1", "9", "Avocado"},
                                              {"d", "2", "5-", "apple"},
                                              {"e", "2", "5-5", "apple"},
                                              {"f", "3", "x", ""},
                                              {"g", "4", "1-2000000000", ""},
                                              {"h", "4", "7-3", ""}});
    ExpectAll({
        {"GROUPNUMBERSEQUENCE(Group,Pages)",
         {"3, 5-7, 9, 12", "3, 5-7, 9, 12", "3, 5-7, 9, 12", "5", "5", "", "1-2000000000", "1-2000000000"}},
    });
    Make({"Name", "Group", "Page", "Term"}, {{"a", "g", "3", "apple"},
                                             {"b", "g", "2", "Avocado"},
                                             {"c", "g", "1", "apple"},
                                             {"d", "g", "2", "banana"},
                                             {"e", "g", "0", "cherry"},
                                             {"f", "g", "x", "date"},
                                             {"g", "h", "1", "fig"},
                                             {"h", "h", "2", "fig"},
                                             {"i", "h", "3", "fig"},
                                             {"j", "h", "5", "fig"}});
    const Results index = RunOverAll("GROUPINDEX(Group,Page,Term)");
    EXPECT_EQ(index[0], "<header>a\r<entry>apple\t1,3\r<header>A\r<entry>Avocado\t2\r<header>b\r<entry>banana\t2\r")
        << "a page of 0 or without a number leaves the record out";
    EXPECT_EQ(index[9], "<header>f\r<entry>fig\t1-3,5\r");
}

TEST_F(GroupCallbacksTest, LabelsNameTheValuesOfEachLabel)
{
    Make({"Name", "Group", "Size", "Colour"}, {{"a", "1", "10", "Red"},
                                               {"b", "1", "11", "Red"},
                                               {"c", "1", "12", "Blue"},
                                               {"d", "2", "1", "Red"},
                                               {"e", "2", "2", "Red"},
                                               {"f", "3", "", "Red"},
                                               {"g", "3", "7", "Red"}});
    const Results results = RunOverAll("GROUPLABEL(Group,Name,Size,Colour)");
    EXPECT_EQ(results[0], "10, 11 - Red. 12 - Blue. ");
    EXPECT_EQ(results[3], "Red. ");
    EXPECT_EQ(results[5], "7 - Red. ") << "a record without a value still counts in the group";
}

TEST_F(GroupCallbacksTest, SuperGroupsPackWholeGroups)
{
    std::vector<Row> rows;
    const std::pair<const char*, int> groups[] = {{"A", 3}, {"B", 2}, {"C", 3}, {"D", 4}};
    for (const auto& [name, size] : groups)
        for (int i = 0; i < size; ++i) rows.push_back({name + std::to_string(i), name, "x"});
    Make({"Name", "Group", "Outer"}, rows);
    EXPECT_EQ(RunOverAll("SUPERGROUP(Group,Name,5)"),
              (Results{"0", "0", "0", "0", "0", "1", "1", "1", "2", "2", "2", "2"}));

    Make({"Name", "Group", "Outer"},
         {{"a", "A", "x"}, {"b", "A", "x"}, {"c", "A", "x"}, {"d", "A", "x"}, {"e", "A", "x"}});
    EXPECT_EQ(RunOverAll("SUPERGROUP(Group,Name,2)"), (Results{"1", "1", "2", "2", "3"}));

    // The outer value changes between B and C: the numbering and the space taken start again.
    Make({"Name", "Group", "Outer"},
         {{"a", "A", "x"}, {"b", "A", "x"}, {"c", "B", "x"}, {"d", "C", "y"}, {"e", "C", "y"}, {"f", "D", "y"}});
    EXPECT_EQ(RunOverAll("SUPERGROUP('Outer:Group',Name,3)"), (Results{"0", "0", "0", "0", "0", "0"}));
}

TEST_F(GroupCallbacksTest, PaginationGroupingsNumberRunsThatFit)
{
    Make({"Name", "Group", "Size", "Sub", "Adjust"}, {{"a", "g", "40", "s", ""},
                                                      {"b", "g", "40", "s", ""},
                                                      {"c", "g", "30", "t", ""},
                                                      {"d", "g", "50", "t", ""},
                                                      {"e", "h", "100", "s", ""},
                                                      {"f", "h", "0.5", "s", ""}});
    ExpectAll({{"GROUPCREATEPAGINATIONGROUPINGS(Group,Name,100,Size)", {"1", "1", "2", "2", "1", "2"}}});

    Make({"Name", "Group", "Size"}, {{"a", "g", "40"}, {"b", "g", "140"}});
    bool done = true;
    EXPECT_EQ(RunOverAll("GROUPCREATEPAGINATIONGROUPINGS(Group,Name,100,Size)", &done),
              Results(2, "The record \"2\" needs 140, more than the space available."));
    EXPECT_FALSE(done);
}

TEST_F(GroupCallbacksTest, PaginationAdjustmentIsRecomputedOverItsOwnRun)
{
    // Each record's adjustment is the number of records of its sub-group up to itself, so a
    // run that restarts mid-way counts again from 1.
    Make({"Name", "Group", "Size", "Sub"},
         {{"a", "g", "40", "s"}, {"b", "g", "40", "s"}, {"c", "g", "40", "s"}, {"d", "g", "40", "t"}});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* adjust = Utils<ITBClassFactory>()->NewFieldDefinition();
    adjust->SetName(PMString("Adjust"));
    adjust->SetIsCustomField(kTrue);
    adjust->SetCustomFieldContent(PMString("GROUPCOUNT('')"));
    definitions->Append(adjust);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    for (int32 i = 0; i < records->Length(); ++i) {
        auto* field = new TBField(PMString("Adjust"), PMString(""));
        field->SetFieldDefinition(adjust);
        static_cast<TBRecord*>(records->GetAt(i))->AddField(field);
    }
    // a: 40+1, b: 40+2 (83), c: 40+3 does not fit and opens run 2 as 40+1, d: 40+1 fits.
    EXPECT_EQ(RunOverAll("GROUPCREATEPAGINATIONGROUPINGS(Group,Name,100,Size,Adjust,Sub)"),
              (Results{"1", "1", "2", "2"}));
    EXPECT_EQ(Field(2, "Adjust"), "1") << "the third record's adjustment counts its new run only";

    adjust->SetCustomFieldContent(PMString("80"));
    bool done = true;
    EXPECT_EQ(RunOverAll("GROUPCREATEPAGINATIONGROUPINGS(Group,Name,100,Size,Adjust,Sub)", &done),
              Results(4, "The record \"1\" needs 120, more than the space available."))
        << "a record too large with its adjustment ends the command";
    EXPECT_FALSE(done);
}

TEST_F(GroupCallbacksTest, CollationIntoPagesAndColumns)
{
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i) rows.push_back({std::string(1, static_cast<char>('a' + i)), "g", "30", "20", "10"});
    Make({"Name", "Group", "Depth", "Width", "Header"}, rows);
    ExpectAll(
        {{"GROUPCOLLATEPAGES(Group,Name,200,50,Depth,Width,Header)", {"1-1", "1-1", "1-2", "1-2", "1-3", "2-1"}}});
}

TEST_F(GroupCallbacksTest, GridLayoutOrder)
{
    Make(
        {"Name", "Group", "W", "H"},
        {{"a", "g", "1", "1"}, {"b", "g", "2", "1"}, {"c", "g", "1", "1"}, {"d", "h", "2", "2"}, {"e", "h", "1", "1"}});
    ExpectAll({{"GROUPGRIDLAYOUTORDER(Group,Name,2,2,W,H)", {"0", "2", "1", "0", "4"}}});
    const Results failed = RunOverAll("GROUPGRIDLAYOUTORDER(Group,Name,0,2,W,H)");
    EXPECT_EQ(failed[0], "Invalid number of rows/columns specified");
    EXPECT_EQ(RunOverAll("GROUPGRIDLAYOUTORDER(Group,Name,2,1,W,H)")[0], "Record out of page bounds");

    std::vector<Row> many;
    for (int i = 0; i < 7; ++i) many.push_back({std::to_string(i), "g", "1", "1"});
    Make({"Name", "Group", "W", "H"}, many);
    EXPECT_EQ(RunOverAll("GROUPGRIDLAYOUTORDER(Group,Name,2,3,W,H)"), (Results{"0", "1", "2", "3", "4", "5", "6"}));
}

TEST_F(GroupCallbacksTest, GroupPlacesOnTwoColumnPages)
{
    Make({"Name", "Group", "height"}, {{"a", "1", "3"}, {"b", "2", "3"}, {"c", "3", "2"}, {"d", "4", "2"}}, {"height"});
    EXPECT_EQ(RunOverAll("QUENDAR(Group)"), (Results{"0", "1", "2", "3"}));
    Make({"Name", "Group", "height"},
         {{"a", "1", "4"}, {"b", "2", "4"}, {"c", "3", "3"}, {"d", "4", "1"}, {"e", "5", "1"}}, {"height"});
    EXPECT_EQ(RunOverAll("QUENDAR(Group)"), (Results{"0", "1", "4", "2", "3"}));
    // A group taller than a page gets no place; the others are numbered as if it were absent.
    Make({"Name", "Group", "height"}, {{"a", "1", "3"}, {"b", "2", "6"}, {"c", "3", "3"}}, {"height"});
    EXPECT_EQ(RunOverAll("QUENDAR(Group)"), (Results{"0", "", "1"}));
}

TEST_F(GroupCallbacksTest, SeriesAndSequencesOnFieldChange)
{
    MakeColumn("Value", {"A", "A", "B", "B", "C"});
    ExpectAll({
        {"GROUPSERIESONFIELDCHANGE(Group,Name,Value,1,10)", {"1", "1", "11", "11", "21"}},
        {"GROUPSERIESONFIELDCHANGE(Group,Name,Value,1,10,FALSE,2)", {"1", "1", "1", "1", "11"}},
        {"GROUPSERIESONFIELDCHANGE(Group,Name,Value,1,10,FALSE,0)", Results(5, "1")},
    });
    MakeColumn("Value", {"A", "", "B"});
    ExpectAll({
        {"GROUPSERIESONFIELDCHANGE(Group,Name,Value,1,10,TRUE)", {"1", "", "11"}},
        {"GROUPSERIESONFIELDCHANGE(Group,Name,Value,1,10)", {"1", "11", "21"}},
    });
    MakeColumn("Reset", {"any", "", "", "", "x", ""});
    ExpectAll({
        {"GROUPSEQUENCEONFIELDCHANGE(Group,Name,'black:white',Reset)",
         {"black", "white", "black", "white", "black", "white"}},
        {"FILLDOWNSTR(Reset,Name)", {"any", "any", "any", "any", "x", "x"}},
    });
    MakeColumn("Value", {"", "X", "", "Y", ""});
    ExpectAll({{"FILLDOWNSTR(Value,Name)", {"", "X", "X", "Y", "Y"}}});
}

TEST_F(GroupCallbacksTest, CodePairsAndTheNthPopulatedField)
{
    Make({"Name", "Group", "Code", "Value", "Price", "Price 2", "Price 3"},
         {{"a", "g", "1", "a", "", "", "9"}, {"b", "g", "1", "b", "", "5", ""}, {"c", "g", "2", "c", "", "", ""}});
    ExpectAll({
        {"QUADGCODES(Group,Name,Code,Value,[,=,])", Results(3, "[1=a][2=c]")},
        {"GROUPGETNTHPOPULATEDFIELDNAME(Group,0,'Price.*')", Results(3, "Price 2")},
        {"GROUPGETNTHPOPULATEDFIELDNAME(Group,1,'Price.*')", Results(3, "Price 3")},
        {"GROUPGETNTHPOPULATEDFIELDNAME(Group,2,'Price.*')", Results(3, "")},
        {"GROUPGETNTHPOPULATEDFIELDNAME(Group,0,'Price')", Results(3, "")},
        {"GROUPGETNTHPOPULATEDFIELD(Group,0,'Price.*')", {"", "5", ""}},
    });
}

TEST_F(GroupCallbacksTest, AMissingFieldNamesItself)
{
    MakeColumn("Value", {"a", "b"});
    for (const char* text :
         {"GROUPONCHANGE(Group,Name,Colour)", "GROUPCROSSTABLEHEAD(Group,Name,Colour,0)",
          "GROUPNUMBERSEQUENCE(Group,Colour)", "GROUPLABEL(Group,Name,Colour,Value)",
          "GROUPCOLLATEPAGES(Group,Name,1,1,Colour,Value,Value)", "QUADGCODES(Group,Name,Colour,Value,a,b,c)",
          "GROUPSERIESONFIELDCHANGE(Group,Name,Colour,1,1)", "FILLDOWNSTR(Colour,Name)", "QUENDAR(Group)"}) {
        bool done = true;
        const Results results = RunOverAll(text, &done);
        EXPECT_FALSE(done) << text;
        EXPECT_TRUE(results[0].find("was not found") != std::string::npos) << text << ": " << results[0];
    }
}

TEST_F(GroupCallbacksTest, VersionLabelsOfRecordsSharingAKey)
{
    Make({"Name", "Group", "Key", "Colour", "Size"}, {{"a", "g", "k", "red", "1"},
                                                      {"b", "g", "k", "blue", "1"},
                                                      {"c", "g", "k", "red", "1"},
                                                      {"d", "g", "m", "red", "1"},
                                                      {"e", "g", "n", "red", "1"},
                                                      {"f", "g", "n", "red", "1"}});
    ExpectAll({
        {"GROUPCREATEPSEUDOVERSION(Group,Key,Same,'Version %d',Colour)",
         {"Version 1", "Version 2", "Version 1", "Same", "Same", "Same"}},
        {"GROUPCREATEPSEUDOVERSION(Group,Key,Same,'%03d%% of %d',Size)", Results(6, "Same")},
        {"GROUPCREATEPSEUDOVERSION(Group,Key,Same,'V%d','')", Results(6, "Same")},
        {"GROUPCREATEPSEUDOVERSION(Group,Key,Same,'%-4d|',Colour)",
         {"1   |", "2   |", "1   |", "Same", "Same", "Same"}},
    });
    // A format that would read a second argument, or a text, is refused naming it.
    for (const char* format : {"%d %d", "%s", "%n", "%*d", "none", "%99999d"}) {
        const std::string text = std::string("GROUPCREATEPSEUDOVERSION(Group,Key,Same,'") + format + "',Colour)";
        EXPECT_EQ(RunOverAll(text.c_str())[0], std::string("A version label takes one whole number: '") + format + "'");
    }
}

TEST_F(GroupCallbacksTest, GroupScriptsRunOncePerGroup)
{
    Make({"Name", "Group"}, {{"a", "x"}, {"b", "y"}, {"c", "x"}});
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString path;
    IDFile folder;
    manager->GetPathToFolder(fProject->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, &folder);
    if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
    std::filesystem::create_directories(folder.GetPath());
    std::ofstream(folder.GetPath() / "g.lua") << "return recordset:size() .. ':' .. arg1 .. ':' .. tostring(arg2)";
    EXPECT_EQ(RunOverAll("GROUPSCRIPT(Group,Name,'g.lua',one,two)"), (Results{"2:one:two", "1:one:two", "2:one:two"}));
    EXPECT_EQ(RunOverAll("GROUPSCRIPT(Group,Name,'g.lua',one)"), (Results{"2:one:nil", "1:one:nil", "2:one:nil"}));

    bool done = true;
    const std::string missing = RunOverAll("GROUPSCRIPT(Group,Name,'none.lua')", &done)[0];
    EXPECT_FALSE(done);
    EXPECT_NE(missing.find("none.lua' Not Found"), std::string::npos) << missing;
    for (const char* name : {"../g.lua", "sub/g.lua", ".."})
        EXPECT_EQ(RunOverAll((std::string("GROUPSCRIPT(Group,Name,'") + name + "')").c_str())[0],
                  std::string("A group script must be a file of the Scripts folder: '") + name + "'");
}

// Tables of the field "Sizes": rows at line feeds, cells at commas.
class GroupTablesTest : public GroupCallbacksTest {
protected:
    void MakeTables(const std::vector<Row>& rows)
    {
        Make({"Name", "Group", "Sizes"}, rows);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        auto* sizes = dynamic_cast<TBFieldDefinition*>(definitions->GetByName(PMString("Sizes")));
        ASSERT_TRUE(sizes);
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(PMString("\n"));
        sizes->SetTabularColumn(PMString(","));
        for (int32 i = 0; i < static_cast<int32>(rows.size()); ++i) Record(i)->CreateRegularFieldsFormattedContent();
    }

    // The cached table of "Result" for record `index`, row by row with cells joined by "|".
    std::vector<std::string> Table(int32 index, const char* field = "Result")
    {
        TBRefCountedPtr<ITBTabularData> table(
            fProject->QueryCachedTabularData(Record(index)->GetUniqueIdentifier(), PMString(field)), kFalse);
        std::vector<std::string> rows;
        if (!table.get()) return {"<none>"};
        for (int32 r = 0; r < table.get()->RowCount(); ++r) {
            std::string row;
            for (int32 c = 0; c < table.get()->ColCount(); ++c) {
                const ITBTabularData::ICell* cell = table.get()->GetCell(r, c);
                row += (c ? "|" : "") + (cell ? cell->GetContent().GetUTF8String() : std::string("-"));
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(GroupTablesTest, StackedTablesFromTheStartRow)
{
    MakeTables({{"a", "g", "H,h\n1,x\n2,y"}, {"b", "g", "H,h\n3,z\n4,w"}, {"c", "g", "H,h\n5,v"}, {"d", "k", "H,h"}});
    EXPECT_EQ(RunOverAll("GROUPTABULARFIELD(Group,Name,Sizes,2)"), Results(4, ""));
    const std::vector<std::string> stacked{"H|h", "1|x", "2|y", "3|z", "4|w", "5|v"};
    EXPECT_EQ(Table(0), stacked);
    EXPECT_EQ(Table(2), stacked) << "one table for every key of the group";
    EXPECT_EQ(Table(3), (std::vector<std::string>{"H|h"}));
    EXPECT_EQ(Table(0, "Sizes").size(), 3u) << "the first record's own table is left as it was";
    RunOverAll("GROUPTABULARFIELD(Group,Name,Sizes,0)");
    EXPECT_EQ(Table(0).size(), 8u) << "a start row below 1 counts as 1";
}

// The computed field's table script is kept with the field settings: one that never ends is
// stopped at the bounds of a confined run, and the stacked table shows why.
TEST_F(GroupTablesTest, ATableScriptThatNeverEndsIsStoppedAndTheTableSaysWhy)
{
    MakeTables({{"a", "g", "H,h\n1,x"}, {"b", "g", "H,h\n3,z"}});
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* result = definitions->GetByName(PMString("Result"));
    ASSERT_TRUE(result);
    result->SetTabularLua(PMString("while true do end"));
    RunOverAll("GROUPTABULARFIELD(Group,Name,Sizes,1)");
    std::string shown;
    for (const std::string& row : Table(0)) shown += row + "\n";
    EXPECT_NE(shown.find("the code was stopped after 20000000 instructions"), std::string::npos) << shown;
}

TEST_F(GroupTablesTest, HeaderUnionGivesEveryRecordEveryLabel)
{
    MakeTables({{"a", "g", "Width,1\nHeight,2"}, {"b", "g", " Height ,3\nDepth,4"}, {"c", "g", ""}});
    EXPECT_EQ(RunOverAll("GROUPTABULARHEADERUNION(Group,Sizes)"), Results(3, ""));
    EXPECT_EQ(Table(0), (std::vector<std::string>{"Width|1", "Height|2", "Depth|"}));
    EXPECT_EQ(Table(1), (std::vector<std::string>{"Width|", "Height|3", "Depth|4"}));
    EXPECT_EQ(Table(2), (std::vector<std::string>{"Width", "Height", "Depth"})) << "a table without columns";
}

TEST_F(GroupCallbacksTest, FieldsATextReads)
{
    Make({"Name", "Price", "Price 2", "Weight"}, {{"a", "1", "2", "3"}});
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    const auto found = [&](const char* text, int32* result = nullptr) {
        TBEmbeddedCommandParser::StringList names;
        const int32 code = parser.FindFields(PMString(text), names);
        if (result) *result = code;
        std::vector<std::string> out;
        for (const PMString& name : names) out.push_back(name.GetUTF8String());
        return out;
    };
    EXPECT_EQ(found("FIELDSTR(Price)"), (std::vector<std::string>{"Price"}));
    EXPECT_EQ(found("x UPPER(FIELDSTR(Weight)) FIELDVAL(Name) FIELDSTR(Price)"),
              (std::vector<std::string>{"Weight", "Price"}));
    int32 code = -1;
    EXPECT_TRUE(found("plain text", &code).empty());
    EXPECT_EQ(code, 0);
    found("SUBSTR(Name", &code);
    EXPECT_EQ(code, 1);

    const auto matching = [&](std::vector<PMString> patterns) {
        const K2Vector<int32> indexes =
            parser.GetMatchingFieldIndexes(patterns.data(), patterns.data() + patterns.size());
        return std::vector<int32>(indexes.begin(), indexes.end());
    };
    EXPECT_EQ(matching({PMString("Price")}), (std::vector<int32>{1}));
    EXPECT_EQ(matching({PMString("Price.*"), PMString("(")}), (std::vector<int32>{1, 2}));
    EXPECT_EQ(matching({PMString("W.*"), PMString("Price.*")}), (std::vector<int32>{3, 1, 2}));

    TBEmbeddedCommandParser::StringList items;
    EXPECT_EQ(parser.DelimitedStringToK2Vector(PMString("a,,b"), PMString(","), items, kFalse), 2);
    EXPECT_EQ(parser.DelimitedStringToK2Vector(PMString(" c , "), PMString(","), items, kTrue), 4);
    EXPECT_EQ(items[2], PMString("c"));
    EXPECT_EQ(items[3], PMString(""));
}

TEST_F(GroupCallbacksTest, TheCommandReferenceListsTheCommandsUsersCall)
{
    // Shown only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    HeadlessUser::Get().ClearRecord();
    TBEmbeddedCommandParser::ReportCommands();
    const std::filesystem::path report = fSandbox / "Workspace Folder" / "Tabrova Zodi Reports" / "Commands.xml";
    ASSERT_TRUE(std::filesystem::exists(report));
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
    std::ifstream in(report);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TBEmbeddedCommandParser::StringList names, descriptions, parameters, examples;
    TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    size_t entries = 0;
    for (size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) ++entries;
    EXPECT_EQ(entries, names.size() + 1);
    const size_t first = xml.find("<entry");
    const size_t second = xml.find("<entry", first + 1);
    EXPECT_EQ(xml.substr(first, second - first).find("keyvalue"), std::string::npos) << "the first entry is empty";
    EXPECT_NE(xml.find("GROUPISFIRST"), std::string::npos);
    EXPECT_EQ(xml.find("SUPERGROUP"), std::string::npos);
    EXPECT_EQ(xml.find("TAGPAGENUMBER"), std::string::npos);
    const auto opened = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].fText.GetUTF8String().find("/Commands.html"), std::string::npos) << "shown as its page";
}

}  // namespace
