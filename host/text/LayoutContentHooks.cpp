// Installs the text module's part in layout's page-item commands: copies of page items take
// copies of their stories along, a story goes when the last frame showing it is deleted, and
// a change to a story or its frames is seen to move the anchored items the story shows.

#include "ItemStrand.h"
#include "PageItemCopier.h"

#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "layout/PageItemContentHooks.h"
#include "tables/TablesIDs.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "session/SessionIDs.h"
#include "session/SignalBroadcaster.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int32 kDeepest = 64;

void DeleteStory(const UIDRef& story)
{
    IDataBase* db = story.GetDataBase();
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    if (!model) return;
    UIDList strands(db);
    for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IPMUnknown> strand(model->QueryStrand(strandClass, IID_IATTRIBUTESTRAND));
        if (strand) strands.Append(::GetUID(strand));
    }
    model.reset();
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    if (stories) stories->RemoveStory(story.GetUID());
    for (int32 i = 0; i < strands.Length(); ++i) db->DeleteUID(strands[i]);
    db->DeleteUID(story.GetUID());
}

// A deleted text frame leaves its story's thread; the story goes with its last frame.
void ReleaseTextFrame(const UIDRef& object)
{
    InterfacePtr<IMultiColumnTextFrame> frame(object, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return;
    const UIDRef story = frame->GetTextModelRef();
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    if (!frames) return;
    const int32 index = frames->GetFrameIndex(object.GetUID());
    if (index >= 0) frames->RemoveFrame(index);
    const bool last = frames->GetFrameCount() == 0;
    frames.reset();
    if (!last) return;
    // The story goes as the delete-story command takes one: its responders are told while
    // the story is still whole, so that what it held can be accounted for.
    InterfacePtr<ICommand> deletion(CmdUtils::CreateCommand(kDeleteStoryCmdBoss));
    if (deletion) {
        deletion->SetItemList(UIDList(story));
        SignalBroadcaster::Fire(kDeleteStoryRespService, UIDRef(story.GetDataBase(), story.GetDataBase()->GetRootUID()),
                                deletion);
    }
    DeleteStory(story);
}

bool IsStrandOf(IDataBase* db, UID story, ClassID strandClass, UID strandUID)
{
    InterfacePtr<ITextModel> model(db, story, IID_ITEXTMODEL);
    InterfacePtr<IPMUnknown> strand(model ? model->QueryStrand(strandClass, IID_IATTRIBUTESTRAND) : nullptr);
    return strand && ::GetUID(strand) == strandUID;
}

// The story whose character or paragraph attribute strand `changed` is; null for another object.
// Every command over text asks this, so the owners are kept by strand and each answer checked
// against the story: a document of many stories would otherwise be walked whole each time.
UIDRef StoryOfStrand(const UIDRef& changed)
{
    IDataBase* db = changed.GetDataBase();
    const ClassID cls = db ? db->GetClass(changed.GetUID()) : kInvalidClass;
    if (cls != kCharAttrStrandBoss && cls != kParaAttrStrandBoss) return UIDRef::gNull;
    struct Owners {
        IDataBase* fDataBase = nullptr;
        std::unordered_map<UID, UID> fStoryOf;
        std::unordered_set<UID> fIndexed;
    };
    thread_local Owners owners;
    if (owners.fDataBase != db) {
        owners.fDataBase = db;
        owners.fStoryOf.clear();
        owners.fIndexed.clear();
    }
    const auto known = owners.fStoryOf.find(changed.GetUID());
    if (known != owners.fStoryOf.end() && IsStrandOf(db, known->second, cls, changed.GetUID()))
        return UIDRef(db, known->second);
    // A strand not known yet belongs to a story made since: stories are added at the end of
    // the list, so the walk goes from the newest and stops at the owner, indexing what it passes.
    // Only when none of the new ones holds it are the stories known before asked again (one
    // may have new strands).
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    const int32 count = stories ? stories->GetAllTextModelCount() : 0;
    bool skipped = false;
    for (int32 pass = 0; pass < 2; ++pass) {
        for (int32 i = count - 1; i >= 0; --i) {
            const UIDRef storyRef = stories->GetNthTextModelUID(i);
            if (pass == 0 && known == owners.fStoryOf.end() && owners.fIndexed.count(storyRef.GetUID())) {
                skipped = true;
                continue;
            }
            InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
            if (!story) continue;
            owners.fIndexed.insert(storyRef.GetUID());
            UIDRef found = UIDRef::gNull;
            for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
                InterfacePtr<IPMUnknown> strand(story->QueryStrand(strandClass, IID_IATTRIBUTESTRAND));
                if (!strand) continue;
                owners.fStoryOf[::GetUID(strand)] = storyRef.GetUID();
                if (::GetUID(strand) == changed.GetUID() && strandClass == cls) found = storyRef;
            }
            if (found != UIDRef::gNull) return found;
        }
        if (!skipped) break;
    }
    return UIDRef::gNull;
}

