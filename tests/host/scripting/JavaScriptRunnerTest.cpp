// The ".jsx" engine: what scripts read and answer through the application object, and
// how their errors come back (code, message with the line, global error, alert).

#include "ScriptingTestFixture.h"

#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptArgs.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/ScriptingIDs.h"

#include <ostream>
#include <utility>
#include <vector>

// Runs .jsx scripts through the fixture and checks the three ways a result comes back: the answers
// in the request data, the script arguments read after the run, and the error kept both in
// RunScriptParams and as the global error. Answers turns the request data into a vector of
// ScriptData, which GoogleTest prints through PrintTo when a comparison fails; PrintTo stands
// outside the unnamed namespace because it is looked up by the type of its argument. Alerts are
// read from the headless user's record, and SetEngineInteraction changes whether the engine may
// raise them.
void PrintTo(const ScriptData& data, std::ostream* out)
{
    *out << "type " << data.GetType() << " \"" << data.GetPMString().GetUTF8String() << "\" " << data.GetInt32() << " "
         << data.GetDouble() << " " << data.GetBoolean();
}

namespace {

using Arguments = std::vector<std::pair<PMString, PMString>>;

class JavaScriptRunnerTest : public ScriptingTest {
protected:
    // A run without request data gives an empty vector, the same as one with a return count of 0,
    // so a test that must tell them apart queries the request data itself.
    static std::vector<ScriptData> Answers(const RunScriptParams& params)
    {
        InterfacePtr<IScriptRequestData> data(params.QueryScriptRequestData());
        std::vector<ScriptData> answers;
        for (int32 i = 0; data && i < data->GetReturnDataCount(); ++i) answers.push_back(data->GetNthReturnData(i));
        return answers;
    }

    // The level is set on the JavaScript manager's default engine, whose preferences later runs
    // follow. A failed ASSERT leaves only this helper, not the test that called it.
    static void SetEngineInteraction(int32 level)
    {
        InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
        ASSERT_TRUE(manager);
        InterfacePtr<IPMUnknown> engine(manager->QueryDefaultEngine());
        InterfacePtr<IScriptPreferences> preferences(engine, IID_ISCRIPTPREFERENCES);
        ASSERT_TRUE(preferences);
        preferences->SetUserInteractionLevel(level);
    }

    static std::vector<UserEvent> Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }
};

TEST_F(JavaScriptRunnerTest, ScriptsReadTheirArgumentsAndAnswerTheirLastValue)
{
    // Five letters and a space are 6 UTF-16 units, and the last character takes a surrogate pair,
    // so a script reads a length of 8.
    const PMString beyondFirstPlane(u"Gr\u00FC\u00DFe \U0001F600");
    struct Case {
        const char* fName;
        const char* fSource;
        Arguments fIn;
        std::vector<ScriptData> fAnswers;
        Arguments fOut;  // arguments expected after the run
    };
    // The type of an answer follows its value: 6 * 7 comes back as Int32, 1 / 4 as Double. A
    // script that ends in a declaration or in a call to set has no last value and answers nothing.
    // Arguments hold text, so the number 42 is read back as "42".
    const Case cases[] = {
        {"integer", "6 * 7", {}, {ScriptData::Int32(42)}, {}},
        {"real", "1 / 4", {}, {ScriptData::Double(0.25)}, {}},
        {"text from an argument",
         "app.scriptArgs.get('who') + '!'",
         {{"who", "Ann"}},
         {ScriptData::String("Ann!")},
         {}},
        {"defined or not",
         "app.scriptArgs.isDefined('who') && !app.scriptArgs.isDefined('nobody')",
         {{"who", ""}},
         {ScriptData::Boolean(true)},
         {}},
        {"a missing argument reads empty", "app.scriptArgs.get('nobody')", {}, {ScriptData::String("")}, {}},
        {"no value at the end answers nothing", "var x = 1;", {}, {}, {}},
        {"results set as text",
         "app.scriptArgs.set('errorId', 42);\napp.scriptArgs.set('errorMessage', 'bad');",
         {},
         {},
         {{"errorId", "42"}, {"errorMessage", "bad"}}},
        {"characters beyond the first plane keep their UTF-16 units",
         "app.scriptArgs.set('echo', app.scriptArgs.get('who'));\napp.scriptArgs.get('who').length",
         {{"who", beyondFirstPlane}},
         {ScriptData::Int32(8)},
         {{"echo", beyondFirstPlane}}},
    };
    Utils<IScriptArgs> args;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const IDFile script = WriteScript("case.jsx", c.fSource);
        // Save gives the case an empty set, so names from an earlier case cannot satisfy
        // isDefined. The checks up to Restore are EXPECTs, which do not leave the loop, so each
        // Save gets its Restore.
        args->Save();
        for (const auto& [name, value] : c.fIn) args->Set(name, value);
        RunScriptParams params;
        EXPECT_EQ(Run(script, params), kSuccess) << params.GetErrorMessage();
        EXPECT_EQ(Answers(params), c.fAnswers);
        // The script's own settings live in the set that Restore drops, so they must be read
        // before it.
        for (const auto& [name, value] : c.fOut) EXPECT_EQ(args->Get(name), value) << name;
        args->Restore();
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(JavaScriptRunnerTest, ErrorsComeBackWithTheirLine)
{
    struct Case {
        const char* fName;
        const char* fSource;
        int32 fLine;
        const char* fMessage;
    };
    const Case cases[] = {
        {"thrown error", "var a = 1;\n\nthrow new Error('boom');", 3, "bad.jsx, line 3: Error: boom"},
        {"runtime error", "var a = null;\na.b = 1;", 2,
         "bad.jsx, line 2: TypeError: cannot write property 'b' of null"},
        {"syntax error", "var a = 1;\nvar b = ;", 2, nullptr},
        {"thrown text has no line", "\nthrow 'plain text';", 0, "bad.jsx: plain text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        RunScriptParams params;
        EXPECT_EQ(Run(WriteScript("bad.jsx", c.fSource), params), kScriptErrorCode);
        EXPECT_EQ(params.GetErrorCode(), kScriptErrorCode);
        EXPECT_EQ(params.GetErrorLine(), c.fLine);
        const std::string message = params.GetErrorMessage().GetUTF8String();
        if (c.fMessage)
            EXPECT_EQ(message, c.fMessage);
        else
            EXPECT_EQ(message.rfind("bad.jsx, line 2: SyntaxError: ", 0), 0u) << message;
        InterfacePtr<IScriptRequestData> answer(params.QueryScriptRequestData());
        EXPECT_FALSE(answer) << "a failed run answers nothing";
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kScriptErrorCode);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), message);
        // Each case checks the global code and text, so the error of one must not be left for the
        // next.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    EXPECT_TRUE(Alerts().empty()) << "no alert unless the run asks for one";
}

