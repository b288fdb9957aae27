/*
 * Carries out the story commands on the text model and its character and paragraph strands. Do
 * runs a command's DoText and, if no error is set, lets the auto-sized frame follow the text;
 * DoNotify then tells the story's observers. A typical DoText finds the story, lets the
 * pre-process hooks adjust local copies of the range, changes the text, then the attributes, and
 * ends with the post-process hooks. Failure travels through the global error code, so each failing
 * path must call Fail before it leaves. NewStoryCmd stands apart: it overrides Do itself and has
 * no story to start from.
 */
#include "TextCommands.h"

#include "AttributeStrand.h"
#include "ItemStrand.h"
#include "PageItemCopier.h"
#include "TextCommandHooks.h"
#include "StyleRefs.h"
#include "TextFrameAutoSizing.h"
#include "TextModel.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/IStyleGroupManager.h"
#include "text/PasteData.h"
#include "text/StyleUtils.h"
#include "text/TextTableHooks.h"
#include "tables/TablesIDs.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

#include <numeric>

namespace {

bool IsFormatting(const IPMUnknown* attribute)
{
    return StyleRefs::IsFormatting(attribute);
}

// Replaces [at, at + length) by `text`. With `keep` and something replaced, the new text
// takes the character overrides of the first replaced character;
// otherwise those an insertion takes. `overrides` are then applied to it.
bool ReplaceRange(TextModel& story, int32 at, int32 length, const std::u16string& text, bool keep,
                  const AttributeBossList* overrides)
{
    // Tested before the strand is read, so that the first replaced character is looked up only in
    // a range that may go.
    if (!story.IsDeletableRange(at, length)) return false;
    AttributeStrand* characters = story.GetCharStrand();
    std::unique_ptr<AttributeBossList> replaced;
    if (keep && length > 0 && characters) {
        // Copied before the deletion, which takes the character and its overrides away. A
        // character without overrides gives an empty list, not null, so Set below still runs and
        // the new text doesn't keep what an insertion would take.
        boost::shared_ptr<AttributeBossList> first = characters->GetLocalOverrides(at);
        replaced = std::make_unique<AttributeBossList>(first ? *first : AttributeBossList());
    }
    if (!story.Delete(at, length)) return false;
    // An empty replacement is a plain deletion: there are no new characters to carry attributes.
    if (text.empty()) return true;
    if (!story.Insert(at, text)) return false;
    const int32 count = static_cast<int32>(text.size());
    if (replaced && characters) characters->Set(at, count, *replaced);
    // Comes after Set, so that the caller's overrides are laid over the kept ones.
    if (overrides && characters) characters->Apply(at, count, *overrides);
    return true;
}

}  // namespace

TextModel* TextCommand::GetStory() const
{
    const UIDList* items = GetItemList();
    // The commands work on exactly one story; an empty or longer item list gives null, as does a
    // model that is not our TextModel. Callers answer null with Fail.
    if (!items || items->Length() != 1) return nullptr;
    InterfacePtr<ITextModel> model(items->GetRef(0), IID_ITEXTMODEL);
    return dynamic_cast<TextModel*>(model.get());
}

void TextCommand::Fail()
{
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
}

void TextCommand::Do()
{
    DoText();
    // DoText returns nothing, so the global error code is the only sign of how it went. An error
    // set by something DoText called skips the frame as well.
    if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) TextFrameAutoSizing::FollowText(GetStory());
}

void TextCommand::DoNotify()
{
    const UIDList* items = GetItemList();
    if (!items || items->Length() != 1) return;
    InterfacePtr<ISubject> subject(items->GetRef(0), IID_ISUBJECT);
    if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
}

PMString InsertTextCmd::CreateName()
{
    return FixedName("Insert Text");
}

