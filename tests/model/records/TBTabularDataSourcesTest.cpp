// Tables built from their sources: delimited text, XML through XSL, HTML, another data
// source, Lua scripts, and the error table that shows a failure.

#include "ModelHostTest.h"
#include "TBXMLModule.h"

#include "../project/TBTestProjects.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBXPathUtils.h"
#include "TBDataField.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace {

using TabularDataSourcesICell = ITBTabularData::ICell;

// Marks the literal as text that is not to be translated, so that names, contents and expected
// messages compare as they are written in the tests.
PMString SourcesText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Joins cells with "|" and rows with "/", placed between items only: rows {a, b} and {c, empty}
// give "a|b/c|". Nothing is escaped, and a table without rows gives the same empty string as one
// with a single empty cell, so a test that must tell them apart asks RowCount as well.
std::string DumpSources(ITBTabularData& table)
{
    std::string out;
    for (int32 r = 0; r < table.RowCount(); ++r) {
        if (r > 0) out += "/";
        ITBTabularData::IRow* row = table.GetRow(r);
        for (int32 c = 0; c < row->CellCount(); ++c) {
            if (c > 0) out += "|";
            out += row->GetCell(c)->GetContent().GetUTF8String();
        }
    }
    return out;
}

}  // namespace

// Project "Shop" with a tabular field "Sizes" on records P1 and P2; project "Stock" with
// records whose "Product" field links them to Shop's "Code".
class TBTabularDataSourcesTest : public ModelHostTest {
protected:
    TBTabularDataSourcesTest() : ModelHostTest("tabsrc") {}

