// Lua in the host's script machinery: the host finds the runner by the file's extension,
// each run starts from fresh globals, what a script printed reaches the host's script
// output, a failure is shown even with alerts off, and a runaway script ends when the user
// cancels its progress bar.

#include "ModelHostTest.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptIcons.h"
#include "scripting/ScriptOutput.h"
#include "user/CAlert.h"
#include "user/HeadlessUser.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes scripts into the sandbox folder, asks the host for a runner and reads back the two
// records a run leaves behind, the script output and the user's alerts. The tests compare whole
// lists, so they count on both records being empty when a test starts.
class LuaScriptRunnerTest : public ModelHostTest {
protected:
    // The stream is a temporary that ends with its statement, so the text is flushed and the file
    // closed before the IDFile goes to a runner. Binary mode keeps the line ends as written, and a
    // file of the same name is replaced.
    IDFile Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(fSandbox / name, std::ios::binary) << text;
        return IDFile(fSandbox / name);
    }

    // The tests assert the pointer before they call through it, because the host may find no
    // runner for a file.
    static InterfacePtr<IScriptRunner> RunnerFor(const IDFile& file)
    {
        return InterfacePtr<IScriptRunner>(Utils<IScriptUtils>()->QueryScriptRunner(file));
    }

    // Returns all that was printed since the output was last cleared, not the last run alone, so a
    // test of several runs expects their lines joined in one list.
    static std::vector<std::string> Printed()
    {
        std::vector<std::string> lines;
        for (const PMString& line : ScriptOutput::GetLines()) lines.push_back(line.GetUTF8String());
        return lines;
    }

    // Takes the alerts alone out of the user's record, oldest first. They add up over the runs of
    // a test, so the newest one is at back().
    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(LuaScriptRunnerTest, TheHostFindsTheLuaManagerAndItsRunnerByExtension)
{
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kTBLUAScriptManagerBoss));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetName(), PMString("Tabrova LUA Manager"));
    EXPECT_EQ(manager->Install(), kSuccess);
    EXPECT_EQ(manager->GetEngineCount(), 1);

    // fClaimed answers two questions at once: whether CanHandleFile accepts the name, and whether
    // the host's own lookup ends at this manager's runner.
    struct Case {
        const char* fName;
        bool fClaimed;
    };
    // The last extension decides and its case does not matter: SCRIPT.LUA is claimed,
    // script.lua.txt ends in txt, and lua has no extension at all. None of these files is created,
    // so the answer comes from the name.
    const Case cases[] = {{"SCRIPT.LUA", true}, {"a.lua", true}, {"script.lua.txt", false}, {"lua", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // The runner is asked for as another interface of the manager, which is what lets the
        // pointer comparison below tell this runner from any other.
        InterfacePtr<IScriptRunner> runner(manager, IID_ISCRIPTRUNNER);
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->CanHandleFile(IDFile(fSandbox / c.fName)) != 0, c.fClaimed);
        InterfacePtr<IScriptRunner> found = RunnerFor(IDFile(fSandbox / c.fName));
        // Compared in both directions: for a name that is not claimed the lookup has to give
        // something else, be it null or another runner.
        EXPECT_EQ(found.get() == runner.get(), c.fClaimed);
    }
    const ScriptFileIcon icon = ScriptIcons::GetFileIcon(IDFile(fSandbox / "a.lua"));
    EXPECT_EQ(icon.fPlugin.Get(), 0x8CC00u);
    EXPECT_EQ(icon.fResource.Get(), 20175u);
}

