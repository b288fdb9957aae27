// Where HTML tables come from: the wrapper's records as XML, XSL through the XML module,
// queries with placeholders through the relational module and the ODBC provider (both over
// SQLite), and the browser view of a source.

#include "base/FileUtils.h"
#include "base/URI.h"
#include "CommandOutput.h"
#include "TableDocumentTest.h"
#include "ModelHostTest.h"
#include "RelationalModuleDouble.h"
#include "TBTestDataProvider.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTablePopulationData.h"
#include "TBField.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTablePopulationData.h"
#include "TBXMLModule.h"

#include "objectmodel/InterfacePtr.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds the strings handed to the code under test. The flag marks the text as literal data, so
// that field names, queries and stylesheets are taken as written and not looked up as keys for
// translation.
PMString TableSourcesText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::string Str(const PMString& text)
{
    return text.GetUTF8String();
}

// Binary mode keeps the bytes exactly as given, with no line-end conversion. The stream is closed
// by its destructor on return, so the file is complete before a command-line tool or a later check
// reads it.
void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Runs one or more SQL statements for setup. ASSERT_EQ returns from the enclosing function, which
// is why this helper returns void; a failure is recorded with the message from SQLite, but the
// caller goes on with its next line.
void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

// The "ODBC" provider as a double over SQLite: the specifier is the database file, the query
// runs read-only, its result delivered as the provider's records.
class SQLiteQueryProvider : public TBTestDataProvider {
public:
    using TBTestDataProvider::TBTestDataProvider;
    // Keeps the query as UTF-8 until LoadRecords runs it, since SQLite takes its statement text as
    // UTF-8. The query has to be set before the records are loaded.
    void SetQuery(const PMString& query) override { fQuery = query.GetUTF8String(); }
    // Runs the stored query and turns its result into a table of strings, column names first,
    // which it places in the shared provider script; the base class then builds records and
    // definitions from that table. A failed open, prepare or step returns 1 before the script is
    // touched, and leaves the error string as it was.
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType type,
                      PMString* error) override
    {
        sqlite3* db = nullptr;
        // Opening read-only means a missing file is an error here; with the create flag SQLite
        // would make an empty database and the failure would surface later as an unknown table.
        if (sqlite3_open_v2(GetSpecifier().GetUTF8String().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, and that handle must
            // be closed too. Closing a null handle does nothing, so no check is needed.
            sqlite3_close(db);
            return 1;
        }
        sqlite3_stmt* query = nullptr;
        std::vector<std::vector<std::string>> table;
        int code = sqlite3_prepare_v2(db, fQuery.c_str(), -1, &query, nullptr);
        if (code == SQLITE_OK) {
            // Row 0 holds the column names and is added before the first step, so a query that
            // matches no rows still delivers its headers.
            table.emplace_back();
            for (int c = 0; c < sqlite3_column_count(query); ++c) table[0].push_back(sqlite3_column_name(query, c));
            // The variable that held the prepare result now takes the step results. The loop ends
            // with SQLITE_DONE after the last row or with an error code; if the prepare failed,
            // its code is still there. One test after the cleanup therefore covers both.
            while ((code = sqlite3_step(query)) == SQLITE_ROW) {
                table.emplace_back();
                for (int c = 0; c < sqlite3_column_count(query); ++c) {
                    // Numbers arrive converted to text, so a quantity of 4 becomes "4". SQL NULL
                    // comes back as a null pointer and is stored as an empty string. The pointer
                    // is valid just until the next step or finalize, so the text is copied at
                    // once.
                    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(query, c));
                    table.back().push_back(value ? value : "");
                }
            }
        }
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // statement is still open. Finalizing a null statement, as after a failed prepare, does
        // nothing.
        sqlite3_finalize(query);
        sqlite3_close(db);
        if (code != SQLITE_DONE) return 1;
        // The script is shared state outside this object, and the base class reads its table in
        // the next call, so the assignment has to come first. The table stays there until
        // something replaces it.
        TestProviderScript().fTable = table;
        return TBTestDataProvider::LoadRecords(records, definitions, type, error);
    }

private:
    std::string fQuery;
};

}  // namespace

// Fixture for a host with a small SQLite database and one table population object. HostStarted
// fills both, Product builds the input records, and a test then changes the settings and calls
// fData. The plug-in list depends on fWithModules, so a derived fixture can run the same setup
// without the XML and relational modules.
class TBTableSourcesTest : public ModelHostTest {
protected:
    TBTableSourcesTest() : ModelHostTest("tablesources") {}