// The story whose layout `changed` takes part in: the story itself, the story whose
// attributes (sizes, and so line breaks) a strand holds, the story a text frame shows, or
// that of a column's frame.
UIDRef StoryLaidOutBy(const UIDRef& changed)
{
    InterfacePtr<ITextModel> story(changed, IID_ITEXTMODEL);
    if (story) return changed;
    if (const UIDRef owner = StoryOfStrand(changed); owner != UIDRef::gNull) return owner;
    InterfacePtr<IMultiColumnTextFrame> frame(changed, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) {
        InterfacePtr<ITextFrameColumn> column(changed, IID_ITEXTFRAMECOLUMN);
        frame.reset(column ? column->QueryMultiColumnTextFrame() : nullptr);
    }
    return frame ? frame->GetTextModelRef() : UIDRef::gNull;
}

// Whether the story holds any item other than a table: a table is no page item, so nothing
// hangs in a frame because of where a table's anchor falls. Asked after every command that
// touches the story, so it reads the strand in place rather than listing a long story's items.
bool AnchorsItems(const UIDRef& story)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    const ItemStrand* owned = model ? ItemStrand::Of(model) : nullptr;
    if (!owned) return true;
    return owned->HoldsItemsOtherThan(kTableFrameBoss);
}

// Whether a frame lies inside an anchored item: read up to the first anchor or spread layer,
// never asking an anchor for its parent (that composes its story). Only such a frame can
// close a loop when text moves; one on a spread's layer stays where it is.
bool InsideAnAnchoredItem(IDataBase* db, UID frame)
{
    UID at = frame;
    for (int32 depth = 0; depth < kDeepest; ++depth) {
        if (InterfacePtr<IOwnedItem>(db, at, IID_IOWNEDITEM)) return true;
        const ClassID cls = db->GetClass(at);
        if (cls == kSpreadLayerBoss || cls == kSpreadBoss) return false;
        InterfacePtr<IHierarchy> item(db, at, IID_IHIERARCHY);
        const UID parent = item ? item->GetParentUID() : kInvalidUID;
        if (!parent.IsValid() || !db->IsValidUID(parent)) return false;
        at = parent;
    }
    return true;  // deeper than any tree: a loop the walk up tells
}

// An anchored item hangs in whichever frame of its story shows its anchor character, so a
// change to the story's text or thread, or to a frame's columns, can move it to any of them.
// A loop can then close only through a frame inside an anchored item, and each of those walks
// up through the anchored items it shows; a catalogue's thousand frames on their pages do not.
//
// Which frames those are is kept per story while no frame list and no item's place in a tree
// changed since (a command moving text moves no frame into or out of an item): the cards of a
// long catalogue are moved one command each.
class NestedFrames {
public:
    const std::vector<UID>& Of(const UIDRef& story)
    {
        const std::array<uint64, 5> counts = Counts();
        Kept& kept = fKept[{story.GetDataBase(), story.GetUID()}];
        if (kept.fValid && kept.fCounts == counts) return kept.fFrames;
        if (fKept.size() > kStoriesKept) {
            fKept.clear();
            return Of(story);
        }
        kept.fFrames.clear();
        InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
        IDataBase* db = story.GetDataBase();
        for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i)
            if (InsideAnAnchoredItem(db, frames->GetNthFrameUID(i))) kept.fFrames.push_back(frames->GetNthFrameUID(i));
        kept.fCounts = counts;
        kept.fValid = true;
        return kept.fFrames;
    }

private:
    static std::array<uint64, 5> Counts()
    {
        return {DataBaseChanges::Count(kFrameListImpl), DataBaseChanges::Count(kHierarchyImpl),
                DataBaseChanges::Count(kInlineHierarchyImpl), DataBaseChanges::Count(kMultiStateHierarchyImpl),
                DataBaseChanges::Count(kGraphicCellHierarchyImpl)};
    }

    struct Kept {
        bool fValid = false;
        std::array<uint64, 5> fCounts{};
        std::vector<UID> fFrames;
    };
    struct KeyHash {
        size_t operator()(const std::pair<IDataBase*, UID>& key) const
        {
            return std::hash<const void*>()(key.first) ^ std::hash<uint32>()(key.second.Get());
        }
    };
    static constexpr size_t kStoriesKept = 64;
    std::unordered_map<std::pair<IDataBase*, UID>, Kept, KeyHash> fKept;
};

void AddFramesOfTheStory(const UIDRef& changed, UIDList* items)
{
    const UIDRef story = StoryLaidOutBy(changed);
    // Only an item anchored in the story hangs where its text falls: a story anchoring none
    // (holding no items, or tables only) moves no parent, whatever changed in it.
    if (!AnchorsItems(story)) return;
    static NestedFrames nested;
    for (UID frame : nested.Of(story)) items->Append(frame);
}

bool Install()
{
    PageItemContentHooks::SetCopier(&PageItemCopier::Copy);
    PageItemContentHooks::AddReleaser(&ReleaseTextFrame);
    PageItemContentHooks::AddAffectedItemsFinder(&AddFramesOfTheStory);
    return true;
}

[[maybe_unused]] const bool gInstalled = Install();

}  // namespace
