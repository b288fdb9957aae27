// A script's progress bar: shown on the host's task bar, advanced per update, and cancelled
// by the scripted user.

#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs progress bar scripts in a host whose user is simulated and checks both the values returned
// to Lua and the events that user recorded. A cancel has to be queued before the script starts,
// because the whole script runs inside one Run call. The record is read afterwards, when a bar the
// script never closed has its close event too.
class LuaProgressBarTest : public ModelHostTest {
protected:
    LuaProgressBarTest() : ModelHostTest("luaprogress") {}

    std::string Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String(script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        // An error is cut at its first blank line, leaving the message alone; without a blank
        // line, find returns npos and the whole text is kept.
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    // "action position/maximum" of every step of the bars shown.
    static std::vector<std::string> Steps()
    {
        std::vector<std::string> steps;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
            steps.push_back(event.fAction + " " + event.fDetail);
        return steps;
    }
};

// An update with no bar shown answers false, the same as "not cancelled", so a script may call it
// without checking for a bar.
TEST_F(LuaProgressBarTest, AStepBeforeAnyBarIsNoCancelAndShowsNothing)
{
    EXPECT_EQ(Run("local p = PROGRESSBAR.new() return tostring(p:update('x')) .. ' ' .. tostring(p)"),
              "false PROGRESSBAR");
    EXPECT_TRUE(Steps().empty());
}

TEST_F(LuaProgressBarTest, BadStepCountsAndTextsAreRefused)
{
    // With a colon, Lua does not count self, so the step count is argument #2; the dot call below
    // passes the bar explicitly and the count becomes #3.
    EXPECT_EQ(Run("PROGRESSBAR.new():show('T', 0)"), "error: 1: bad argument #2 to 'show' (number of of range)");
    EXPECT_EQ(Run("PROGRESSBAR.show(PROGRESSBAR.new(), 'T', -3)"),
              "error: 1: bad argument #3 to 'show' (number of of range)");
    EXPECT_EQ(Run("PROGRESSBAR.new():show('T', 1.5)"),
              "error: 1: bad argument #2 to 'show' (number has no integer representation)");
    EXPECT_EQ(Run("PROGRESSBAR.new():show({}, 2)"), "error: 1: bad argument #1 to 'show' (invalid string)");
    EXPECT_EQ(Run("PROGRESSBAR.new():update()"), "error: 1: bad argument #1 to 'update' (invalid string)");
    // rfind with start 0 can match only at the beginning, so this compares the start of the
    // message and leaves its end open.
    EXPECT_EQ(Run("PROGRESSBAR.update({}, 'x')")
                  .rfind("error: 1: bad argument #1 to 'update' (Tabrova PROGRESSBAR "
                         "expected",
                         0),
              0u);
    // The refusals come before anything is shown: even the calls with a valid title open no bar.
    EXPECT_TRUE(Steps().empty());
}

TEST_F(LuaProgressBarTest, AfterTheUserCancelsEveryStepSaysSoAndTheBarStands)
{
    // Cancels the bar titled "Work" at step 2. The first update returns false, the second reaches
    // 2/5 and returns true, and the third and fourth return true without recording a step, so the
    // bar closes at 2/5.
    HeadlessUser::Get().QueueProgressCancel(PMString("Work"), 2);
    EXPECT_EQ(Run("local p = PROGRESSBAR.new() p:show('Work', 5, true) local r = {} "
                  "for i = 1, 4 do r[#r + 1] = tostring(p:update('step ' .. i)) end return table.concat(r, ' ')"),
              "false true true true");
    const std::vector<std::string> expected = {"open task 0..5 cancellable bar-only", "task 1/5", "task 2/5",
                                               "cancelled 2/5", "close 2/5"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(LuaProgressBarTest, WithoutTheCancelOptionTheUserCannotCancel)
{
    // The cancel is queued for step 1, but the bar is shown without the third argument, so all
    // three updates return false. The third goes past the maximum: it is recorded as another "task
    // 2/2" and the position stays at 2.
    HeadlessUser::Get().QueueProgressCancel(1);
    EXPECT_EQ(Run("local p = PROGRESSBAR.new() p:show('Work', 2) "
                  "return tostring(p:update('a')) .. tostring(p:update('b')) .. tostring(p:update('past the end'))"),
              "falsefalsefalse");
    const std::vector<std::string> expected = {"open task 0..2 bar-only", "task 1/2", "task 2/2", "task 2/2",
                                               "close 2/2"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(LuaProgressBarTest, ShowingAgainReplacesTheBarAndCollectingRemovesIt)
{
    EXPECT_EQ(Run("local p = PROGRESSBAR.new() p:show('One', 3) p:update('a') p:show('Two', 4) p:update('b') "
                  "p = nil collectgarbage() return 'done'"),
              "done");
    const auto events = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
    std::vector<std::string> seen;
    // The number stays the same from a bar's open to its close, so it tells the two bars apart:
    // bar 1 is closed before bar 2 opens.
    for (const UserEvent& event : events) seen.push_back(event.fAction + " " + std::to_string(event.fNumber));
    const std::vector<std::string> expected = {"open 1", "task 1", "close 1", "open 2", "task 2", "close 2"};
    EXPECT_EQ(seen, expected);
}

}  // namespace
