// The plug-in's page item and text properties as JavaScript reads and writes them by code: a
// put is one undo step, whatever the provider does for it.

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
#include "testing/DocumentDumper.h"
#include "testing/ScriptRequests.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The C++ side reads and writes the property under this number, while the scripts below name it by
// the string 'TBpi'. Both must mean the same property, or the checks after a script run would look
// at another one.
constexpr ScriptID kTag = 0x54427069;  // 'TBpi'

ScriptData Strings(const std::vector<const char*>& items)
{
    ScriptListData list;
    for (const char* item : items) list.push_back(ScriptData::String(PMString(item)));
    return ScriptData::List(list);
}

// Commas go in only once the text has content, so the items 2, 2 and Price give "2,2,Price". An
// empty item at the front therefore leaves no trace in the result.
std::string Joined(const ScriptData& value)
{
    ScriptListData items;
    value.GetList(items);
    std::string text;
    for (const ScriptData& item : items) text += (text.empty() ? "" : ",") + item.GetPMString().GetUTF8String();
    return text;
}

using JavaScriptPropertiesTest = ModelHostTest;

// What the script at `path` printed; its error message fails the test.
std::vector<std::string> RunFile(const std::filesystem::path& path)
{
    const IDFile file(path);
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
    // A function that returns a value cannot use the ASSERT macros, so a missing runner is
    // recorded here and the run is skipped by the test below. The caller then still gets whatever
    // lines the output holds.
    EXPECT_TRUE(runner);
    RunScriptParams params;
    if (runner) {
        EXPECT_EQ(runner->RunFile(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    }
    std::vector<std::string> printed;
    for (const PMString& line : ScriptOutput::GetLines()) printed.push_back(line.GetUTF8String());
    return printed;
}

TEST_F(JavaScriptPropertiesTest, AScriptReadsATagAndItsPutUndoesInOneStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1)
                                .TextFrame(0, PMRect(36, 36, 200, 100), "A")
                                .TextFrame(0, PMRect(36, 136, 200, 200), "B")
                                .Build();
    const UIDRef tagged = builder.GetFrame(0);
    ASSERT_EQ(ScriptRequests::Put(tagged, kTag, Strings({"2", "1", "Cat", "k2", "Price", "0"})).fCode, kSuccess);
    // Counted after the put that sets up the tag, so the difference checked at the end belongs to
    // the script alone.
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase());

    const auto path = fSandbox / "tags.js";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the runner opens it.
    std::ofstream(path) << "var items = app.documents[0].pageItems;\n"
                           "for (var i = 0; i < items.length; ++i) {\n"
                           "  var tag = items[i].getProperty('TBpi');\n"
                           "  print(items[i].id, tag.length ? tag.join(',') : '(none)');\n"
                           "}\n"
                           "items[0].setProperty('TBpi', ['2', '2', 'Price']);\n";
    const std::vector<std::string> printed = RunFile(path);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], std::to_string(tagged.GetUID().Get()) + " 2,1,Cat,k2,Price,0");
    // Only the text after the first space is compared, because the id of the untagged frame does
    // not matter here.
    EXPECT_EQ(printed[1].substr(printed[1].find(' ') + 1), "(none)");

    EXPECT_EQ(Joined(ScriptRequests::Get(tagged, kTag).fValue), "2,2,Price");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), steps + 1);
    // One undo has to bring back all six strings of the first put, not an empty tag.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(Joined(ScriptRequests::Get(tagged, kTag).fValue), "2,1,Cat,k2,Price,0");
}

// A text frame's characters carry the field markers: two of them make the frame's text a
// specifier.
TEST_F(JavaScriptPropertiesTest, AScriptMakesAFramesTextASpecifierThroughItsCharacters)
{
    DocumentBuilder builder;
    // The frame's text is exactly two U+FEFF characters, one for the start marker and one for the
    // end marker that the script sets.
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 100), "\uFEFF\uFEFF").Build();
    const auto path = fSandbox / "specifier.js";
    std::ofstream(path) << "var chars = app.documents[0].textFrames[0].characters;\n"
                           "chars[0].setProperty('TBtg', ['4', 'Name']);\n"
                           "chars[1].setProperty('TBtg', ['5', 'Name']);\n"
                           "print(chars[0].getProperty('TBtg').join(','), chars[1].getProperty('TBtg').join(','));\n";
    // One print call with two arguments makes a single line, joined by a space, hence one element
    // and not two.
    EXPECT_EQ(RunFile(path), (std::vector<std::string>{"4,Name 5,Name"}));
    // The dump shows that the two properties were taken as markers: the put of '4' appears as the
    // specifier's start with the field Name, the put of '5' as its end, each on a run of one
    // character.
    EXPECT_NE(DocumentDumper::Dump(document).find("run 0 1: 0x5351D specifier start project \"\" key \"\" field "
                                                  "\"Name\"\n  run 1 1: 0x5351D specifier end"),
              std::string::npos);
}

}  // namespace
