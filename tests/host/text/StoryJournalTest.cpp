// A story edited by many commands inside one sequence: each command, aborted sequence and
// mark goes back to exactly its own start, the outermost sequence undoes and redoes as one
// step. Inside the sequence, the text and attribute runs go back by taking back their
// logged edits, so these tests compare whole dumps of the story at every turn.

#include "TextTestFixture.h"

#include "commands/CommandResultChecks.h"
#include "commands/IAbortableCmdSeq.h"
#include "testing/TestAttributes.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

PMString JournalStr(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Stands for a command that fails after changing the story: a command that leaves a
// story holding "~" fails, and so has its changes reverted.
ErrorCode RefuseTilde(const std::vector<UIDRef>& changed)
{
    for (const UIDRef& ref : changed) {
        InterfacePtr<ITextModel> story(ref, IID_ITEXTMODEL);
        if (story && story->GetText(0, story->TotalLength()).Units().find(u'~') != std::u16string::npos)
            return kFailure;
    }
    return kSuccess;
}

}  // namespace

class StoryJournalTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        CommandResultChecks::Add(&RefuseTilde);
        MakeStory("Hello world\rSecond paragraph");
        fStoryRef = fStory->GetUIDRef();
        fStart = Dump();
    }

    IDataBase* Doc() const { return fDocument.GetDataBase(); }
    // The story as the dumper writes it, and the span of its primary thread.
    std::string Dump() const
    {
        InterfacePtr<ITextModel> story(fStoryRef, IID_ITEXTMODEL);
        if (!story) return "no story";
        return DocumentDumper::DumpStory(fStoryRef) + "primary thread " +
               std::to_string(story->GetPrimaryStoryThreadSpan()) + "\n";
    }

    ErrorCode ApplyToParagraphs(int32 start, int32 length, InterfacePtr<IPMUnknown> attribute)
    {
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(attribute);
        return Run(Commands()->ApplyCmd(start, length, list, kParaAttrStrandBoss));
    }
    // Several replacements at once, their new text made bold: one command, many edits of
    // the text and of both strands.
    ErrorCode ReplaceAll(std::initializer_list<ITextModel::SingleReplacementInfo> entries)
    {
        auto list = boost::make_shared<ITextModelCmds::ReplacementList>();
        for (const auto& entry : entries) list->push_back(entry);
        AttributeBossList bold;
        bold.ApplyAttribute(TestAttributes::FontStyle(JournalStr("Bold")));
        return Run(Commands()->ReplaceCmd(list, &bold, kFalse));
    }
    // [start, start + length) replaced by `text`, which keeps the attributes of the text it
    // replaces and then takes `attribute`.
    ErrorCode Replace(int32 start, int32 length, const char* text, InterfacePtr<IPMUnknown> attribute)
    {
        AttributeBossList overrides;
        overrides.ApplyAttribute(attribute);
        return Run(Commands()->ReplaceCmd(start, length, boost::make_shared<WideString>(text), &overrides, kTrue));
    }
    // Edits over the whole story, different for each `round`: text in, text out, runs split
    // and merged with their neighbours in both strands.
    void EditRound(int32 round)
    {
        ASSERT_EQ(Insert(round % 5, "ab"), kSuccess);
        ASSERT_EQ(Apply(round % 7, 3, {TestAttributes::PointSize(8 + round % 4)}), kSuccess);
        // Merges with the run just made.
        ASSERT_EQ(Apply(round % 7 + 3, 2, {TestAttributes::PointSize(8 + round % 4)}), kSuccess);
        ASSERT_EQ(ApplyToParagraphs(0, 0, TestAttributes::PointSize(20 + round % 2)), kSuccess);
        ASSERT_EQ(Delete(1 + round % 3, 1), kSuccess);
    }

    // Ends the outermost `sequence`: its step undoes to the story the test began with and
    // redoes to the story as it stands now.
    void EndExpectingOneStep(ICommandSequence* sequence)
    {
        const std::string done = Dump();
        ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
        ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), fStart);
        ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), done);
    }

    UIDRef fStoryRef;
    std::string fStart;
};

