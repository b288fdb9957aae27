// RECORD and FIELD objects over a data source's own records: finding records by key, reading
// fields by name and position, and writing content only where the run may.

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBRecordTableBuilder.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// Runs short Lua scripts against a real project and compares the returned text, or the error text,
// with what is expected. SetUp fills the project with two keyed records, which every test starts
// from. Scripts go through a command processor that is told which project, record and permissions
// apply. Tests that write then read the value back through the C++ model, so a script's own answer
// is not the only evidence.
class LuaFieldRecordTest : public ModelHostTest {
protected:
    LuaFieldRecordTest() : ModelHostTest("luafield") {}

    // Builds the records in a fixed order: open the project, deliver the rows, make the
    // identifiers, then the index. The assertion wrapper around the base call matters because a
    // fatal failure there only leaves the base method, and this one would carry on.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(records && definitions);
        TBRecordTableBuilder builder({PMString("SKU"), PMString("Name"), PMString("Price")}, {PMString("SKU")});
        builder.AddRow({PMString("TB-100"), PMString("Lamp"), PMString("61.90")});
        builder.AddRow({PMString("TB-200"), PMString("Mug"), PMString("24.50")});
        PMString error;
        ASSERT_TRUE(builder.Deliver(records, definitions, error)) << error.GetUTF8String();
        fProject->BuildUniqueIdentifiers(records);
        fProject->BuildIndex();
        // Proves that lookup by key works before any script depends on it; the SKU column supplies
        // the key.
        ASSERT_TRUE(fProject->FindRecord(PMString("TB-200")));
    }

    void TearDown() override
    {
        // The reference is dropped before the base tears its host down; otherwise the member would
        // keep it until the fixture itself is destroyed.
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // The result text, or "error: " and the message (its first line).
    std::string Run(const std::string& script, int32 mask = -1, ITBRecord* record = nullptr)
    {
        // The default mask of -1 has all bits set, so nothing is withheld unless a test passes a
        // narrower mask. A new processor for each call keeps one script's processor settings out
        // of the next.
        TBLUACommandProcessor processor(static_cast<TBLUACommandProcessor::eCommandAvailability>(mask));
        processor.SetProject(fProject.get());
        processor.SetRecord(record);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        fPlaceholder = processor.GetPlaceholderFlag();
        const std::string text = result.GetUTF8String();
        // On failure only the first line of the message is kept. A message without a line break is
        // kept whole, since substr accepts npos as a length.
        return ran ? text : "error: " + text.substr(0, text.find('\n'));
    }

    std::string Price(const char* key) const
    {
        ITBRecord* record = fProject->FindRecord(PMString(key));
        ITBField* field = record ? record->GetFieldByName(PMString("Price")) : nullptr;
        return field ? field->GetContent().GetUTF8String() : "<none>";
    }

    InterfacePtr<ITBProject> fProject;
    // Holds the flag of the latest Run only; each call overwrites it.
    bool16 fPlaceholder = kFalse;
};

