// The table population property scripts see on tables: it carries nothing yet, so whatever
// is put, a get gives back one empty string, and nothing of the document changes.

#include "ModelHostTest.h"
#include "ScriptValues.h"

#include "commands/ICommandHistory.h"
#include "session/ISession.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/ScriptRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr ScriptID kTablePopulation = 0x54427878;  // 'TBxx'

class TBTablePopulationScriptTest : public ModelHostTest {};

TEST_F(TBTablePopulationScriptTest, AnyPutReadsBackAsOneEmptyStringAndChangesNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(36, 36, 300, 300), "Sizes").Build();
    const UIDRef table = TableUtils::CreateTable(builder.GetStory(0), 2, 2);
    ASSERT_NE(table.GetDataBase(), nullptr);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const int32 steps = history->CountUndoSteps(document);
    const std::string before = DocumentDumper::Dump(document);

    const std::vector<std::string> empty{""};
    EXPECT_EQ(StringsOf(ScriptRequests::Get(table, kTablePopulation).fValue), empty);
    struct Case {
        ScriptData fValue;
        ErrorCode fReported;
    };
    for (const Case& c : {Case{Strings({"2", "Cat", "k1", "Sizes"}), kSuccess},
                          Case{ScriptData::List({}), kScriptBadValueErr}}) {
        const ScriptRequests::Answer put = ScriptRequests::Put(table, kTablePopulation, c.fValue);
        EXPECT_EQ(put.fCode, kSuccess);
        EXPECT_EQ(put.fReported, c.fReported);
        EXPECT_EQ(StringsOf(ScriptRequests::Get(table, kTablePopulation).fValue), empty);
    }
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_EQ(history->CountUndoSteps(document), steps);

    // A frame is no table: the property is not one of its own.
    EXPECT_NE(ScriptRequests::Get(builder.GetFrame(0), kTablePopulation).fCode, kSuccess);
}

}  // namespace