TEST_F(JavaScriptRunnerTest, ErrorAlertWhenAskedForAndTheUserMayBeAsked)
{
    const IDFile script = WriteScript("alert.jsx", "throw new Error('shown');");
    RunScriptParams params;
    params.SetShowErrorAlert(kTrue);
    EXPECT_EQ(Run(script, params), kScriptErrorCode);
    const auto alerts = Alerts();
    // An ASSERT, because the lines below index the first alert and must not run on an empty list.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAction, "error");
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "alert.jsx, line 1: Error: shown");

    // Without clearing the record, the alert of the first run would still be counted after the
    // second.
    HeadlessUser::Get().ClearRecord();
    SetEngineInteraction(kNeverInteract);
    RunScriptParams silent;
    silent.SetShowErrorAlert(kTrue);
    // Only the alert is held back; the run itself still fails with the same code.
    EXPECT_EQ(Run(script, silent), kScriptErrorCode);
    EXPECT_TRUE(Alerts().empty()) << "the engine's preferences say never to interact";
}

TEST_F(JavaScriptRunnerTest, EveryRunStartsWithAFreshEngine)
{
    RunScriptParams first;
    // Assigning without var makes a global, which is what would survive if two runs shared an
    // engine. typeof then reads the unknown name without throwing and gives "undefined"; a shared
    // engine would give "number".
    ASSERT_EQ(Run(WriteScript("first.jsx", "leftover = 1;"), first), kSuccess);
    RunScriptParams second;
    ASSERT_EQ(Run(WriteScript("second.jsx", "typeof leftover"), second), kSuccess);
    EXPECT_EQ(Answers(second), std::vector<ScriptData>{ScriptData::String("undefined")});
}

TEST_F(JavaScriptRunnerTest, FilesTheEngineCannotRun)
{
    // The runner is found by the file name; no any.jsx is written in this test.
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(IDFile(fSandbox / "any.jsx")));
    ASSERT_TRUE(runner);
    std::filesystem::create_directories(fSandbox / "folder.jsx");
    // The literal is split because a hex escape takes every hex digit after it: joined, the 1
    // would become part of the last escape.
    const IDFile readable = WriteScript("UTF8 BOM.JSX",
                                        "\xEF\xBB\xBF"
                                        "1");
    EXPECT_TRUE(runner->CanHandleFile(readable)) << "extensions match in any letter case";
    EXPECT_FALSE(runner->CanHandleFile(IDFile(fSandbox / "missing.jsx")));
    EXPECT_FALSE(runner->CanHandleFile(IDFile(fSandbox / "folder.jsx")));
    EXPECT_TRUE(runner->CanHandleFile(WriteScript("plain.JS", "1"))) << "plain JavaScript files run too";
    // Only the last extension counts, so this is a .txt file.
    EXPECT_FALSE(runner->CanHandleFile(WriteScript("other.js.txt", "1")));

    RunScriptParams bom;
    EXPECT_EQ(runner->RunFile(readable, bom), kSuccess) << "a byte-order mark is no character of the script";

    RunScriptParams missing;
    // RunFile can be called without asking CanHandleFile first. An unreadable file gives kFailure,
    // not kScriptErrorCode, and a message without a line, since no script ran.
    EXPECT_EQ(runner->RunFile(IDFile(fSandbox / "missing.jsx"), missing), kFailure);
    EXPECT_EQ(missing.GetErrorMessage().GetUTF8String(), "missing.jsx: the script cannot be read");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
}

}  // namespace