void InsertTextCmd::DoText()
{
    TextModel* story = GetStory();
    // The hooks may move the position, so a local copy goes to them and is used from here on; the
    // command's own field stays as the factory set it.
    int32 position = fPosition;
    if (!story || TextCommandHooks::PreInsert(story, position, fText) != kSuccess) return Fail();
    if (!story->Insert(position, fText.Units())) return Fail();
    AttributeStrand* characters = story->GetCharStrand();
    if (characters && !fText.empty()) {
        // Clearing must come before applying: the other way round the overrides asked for would be
        // cleared with the inherited ones.
        if (fKillOverrides) characters->Clear(position, fText.Length(), IsFormatting);
        if (GetOverrides()) characters->Apply(position, fText.Length(), *GetOverrides());
    }
    TextCommandHooks::PostInsert(story, position, fText.Length());
}

namespace {

// A copy of each page item the scrap's text anchors, at its anchor character in the story.
bool PasteAnchoredItems(TextModel* story, int32 position, const TextScrap& scrap)
{
    // Without items the paste succeeds here, before a database or an item strand is asked for.
    if (scrap.fAnchoredItems.empty()) return true;
    IDataBase* db = ::GetDataBase(story);
    ItemStrand* strand = ItemStrand::Of(story);
    if (!db || !strand) return false;
    // A footnote's text holds no anchored items.
    const UID owner = story->GetThreadOwner(position, nullptr, nullptr);
    if (owner.IsValid() && db->GetClass(owner) == kFootnoteBoss) return false;
    for (const TextScrap::AnchoredItem& anchored : scrap.fAnchoredItems) {
        IDataBase* source = anchored.fAnchor.GetDataBase();
        // The scrap only refers to its items, so an item may be gone from its document by the time
        // of the paste. That fails the command.
        if (!source || !source->IsValidUID(anchored.fAnchor.GetUID())) return false;
        const UIDList copies = PageItemCopier::Copy(UIDList(anchored.fAnchor), db);
        // Anything but exactly one copy becomes kInvalidUID, so that a partial or multiple result
        // is not anchored.
        const UID copy = copies.Length() == 1 ? copies[0] : kInvalidUID;
        InterfacePtr<IOwnedItem> owner(db, copy, IID_IOWNEDITEM);
        if (!owner) return false;
        owner->SetTextModelUID(::GetUID(story));
        // Offsets count from the start of the scrap's text: an item at offset 3 in text pasted at
        // 20 is anchored at 23.
        if (!strand->AddOwnedItem(position + anchored.fOffset, copy, kInlineBoss)) return false;
    }
    return true;
}

// A fresh copy of each table the scrap's text anchors, at its anchor character in the story.
bool PasteTables(TextModel* story, int32 position, const TextScrap& scrap)
{
    for (const TextScrap::Table& table : scrap.fTables) {
        IDataBase* source = table.fTable.GetDataBase();
        // The source must still exist and still be a table model before it is copied.
        if (!source || !source->IsValidUID(table.fTable.GetUID()) ||
            source->GetClass(table.fTable.GetUID()) != kTableModelBoss)
            return false;
        if (!TextTableHooks::Copy(table.fTable, ::GetUIDRef(story), position + table.fOffset)) return false;
    }
    return true;
}

}  // namespace

PMString PasteTextCmd::CreateName()
{
    return FixedName("Paste");
}

void PasteTextCmd::DoText()
{
    TextModel* story = GetStory();
    int32 position = fPosition;
    if (!story || !fScrap || TextCommandHooks::PrePaste(story, position, fScrap.get()) != kSuccess) return Fail();
    // The text goes in first: the runs, items and tables below all address its characters by
    // position.
    if (!story->Insert(position, fScrap->fText.Units())) return Fail();
    const int32 count = fScrap->fText.Length();
    if (AttributeStrand* characters = story->GetCharStrand()) {
        int32 at = position;
        // Runs hold lengths only and follow one another without gaps. Pasted at 20, runs of 4 and
        // 6 characters cover 20 to 23 and 24 to 29.
        for (const TextScrap::Run& run : fScrap->fCharacterRuns) {
            characters->Set(at, run.fLength, run.fOverrides);
            at += run.fLength;
        }
    }
    if (AttributeStrand* paragraphs = story->GetParaStrand()) {
        int32 at = position;
        // The paragraph runs are counted from the same start, apart from the character runs.
        for (const TextScrap::Run& run : fScrap->fParagraphRuns) {
            paragraphs->Set(at, run.fLength, run.fOverrides);
            at += run.fLength;
        }
    }
    if (!PasteAnchoredItems(story, position, *fScrap)) return Fail();
    if (!PasteTables(story, position, *fScrap)) return Fail();
    story->AlignParagraphs(position, position + count);
    TextCommandHooks::PostPaste(story, position, PasteData({count}));
}

