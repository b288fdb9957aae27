#include "PageItemCopier.h"

#include "HyperlinkEdits.h"
#include "TextReferenceCopier.h"

#include "layout/AncestorWalk.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "text/IItemStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace {

void AppendOnce(UIDList& list, UID uid)
{
    if (uid.IsValid() && list.Location(uid) < 0) list.Append(uid);
}

// The story a frame shows and the strands the story keeps its attributes in.
void AddStoryOf(const UIDRef& object, UIDList& objects, UIDList& stories)
{
    InterfacePtr<IMultiColumnTextFrame> frame(object, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return;
    const UIDRef storyRef = frame->GetTextModelRef();
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story || stories.Location(storyRef.GetUID()) >= 0) return;
    stories.Append(storyRef.GetUID());
    AppendOnce(objects, storyRef.GetUID());
    for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IPMUnknown> strand(story->QueryStrand(strandClass, IID_IATTRIBUTESTRAND));
        if (strand) AppendOnce(objects, ::GetUID(strand));
    }
    // Page items anchored in the story's text go with it (the copied strand forgets the rest).
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    OwnedItemDataList items;
    if (owned) owned->CollectOwnedItems(0, story->TotalLength(), &items);
    for (const OwnedItemData& item : items) {
        InterfacePtr<IHierarchy> anchored(storyRef.GetDataBase(), item.fUID, IID_IHIERARCHY);
        UIDList tree(storyRef.GetDataBase());
        if (anchored) anchored->GetDescendents(&tree, IID_IHIERARCHY, kTrue);
        for (int32 j = 0; j < tree.Length(); ++j) AppendOnce(objects, tree[j]);
    }
}

// A copied story keeps only the copied frames of its thread, and joins the document's stories.
void AdoptStory(const UIDRef& story, IStoryList* storyList)
{
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    if (frames)
        for (int32 i = frames->GetFrameCount() - 1; i >= 0; --i)
            if (!frames->GetNthFrameUID(i).IsValid()) frames->RemoveFrame(i);
    if (storyList) storyList->AddStory(story.GetUID());
}

}  // namespace

namespace PageItemCopier {

UIDList Copy(const UIDList& items, IDataBase* target)
{
    IDataBase* source = items.GetDataBase();
    UIDList objects(source);
    UIDList stories(source);
    std::vector<int32> topIndex;  // per item: its place in `objects`, -1 when not copied
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        // An item inside another of the items goes with it; one item alone is inside no
        // other, and its walk up would ask an inline for the column it shows in.
        if (!item || objects.Location(items[i]) >= 0 || (items.Length() > 1 && AncestorWalk(item).Find(items))) {
            topIndex.push_back(-1);
            continue;
        }
        topIndex.push_back(objects.Length());
        UIDList subtree(source);
        item->GetDescendents(&subtree, IID_IHIERARCHY, kTrue);
        for (int32 j = 0; j < subtree.Length(); ++j) AppendOnce(objects, subtree[j]);
    }
    // The list grows as stories bring their anchored items, whose text frames bring theirs.
    for (int32 j = 0; j < objects.Length(); ++j) AddStoryOf(objects.GetRef(j), objects, stories);

    UIDList copies(target);
    if (!target || objects.IsEmpty()) {
        for (size_t i = 0; i < topIndex.size(); ++i) copies.Append(kInvalidUID);
        return copies;
    }
    TextReferenceCopier references(source, target);
    for (int32 s = 0; s < stories.Length(); ++s) references.AddStory(stories[s]);
    for (UID carried : references.GetCarried()) AppendOnce(objects, carried);
    const UIDList copied = DataBaseFactory::CopyObjects(objects, target, references.GetReferences());
    HyperlinkEdits::PageItemsCopied(objects, copied);
    InterfacePtr<IStoryList> storyList(target, target->GetRootUID(), IID_ISTORYLIST);
    for (int32 s = 0; s < stories.Length(); ++s) {
        const UID copy = copied[objects.Location(stories[s])];
        if (copy.IsValid()) AdoptStory(UIDRef(target, copy), storyList);
    }
    for (int32 index : topIndex) copies.Append(index < 0 ? kInvalidUID : copied[index]);
    return copies;
}

}  // namespace PageItemCopier
