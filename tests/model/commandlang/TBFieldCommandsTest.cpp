// The field command entry points of the utility service: listing the commands, running
// command text for a record, and measuring HTML tables.

#include "ModelHostTest.h"

#include "ITBUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/Utils.h"
#include "text/TextRange.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

class FieldCommandsTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fRecord = new TBRecord("A1");
        fRecord->AddRef();
        fRecord->AddField(new TBField("Description", "Oak writing desk"));
        fRecord->AddField(new TBField("Price", "12.50"));
    }

    void TearDown() override
    {
        fRecord->Release();
        ModelHostTest::TearDown();
    }

    // Runs `text` through ExecuteCommands; the result starts as "unchanged".
    bool16 Execute(const char* text, PMString& result, PMString& error) const
    {
        result = "unchanged";
        return Utils<ITBUtils>()->ExecuteCommands(nullptr, fRecord, PMString(text), result, &error);
    }

    TBRecord* fRecord = nullptr;
};

TEST_F(FieldCommandsTest, ProcessCommandsPassesPlainTextAndTextWithoutRecord)
{
    PMString result("old");
    Utils<ITBUtils>()->ProcessCommands(nullptr, nullptr, "Plain text, (not) a call", result);
    EXPECT_EQ(result, PMString("Plain text, (not) a call"));
    Utils<ITBUtils>()->ProcessCommands(nullptr, fRecord, "substr(Description,0,3)", result);
    EXPECT_EQ(result, PMString("substr(Description,0,3)"));
    Utils<ITBUtils>()->ProcessCommands(nullptr, nullptr, "UPPER(Description)", result);
    EXPECT_EQ(result, PMString("UPPER(Description)"));
}

TEST_F(FieldCommandsTest, ProcessCommandsExpandsForRecordAndHidesErrors)
{
    PMString result;
    Utils<ITBUtils>()->ProcessCommands(nullptr, fRecord, "Item: SUBSTR(Description,4,7) EUR", result);
    EXPECT_EQ(result, PMString("Item: writing EUR"));

    result = "before";
    Utils<ITBUtils>()->ProcessCommands(nullptr, fRecord, "SUBSTR(Description,3)", result);
    EXPECT_EQ(result, PMString("before"));
}

TEST_F(FieldCommandsTest, ExecuteCommandsCompilesTheTextForm)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"SUBSTR (Description,0,3)", "Oak"},
        {"XUPPER(Description)", "XOAK WRITING DESK"},
        {"LOWER(FIELDSTR(Description))", "oak writing desk"},
        {"CONCAT('a,b','c')", "a,bc"},
        {"CONCAT('it''s')", "it's"},
        {"CONCAT(\u2018x\u2019)", "x"},
        {"CONCAT('Price: 'FIELDSTR(Price))", "Price: 12.50"},
        {"LEFTSTR(Description,3)-LEFTSTR(Price,2)", "Oak-12"},
        {"", ""},
    };
    for (const Case& c : cases) {
        PMString result;
        PMString error;
        EXPECT_TRUE(Execute(c.text, result, error)) << c.text << ": " << error.GetUTF8String();
        EXPECT_EQ(result.GetUTF8String(), c.expected) << c.text;
        EXPECT_TRUE(error.empty()) << c.text;
    }
}

TEST_F(FieldCommandsTest, ExecuteCommandsReportsErrorsAndKeepsResult)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"SUBSTR(Description,3)", "The command SUBSTR was given too few parameters."},
        {"SUBSTR(Description,3,4,5)", "The command SUBSTR was given too many parameters."},
        {"SUBSTR(Description,3,4,)", "The command SUBSTR was given too many parameters."},
        {"LEFTSTR(Description,-1)", "\"-1\" is not a valid whole number for this command."},
        {"CONCAT('x)", "The quoted text \"x)\" has no closing quote."},
        {"FIELDSTR(Price", "The command parameter \"Price\" is not followed by \",\" or \")\"."},
        {"FIELDSTR(Missing)", "The field \"Missing\" was not found."},
    };
    for (const Case& c : cases) {
        PMString result;
        PMString error;
        EXPECT_FALSE(Execute(c.text, result, error)) << c.text;
        EXPECT_EQ(result, PMString("unchanged")) << c.text;
        EXPECT_EQ(error.GetUTF8String(), c.message) << c.text;
    }
    // Calls nest 256 deep at most: a deeper program is refused before it exhausts the stack.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "LOWER(";
        text += "Description";
        return text + std::string(static_cast<size_t>(depth), ')');
    };
    {
        PMString result;
        PMString error;
        EXPECT_TRUE(Execute(nested(256).c_str(), result, error)) << error.GetUTF8String();
        EXPECT_EQ(result, PMString("oak writing desk"));
        EXPECT_FALSE(Execute(nested(100000).c_str(), result, error));
        EXPECT_EQ(error.GetUTF8String(), "The calls inside the command LOWER are nested more than 256 deep.");
    }
    // Without an error text nothing is thrown and the result stays.
    PMString result("kept");
    EXPECT_FALSE(Utils<ITBUtils>()->ExecuteCommands(nullptr, fRecord, "SUBSTR(Description)", result, nullptr));
    EXPECT_EQ(result, PMString("kept"));
}

