// The plug-in's page item properties as JavaScript reads and writes them by code: a put is
// one undo step, whatever the provider does for it.

#include "ModelHostTest.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptOutput.h"
#include "testing/DocumentBuilder.h"
#include "testing/ScriptRequests.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr ScriptID kTag = 0x54427069;  // 'TBpi'

ScriptData Strings(const std::vector<const char*>& items)
{
    ScriptListData list;
    for (const char* item : items) list.push_back(ScriptData::String(PMString(item)));
    return ScriptData::List(list);
}

std::string Joined(const ScriptData& value)
{
    ScriptListData items;
    value.GetList(items);
    std::string text;
    for (const ScriptData& item : items) text += (text.empty() ? "" : ",") + item.GetPMString().GetUTF8String();
    return text;
}

using JavaScriptPropertiesTest = ModelHostTest;

TEST_F(JavaScriptPropertiesTest, AScriptReadsATagAndItsPutUndoesInOneStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1)
                                .TextFrame(0, PMRect(36, 36, 200, 100), "A")
                                .TextFrame(0, PMRect(36, 136, 200, 200), "B")
                                .Build();
    const UIDRef tagged = builder.GetFrame(0);
    ASSERT_EQ(ScriptRequests::Put(tagged, kTag, Strings({"2", "1", "Cat", "k2", "Price", "0"})).fCode, kSuccess);
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase());

    const auto path = fSandbox / "tags.js";
    std::ofstream(path) << "var items = app.documents[0].pageItems;\n"
                           "for (var i = 0; i < items.length; ++i) {\n"
                           "  var tag = items[i].getProperty('TBpi');\n"
                           "  print(items[i].id, tag.length ? tag.join(',') : '(none)');\n"
                           "}\n"
                           "items[0].setProperty('TBpi', ['2', '2', 'Price']);\n";
    const IDFile file(path);
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
    ASSERT_TRUE(runner);
    RunScriptParams params;
    ASSERT_EQ(runner->RunFile(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();

    std::vector<std::string> printed;
    for (const PMString& line : ScriptOutput::GetLines()) printed.push_back(line.GetUTF8String());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], std::to_string(tagged.GetUID().Get()) + " 2,1,Cat,k2,Price,0");
    EXPECT_EQ(printed[1].substr(printed[1].find(' ') + 1), "(none)");

    EXPECT_EQ(Joined(ScriptRequests::Get(tagged, kTag).fValue), "2,2,Price");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(Joined(ScriptRequests::Get(tagged, kTag).fValue), "2,1,Cat,k2,Price,0");
}

}  // namespace
