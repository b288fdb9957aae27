// Notes: owned items of stories, anchored at a character; and text moved from one story
// to another with its attributes and owned items.

#include "StyleFixture.h"

#include "text/INoteData.h"
#include "text/IOwnedItem.h"
#include "text/ITextUtils.h"
#include "text/NoteUtils.h"

#include "objectmodel/IBoolData.h"
#include "objectmodel/Utils.h"

class NoteAndMoveTest : public StyleTest {
protected:
    // Anchors a note in fStory and gives its UID, or kInvalidUID when the command fails. The
    // global error is cleared on failure so that a test can go on after a refused note.
    UID MakeNote(int32 at, const char* text, bool keepOverrides = false)
    {
        InterfacePtr<ICommand> command(NoteUtils::CreateNoteCmd(fStory->GetUIDRef(), at, WideString(text), kTrue));
        InterfacePtr<IBoolData> keep(command, IID_IBOOLDATA);
        if (!keep) return kInvalidUID;
        // The choice travels on the command's own IBoolData, so it has to be set before the
        // command is processed.
        keep->Set(keepOverrides ? kTrue : kFalse);
        if (CmdUtils::ProcessCommand(command) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return kInvalidUID;
        }
        return command->GetItemListReference()[0];
    }
};

TEST_F(NoteAndMoveTest, ANoteIsAnOwnedItemOfItsAnchorCharacter)
{
    MakeStory("Hello world");
    IDataBase* db = DB();
    ASSERT_EQ(Apply(0, 5, {TestAttributes::PointSize(9)}), kSuccess);
    // The first note goes in after "Hello" at 5. The second then goes in at 2, before it, and
    // pushes the first anchor to 6, which is why the later checks ask for 6.
    const UID first = MakeNote(5, "check this");
    const UID second = MakeNote(2, "and this", true);
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "New Note");
    EXPECT_EQ(Text(), "He<001A>llo<001A> world<000D>");

    InterfacePtr<INoteData> note(db, first, IID_INOTEDATA);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetText().GetUTF8String(), "check this");
    EXPECT_EQ(note->IsCollapsed(), kTrue);
    InterfacePtr<IOwnedItem> owned(db, first, IID_IOWNEDITEM);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->GetTextModelUID(), fStory->GetUIDRef().GetUID());
    EXPECT_EQ(owned->GetTextIndex(), 6);
    const UIDList notes = NoteUtils::GetNotes(fStory);
    ASSERT_EQ(notes.Length(), 2);
    EXPECT_EQ(notes[0], second) << "in text order";
    EXPECT_EQ(NoteUtils::GetAnchorPosition(fStory, first), 6);
    EXPECT_EQ(SizeAt(6), 12.0) << "an anchor made without keeping overrides takes none";
    EXPECT_EQ(SizeAt(2), 9.0) << "one keeping them takes those before it";

    // XY goes in behind the anchor at 6 and leaves it there; Z at 3 lies before it and moves it to
    // 7.
    ASSERT_EQ(Insert(7, "XY"), kSuccess);
    ASSERT_EQ(Insert(3, "Z"), kSuccess);
    EXPECT_EQ(NoteUtils::GetAnchorPosition(fStory, first), 7) << "the note moves with its character";
    EXPECT_EQ(NoteUtils::GetNotes(fStory).Length(), 2);

    // Lets go of the interfaces on the note before the deletion takes it away; after the undo the
    // note is queried afresh by its UID.
    note.reset();
    owned.reset();
    // Removes the "o" at 6 and the anchor at 7. The other note, at 2, is untouched.
    ASSERT_EQ(Delete(6, 2), kSuccess);
    EXPECT_EQ(NoteUtils::GetAnchorPosition(fStory, first), -1);
    EXPECT_FALSE(db->IsValidUID(first)) << "the note goes with its anchor";
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(NoteUtils::GetAnchorPosition(fStory, first), 7);
    InterfacePtr<INoteData> back(db, first, IID_INOTEDATA);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetText().GetUTF8String(), "check this");

    // Position 100 lies far past the end of the text: no note is made and the two existing ones
    // stay.
    EXPECT_FALSE(MakeNote(100, "nowhere").IsValid());
    EXPECT_EQ(NoteUtils::GetNotes(fStory).Length(), 2);
}

