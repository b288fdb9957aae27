#include "ItemStrand.h"
#include "RemovedRanges.h"

#include "text/ITextModel.h"
#include "text/StoryEditListeners.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <memory>

namespace {

// A page item goes with everything inside it and what that holds (a text frame's story goes
// with its last frame, as when the item itself is deleted); any other owned object alone.
void DeleteOwnedObject(IDataBase* db, UID uid)
{
    if (!db || !db->IsValidUID(uid)) return;
    InterfacePtr<IHierarchy> hierarchy(db, uid, IID_IHIERARCHY);
    if (hierarchy) {
        UIDList tree(db);
        hierarchy->GetDescendents(&tree, IID_IHIERARCHY, kTrue);
        hierarchy.reset();
        for (int32 i = 0; i < tree.Length(); ++i) PageItemContentHooks::Release(tree.GetRef(i));
        FrameUtils::DeleteItemTree(UIDRef(db, uid));
        return;
    }
    db->DeleteUID(uid);
}

}  // namespace

// Takes back one change of the items: those from fFirst on give way to the ones that stood
// there before, kept in turn for a redo. A story holds thousands of items and its changes
// touch the end of the list (or the items after an edit): imaging them all at every command
// of a long sequence would cost the list's size each time.
class ItemStrand::Edit final : public JournalEdit {
public:
    Edit(const ItemStrand& strand, size_t first)
        : fFirst(std::min(first, strand.fItems.size())),
          fTail(strand.fItems.begin() + static_cast<std::ptrdiff_t>(fFirst), strand.fItems.end())
    {
    }

    void Revert(IPMUnknown* implementation) override
    {
        auto* strand = static_cast<ItemStrand*>(implementation);
        std::vector<OwnedItemData>& items = strand->fItems;
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(std::min(fFirst, items.size()));
        std::vector<OwnedItemData> replaced(first, items.end());
        items.erase(first, items.end());
        items.insert(items.end(), fTail.begin(), fTail.end());
        // The characters whose items came or went, or moved (their text moves back on its own).
        int32 low = -1, high = -1;
        for (const auto* list : {&fTail, &replaced})
            for (const OwnedItemData& item : *list) {
                low = low < 0 ? item.fAt : std::min(low, item.fAt);
                high = std::max(high, item.fAt);
            }
        fTail = std::move(replaced);
        if (low >= 0) strand->ItemsChanged(low, high - low + 1);
    }

private:
    size_t fFirst;
    std::vector<OwnedItemData> fTail;
};

// Takes back a change that took `taken` out at fFirst, put fPut items in there, and moved
// the items after them by fDelta characters: what an edit of the text or one item does. It
// keeps those items alone, not every item after the change, so that a sequence moving the
// cards of a long catalogue one by one journals each card once rather than each card's tail.
class ItemStrand::ShiftEdit final : public JournalEdit {
public:
    ShiftEdit(size_t first, std::vector<OwnedItemData> taken, size_t put, int32 delta)
        : fFirst(first), fTaken(std::move(taken)), fPut(put), fDelta(delta)
    {
    }

    void Revert(IPMUnknown* implementation) override
    {
        auto* strand = static_cast<ItemStrand*>(implementation);
        std::vector<OwnedItemData>& items = strand->fItems;
        const size_t first = std::min(fFirst, items.size());
        const size_t put = std::min(fPut, items.size() - first);
        // As the tail's edit tells: every item from the first on came, went or moved.
        int32 low = -1, high = -1;
        const auto take = [&](const OwnedItemData& item) {
            low = low < 0 ? item.fAt : std::min(low, item.fAt);
            high = std::max(high, item.fAt);
        };
        for (size_t i = first; i < items.size(); ++i) take(items[i]);
        std::vector<OwnedItemData> putBack(items.begin() + static_cast<std::ptrdiff_t>(first),
                                           items.begin() + static_cast<std::ptrdiff_t>(first + put));
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(first),
                    items.begin() + static_cast<std::ptrdiff_t>(first + put));
        for (size_t i = first; i < items.size(); ++i) items[i].fAt -= fDelta;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(first), fTaken.begin(), fTaken.end());
        for (size_t i = first; i < items.size(); ++i) take(items[i]);
        // The edit now takes back the taking back.
        fPut = fTaken.size();
        fTaken = std::move(putBack);
        fDelta = -fDelta;
        if (low >= 0) strand->ItemsChanged(low, high - low + 1);
    }

private:
    size_t fFirst;
    std::vector<OwnedItemData> fTaken;
    size_t fPut;
    int32 fDelta;
};

ItemStrand::ItemStrand(IPMUnknown* boss) : CPMUnknown<IItemStrand>(boss) {}

