// The text utilities and their commands: moving text between stories, deleting a story,
// inserting a break character.

#include "text/ITextUtils.h"

#include "AttributeStrand.h"
#include "TextModel.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TextTypes.h"

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "session/SessionIDs.h"
#include "session/SignalBroadcaster.h"

#include <boost/make_shared.hpp>

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

namespace {

// The pointer comes back without a reference of its own: the InterfacePtr drops its reference on
// return, so callers must not release the result. It is null when the object's text model is not a
// TextModel.
TextModel* AsTextModel(const UIDRef& ref)
{
    InterfacePtr<ITextModel> model(ref, IID_ITEXTMODEL);
    return dynamic_cast<TextModel*>(model.get());
}

// Item list: the source story; the destination and the range are set by the utility.
class MoveTextCmd : public Command {
public:
    explicit MoveTextCmd(IPMUnknown* boss) : Command(boss) {}
    // Nothing is checked here; Do tests the values when the command runs, against the stories as
    // they are then.
    void Set(int32 start, int32 length, const UIDRef& destination, int32 position)
    {
        fStart = start;
        fLength = length;
        fDestination = destination;
        fPosition = position;
    }

protected:
    PMString CreateName() override { return PMString("Move Text", PMString::kDontTranslateDuringCall); }

    // The text is inserted and dressed at the destination first and deleted from the source last,
    // because the run copies and the owned items are still read from the source at its old
    // positions.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        TextModel* source = items.Length() == 1 ? AsTextModel(items.GetRef(0)) : nullptr;
        TextModel* destination = AsTextModel(fDestination);
        // Source and destination must differ, since the insertion would shift the very range that
        // is still to be read and deleted. The position must lie before the destination's last
        // character or right in front of it: with a total length of 5, positions 0 to 4 pass and 5
        // is refused.
        if (!source || !destination || source == destination || items.GetDataBase() != fDestination.GetDataBase() ||
            fLength <= 0 || !source->IsDeletableRange(fStart, fLength) || fPosition < 0 ||
            fPosition >= destination->TotalLength())
            return Fail();

        const WideString text = source->GetText(fStart, fLength);
        if (!destination->Insert(fPosition, text.Units())) return Fail();
        CopyCharacterRuns(*source, *destination);
        CopyParagraphRuns(*source, *destination, text);
        // Comes after both run copies, because it works on the paragraph runs they have set. The
        // range ends at the first character behind the moved text.
        destination->AlignParagraphs(fPosition, fPosition + fLength);
        // The || matters: if an owned item cannot be moved, the source text is not deleted.
        if (!MoveOwnedItems(*source, *destination) || !source->Delete(fStart, fLength)) return Fail();
        fSource = items.GetRef(0);
        // The item list now names the destination, so the source is put in fSource first; DoNotify
        // needs both stories.
        SetItemList(UIDList(fDestination));
    }

    void DoNotify() override
    {
        // Both stories changed, so the observers of each are told; a story without a subject is
        // passed over.
        for (const UIDRef& story : {fSource, fDestination}) {
            InterfacePtr<ISubject> subject(story, IID_ISUBJECT);
            if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
        }
    }

private:
    // Sets the global error code and undoes nothing itself. It returns void so that Do can write
    // "return Fail()".
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    // Copies the local character overrides run by run. With fStart 10, fLength 8 and fPosition 40,
    // a run of 5 at 10 is set at 40; the next, 20 long at 15, is cut to 3 and set at 45. The text
    // must already be in the destination.
    void CopyCharacterRuns(const TextModel& source, TextModel& destination) const
    {
        AttributeStrand* from = source.GetCharStrand();
        AttributeStrand* to = destination.GetCharStrand();
        if (!from || !to) return;
        for (int32 at = fStart; at < fStart + fLength;) {
            int32 runLength = 0;
            boost::shared_ptr<AttributeBossList> overrides = from->GetLocalOverrides(at, &runLength);
            // A run of no length would leave the position where it is and the loop without an end.
            if (runLength <= 0) break;
            runLength = std::min(runLength, fStart + fLength - at);
            // A run without overrides sets an empty list and is not skipped, so the moved
            // characters show the source's state and not one they met at the destination.
            to->Set(fPosition + at - fStart, runLength, overrides ? *overrides : AttributeBossList());
            at += runLength;
        }
    }

    // Paragraphs the moved text ends keep their paragraph attributes; the text after the
    // last moved mark joins the destination's paragraph.
    void CopyParagraphRuns(const TextModel& source, TextModel& destination, const WideString& text) const
    {
        AttributeStrand* from = source.GetParaStrand();
        AttributeStrand* to = destination.GetParaStrand();
        if (!from || !to) return;
        // Start of the current paragraph, counted from the start of the moved text. For five
        // characters "ab", 0x000D, "cd" moved to 100, the mark at 2 sets 3 characters from 100 and
        // the segment becomes 3; "cd" ends no paragraph and gets no Set.
        int32 segment = 0;
        for (int32 i = 0; i < text.Length(); ++i) {
            if (text[i] != 0x000D) continue;
            // The overrides are read at the paragraph's mark, its last character.
            boost::shared_ptr<AttributeBossList> overrides = from->GetLocalOverrides(fStart + i);
            to->Set(fPosition + segment, i + 1 - segment, overrides ? *overrides : AttributeBossList());
            segment = i + 1;
        }
    }

