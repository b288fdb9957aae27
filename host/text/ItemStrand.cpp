#include "ItemStrand.h"
#include "RemovedRanges.h"

#include "text/ITextModel.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// A page item goes with everything inside it; any other owned object alone.
void DeleteOwnedObject(IDataBase* db, UID uid)
{
    if (!db || !db->IsValidUID(uid)) return;
    InterfacePtr<IHierarchy> hierarchy(db, uid, IID_IHIERARCHY);
    if (hierarchy) {
        hierarchy.reset();
        FrameUtils::DeleteItemTree(UIDRef(db, uid));
        return;
    }
    db->DeleteUID(uid);
}

}  // namespace

ItemStrand::ItemStrand(IPMUnknown* boss) : CPMUnknown<IItemStrand>(boss) {}

int32 ItemStrand::GetOwnedItemCount() const
{
    return static_cast<int32>(fItems.size());
}

void ItemStrand::CollectOwnedItems(int32 start, int32 length, OwnedItemDataList* list) const
{
    if (!list) return;
    for (const OwnedItemData& item : fItems)
        if (item.fAt >= start && item.fAt < start + length) list->push_back(item);
}

UID ItemStrand::GetOwnedUID(int32 at, ClassID cls) const
{
    const auto item = std::lower_bound(fItems.begin(), fItems.end(), at,
                                       [](const OwnedItemData& d, int32 index) { return d.fAt < index; });
    for (auto it = item; it != fItems.end() && it->fAt == at; ++it)
        if (!cls.IsValid() || it->fClassID == cls) return it->fUID;
    return kInvalidUID;
}

int32 ItemStrand::GetTextIndex(UID item) const
{
    for (const OwnedItemData& owned : fItems)
        if (owned.fUID == item) return owned.fAt;
    return -1;
}

bool16 ItemStrand::AddOwnedItem(int32 at, UID item, ClassID cls)
{
    InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
    if (!story || !item.IsValid() || at < 0 || at >= story->TotalLength()) return kFalse;
    if (GetOwnedUID(at, kInvalidClass).IsValid() || GetTextIndex(item) >= 0) return kFalse;
    PreDirty();
    const auto place = std::find_if(fItems.begin(), fItems.end(), [at](const OwnedItemData& d) { return d.fAt > at; });
    fItems.insert(place, OwnedItemData{at, item, cls});
    return kTrue;
}

void ItemStrand::RemoveOwnedItem(UID item)
{
    const auto found =
        std::find_if(fItems.begin(), fItems.end(), [item](const OwnedItemData& d) { return d.fUID == item; });
    if (found == fItems.end()) return;
    PreDirty();
    fItems.erase(found);
}

void ItemStrand::Inserted(int32 at, int32 count)
{
    if (count <= 0 || std::none_of(fItems.begin(), fItems.end(), [at](const OwnedItemData& d) { return d.fAt >= at; }))
        return;
    PreDirty();
    for (OwnedItemData& item : fItems)
        if (item.fAt >= at) item.fAt += count;
}

void ItemStrand::Deleted(int32 at, int32 count)
{
    if (count <= 0 || std::none_of(fItems.begin(), fItems.end(), [at](const OwnedItemData& d) { return d.fAt >= at; }))
        return;
    PreDirty();
    std::vector<UID> gone;
    std::vector<OwnedItemData> kept;
    for (OwnedItemData item : fItems) {
        if (item.fAt >= at && item.fAt < at + count) {
            gone.push_back(item.fUID);
            continue;
        }
        if (item.fAt >= at + count) item.fAt -= count;
        kept.push_back(item);
    }
    fItems = std::move(kept);
    IDataBase* db = ::GetDataBase(this);
    for (UID uid : gone) DeleteOwnedObject(db, uid);
}

void ItemStrand::Deleted(const RemovedRanges& ranges)
{
    const int32 first = ranges.First();
    if (ranges.Empty() ||
        std::none_of(fItems.begin(), fItems.end(), [first](const OwnedItemData& d) { return d.fAt >= first; }))
        return;
    PreDirty();
    std::vector<UID> gone;
    std::vector<OwnedItemData> kept;
    for (OwnedItemData item : fItems) {
        if (ranges.Holds(item.fAt)) {
            gone.push_back(item.fUID);
            continue;
        }
        item.fAt = ranges.Map(item.fAt);
        kept.push_back(item);
    }
    fItems = std::move(kept);
    IDataBase* db = ::GetDataBase(this);
    for (UID uid : gone) DeleteOwnedObject(db, uid);
}

// The count, then each item's index, UID and class.
void ItemStrand::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 count = GetOwnedItemCount();
    stream->XferInt32(count);
    std::vector<OwnedItemData> items = fItems;
    if (stream->IsReading())
        StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes + StreamUtil::kReferenceBytes);
    if (stream->IsReading()) items.assign(static_cast<size_t>(std::max(count, 0)), OwnedItemData{});
    for (OwnedItemData& item : items) {
        stream->XferInt32(item.fAt);
        stream->XferReference(item.fUID);
        int32 cls = static_cast<int32>(item.fClassID.Get());
        stream->XferInt32(cls);
        item.fClassID = ClassID(static_cast<uint32>(cls));
    }
    if (!stream->IsReading()) return;
    // Items whose objects did not come along (a copy of the story alone) are forgotten; the
    // rest are kept in text order, whatever the stream held.
    items.erase(std::remove_if(items.begin(), items.end(), [](const OwnedItemData& d) { return !d.fUID.IsValid(); }),
                items.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const OwnedItemData& a, const OwnedItemData& b) { return a.fAt < b.fAt; });
    fItems = std::move(items);
}

ItemStrand* ItemStrand::Of(const IPMUnknown* story)
{
    InterfacePtr<IItemStrand> strand(story, IID_IITEMSTRAND);
    return dynamic_cast<ItemStrand*>(strand.get());
}

bool ItemStrand::HoldsItemsOtherThan(ClassID cls) const
{
    return std::any_of(fItems.begin(), fItems.end(), [cls](const OwnedItemData& item) { return item.fClassID != cls; });
}

UIDList ItemStrand::ItemsOfClass(const ITextModel* story, ClassID cls)
{
    UIDList items(::GetDataBase(story));
    const ItemStrand* owned = story ? Of(story) : nullptr;
    if (!owned) return items;
    for (const OwnedItemData& item : owned->fItems)
        if (item.fClassID == cls) items.Append(item.fUID);
    return items;
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ItemStrand, kItemStrandImpl)
