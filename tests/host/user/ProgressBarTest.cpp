/*
 * Checks how progress bars behave when a script decides where the user cancels, and what they
 * leave in the record and on the screen. A test queues a cancel position, opens bars and moves
 * them; a bar with a visible cancel button takes the cancel and reports it through WasCancelled().
 * Bars are open for as long as their objects live, so the inner scopes decide nesting and when a
 * close is recorded. A cancel does not stop a bar by itself: the code moving it has to ask.
 */
#include "UserTestFixture.h"

#include "user/RangeProgressBar.h"
#include "user/SubTaskFoldupProgressBar.h"
#include "user/SuppressProgressBarDisplay.h"
#include "user/TaskProgressBar.h"
#include "user/UserScreen.h"

#include <sstream>

namespace {

using ProgressBarTest = UserTest;

// Moves through the range as long work does, stopping when the user cancels.
int32 RunUntilCancelled(BaseProgressBar& bar)
{
    // Both ends of the range are visited. Setting the minimum changes nothing on a bar just
    // opened, so a run over 0..10 records its first step at position 1.
    for (int32 position = bar.GetMinimum(); position <= bar.GetMaximum(); ++position) {
        bar.SetPosition(position);
        // Asked after the move, so a cancel scripted at 3 is reported as 3.
        if (bar.WasCancelled()) return position;
    }
    // The ranges used here start at 0, so -1 cannot be mistaken for a position.
    return -1;
}

TEST_F(ProgressBarTest, NextBarIsCancelledAtThePositionScripted)
{
    User().QueueProgressCancel(3);
    {
        RangeProgressBar bar("Loading", 0, 10, kFalse, kTrue);
        EXPECT_EQ(RunUntilCancelled(bar), 3);
        // The cancel stays in force when asked about again, and it is recorded once.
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
    // The first two bars pass position 1 without being cancelled, one having no button and the
    // other being hidden, and they must leave the cancel in the queue for the third.
    User().QueueProgressCancel(1);
    {
        RangeProgressBar noButton("No button", 0, 3);
        EXPECT_EQ(RunUntilCancelled(noButton), -1);
    }
    {
        // Bars opened while this object lives are hidden; its scope ends before the next case.
        SuppressProgressBarDisplay suppress;
        RangeProgressBar hidden("Hidden", 0, 3, kFalse, kTrue);
        EXPECT_EQ(hidden.IsHidden(), kTrue);
        EXPECT_EQ(RunUntilCancelled(hidden), -1);
    }
    {
        // Constructed with kFalse it suppresses nothing, so this bar shows its button and takes
        // the cancel.
        SuppressProgressBarDisplay shown(kFalse);
        RangeProgressBar visible("Visible", 0, 3, kFalse, kTrue);
        EXPECT_EQ(RunUntilCancelled(visible), 1);
    }
    EXPECT_EQ(User().CountPendingAnswers(), 0u);
}

TEST_F(ProgressBarTest, TitledCancelWaitsForItsBarEvenWhenNested)
{
    InstallTranslator({{u"0x53500kTBPopulatingTableKey", u"Populating table"}});
    // A titled cancel is matched with the title after translation: the inner bar is created with
    // the key and is still found. The outer bar is open first and also cancellable, but does not
    // take it.
    User().QueueProgressCancel("Populating table", 2);
    // Position 0 would cancel a bar at once, so the outer bar running to its end shows that a
    // cancel for another title is left alone. It is the one answer still pending.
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
    // The position of a task bar is the number of tasks begun, so this cancel strikes when the
    // second task starts, not when it ends.
    User().QueueProgressCancel(2);
    {
        TaskProgressBar bar("Export", 3, kTrue, kTrue);
        bar.DoTask("first");
        EXPECT_EQ(bar.WasCancelled(), kFalse);
        bar.DoTask("second");
        EXPECT_EQ(bar.WasCancelled(), kTrue);
        // Moves on to 3 of 3 and keeps the text, which is why "second" is recorded again.
        bar.NextTask();
        // The bar is already at its maximum, so the position is held at 3 and the line is recorded
        // for its new text.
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
        // No cancel button is asked for here; the bar is cancellable because its parent is.
        SubTaskFoldupProgressBar copying("Copying", 0, 20);
        EXPECT_EQ(copying.IsCancellable(), kTrue);
        EXPECT_EQ(RunUntilCancelled(copying), 13);
    }
    // The sub-task bar has closed by now, and the parent still reports the cancel made in it.
    EXPECT_EQ(import.WasCancelled(), kTrue);

    User().Reset();
    // Now the other direction: the cancel belongs to the parent, and the sub-task bar reports it
    // as soon as the parent begins its first task.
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
        // 5 is held at 10, where the bar already stands, so nothing is recorded. 25 is held at 20
        // and recorded, and setting 20 after that is no change, which leaves one position line for
        // three calls.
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
    // The old bar moves past the scripted position 1 without taking the cancel. Numbering starts
    // again at 1 after a reset, so events from the old bar would be confused with those of the new
    // one.
    old.SetPosition(4);
    EXPECT_EQ(old.WasCancelled(), kFalse);
    EXPECT_EQ(fresh.GetNumber(), 1);
    // Read while both bars are still open, so there is no close line.
    EXPECT_EQ(User().Dump(), "progress #1 open range 0..5 cancellable \"Fresh\"\n");
}

// A long load keeps the record small: past its first steps a bar's steps replace its last one,
// so the record ends where the bar did, and a cancel is still recorded where it happened.
TEST_F(ProgressBarTest, ALongBarsStepsDoNotGrowTheRecord)
{
    User().QueueProgressCancel(90000);
    {
        RangeProgressBar bar("Loading", 0, 100000, kFalse, kTrue);
        for (int32 position = 1; position <= 100000 && !bar.WasCancelled(); ++position) {
            // Text and position both change in each round, about 180000 changes up to the cancel,
            // of which fewer than 100 events may remain.
            bar.SetTaskText(PMString(("record " + std::to_string(position)).c_str()));
            bar.SetPosition(position);
        }
    }
    // A copy, so its size can still be compared after another bar has been opened.
    const std::vector<UserEvent> steps = User().GetRecord(UserEventKind::kProgress);
    EXPECT_LT(steps.size(), 100u);
    ASSERT_GE(steps.size(), 3u);
    // Counted from the end: the last event is the close, before it comes the cancel, and before
    // that the position at which it happened.
    EXPECT_EQ(steps[steps.size() - 3].ToString(), "progress #1 position 90000");
    EXPECT_EQ(steps[steps.size() - 2].ToString(), "progress #1 cancelled 90000");
    User().SetRecordsProgress(false);
    { RangeProgressBar unrecorded("Saving", 0, 3); unrecorded.SetPosition(2); }
    EXPECT_EQ(User().GetRecord(UserEventKind::kProgress).size(), steps.size());
}

// On a terminal the open bar is one line drawn over as it moves, its parent's again once it
// closed, and nothing once the last closed; a hidden bar and a screen without a terminal show
// nothing.
TEST_F(ProgressBarTest, TheScreenShowsTheOpenBarOnOneLine)
{
    std::ostringstream terminal, pipe;
    // The third argument says whether the stream is a terminal. With a duration of 0 the changes
    // below are drawn at once, which the expected text relies on.
    UserScreen onTerminal(terminal, true, true, std::chrono::milliseconds(0)), inPipe(pipe, true, false);
    for (UserScreen* screen : {&onTerminal, &inPipe}) {
        User().SetScreen(screen);
        {
            TaskProgressBar update("Updating", 2);
            // A task counts when it begins, so the first of two already shows 50%.
            update.DoTask("page 1");
            {
                RangeProgressBar load("Loading", 0, 4);
                load.SetPosition(1);
                // The same position again draws nothing: "Loading 25%" is expected once.
                load.SetPosition(1);
                // Declared after the Loading bar, so that one stays visible and just the bar
                // opened next is hidden.
                SuppressProgressBarDisplay quiet;
                RangeProgressBar hidden("Hidden", 0, 4);
                hidden.SetPosition(3);
            }
            update.NextTask();
        }
        User().SetScreen(nullptr);
    }
    // A carriage return and the clear-line code precede each drawing. When Loading closes its line
    // is cleared and the parent's is drawn again, still at 50%; NextTask then makes it 100%, and
    // the last clear leaves the line empty.
    EXPECT_EQ(terminal.str(),
              "\r\x1b[KUpdating 0%\r\x1b[KUpdating: page 1 50%\r\x1b[KLoading 0%\r\x1b[KLoading 25%\r\x1b[K"
              "\r\x1b[KUpdating: page 1 50%\r\x1b[KUpdating: page 1 100%\r\x1b[K");
    EXPECT_EQ(pipe.str(), "");
}

}  // namespace