    void SetUp() override
    {
        // A fatal failure in the base's SetUp only returns from that function; the macro makes
        // this one stop too, before a project is opened on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fShop = InterfacePtr<ITBProject>(OpenTestProject("Shop"), IID_ITBPROJECT);
        fStock = InterfacePtr<ITBProject>(OpenTestProject("Stock"), IID_ITBPROJECT);
        ASSERT_TRUE(fShop && fStock);
        Define(fShop.get(), {"Code", "Sizes"});
        Define(fStock.get(), {"Product", "Size", "Price"});
        // Two rows with a line break at the end, which must not add a third row. P2 has the field
        // but no content, and no Stock record names it, so it serves as the record without
        // matches.
        fP1 = AddRecord(fShop.get(), "P1", {{"Code", "P1"}, {"Sizes", "S,10\nM,12\n"}});
        fP2 = AddRecord(fShop.get(), "P2", {{"Code", "P2"}, {"Sizes", ""}});
        // Of the three Stock records, s1 and s3 carry P1's code and s2 carries P9. s3 has no Price
        // field at all, which is not the same as an empty one: its cell is blank and has nothing
        // to link to.
        AddRecord(fStock.get(), "s1", {{"Product", "P1"}, {"Size", "S"}, {"Price", "10"}});
        AddRecord(fStock.get(), "s2", {{"Product", "P9"}, {"Size", "M"}, {"Price", "11"}});
        AddRecord(fStock.get(), "s3", {{"Product", "P1"}, {"Size", "L"}});
        fDefinition = new TBFieldDefinition;
        // The member is a plain pointer, so the fixture takes a reference of its own and TearDown
        // gives it back. Fields and tables that are handed the definition in between may drop
        // theirs without ending its life.
        fDefinition->AddRef();
        fDefinition->SetName(SourcesText("Sizes"));
        fDefinition->SetType(ITBFieldDefinition::kTabular);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the definition and both projects are let go while the host that
        // the base class set up still stands.
        fDefinition->Release();
        fShop.reset();
        fStock.reset();
        ModelHostTest::TearDown();
    }

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // The flag has to be set before the plug-ins are asked for. A derived fixture does so in
        // its constructor, which GoogleTest runs before SetUp.
        return fWithXML ? std::vector<PlugIn*>{TBXMLModulePlugIn()} : std::vector<PlugIn*>{};
    }

    static void Define(ITBProject* project, std::initializer_list<const char*> names)
    {
        // These definitions carry a name and nothing else. Shop's list therefore has a "Sizes"
        // entry of its own, apart from fDefinition, which the tests configure and hand to a field
        // or a table directly.
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : names) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(SourcesText(name));
            list->Append(definition);
        }
    }

    // Fills the record with its fields before the project gets it, so that the project never sees
    // a half-made one. The pointer returned carries no reference for the caller: it is good for as
    // long as the project keeps the record.
    static ITBRecord* AddRecord(ITBProject* project, const char* key,
                                std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        auto* record = new TBRecord(SourcesText(key));
        for (const auto& [name, value] : fields) record->AddField(new TBField(SourcesText(name), SourcesText(value)));
        // Records are added through the concrete class, hence the cast from the interface. It
        // relies on the project being a TBProject, as the ones opened in SetUp are.
        dynamic_cast<TBProject*>(project)->AddRecord(record);
        return record;
    }

    // P1's "Sizes" as comma-separated rows "S,10" and "M,12", cells named by column number and
    // the row's first cell.
    ITBField* DelimitedSizesOfP1()
    {
        // The table comes from the field's own text, split by the two separators set below.
        fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        fDefinition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        fDefinition->SetTabularRow(SourcesText("\n"));
        fDefinition->SetTabularColumn(SourcesText(","));
        // These two rules decide the arguments of a cell's command: first the column's number,
        // counted from 0, then the content of the row's first cell. The cell holding 12 in row
        // "M,12" thus gets TABLESTR('1','M').
        fDefinition->SetTabularFieldID(ITBTabularData::kColumnNumber);
        fDefinition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
        ITBField* sizes = fP1->GetFieldByName("Sizes");
        // Queries through the field take their rules from the definition attached here, so later
        // changes to fDefinition reach the field's table without attaching it again.
        sizes->SetFieldDefinition(fDefinition);
        sizes->SetFormattedContentAsOK(SourcesText("S,10\nM,12\n"));
        return sizes;
    }

    // "Sizes" as the Size and Price of the Stock records whose Product is the record's Code.
    void DrawSizesFromStock()
    {
        // Only the definition is changed; it is not attached to a field, as the tests pass it to
        // Initialize_DataSource themselves. For P1 the Code "P1" selects s1 and s3, and the order
        // of the field list is the order of the columns.
        fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
        fDefinition->SetTabularDataSource(SourcesText("Stock"));
        fDefinition->SetTabularMatchField(SourcesText("Product"));
        fDefinition->SetTabularWithField(SourcesText("Code"));
        fDefinition->SetTabularFields({SourcesText("Size"), SourcesText("Price")});
    }

    // Splits the content given here, not the text stored in P1's field, and goes past the field's
    // query and its cache. The error text is dropped: callers get the status alone.
    int32 Delimited(TBTabularData& table, const char* row, const char* column, const char* content)
    {
        PMString error;
        return table.Initialize_Delimited(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"),
                                          WideString(SourcesText(row)), WideString(SourcesText(column)),
                                          WideString(SourcesText(content)), 0, error);
    }

    // Read by ExtraPlugIns; the default leaves the XML module out, which the test for its absence
    // depends on.
    bool fWithXML = false;
    InterfacePtr<ITBProject> fShop;
    InterfacePtr<ITBProject> fStock;
    // Both records are borrowed from Shop, which has to outlive their use; the fixture neither
    // adds nor releases a reference.
    ITBRecord* fP1 = nullptr;
    ITBRecord* fP2 = nullptr;
    TBFieldDefinition* fDefinition = nullptr;
};

TEST_F(TBTabularDataSourcesTest, DelimitedTextSplitsIntoRowsAndCells)
{
    struct Case {
        const char* row;
        const char* column;
        const char* content;
        const char* table;
    };
    // The column text "#:;#," splits at both ';' and ',', so "a;b,c" gives three cells and "d;e"
    // is padded to three. "#:" with nothing after it, an empty column text and an empty row text
    // each give an empty dump. An empty line between two rows stays as a row of its own, hence
    // "a//b". In the last case "^p" splits at a carriage return and "^t" at a tab.
    const Case cases[] = {
        {"\n", ",", "a,b\nc,d", "a|b/c|d"},
        // A separator at the end of a row adds no cell; short rows are padded.
        {"\n", ",", "a,b,\nc", "a|b/c|"},
        {"\n", ",", "a\n\nb\n", "a//b"},
        {"\n", "#:;#,", "a;b,c\nd;e", "a|b|c/d|e|"},
        {"\n", "#:", "a;b", ""},
        {"\n", "", "a,b", ""},
        {"", ",", "a,b", ""},
        // Separators are written with the user-interface meta characters.
        {"^p", "^t", "a\tb\rc\td", "a|b/c|d"},
    };
    for (const Case& c : cases) {
        TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
        // The status is 0 for the separators that give nothing as well: having nothing to split by
        // counts as an empty result, not as a failure.
        EXPECT_EQ(Delimited(*table, c.row, c.column, c.content), 0) << c.content;
        EXPECT_EQ(DumpSources(*table), c.table) << c.content << " / " << c.column;
    }
}