TEST_F(StoryJournalTest, AFailedCommandRevertsOnlyItsOwnEditsAfterEarlierOnesOfTheSameStory)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EditRound(0);
    EditRound(1);
    const std::string before = Dump();

    EXPECT_EQ(ReplaceAll({{0, 2, WideString("Xy")}, {6, 0, WideString("in~")}, {12, 3, WideString("")}}), kFailure);
    EXPECT_EQ(Dump(), before);
    // Runs changed on either side of the replaced one, merged with it, come back too.
    ASSERT_EQ(Apply(0, 4, {TestAttributes::PointSize(9)}), kSuccess);
    const std::string merged = Dump();
    EXPECT_EQ(Replace(4, 1, "~", TestAttributes::PointSize(9)), kFailure);
    EXPECT_EQ(Dump(), merged);
    // A failure inside a command inside a command: only the innermost goes.
    ICommandSequence* inner = CmdUtils::BeginCommandSequence();
    EditRound(2);
    const std::string innerBefore = Dump();
    EXPECT_EQ(Insert(3, "~"), kFailure);
    EXPECT_EQ(Dump(), innerBefore);
    CmdUtils::EndCommandSequence(inner);

    ASSERT_EQ(ReplaceAll({{0, 1, WideString("Z")}, {8, 2, WideString("new")}}), kSuccess);
    const std::string done = Dump();
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_NE(done, fStart);

    ASSERT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(Dump(), fStart);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_EQ(Dump(), done);
}

// One command changes the text and both strands at two places far apart, with runs of their
// own between them that it leaves alone: its step takes back and makes anew both places, and
// the runs between stay as they were.
TEST_F(StoryJournalTest, ACommandChangingTwoSeparateRangesUndoesAndRedoesBothAsTheyWere)
{
    ASSERT_EQ(Apply(3, 2, {TestAttributes::PointSize(9)}), kSuccess);
    ASSERT_EQ(Apply(7, 3, {TestAttributes::PointSize(11)}), kSuccess);
    ASSERT_EQ(ApplyToParagraphs(14, 0, TestAttributes::PointSize(20)), kSuccess);
    const std::string before = Dump();
    ASSERT_EQ(ReplaceAll({{1, 1, WideString("E")}, {18, 4, WideString("PARA")}}), kSuccess);
    const std::string after = Dump();
    ASSERT_NE(after, before);

    for (int32 turn = 0; turn < 2; ++turn) {
        ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), before);
        ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), after);
    }
}

TEST_F(StoryJournalTest, AnAbortedSequenceRevertsExactlyItsOwnEditsAndTheOuterWorkGoesOn)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EditRound(0);
    const std::string before = Dump();

    IAbortableCmdSeq* aborted = CmdUtils::BeginAbortableCmdSeq();
    for (int32 round = 1; round < 6; ++round) EditRound(round);
    ASSERT_NE(Dump(), before);
    ASSERT_EQ(CmdUtils::AbortCommandSequence(aborted), kSuccess);
    EXPECT_EQ(Dump(), before);

    EditRound(6);
    EndExpectingOneStep(sequence);
}

TEST_F(StoryJournalTest, AStoryDeletedAfterEditsInAnAbortedSequenceComesBackAsItWasWhenTheSequenceBegan)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EditRound(0);
    const std::string before = Dump();

    IAbortableCmdSeq* aborted = CmdUtils::BeginAbortableCmdSeq();
    EditRound(1);
    EditRound(2);
    fStory.reset();
    Doc()->DeleteUID(fStoryRef.GetUID());
    ASSERT_EQ(CmdUtils::AbortCommandSequence(aborted), kSuccess);
    ASSERT_TRUE(fStoryRef.ExistsInDB());
    EXPECT_EQ(Dump(), before);

    fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
    EditRound(3);
    EndExpectingOneStep(sequence);
}

TEST_F(StoryJournalTest, ALongSequenceUndoesAndRedoesAsOneStepInPlace)
{
    const ITextModel* held = fStory.get();
    const int32 steps = CmdUtils::GetUndoStepCount(Doc());
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (int32 round = 0; round < 100; ++round) EditRound(round);
    const std::string done = Dump();
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), steps + 1);

    for (int32 turn = 0; turn < 2; ++turn) {
        ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), fStart);
        ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
        EXPECT_EQ(Dump(), done);
    }
    EXPECT_EQ(InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL).get(), held);
}

TEST_F(StoryJournalTest, RollingBackToAMarkRestoresTheStoryAtTheMarkAndKeepsTheSequenceOpen)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // Set before the sequence first changes the story, and after.
    const CmdUtils::SequenceMark untouched = CmdUtils::SetSequenceMark(sequence);
    EditRound(0);
    const std::string atMark = Dump();
    const CmdUtils::SequenceMark edited = CmdUtils::SetSequenceMark(sequence);

    for (int32 round = 1; round < 4; ++round) EditRound(round);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, edited), kSuccess);
    EXPECT_EQ(Dump(), atMark);
    EditRound(4);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, edited), kSuccess);
    EXPECT_EQ(Dump(), atMark);
    // One change alone, whose run merges with the one before it (the first round left
    // [0, 4) at 8 pt).
    ASSERT_EQ(Apply(4, 2, {TestAttributes::PointSize(8)}), kSuccess);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, edited), kSuccess);
    EXPECT_EQ(Dump(), atMark);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, untouched), kSuccess);
    EXPECT_EQ(Dump(), fStart);

    EditRound(5);
    EndExpectingOneStep(sequence);
}