TEST_F(LuaFieldRecordTest, RecordsAreFoundByKeyAndFieldsByNameOrPosition)
{
    struct Case {
        const char* fScript;
        const char* fResult;
    };
    const Case cases[] = {
        {"return RECORD.get('TB-200'):field('Price'):content()", "24.50"},
        {"return RECORD.get('TB-200'):getfield(2):name()", "Name"},
        {"return RECORD.get('TB-200'):field(' Price '):getrawcontent()", "24.50"},
        {"return RECORD.get('TB-200'):field(0)", "error: 1: bad argument #1 to 'field' (field index out of range)"},
        {"return RECORD.get('TB-200'):field(4)", "error: 1: bad argument #1 to 'field' (field index out of range)"},
        {"return RECORD.get('TB-200'):field('Missing')", "error: 1: field 'Missing' not found"},
        {"return RECORD.get('TB-200'):field({})", "error: 1: field '?\?' not found"},
        {"return tostring(RECORD.get('missing'))", "nil"},
        {"return tostring(RECORD.exists('TB-100')) .. tostring(RECORD.exists('missing')) .. tostring(RECORD.exists())",
         "truefalsefalse"},
        {"return RECORD.get('TB-100'):key() .. RECORD.get('TB-100'):size()", "TB-1003"},
        {"return tostring(RECORD.get('TB-100'))", "TB-100 [SKU:TB-100, Name:Lamp, Price:61.90]"},
        {"return RECORD.get('TB-100', 'Nowhere')", "error: 1: datasource could not be loaded: Nowhere"},
        {"return RECORD.get('TB-100'):select()",
         "error: 1: calling 'select' on bad self (command called out of context)"},
        {"local f = RECORD.get('TB-100'):field('Name') f:setupdatestate(3) local a = f:getupdatestate() "
         "f:setupdatestate(2) return a .. f:getupdatestate()",
         "32"},
        {"return type(RECORD.get('TB-100'):field('Name'):getdatasource())", "userdata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fResult);
    }
}

// With no name, get falls back on what the run supplies. A missing run record or field yields nil,
// whereas a name the record lacks raises an error.
TEST_F(LuaFieldRecordTest, FieldGetReadsTheRunsRecordAndField)
{
    ITBRecord* record = fProject->FindRecord(PMString("TB-100"));
    EXPECT_EQ(Run("return FIELD.get('Price '):content()", -1, record), "61.90");
    EXPECT_EQ(Run("return tostring(FIELD.get('Price'))"), "nil") << "no record in the run";
    EXPECT_EQ(Run("return tostring(FIELD.get())", -1, record), "nil") << "no field in the run";
    EXPECT_EQ(Run("return FIELD.get('Nope')", -1, record), "error: 1: field 'Nope' not found");
    EXPECT_EQ(Run("return RECORD.get():key()", -1, record), "TB-100");
    EXPECT_FALSE(fPlaceholder);
}

TEST_F(LuaFieldRecordTest, ContentIsSetOnlyWhereTheRunMay)
{
    // The same kind of call succeeds below under the default mask, so the refusal here comes from
    // the mask. The price check that follows shows that nothing was written before the error.
    EXPECT_EQ(Run("RECORD.get('TB-200'):field('Price'):setcontent('30.00')", 0x90DC6),
              "error: 1: setting field content is illegal here");
    EXPECT_EQ(Price("TB-200"), "24.50");
    // A Lua number is accepted and stored as its text, so 30 reads back as "30", not "30.00".
    EXPECT_EQ(Run("RECORD.get('TB-200'):field('Price'):setcontent(30) return 'set'"), "set");
    EXPECT_EQ(Price("TB-200"), "30");
    EXPECT_EQ(Run("RECORD.get('TB-200'):field('SKU'):setcontent('X')"),
              "error: 1: the content of field 'SKU' cannot be set");
    EXPECT_EQ(Run("RECORD.get('TB-200'):field('Price'):setcontent({})"),
              "error: 1: bad argument #1 to 'setcontent' (invalid string)");
    // Still "30": the rejected table argument left the earlier value alone.
    EXPECT_EQ(Price("TB-200"), "30");
}

// A record a synchronise found gone from the source is read as it was, but takes no change:
// each way of setting its content fails with a message instead of answering success.
TEST_F(LuaFieldRecordTest, ARecordASynchroniseDeletedTakesNoChange)
{
    ITBRecord* record = fProject->FindRecord(PMString("TB-200"));
    ASSERT_TRUE(record);
    record->SetSynchroniseStatus(ITBRecord::kDeleted);
    // One message serves all four ways of writing, including the global fieldsetcontent, which
    // takes the field by name from the run's record.
    const char* refused = "error: 1: record 'TB-200' was deleted from its data source";
    EXPECT_EQ(Run("RECORD.get():field('Price'):setcontent('1')", -1, record), refused);
    EXPECT_EQ(Run("RECORD.get():field('Price'):setformattedcontent('1')", -1, record), refused);
    EXPECT_EQ(Run("RECORD.get():field('Price'):setupdatestate(1)", -1, record), refused);
    EXPECT_EQ(Run("fieldsetcontent('Price', '1')", -1, record), refused);
    EXPECT_EQ(Run("return RECORD.get():field('Price'):content()", -1, record), "24.50");
    EXPECT_EQ(Price("TB-200"), "24.50");
}

// Tabular content is produced by running the field's own Lua program. Sizes prints two rows of two
// cells, hence "2x2", while Loop asks for its own content and must be stopped instead of
// recursing.
TEST_F(LuaFieldRecordTest, ATabularFieldsContentIsATableThatItsOwnProgramCannotAsk)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBRecord* record = fProject->FindRecord(PMString("TB-200"));
    ASSERT_TRUE(definitions && record);
    const char* const programs[][2] = {{"Sizes", "print('S', 'M') print('1', '2')"},
                                       {"Loop", "print(FIELD.get():content())"}};
    for (const auto& program : programs) {
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(program[0]));
        definition->SetType(ITBFieldDefinition::kTabular);
        definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceLua);
        definition->SetTabularLua(PMString(program[1]));
        definitions->Append(definition.get());
        // Only TB-200 gains these fields. Each is tied to its definition, which is how the lookup
        // by name finds it.
        record->AddNewField()->SetFieldDefinition(definition.get());
    }
    EXPECT_EQ(Run("local t = RECORD.get('TB-200'):field('Sizes'):content() return getmetatable(t).__name"),
              "Tabrova TABLE");
    const std::string trapped = Run("return RECORD.get('TB-200'):field('Loop'):content()");
    // rfind with position 0 can match only at the start, so this is a prefix test; the trap's own
    // text may stand anywhere after it.
    EXPECT_EQ(trapped.rfind("error: 1: error accessing field data: ", 0), 0u) << trapped;
    EXPECT_NE(trapped.find("recursive field content trap"), std::string::npos) << trapped;
    EXPECT_EQ(Run("local t = RECORD.get('TB-200'):field('Sizes'):content() return 'again'"), "again")
        << "the guard is clear after the trap";
    EXPECT_EQ(
        Run("local columns, rows = RECORD.get('TB-200'):field('Sizes'):dimensions() return columns .. 'x' .. rows"),
        "2x2");
}

