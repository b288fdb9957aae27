// Named script engines of the utility boss: one engine per name for the session, keeping its
// globals between runs, and `#include` lines that read only plain names of its script folder.

#include "ScriptingTestFixture.h"

#include "scripting/IScriptEngineUtils.h"

#include <string>

namespace {

// Runs short scripts in named engines and compares what comes back as text. RunIn folds the value
// and the failure text into one string, so a single comparison covers both outcomes. Engines are
// not made on demand: a test calls CreateEngine first, and includes work only after
// SetEngineScriptFolder has given that engine a folder.
class ScriptEngineUtilsTest : public ScriptingTest {
protected:
    // The run's value as text, or "error: " and the engine's text.
    static std::string RunIn(const char* engine, const std::string& text)
    {
        ScriptData result;
        PMString error;
        const ErrorCode code = Utils<IScriptEngineUtils>()->RunScriptInEngine(
            PMString(engine), ScriptData::String(PMString(text.c_str())), {}, result, error, kFalse, kFalse, 0,
            PMString());
        if (code != kSuccess) return "error: " + error.GetUTF8String();
        // The value is read as a string, which is why the scripts expected to succeed here all end
        // in a string expression.
        return result.GetPMString().GetUTF8String();
    }
};

TEST_F(ScriptEngineUtilsTest, AnEngineKeepsItsGlobalsAndIsMadeOncePerName)
{
    Utils<IScriptEngineUtils> engines;
    ASSERT_TRUE(engines);
    EXPECT_EQ(RunIn("first", "1"), "error: no script engine of that name");
    ASSERT_EQ(engines->CreateEngine(PMString("first")), kSuccess);
    ASSERT_EQ(engines->CreateEngine(PMString("second")), kSuccess);
    EXPECT_EQ(RunIn("first", "var kept = 'one'; kept"), "one");
    ASSERT_EQ(engines->CreateEngine(PMString("first")), kSuccess) << "making it again is no error";
    EXPECT_EQ(RunIn("first", "kept + '!'"), "one!") << "and keeps what it held";
    // typeof gives "undefined" for a name that was never declared instead of throwing, so separate
    // globals show up as a value and not as an error.
    EXPECT_EQ(RunIn("second", "typeof kept"), "undefined");
    EXPECT_EQ(RunIn("first", "throw new Error('boom')"), "error: Error: boom");
    EXPECT_EQ(RunIn("first", "kept"), "one") << "a failed run leaves the engine usable";
}

TEST_F(ScriptEngineUtilsTest, IncludesReadOnlyPlainNamesOfTheScriptFolder)
{
    Utils<IScriptEngineUtils> engines;
    ASSERT_EQ(engines->CreateEngine(PMString("scripts")), kSuccess);
    // Both files set the same variable to different text, so the value tells which one was read.
    WriteScript("Scripts/part.jsx", "var part = 'inside';");
    WriteScript("outside.jsx", "var part = 'outside';");
    EXPECT_EQ(RunIn("scripts", "#include \"part.jsx\"\rpart"), "error: #include of \"part.jsx\" is not a plain file "
                                                               "name of the script folder")
        << "no folder set yet";
    ASSERT_EQ(engines->SetEngineScriptFolder(PMString("scripts"), IDFile(fSandbox / "Scripts")), kSuccess);
    EXPECT_EQ(RunIn("scripts", "#include \"part.jsx\"\rpart"), "inside");
    // Refused in turn are a parent path, text after the closing quote and a subfolder. rfind from
    // position 0 can match only at the start, so it tests the prefix.
    for (const char* text : {"#include \"../outside.jsx\"\rpart", "#include \"part.jsx\" + evil()\rpart",
                             "#include \"Scripts/part.jsx\"\rpart"})
        EXPECT_EQ(RunIn("scripts", text).rfind("error: #include of ", 0), 0u) << text;
    EXPECT_EQ(RunIn("scripts", "#include \"gone.jsx\"\r1"), "error: #include file \"gone.jsx\" not found");
    EXPECT_EQ(engines->SetEngineScriptFolder(PMString("never made"), IDFile(fSandbox)), kFailure);
}

}  // namespace