TEST_F(TBTabularDataSourcesTest, ErrorTablesShowOneLinePerRow)
{
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    // The carriage return at the end closes the second line and opens no third, so two rows are
    // expected.
    PMString message(u"first\rsecond\r");
    table->Initialize_ErrorContent(message);
    EXPECT_EQ(DumpSources(*table), "first/second");
    // The second row is the one checked, as the error state has to be on the rows after the first
    // too.
    EXPECT_TRUE(table->GetCell(1, 0)->HasState(ITBTabularData::kCellError));
}

TEST_F(TBTabularDataSourcesTest, LinkedDataSourceGivesOneRowPerMatchingRecord)
{
    DrawSizesFromStock();

    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    ITBField* sizes = fP1->GetFieldByName("Sizes");
    ASSERT_EQ(table->Initialize_DataSource(fShop.get(), fP1, fDefinition, sizes, 0, error), 0) << error;
    // The header row is made of the field names. s1 gives "S|10", s2 belongs to P9 and is left
    // out, and s3 gives "L|" with a blank where its Price is missing.
    EXPECT_EQ(DumpSources(*table), "Size|Price/S|10/L|");
    EXPECT_TRUE(table->GetCell(0, 1)->HasState(ITBTabularData::kCellHeader));
    // A fatal check, because the next line goes through this pointer.
    ASSERT_NE(table->GetCell(1, 1)->GetFormattingOptions(), nullptr);
    EXPECT_EQ(table->GetCell(1, 1)->GetFormattingOptions()->GetLinkedField().GetRecordKey(), SourcesText("s1"));
    EXPECT_EQ(table->GetCell(2, 1)->GetFormattingOptions(), nullptr) << "a missing field stays unlinked";
    TBProjectRecordHelper linked;
    // Follows the link from the cell back to the Stock field it was drawn from; the helper is
    // filled by the call, and the field it gives holds the 10 that the cell shows.
    EXPECT_TRUE(table->ResolveLinkedField(table->GetCell(1, 1), linked));
    EXPECT_EQ(linked.GetField()->GetFormattedContent(), SourcesText("10"));

    TBRefCountedPtr<TBTabularData> none(new TBTabularData, kTrue);
    // No Stock record has "P2" as its Product. That is a success with a header and no rows of
    // data, not an error.
    ASSERT_EQ(none->Initialize_DataSource(fShop.get(), fP2, fDefinition, fP2->GetFieldByName("Sizes"), 0, error), 0);
    EXPECT_EQ(DumpSources(*none), "Size|Price") << "only the header row";

    struct Case {
        const char* dataSource;
        const char* match;
        const char* with;
        const char* message;
    };
    // Messages are compared whole, so the two spaces before the dash in the last one count. Each
    // case sets the data source and both fields anew, and nothing carries over from the case
    // before.
    const Case failures[] = {
        {"Nowhere", "Product", "Code", "Data source not available or defined"},
        {"Stock", "Nope", "Code", "Field to match not found in linked data source - Nope"},
        // The message names the current record's field that is missing.
        {"Stock", "Product", "Missing", "Field to match not found  - Missing"},
    };
    for (const Case& c : failures) {
        fDefinition->SetTabularDataSource(SourcesText(c.dataSource));
        fDefinition->SetTabularMatchField(SourcesText(c.match));
        fDefinition->SetTabularWithField(SourcesText(c.with));
        TBRefCountedPtr<TBTabularData> failed(new TBTabularData, kTrue);
        PMString text;
        // A failure is reported in three ways at once: the status 1, the text handed back, and a
        // table whose cell shows the same text in the error state.
        EXPECT_EQ(failed->Initialize_DataSource(fShop.get(), fP1, fDefinition, sizes, 0, text), 1) << c.message;
        EXPECT_EQ(text, SourcesText(c.message));
        EXPECT_EQ(DumpSources(*failed), c.message) << "the error table shows the message";
        EXPECT_TRUE(failed->GetCell(0, 0)->HasState(ITBTabularData::kCellError));
    }
}

