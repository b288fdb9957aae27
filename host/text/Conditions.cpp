// Text conditions: a document's conditions and their list, the attribute that puts text
// under them, the hidden-text items that keep text while its conditions are hidden, and
// the commands and queries of ConditionUtils.

#include "text/ConditionUtils.h"
#include "text/ICondition.h"
#include "text/IConditionList.h"
#include "text/IHiddenText.h"
#include "text/ITextAttrUIDList.h"

#include "AttributeStrand.h"
#include "ItemStrand.h"
#include "TextModel.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISubject.h"

#include <algorithm>

namespace {

// Keeps text conditions in a document and moves text out of sight while its conditions are hidden.
// A condition attribute on character runs holds condition UIDs; a run qualifies for hiding when it
// has conditions and all of them are hidden. Hide then moves the text into a thread owned by a
// hidden-text item and leaves this character as its anchor, and Show reverses that. The commands
// change conditions or attributes first and move text afterwards, because the move reads the new
// state. The ConditionUtils functions build those commands and answer queries about ranges of
// text.
constexpr char16_t kAnchor = 0xFEFF;



// ---- Data

class Condition : public CPMUnknown<ICondition> {
public:
    // A new condition starts visible, with an empty name, until RenameConditionCmd gives it one.
    explicit Condition(IPMUnknown* boss) : CPMUnknown<ICondition>(boss) {}
    const PMString& GetName() const override { return fName; }
    bool16 IsVisible() const override { return fVisible; }
    const PMString& GetIndicatorColor() const override { return fIndicator; }
    void SetName(const PMString& name) override
    {
        // An unchanged name returns before PreDirty, so setting the same name again does not mark
        // the object as changed. When the name does differ, PreDirty has to come before the
        // assignment.
        if (name == fName) return;
        PreDirty();
        fName = name;
    }
    void SetVisible(bool16 visible) override
    {
        // Any nonzero argument counts as kTrue. Passing 2 to a visible condition therefore
        // compares equal and changes nothing, and the field is only ever set here to kTrue or
        // kFalse.
        if ((visible ? kTrue : kFalse) == fVisible) return;
        PreDirty();
        fVisible = visible ? kTrue : kFalse;
    }
    // One function both reads and writes, so the order of these three transfers is the stored
    // layout. Reordering them would misread conditions that are already saved.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        stream->XferBool(fVisible);
        fIndicator.ReadWrite(stream);
    }

private:
    PMString fName;
    bool16 fVisible = kTrue;
    PMString fIndicator = PMString("Light Blue", PMString::kDontTranslateDuringCall);
};

// The document's conditions in the order they were added. The list holds UIDs, not the condition
// objects, so a lookup by name has to open each condition through the database.
class ConditionList : public CPMUnknown<IConditionList> {
public:
    explicit ConditionList(IPMUnknown* boss) : CPMUnknown<IConditionList>(boss) {}
    int32 GetConditionCount() const override { return static_cast<int32>(fConditions.size()); }
    UID GetNthCondition(int32 n) const override
    {
        // An index outside 0 to count - 1 gives kInvalidUID, so a caller may also loop until it
        // meets an invalid UID.
        return n >= 0 && n < GetConditionCount() ? fConditions[static_cast<size_t>(n)] : kInvalidUID;
    }
    UID FindByName(const PMString& name) const override
    {
        // Returns the first match in list order. A UID that yields no condition is skipped, and an
        // empty name matches the first unnamed condition.
        IDataBase* db = ::GetDataBase(this);
        for (UID uid : fConditions) {
            InterfacePtr<ICondition> condition(db, uid, IID_ICONDITION);
            if (condition && condition->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    // Appends without looking for duplicates; CreateConditionCmd passes a UID it has just made.
    void Add(UID condition) override
    {
        PreDirty();
        fConditions.push_back(condition);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = GetConditionCount();
        stream->XferInt32(count);
        // When reading, the count comes from the stream and the vector must be sized before the
        // loop below, which fills the slots in place. The stored count is checked before the
        // allocation, and a negative one gives an empty list. When writing, the vector already has
        // its size and the same loop sends it out.
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fConditions.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : fConditions) stream->XferReference(uid);
    }

private:
    std::vector<UID> fConditions;
};

// The value of the condition attribute: the UIDs of the conditions on a run of text. The order is
// kept, and GetConditionRun compares whole vectors, so the same conditions in another order count
// as a different value there.
class TextAttrUIDList : public CPMUnknown<ITextAttrUIDList> {
public:
    explicit TextAttrUIDList(IPMUnknown* boss) : CPMUnknown<ITextAttrUIDList>(boss) {}
    const std::vector<UID>& Get() const override { return fUIDs; }
    void Set(const std::vector<UID>& uids) override
    {
        PreDirty();
        fUIDs = uids;
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fUIDs.size());
        stream->XferInt32(count);
        // Same scheme as in ConditionList: size the vector from the checked count when reading,
        // then let one loop serve both directions.
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fUIDs.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : fUIDs) stream->XferReference(uid);
    }

private:
    std::vector<UID> fUIDs;
};