TEST_F(NoteAndMoveTest, MovedTextTakesItsAttributesAndNotesAlong)
{
    DocumentBuilder builder;
    fDocument = builder.TextFrame(0, PMRect(36, 36, 300, 300), "Keep\rMove me\rtail")
                    .TextFrame(0, PMRect(36, 400, 300, 700), "Target")
                    .Build();
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITextModel> target(builder.GetStory(1), IID_ITEXTMODEL);
    const UID heading = MakeStyle(IStyleInfo::kParagraphStyle, "Heading", {TestAttributes::PointSize(24)});
    // A range of length 0 at 6 lies inside "Move me", and on the paragraph strand that is enough
    // to style the whole paragraph.
    ASSERT_EQ(ApplyStyle(6, 0, heading, kParaAttrStrandBoss), kSuccess);
    ASSERT_EQ(Apply(5, 4, {TestAttributes::FontStyle(Str("Bold"))}), kSuccess);
    const UID note = MakeNote(10, "moving");
    ASSERT_TRUE(note.IsValid());
    // "Keep\r" "Move <001A>me\r" "tail\r": "Move <001A>me\r" and "ta" go to the target's start.
    Utils<ITextUtils> utils;
    ASSERT_TRUE(utils);
    // The note's anchor at 10 has made the paragraph "Move <001A>me\r" 9 characters long, from 5
    // to 13. With "ta" that makes 11, so the range ends inside the last paragraph and leaves "il"
    // behind.
    ASSERT_EQ(Run(utils->QueryMoveTextCmd(fStory->GetUIDRef(), 5, 11, target->GetUIDRef(), 0)), kSuccess);
    EXPECT_EQ(Text(), "Keep<000D>il<000D>");
    InterfacePtr<ITextModel> source = fStory;
    // Text() and the other helpers read fStory, so it is switched to the target, while source
    // keeps the old story for the checks on what was left behind.
    fStory = target;
    EXPECT_EQ(Text(), "Move <001A>me<000D>taTarget<000D>");
    EXPECT_EQ(FontStyleAt(0), "Bold");
    // Index 9 is the "t" of "ta", just after the moved paragraph mark at 8: bold covered only
    // "Move" and must not spread.
    EXPECT_EQ(FontStyleAt(9), "Regular");
    EXPECT_EQ(StyleUtils::GetParagraphStyle(target, 0), heading) << "the moved paragraph keeps its style";
    EXPECT_EQ(StyleUtils::GetParagraphStyle(target, 9), RootStyle(IStyleInfo::kParagraphStyle))
        << "text after the last moved mark joins the target's paragraph";
    // The anchor was at 10 in a range starting at 5 and now starts from 0, so it lands at 5 under
    // the same UID.
    EXPECT_EQ(NoteUtils::GetAnchorPosition(target, note), 5);
    EXPECT_EQ(NoteUtils::GetAnchorPosition(source, note), -1);
    InterfacePtr<IOwnedItem> owned(DB(), note, IID_IOWNEDITEM);
    EXPECT_EQ(owned->GetTextModelUID(), target->GetUIDRef().GetUID());
    EXPECT_TRUE(DB()->IsValidUID(note)) << "moved, not deleted with the source text";

    EXPECT_EQ(Run(utils->QueryMoveTextCmd(target->GetUIDRef(), 0, 2, target->GetUIDRef(), 4)), kFailure)
        << "within one story";
    // The refused move left no step of its own, so this undo takes back the move between the
    // stories. fStory is still the target, which reads "Target" again.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Text(), "Target<000D>");
    EXPECT_EQ(NoteUtils::GetAnchorPosition(source, note), 10);
    // The interface queried after the move is still held; it must name the source story again
    // without being queried anew.
    EXPECT_EQ(owned->GetTextModelUID(), source->GetUIDRef().GetUID());

    const UIDRef story = utils->CreateNewStory(DB());
    InterfacePtr<ITextModel> made(story, IID_ITEXTMODEL);
    ASSERT_TRUE(made);
    // A new story is never quite empty: it starts with one character, and its paragraph strand is
    // there from the beginning.
    EXPECT_EQ(made->TotalLength(), 1);
    InterfacePtr<IPMUnknown> paragraphs(made->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND));
    EXPECT_TRUE(paragraphs);
}