// Tables made after the linked records changed show them as they are now: the records
// added, deleted or no longer matching at once, a record that came to match once the
// synchronisation that changed it ends.
TEST_F(TBTabularDataSourcesTest, LinkedTablesFollowTheLinkedRecords)
{
    DrawSizesFromStock();
    // Makes a new table on every call and does not go through the field's query. An outdated row
    // could then only come from what is remembered about the matching records, not from an older
    // table.
    const auto tableOfP1 = [&] {
        TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
        PMString error;
        EXPECT_EQ(table->Initialize_DataSource(fShop.get(), fP1, fDefinition, fP1->GetFieldByName("Sizes"), 0, error),
                  0);
        return DumpSources(*table);
    };
    const auto stockRecord = [&](const char* key) {
        // QueryRecord hands over a reference, so the pointer takes it as it is and adds none. Used
        // as a temporary, it keeps the record until the end of the whole statement.
        return TBRefCountedPtr<ITBRecord>(fStock->QueryRecord(SourcesText(key)), kFalse);
    };
    ASSERT_EQ(tableOfP1(), "Size|Price/S|10/L|");

    AddRecord(fStock.get(), "s4", {{"Product", "P1"}, {"Size", "XL"}, {"Price", "13"}});
    EXPECT_EQ(tableOfP1(), "Size|Price/S|10/L|/XL|13") << "added";
    // The record is only marked as deleted and stays in the project; the table has to leave it out
    // because of its status.
    stockRecord("s1")->SetSynchroniseStatus(ITBRecord::kDeleted);
    EXPECT_EQ(tableOfP1(), "Size|Price/L|/XL|13") << "deleted";
    // s3 moves from P1 to P9. With s1 deleted, s4 is the one match left.
    stockRecord("s3")
        ->GetFieldByName(SourcesText("Product"))
        ->SetContent(SourcesText("P9"), ITBField::kContentSourceDefault, nullptr);
    EXPECT_EQ(tableOfP1(), "Size|Price/XL|13") << "no longer matching";

    stockRecord("s2")
        ->GetFieldByName(SourcesText("Product"))
        ->SetContent(SourcesText("P1"), ITBField::kContentSourceDefault, nullptr);
    // The flush stands for the end of the synchronisation. s2, now with Product P1, is then found
    // and comes before s4, in the order in which the records were added.
    dynamic_cast<TBProject*>(fStock.get())->FlushTabularDataCache();
    EXPECT_EQ(tableOfP1(), "Size|Price/M|11/XL|13") << "matching after the synchronisation";
}

TEST_F(TBTabularDataSourcesTest, LuaSourceWithoutATableFailsVisibly)
{
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
    // A script that runs without an error but presents no table. This must be a failure with a
    // message of its own, as an empty table would hide the mistake.
    fDefinition->SetTabularLua(SourcesText("local x = 1"));
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    EXPECT_EQ(table->Initialize_LUA(fShop.get(), fP1, fDefinition, fP1->GetFieldByName("Sizes"), 0, error), 1);
    EXPECT_EQ(error, SourcesText("table not provided by tabular field Sizes"));
    EXPECT_EQ(DumpSources(*table), "table not provided by tabular field Sizes");

    fDefinition->SetTabularLua(SourcesText("error('broken')"));
    TBRefCountedPtr<TBTabularData> broken(new TBTabularData, kTrue);
    EXPECT_EQ(broken->Initialize_LUA(fShop.get(), fP1, fDefinition, fP1->GetFieldByName("Sizes"), 0, error), 1);
    // The variable still held the message of the first script, which has no "broken" in it, so
    // finding the word shows that the text was replaced. The rest of the message is left open.
    EXPECT_NE(error.GetUTF8String().find("broken"), std::string::npos) << error;
}

