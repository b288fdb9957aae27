#include "UserTestFixture.h"

#include "user/RangeProgressBar.h"
#include "user/SubTaskFoldupProgressBar.h"
#include "user/SuppressProgressBarDisplay.h"
#include "user/TaskProgressBar.h"

namespace {

using ProgressBarTest = UserTest;

// Moves through the range as long work does, stopping when the user cancels.
int32 RunUntilCancelled(BaseProgressBar& bar)
{
    for (int32 position = bar.GetMinimum(); position <= bar.GetMaximum(); ++position) {
        bar.SetPosition(position);
        if (bar.WasCancelled()) return position;
    }
    return -1;
}

TEST_F(ProgressBarTest, NextBarIsCancelledAtThePositionScripted)
{
    User().QueueProgressCancel(3);
    {
        RangeProgressBar bar("Loading", 0, 10, kFalse, kTrue);
        EXPECT_EQ(RunUntilCancelled(bar), 3);
        EXPECT_EQ(bar.WasCancelled(kTrue), kTrue);
    }
    EXPECT_EQ(User().Dump(),
              "progress #1 open range 0..10 cancellable \"Loading\"\n"
              "progress #1 position 1\n"
              "progress #1 position 2\n"
              "progress #1 position 3\n"
              "progress #1 cancelled 3\n"
              "progress #1 close\n");
}

TEST_F(ProgressBarTest, OnlyAVisibleCancelButtonTakesTheScriptedCancel)
{
    User().QueueProgressCancel(1);
    {
        RangeProgressBar noButton("No button", 0, 3);
        EXPECT_EQ(RunUntilCancelled(noButton), -1);
    }
    {
        SuppressProgressBarDisplay suppress;
        RangeProgressBar hidden("Hidden", 0, 3, kFalse, kTrue);
        EXPECT_EQ(hidden.IsHidden(), kTrue);
        EXPECT_EQ(RunUntilCancelled(hidden), -1);
    }
    {
        SuppressProgressBarDisplay shown(kFalse);
        RangeProgressBar visible("Visible", 0, 3, kFalse, kTrue);
        EXPECT_EQ(RunUntilCancelled(visible), 1);
    }
    EXPECT_EQ(User().CountPendingAnswers(), 0u);
}

TEST_F(ProgressBarTest, TitledCancelWaitsForItsBarEvenWhenNested)
{
    InstallTranslator({{u"0x53500kTBPopulatingTableKey", u"Populating table"}});
    User().QueueProgressCancel("Populating table", 2);
    User().QueueProgressCancel("Elsewhere", 0);

    RangeProgressBar outer("Updating", 0, 3, kFalse, kTrue);
    {
        RangeProgressBar inner("0x53500kTBPopulatingTableKey", 0, 5, kFalse, kTrue);
        EXPECT_EQ(inner.GetTitle(), PMString("Populating table"));
        EXPECT_EQ(RunUntilCancelled(inner), 2);
    }
    EXPECT_EQ(RunUntilCancelled(outer), -1);
    EXPECT_EQ(User().CountPendingAnswers(), 1u);
    EXPECT_EQ(User().GetRecord()[1].ToString(), "progress #2 open range 0..5 cancellable in #1 \"Populating table\"");
}

TEST_F(ProgressBarTest, TaskBarCountsTasksBegun)
{
    User().QueueProgressCancel(2);
    {
        TaskProgressBar bar("Export", 3, kTrue, kTrue);
        bar.DoTask("first");
        EXPECT_EQ(bar.WasCancelled(), kFalse);
        bar.DoTask("second");
        EXPECT_EQ(bar.WasCancelled(), kTrue);
        bar.NextTask();
        bar.DoTask("past the end", 2);
        EXPECT_EQ(bar.GetPosition(), 3);
    }
    EXPECT_EQ(User().Dump(),
              "progress #1 open task 0..3 cancellable bar-only \"Export\"\n"
              "progress #1 task 1/3 \"first\"\n"
              "progress #1 task 2/3 \"second\"\n"
              "progress #1 cancelled 2\n"
              "progress #1 task 3/3 \"second\"\n"
              "progress #1 task 3/3 \"past the end\"\n"
              "progress #1 close\n");
}

TEST_F(ProgressBarTest, FoldedUpSubTaskSharesCancelWithItsParent)
{
    User().QueueProgressCancel("Copying", 13);
    TaskProgressBar import("Importing", 2, kFalse, kTrue);
    import.DoTask("Products");
    {
        SubTaskFoldupProgressBar copying("Copying", 0, 20);
        EXPECT_EQ(copying.IsCancellable(), kTrue);
        EXPECT_EQ(RunUntilCancelled(copying), 13);
    }
    EXPECT_EQ(import.WasCancelled(), kTrue);

    User().Reset();
    User().QueueProgressCancel("Importing", 1);
    TaskProgressBar second("Importing", 2, kFalse, kTrue);
    SubTaskFoldupProgressBar copyingAgain("Copying", 0, 20);
    EXPECT_EQ(copyingAgain.WasCancelled(), kFalse);
    second.DoTask("Prices");
    EXPECT_EQ(copyingAgain.WasCancelled(), kTrue);
}

TEST_F(ProgressBarTest, PositionsAreHeldInRangeAndOnlyChangesRecorded)
{
    InstallTranslator({{u"kStepKey", u"Step one"}});
    {
        RangeProgressBar bar("Range", 10, 20);
        bar.SetPosition(5);
        bar.SetPosition(25);
        bar.SetPosition(20);
        bar.SetTaskText("kStepKey");
        EXPECT_EQ(bar.GetPosition(), 20);
        EXPECT_EQ(bar.GetTaskText(), PMString("Step one"));
    }
    EXPECT_EQ(User().Dump(),
              "progress #1 open range 10..20 \"Range\"\n"
              "progress #1 position 20\n"
              "progress #1 text \"Step one\"\n"
              "progress #1 close\n");
}

TEST_F(ProgressBarTest, BarFromBeforeResetNoLongerRecords)
{
    RangeProgressBar old("Old", 0, 5, kFalse, kTrue);
    User().Reset();
    User().QueueProgressCancel(1);
    RangeProgressBar fresh("Fresh", 0, 5, kFalse, kTrue);
    old.SetPosition(4);
    EXPECT_EQ(old.WasCancelled(), kFalse);
    EXPECT_EQ(fresh.GetNumber(), 1);
    EXPECT_EQ(User().Dump(), "progress #1 open range 0..5 cancellable \"Fresh\"\n");
}

}  // namespace
