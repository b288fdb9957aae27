// Notes: their data, the create-note command and the walks that find them.

#include "text/INoteData.h"
#include "text/INoteUtils.h"
#include "text/NoteUtils.h"

#include "AttributeStrand.h"
#include "ItemStrand.h"
#include "TextModel.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"

#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

namespace {

// The text and collapsed state of a note, first as the argument of the create command. NoteData
// below inherits it whole, so the command's copy and the note's kept copy share one set of rules.
class NoteCmdData : public CPMUnknown<INoteData> {
public:
    explicit NoteCmdData(IPMUnknown* boss) : CPMUnknown<INoteData>(boss) {}

    const WideString& GetText() const override { return fText; }
    bool16 IsCollapsed() const override { return fCollapsed; }
    // Replaces the text, or adds to its end when `append` is set. PreDirty comes before the
    // change, as in SetCollapsed.
    void SetText(const WideString& text, bool16 append) override
    {
        PreDirty();
        if (!append) fText.clear();
        fText.Append(text);
    }
    void SetCollapsed(bool16 collapsed) override
    {
        PreDirty();
        // Any non-zero value becomes kTrue, so the stored flag has just two states.
        fCollapsed = collapsed ? kTrue : kFalse;
    }

    // The order, text and then flag, is the stored layout: swapping the two would misread notes
    // already saved.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fText.ReadWrite(stream);
        stream->XferBool(fCollapsed);
    }

private:
    WideString fText;
    bool16 fCollapsed = kFalse;
};

// The same data, kept by a note.
class NoteData : public NoteCmdData {
public:
    using NoteCmdData::NoteCmdData;
};

// The anchor is an ordinary character; the story's owned-item strand holds the note there.
class CreateNoteCmd : public Command {
public:
    explicit CreateNoteCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("New Note", PMString::kDontTranslateDuringCall); }

    // Takes exactly one story as the item list and leaves the new note there in its place. What
    // can be checked is checked before the text is touched.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // Any other number of items gives a null model, which then fails the joint check below.
        InterfacePtr<ITextModel> model(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_ITEXTMODEL);
        auto* story = dynamic_cast<TextModel*>(model.get());
        InterfacePtr<IItemStrand> owned(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        InterfacePtr<IIntData> position(this, IID_IINTDATA);
        // Optional, and so absent from the check below: without it the anchor's overrides are
        // cleared.
        InterfacePtr<IBoolData> keepOverrides(this, IID_IBOOLDATA);
        InterfacePtr<INoteData> data(this, IID_INOTEDATA);
        AttributeStrand* characters = story ? story->GetCharStrand() : nullptr;
        if (!characters || !owned || !position || !data) return Fail();
        const int32 at = position->Get();
        IDataBase* db = items.GetDataBase();
        // The character goes in first, since the strand entry made below belongs to the character
        // at this index.
        if (!story->Insert(at, std::u16string(1, kTextChar_NoteAnchor))) return Fail();
        // An empty attribute list over the one inserted character drops its local overrides,
        // unless the flag asks to keep them.
        if (!keepOverrides || !keepOverrides->Get()) characters->Set(at, 1, AttributeBossList());

        const UID note = db->NewUID(kNoteBoss);
        InterfacePtr<INoteData> noteData(db, note, IID_INOTEDATA);
        InterfacePtr<IOwnedItem> item(db, note, IID_IOWNEDITEM);
        // The strand records which note sits at this index; the item itself is told only its
        // story, further down.
        if (!noteData || !item || !owned->AddOwnedItem(at, note, kNoteBoss)) return Fail();
        noteData->SetText(data->GetText());
        noteData->SetCollapsed(data->IsCollapsed());
        item->SetTextModelUID(items[0]);
        // `items` refers to the command's own list, which the next line replaces with the note.
        // The story is kept here first because DoNotify needs it.
        fStory = items.GetRef(0);
        SetItemList(UIDList(UIDRef(db, note)));
    }

    // The notice goes out on the story, not on the item list, which by now names the note.
    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    // Do returns nothing, so failure is reported through the global error code.
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
    UIDRef fStory;
};

}  // namespace

namespace NoteUtils {

// Makes the command ready to run but does not process it. The caller takes over the reference that
// forget() releases, or gets null when the command lacks its data interfaces. The IBoolData for
// keeping overrides is left as it is.
ICommand* CreateNoteCmd(const UIDRef& story, int32 position, const WideString& text, bool16 collapsed)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCreateNoteCmdBoss));
    InterfacePtr<IIntData> at(command, IID_IINTDATA);
    InterfacePtr<INoteData> data(command, IID_INOTEDATA);
    if (!at || !data) return nullptr;
    at->Set(position);
    data->SetText(text);
    data->SetCollapsed(collapsed);
    command->SetItemList(UIDList(story));
    return command.forget();
}

UIDList GetNotes(const ITextModel* story)
{
    return ItemStrand::ItemsOfClass(story, kNoteBoss);
}

// The index of the note's anchor, or -1 for a null story, a story without the strand or an item
// that is not a note there.
int32 GetAnchorPosition(const ITextModel* story, UID note)
{
    InterfacePtr<IItemStrand> owned(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    const int32 at = owned ? owned->GetTextIndex(note) : -1;
    // The index is looked up back again as a note: the UID of an inline in the same strand finds
    // no match under kNoteBoss and gives -1. A null strand has already made `at` -1, so `owned` is
    // not reached then.
    return at >= 0 && owned->GetOwnedUID(at, kNoteBoss) == note ? at : -1;
}

}  // namespace NoteUtils

namespace {

class NoteUtilsImpl : public CPMUnknown<INoteUtils> {
public:
    explicit NoteUtilsImpl(IPMUnknown* boss) : CPMUnknown<INoteUtils>(boss) {}

    // A negative index, a null story or a missing strand gives kInvalidUID.
    UID GetNoteAt(const ITextModel* story, int32 index) const override
    {
        InterfacePtr<IItemStrand> owned(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        return owned && index >= 0 ? owned->GetOwnedUID(index, kNoteBoss) : kInvalidUID;
    }
    // Only records which story was passed, with UIDRef::gNull for a null one, and reports success.
    // The record keeps call order and repeats until ClearRecord.
    ErrorCode ProcessStoryNotes(ITextModel* story) override
    {
        fProcessed.push_back(story ? story->GetUIDRef() : UIDRef::gNull);
        return kSuccess;
    }
    K2Vector<UIDRef> GetProcessedStories() const override { return fProcessed; }
    void ClearRecord() override { fProcessed.clear(); }

private:
    K2Vector<UIDRef> fProcessed;
};

}  // namespace

// NoteData alone is registered as persistent, as it is the copy that lives with a note in the
// database; a command's data does not need storing.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(NoteData, kNoteDataImpl)
REGISTER_HOST_IMPLEMENTATION(NoteCmdData, kNoteCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(CreateNoteCmd, kCreateNoteCmdImpl)
REGISTER_HOST_IMPLEMENTATION(NoteUtilsImpl, kNoteUtilsImpl)