// "conditions "A" 12, "B" 14" in dumps.
class ConditionAttrReport : public CPMUnknown<IAttrReport> {
public:
    // Describes the attribute to the code that handles attributes in general. It is a character
    // attribute that styles cannot hold. It adds nothing to composition, because hiding is done by
    // moving text and not by the way the text is drawn.
    explicit ConditionAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}
    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrUIDList> value(this, IID_ITEXTATTRUIDLIST);
        if (!description || !value) return;
        description->Append("conditions");
        bool first = true;
        for (UID uid : value->Get()) {
            description->Append(first ? " " : ", ");
            first = false;
            // A UID whose condition cannot be opened still appears, as its bare number without a
            // quoted name. An empty list leaves just the word "conditions".
            InterfacePtr<ICondition> condition(db, uid, IID_ICONDITION);
            if (condition) {
                description->Append("\"");
                description->Append(condition->GetName());
                description->Append("\" ");
            }
            description->AppendNumber(static_cast<int32>(uid.Get()));
        }
    }
};

// Keeps no state of its own. Each answer is worked out from the story's thread for this item and
// from the item's anchor, so nothing here needs updating when the text moves.
class HiddenText : public CPMUnknown<IHiddenText> {
public:
    explicit HiddenText(IPMUnknown* boss) : CPMUnknown<IHiddenText>(boss) {}
    bool16 GetTextRange(int32* start, int32* end) const override
    {
        InterfacePtr<ITextModel> story(QueryStory());
        int32 threadStart = -1;
        const int32 span = story ? story->GetOwnedThreadSpan(::GetUID(this), 0, &threadStart) : 0;
        // The span counts the thread's closing character, and the range leaves it out. A thread at
        // 100 with span 6 gives start 100 and end 105, which is five characters of text. With span
        // 1 the range is empty but the call still succeeds; without a thread it returns kFalse and
        // leaves the outputs alone.
        if (span <= 0) return kFalse;
        if (start) *start = threadStart;
        if (end) *end = threadStart + span - 1;
        return kTrue;
    }
    // Includes the closing character, so it is one more than the length GetTextRange reports; 0
    // means there is no story or no thread.
    int32 GetSpan() const override
    {
        InterfacePtr<ITextModel> story(QueryStory());
        return story ? story->GetOwnedThreadSpan(::GetUID(this), 0, nullptr) : 0;
    }
    int32 GetAnchorPosition() const override
    {
        InterfacePtr<IOwnedItem> owned(this, IID_IOWNEDITEM);
        return owned ? owned->GetTextIndex() : -1;
    }

private:
    // Passes on the reference that QueryTextModel returns, so the caller must hold the result in
    // an InterfacePtr or release it.
    ITextModel* QueryStory() const
    {
        InterfacePtr<IOwnedItem> owned(this, IID_IOWNEDITEM);
        return owned ? owned->QueryTextModel() : nullptr;
    }
};

// ---- Conditions of text

std::vector<UID> ConditionsOf(const AttributeBossList* list)
{
    // A null list, or one without the condition attribute, gives an empty vector, so callers treat
    // both as unconditional text. The result is a separate copy and stays valid after the
    // attribute list is gone.
    InterfacePtr<ITextAttrUIDList> value(
        list ? static_cast<ITextAttrUIDList*>(list->QueryByClassID(kTextAttrConditionBoss, IID_ITEXTATTRUIDLIST))
             : nullptr);
    return value ? value->Get() : std::vector<UID>();
}

// A list holding the condition attribute with `conditions`.
AttributeBossList ConditionAttribute(const std::vector<UID>& conditions)
{
    AttributeBossList list;
    InterfacePtr<ITextAttrUIDList> value(
        static_cast<ITextAttrUIDList*>(CreateObject(kTextAttrConditionBoss, IID_ITEXTATTRUIDLIST)));
    if (!value) return list;
    value->Set(conditions);
    list.ApplyAttribute(value);
    return list;
}

// The filter given to Clear in ChangeConditions, so that clearing conditions leaves a run's other
// overrides, such as its font, in place.
bool IsConditionAttribute(const IPMUnknown* attribute)
{
    return AttributeBossList::GetAttributeClass(attribute) == kTextAttrConditionBoss;
}