// A story deleted after a second mark comes back when the sequence rolls back to that mark;
// edited again, it rolls back to the first mark, and the whole sequence is taken back by an
// abort, or ends as one step, as if the rolled-back work had never been.
TEST_F(StoryJournalTest, AStoryBroughtBackByRollingBackToOneMarkRollsBackToAnEarlierOneAndTheSequenceHolds)
{
    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "aborted" : "ended");
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        const CmdUtils::SequenceMark first = CmdUtils::SetSequenceMark(sequence);
        EditRound(0);
        const std::string atSecond = Dump();
        const CmdUtils::SequenceMark second = CmdUtils::SetSequenceMark(sequence);
        EditRound(1);
        fStory.reset();
        Doc()->DeleteUID(fStoryRef.GetUID());
        ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, second), kSuccess);
        ASSERT_EQ(Dump(), atSecond);

        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        EditRound(2);
        ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, first), kSuccess);
        EXPECT_EQ(Dump(), fStart);
        EditRound(3);
        if (abort) {
            ASSERT_EQ(CmdUtils::AbortCommandSequence(sequence), kSuccess);
            EXPECT_EQ(Dump(), fStart);
        } else {
            EndExpectingOneStep(sequence);
        }
    }
}

// The same inside a sequence nested after a mark of the outer one: the story, edited since
// the outer mark, is deleted and brought back by the inner sequence's rollback and edited
// again; the outer sequence then rolls back to its mark.
TEST_F(StoryJournalTest, AStoryBroughtBackInsideANestedSequenceRollsBackWithTheOuterSequence)
{
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    const CmdUtils::SequenceMark outer = CmdUtils::SetSequenceMark(sequence);
    EditRound(0);
    IAbortableCmdSeq* nested = CmdUtils::BeginAbortableCmdSeq();
    const CmdUtils::SequenceMark inner = CmdUtils::SetSequenceMark(nested);
    const std::string atInner = Dump();
    fStory.reset();
    Doc()->DeleteUID(fStoryRef.GetUID());
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(nested, inner), kSuccess);
    ASSERT_EQ(Dump(), atInner);
    fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
    EditRound(1);
    ASSERT_EQ(CmdUtils::EndCommandSequence(nested), kSuccess);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, outer), kSuccess);
    EXPECT_EQ(Dump(), fStart);
    EditRound(2);
    EndExpectingOneStep(sequence);
}

TEST_F(StoryJournalTest, OwnedThreadsAddedAndRemovedInAnAbortedSequenceComeBackAsTheyWere)
{
    const UID owner = fStoryRef.GetUID();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(fStory->AddOwnedThread(owner, 1));
    EditRound(0);
    const std::string before = Dump();

    IAbortableCmdSeq* aborted = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_TRUE(fStory->AddOwnedThread(owner, 2));
    ASSERT_TRUE(fStory->RemoveOwnedThread(owner, 1));
    EditRound(1);
    ASSERT_EQ(CmdUtils::AbortCommandSequence(aborted), kSuccess);
    EXPECT_EQ(Dump(), before);
    int32 start = 0;
    EXPECT_EQ(fStory->GetOwnedThreadSpan(owner, 1, &start), 1);
    EXPECT_EQ(start, fStory->GetPrimaryStoryThreadSpan());
    EXPECT_EQ(fStory->GetOwnedThreadSpan(owner, 2, &start), 0);
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
}