    // Reads fWithModules at the time of the call, so the flag must have its final value before the
    // host asks for its plug-ins. The fixture without modules sets it in its constructor for that
    // reason.
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        if (!fWithModules) return {};
        return {TBXMLModulePlugIn(), RelationalModuleDouble::GetPlugIn()};
    }

    void HostStarted() override
    {
        fDatabase = fSandbox / "parts.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fDatabase.c_str(), &db), SQLITE_OK);
        // The three rows are picked to tell cases apart. The doubled apostrophe is SQL for the
        // single one in O'Brien, the angle brackets of the rivet must be escaped in HTML, and the
        // quantities 4, 9 and 1 let a comparison select known rows: above 3 gives Bolt and Nut,
        // above 5 gives Nut alone.
        Exec(db, "CREATE TABLE parts(Name TEXT, Owner TEXT, Qty INTEGER);"
                 "INSERT INTO parts VALUES('Bolt', 'O''Brien', 4), ('Nut', 'Smith', 9), ('Rivet <M2>', 'Smith', 1);");
        // The writing connection is closed before a test runs, so later connections to the file
        // find the rows committed and no lock held by the setup.
        sqlite3_close(db);
        // Tells the relational double which file to use, so that queries written without a
        // bracketed file in front reach the same parts table as the ODBC queries do.
        RelationalModuleDouble::Databases()[""] = fDatabase.string();
        fData = InterfacePtr<ITBTablePopulationData>(static_cast<ITBTablePopulationData*>(
            CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        ASSERT_TRUE(fData);
    }

    // A record wrapper whose fields hold (name, formatted content).
    static TBRefCountedPtr<ITBProductGroupWrapper> Product(std::vector<std::pair<const char*, const char*>> fields)
    {
        // The content of the first field doubles as the record's key, so the order of the pairs
        // matters: a product starting with Name and Bolt has the key "Bolt". Without fields the
        // key is "K".
        TBRefCountedPtr<ITBRecord> record(new TBRecord(TableSourcesText(fields.empty() ? "K" : fields[0].second)), kTrue);
        for (const auto& [name, content] : fields) {
            auto* field = new TBField(TableSourcesText(name), TableSourcesText(content));
            field->SetFormattedContentAsOK(TableSourcesText(content));
            record->AddField(field);
        }
        return TBRefCountedPtr<ITBProductGroupWrapper>(
            Utils<ITBClassFactory>()->NewProductWrapper(nullptr, record.get(), 0), kTrue);
    }

    // Returns a reference into fData, so an assignment takes effect in the next call and stays
    // until it is changed again. In the tests source type 0 gives the records as XML, 1 the
    // content of fField and 2 the result of fQuery; result type 1 writes a query's result as XML
    // instead of table rows.
    ITBTablePopulationData::HTMLTableSettings& Settings() { return fData->GetHTMLTableSettings(); }

    // Whether the XML and relational modules are loaded. The default initializer runs before the
    // constructor body of a derived fixture, which can therefore overwrite it.
    bool fWithModules = true;
    fs::path fDatabase;
    InterfacePtr<ITBTablePopulationData> fData;
};

// Checks the text that PrepareQuery makes. Inside quotes an apostrophe of the content is doubled;
// outside quotes just a number is accepted, and a signed one is put in parentheses. An unclosed
// brace, an empty name and an unknown field each stop with an error.
TEST_F(TBTableSourcesTest, PlaceholdersTakeFieldContentSafely)
{
    // Two values test the quoting from both ends. Content already enclosed in a pair of
    // apostrophes, 'x', fills the quotes of the query without doubling, whereas a lone apostrophe
    // is no pair and is doubled, giving four in a row. The Brace value looks like a placeholder
    // itself and must come out literally, so inserted text is not scanned again.
    auto product = Product({{"Name", "Bolt"},
                            {"Quoted", "'x'"},
                            {"One", "'"},
                            {"Brace", "{Name}"},
                            {"Owner", "O'Brien"},
                            {"Qty", "4"},
                            {"Attack", "1 OR 1=1"},
                            {"Min", "-5"},
                            {"Plus", "+2.5"}});
    const struct {
        const char* fQuery;
        int32 fCode;
        const char* fExpected;  // the prepared text, or the error
    } cases[] = {
        {"SELECT * FROM t WHERE n = '{Name}'", 0, "SELECT * FROM t WHERE n = 'Bolt'"},
        {"WHERE n = '{Quoted}'", 0, "WHERE n = 'x'"},
        {"WHERE n = {Quoted}", 1, "The value of field 'Quoted' is not a number and cannot stand unquoted in a query"},
        {"WHERE n = '{One}'", 0, "WHERE n = ''''"},
        {"WHERE n = '{Brace}' AND m = '{Name}'", 0, "WHERE n = '{Name}' AND m = 'Bolt'"},
        {"WHERE o = '{Owner}'", 0, "WHERE o = 'O''Brien'"},
        {"WHERE q = {Qty}", 0, "WHERE q = 4"},
        // A signed number cannot join a sign of the query into a comment ("--").
        {"WHERE q > 0-{Min} AND o = 'Smith'", 0, "WHERE q > 0-(-5) AND o = 'Smith'"},
        {"WHERE q > {Min}", 0, "WHERE q > (-5)"},
        {"WHERE q = 1-{Plus}", 0, "WHERE q = 1-(+2.5)"},
        {"WHERE q = {Attack}", 1, "The value of field 'Attack' is not a number and cannot stand unquoted in a query"},
        {"WHERE n = '{Name'", 1, "Illegal tokenized string"},
        {"WHERE n = '{}'", 1, "Illegal tokenized string"},
        {"WHERE n = '{Missing}'", 1, "Field 'Missing' cannot be found"},
    };
    for (const auto& c : cases) {
        // Both strings are new for each case, so the text or error of an earlier case cannot
        // satisfy a later one.
        PMString prepared;
        PMString error;
        EXPECT_EQ(TBTablePopulationData::PrepareQuery(TableSourcesText(c.fQuery), prepared, product.get(), error), c.fCode)
            << c.fQuery;
        // The code decides which output is compared: the prepared query on 0, otherwise the error.
        // A case that fails for the wrong reason is thus caught by its message.
        EXPECT_EQ(Str(c.fCode == 0 ? prepared : error), c.fExpected) << c.fQuery;
    }
    PMString prepared;
    PMString error;
    // No wrapper and no such field are different situations. Without a wrapper a placeholder
    // becomes empty and the call succeeds, while a wrapper that lacks the field is the error of
    // the last case above.
    EXPECT_EQ(TBTablePopulationData::PrepareQuery(TableSourcesText("n = '{Name}'"), prepared, nullptr, error), 0);
    EXPECT_EQ(Str(prepared), "n = ''") << "without a wrapper the value is empty";
}

// Four conditions must hold together: a wrapper is given, the source type is 1, the named field
// exists, and its definition has the tabular type. The test starts with all of them met and then
// breaks them in turn.
TEST_F(TBTableSourcesTest, TheSourceIsATabularFieldOnlyWhenTheNamedFieldIsOne)
{
    auto product = Product({{"Sizes", "S,M"}, {"Name", "Bolt"}});
    TBRefCountedPtr<ITBFieldDefinition> tabular(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    tabular->SetName(TableSourcesText("Sizes"));
    tabular->SetType(ITBFieldDefinition::kTabular);
    // Product attaches no field definitions, so the tabular type is known to the field just from
    // here on. The content "S,M" plays no part in the answer; the definition decides.
    product->GetFieldByName(TableSourcesText("Sizes"))->SetFieldDefinition(tabular.get());
    TBRefCountedPtr<ITBFieldDefinition> text(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    text->SetName(TableSourcesText("Name"));
    product->GetFieldByName(TableSourcesText("Name"))->SetFieldDefinition(text.get());

    Settings().fSourceType = 1;
    Settings().fField = TableSourcesText("Sizes");
    EXPECT_TRUE(fData->IsSourceTabularField(product.get()));
    EXPECT_FALSE(fData->IsSourceTabularField(nullptr));
    Settings().fField = TableSourcesText("Name");
    EXPECT_FALSE(fData->IsSourceTabularField(product.get())) << "a text field";
    Settings().fField = TableSourcesText("Missing");
    EXPECT_FALSE(fData->IsSourceTabularField(product.get()));
    // The field name is put back to the tabular field before the source type changes, so the false
    // result below can come from the source type alone.
    Settings().fField = TableSourcesText("Sizes");
    Settings().fSourceType = 0;
    EXPECT_FALSE(fData->IsSourceTabularField(product.get())) << "the records as XML are no field";
}

// A negative number after a minus of the query keeps the conditions that follow it.
TEST_F(TBTableSourcesTest, ANegativeNumberKeepsTheRestOfTheQuery)
{
    auto product = Product({{"Min", "-5"}});
    Settings().fSourceType = 2;
    // With Min at -5 the condition becomes Qty greater than 0-(-5), that is greater than 5, and
    // Nut with 9 is the row of Smith that passes. Without the parentheses the two hyphens would
    // start an SQL comment, leaving Qty greater than 0, and Bolt and Rivet would come back as
    // well.
    Settings().fQuery = TableSourcesText("SELECT Name FROM parts WHERE Qty > 0-{Min} AND Owner = 'Smith' ORDER BY Name");
    PMString html;
    PMString error;
    ASSERT_EQ(fData->GetSourceXML(product.get(), html, error), 0) << Str(error);
    EXPECT_NE(Str(html).find("<td>Nut</td>"), std::string::npos) << Str(html);
    for (const char* other : {"Bolt", "Rivet"}) EXPECT_EQ(Str(html).find(other), std::string::npos) << Str(html);
}

// The relational module gets the prepared query: an apostrophe of the data finds its row,
// and nothing of the data becomes SQL.
TEST_F(TBTableSourcesTest, QueriesRunThroughTheRelationalModule)
{
    auto product = Product({{"Owner", "O'Brien"}, {"Attack", "1 OR 1=1"}});
    Settings().fSourceType = 2;
    // The prepared text holds O''Brien, which SQL reads as the stored O'Brien, so exactly the Bolt
    // row matches. An apostrophe passed on undoubled would end the literal early and break the
    // statement.
    Settings().fQuery = TableSourcesText("SELECT Name FROM parts WHERE Owner = '{Owner}'");
    PMString html;
    PMString error;
    ASSERT_EQ(fData->GetSourceXML(product.get(), html, error), 0) << Str(error);
    EXPECT_NE(Str(html).find("<td>Bolt</td>"), std::string::npos) << Str(html);
    EXPECT_EQ(Str(html).find("Nut"), std::string::npos) << Str(html);

    // The content "1 OR 1=1" stands outside quotes and is no number, so preparation stops before
    // the query is run. The error must name the field, so that a user can find the value to
    // correct.
    Settings().fQuery = TableSourcesText("SELECT Name FROM parts WHERE Qty = {Attack}");
    // The string still holds the rows of the first query. It has to be emptied here, or the last
    // check could not show that the refused query wrote nothing.
    html.Clear();
    EXPECT_EQ(fData->ExecuteQuery(product.get(), html, error), 1);
    EXPECT_NE(Str(error).find("'Attack'"), std::string::npos) << Str(error);
    EXPECT_TRUE(html.IsEmpty());
}

TEST_F(TBTableSourcesTest, ExternalQueriesWriteRowsByResultType)
{
    Settings().fSourceType = 2;
    // The part in square brackets names the data source, here the database file, and the rest is
    // the query. This form goes to the ODBC provider and not to the relational module.
    Settings().fQuery = TableSourcesText(("[" + fDatabase.string() + "]SELECT Name, Qty FROM parts WHERE Qty > 3 ORDER BY Qty").c_str());
    PMString result;
    PMString error;
    // Run before the provider is registered on purpose: the same settings give the
    // unknown-provider error now and a result a few lines later, so registration is the one thing
    // that differs.
    EXPECT_EQ(fData->ExecuteQuery(nullptr, result, error), kTBUnknownProviderErr) << "no ODBC provider";
    EXPECT_NE(Str(error).find("ODBC"), std::string::npos) << Str(error);

    RegisterTestDataProviders<SQLiteQueryProvider>({"ODBC"});
    ASSERT_EQ(fData->ExecuteQuery(nullptr, result, error), 0) << Str(error);
    // The whole text is compared, which fixes the layout: a heading row of column names, then one
    // row per record, with line breaks between the elements. Quantities above 3 in ascending order
    // give Bolt with 4 and then Nut with 9; Rivet with 1 is left out.
    EXPECT_EQ(Str(result), "<tr>\n<th>Name</th>\n<th>Qty</th>\n</tr>\n<tr>\n<td>Bolt</td>\n<td>4</td>\n</tr>\n"
                           "<tr>\n<td>Nut</td>\n<td>9</td>\n</tr>\n");

    // The trailing [NOHEADERS] is an instruction to the table code and is taken off before SQLite
    // sees the query. The expected text has no heading row, and the angle brackets of the name
    // arrive as entities. Equality also shows that the result replaces the earlier one and is not
    // appended to it.
    Settings().fQuery = TableSourcesText(("[" + fDatabase.string() + "]SELECT Name FROM parts WHERE Qty = 1[NOHEADERS]").c_str());
    ASSERT_EQ(fData->ExecuteQuery(nullptr, result, error), 0) << Str(error);
    EXPECT_EQ(Str(result), "<tr>\n<td>Rivet &lt;M2&gt;</td>\n</tr>\n");

    Settings().fResultType = 1;
    Settings().fQuery = TableSourcesText(("[" + fDatabase.string() + "]SELECT Name, Owner FROM parts WHERE Qty = 4").c_str());
    ASSERT_EQ(fData->ExecuteQuery(nullptr, result, error), 0) << Str(error);
    // A reverse search limited to position 0 can match just at the very start, so this tests a
    // prefix: the XML declaration must be the first thing in the text.
    EXPECT_NE(Str(result).rfind("<?xml version=\"1.0\"", 0), std::string::npos) << Str(result);
    EXPECT_NE(Str(result).find("<row>\n<Name>Bolt</Name>\n<Owner>O'Brien</Owner>\n</row>"), std::string::npos)
        << Str(result);
}

// Column names of a query ("COUNT(*)", "Part Name") and field names with units or signs
// become element names that parse, so a stylesheet over them runs.
TEST_F(TBTableSourcesTest, NamesOfColumnsAndFieldsBecomeElementNamesThatParse)
{
    RegisterTestDataProviders<SQLiteQueryProvider>({"ODBC"});
    Settings().fSourceType = 2;
    Settings().fResultType = 1;
    // The column names are chosen to be invalid as XML names in different ways: parentheses and an
    // asterisk, a space, a hyphen at the start, and a lone number sign. The values come from the
    // three rows: the count is 3, the first name in order is Bolt and the highest quantity is 9.
    Settings().fQuery =
        TableSourcesText(("[" + fDatabase.string() +
              "]SELECT COUNT(*), MIN(Name) AS \"Part Name\", MAX(Qty) AS \"-Max\", 1 AS \"#\" FROM parts")
                 .c_str());
    PMString result;
    PMString error;
    ASSERT_EQ(fData->ExecuteQuery(nullptr, result, error), 0) << Str(error);
    EXPECT_NE(
        Str(result).find("<row>\n<COUNT_>3</COUNT_>\n<Part_Name>Bolt</Part_Name>\n<_-Max>9</_-Max>\n<_>1</_>\n</row>"),
        std::string::npos)
        << Str(result);
    const fs::path rows = fSandbox / "rows.xml";
    WriteFile(rows, Str(result));
    // With --noout xmllint prints nothing for a document that parses. Its complaints go to the
    // error stream, which is redirected into the output, so an empty string means the file was
    // read without a message.
    EXPECT_EQ(CommandOutput("xmllint --noout " + rows.string() + " 2>&1"), "");

    // Field names follow the same rule as column names. The superscript two and the one-half sign
    // are not allowed in XML names, and a hyphen or a dot is allowed inside a name but not as its
    // first character, so "-Discount" and ".Net" keep their sign behind an added underscore.
    auto product =
        Product({{"Name", "Bolt"}, {"Area m\u00B2", "4"}, {"-Discount", "5"}, {".Net", "6"}, {"\u00BD Price", "7"}});
    // The settings still describe the query above, so the source type is switched back to the
    // records before the XML of the product is asked for.
    Settings().fSourceType = 0;
    PMString xml;
    ASSERT_EQ(fData->GetSourceXML(product.get(), xml, error), 0) << Str(error);
    const fs::path source = fSandbox / "fields.xml";
    WriteFile(source, Str(xml));
    EXPECT_EQ(CommandOutput("xmllint --noout " + source.string() + " 2>&1"), "");
    for (const char* element :
         {"<Area_m_>4</Area_m_>", "<_-Discount>5</_-Discount>", "<_.Net>6</_.Net>", "<__Price>7</__Price>"})
        EXPECT_NE(Str(xml).find(element), std::string::npos) << element << " in " << Str(xml);
}

// The source of records is the wrapper tree as XML; the XSL's output is what xsltproc makes of
// the same files, and it reads as an HTML table.
TEST_F(TBTableSourcesTest, RecordsBecomeXMLAndXSLMakesTheirTable)
{
    // Builds a tree of three levels: the top wrapper, the group Fasteners and two products. The
    // group's name must appear as an attribute, and the stylesheet below finds the records at
    // whatever depth they stand.
    TBRefCountedPtr<ITBProductGroupWrapper> top(Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(nullptr), kTrue);
    TBRefCountedPtr<ITBProductGroupWrapper> group(Utils<ITBClassFactory>()->NewGroupWrapper(0), kTrue);
    group->SetGroupName(TableSourcesText("Fasteners"));
    top->Append(group.get());
    for (const auto& [name, price] : {std::pair{"Bolt & Co", "1.50"}, std::pair{"Nut", "0.20"}}) {
        // The Spec content is a whole document with its own XML declaration. A declaration is not
        // allowed in the middle of a document, so pasting the content as it stands would make the
        // xmllint check fail; its elements have to be taken over without it.
        auto product = Product({{"Name", name}, {"Price", price}, {"Spec", "<?xml version=\"1.0\"?><s><d>M8</d></s>"}});
        group->Append(product.get());
    }
    PMString xml;
    PMString error;
    ASSERT_EQ(fData->GetSourceXML(top.get(), xml, error), 0) << Str(error);
    const fs::path source = fSandbox / "source.xml";
    WriteFile(source, Str(xml));
    EXPECT_EQ(CommandOutput("xmllint --noout " + source.string() + " 2>&1"), "");
    const std::string text = Str(xml);
    EXPECT_NE(text.find("<group name=\"Fasteners\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Name>Bolt &amp; Co</Name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<d>M8</d>"), std::string::npos) << "the field's document parsed in place: " << text;

    // Makes one heading row and one row per record. The same text goes into a file for xsltproc
    // and into the settings, so the comparison below differs in the processor alone.
    const std::string xsl = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/>
<xsl:template match="/"><table><tr><th>Name</th><th>Price</th></tr>
<xsl:for-each select="//record"><tr><td><xsl:value-of select="Name"/></td><td><xsl:value-of select="Price"/></td></tr></xsl:for-each>
</table></xsl:template></xsl:stylesheet>)";
    WriteFile(fSandbox / "table.xsl", xsl);
    Settings().fXSL = TableSourcesText(xsl.c_str());
    PMString html;
    ASSERT_EQ(fData->ApplyXSL(xml, html, error), 0) << Str(error);
    // Compares byte for byte, including white space and the way the html output method writes
    // tags. Both sides start from the same XML, as source.xml was written from the string passed
    // to ApplyXSL.
    EXPECT_EQ(Str(html), CommandOutput("xsltproc " + (fSandbox / "table.xsl").string() + " " + source.string()));

    TBRefCountedPtr<ITBHTMLTable> table(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
    ASSERT_TRUE(table);
    table->PopTable(html, kTrue);
    // Three rows are the heading and the two products. GetCell takes the column first and then the
    // row: (0, 1) is the first product's name and (1, 2) the second product's price. The cell text
    // keeps the entity for the ampersand as the HTML wrote it.
    ASSERT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(Str(table->GetCell(0, 1).fText), "Bolt &amp; Co");
    EXPECT_EQ(Str(table->GetCell(1, 2).fText), "0.20");
}

// A stylesheet is stored with the table, and what it makes grows with every level it
// calls itself twice: it stops at what a run may hold, and at the steps it may take, with
// an error that says which and no table text; the next stylesheet runs as before.
TEST_F(TBTableSourcesTest, AStylesheetStopsAtWhatItMayHoldAndAtTheStepsItMayTake)
{
    // Makes a stylesheet whose template calls itself twice with d reduced by one until d is 0, and
    // then writes the leaf. The number of leaves is 2 to the power of depth: 8 for depth 3, and
    // 67,108,864 for depth 26.
    const auto doubling = [](int depth, const char* leaf) {
        return std::string(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><table><xsl:call-template name="t"><xsl:with-param name="d" select=")") +
               std::to_string(depth) + R"("/></xsl:call-template></table></xsl:template>
<xsl:template name="t"><xsl:param name="d"/><xsl:choose><xsl:when test="$d &gt; 0">
<xsl:call-template name="t"><xsl:with-param name="d" select="$d - 1"/></xsl:call-template>
<xsl:call-template name="t"><xsl:with-param name="d" select="$d - 1"/></xsl:call-template>
</xsl:when><xsl:otherwise>)" +
               leaf + "</xsl:otherwise></xsl:choose></xsl:template></xsl:stylesheet>";
    };
    // The limits are set through functions outside the fixture, so the values found here are kept
    // and put back after the cases. Tests that run later would otherwise work under a lowered
    // limit.
    const TBXMLModuleLimits limits = GetXMLModuleLimits();
    // Two nested loops over the same 400 elements run the inner body 160,000 times, well above the
    // lowered limit of 50,000 instructions. The condition is false each time, so nothing is built
    // and the memory limit cannot be what stops the run.
    const std::string quadratic = R"XSL(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><table><xsl:for-each select="//e"><xsl:for-each select="//e">
<xsl:if test="false()"><tr/></xsl:if></xsl:for-each></xsl:for-each></table></xsl:template></xsl:stylesheet>)XSL";
    // Puts the work into a single XPath expression: for each of the 400 elements the inner count
    // walks all 400 again. Few instructions are executed, so it has to be the XPath step limit
    // that ends the run.
    const std::string counting = R"XSL(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><table><tr><td><xsl:value-of select="count(//e[count(//e[. = 1]) = 7])"/></td></tr></table>
</xsl:template></xsl:stylesheet>)XSL";
    std::string elements = "<r>";
    for (int i = 0; i < 400; ++i) elements += "<e>" + std::to_string(i) + "</e>";
    elements += "</r>";
    // Each case sets off one limit and leaves the other two at their normal values. The first
    // relies on volume: 2 to the power of 26 rows of 37 characters come to about 2.3 GiB against
    // 256 MiB. The messages quote the limits as numbers, so a change to the defaults needs these
    // texts changed too.
    const struct {
        std::string fXSL;
        std::string fXML;
        TBXMLModuleLimits fLimits;
        const char* fError;
    } cases[] = {
        {doubling(26, "<tr><td>a cell of the table</td></tr>"), "<a/>", limits,
         "the stylesheet stopped: it built more than 256 MiB"},
        {quadratic,
         elements,
         {limits.fMostBytes, 50'000, limits.fMostXPathSteps},
         "the stylesheet stopped: it took more than 50000 instructions or 100000000 XPath steps"},
        {counting,
         elements,
         {limits.fMostBytes, limits.fMostInstructions, 50'000},
         "the stylesheet stopped: it took more than 10000000 instructions or 50000 XPath steps"},
    };
    for (const auto& c : cases) {
        SetXMLModuleLimits(c.fLimits);
        Settings().fXSL = TableSourcesText(c.fXSL.c_str());
        // The marker text shows whether the output is touched. A stopped run has to leave it, so
        // that a half-built table cannot pass for a result.
        PMString html = TableSourcesText("before");
        PMString error;
        EXPECT_EQ(fData->ApplyXSL(TableSourcesText(c.fXML.c_str()), html, error), 1) << c.fError;
        EXPECT_EQ(Str(error), c.fError);
        EXPECT_EQ(Str(html), "before") << "nothing of a stopped run is taken as the table";
    }
    // Restores the saved limits before the last run. The loop uses EXPECT checks, which do not
    // leave the test on a failure, so this line is reached even when a case goes wrong.
    SetXMLModuleLimits(limits);

    Settings().fXSL = TableSourcesText(doubling(3, "<tr><td>x</td></tr>").c_str());
    PMString html;
    PMString error;
    ASSERT_EQ(fData->ApplyXSL(TableSourcesText("<a/>"), html, error), 0) << Str(error);
    size_t rows = 0;
    // Counts the rows by searching on from one character past the last hit. Depth 3 doubles three
    // times, so 8 rows show that the stopped runs left nothing behind that hinders a normal one.
    for (size_t at = Str(html).find("<tr>"); at != std::string::npos; at = Str(html).find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, 8u) << Str(html);
}

// With source type 1 the field's content is returned unchanged as the XML. A name the record lacks
// gives kTBSyncErr and an error text that contains the name.
TEST_F(TBTableSourcesTest, FieldSourcesAndMissingFields)
{
    auto product = Product({{"Name", "Bolt"}, {"Doc", "<a>1</a>"}});
    Settings().fSourceType = 1;
    Settings().fField = TableSourcesText("Doc");
    PMString xml;
    PMString error;
    ASSERT_EQ(fData->GetSourceXML(product.get(), xml, error), 0);
    EXPECT_EQ(Str(xml), "<a>1</a>");
    Settings().fField = TableSourcesText("Missing");
    EXPECT_EQ(fData->GetSourceXML(product.get(), xml, error), kTBSyncErr);
    EXPECT_NE(Str(error).find("Missing"), std::string::npos) << Str(error);
}

// The same setup with no module plug-ins loaded, used to see which calls can do without them.
class TBTableSourcesWithoutModulesTest : public TBTableSourcesTest {
protected:
    TBTableSourcesWithoutModulesTest() { fWithModules = false; }
};

// Without a stylesheet ApplyXSL returns its input unchanged and needs no module. Once a stylesheet
// is set, the XML module is required and its absence has an error code of its own, as has the
// relational module for a query without a bracketed source.
TEST_F(TBTableSourcesWithoutModulesTest, XSLNeedsTheXMLModuleOnlyWhenThereIsOne)
{
    PMString result;
    PMString error;
    ASSERT_EQ(fData->ApplyXSL(TableSourcesText("<a/>"), result, error), 0);
    EXPECT_EQ(Str(result), "<a/>");
    Settings().fXSL = TableSourcesText("<xsl:stylesheet/>");
    EXPECT_EQ(fData->ApplyXSL(TableSourcesText("<a/>"), result, error), kTBXMLModuleNotAvailableErr);
    EXPECT_EQ(Str(error), "XML module not available");
    Settings().fSourceType = 2;
    Settings().fQuery = TableSourcesText("SELECT 1");
    EXPECT_EQ(fData->ExecuteQuery(nullptr, result, error), kTBRelationalModuleNotAvailableErr);
}

// The view of a source goes to a folder of its own; a file of that name in the workspace
// stays as it was.
TEST_F(TBTableSourcesTest, ShowInBrowserWritesAPrivateCopy)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    fs::path workspace = fs::path(preferences->GetProjectHome().GetUTF8String());
    // The project home may be unset, which gives an empty path. The sandbox then stands in, so
    // that the file below is not written relative to the current folder.
    if (workspace.empty()) workspace = fSandbox;
    fs::create_directories(workspace);
    WriteFile(workspace / "source.xml", "user's own");

    ASSERT_TRUE(fData->ShowInBrowser(TableSourcesText("source #1.xml"), TableSourcesText("<a>\xc3\xa9</a>")));
    EXPECT_EQ(FileBytes(workspace / "source.xml"), "user's own");
    // The headless user records a request to open something outside the host instead of starting a
    // browser. Exactly one entry is expected, and its text is the address that would have been
    // opened.
    const auto launches = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(launches.size(), 1u);
    // A space or "#" in the name is escaped, or the browser would look for another file.
    const std::string url = Str(launches[0].fText);
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    EXPECT_NE(url.find("source%20%231.xml"), std::string::npos) << url;
    IDFile shownFile;
    // Turns the address back into a path, which undoes the escaping. The file on disk must carry
    // the plain name, with its space and number sign; just the address is escaped.
    ASSERT_TRUE(URI(url).ToFile(shownFile));
    const fs::path shown = shownFile.GetPath();
    EXPECT_EQ(shown.filename(), "source #1.xml");
    EXPECT_NE(shown.parent_path(), workspace);
    // In the host's temporary folder, which goes with the host's sandbox.
    IDFile temporary;
    ASSERT_TRUE(FileUtils::GetTemporaryFolder(temporary));
    // The parent of the parent is the temporary folder, so the file lies in a folder made for this
    // view and not directly among other temporary files.
    EXPECT_EQ(shown.parent_path().parent_path(), temporary.GetPath());
    EXPECT_EQ(FileBytes(shown), "<a>\xc3\xa9</a>");
    // Masks out the owner's bits and requires that none remain, so the group and other users have
    // no access to the folder that holds the copy.
    EXPECT_EQ(fs::status(shown.parent_path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    fs::remove_all(shown.parent_path());

    // The name ".." stands for the parent folder and not for a file inside the new one, so the
    // call has to refuse it.
    EXPECT_FALSE(fData->ShowInBrowser(TableSourcesText(".."), TableSourcesText("x")));
}

// A feature table with order numbers down the side, placed in English: translated into
// Dutch, with the values refreshed from the Dutch features; column 0 keeps its order numbers.
TEST_F(TBTableSourcesTest, AFeatureTableIsTranslatedAndItsValuesRefreshed)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 576, 756), "");
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableUtils::CreateTable(::GetUIDRef(story.get()), 4, 2), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    // Row 0 holds the feature names, row 1 the units, and column 0 the order numbers below them.
    // The text "old" occurs in neither language's features, so the new values can be found just
    // through the order numbers and not by matching the cells' old text.
    const char* placed[4][2] = {{"Order no", "Length"}, {"", "mm"}, {"1001", "old"}, {"1002", "old"}};
    for (int32 row = 3; row >= 0; --row)
        for (int32 col = 1; col >= 0; --col) TableCellTexts::Set(table.get(), GridAddress(row, col), placed[row][col]);
    // Writes the features of one language. The order numbers are themselves a feature, and its
    // values line up by position with those of the length: 1001 belongs to a and 1002 to b. The
    // language code becomes part of the element name.
    auto features = [](const char* code, const char* order, const char* length, const char* a, const char* b) {
        return std::string("<") + code + "_features><feature><fname>" + order +
               "</fname><funit></funit><fvalues><value>1001</value><value>1002</value></fvalues></feature>"
               "<feature><fname>" + length + "</fname><funit>mm</funit><fvalues><value>" + a + "</value><value>" + b +
               "</value></fvalues></feature></" + code + "_features>";
    };
    const std::string xml = "<?xml version=\"1.0\"?><product>" + features("EN", "Order no", "Length", "10", "20") +
                            features("NL", "Bestelnr", "Lengte", "11", "21") + "</product>";
    auto product = Product({{"SKU", "P1"}, {"Features", xml.c_str()}});

    // From English to Dutch the heading "Length" becomes "Lengte", and the cell beside 1001 takes
    // the first Dutch value, 11. The English values 10 and 20 must not appear, since the target
    // language supplies the numbers.
    EXPECT_TRUE(fData->UpdateTORVICK(TableSourcesText("EN"), TableSourcesText("NL"), table.get(), product.get()));
    const char* expected[4][2] = {{"Bestelnr", "Lengte"}, {"", "mm"}, {"1001", "11"}, {"1002", "21"}};
    for (int32 row = 0; row < 4; ++row)
        for (int32 col = 0; col < 2; ++col)
            EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(row, col)), expected[row][col]) << row << "," << col;

    // One language to itself: the headers stay, the values come from that language.
    TableCellTexts::Set(table.get(), GridAddress(2, 1), "old");
    EXPECT_TRUE(fData->UpdateTORVICK(TableSourcesText("NL"), TableSourcesText("NL"), table.get(), product.get()));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(0, 1)), "Lengte");
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(2, 1)), "11");
}