// Text is hidden while it carries conditions and every one of them is hidden.
bool IsHidden(IDataBase* db, const std::vector<UID>& conditions)
{
    // Without this test the loop would fall through to true and all unconditional text would be
    // hidden.
    if (conditions.empty()) return false;
    for (UID uid : conditions) {
        InterfacePtr<ICondition> condition(db, uid, IID_ICONDITION);
        // One visible condition is enough to keep text shown: with A hidden and B visible, text
        // under both stays. A condition that cannot be opened counts as visible, so a dangling UID
        // never hides text.
        if (!condition || condition->IsVisible()) return false;
    }
    return true;
}

// Sets the conditions of [start, end) run by run: `change` makes each run's new list.
template <class Change>
void ChangeConditions(TextModel* story, int32 start, int32 end, const Change& change)
{
    AttributeStrand* characters = story->GetCharStrand();
    if (!characters) return;
    struct Piece {
        int32 fStart;
        int32 fLength;
        std::vector<UID> fConditions;
    };
    // The new lists are worked out for the whole range before anything is written, since writing
    // attributes may split or join the runs being walked. The positions stay good in the second
    // pass because no text is inserted or deleted.
    std::vector<Piece> pieces;
    for (int32 at = start; at < end;) {
        int32 runLength = 0;
        const auto overrides = characters->GetLocalOverrides(at, &runLength);
        if (runLength <= 0) break;
        // The last run may reach past the range and is cut there. For [10, 30) with runs of 15 at
        // 10 and 12 at 25, the pieces are 15 at 10 and 5 at 25.
        const int32 count = std::min(runLength, end - at);
        pieces.push_back({at, count, change(ConditionsOf(overrides.get()))});
        at += count;
    }
    for (const Piece& piece : pieces) {
        // An empty result removes the attribute instead of storing an empty list, so unconditional
        // text carries no condition attribute.
        if (piece.fConditions.empty())
            characters->Clear(piece.fStart, piece.fLength, IsConditionAttribute);
        else
            characters->Apply(piece.fStart, piece.fLength, ConditionAttribute(piece.fConditions));
    }
}

void InsertScrap(TextModel* story, int32 at, const TextScrap& scrap)
{
    // The text goes in first, because the runs set below need characters to cover. Hide and Show
    // both use this, so text keeps its overrides, conditions included, on the way out and back.
    story->Insert(at, scrap.fText.Units());
    if (AttributeStrand* characters = story->GetCharStrand()) {
        int32 position = at;
        // Run lengths are added up from the insertion point: at 40, runs of 3 and 5 are set at 40
        // and 43. The paragraph runs below start again from the same point.
        for (const TextScrap::Run& run : scrap.fCharacterRuns) {
            characters->Set(position, run.fLength, run.fOverrides);
            position += run.fLength;
        }
    }
    if (AttributeStrand* paragraphs = story->GetParaStrand()) {
        int32 position = at;
        for (const TextScrap::Run& run : scrap.fParagraphRuns) {
            paragraphs->Set(position, run.fLength, run.fOverrides);
            position += run.fLength;
        }
    }
    story->AlignParagraphs(at, at + scrap.fText.Length());
}

// Takes [at, at + length) out of the story into a new hidden-text item held at one U+FEFF
// in its place.
bool Hide(TextModel* story, int32 at, int32 length)
{
    IDataBase* db = ::GetDataBase(story);
    ItemStrand* owned = ItemStrand::Of(story);
    AttributeStrand* characters = story->GetCharStrand();
    boost::shared_ptr<TextScrap> scrap;
    // The copy is taken before the story changes, so a failure here, or the refusal of anchored
    // items below, leaves the text where it was.
    if (!db || !owned || !characters || story->CopyRange(at, length, scrap) != kSuccess) return false;
    // Hidden text cannot hold anchored items: deleting the text would delete them.
    if (!scrap->fAnchoredItems.empty()) return false;
    if (!story->Delete(at, length) || !story->Insert(at, std::u16string(1, kAnchor))) return false;
    // The anchor gets an empty override list, so it carries no conditions of its own; they travel
    // with the text in the scrap.
    characters->Set(at, 1, AttributeBossList());
    const UID item = db->NewUID(kHiddenTextBoss);
    InterfacePtr<IOwnedItem> anchor(db, item, IID_IOWNEDITEM);
    // The character must already be at this place when the item is attached, and the item must
    // exist before it can own a thread below.
    if (!anchor || !owned->AddOwnedItem(at, item, kHiddenTextBoss)) return false;
    anchor->SetTextModelUID(::GetUID(story));
    int32 threadStart = -1;
    // A new thread must hold its closing character and nothing else, hence a span of 1. The text
    // is inserted in front of that character, so hiding 5 characters leaves one anchor in the text
    // and a thread with span 6.
    if (!story->AddOwnedThread(item, 0) || story->GetOwnedThreadSpan(item, 0, &threadStart) != 1) return false;
    InsertScrap(story, threadStart, *scrap);
    return true;
}

