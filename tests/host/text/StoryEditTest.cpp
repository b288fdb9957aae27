// Editing a story through its command factory: the final paragraph mark stays, ranges are
// checked, and every edit is an undo step of its own.

#include "TextTestFixture.h"

#include "layout/IFrameList.h"
#include "testing/TestAttributes.h"
#include "text/IStoryList.h"
#include "text/StoryUtils.h"

class StoryEditTest : public TextTest {};

TEST_F(StoryEditTest, NewStoryHoldsOnlyTheFinalParagraphMarkAndIsListed)
{
    // This story takes the first place in the list, so the one created next is expected at index 1
    // of 2.
    MakeStory("");
    const UIDRef story = StoryUtils::CreateStory(fDocument.GetDataBase());
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->TotalLength(), 1);
    EXPECT_EQ(model->GetChar(0), 0x000D);
    EXPECT_EQ(model->GetPrimaryStoryThreadSpan(), 1);
    // Starting from -1 shows that the call really writes the 0 expected below.
    int32 start = -1;
    EXPECT_EQ(model->GetStoryThreadSpan(0, &start), 1);
    EXPECT_EQ(start, 0);
    // Position 1 lies just past the only character, so no thread covers it and the span is 0.
    EXPECT_EQ(model->GetStoryThreadSpan(1, &start), 0);
    InterfacePtr<IFrameList> frames(model->QueryFrameList());
    EXPECT_EQ(frames->GetFrameCount(), 0);

    InterfacePtr<IStoryList> stories(fDocument.GetDataBase(), fDocument.GetUID(), IID_ISTORYLIST);
    // An assertion, because the lines below read the entry at index 1.
    ASSERT_EQ(stories->GetAllTextModelCount(), 2);
    EXPECT_EQ(stories->GetNthTextModelUID(1), story);
    EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(1), story);
    EXPECT_EQ(stories->GetStoryIndex(story.GetUID()), 1);
    EXPECT_EQ(DocumentDumper::DumpStory(story), "story uid " + std::to_string(story.GetUID().Get()) +
                                                    " length 1 frames none\n  text \"<000D>\"\n  run 0 1: none\n");
}

TEST_F(StoryEditTest, EditsAreCheckedAgainstTheStoryAndItsFinalMark)
{
    // "Hello world" takes positions 0 to 10 and its final mark position 11, 12 in all. Inserting
    // is allowed from 0 to 11, just before the mark. A delete must end at 11 or earlier: 5 + 6 =
    // 11 passes, while 6 + 6 = 12 would take the mark and fails. A refused edit leaves the text as
    // it was.
    struct Case {
        const char* name;
        bool insert;
        int32 at;
        int32 length;  // for deletes
        const char* text;  // for inserts
        ErrorCode result;
        const char* expected;
    };
    const Case cases[] = {
        {"insert at start", true, 0, 0, "X", kSuccess, "XHello world<000D>"},
        {"insert before final mark", true, 11, 0, "X", kSuccess, "Hello worldX<000D>"},
        {"insert after final mark", true, 12, 0, "X", kFailure, "Hello world<000D>"},
        {"insert before start", true, -1, 0, "X", kFailure, "Hello world<000D>"},
        {"insert nothing", true, 3, 0, "", kSuccess, "Hello world<000D>"},
        {"delete word", false, 0, 6, nullptr, kSuccess, "world<000D>"},
        {"delete up to final mark", false, 5, 6, nullptr, kSuccess, "Hello<000D>"},
        {"delete final mark", false, 11, 1, nullptr, kFailure, "Hello world<000D>"},
        {"delete through final mark", false, 6, 6, nullptr, kFailure, "Hello world<000D>"},
        {"delete negative length", false, 3, -2, nullptr, kFailure, "Hello world<000D>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStory("Hello world");
        const ErrorCode result = c.insert ? Insert(c.at, c.text) : Delete(c.at, c.length);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Text(), c.expected);
        // The single run must grow and shrink with the text, final mark included: deleting "
        // world" leaves "run 0 6: none".
        EXPECT_EQ(Runs(), "run 0 " + std::to_string(fStory->TotalLength()) + ": none\n");
        // Judged by the text and not by the result code, since inserting nothing succeeds and
        // still must leave no undo step.
        const bool changed = std::string(c.expected) != "Hello world<000D>";
        EXPECT_EQ(CmdUtils::CanUndo(fDocument.GetDataBase()), changed ? kTrue : kFalse) << "a step only for a change";
        // Each row needs an empty history, or the step left by one row would answer CanUndo for
        // the next.
        Stop();
        Start(true);
    }
}

TEST_F(StoryEditTest, InsertAndApplyUndoAndRedoThroughTheHistory)
{
    MakeStory("Hello");
    IDataBase* db = fDocument.GetDataBase();
    // The state before the edits under test; the story already holds "Hello" here.
    const std::string empty = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Insert(5, " world"), kSuccess);
    const std::string inserted = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Apply(0, 5, {TestAttributes::PointSize(12)}), kSuccess);
    const std::string applied = DocumentDumper::Dump(fDocument);
    // The insertion at 5 went in before the final mark, making 5 + 6 + 1 = 12 characters: the
    // first 5 carry the size, the other 7 stay without attributes.
    EXPECT_EQ(Runs(), "run 0 5: 0x1B03 12 pt\nrun 5 7: none\n");
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Apply Attributes");

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), inserted);
    // The name belongs to the step that the next Undo takes back, so after one undo it moves from
    // the attributes to the insertion.
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Insert Text");
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), empty);
    EXPECT_EQ(Text(), "Hello<000D>") << "the model held by the test sees the undone text";
    // Both steps have to be redone, insertion first, before the dump can match the one taken after
    // the attributes were applied.
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), applied);
}