// The table script is kept with the data source's field settings: one that never ends, or
// grows without end (the texts a table's setters keep included), is stopped at the bounds of
// a confined run and the table shows why; it has no library that reaches the system.
TEST_F(TBTabularDataSourcesTest, ATableScriptIsStoppedAtTheBoundsOfAConfinedRun)
{
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
    ITBField* sizes = fP1->GetFieldByName("Sizes");
    // This test goes through the field's query, so the definition must be attached to the field
    // and not only passed along.
    sizes->SetFieldDefinition(fDefinition);
    // Styles and labels are counted for what the host keeps, not for the one Lua string they come
    // from: 1,000,000 characters on 2000 cells come to 2,000,000,000, far past 32 MB. The script
    // that sets 100 styles on one table stays within the bounds, and its last style is 100,000
    // characters plus the three digits of "100", hence 100003. In the last script os itself has to
    // exist, as indexing a nil value would raise an error; its execute is what is missing.
    const struct {
        const char* fScript;
        const char* fShown;
    } rows[] = {
        {"while true do end", "the code was stopped after 20000000 instructions"},
        {"local t = {} while true do t[#t + 1] = ('x'):rep(1000) .. #t end",
         "not enough memory (the code may use 32 MB)"},
        {"local row = {} for c = 1, 2000 do row[c] = 'x' end "
         "TABLE.new({row}):setrowstyle(1, ('s'):rep(1e6))",
         "not enough memory (the code may use 32 MB)"},
        {"local t, s = TABLE.new({{'x'}}), ('s'):rep(1e6) for r = 1, 2000 do t:cell(r, 1):setscriptlabel(s) end",
         "not enough memory (the code may use 32 MB)"},
        {"local s, kept = ('s'):rep(1e6), {} for i = 1, 2000 do kept[i] = TABLE.new({{'x'}}) kept[i]:setstyle(s) end",
         "not enough memory (the code may use 32 MB)"},
        {"local t = TABLE.new({{'x'}}) for i = 1, 100 do t:setstyle(('s'):rep(1e5) .. i) end "
         "TABLE.new({{#t:getstyle()}}):present()",
         "100003"},
        {"TABLE.new({{type(io) .. ' ' .. type(os.execute) .. ' ' .. type(package)}}):present()", "nil nil nil"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fScript);
        fDefinition->SetTabularLua(SourcesText(row.fScript));
        // The project serves a field's table from its cache, so the flush makes sure that this
        // script is run and the table of the one before does not answer.
        dynamic_cast<TBProject*>(fShop.get())->FlushTabularDataCache();
        int32 status = 0;
        PMString error;
        TBRefCountedPtr<ITBTabularData> table(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
        // A stopped script still yields a table, the one that shows the reason; null here would
        // leave the user with nothing to see.
        ASSERT_TRUE(table);
        EXPECT_NE(DumpSources(*table).find(row.fShown), std::string::npos) << DumpSources(*table);
    }
}

TEST_F(TBTabularDataSourcesTest, HTMLContentGivesItsFirstTable)
{
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    const WideString content(
        SourcesText("<p>x</p><table><tr><th>A</th></tr><tr><td>1</td></tr></table><table></table>"));
    EXPECT_EQ(table->Initialize_HTML(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"), content, 0, error),
              0);
    // One header row and one row of data from the first table; the paragraph before it and the
    // empty table after it leave no trace.
    EXPECT_EQ(DumpSources(*table), "A/1");
    TBRefCountedPtr<TBTabularData> none(new TBTabularData, kTrue);
    // Text without a table is a success with no rows. RowCount is asked because the dump could not
    // tell this from a single empty cell.
    EXPECT_EQ(none->Initialize_HTML(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"),
                                    WideString(SourcesText("no table")), 0, error),
              0);
    EXPECT_EQ(none->RowCount(), 0);

    // Cells keep their markup, cleaned, for the styler to format when they are placed.
    TBRefCountedPtr<TBTabularData> styled(new TBTabularData, kTrue);
    EXPECT_EQ(styled->Initialize_HTML(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"),
                                      WideString(SourcesText("<table><tr><td><B>XL</B> &amp; up</td></tr></table>")), 0,
                                      error),
              0);
    // Tag names come out in lower case, and the entity stays as "&amp;" and is not turned into a
    // plain "&".
    EXPECT_EQ(DumpSources(*styled), "<b>XL</b> &amp; up");

    // A document without a body holds no table: an error, not an empty table.
    TBRefCountedPtr<TBTabularData> frames(new TBTabularData, kTrue);
    EXPECT_EQ(frames->Initialize_HTML(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"),
                                      WideString(SourcesText("<frameset><frame src=a></frameset>")), 0, error),
              1);
    EXPECT_EQ(error.GetUTF8String(), "<<MISSING BODY NODE>>");
}

TEST_F(TBTabularDataSourcesTest, HTMLSpansPastTheTableLimitsAreRefusedWithTheLimits)
{
    // A row span of 9999999 (a fuzz input that took the parser past 4 GB) and one past a
    // limit lowered in the settings.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    // An empty setting means the default of 10000 rows, which the first case exceeds by far. The
    // second case lowers the limit to 2, so that a span of only 3 is refused.
    const struct {
        const char* fMarkup;
        const char* fRows;
    } cases[] = {
        {"<table><tr><td rowspan=9999999 colspan=9999999>x</td></tr></table>", ""},
        {"<table><tr><td rowspan=3>x</td></tr></table>", "2"},
    };
    for (const auto& c : cases) {
        // Written before each table is built, with the first case's empty value clearing whatever
        // the setting held.
        settings->SetKeyValue(PMString("Maximum Table Rows"), PMString(c.fRows), PMString("Tabrova"), kFalse);
        TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
        PMString error;
        EXPECT_EQ(table->Initialize_HTML(fDefinition, fShop.get(), fP1, fP1->GetFieldByName("Sizes"),
                                         WideString(SourcesText(c.fMarkup)), 0, error),
                  1)
            << c.fMarkup;
        // Works out the limit the message has to name: the case's own number, or 10000 where the
        // setting is empty. The limit of 256 columns is the same in both cases.
        const std::string limit = *c.fRows ? c.fRows : "10000";
        EXPECT_NE(error.GetUTF8String().find("past " + limit + " rows or 256 columns"), std::string::npos) << error;
        EXPECT_TRUE(table->GetCell(0, 0)->HasState(ITBTabularData::kCellError)) << "an error table, no rows of data";
    }
    // The last case left the limit at 2; clearing it brings back the default, so that the lowered
    // limit does not outlast this test.
    settings->SetKeyValue(PMString("Maximum Table Rows"), PMString(""), PMString("Tabrova"), kFalse);
}

TEST_F(TBTabularDataSourcesTest, XMLNeedsTheXMLModule)
{
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    ITBField* sizes = fP1->GetFieldByName("Sizes");
    // The empty stylesheet is dealt with before the module is looked for: the module is absent
    // here, and the call still gives 0.
    EXPECT_EQ(table->Initialize_XML(fDefinition, fShop.get(), fP1, sizes, WideString(), WideString(SourcesText("<a/>")),
                                    0, error),
              0)
        << "no stylesheet, nothing to build";
    EXPECT_EQ(table->RowCount(), 0);
    // With a stylesheet there is something to do, and now the absent module is reported, by a
    // status of its own and a message.
    EXPECT_EQ(table->Initialize_XML(fDefinition, fShop.get(), fP1, sizes, WideString(SourcesText("<xsl/>")),
                                    WideString(SourcesText("<a/>")), 0, error),
              kTBXMLModuleNotAvailableErr);
    EXPECT_EQ(error, SourcesText("XML module not available"));
}

class TBTabularXMLTest : public TBTabularDataSourcesTest {
protected:
    // Runs after the base part is built, where the flag starts as false, and before SetUp, so the
    // module is among the plug-ins this fixture's tests start with.
    TBTabularXMLTest() { fWithXML = true; }
};

TEST_F(TBTabularXMLTest, XSLTurnsXMLIntoATable)
{
    // Turns each size element into a row of its name attribute and its text, below a thead with
    // two titles. The input of two sizes thus gives three rows, the first of them in the header
    // state.
    const char* xsl =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><html><table><thead><tr><th>Size</th><th>Price</th></tr></thead>"
        "<xsl:for-each select='sizes/size'><tr><td><xsl:value-of select='@name'/></td>"
        "<td><xsl:value-of select='.'/></td></tr></xsl:for-each></table></html></xsl:template>"
        "</xsl:stylesheet>";
    const char* xml = "<sizes><size name='S'>10</size><size name='M'>12</size></sizes>";
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    ITBField* sizes = fP1->GetFieldByName("Sizes");
    ASSERT_EQ(table->Initialize_XML(fDefinition, fShop.get(), fP1, sizes, WideString(SourcesText(xsl)),
                                    WideString(SourcesText(xml)), 0, error),
              0)
        << error;
    EXPECT_EQ(DumpSources(*table), "Size|Price/S|10/M|12");
    EXPECT_TRUE(table->GetCell(0, 0)->HasState(ITBTabularData::kCellHeader));

    const char* noTable =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><p>none</p></xsl:template></xsl:stylesheet>";
    // Unlike plain HTML, where a missing table is an empty success, a stylesheet whose result
    // holds no table is an error.
    EXPECT_EQ(table->Initialize_XML(fDefinition, fShop.get(), fP1, sizes, WideString(SourcesText(noTable)),
                                    WideString(SourcesText(xml)), 0, error),
              kTBTableDataMismatchErr);
    // The stylesheet is the good one again, so the failure comes from the XML, which is cut inside
    // its first tag.
    EXPECT_EQ(table->Initialize_XML(fDefinition, fShop.get(), fP1, sizes, WideString(SourcesText(xsl)),
                                    WideString(SourcesText("<broken")), 0, error),
              1);
    EXPECT_NE(error.GetUTF8String().find("broken"), std::string::npos) << "the parser's message: " << error.GetUTF8String();
}

TEST_F(TBTabularDataSourcesTest, FieldsBuildTheirTablesOnceAndServeThemFromTheProject)
{
    ITBField* sizes = DelimitedSizesOfP1();

    // Starts at a value other than 0 and 1, so that the 0 expected below must have been written by
    // the query.
    int32 status = 7;
    PMString error;
    TBRefCountedPtr<ITBTabularData> first(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
    ASSERT_TRUE(first);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DumpSources(*first), "S|10/M|12");
    // Row 1, column 1: the column number 1, then "M", the content of the row's first cell.
    EXPECT_EQ(first->GetCell(1, 1)->GetCommand(), SourcesText("TABLESTR('1','M')"));
    TBRefCountedPtr<ITBTabularData> second(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
    EXPECT_EQ(second.get(), first.get()) << "the project's cache answers";
    EXPECT_EQ(status, 0);

    // Refreshing fills the cached table in place.
    sizes->SetFormattedContentAsOK(SourcesText("L,14"));
    // The refresh works on the table that the test already holds, so no new query is needed to see
    // its one new row in place of the former two. Holders of a cached table therefore see its
    // content change.
    EXPECT_EQ(sizes->RefreshTabularData(fShop.get(), fP1, error), 0);
    EXPECT_EQ(DumpSources(*first), "L|14");

    // Without project or record there is no table; a field of another type has none.
    EXPECT_EQ(sizes->QueryTabularData(nullptr, fP1, status, error, 0), nullptr);
    TBRefCountedPtr<TBFieldDefinition> text(new TBFieldDefinition, kTrue);
    text->SetType(ITBFieldDefinition::kAlpha);
    ITBField* code = fP1->GetFieldByName("Code");
    // Turns P1's Code into a plain text field. The query then gives null with status 1 and a
    // message, and no error table as a failed build would.
    code->SetFieldDefinition(text.get());
    EXPECT_EQ(code->QueryTabularData(fShop.get(), fP1, status, error, 0), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(error, SourcesText("Not a tabular field"));
}

// Each query of a field's table makes its cells' commands only when something they are made
// from changed since: the ID rules, a cell's content, the rows and cells, through whichever
// table or row shares them.
TEST_F(TBTabularDataSourcesTest, CachedTablesGiveCommandsOfTheTableAsItIsNow)
{
    ITBField* sizes = DelimitedSizesOfP1();
    // Queries the field on every call, because the query is what brings the commands up to date. A
    // missing table or cell gives "no cell", which fails the comparison and does not crash the
    // test.
    const auto commandAt = [&](int32 row, int32 col) {
        int32 status = 1;
        PMString error;
        TBRefCountedPtr<ITBTabularData> table(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
        TabularDataSourcesICell* cell = table ? table->GetCell(row, col) : nullptr;
        return cell ? cell->GetCommand().GetUTF8String() : std::string("no cell");
    };
    ASSERT_EQ(commandAt(1, 1), "TABLESTR('1','M')");
    int32 status = 1;
    PMString error;
    // Held for the rest of the test in order to change the cached table from outside, behind the
    // back of the field and the project.
    TBRefCountedPtr<ITBTabularData> table(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
    ASSERT_TRUE(table);

    // Changes the first cell of row 1 from "M" to "XL". The command checked belongs to its
    // neighbour, which was not touched itself but has the row's first content in its ID.
    table->GetCell(1, 0)->SetData(SourcesText("XL"));
    EXPECT_EQ(commandAt(1, 1), "TABLESTR('1','XL')") << "a content the IDs are made of";

    // Only the definition changes here and the table is left alone; the key of row 1 becomes its
    // number.
    fDefinition->SetTabularRecordID(ITBTabularData::kRowNumber);
    EXPECT_EQ(commandAt(1, 1), "TABLESTR('1','1')") << "the definition's ID rules";
    fDefinition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
    EXPECT_EQ(commandAt(1, 1), "TABLESTR('1','XL')");

    // A filtered table shares the rows: a cell removed through it is gone from both.
    TBRefCountedPtr<ITBTabularData> filtered(table->QueryFilterTabularData(0, SourcesText("XL")), kFalse);
    ASSERT_TRUE(filtered);
    // The filter keeps one row, so its row 0 is the table's row 1. Without "XL" that row starts
    // with "12", which becomes both the content of column 0 and the row's key.
    filtered->GetRow(0)->RemoveCell(0);
    EXPECT_EQ(commandAt(1, 0), "TABLESTR('0','12')");
    // Takes away "12" as well. What is left is the padding, so the row's key is empty.
    table->GetRow(1)->RemoveCell(0);
    EXPECT_EQ(commandAt(1, 0), "TABLESTR('0','')") << "the row is padded again";

    // Rows handed out as a list may change at any time after.
    fDefinition->SetTabularRecordID(ITBTabularData::kRowNumber);
    // The list is fetched before the next query and changed after it, so the table gets no notice
    // of the change and cannot take its commands as current once the list has been handed out.
    TBRefCountedList<ITBTabularData::IRow>& rows = table->GetRows();
    EXPECT_EQ(commandAt(1, 1), "TABLESTR('1','1')");
    // The former row 1 moves up to row 0. Its command read '1','1' a moment ago and has to read
    // '1','0' now.
    rows.Remove(0);
    EXPECT_EQ(commandAt(0, 1), "TABLESTR('1','0')");
}

TEST_F(TBTabularDataSourcesTest, FailedBuildsAreNotServedAsSuccesses)
{
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
    fDefinition->SetTabularLua(SourcesText("local nothing"));
    ITBField* sizes = fP1->GetFieldByName("Sizes");
    sizes->SetFieldDefinition(fDefinition);
    // The first pass builds the table, and the second might be answered from what the first one
    // left. Status and error are new variables in each pass, so the failure has to be reported
    // again in full.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int32 status = 0;
        PMString error;
        TBRefCountedPtr<ITBTabularData> table(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
        ASSERT_TRUE(table) << attempt;
        EXPECT_EQ(status, 1) << "every query reports the failure, attempt " << attempt;
        EXPECT_EQ(error, SourcesText("table not provided by tabular field Sizes"));
        EXPECT_EQ(DumpSources(*table), "table not provided by tabular field Sizes");
    }

    // No flush comes between: the failed Lua table must not answer for a definition that has
    // changed since. The number 9 is no known source type.
    fDefinition->SetTabularSourceType(9);
    int32 status = 0;
    PMString error;
    TBRefCountedPtr<ITBTabularData> unknown(sizes->QueryTabularData(fShop.get(), fP1, status, error, 0), kFalse);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(error, SourcesText("Unknown tabular field type"));
}

TEST_F(TBTabularDataSourcesTest, DataFieldsKeepTheirTableWithoutTheSource)
{
    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    PMString error;
    // The definition has no source set up in this test, so the table is built by hand and then
    // given to the field.
    ASSERT_EQ(Delimited(*table, "\n", ",", "a,b\nc,d"), 0);
    TBRefCountedPtr<TBDataField> field(new TBDataField, kTrue);
    field->SetName(SourcesText("Sizes"));
    field->SetFieldDefinition(fDefinition);
    field->SetTabularData(table.get());

    int32 status = 7;
    // Asks with P2, whose own "Sizes" is empty, so the rows found can only come from the table the
    // field was given.
    TBRefCountedPtr<ITBTabularData> stored(field->QueryTabularData(fShop.get(), fP2, status, error, 0), kFalse);
    ASSERT_TRUE(stored);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DumpSources(*stored), "a|b/c|d");
    TBRefCountedPtr<ITBTabularData> again(field->QueryTabularData(fShop.get(), fP2, status, error, 0), kFalse);
    EXPECT_EQ(again.get(), stored.get());

    // A stored form of another format is never read back.
    TBRefCountedPtr<TBDataField> other(new TBDataField, kTrue);
    other->SetTabularData(table.get());
    // The field is given a table first, so the null below is due to the format number and not to a
    // field that never had one.
    other->SetTabularDataFormat(1);
    EXPECT_EQ(other->GetTabularData(), nullptr);
}
