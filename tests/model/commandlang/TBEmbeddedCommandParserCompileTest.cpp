// The text form of the field command language: where calls start, how parameter lists are
// split and checked against the patterns, and the errors raised where a text breaks the
// grammar.

#include "CommandParserFixture.h"

#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

namespace {

class CompileTest : public CommandParserFixture {};

// In the expected texts literals are quoted, and calls show their parameters separated by a bar. A
// bare word where a field is wanted becomes a FIELDSTR call, while one written out is not wrapped
// again. DEPENDSON leaves no parameter behind, so SUM keeps only "2". Blanks may stand before the
// parenthesis, but a no-break space may not.
TEST_F(CompileTest, TextsCompileToLiteralsAndCalls)
{
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"Price: SUBSTR(Description,3,4) EUR", "\"Price: \"SUBSTR(FIELDSTR(\"Description\")|\"3\"|\"4\")\" EUR\""},
        {"SUBSTR (Description,3,4)", "SUBSTR(FIELDSTR(\"Description\")|\"3\"|\"4\")"},
        {"substr(Description,3,4)", "\"substr(Description,3,4)\""},
        {"XSUM(1,2)", "\"X\"SUM(\"1\"|\"2\")"},
        {"SUBSTRING(x)", "\"SUBSTRING(x)\""},
        {"RECORDTIMESTAMP( )", "RECORDTIMESTAMP()"},
        {"GROUPCOUNT(a,)", "GROUPCOUNT(\"a\")"},
        {"RANDOM(-5,5)", "RANDOM(\"-5\"|\"5\")"},
        {"CONCAT('a,b','c')", "CONCAT(\"a,b\"|\"c\")"},
        {"CONCAT('it''s')", "CONCAT(\"it's\")"},
        {"CONCAT(\xE2\x80\x98x\xE2\x80\x99)", "CONCAT(\"x\")"},
        {"UPPER(FIELDSTR(Description))", "UPPER(FIELDSTR(\"Description\"))"},
        {"UPPER(Description)", "UPPER(FIELDSTR(\"Description\"))"},
        {"SUM(DEPENDSON(Price),2)", "SUM(\"2\")"},
        {"CONCAT(UPPER(a) b)", "CONCAT(UPPER(FIELDSTR(\"a\"))\"b\")"},
        {"CONCAT('^t')", "CONCAT(\"\t\")"},
        {"", ""},
        {"UPPER\xC2\xA0(x)", "\"UPPER\xC2\xA0(x)\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Compiled(c.fText), c.fExpected) << c.fText;
}

TEST_F(CompileTest, GrammarErrorsNameTheirCause)
{
    // Too many parameters give 53577, too few 53578, and a value that does not fit its place
    // 53576. An empty first parameter of SUBSTR passes as an empty field name, but an empty second
    // one fails, as a number is needed there. An open quote and a missing closing parenthesis have
    // codes of their own.
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"SUBSTR(Description,3)", "error 53578"},
        {"SUBSTR(Description,3,4,5)", "error 53577"},
        {"SUBSTR(Description,3,4,)", "error 53577"},
        {"RECORDTIMESTAMP(x)", "error 53577"},
        {"COMPARESTR(Availability,'Now',)", "error 53578"},
        {"LEFTSTR(Description,-1)", "error 53576"},
        {"SUBSTR(,1,2)", "SUBSTR(FIELDSTR(\"\")|\"1\"|\"2\")"},
        {"SUBSTR(a,,2)", "error 53576"},
        {"CONCAT('x)", "error 53579"},
        {"FIELDSTR(Price", "error 5357a"},
        // A text that ends inside a list that takes any number of parameters ends in an error
        // instead of reading empty parts for ever.
        {"GROUPCOUNT(", "error 53578"},
        {"URLSTR(a,", "error 53578"},
        {"CONCAT(", "error 53578"},
    };
    for (const auto& c : cases) EXPECT_EQ(Compiled(c.fText), c.fExpected) << c.fText;
}

TEST_F(CompileTest, ErrorMessagesNameTheCommandOrTheText)
{
    TBEmbeddedCommandParser parser;
    PMString result, error;
    // Project and record may be null here because both texts fail while they are compiled, before
    // a run would need either.
    EXPECT_FALSE(parser.ParseAndExecuteRecordOnlyCommands(nullptr, nullptr, "LEFTSTR(Description,-1)", result, &error));
    EXPECT_NE(error.GetUTF8String().find("\"-1\""), std::string::npos) << error.GetUTF8String();
    EXPECT_FALSE(parser.ParseAndExecuteRecordOnlyCommands(nullptr, nullptr, "SUBSTR(Description,3)", result, &error));
    EXPECT_NE(error.GetUTF8String().find("SUBSTR"), std::string::npos) << error.GetUTF8String();
}

TEST_F(CompileTest, CommandsThatNeedTheRunningHostDoNotCompileWhileItStarts)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    ASSERT_TRUE(application);
    // This state belongs to the application and outlives the test, so it has to be set back to
    // running below; otherwise later tests would compile as if the host were still starting.
    application->SetApplicationState(IApplication::kStarting);
    EXPECT_EQ(Compiled("CALLSCRIPT('a.jsx')"), "error 53583");
    EXPECT_EQ(Compiled("CONCAT(x,RTF2TXT(1,c))"), "error 53583") << "the check applies at every level";
    // The check concerns single commands, so CONCAT still compiles during the start when nothing
    // inside it needs the host.
    EXPECT_EQ(Compiled("CONCAT(x)"), "CONCAT(\"x\")");
    application->SetApplicationState(IApplication::kRunning);
    EXPECT_EQ(Compiled("CALLSCRIPT('a.jsx')"), "CALLSCRIPT(\"a.jsx\")");
}

TEST_F(CompileTest, NestingIsBounded)
{
    std::string deep;
    // 300 levels lie beyond the permitted depth. The text is otherwise well formed, with as many
    // closing parentheses as opening ones, so the nesting alone causes the error.
    for (int i = 0; i < 300; ++i) deep += "UPPER(";
    deep += "x";
    for (int i = 0; i < 300; ++i) deep += ")";
    EXPECT_EQ(Compiled(deep.c_str()), "error 1915a1");
}

TEST_F(CompileTest, CopiesOfASequenceAreIndependentAndRenderPendingCallsAsTheirParameters)
{
    TBEmbeddedCommandParser parser;
    TBCommandSequence sequence;
    parser.Compile("UPPER(FIELDSTR(Description))", sequence);
    PMString rendered;
    // Nothing has run yet, so both calls are pending and render as their innermost parameter;
    // UPPER has not touched the text.
    sequence.ToString(nullptr, rendered);
    EXPECT_EQ(rendered, PMString("Description"));

    TBCommandSequence copy(sequence);
    EXPECT_TRUE(copy == sequence);
    // Giving the copy's first command a result must not reach the original, whose dump below still
    // shows the pending call. Shared commands would make both change.
    copy[0].SetResult("X");
    EXPECT_FALSE(copy == sequence);
    EXPECT_EQ(Dump(sequence), "UPPER(FIELDSTR(\"Description\"))");
}

}  // namespace
