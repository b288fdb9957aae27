// What the field command parser tells the definition list: the field names a text refers
// to, the fields' indexes through the fast index, and commands that cannot run at start-up.

#include "DefinitionListFixture.h"

#include "ITBField.h"
#include "TBEmbeddedCommandParser.h"
#include "TBProject.h"
#include "TBRecord.h"

namespace {

using EmbeddedCommandParserNamesStrings = std::vector<std::string>;

// Keeps the order of the names, so the tests also pin the order in which the parser finds them.
EmbeddedCommandParserNamesStrings Found(const TBEmbeddedCommandParser& parser)
{
    EmbeddedCommandParserNamesStrings names;
    for (const PMString& name : parser.GetFieldNamesFound()) names.push_back(name.GetUTF8String());
    return names;
}

TEST(TBEmbeddedCommandParserNamesTest, ProjectWideRunsCollectTheFieldNamesAsWritten)
{
    TBEmbeddedCommandParser parser(nullptr, PMString(), 1);
    EXPECT_TRUE(parser.ParseAndExecuteProjectWideCommands("Net: FIELDSTR(Price) SUBSTR(Name,0,2)"));
    // Names add up over calls, so this one appends to Name and Price. CONCAT(a,b) has to run to
    // give the name ab, which precedes Unit Weight because it sits in the last parameter.
    EXPECT_TRUE(parser.ParseAndExecuteProjectWideCommands("CONCAT(FIELDSTR('Unit Weight'),FIELDSTR(CONCAT(a,b)))"));
    // The last parameter runs first, so that every branch is read; a computed name is read too.
    EXPECT_EQ(Found(parser), (EmbeddedCommandParserNamesStrings{"Name", "Price", "ab", "Unit Weight"}));

    // The unclosed SUBSTR is the last parameter and so runs first; its error ends the run before
    // FIELDSTR(Size) can add Size.
    EXPECT_FALSE(parser.ParseAndExecuteProjectWideCommands("CONCAT(FIELDSTR(Size), SUBSTR(x,"));
    EXPECT_EQ(Found(parser), (EmbeddedCommandParserNamesStrings{"Name", "Price", "ab", "Unit Weight"})) << "names found before the error stay";
    parser.ResetFieldNames();
    EXPECT_TRUE(parser.GetFieldNamesFound().empty());
}

TEST(TBEmbeddedCommandParserNamesTest, CommandsThatCannotRunAtStartup)
{
    // A blank or a tab may stand between a command name and its parenthesis. SUBSTR gives false
    // because it can run at start-up.
    const struct {
        const char* fText;
        bool fExpected;
    } cases[] = {
        {"CALLSCRIPT ('a.jsx')", true}, {"SUBSTR(a,1,2)", false}, {"CALLSCRIPT is CALLSCRIPT('a.jsx')", false},
        {"x SNIPPETWIDTH\t(p)", true},  {"RTF2TXT", false},       {"AB", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBEmbeddedCommandParser::ContainsCommandsThatCantBeExecutedAtStartup(c.fText) != 0, c.fExpected)
            << c.fText;
}

class ParserWithProjectTest : public DefinitionListFixture {};

TEST_F(ParserWithProjectTest, LooksFieldsUpThroughThePreparedIndex)
{
    OpenProject();
    Add("Name");
    Add("Price");
    // The test does not call PrepareForFastAccess, so the index has to be ready once the parser
    // exists; both fields are added before that.
    TBEmbeddedCommandParser parser(fProject.get(), PMString(), 1);
    EXPECT_EQ(parser.GetFieldIndexByName_NoLog("PRICE"), 1);
    EXPECT_EQ(parser.GetFieldIndexByName_NoLog("Weight"), -1);
    EXPECT_TRUE(parser.GetFirstCellID().IsEmpty());
}

TEST_F(ParserWithProjectTest, ARecordOnlyErrorWithoutErrorTextGoesToTheField)
{
    OpenProject();
    auto* record = new TBRecord("1");
    TBRefCountedPtr<ITBRecord> hold(record, kTrue);
    ITBField* field = Utils<ITBClassFactory>()->NewField();
    // The definition has the name the parser is made with, Total, which ties the parser's error to
    // this field of the record.
    field->SetFieldDefinition(Add("Total"));
    record->AddField(field);
    TBEmbeddedCommandParser parser(PMString("Total"));
    PMString result("unchanged");
    // The x is no number, so SUBSTR fails. With a null error pointer the message becomes the
    // field's content, and the caller's result stays as it was.
    EXPECT_FALSE(parser.ParseAndExecuteRecordOnlyCommands(nullptr, record, "SUBSTR(Name,x,1)", result, nullptr));
    EXPECT_EQ(result, PMString("unchanged"));
    EXPECT_TRUE(field->IsErroneous());
    EXPECT_FALSE(field->GetContent().IsEmpty());

    PMString error;
    TBEmbeddedCommandParser other(PMString("Total"));
    // Clears the flag left by the first run, so the later check speaks for the second run alone.
    field->SetErroneous(kFalse);
    EXPECT_FALSE(other.ParseAndExecuteRecordOnlyCommands(nullptr, record, "TABLESTR(row,col)", result, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(field->IsErroneous()) << "with an error text the field is left alone";
    // The first parameter of TABLESTR is kept as the cell ID even though the run failed.
    EXPECT_EQ(other.GetFirstCellID(), PMString("row"));
}

}  // namespace