size_t ItemStrand::FirstAtOrAfter(int32 at) const
{
    const auto found = std::lower_bound(fItems.begin(), fItems.end(), at,
                                        [](const OwnedItemData& d, int32 index) { return d.fAt < index; });
    return static_cast<size_t>(found - fItems.begin());
}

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
    // Where the item was found last, if it is still there: items come and go at the end
    // of the list or move with their text far more often than others come before them.
    if (const auto known = fPlaces.find(item);
        known != fPlaces.end() && known->second < fItems.size() && fItems[known->second].fUID == item)
        return fItems[known->second].fAt;
    for (size_t i = 0; i < fItems.size(); ++i) {
        if (fItems[i].fUID != item) continue;
        if (fPlaces.size() > 2 * fItems.size() + 64) fPlaces.clear();
        fPlaces[item] = i;
        return fItems[i].fAt;
    }
    return -1;
}

bool16 ItemStrand::AddOwnedItem(int32 at, UID item, ClassID cls)
{
    InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
    if (!story || !item.IsValid() || at < 0 || at >= story->TotalLength()) return kFalse;
    if (GetOwnedUID(at, kInvalidClass).IsValid() || GetTextIndex(item) >= 0) return kFalse;
    const auto place = std::find_if(fItems.begin(), fItems.end(), [at](const OwnedItemData& d) { return d.fAt > at; });
    const auto index = static_cast<size_t>(place - fItems.begin());
    PreDirty(std::make_unique<ShiftEdit>(index, std::vector<OwnedItemData>(), 1, 0));
    fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(index), OwnedItemData{at, item, cls});
    ItemsChanged(at, 1);
    return kTrue;
}

void ItemStrand::RemoveOwnedItem(UID item)
{
    const auto found =
        std::find_if(fItems.begin(), fItems.end(), [item](const OwnedItemData& d) { return d.fUID == item; });
    if (found == fItems.end()) return;
    PreDirty(std::make_unique<ShiftEdit>(static_cast<size_t>(found - fItems.begin()),
                                         std::vector<OwnedItemData>{*found}, 0, 0));
    const int32 at = found->fAt;
    fItems.erase(found);
    ItemsChanged(at, 1);
}

void ItemStrand::Inserted(int32 at, int32 count)
{
    const size_t first = FirstAtOrAfter(at);
    if (count <= 0 || first == fItems.size()) return;
    PreDirty(std::make_unique<ShiftEdit>(first, std::vector<OwnedItemData>(), 0, count));
    for (size_t i = first; i < fItems.size(); ++i) fItems[i].fAt += count;
}

void ItemStrand::Deleted(int32 at, int32 count)
{
    const size_t first = FirstAtOrAfter(at);
    if (count <= 0 || first == fItems.size()) return;
    // The items anchored in the range come first from `first` on: the list is in text order.
    const size_t last = FirstAtOrAfter(at + count);
    PreDirty(std::make_unique<ShiftEdit>(
        first,
        std::vector<OwnedItemData>(fItems.begin() + static_cast<std::ptrdiff_t>(first),
                                   fItems.begin() + static_cast<std::ptrdiff_t>(last)),
        0, -count));
    std::vector<UID> gone;
    size_t kept = first;
    for (size_t i = first; i < fItems.size(); ++i) {
        OwnedItemData item = fItems[i];
        if (item.fAt < at + count) {
            gone.push_back(item.fUID);
            continue;
        }
        item.fAt -= count;
        fItems[kept++] = item;
    }
    fItems.resize(kept);
    IDataBase* db = ::GetDataBase(this);
    for (UID uid : gone) DeleteOwnedObject(db, uid);
}

void ItemStrand::Deleted(const RemovedRanges& ranges)
{
    const size_t first = ranges.Empty() ? fItems.size() : FirstAtOrAfter(ranges.First());
    if (first == fItems.size()) return;
    PreDirty(std::make_unique<Edit>(*this, first));
    std::vector<UID> gone;
    size_t kept = first;
    for (size_t i = first; i < fItems.size(); ++i) {
        OwnedItemData item = fItems[i];
        if (ranges.Holds(item.fAt)) {
            gone.push_back(item.fUID);
            continue;
        }
        item.fAt = ranges.Map(item.fAt);
        fItems[kept++] = item;
    }
    fItems.resize(kept);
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
    ItemsChanged(0, -1);
}

// An item coming to a character or leaving it changes the character as its attributes do;
// items moving with their text are heard of with the text.
void ItemStrand::ItemsChanged(int32 at, int32 length) const
{
    StoryEditListeners::AttributesChanged(::GetDataBase(this), ::GetUID(this), at, length);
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
