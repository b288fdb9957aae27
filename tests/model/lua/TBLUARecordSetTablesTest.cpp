// Record sets of a data source and of scripts: tables made from them, tabular data and field
// contents set through them, records added to the data source, and the records a data
// selection or preprocessing script hands back.

#include "ITBCellFormattingOptions.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ModelHostTest.h"
#include "../project/TBTestProjects.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBProjectProductFieldString.h"
#include "TBRecordTableBuilder.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

// Runs Lua scripts through TBLUACommandProcessor and checks what they return, present or change in
// the records behind them. The first fixture fills the project "Shop" with six records, and its
// Run helper puts a line in front of a script that fetches their record set as "shop". A table the
// script presents outlives the processor in fTable, where Cells and Source read it back as text.
// The selection tests call the processor directly and own the wrapper it hands back. The
// preprocessing fixture works without a project, on a record list and definitions that a script
// edits as one table.
PMString T(const char* text)
{
    // Marks the text as literal, so that field names, keys and script source are not looked up as
    // translatable strings.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Holds one project with its record list and field definitions for the length of a test. The tests
// may change the records, because SetUp delivers them afresh.
class TBLUARecordSetTablesTest : public ModelHostTest {
protected:
    TBLUARecordSetTablesTest() : ModelHostTest("lua") {}

    void SetUp() override
    {
        // An ASSERT in the base SetUp returns only from that function. This wrapper ends this
        // SetUp too, before the project is opened on a host that is not ready.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject(T("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fRecords = InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST);
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Two row values by three column values; a row group shared by all.
        TBRecordTableBuilder builder({T("SKU"), T("Row"), T("Col"), T("Grp"), T("Val"), T("Details")}, {T("SKU")});
        // Each Val is built from its row and column digits, so r2 with c3 holds v23 and a
        // misplaced cell shows at once. The records are in neither row nor column order, so a
        // table that comes out ordered was ordered by the code under test.
        const char* rows[][6] = {{"1", "r2", "c3", "g", "v23", ""}, {"2", "r1", "c1", "g", "v11", ""},
                                 {"3", "r1", "c2", "g", "v12", ""}, {"4", "r2", "c1", "g", "v21", ""},
                                 {"5", "r1", "c3", "g", "v13", ""}, {"6", "r2", "c2", "g", "v22", ""}};
        for (const auto& row : rows) {
            std::vector<PMString> cells;
            for (const char* cell : row) cells.push_back(T(cell));
            builder.AddRow(cells);
        }
        PMString error;
        // The assertion ends SetUp when delivery fails, since the tests below count on exactly
        // these six records and keys.
        ASSERT_TRUE(builder.Deliver(fRecords.get(), fDefinitions.get(), error)) << error.GetUTF8String();
        // Details is the one field made tabular. The settabular and setfieldcontent tests use it
        // as the accepted field and Val as the refused one.
        fDefinitions->GetByName(T("Details"))->SetType(ITBFieldDefinition::kTabular);
        // Comes last, when the records and the field types it covers are in place.
        fProject->BuildIndex();
    }
    // Lets go of the interfaces before the base class takes the host down, the two obtained from
    // the project first and the project after them.
    void TearDown() override
    {
        fDefinitions.reset();
        fRecords.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // Runs the script for the data source "Shop" ("shop" is its record set); the result or
    // the error text. A table the script presents is kept in fTable.
    std::pair<bool, std::string> Run(const std::string& script,
                                     int32 availability = TBLUACommandProcessor::kAllCommands)
    {
        // The availability comes in as a plain number so that a test can pass a combination of
        // bits that has no enumerator of its own.
        TBLUACommandProcessor processor(static_cast<TBLUACommandProcessor::eCommandAvailability>(availability));
        processor.SetProject(fProject.get());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        // The added line fetches a new set on each run, so a filter, sort or merge of "shop" in
        // one run does not carry over into the set of the next. Changes to the records themselves
        // do.
        const std::string text = "shop = DATASOURCE.get():getrecordset()\n" + script;
        const bool ran = processor.RunCommand(T(text.c_str()), variables, &result) != 0;
        // Drops the table of the run before. A script that presents nothing then leaves fTable
        // empty, and Cells answers "no table" rather than showing old cells.
        fTable.reset();
        if (ITBHTMLTable* table = processor.GetResultTable()) {
            // The processor is local and ends with this function, so the table needs a reference
            // of its own. fTable takes over that reference and gives it back through TableRelease.
            table->AddRef();
            fTable.reset(table);
        }
        // The text is the script's result when the first member is true and the error message when
        // it is false, which is why the tests print it on failure.
        return {ran, result.GetUTF8String()};
    }

    // The presented table, a row a line, cells joined by "|".
    std::string Cells() const
    {
        std::string out;
        if (!fTable) return "no table";
        for (int32 r = 0; r < fTable->GetRowCount(); ++r) {
            for (int32 c = 0; c < fTable->GetColCount(); ++c) {
                // PeekCell takes the column before the row, both counted from 0, while the
                // scripts' cell(row, column) counts from 1 with the row first.
                const ITBHTMLTable::Cell* cell = fTable->PeekCell(c, r);
                // A missing cell becomes empty text but keeps its separator, so the cells after it
                // stay in their columns in the expected string.
                out += (c ? "|" : "") + (cell ? cell->fText.GetUTF8String() : std::string());
            }
            out += "\n";
        }
        return out;
    }
    // The source reference of a cell as "project/key/field".
    std::string Source(int32 column, int32 row) const
    {
        const ITBHTMLTable::Cell* cell = fTable ? fTable->PeekCell(column, row) : nullptr;
        const ITBCellFormattingOptions* options = cell ? cell->PeekFormattingOptions() : nullptr;
        // One answer covers three cases: no table was presented, the cell does not exist, or it
        // has no formatting options and so no linked field.
        if (!options) return "none";
        const TBProjectProductFieldString& field = options->GetLinkedField();
        return field.GetProjectName().GetUTF8String() + "/" + field.GetRecordKey().GetUTF8String() + "/" +
               field.GetFieldName().GetUTF8String();
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
    // Tables are reference counted, so the pointer must release its reference and not delete the
    // object.
    struct TableRelease {
        void operator()(ITBHTMLTable* table) const { table->Release(); }
    };
    std::unique_ptr<ITBHTMLTable, TableRelease> fTable;
};

// A data source's set and a set of the script's own merged either way: every field of both,
// each record keeping its content and found by its key.
TEST_F(TBLUARecordSetTablesTest, ASetOfTheDataSourceAndAFreeOneMergeWithAllTheirFieldsAndKeys)
{
    // The order of the merges matters: "into" takes the six records of "shop" before "shop" gains
    // key 9, so both end with 1 + 6 = 7. In "into" the free record stays first and key 1 follows
    // at position 2; in "shop" the free record lands at position 7. Inside the list Lua keeps just
    // the first value of a getcontent call that more items follow, hence 9 and not the note's
    // text.
    const auto run = Run(R"(
        local free = RECORDSET.new({{name='SKU', key='1'}, {name='Note'}}, {{'9', 'extra'}})
        local into = RECORDSET.new({{name='SKU', key='1'}, {name='Note'}}, {{'9', 'extra'}})
        into:merge(shop)
        shop:merge(free)
        return table.concat({
            shop:size(), shop:getcontent(1, 'SKU', 'Val'), shop:getrecord('9'):key(),
            shop:getcontent(7, 'SKU', 'Note'), shop:getrecord('2'):field('Val'):content(),
            into:size(), into:getcontent(1, 'SKU', 'Note'), into:getcontent(2, 'SKU', 'Val', 'Note'),
            into:getrecord('4'):key()}, '|')
    )");
    ASSERT_TRUE(run.first) << run.second;
    EXPECT_EQ(run.second, "7|1|9|9|v11|7|9|1|4");
}

// The cases come in pairs that show where a rule ends. A set without fields refuses addfield, but
// takes it once a merge has given it field A. With keys 7 and 12, getrecord('12') finds its record
// while getrecord('1') returns no value at all, so a text is matched as a whole key and not as a
// position or a beginning. Filtering an empty set gives an empty set, not an error.
TEST_F(TBLUARecordSetTablesTest, TheRecordSetChecksOfItsMethods)
{
    struct Case {
        const char* script;
        const char* expected;  // the result, or a part of the error
        bool runs;
    };
    const Case cases[] = {
        {"local s = RECORDSET.new(); s:addfield('X')", "invalid field defintions", false},
        {"local s = RECORDSET.new(); s:merge(RECORDSET.new({{name='A'}}, {{'a1'}})); s:addfield('X'); "
         "return s:size() .. ':' .. s:getcontent(1, 'A', 'X')",
         "1:a1", true},
        {"return shop:getrecord('2'):key() .. ',' .. shop:getrecord(2):key()", "2,2", true},
        {"local s = RECORDSET.new({{name='K', key='1'}}, {{'7'}, {'12'}}); return s:getrecord('12'):key() .. ',' .. "
         "select('#', s:getrecord('1'))",
         "12,0", true},
        {"RECORDSET.filter(shop, 'a')", "bad argument #3 to 'filter' (invalid string)", false},
        {"return RECORDSET.filter(RECORDSET.new(), 'a', {}, 3):size()", "0", true},
        {"RECORDSET.new({{name='A'}}, {{'x'}}):sort('A')", "function not allowed here", false},
        {"shop:setfieldcontent('Val', 'x')", "attempting to set tabular data on a non tabular field", false},
    };
    // Each case runs in a processor of its own, so an error in one script leaves nothing behind
    // for the next.
    for (const Case& c : cases) {
        const auto run = Run(c.script);
        EXPECT_EQ(run.first, c.runs) << c.script << ": " << run.second;
        // Looks for a part of the text because an error message also carries the place in the
        // script where it arose.
        EXPECT_NE(run.second.find(c.expected), std::string::npos) << c.script << ": " << run.second;
    }
}

TEST_F(TBLUARecordSetTablesTest, ABoundAddRecordIsAllowedOnlyToMenuScriptsAndLandsInTheDataSource)
{
    // The availability is the only thing that differs in kind from the accepted call below. The
    // count afterwards shows that the refusal came before any record was made.
    const auto refused = Run("shop:addrecord('K')", 0x90DC6);
    EXPECT_FALSE(refused.first);
    EXPECT_NE(refused.second.find("calling addrecord is illegal here"), std::string::npos) << refused.second;
    EXPECT_EQ(fRecords->Length(), 6);

    // The blanks around the key are trimmed, so ' K ' is stored and found as K. The set was
    // fetched before the call and still counts 6, while the data source has 7.
    const auto added = Run("local r = shop:addrecord(' K ') return r:key() .. ',' .. shop:size()", 0xDDFDEE);
    ASSERT_TRUE(added.first) << added.second;
    EXPECT_EQ(added.second, "K,6") << "returned, not added to the set";
    ASSERT_EQ(fRecords->Length(), 7);
    ITBRecord* record = fProject->FindRecord(T("K"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetSynchroniseStatus(), ITBRecord::kInserted) << "new, not deleted";

    // A key the data source has gives its record, as it was.
    ITBRecord* three = fProject->FindRecord(T("3"));
    ASSERT_TRUE(three);
    // Taken before the script runs, so the comparison below can show that asking for an existing
    // key did not mark the record as inserted or otherwise changed.
    const ITBRecord::eSynchroniseStatus status = three->GetSynchroniseStatus();
    const auto found = Run("return shop:addrecord('3'):field('Val'):content()", 0xDDFDEE);
    EXPECT_EQ(found.second, "v12");
    EXPECT_EQ(fRecords->Length(), 7);
    EXPECT_EQ(three->GetSynchroniseStatus(), status);
    EXPECT_NE(status, ITBRecord::kDeleted);
}

TEST_F(TBLUARecordSetTablesTest, SetTabularCachesTheTableForEveryKeyOfABoundSet)
{
    // The starting count of 0 makes the 6 below the work of this one settabular call, one table
    // for each of the six keys.
    EXPECT_EQ(fProject->CountPersistedTabularData(), 0);
    const auto run = Run("local t = TABLE.new() t:cell(1, 1):setcontent('a') shop:settabular('Details', t)");
    ASSERT_TRUE(run.first) << run.second;
    EXPECT_EQ(fProject->CountPersistedTabularData(), 6);
    // A tabular field of the data source takes a content through its set.
    const auto set = Run("shop:setfieldcontent('Details', 'a;b') return shop:getcontent(6, 'Details')");
    ASSERT_TRUE(set.first) << set.second;
    // The script reads back only record 6. This loop shows that the content reached each record of
    // the data source and not just the set's view of it.
    for (ITBRecord* record : *fRecords) EXPECT_EQ(record->GetFieldByName(T("Details"))->GetContent(), T("a;b"));
    const auto plain = Run("shop:settabular('Val', TABLE.new())");
    EXPECT_NE(plain.second.find("attempting to set tabular data on a non tabular field"), std::string::npos)
        << plain.second;
    // An ordinary Lua table is not a TABLE object, so the argument check refuses it even though
    // the field is tabular.
    const auto none = Run("shop:settabular('Details', {})");
    EXPECT_NE(none.second.find("(invalid table)"), std::string::npos) << none.second;
}

TEST_F(TBLUARecordSetTablesTest, TableOfWithoutNamesHasAHeaderAndWithNamesTheirOrder)
{
    // Called without names, tableof takes the set's fields in their order and puts their names in
    // an extra first row, so three records give four rows.
    const auto all = Run(R"(
        local s = RECORDSET.new({{name='A'}, {name='B'}}, {{'a1', 'b1'}, {'a2', 'b2'}, {'a3', 'b3'}})
        s:tableof():present())");
    ASSERT_TRUE(all.first) << all.second;
    EXPECT_EQ(Cells(), "A|B\na1|b1\na2|b2\na3|b3\n");
    EXPECT_EQ(Source(0, 0), "none") << "header cells carry no source";

    // Named fields give no header, so row 0 is already a record. The filter leaves keys 2, 3 and 5
    // in data source order, and the columns follow the arguments, Val before SKU.
    ASSERT_TRUE(Run("shop:filter('Row', 'r1'):tableof('Val', 'SKU'):present()").first);
    EXPECT_EQ(Cells(), "v11|2\nv12|3\nv13|5\n");
    // Column 0 of row 1 is the Val of the second filtered record, key 3. The reference names the
    // record's key, not its position in the filtered set.
    EXPECT_EQ(Source(0, 1), "Shop/3/Val");
    EXPECT_EQ(Source(1, 2), "Shop/5/SKU");

    // The appended record has a field X, but append leaves the set's own field list at A alone, so
    // tableof cannot find X. The merge test above shows the contrast, where the fields of both
    // sets are joined.
    const auto missing = Run(R"(
        local s = RECORDSET.new({{name='A'}}, {{'a1'}})
        s:append(RECORDSET.new({{name='A'}, {name='X'}}, {{'a2', 'x2'}}))
        return s:tableof('X'))");
    EXPECT_FALSE(missing.first);
    EXPECT_NE(missing.second.find("field 'X' not found"), std::string::npos) << missing.second;
}

TEST_F(TBLUARecordSetTablesTest, MatrixTableOfShowsInEachCellTheRecordOfItsRowAndColumn)
{
    // Two heading rows and two heading columns surround the values, which makes 4 rows of 5 cells.
    // The script reads the Col values after the table is made in order to show what the call does
    // to the set itself.
    const auto run = Run(R"(
        shop:matrixtableof('Val', 'Grp', 'Row', 'Row', 'Grp', 'Col', 'Col'):present()
        local keys = {}
        for i = 1, shop:size() do keys[#keys + 1] = shop:getcontent(i, 'Col') end
        return table.concat(keys, ','))");
    ASSERT_TRUE(run.first) << run.second;
    EXPECT_EQ(Cells(), "||g|g|g\n||c1|c2|c3\ng|r1|v11|v12|v13\ng|r2|v21|v22|v23\n");
    EXPECT_EQ(run.second, "c1,c1,c2,c2,c3,c3") << "the set is left in column order";
    // Column 3 lies past the two heading columns at c2, and row 3 past the two heading rows at r2.
    // That is v22, the record with key 6.
    EXPECT_EQ(Source(3, 3), "Shop/6/Val");
    // A heading cell is linked too, here to key 2, the r1 record that comes first in column order.
    EXPECT_EQ(Source(1, 2), "Shop/2/Row");

    // Equal row values in another row group are rows of their own.
    fRecords->GetAt(3)->GetFieldByName(T("Grp"))->SetContent(T("h"), ITBField::kContentSourceDefault, nullptr);
    // One record now belongs to group h, so its row value occurs under both g and h. That makes
    // three body rows below the two heading rows, 5 in all.
    ASSERT_TRUE(Run("shop:matrixtableof('Val', 'Grp', 'Row', 'Row', 'Row', 'Col', 'Col'):present()").first);
    ASSERT_TRUE(fTable);
    EXPECT_EQ(fTable->GetRowCount(), 5) << Cells();

    // A set without a data source cannot make a matrix table. The exception raised for it is
    // caught by the processor and comes back as a failed run with its text.
    const auto free = Run("RECORDSET.new({{name='A'}}, {{'a'}}):matrixtableof('A','A','A','A','A','A','A')");
    EXPECT_FALSE(free.first);
    EXPECT_NE(free.second.find("exception at TBLUACommandProcessor, LINE "), std::string::npos) << free.second;
}

// ---- Data selection and preprocessing

class TBLUADataSelectionTest : public TBLUARecordSetTablesTest {};

// On success the caller receives a wrapper with a reference it must release, which each successful
// call here does before the pointer is used again.
TEST_F(TBLUADataSelectionTest, ASelectionScriptsRecordSetBecomesSelectedProducts)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetProject(fProject.get());
    PMString error;
    ITBProductGroupWrapper* selection = nullptr;
    ASSERT_TRUE(processor.RunDataSelectionCommand(
        T("return DATASOURCE.get():getrecordset():filter('Col', 'c1')"), error, nullptr, &selection))
        << error.GetUTF8String();
    ASSERT_TRUE(selection);
    // Column c1 occurs in the records with keys 2 and 4, and each becomes one product.
    ASSERT_EQ(selection->Length(), 2);
    for (uint32 i = 0; i < 2; ++i) {
        ITBProductGroupWrapper* product = selection->GetByIndex(i);
        EXPECT_TRUE(product->GetSelected());
        // Positions follow the order of the returned set from 0, so key 2 comes first.
        EXPECT_EQ(product->IndexPosition(), static_cast<int32>(i));
    }
    EXPECT_EQ(selection->GetByIndex(0)->GetRecordForFieldByIndex(0)->GetUniqueIdentifier(), T("2"));
    selection->Release();

    // An empty record set is a valid selection of nothing: the call succeeds and still hands back
    // a wrapper. That differs from the scripts below, which return no record set.
    ASSERT_TRUE(processor.RunDataSelectionCommand(T("return RECORDSET.new()"), error, nullptr, &selection));
    EXPECT_EQ(selection->Length(), 0);
    selection->Release();

    for (const char* script : {"return nil", "return TABLE.new()", "local x = 1"}) {
        // A pointer that is not null and is never followed. Finding nullptr afterwards proves that
        // the failing call cleared the output itself.
        selection = reinterpret_cast<ITBProductGroupWrapper*>(&error);
        EXPECT_FALSE(processor.RunDataSelectionCommand(T(script), error, nullptr, &selection)) << script;
        EXPECT_EQ(error.GetUTF8String(), "RECORDSET not returned") << script;
        EXPECT_EQ(selection, nullptr);
    }
    // This script does not even compile, so the message is that of the Lua parser and not the one
    // about a wrong result.
    EXPECT_FALSE(processor.RunDataSelectionCommand(T("return ("), error, nullptr, &selection));
    EXPECT_NE(error.GetUTF8String().find("unexpected symbol"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(selection, nullptr);
}

// Gives the script two records in a list that belongs to no project, so whatever changes comes
// from writing the script's table back into these two interfaces.
class TBLUAPreprocessTest : public ModelHostTest {
protected:
    TBLUAPreprocessTest() : ModelHostTest("lua") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fRecords = InterfacePtr<ITBRecordList>(
            static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        // The definitions are asked for from the record list itself, so both are views of one
        // object and describe the same fields.
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fRecords, IID_ITBFIELDDEFINITIONLIST);
        TBRecordTableBuilder builder({T("SKU"), T("Name")}, {T("SKU")});
        builder.AddRow({T("1"), T("Lamp")});
        builder.AddRow({T("2"), T("Mug")});
        PMString error;
        ASSERT_TRUE(builder.Deliver(fRecords.get(), fDefinitions.get(), error)) << error.GetUTF8String();
    }
    void TearDown() override
    {
        fDefinitions.reset();
        fRecords.reset();
        ModelHostTest::TearDown();
    }
    // Writes the field names on one line and then a line for each record. Every field is followed
    // by a blank, so the expected strings end in one.
    std::string Dump() const
    {
        std::string out;
        for (int32 i = 0; i < fDefinitions->Length(); ++i)
            out += (i ? "," : "") + fDefinitions->GetByIndex(static_cast<uint32>(i))->GetName().GetUTF8String();
        for (ITBRecord* record : *fRecords) {
            out += "\n";
            for (ITBField* field : *record) out += field->GetName().GetUTF8String() + "=" + field->GetContent().GetUTF8String() + " ";
        }
        return out;
    }
    // Uses a new processor for each call, so a second call sees only what the first one wrote into
    // the lists.
    bool Process(const char* script, PMString& error)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        return processor.ProcessRecords(T(script), fDefinitions.get(), fRecords.get(), error);
    }
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};

TEST_F(TBLUAPreprocessTest, TheScriptsTableBecomesTheDefinitionsAndRecords)
{
    PMString error;
    // Row 1 of the script's table holds the field names and the records start at row 2.
    // insertcol(2) adds its column after the second, so New is column 3. Only the lamp's cell is
    // filled, and the mug gets the new field with empty content.
    ASSERT_TRUE(Process("table:insertcol(2) table:cell(1, 3):setcontent('New') table:cell(2, 3):setcontent('n1')",
                        error))
        << error.GetUTF8String();
    EXPECT_EQ(Dump(), "SKU,Name,New\nSKU=1 Name=Lamp New=n1 \nSKU=2 Name=Mug New= ");
}

TEST_F(TBLUAPreprocessTest, DeletedRowsAndAFailingScript)
{
    PMString error;
    // Removes from the bottom up, because taking out row 2 first would move the second record from
    // row 3 into its place.
    ASSERT_TRUE(Process("table:removerow(3) table:removerow(2)", error)) << error.GetUTF8String();
    EXPECT_EQ(Dump(), "SKU,Name") << "only the header row: definitions, no records";
    // Works on the lists the previous call left, a header row alone. Without that row there are no
    // names to make definitions from.
    ASSERT_TRUE(Process("table:removerow(1)", error)) << error.GetUTF8String();
    EXPECT_EQ(Dump(), "") << "no rows: nothing";
}

TEST_F(TBLUAPreprocessTest, AFailingScriptLeavesTheListsAsTheyWere)
{
    const std::string before = Dump();
    PMString error;
    // The script takes a row out before it fails. The unchanged dump shows that the lists are
    // written only after the script has run to its end.
    EXPECT_FALSE(Process("table:removerow(2) error('stop here')", error));
    EXPECT_NE(error.GetUTF8String().find("stop here"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Dump(), before);
}

// ---- Shared glue

TEST_F(TBLUARecordSetTablesTest, ObjectDataIsTheDataOfFieldsRecordsAndDataSourcesOnly)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetProject(fProject.get());
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    TBLUACommandProcessor::SetGlobalDataSource(state, fProject.get());
    // Puts five values in a list: a field, a record and a data source, which carry object data,
    // then a record set and a plain table, which do not.
    ASSERT_EQ(luaL_dostring(state, R"(
        rec = datasource:getrecordset():getrecord(1)
        values = {rec:field('Val'), rec, datasource, datasource:getrecordset(), {}})"),
              LUA_OK)
        << lua_tostring(state, -1);
    const char* expected[] = {"Tabrova FIELD", "Tabrova RECORD", "Tabrova DATASOURCE", "kept", "kept"};
    lua_getglobal(state, "values");
    for (int i = 1; i <= 5; ++i) {
        lua_rawgeti(state, -1, i);
        // Filled in beforehand to see whether the call writes the name. It does so for the first
        // three values and leaves the text alone when it returns null.
        std::string name = "kept";
        TBLUAData* data = TBLUACommandProcessor::luaL_check_tbobjectdata(state, -1, name);
        EXPECT_EQ(name, expected[i - 1]);
        EXPECT_EQ(data != nullptr, i <= 3);
        if (data) {
            // Whatever the kind of object, its data leads back to the one project that was set as
            // the data source.
            EXPECT_EQ(data->GetProject(), fProject.get());
        }
        // Takes the value off again so that the list is back at index -1 for the next lua_rawgeti.
        lua_pop(state, 1);
    }
    // The state was made by the processor and is closed while that processor still exists.
    TBLUACommandProcessor::luaClose(state);
}

TEST_F(TBLUARecordSetTablesTest, WithoutADocumentThereIsNoActiveOne)
{
    // Both ways of asking for the active document must fail with a message and not return nil, so
    // a script cannot go on without one.
    for (const char* script : {"return DOCUMENT.getactive()", "return DOCUMENT.getactivedocname()"}) {
        const auto run = Run(script);
        EXPECT_FALSE(run.first);
        EXPECT_NE(run.second.find("No active document"), std::string::npos) << run.second;
    }
}

}  // namespace