TEST_F(FieldCommandsTest, RecordOnlyCommandsAtRangeAndPort)
{
    PMString result;
    PMString row("stale");
    PMString error;
    // The range is only handed through to commands that act on the placed text; none runs here.
    InDesign::TextRange range;
    EXPECT_TRUE(Utils<ITBUtils>()->ParseAndExecuteRecordOnlyCommands(range, nullptr, fRecord, "Description",
                                                                     "UPPER(Description)", result, &error, row));
    EXPECT_EQ(result, PMString("OAK WRITING DESK"));
    EXPECT_TRUE(row.empty());

    result = "kept";
    EXPECT_FALSE(Utils<ITBUtils>()->ParseAndExecuteRecordOnlyCommands(nullptr, PMRect(), nullptr, fRecord, "Price",
                                                                      "UPPER(", result, &error));
    EXPECT_EQ(result, PMString("kept"));
    EXPECT_FALSE(error.empty());
}

TEST_F(FieldCommandsTest, AvailableFunctionListFiltersByKindAndSorts)
{
    ITBUtils::StringList names, descriptions, parameters, examples;
    const auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), PMString(name)) != names.end();
    };
    for (int16 kind : {0, 1, 2}) {
        // Stale entries from an earlier call must not survive into the next.
        descriptions.push_back("stale");
        Utils<ITBUtils>()->GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
        SCOPED_TRACE(kind);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        EXPECT_EQ(descriptions.size(), names.size());
        EXPECT_EQ(parameters.size(), names.size());
        EXPECT_EQ(examples.size(), names.size());
        EXPECT_TRUE(has("SUBSTR"));
        EXPECT_TRUE(has("CONCAT"));
        EXPECT_EQ(has("GROUPSUM"), kind != 1);
        EXPECT_EQ(has("TABLESTR"), kind != 0);
    }
    const auto at = std::find(names.begin(), names.end(), PMString("SUBSTR")) - names.begin();
    EXPECT_EQ(descriptions[at], PMString("Returns part of a field"));
    EXPECT_EQ(parameters[at], PMString("field name, start index starting at 0, length"));
    EXPECT_EQ(examples[at], PMString("SUBSTR(Description,3,4)"));
}

TEST_F(FieldCommandsTest, ParseForTABLEMeasuresTopLevelTables)
{
    struct Case {
        const char* html;
        bool16 found;
        int columns;
        int rows;
    };
    const Case cases[] = {
        {"<p>No table here</p>", kFalse, 0, 0},
        {"<table><tr><td>1</td><td>2</td></tr><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr>"
         "<tr><td>1</td></tr></table>",
         kTrue, 4, 3},
        // Header cells count; rows of a nested table do not.
        {"<table><tr><th>a</th><th>b</th><td>c</td></tr><tr><td><table><tr><td>x</td></tr><tr><td>y</td></tr>"
         "<tr><td>z</td></tr><tr><td>w</td></tr></table></td></tr></table>",
         kTrue, 3, 2},
        // Two top-level tables: the row count restarts, the larger one wins.
        {"<table><tr><td>1</td></tr></table><table><tr><td>1</td></tr><tr><td>2</td></tr></table>", kTrue, 1, 2},
        {"<table></table>", kTrue, 0, 0},
    };
    for (const Case& c : cases) {
        int columns = -1;
        int rows = -1;
        EXPECT_EQ(Utils<ITBUtils>()->ParseForTABLE(WideString(c.html), columns, rows), c.found) << c.html;
        EXPECT_EQ(columns, c.columns) << c.html;
        EXPECT_EQ(rows, c.rows) << c.html;
    }
}

}  // namespace