TEST_F(LuaScriptRunnerTest, RunsPrintToTheScriptOutputAndStartFromFreshGlobals)
{
    // The first script leaves a global behind and prints it, which proves it was set; the second
    // prints nil for the same name, which proves that it is gone.
    const IDFile first = Write("first.lua", "leftover = 'x'\nprint('a', 1, nil)\nprint(leftover)");
    const IDFile second = Write("second.lua", "print(tostring(leftover))");
    InterfacePtr<IScriptRunner> runner = RunnerFor(first);
    ASSERT_TRUE(runner);
    RunScriptParams params;
    EXPECT_EQ(runner->RunFile(first, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    EXPECT_EQ(runner->RunFile(second, params), kSuccess);
    // RunScript takes the text itself instead of a file. Both factors are integers, so the product
    // joins the text as 42 and not as 42.0.
    EXPECT_EQ(runner->RunScript(PMString("print('text ' .. 6 * 7)"), params), kSuccess);
    // The list holds three runs in order: two lines of the first file, nil from the second, then
    // the line of the text script. print puts a tab between its arguments and writes a nil
    // argument as nil.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"a\t1\tnil", "x", "nil", "text 42"}));
    EXPECT_FALSE(runner->IsScriptRunning());
    EXPECT_TRUE(AlertTexts().empty());
}

// io.write goes to the same output as print, in the order the script wrote them: a line
// io.write leaves open takes the next printed row; print leaves booleans and tables empty.
TEST_F(LuaScriptRunnerTest, PrintedRowsAndWrittenLinesReachTheOutputInTheOrderWritten)
{
    const IDFile file = Write("order.lua",
                              "print('one')\nio.write('two\\n', 3, '\\n')\nio.write('open ')\n"
                              "print('row', true, {})\nio.stdout:write('four\\n', 'five')\n");
    InterfacePtr<IScriptRunner> runner = RunnerFor(file);
    ASSERT_TRUE(runner);
    RunScriptParams params;
    ASSERT_EQ(runner->RunFile(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    // The unfinished "open " takes the row printed next, and the two tabs after "row" separate the
    // empty places of true and the table. "five" has no line end and still comes out as a line
    // when the run is over.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"one", "two", "3", "open row\t\t", "four", "five"}));

    // Each run has the output to itself; a failing one keeps what it wrote before the error.
    ScriptOutput::Clear();
    // The "a" is still an open line when the error ends the run. It has to be closed there, or the
    // next run's output would read "ab" in one line.
    EXPECT_EQ(runner->RunScript(PMString("io.write('a')\nerror('stop')"), params), kScriptErrorCode);
    // The error code is global to the host and outlives the run that set it, so it is reset before
    // the next run is judged.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(runner->RunScript(PMString("io.write('b\\n')"), params), kSuccess);
    EXPECT_EQ(Printed(), (std::vector<std::string>{"a", "b"}));
}

// Every run closes its own state only after nothing refers to it: many runs of scripts of
// several sizes, each printing what it made, under the sanitizers too.
TEST_F(LuaScriptRunnerTest, ManyRunsInARowEachPrintWhatTheyMade)
{
    // The file does not exist; its name is enough to find the runner, and the scripts below are
    // passed as text.
    InterfacePtr<IScriptRunner> runner = RunnerFor(IDFile(fSandbox / "a.lua"));
    ASSERT_TRUE(runner);
    std::vector<std::string> expected;
    for (int run = 0; run < 60; ++run) {
        // Lengths stay within 1 to 2000 and jump up and down: run 0 gives 1, run 20 gives 1941 and
        // run 21 gives 38.
        const int length = 1 + (run * 97) % 2000;
        RunScriptParams params;
        // The run number is also the size of the table, so run 0 makes an empty one and prints 0.
        // Both numbers reach the expected row as "run, tab, length".
        const std::string script = "local t = {} for i = 1, " + std::to_string(run) +
                                   " do t[i] = i end\nprint(#t, #string.rep('a', " + std::to_string(length) + "))";
        ASSERT_EQ(runner->RunScript(PMString(script.c_str(), PMString::kDontTranslateDuringCall), params), kSuccess)
            << run;
        expected.push_back(std::to_string(run) + "\t" + std::to_string(length));
    }
    EXPECT_EQ(Printed(), expected);
}

TEST_F(LuaScriptRunnerTest, AFailureShowsOneAlertEvenWithAlertsOffAndNamesItsLine)
{
    const IDFile file = Write("fails.lua", "print('before')\nerror('boom')\n");
    InterfacePtr<IScriptRunner> runner = RunnerFor(file);
    ASSERT_TRUE(runner);
    // Alerts are switched off first, so the alert counted below shows that the runner got past the
    // setting, and the check after the run shows that it did not leave alerts switched on.
    CAlert::SetShowAlerts(kFalse);
    RunScriptParams params;
    EXPECT_EQ(runner->RunFile(file, params), kScriptErrorCode);
    EXPECT_FALSE(CAlert::GetShowAlerts()) << "the host's setting is put back";
    CAlert::SetShowAlerts(kTrue);
    EXPECT_FALSE(runner->IsScriptRunning());
    EXPECT_EQ(params.GetErrorLine(), 2);
    // The parameters name the file and the line, while the alert below begins with the line number
    // alone: the same failure is worded in two ways.
    EXPECT_EQ(params.GetErrorMessage().GetUTF8String(), "fails.lua, line 2: boom");
    EXPECT_EQ(Printed(), (std::vector<std::string>{"before"})) << "what ran before the error is printed";
    const std::vector<std::string> alerts = AlertTexts();
    ASSERT_EQ(alerts.size(), 1u);
    // Compares the part before the first blank line. Without a blank line find gives npos, and
    // substr then takes the whole text.
    EXPECT_EQ(alerts[0].substr(0, alerts[0].find("\n\n")), "2: boom");
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    RunScriptParams unreadable;
    const IDFile missing(fSandbox / "missing.lua");
    // The extension is right and the file is absent, so the run gets as far as reading and fails
    // there with a second alert.
    EXPECT_EQ(runner->RunFile(missing, unreadable), kScriptErrorCode);
    EXPECT_EQ(AlertTexts().back(), "The script file could not be read: " + missing.GetPathString());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    RunScriptParams other;
    // The runner is called directly, past the host's lookup by extension, and has to refuse the
    // file itself. The alert count stays at 2: the one for boom and the one for the missing file.
    EXPECT_EQ(runner->RunFile(Write("notes.txt", "print('no')"), other), kFailure);
    EXPECT_EQ(AlertTexts().size(), 2u) << "a file of another kind fails without a message";
}

TEST_F(LuaScriptRunnerTest, ARunawayScriptEndsWhenTheUserCancelsItsProgressBar)
{
    // The cancel has to be queued before the run, because RunFile does not return while the script
    // loops and the test could not act in between.
    HeadlessUser::Get().QueueProgressCancel(40);
    const IDFile file = Write("loop.lua", "print('start')\nwhile true do end\n");
    InterfacePtr<IScriptRunner> runner = RunnerFor(file);
    ASSERT_TRUE(runner);
    RunScriptParams params;
    EXPECT_EQ(runner->RunFile(file, params), kScriptErrorCode);
    // The message of a cancelled script names the file but no line, unlike that of a script error.
    EXPECT_EQ(params.GetErrorMessage().GetUTF8String(), "loop.lua: script cancelled");
    EXPECT_EQ(Printed(), (std::vector<std::string>{"start"}));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    // The host goes on: the next run works.
    RunScriptParams next;
    EXPECT_EQ(runner->RunScript(PMString("print('alive')"), next), kSuccess);
    EXPECT_EQ(Printed().back(), "alive");
}

}  // namespace