TEST_F(LuaFieldRecordTest, DataSourceEnvironmentNamesTheRunningSystem)
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    ASSERT_TRUE(environment);
    environment->SetUserName(PMString("Ada", PMString::kDontTranslateDuringCall));
    environment->SetLocaleFeatureSet(ISessionEnvironment::kEditorFeatureSet);
    const std::time_t yesterday = std::time(nullptr) - 86400;
    std::tm utc{};
    gmtime_r(&yesterday, &utc);
    // tm_mon counts from 0 and tm_year from 1900, and nothing is padded: 5 March 2024 gives
    // "5/3/2024".
    const std::string date =
        std::to_string(utc.tm_mday) + "/" + std::to_string(utc.tm_mon + 1) + "/" + std::to_string(utc.tm_year + 1900);
    struct Case {
        const char* fScript;
        // A std::string here, because the expected date is computed at run time.
        std::string fResult;
    };
    // Variable names ignore case, as UserName and username show. The second argument of date is an
    // offset in days, so -1 means yesterday, and leaving it out is an error.
    const Case cases[] = {
        {"return ds:env('UserName') .. '=' .. ds:env('username')", "Ada=Ada"},
        {"return ds:env('date', -1)", date},
        {"return ds:env('date')", "error: 1: bad argument #2 to 'env' (number has no integer representation)"},
        {"return ds:env('Platform') .. ' ' .. ds:env('version')", "Linux 17.0.0"},
        {"return ds:env('datasourcename')", "Shop"},
        {"return ds:env('applicationname')", "Tabrova host (editor)"},
        {"return ds:env('nosuch')", "error: 1: uknown environment variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        // Run passes no variables, so this test drives the processor itself and hands the project
        // to the script under the name ds.
        variables.push_back(TBLUACommandProcessor::Variable(PMString("ds"), fProject.get()));
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(c.fScript, PMString::kDontTranslateDuringCall), variables, &result) != 0;
        const std::string text = result.GetUTF8String();
        EXPECT_EQ(ran ? text : "error: " + text.substr(0, text.find('\n')), c.fResult);
    }
}

}  // namespace