// The item's text back at its U+FEFF, which goes with the item; the range it takes now.
bool Show(TextModel* story, UID item, int32* start, int32* length)
{
    ItemStrand* owned = ItemStrand::Of(story);
    int32 threadStart = -1;
    const int32 span = story->GetOwnedThreadSpan(item, 0, &threadStart);
    // Tested before anything changes: an item without a thread or without a place in the text
    // cannot be shown.
    if (!owned || span <= 0 || owned->GetTextIndex(item) < 0) return false;
    boost::shared_ptr<TextScrap> scrap(new TextScrap);
    // span - 1 leaves the thread's closing character behind. A span of 1 has no text to copy, so
    // the fresh empty scrap is used and just the anchor goes away. The copy must come before
    // RemoveOwnedThread, which takes the text with it.
    if (span > 1 && story->CopyRange(threadStart, span - 1, scrap) != kSuccess) return false;
    if (!story->RemoveOwnedThread(item, 0)) return false;
    // The thread may have come before the anchor's own (a hidden item inside a cell).
    const int32 at = owned->GetTextIndex(item);
    if (at < 0 || !story->Delete(at, 1)) return false;
    InsertScrap(story, at, *scrap);
    if (start) *start = at;
    if (length) *length = scrap->fText.Length();
    return true;
}

bool IsHiddenThread(TextModel* story, int32 at)
{
    IDataBase* db = ::GetDataBase(story);
    // Walks the threads from the start of the story, adding up spans, until one contains the
    // position. With spans 20 and 6, position 22 falls in the thread that starts at 20. A position
    // outside the story ends in false.
    for (int32 threadStart = 0; threadStart < story->TotalLength();) {
        const int32 span = story->GetStoryThreadSpan(threadStart, nullptr);
        if (span <= 0) return false;
        if (at >= threadStart && at < threadStart + span) {
            // Hidden threads are owned by hidden-text items; find the owner by trying the
            // story's items.
            ItemStrand* owned = ItemStrand::Of(story);
            OwnedItemDataList items;
            if (owned) owned->CollectOwnedItems(0, story->TotalLength(), &items);
            for (const OwnedItemData& item : items) {
                if (item.fClassID != kHiddenTextBoss) continue;
                int32 start = -1;
                // The thread is hidden if some hidden-text item owns a thread starting at the same
                // place. Each call collects the items of the whole story, so it is costly to call
                // per character.
                if (story->GetOwnedThreadSpan(item.fUID, 0, &start) > 0 && start == threadStart) return true;
            }
            (void)db;
            return false;
        }
        threadStart += span;
    }
    return false;
}

// Hides every stretch of [start, end) whose conditions are all hidden, within one thread
// and between owned items' anchors; from the last to the first, so that the ones still to
// come keep their places. Text already hidden stays where it is.
void HideQualifying(TextModel* story, int32 start, int32 end)
{
    AttributeStrand* characters = story->GetCharStrand();
    ItemStrand* owned = ItemStrand::Of(story);
    IDataBase* db = ::GetDataBase(story);
    // Text in a hidden thread still carries its hidden conditions and would qualify again; without
    // this test it would be hidden a second time inside its own item.
    if (!characters || !owned || start >= end || IsHiddenThread(story, start)) return;
    struct Stretch {
        int32 fStart;
        int32 fLength;
    };
    std::vector<Stretch> stretches;
    int32 threadStart = 0;
    const int32 span = story->GetStoryThreadSpan(start, &threadStart);
    const int32 limit = std::min(end, threadStart + span - 1);  // never the thread's closing character
    // The story is left unchanged while stretches are collected, so the positions and run lengths
    // read here stay valid until the loop below does the hiding.
    for (int32 at = start; at < limit;) {
        int32 runLength = 0;
        const auto overrides = characters->GetLocalOverrides(at, &runLength);
        if (runLength <= 0) break;
        const int32 count = std::min(runLength, limit - at);
        if (IsHidden(db, ConditionsOf(overrides.get()))) {
            int32 from = at;
            // Runs one step past the run's end so that the last piece is closed as well. A hidden
            // run of 10 at 20 with an anchor at 24 gives stretches 20 to 23 and 25 to 29; the
            // anchor stays in the text because Hide refuses text with anchored items.
            for (int32 i = at; i <= at + count; ++i) {
                const bool anchorHere = i < at + count && owned->GetOwnedUID(i, kInvalidClass).IsValid();
                if (i == at + count || anchorHere) {
                    if (i > from) {
                        // Adjacent hidden runs that differ in their conditions or in other
                        // attributes are joined, so they go into one item with one anchor. An
                        // anchor between two pieces leaves a gap of one, which keeps them apart.
                        if (!stretches.empty() && stretches.back().fStart + stretches.back().fLength == from)
                            stretches.back().fLength += i - from;
                        else
                            stretches.push_back({from, i - from});
                    }
                    from = i + 1;
                }
            }
        }
        at += count;
    }
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) Hide(story, it->fStart, it->fLength);
}

