// Sequences: named steps, abortable and nested sequences, marks and rollback.

#include "CommandsTestSupport.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommandSequence.h"

namespace {

using CommandSequenceTest = CommandsTest;

TEST_F(CommandSequenceTest, OutermostSequenceIsOneNamedStep)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    // The returned pointer identifies the sequence in later calls and has to be handed back to end
    // it.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_NE(sequence, nullptr);
    // The name is kept exactly as given; the step later reports the same string.
    sequence->SetName("0x53500kTBRemoveFieldMarkersKey");
    ASSERT_EQ(Process(SetCounterCmd(a, 10)), kSuccess);
    ASSERT_EQ(Process(SetCounterCmd(b, 20)), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 0);  // nothing is a step until the sequence ends
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);

    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("0x53500kTBRemoveFieldMarkersKey"));
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(a), 1);
    EXPECT_EQ(CounterOf(b), 2);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 20);
}

TEST_F(CommandSequenceTest, UnnamedSequenceTakesTheNameOfItsFirstNamedCommand)
{
    const UIDRef item = NewItem(0);
    {
        // The sequence ends when the context leaves its scope, so the braces matter: only after
        // them is there a step whose name can be checked.
        CmdUtils::SequenceContext context;
        // An empty name does not count as a name, so the search goes on to "Paste"; "Duplicate"
        // comes too late.
        Process(SetCounterCmd(item, 1, ""));
        Process(SetCounterCmd(item, 2, "Paste"));
        Process(SetCounterCmd(item, 3, "Duplicate"));
    }
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Paste"));
    {
        CmdUtils::SequenceContext context(PMString("Update Rules"));
        Process(SetCounterCmd(item, 4));
    }
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Update Rules"));
    // Four commands in two scopes make two steps, one for each outermost sequence.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 2);
}

TEST_F(CommandSequenceTest, UnnamedSequenceTakesTheNameOfANamedSequenceEndedInsideIt)
{
    const UIDRef item = NewItem(0);
    {
        CmdUtils::SequenceContext outer;
        Process(SetCounterCmd(item, 1, "Paste"));
        {
            // The inner sequence ends before the outer one, and its name wins even over "Paste",
            // which was processed earlier.
            CmdUtils::SequenceContext inner(PMString("Mark Up"));
            Process(SetCounterCmd(item, 2, "Duplicate"));
        }
    }
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Mark Up")) << "the inner sequence names it, not a command";
    {
        CmdUtils::SequenceContext outer;
        IAbortableCmdSeq* aborted = CmdUtils::BeginAbortableCmdSeq();
        aborted->SetName("Gone");
        Process(SetCounterCmd(item, 3));
        // Has to come before the outer context closes, since the outer sequence is named from what
        // remains in it.
        CmdUtils::AbortCommandSequence(aborted);
        Process(SetCounterCmd(item, 4, "Paste"));
    }
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Paste")) << "an aborted sequence names nothing";
}

TEST_F(CommandSequenceTest, AbortedInnerSequenceRevertsOnlyItsOwnChanges)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    const std::vector<UID> before = Doc()->GetUIDs();
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    outer->SetName("Outer");
    ASSERT_EQ(Process(SetCounterCmd(a, 10)), kSuccess);

    // From here a goes from 10 to 11 and b from 2 to 21. The abort returns them to 10 and 2, the
    // values at this point, and not to the 1 from before the outer sequence.
    IAbortableCmdSeq* inner = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Process(SetCounterCmd(a, 11)), kSuccess);
    ASSERT_EQ(Process(SetCounterCmd(b, 21)), kSuccess);
    ASSERT_EQ(Process(CreateItemCmd(99)), kSuccess);
    ASSERT_EQ(CmdUtils::AbortCommandSequence(inner), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 2);
    EXPECT_EQ(Doc()->GetUIDs(), before);

    ASSERT_EQ(Process(SetCounterCmd(b, 22)), kSuccess);  // the outer run goes on
    ASSERT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 22);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);

    // The step spans the outer sequence alone: a goes from 10 to 1, and b from 22 straight to 2.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(a), 1);
    EXPECT_EQ(CounterOf(b), 2);
}

TEST_F(CommandSequenceTest, AbortingTheOutermostSequenceLeavesNoStep)
{
    const UIDRef item = NewItem(1);
    ASSERT_EQ(Process(SetCounterCmd(item, 2, "Earlier")), kSuccess);
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    sequence->SetName("Aborted");
    ASSERT_EQ(Process(SetCounterCmd(item, 3)), kSuccess);
    ICommandSequence* nested = CmdUtils::BeginCommandSequence();  // left open: aborted with it
    ASSERT_EQ(Process(SetCounterCmd(item, 4)), kSuccess);
    (void)nested;
    // Takes back the change to 4 made in the nested sequence as well as the change to 3, down to
    // the 2 that was there before. Both sequences are closed by this one call.
    ASSERT_EQ(CmdUtils::AbortCommandSequence(sequence), kSuccess);

    EXPECT_EQ(CounterOf(item), 2);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Earlier"));
    EXPECT_EQ(Process(SetCounterCmd(item, 5)), kSuccess);  // nothing is left open
    // The change to 5 forms a step of its own beside "Earlier", which it could not do inside an
    // open sequence.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 2);
}

