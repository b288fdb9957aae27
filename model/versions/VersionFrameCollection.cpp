// Page items stored as a collection of banked frames, their stacking order, and a placed
// frame put back at its place in it.

#include "TBVersionContainers.h"
#include "TBVersionFrameBank.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/HierarchyUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "layout/StackingOrder.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"

#include <algorithm>

namespace {

// Frames whose items are in a document come first, in stacking order; the others after
// them, by descending UID. One key for every pair, so the order is the same however the
// list started (a mixed comparison of order and UID would not be).
bool StacksBefore(const VersionFrame& a, const VersionFrame& b)
{
    InterfacePtr<IHierarchy> first(a.fSourceItem, IID_IHIERARCHY), second(b.fSourceItem, IID_IHIERARCHY);
    if (first && second) return StackingOrder::IsBehind(first, second) != kFalse;
    // Exactly one of the two has a page item here, and that one goes first.
    if (first || second) return first != nullptr;
    // Of two frames without page items, UID 70 comes before UID 40.
    return b.fSourceItem.GetUID().Get() < a.fSourceItem.GetUID().Get();
}

VersionFramePtr FindFrame(const std::vector<VersionFramePtr>& frames, const PMString& name, int32 position)
{
    // Name and position must both match; among duplicates the first in list order wins.
    for (const VersionFramePtr& frame : frames)
        if (frame->fName == name && frame->fPaginationPosition == position) return frame;
    return {};
}

VersionFramePtr FindStackingIndex(const std::vector<VersionFramePtr>& frames, int32 index)
{
    // Indexes exist only after SortByZOrder and start at 1; an empty result tells Restack that it
    // has passed the front frame.
    for (const VersionFramePtr& frame : frames)
        if (frame->fStackingIndex == index) return frame;
    return {};
}

}  // namespace

bool16 IsFrameChildOfSpread(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return kFalse;
    // Only the direct parent counts, so a frame inside a group or another frame gives kFalse.
    InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
    if (!parent) return kFalse;
    InterfacePtr<ISpreadLayer> layer(parent, IID_ISPREADLAYER);
    return layer ? kTrue : kFalse;
}

void VersionFrameCollection::StoreFrameIfNeeeded(const UIDRef& item, int16 storeContent)
{
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (script && IsFrameChildOfSpread(item)) {
        auto frame = std::make_shared<VersionFrame>();
        // The record joins the list before its capture, so a capture that ends early still leaves
        // a frame with its bounds.
        fFrames.push_back(frame);
        Utils<IGeometryFacade> geometry;
        const PMRect bounds =
            geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                     : PMRect();
        frame->fPosition = bounds.GetPoint(PMRect::kTopLeft);
        frame->StoreFrame(item, storeContent ? kTrue : kFalse);
        frame->fWidth = bounds.Right() - bounds.Left();
        frame->fHeight = bounds.Bottom() - bounds.Top();
    }
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // The descent also runs through items that were not stored themselves, which lets a caller
    // pass a container and reach the frames below it.
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
        StoreFrameIfNeeeded(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), storeContent);
}

void VersionFrameCollection::StoreUIDList(const UIDList& items)
{
    // Content is left out because matching needs only name and position. Frames are appended in
    // the given order and get no stacking index here.
    for (int32 i = 0; i < items.Length(); ++i) StoreFrameIfNeeeded(items.GetRef(i), 0);
}

void VersionFrameCollection::SortByZOrder()
{
    // Equal frames keep their relative order because the sort is stable.
    std::stable_sort(fFrames.begin(), fFrames.end(),
                     [](const VersionFramePtr& a, const VersionFramePtr& b) { return StacksBefore(*a, *b); });
    int32 index = 1;
    // The numbers must run without gaps, as Restack stops at the first index it cannot find.
    for (const VersionFramePtr& frame : fFrames) frame->fStackingIndex = index++;
}

void VersionFrameCollection::SetSlotTag(const PMString& tag) const
{
    for (const VersionFramePtr& frame : fFrames) frame->SetSlotTag(tag);
}

void VersionFrameCollection::ApplyZOrder(const UIDRef& placed, const VersionFrame& banked, ITBVersionData* versions,
                                         const PMString& version, const PMString& slotName) const
{
    if (!versions) return;
    K2Vector<ContainerData*> containers;
    // The containers of this version and slot show which of the banked frames are on the page now.
    versions->GetContainersForSlot(VersionSlot(version, slotName), containers, nullptr);
    // Placeholders stand for frames not placed: they have no page item.
    UIDList items(placed.GetDataBase());
    for (ContainerData* container : containers)
        if (container && container->GetFrameRef().GetDataBase() == placed.GetDataBase() &&
            container->GetFrameRef().GetUID().IsValid())
            items.Append(container->GetFrameRef().GetUID());
    // The result is not needed: when no neighbour is found, the frame stays where the import put
    // it.
    Restack(placed, banked, items);
}

// Looks through the bank for the nearest frame in front of the placed one that is also on the page
// under the same parent, and moves the placed frame to that frame's child index. Returns kTrue
// only when a move succeeded.
bool16 VersionFrameCollection::Restack(const UIDRef& placed, const VersionFrame& banked, const UIDList& slotItems) const
{
    InterfacePtr<IHierarchy> hierarchy(placed, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    if (!parent) return kFalse;
    const VersionFramePtr own = FindFrame(fFrames, banked.fName, banked.fPaginationPosition);
    if (!own) return kFalse;

    VersionFrameCollection placedFrames;
    placedFrames.StoreUIDList(slotItems);
    // Take a bank of A, B, C and D, numbered 1 to 4, with B being placed, C absent from the page
    // and D at child index 5. The search starts at 3, skips C, finds D at 4 and asks for B to go
    // to index 5, just behind D.
    for (int32 k = own->fStackingIndex + 1;; ++k) {
        const VersionFramePtr next = FindStackingIndex(fFrames, k);
        // Nothing in front of the frame could be used, so its stacking is left alone; this is also
        // the way out for the topmost frame.
        if (!next) return kFalse;
        const VersionFramePtr there = FindFrame(placedFrames.fFrames, next->fName, banked.fPaginationPosition);
        if (!there) continue;
        InterfacePtr<IHierarchy> item(there->fSourceItem, IID_IHIERARCHY);
        const int32 at = item ? parent->GetChildIndex(item.get()) : -1;
        // A negative index means the neighbour has another parent, such as a different layer, and
        // gives no place to insert at.
        if (at < 0) continue;
        InterfacePtr<ICommand> move(HierarchyUtils::CreateAddToHierarchyCmd(UIDList(placed), ::GetUIDRef(parent), at));
        if (move && CmdUtils::ProcessCommand(move) == kSuccess) return kTrue;
        // The error of a failed move is cleared so that the next neighbour can be tried.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

VersionFrameCollectionPtr VersionFrameCollectionBank::StoreLibraryAsset(const PMString& name, const UIDList& items,
                                                                        int16 storeContent, PMRect*)
{
    auto collection = std::make_shared<VersionFrameCollection>();
    // An asset of the same name is replaced, while holders of the earlier shared pointer keep the
    // old collection.
    fLibraryAssets[name] = collection;
    collection->fName = name;
    for (int32 i = 0; i < items.Length(); ++i) collection->StoreFrameIfNeeeded(items.GetRef(i), storeContent);
    // Sorting waits until all items are in, because the stacking indexes number the whole
    // collection.
    collection->SortByZOrder();
    return collection;
}