// Brings back the hidden items of [start, end) whose text is no longer all hidden, then
// hides again what of it still is.
void ShowQualifying(TextModel* story, int32 start, int32 end)
{
    ItemStrand* owned = ItemStrand::Of(story);
    AttributeStrand* characters = story->GetCharStrand();
    IDataBase* db = ::GetDataBase(story);
    if (!owned || !characters) return;
    // The list is taken once, before any text moves. Later steps use the items' UIDs and ask the
    // story for current positions, so it does not matter that Show shifts the text.
    OwnedItemDataList items;
    owned->CollectOwnedItems(start, end - start, &items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->fClassID != kHiddenTextBoss) continue;
        int32 threadStart = -1;
        const int32 span = story->GetOwnedThreadSpan(it->fUID, 0, &threadStart);
        bool stillHidden = true;
        // Stops at the first run that is no longer hidden, and leaves out the closing character.
        // An item with no text keeps stillHidden true and stays where it is.
        for (int32 at = threadStart; span > 1 && at < threadStart + span - 1 && stillHidden;) {
            int32 runLength = 0;
            const auto overrides = characters->GetLocalOverrides(at, &runLength);
            if (runLength <= 0) break;
            stillHidden = IsHidden(db, ConditionsOf(overrides.get()));
            at += runLength;
        }
        if (stillHidden) continue;
        int32 shownStart = 0;
        int32 shownLength = 0;
        // One item may hold runs with different conditions. If runs under A and B were hidden
        // together and A is now visible, the whole item comes back and HideQualifying puts the B
        // part into a new item.
        if (Show(story, it->fUID, &shownStart, &shownLength))
            HideQualifying(story, shownStart, shownStart + shownLength);
    }
}

// The InterfacePtr gives up its reference on return, so the result is borrowed and must not be
// released. It is null when the reference gives no text model or one of another class than
// TextModel.
TextModel* StoryOf(const UIDRef& ref)
{
    InterfacePtr<ITextModel> model(ref, IID_ITEXTMODEL);
    return dynamic_cast<TextModel*>(model.get());
}

// Called from the commands' DoNotify, apart from Do, which makes the changes; the command is
// passed along with the message.
void NotifyStory(const UIDRef& story, ICommand* command)
{
    InterfacePtr<ISubject> subject(story, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, command);
}

// Gives UIDRef::gNull without a database or document, which callers detect by its null database.
UIDRef DocWorkspace(IDataBase* db)
{
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef::gNull;
}

// ---- Commands

// Item list: the document workspace. After Do: the new condition.
class CreateConditionCmd : public Command {
public:
    explicit CreateConditionCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("New Condition"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        // Anything but a single item is turned into a null reference, so one test of the interface
        // covers a wrong count and a wrong kind of object. The other commands here do the same.
        InterfacePtr<IConditionList> list(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_ICONDITIONLIST);
        if (!list) return Fail();
        const UID uid = db->NewUID(kConditionBoss);
        InterfacePtr<ICondition> condition(db, uid, IID_ICONDITION);
        if (!condition) return Fail();
        list->Add(uid);
        // Replaces the workspace in the item list, so after processing the caller reads the new
        // condition's UID from the command.
        SetItemList(UIDList(UIDRef(db, uid)));
    }
};