// Steps go back and forth by the story's edits: each undo and redo leaves what the next one
// takes back, through steps that add and remove threads and one that deletes the story.
TEST_F(StoryJournalTest, StepsUndoAndRedoInTurnAgainAndAgain)
{
    const UID owner = fStoryRef.GetUID();
    std::vector<std::string> states{fStart};
    for (int32 step = 0; step < 3; ++step) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (int32 round = 0; round < 4; ++round) EditRound(step * 4 + round);
        if (step == 1) { ASSERT_TRUE(fStory->AddOwnedThread(owner, 1)); }
        if (step == 2) { ASSERT_TRUE(fStory->RemoveOwnedThread(owner, 1)); }
        ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
        states.push_back(Dump());
    }
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EditRound(12);
    fStory.reset();
    Doc()->DeleteUID(fStoryRef.GetUID());
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    states.push_back(Dump());
    ASSERT_EQ(states.back(), "no story");

    for (int32 turn = 0; turn < 2; ++turn) {
        for (size_t step = states.size() - 1; step-- > 0;) {
            ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
            EXPECT_EQ(Dump(), states[step]) << "undone to step " << step << ", turn " << turn;
        }
        for (size_t step = 1; step < states.size(); ++step) {
            ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
            EXPECT_EQ(Dump(), states[step]) << "redone to step " << step << ", turn " << turn;
        }
    }
}

// Threads found by owner and key after many before them went, a few at a time with look-ups
// between, stand where the story's threads put them, however far each has moved.
TEST_F(StoryJournalTest, OwnedThreadsAreFoundWhereTheyStandAfterManyBeforeThemWent)
{
    const UID owner = fStoryRef.GetUID();
    constexpr int32 kThreads = 300;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (int32 key = 1; key <= kThreads; ++key) ASSERT_TRUE(fStory->AddOwnedThread(owner, key));
    std::vector<int32> kept;
    for (int32 key = 1; key <= kThreads; ++key) kept.push_back(key);
    const auto checkAll = [&](const char* when) {
        const int32 primary = fStory->GetPrimaryStoryThreadSpan();
        for (size_t i = 0; i < kept.size(); ++i) {
            int32 start = -1;
            ASSERT_EQ(fStory->GetOwnedThreadSpan(owner, kept[i], &start), 1) << when << " key " << kept[i];
            ASSERT_EQ(start, primary + static_cast<int32>(i)) << when << " key " << kept[i];
        }
    };
    checkAll("before");
    // Every third thread from the front, with a look-up after each of the later ones.
    for (int32 key = 1; key <= kThreads; key += 3) {
        ASSERT_TRUE(fStory->RemoveOwnedThread(owner, key));
        kept.erase(std::find(kept.begin(), kept.end(), key));
        int32 start = -1;
        EXPECT_EQ(fStory->GetOwnedThreadSpan(owner, kept.back(), &start), 1);
        EXPECT_EQ(fStory->GetOwnedThreadSpan(owner, key, &start), 0) << key;
    }
    checkAll("after the front went");
    for (int32 key = 2; key <= kThreads; key += 6) {
        ASSERT_TRUE(fStory->RemoveOwnedThread(owner, key));
        kept.erase(std::find(kept.begin(), kept.end(), key));
    }
    checkAll("after more went");
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
}

// Two owners' threads, one owner's keys all far apart by the same large step (so they crowd
// one place of any look-up table), go one by one in a shuffled order, with look-ups between:
// every thread left is found where it stands, and no thread gone is found.
TEST_F(StoryJournalTest, OwnedThreadsOfKeysFarApartAndCloseTogetherAreFoundAsTheyGoInAnyOrder)
{
    const UID crowded = fStoryRef.GetUID();
    const UID close(crowded.Get() + 1);
    std::vector<std::pair<UID, int32>> kept;
    for (int32 i = 1; i <= 150; ++i) kept.emplace_back(crowded, i * 65536);
    for (int32 i = 1; i <= 150; ++i) kept.emplace_back(close, i);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (const auto& [owner, key] : kept) ASSERT_TRUE(fStory->AddOwnedThread(owner, key));
    const auto checkAll = [&](size_t step) {
        const int32 primary = fStory->GetPrimaryStoryThreadSpan();
        for (size_t i = 0; i < kept.size(); ++i) {
            int32 start = -1;
            ASSERT_EQ(fStory->GetOwnedThreadSpan(kept[i].first, kept[i].second, &start), 1) << "step " << step;
            ASSERT_EQ(start, primary + static_cast<int32>(i)) << "step " << step;
        }
    };
    std::vector<std::pair<UID, int32>> going = kept;
    std::shuffle(going.begin(), going.end(), std::mt19937(7));
    going.resize(250);
    for (size_t step = 0; step < going.size(); ++step) {
        if (step % 25 == 0) checkAll(step);
        const auto [owner, key] = going[step];
        ASSERT_TRUE(fStory->RemoveOwnedThread(owner, key)) << "step " << step;
        kept.erase(std::find(kept.begin(), kept.end(), going[step]));
        int32 start = -1;
        EXPECT_EQ(fStory->GetOwnedThreadSpan(owner, key, &start), 0) << "step " << step;
    }
    checkAll(going.size());
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
}