TEST_F(CommandSequenceTest, ErrorInsideASequenceWithoutAbortKeepsWhatSucceeded)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(Process(SetCounterCmd(a, 10)), kSuccess);
    EXPECT_EQ(Process(SetCounterCmd(b, -7)), 7);
    // Ending succeeds although error 7 still stands. The failed command reverted itself, and a
    // sequence that is ended, not aborted, keeps the change to a.
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);

    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 2);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 7);  // left for the caller to handle
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
}

TEST_F(CommandSequenceTest, RollBackToAMarkRevertsWhatFollowedItAndKeepsTheSequenceOpen)
{
    const UIDRef item = NewItem(0);
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Process(SetCounterCmd(item, 1)), kSuccess);
    // The mark stands for the state with the counter at 1; the second one below stands for 2.
    const CmdUtils::SequenceMark first = CmdUtils::SetSequenceMark(sequence);
    ASSERT_NE(first, CmdUtils::kInvalidSequenceMark);
    ASSERT_EQ(Process(SetCounterCmd(item, 2)), kSuccess);
    const CmdUtils::SequenceMark second = CmdUtils::SetSequenceMark(sequence);
    ASSERT_EQ(Process(SetCounterCmd(item, 3)), kSuccess);

    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, second), kSuccess);
    EXPECT_EQ(CounterOf(item), 2);
    ASSERT_EQ(Process(SetCounterCmd(item, 4)), kSuccess);
    // The counter goes from 4 to 1. This passes the point of the second mark, which therefore
    // becomes invalid.
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, first), kSuccess);
    EXPECT_EQ(CounterOf(item), 1);
    EXPECT_EQ(CmdUtils::RollBackCommandSequence(sequence, second), kFailure);  // later marks are gone
    // Nothing has changed since the last rollback, so this one has nothing to revert and shows
    // only that the mark can be used again.
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, first), kSuccess);  // the mark itself stays
    ASSERT_EQ(Process(SetCounterCmd(item, 5)), kSuccess);

    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(CounterOf(item), 5);
    // The whole sequence is one step, including the change made before the first mark, so undo
    // leads to 0 and not to 1.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 0);
}

TEST_F(CommandSequenceTest, MarksBelongToTheInnermostOpenSequence)
{
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    ICommandSequence* inner = CmdUtils::BeginCommandSequence();
    // The outer sequence is open but not innermost, so it gets the invalid mark, while the inner
    // one gets a usable one.
    EXPECT_EQ(CmdUtils::SetSequenceMark(outer), CmdUtils::kInvalidSequenceMark);
    EXPECT_NE(CmdUtils::SetSequenceMark(inner), CmdUtils::kInvalidSequenceMark);
    EXPECT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);  // ends the inner one too
    EXPECT_EQ(CmdUtils::EndCommandSequence(inner), kFailure);  // no longer open
}

TEST_F(CommandSequenceTest, NullSequencesAreTolerated)
{
    // Ending or aborting null succeeds as a no-op, so cleanup code needs no check of its own. A
    // rollback of null fails instead, as there is no state to return to.
    EXPECT_EQ(CmdUtils::EndCommandSequence(nullptr), kSuccess);
    EXPECT_EQ(CmdUtils::AbortCommandSequence(nullptr), kSuccess);
    EXPECT_EQ(CmdUtils::SetSequenceMark(nullptr), CmdUtils::kInvalidSequenceMark);
    EXPECT_EQ(CmdUtils::RollBackCommandSequence(nullptr, 0), kFailure);
}

TEST_F(CommandSequenceTest, UndoIsRefusedWhileASequenceIsOpen)
{
    const UIDRef item = NewItem(0);
    ASSERT_EQ(Process(SetCounterCmd(item, 1)), kSuccess);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // The refusal leaves the counter untouched, and the same call succeeds once the sequence has
    // ended.
    EXPECT_EQ(CmdUtils::Undo(Doc()), kFailure);
    EXPECT_EQ(CounterOf(item), 1);
    CmdUtils::EndCommandSequence(sequence);
    // The sequence ended empty and added no step, so this undo reaches the change made before it.
    EXPECT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 0);
}

}  // namespace