// Item list: the condition.
class RenameConditionCmd : public Command {
public:
    explicit RenameConditionCmd(IPMUnknown* boss) : Command(boss) {}
    // Filled in by CreateRenameConditionCmd before the command is processed.
    PMString fName;

protected:
    PMString CreateName() override { return FixedName("Rename Condition"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ICondition> condition(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_ICONDITION);
        InterfacePtr<IConditionList> list(ConditionUtils::QueryConditionList(items.GetDataBase()));
        if (!condition || !list) return Fail();
        // Names must be unique except for the empty one, which skips the lookup. Finding the
        // condition itself is allowed, so renaming it to its present name succeeds and changes
        // nothing.
        const UID other = fName.IsEmpty() ? kInvalidUID : list->FindByName(fName);
        if (other.IsValid() && other != items[0]) return Fail();
        condition->SetName(fName);
    }
};

// Item list: the condition. Its text in every story of the document follows.
class SetConditionVisibleCmd : public Command {
public:
    explicit SetConditionVisibleCmd(IPMUnknown* boss) : Command(boss) {}
    bool16 fVisible = kTrue;

protected:
    PMString CreateName() override { return FixedName(fVisible ? "Show Condition" : "Hide Condition"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ICondition> condition(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull, IID_ICONDITION);
        if (!condition) return Fail();
        // Must come before the stories are walked, because IsHidden reads the visibility from the
        // condition itself.
        condition->SetVisible(fVisible);
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
        for (int32 i = 0; stories && i < stories->GetAllTextModelCount(); ++i) {
            const UIDRef ref = stories->GetNthTextModelUID(i);
            TextModel* story = StoryOf(ref);
            if (!story) continue;
            // Noted for DoNotify whether or not any text moves, so each story visited is told.
            fChanged.push_back(ref);
            if (fVisible) {
                // The whole length is passed so that anchors in all threads are found, table cells
                // included.
                ShowQualifying(story, 0, story->TotalLength());
                continue;
            }
            // Every thread but the hidden ones, from the last.
            std::vector<int32> starts;
            // The thread starts are collected first, since hiding changes the story's length and
            // adds threads. Going from the last start to the first keeps the earlier ones valid.
            for (int32 at = 0; at < story->TotalLength();) {
                const int32 span = story->GetStoryThreadSpan(at, nullptr);
                if (span <= 0) break;
                starts.push_back(at);
                at += span;
            }
            for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
                // The span is read again at the time of use, and the closing character is left
                // out. A thread holding nothing else gives an empty range, which HideQualifying
                // ignores.
                const int32 span = story->GetStoryThreadSpan(*it, nullptr);
                HideQualifying(story, *it, *it + span - 1);
            }
        }
    }
    void DoNotify() override
    {
        for (const UIDRef& story : fChanged) NotifyStory(story, this);
    }

private:
    std::vector<UIDRef> fChanged;
};

// Item list: the story.
class ApplyConditionsCmd : public Command {
public:
    // Sets or adds conditions on a range, then hides what has come to qualify. The range is
    // checked in Do and not when the command is built, so it must fit the story as it is at
    // processing time.
    explicit ApplyConditionsCmd(IPMUnknown* boss) : Command(boss) {}
    int32 fStart = 0;
    int32 fLength = 0;
    std::vector<UID> fConditions;
    bool16 fReplace = kTrue;

protected:
    PMString CreateName() override { return FixedName("Apply Conditions"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        TextModel* story = StoryOf(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull);
        if (!story || fLength <= 0 || fStart < 0 || fStart + fLength > story->TotalLength()) return Fail();
        ChangeConditions(story, fStart, fStart + fLength, [this](std::vector<UID> had) {
            // Replacing gives each run the same list, and an empty one clears the conditions.
            // Adding keeps what each run had and appends what is new: a run with A given B and A
            // ends up with A, B.
            if (fReplace) return fConditions;
            for (UID uid : fConditions)
                if (std::find(had.begin(), had.end(), uid) == had.end()) had.push_back(uid);
            return had;
        });
        // Follows the attribute change because it reads the new conditions: text given nothing but
        // hidden conditions leaves view in the same command.
        HideQualifying(story, fStart, fStart + fLength);
    }
    void DoNotify() override { NotifyStory(GetItemListReference().GetRef(0), this); }
};

// Item list: the story.
class RemoveConditionsCmd : public Command {
public:
    // Takes the given conditions off a range and keeps the others. Text is not moved in or out of
    // hiding here.
    explicit RemoveConditionsCmd(IPMUnknown* boss) : Command(boss) {}
    int32 fStart = 0;
    int32 fLength = 0;
    std::vector<UID> fConditions;

protected:
    PMString CreateName() override { return FixedName("Remove Conditions"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        TextModel* story = StoryOf(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull);
        if (!story || fLength <= 0 || fStart < 0 || fStart + fLength > story->TotalLength()) return Fail();
        ChangeConditions(story, fStart, fStart + fLength, [this](std::vector<UID> had) {
            // A run with A, B, C that loses B keeps A, C in that order. If nothing remains,
            // ChangeConditions clears the attribute from the run.
            had.erase(std::remove_if(had.begin(), had.end(),
                                     [this](UID uid) {
                                         return std::find(fConditions.begin(), fConditions.end(), uid) !=
                                                fConditions.end();
                                     }),
                      had.end());
            return had;
        });
    }
    void DoNotify() override { NotifyStory(GetItemListReference().GetRef(0), this); }
};

// Item list: the story.
class ShowHiddenTextCmd : public Command {
public:
    // Brings back the named items whatever the visibility of their conditions. The text keeps its
    // condition attribute and is not tested again here, so it can be in view under hidden
    // conditions until a later command hides it.
    explicit ShowHiddenTextCmd(IPMUnknown* boss) : Command(boss) {}
    std::vector<UID> fItems;

protected:
    PMString CreateName() override { return FixedName("Show Hidden Text"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        TextModel* story = StoryOf(items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull);
        if (!story || fItems.empty()) return Fail();
        // Show finds each item's place afresh, so the items may come in any order. An item listed
        // twice fails the second time, since its thread is gone.
        for (UID item : fItems)
            if (!Show(story, item, nullptr, nullptr)) return Fail();
    }
    void DoNotify() override { NotifyStory(GetItemListReference().GetRef(0), this); }
};

// The reference is held by the command argument and the returned pointer is just a typed view of
// it for setting fields. It is null if creation failed or the object is of another class, so
// callers need test only this pointer.
template <class Cmd>
Cmd* MakeCommand(ClassID cls, InterfacePtr<ICommand>& command)
{
    command = InterfacePtr<ICommand>(CmdUtils::CreateCommand(cls));
    return dynamic_cast<Cmd*>(command.get());
}

}  // namespace

namespace ConditionUtils {

// The caller owns the reference in the result and gets null when the database has no document
// workspace.
IConditionList* QueryConditionList(IDataBase* db)
{
    const UIDRef workspace = DocWorkspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<IConditionList> list(workspace, IID_ICONDITIONLIST);
    return list.forget();
}

ICommand* CreateConditionCmd(IDataBase* db)
{
    const UIDRef workspace = DocWorkspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCreateConditionCmdBoss));
    if (!command) return nullptr;
    command->SetItemList(UIDList(workspace));
    // forget hands the reference to the caller instead of releasing it as the InterfacePtr goes
    // out of scope. The early returns keep the pointer, so a half-built command is released.
    return command.forget();
}

ICommand* CreateRenameConditionCmd(const UIDRef& condition, const PMString& name)
{
    InterfacePtr<ICommand> command;
    auto* own = MakeCommand<RenameConditionCmd>(kRenameConditionCmdBoss, command);
    if (!own || !condition.GetDataBase()) return nullptr;
    own->fName = name;
    command->SetItemList(UIDList(condition));
    return command.forget();
}

// The command is returned unprocessed: visibility and text change when it is executed, not here.
ICommand* CreateSetConditionVisibleCmd(const UIDRef& condition, bool16 visible)
{
    InterfacePtr<ICommand> command;
    auto* own = MakeCommand<SetConditionVisibleCmd>(kSetConditionVisibleCmdBoss, command);
    if (!own || !condition.GetDataBase()) return nullptr;
    own->fVisible = visible ? kTrue : kFalse;
    command->SetItemList(UIDList(condition));
    return command.forget();
}

ICommand* CreateApplyConditionsCmd(const UIDRef& story, int32 start, int32 length, const std::vector<UID>& conditions,
                                   bool16 replace)
{
    InterfacePtr<ICommand> command;
    auto* own = MakeCommand<ApplyConditionsCmd>(kApplyConditionsCmdBoss, command);
    if (!own || !story.GetDataBase()) return nullptr;
    // The range is stored as given; a negative start or a zero length is accepted here and makes
    // Do fail.
    own->fStart = start;
    own->fLength = length;
    own->fConditions = conditions;
    own->fReplace = replace ? kTrue : kFalse;
    command->SetItemList(UIDList(story));
    return command.forget();
}

ICommand* CreateRemoveConditionsCmd(const UIDRef& story, int32 start, int32 length, const std::vector<UID>& conditions)
{
    InterfacePtr<ICommand> command;
    auto* own = MakeCommand<RemoveConditionsCmd>(kRemoveConditionsCmdBoss, command);
    if (!own || !story.GetDataBase()) return nullptr;
    own->fStart = start;
    own->fLength = length;
    own->fConditions = conditions;
    command->SetItemList(UIDList(story));
    return command.forget();
}

ICommand* CreateShowHiddenTextCmd(const UIDRef& story, const std::vector<UID>& items)
{
    InterfacePtr<ICommand> command;
    auto* own = MakeCommand<ShowHiddenTextCmd>(kShowHiddenTextCmdBoss, command);
    if (!own || !story.GetDataBase()) return nullptr;
    // The items are not checked here; an empty list makes Do fail.
    own->fItems = items;
    command->SetItemList(UIDList(story));
    return command.forget();
}

bool16 IsInHiddenTextThread(const ITextModel* story, int32 at)
{
    if (!story) return kFalse;
    // Asks the story for the owner of the thread, so it works on any ITextModel, whereas
    // IsHiddenThread needs a TextModel and searches its items. Threads owned by kNoteBoss also
    // count, so a true result does not by itself mean conditional text.
    const UID owner = story->GetThreadOwner(at);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (!owner.IsValid() || !db) return kFalse;
    const ClassID cls = db->GetClass(owner);
    return cls == kHiddenTextBoss || cls == kNoteBoss ? kTrue : kFalse;
}

std::vector<UID> GetConditionsAt(const ITextModel* story, int32 at)
{
    InterfacePtr<IAttributeStrand> characters(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    if (!characters || at < 0 || at >= story->TotalLength()) return {};
    // The temporary returned by GetLocalOverrides lives until the end of this statement, long
    // enough for ConditionsOf to copy the UIDs out of it.
    return ConditionsOf(characters->GetLocalOverrides(at).get());
}

// Sorts the conditions of a range into those on all of it and those on just a part. For runs with
// A, B then A then A, C, everywhere is A and somewhere is B, C. Either output may be null, and
// both are left alone when the range is refused.
bool16 GetConditionsInRange(const ITextModel* story, int32 start, int32 length, std::vector<UID>* everywhere,
                            std::vector<UID>* somewhere)
{
    if (!story || start < 0 || length <= 0 || start + length > story->TotalLength()) return kFalse;
    std::vector<UID> all;
    std::vector<UID> some;
    bool first = true;
    for (int32 at = start; at < start + length;) {
        int32 runLength = 0;
        const std::vector<UID> conditions = GetConditionRun(story, at, start + length, &runLength);
        if (runLength <= 0) break;
        for (UID uid : conditions)
            if (std::find(some.begin(), some.end(), uid) == some.end()) some.push_back(uid);
        // The first run seeds the intersection, and later runs can only shrink it. The flag is
        // needed because an empty list is also a real result: a first run without conditions means
        // nothing is everywhere.
        if (first) {
            all = conditions;
            first = false;
        } else {
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&conditions](UID uid) {
                                         return std::find(conditions.begin(), conditions.end(), uid) ==
                                                conditions.end();
                                     }),
                      all.end());
        }
        at += runLength;
    }
    // Up to here some holds each condition met, once; taking away those found everywhere leaves
    // the partial ones.
    some.erase(std::remove_if(some.begin(), some.end(),
                              [&all](UID uid) { return std::find(all.begin(), all.end(), uid) != all.end(); }),
               some.end());
    if (everywhere) *everywhere = all;
    if (somewhere) *somewhere = some;
    return kTrue;
}