PMString DeleteTextCmd::CreateName()
{
    return FixedName("Delete Text");
}

void DeleteTextCmd::DoText()
{
    TextModel* story = GetStory();
    int32 start = fStart;
    int32 length = fLength;
    if (!story || TextCommandHooks::PreDelete(story, start, length) != kSuccess) return Fail();
    if (!story->Delete(start, length)) return Fail();
    // Reports the range as the pre-process hooks left it, which is the range that was deleted.
    TextCommandHooks::PostDelete(story, start, length);
}

PMString ReplaceTextCmd::CreateName()
{
    return FixedName("Replace Text");
}

void ReplaceTextCmd::DoText()
{
    TextModel* story = GetStory();
    int32 start = fStart;
    int32 length = fLength;
    if (!story || TextCommandHooks::PreReplace(story, start, length, fText) != kSuccess) return Fail();
    if (!ReplaceRange(*story, start, length, fText.Units(), fKeep, GetOverrides())) return Fail();
    // The length reported is that of the new text: putting 3 characters in place of 5 at position
    // 10 reports 10 and 3.
    TextCommandHooks::PostReplace(story, start, fText.Length(), fText);
}

PMString MultiReplaceTextCmd::CreateName()
{
    return FixedName("Replace Text");
}

// Every entry is checked against the text as it is before anything changes; they are
// then applied from the end backwards, so that each position still names what it named.
void MultiReplaceTextCmd::DoText()
{
    TextModel* story = GetStory();
    if (!story) return Fail();
    // The hooks see every entry against the text before any change, as the list names it.
    for (ITextModel::SingleReplacementInfo& entry : fList) {
        // The hooks work on the entries of fList themselves, so their changes hold for the checks,
        // the replacements and the list given to the post-process hooks.
        if (TextCommandHooks::PreReplace(story, entry.fPosition, entry.fLength, entry.fText) != kSuccess)
            return Fail();
    }
    // Indexes are sorted in place of the entries, so the post-process hooks get the list in the
    // caller's order.
    std::vector<size_t> order(fList.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort has to be stable. Of two accepted insertions at one position, the later in the list
    // is inserted first and the earlier then lands before it, so the texts read in list order.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return fList[a].fPosition < fList[b].fPosition; });
    int32 reached = 0;
    for (size_t index : order) {
        const ITextModel::SingleReplacementInfo& entry = fList[index];
        // Entries may touch but not overlap. After one at 10 of length 5, reached is 15: a next
        // position of 14 fails, 15 passes. Starting at 0 also refuses negative positions.
        if (entry.fPosition < reached || !story->IsDeletableRange(entry.fPosition, entry.fLength)) return Fail();
        reached = entry.fPosition + entry.fLength;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const ITextModel::SingleReplacementInfo& entry = fList[*it];
        if (!ReplaceRange(*story, entry.fPosition, entry.fLength, entry.fText.Units(), fKeep, GetOverrides()))
            return Fail();
    }
    TextCommandHooks::PostReplace(story, fList);
}

void MultiReplaceTextCmd::DoNotify()
{
    if (fNotify) TextCommand::DoNotify();
}

void ApplyTextAttrCmd::Set(int32 start, int32 length, const AttributeBossList& list, ClassID strand)
{
    fStart = start;
    fLength = length;
    fList.reset(list.Duplicate());
    fStrand = strand;
}

PMString ApplyTextAttrCmd::CreateName()
{
    return FixedName("Apply Attributes");
}

// A range running past the story's end is cut at the end; one starting outside fails.
// The paragraph strand takes whole paragraphs.
void ApplyTextAttrCmd::DoText()
{
    TextModel* story = GetStory();
    if (!story || !fList) return Fail();
    int32 start = fStart;
    int32 length = fLength;
    AttributeStrand* strand = nullptr;
    if (fStrand == kCharAttrStrandBoss) {
        strand = story->GetCharStrand();
        if (start < 0 || start >= story->TotalLength() || length <= 0) return Fail();
        // The start is already known to lie inside the story, so the subtraction stays positive.
        // In a story of 100, start 90 with length 50 is cut to 10.
        length = std::min(length, story->TotalLength() - start);
    } else if (fStrand == kParaAttrStrandBoss) {
        strand = story->GetParaStrand();
        // Widens the local copies only; the command keeps the range it was given.
        if (!story->WidenToParagraphs(&start, &length)) return Fail();
    }
    // A strand class that is neither of the two leaves the pointer null and fails here, as does a
    // story without the strand.
    if (!strand) return Fail();
    strand->Apply(start, length, *fList);
}

PMString ApplyStyleCmd::CreateName()
{
    return FixedName("Apply Style");
}

void ApplyStyleCmd::DoText()
{
    TextModel* story = GetStory();
    IDataBase* db = story ? ::GetDataBase(story) : nullptr;
    const bool paragraphs = fStrand == kParaAttrStrandBoss;
    if (!db || (!paragraphs && fStrand != kCharAttrStrandBoss)) return Fail();
    const IStyleInfo::StyleKind kind = paragraphs ? IStyleInfo::kParagraphStyle : IStyleInfo::kCharacterStyle;
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
    InterfacePtr<IStyleInfo> info(db, fStyle.IsValid() && db->IsValidUID(fStyle) ? fStyle : kInvalidUID,
                                  IID_ISTYLEINFO);
    // The style's kind must match the strand: a character style can't go on the paragraph strand,
    // nor the reverse. All that can fail is tested before a strand is changed, so a refused style
    // leaves the attributes as they were.
    if (!manager || !info || info->GetStyleKind() != kind) return Fail();

    int32 start = fStart;
    int32 length = fLength;
    if (paragraphs ? !story->WidenToParagraphs(&start, &length)
                   : start < 0 || start >= story->TotalLength() || length <= 0)
        return Fail();
    length = std::min(length, story->TotalLength() - start);
    AttributeStrand* strand = paragraphs ? story->GetParaStrand() : story->GetCharStrand();
    AttributeStrand* characters = story->GetCharStrand();
    // A paragraph style needs the character strand too, because clearing overrides below reaches
    // into it.
    if (!strand || !characters) return Fail();

    const ClassID referenceClass = StyleRefs::AttributeClassFor(kind);
    // The root style is expressed by having no style reference, so choosing it takes the present
    // reference away and applies nothing.
    if (fStyle == manager->GetRootStyleUID()) {
        strand->Clear(start, length, [referenceClass](const IPMUnknown* a) { return ::GetClass(a) == referenceClass; });
    } else {
        InterfacePtr<IPMUnknown> reference = StyleRefs::MakeReference(db, fStyle);
        if (!reference) return Fail();
        AttributeBossList list;
        list.ApplyAttribute(reference);
        strand->Apply(start, length, list);
    }

    // For a character style, strand and characters are the same strand, so one pass is enough; a
    // paragraph style clears both strands over the widened range.
    const auto clear = [&](const std::function<bool(const IPMUnknown*)>& remove) {
        characters->Clear(start, length, remove);
        if (paragraphs) strand->Clear(start, length, remove);
    };
    // Clearing all takes precedence; the conflicting flag counts only without it.
    if (fClearAll) {
        clear(IsFormatting);
    } else if (fClearConflicting) {
        const AttributeBossList shown = StyleUtils::GetResolvedAttributes(UIDRef(db, fStyle));
        // Only formatting of a class found among the style's resolved attributes goes; an override
        // of a class the style says nothing about stays.
        clear([&shown](const IPMUnknown* a) { return IsFormatting(a) && shown.ContainsAttribute(::GetClass(a)); });
    }
}

void ApplyStyleCmd::DoNotify()
{
    if (fNotify) TextCommand::DoNotify();
}

PMString ClearOverridesCmd::CreateName()
{
    return FixedName("Clear Overrides");
}

void ClearOverridesCmd::DoText()
{
    TextModel* story = GetStory();
    AttributeStrand* characters = story ? story->GetCharStrand() : nullptr;
    int32 start = fStart;
    int32 requested = fLength;
    ClassID strand = fStrand == kParaAttrStrandBoss ? kParaAttrStrandBoss : kCharAttrStrandBoss;
    if (!characters) return Fail();
    const std::unique_ptr<AttributeBossList> substitute =
        TextCommandHooks::PreClearOverrides(story, start, requested, fClasses.get(), strand);
    // Checked after the hooks, since they may have changed the start and the length.
    if (start < 0 || start >= story->TotalLength() || requested <= 0) return Fail();
    // A hook's substitute takes the place of the caller's classes. It is owned by this method, so
    // it outlives the predicate below that points to it.
    const AttributeBossList* classes = substitute ? substitute.get() : fClasses.get();
    // A class named by the caller goes whatever it is (a plug-in's marker attribute is no
    // formatting, yet must be removable); without names only formatting goes. Style
    // references stay either way.
    const auto remove = [classes](const IPMUnknown* a) {
        if (!classes) return IsFormatting(a);
        const ClassID cls = ::GetClass(a);
        return classes->ContainsAttribute(cls) && cls != kTextAttrParaStyleBoss && cls != kTextAttrCharStyleBoss;
    };
    const int32 length = std::min(requested, story->TotalLength() - start);
    // kInvalidClass passes this test and the one for paragraphs, which is how both strands get
    // cleared.
    if (fStrand != kParaAttrStrandBoss) characters->Clear(start, length, remove);
    // Widening works on copies, so that the post-process hooks hear of the characters asked for
    // and not of whole paragraphs.
    int32 paragraphStart = start;
    int32 widened = length;
    AttributeStrand* paragraphs = story->GetParaStrand();
    if (fStrand != kCharAttrStrandBoss && paragraphs && story->WidenToParagraphs(&paragraphStart, &widened))
        paragraphs->Clear(paragraphStart, widened, remove);
    TextCommandHooks::PostClearOverrides(story, start, length);
}

PMString NewStoryCmd::CreateName()
{
    return FixedName("New Story");
}

void NewStoryCmd::Do()
{
    const UIDList* items = GetItemList();
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    // The story list sits on the document's root object; without an item list or database the
    // lookup is made with an invalid UID and the command fails before creating anything.
    InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, IID_ISTORYLIST);
    if (!stories) return ErrorUtils::PMSetGlobalErrorCode(kFailure);

    const UID story = db->NewUID(kTextStoryBoss);
    const UID strand = db->NewUID(kCharAttrStrandBoss);
    const UID paragraphs = db->NewUID(kParaAttrStrandBoss);
    InterfacePtr<ITextModel> model(db, story, IID_ITEXTMODEL);
    auto* text = dynamic_cast<TextModel*>(model.get());
    if (!text) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    // The strands must exist by now, as the story is given their UIDs. It joins the story list
    // only afterwards, so the list never names a story that has no strands.
    text->Initialize(strand, paragraphs);
    stories->AddStory(story);

    UIDList created(db);
    created.Append(story);
    // The caller finds the new story here: the object that named the document gives way to it.
    SetItemList(created);
}

// Ties each concrete command to its implementation ID. TextCommand and OverridesHolder are bases
// only and have no entry.
REGISTER_HOST_IMPLEMENTATION(InsertTextCmd, kInsertTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteTextCmd, kDeleteTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(PasteTextCmd, kPasteTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ReplaceTextCmd, kReplaceTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(MultiReplaceTextCmd, kMultiReplaceTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyTextAttrCmd, kApplyTextAttrCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyStyleCmd, kApplyStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ClearOverridesCmd, kClearOverridesCmdImpl)
REGISTER_HOST_IMPLEMENTATION(NewStoryCmd, kNewStoryCmdImpl)