    // Owned items (notes, inline items) go along with their anchor characters: the
    // destination holds them before the source text, and with it its items, goes.
    bool MoveOwnedItems(const TextModel& source, const TextModel& destination) const
    {
        InterfacePtr<IItemStrand> from(
            static_cast<IItemStrand*>(source.QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        InterfacePtr<IItemStrand> to(
            static_cast<IItemStrand*>(destination.QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (!from || !to) return true;
        // The list is collected in full before the loop, because the loop takes items out of the
        // strand it came from.
        OwnedItemDataList items;
        from->CollectOwnedItems(fStart, fLength, &items);
        IDataBase* db = fDestination.GetDataBase();
        for (const OwnedItemData& item : items) {
            // The item keeps its UID and changes strands, leaving the old one before it enters the
            // new one. Its distance from the start of the range is kept: an anchor at 12 in a
            // range from 10, moved to 40, lands at 42.
            from->RemoveOwnedItem(item.fUID);
            if (!to->AddOwnedItem(fPosition + item.fAt - fStart, item.fUID, item.fClassID)) return false;
            InterfacePtr<IOwnedItem> owned(db, item.fUID, IID_IOWNEDITEM);
            // The item also stores the UID of its story, which must follow the strand it now sits
            // in.
            if (owned) owned->SetTextModelUID(fDestination.GetUID());
        }
        return true;
    }

    int32 fStart = 0;
    int32 fLength = 0;
    UIDRef fDestination;
    int32 fPosition = 0;
    UIDRef fSource;
};

// Item list: the stories. Every story is checked before any goes, so the command deletes
// all or nothing.
class DeleteStoryCmd : public Command {
public:
    explicit DeleteStoryCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete Story", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        // The story list is an interface of the database's root object. Without a database there
        // is none, and the command fails at the test below.
        InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, IID_ISTORYLIST);
        if (!stories || items.Length() == 0) return Fail();
        // A story that still has frames or owned items is refused, as frames and items would be
        // left naming a deleted story. A missing frame list or strand counts as having none.
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITextModel> story(items.GetRef(i), IID_ITEXTMODEL);
            InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
            InterfacePtr<IItemStrand> owned(
                story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
            if (!story || (frames && frames->GetFrameCount() > 0) || (owned && owned->GetOwnedItemCount() > 0))
                return Fail();
        }
        // One signal for the whole command, while every story is still there: responders
        // read the stories from the command's item list, so one signal per story would
        // have them handle every story again for each.
        SignalBroadcaster::Fire(kDeleteStoryRespService, UIDRef(db, db->GetRootUID()), this);
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDRef ref = items.GetRef(i);
            TextModel* text = AsTextModel(ref);
            // The strand UIDs are read while the story still exists, since they cannot be asked of
            // it once it is deleted. The strands are objects of their own in the database and
            // would stay behind if only the story went. A UID that is invalid or no longer in the
            // database is skipped.
            const UID strands[] = {text ? text->GetCharStrandUID() : kInvalidUID,
                                   text ? text->GetParaStrandUID() : kInvalidUID};
            // The story leaves the list before its object goes, so the list does not name a
            // deleted UID.
            stories->RemoveStory(ref.GetUID());
            for (UID strand : strands)
                if (strand.IsValid() && db->IsValidUID(strand)) db->DeleteUID(strand);
            db->DeleteUID(ref.GetUID());
        }
    }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

// Item list: two text frames (multi-column text items) of one document in other stories.
// The second one's story, which must hold no text and own nothing, gives its frames to the
// first one's thread right after it and goes. The text is the caller's to move first: a
// link never drops text.
class TextLinkCmd : public Command {
public:
    explicit TextLinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Link Text Frames", PMString::kDontTranslateDuringCall); }

    // Moves the frames over one at a time and then deletes the emptied story through its own
    // command.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        if (items.Length() != 2) return Fail();
        InterfacePtr<IMultiColumnTextFrame> first(items.GetRef(0), IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<IMultiColumnTextFrame> second(items.GetRef(1), IID_IMULTICOLUMNTEXTFRAME);
        // Frames of the same story are refused: the loop below would take frames from the list it
        // adds them to and would not end.
        if (!first || !second || first->GetTextModelUID() == second->GetTextModelUID()) return Fail();
        InterfacePtr<ITextModel> target(first->GetTextModelRef(), IID_ITEXTMODEL);
        InterfacePtr<ITextModel> source(second->GetTextModelRef(), IID_ITEXTMODEL);
        InterfacePtr<IFrameList> targetFrames(target ? target->QueryFrameList() : nullptr);
        InterfacePtr<IFrameList> sourceFrames(source ? source->QueryFrameList() : nullptr);
        InterfacePtr<IItemStrand> owned(
            source ? static_cast<IItemStrand*>(source->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        // A length of 1 counts as empty, since a story without text still has one character.
        if (!targetFrames || !sourceFrames || source->TotalLength() > 1 || (owned && owned->GetOwnedItemCount() > 0))
            return Fail();
        // The place of the first frame in its thread. If it is 1 and two frames come over, they go
        // in at 2 and 3, and a frame that stood at 2 ends up at 4. A frame the list does not hold
        // fails.
        int32 at = targetFrames->GetFrameIndex(items[0]);
        if (at < 0) return Fail();
        IDataBase* db = items.GetDataBase();
        // Index 0 is taken each time, because a removal moves the rest up. Counting the index
        // upwards would skip every other frame.
        while (sourceFrames->GetFrameCount() > 0) {
            const UID moved = sourceFrames->GetNthFrameUID(0);
            sourceFrames->RemoveFrame(0);
            InterfacePtr<IMultiColumnTextFrame> frame(db, moved, IID_IMULTICOLUMNTEXTFRAME);
            if (!frame) return Fail();
            // The frame's own story reference and the two frame lists must agree, so they change
            // together.
            frame->SetTextModelUID(::GetUID(target.get()));
            targetFrames->InsertFrame(moved, ++at);
        }
        // Our references to the story and its parts are given up before it is deleted. The UIDRef
        // has to be taken before source is reset, as it is read from that pointer.
        sourceFrames.reset();
        owned.reset();
        const UIDRef empty = ::GetUIDRef(source.get());
        source.reset();
        // The deletion refuses a story that still has frames, so it can run only after the loop
        // has emptied the list.
        InterfacePtr<ICommand> deletion(CmdUtils::CreateCommand(kDeleteStoryCmdBoss, UIDList(empty)));
        if (!deletion || CmdUtils::ProcessCommand(deletion) != kSuccess) return Fail();
    }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

// Item list: the story; IRangeData the caret; IIntData the Text::StartBreakLocation. The
// break is an ordinary character of the story, inserted with the story's own command.
class InsertBreakCharCmd : public Command {
public:
    explicit InsertBreakCharCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Insert Break", PMString::kDontTranslateDuringCall); }

    // Range and location are interfaces on this command's own boss, filled in by the caller. Only
    // the start of the range is used: a range of 5 to 9 puts the break at 5 and leaves those
    // characters in place.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IRangeData> range(this, IID_IRANGEDATA);
        InterfacePtr<IIntData> location(this, IID_IINTDATA);
        InterfacePtr<ITextModelCmds> commands(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull,
                                              IID_ITEXTMODELCMDS);
        const textchar c = location ? BreakChar(location->Get()) : 0;
        // A zero character means that the location is missing or is not one BreakChar knows.
        if (!range || !commands || c == 0) return Fail();
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(range->GetStart(), boost::make_shared<WideString>(std::u16string(1, c))));
        if (!insert) return Fail();
        CmdUtils::ProcessCommand(insert);
    }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    static textchar BreakChar(int32 location)
    {
        switch (location) {
        case Text::kInNextColumn: return kTextChar_ColumnBreak;
        case Text::kInNextFrame: return kTextChar_FrameBreak;
        case Text::kInNextPage: return kTextChar_PageBreak;
        case Text::kInNextOddPage: return kTextChar_OddPageBreak;
        case Text::kInNextEvenPage: return kTextChar_EvenPageBreak;
        default: return 0;
        }
    }
};

// Hands out commands that have not been run: the caller processes them and releases them. The
// query methods pass their reference on with forget(), and give null when the command cannot be
// created.
class TextUtils : public CPMUnknown<ITextUtils> {
public:
    explicit TextUtils(IPMUnknown* boss) : CPMUnknown<ITextUtils>(boss) {}

    ICommand* QueryNewStoryCmd(IDataBase* db) const override { return StoryUtils::CreateNewStoryCmd(db); }
    UIDRef CreateNewStory(IDataBase* db) const override { return StoryUtils::CreateStory(db); }

    ICommand* QueryMoveTextCmd(const UIDRef& source, int32 start, int32 length, const UIDRef& destination,
                               int32 position) const override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveTextCmdBoss));
        // The range and destination are not part of ICommand, so the concrete class is needed to
        // set them. The cast gives null if another class answers for the boss.
        auto* move = dynamic_cast<MoveTextCmd*>(command.get());
        if (!move) return nullptr;
        move->Set(start, length, destination, position);
        command->SetItemList(UIDList(source));
        return command.forget();
    }

    ICommand* QueryDeleteStoryCmd(const UIDRef& story) const override
    {
        if (!story.GetDataBase()) return nullptr;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteStoryCmdBoss));
        if (!command) return nullptr;
        command->SetItemList(UIDList(story));
        return command.forget();
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MoveTextCmd, kMoveTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteStoryCmd, kDeleteStoryCmdImpl)
REGISTER_HOST_IMPLEMENTATION(TextLinkCmd, kTextLinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(InsertBreakCharCmd, kInsertBreakCharCmdImpl)
REGISTER_HOST_IMPLEMENTATION(TextUtils, kTextUtilsImpl)