std::vector<UID> GetConditionRun(const ITextModel* story, int32 at, int32 end, int32* length)
{
    // Set first, so a refused position reports length 0, which is what stops the loop in
    // GetConditionsInRange.
    if (length) *length = 0;
    InterfacePtr<IAttributeStrand> characters(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    if (!characters || at < 0 || at >= story->TotalLength()) return {};
    end = std::min(end, story->TotalLength());
    int32 runLength = 0;
    const std::vector<UID> conditions = ConditionsOf(characters->GetLocalOverrides(at, &runLength).get());
    // At least 1, so the joining loop below looks past the starting position even if the strand
    // reports no run length.
    int32 reach = std::max(runLength, 1);
    // Runs that differ in other attributes only belong to the same condition run.
    while (at + reach < end) {
        int32 next = 0;
        const auto overrides = characters->GetLocalOverrides(at + reach, &next);
        if (next <= 0 || ConditionsOf(overrides.get()) != conditions) break;
        reach += next;
    }
    // The last joined run may pass the end and is cut there: with end 30 the same text gives 20.
    // The minimum of 1 lets callers that step by this length always move on.
    if (length) *length = std::max(1, std::min(reach, end - at));
    return conditions;
}

}  // namespace ConditionUtils

// The three classes with a ReadWrite are registered as persistent. The others store nothing: the
// report and the hidden text compute their answers, and the commands hold just the settings for
// their own run.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Condition, kConditionImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ConditionList, kConditionListImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrUIDList, kTextAttrUIDListImpl)
REGISTER_HOST_IMPLEMENTATION(ConditionAttrReport, kConditionAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(HiddenText, kHiddenTextImpl)
REGISTER_HOST_IMPLEMENTATION(CreateConditionCmd, kCreateConditionCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RenameConditionCmd, kRenameConditionCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetConditionVisibleCmd, kSetConditionVisibleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyConditionsCmd, kApplyConditionsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RemoveConditionsCmd, kRemoveConditionsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ShowHiddenTextCmd, kShowHiddenTextCmdImpl)