// The same table turned: names and units down columns 0 and 1, order numbers across row 0.
// The headers are translated row by row and each value found by its column's order number.
TEST_F(TBTableSourcesTest, AFeatureTableWithOrderNumbersAcrossTheTopIsTranslatedToo)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 576, 756), "");
    ASSERT_NE(builder.Build(), UIDRef::gNull);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableUtils::CreateTable(::GetUIDRef(story.get()), 2, 4), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    // Row 0 now carries the order numbers from column 2 on, and row 1 the name, the unit and the
    // values. The empty cell (0, 1) is the unit of the order numbers and has to stay empty.
    const char* placed[2][4] = {{"Order no", "", "1001", "1002"}, {"Length", "mm", "old", "old"}};
    for (int32 row = 1; row >= 0; --row)
        for (int32 col = 3; col >= 0; --col) TableCellTexts::Set(table.get(), GridAddress(row, col), placed[row][col]);
    auto features = [](const char* code, const char* order, const char* length, const char* a, const char* b) {
        return std::string("<") + code + "_features><feature><fname>" + order +
               "</fname><funit></funit><fvalues><value>1001</value><value>1002</value></fvalues></feature>"
               "<feature><fname>" + length + "</fname><funit>mm</funit><fvalues><value>" + a + "</value><value>" + b +
               "</value></fvalues></feature></" + code + "_features>";
    };
    const std::string xml = "<?xml version=\"1.0\"?><product>" + features("EN", "Order no", "Length", "10", "20") +
                            features("NL", "Bestelnr", "Lengte", "11", "21") + "</product>";
    auto product = Product({{"SKU", "P1"}, {"Features", xml.c_str()}});

    EXPECT_TRUE(fData->UpdateTORVICK(TableSourcesText("EN"), TableSourcesText("NL"), table.get(), product.get()));
    // The value for row 1, column 2 is found from "Lengte" at the left and 1001 above, which gives
    // 11; column 3 has 1002 above and gives 21.
    const char* expected[2][4] = {{"Bestelnr", "", "1001", "1002"}, {"Lengte", "mm", "11", "21"}};
    for (int32 row = 0; row < 2; ++row)
        for (int32 col = 0; col < 4; ++col)
            EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(row, col)), expected[row][col]) << row << "," << col;
}
