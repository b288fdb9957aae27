#pragma once
// The owned-item strand of a story (kept on the story itself) and the calls the text model
// makes into it as its text changes, inside the text commands' Do (journaled).

#include "text/IItemStrand.h"

#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>
#include <unordered_map>
#include <vector>

class IPMStream;
class RemovedRanges;
class IPMUnknown;
class ITextModel;

class ItemStrand : public CPMUnknown<IItemStrand> {
public:
    explicit ItemStrand(IPMUnknown* boss);

    int32 GetOwnedItemCount() const override;
    void CollectOwnedItems(int32 start, int32 length, OwnedItemDataList* list) const override;
    UID GetOwnedUID(int32 at, ClassID cls) const override;
    int32 GetTextIndex(UID item) const override;
    bool16 AddOwnedItem(int32 at, UID item, ClassID cls) override;
    void RemoveOwnedItem(UID item) override;

    // `count` characters went in at `at`: items at or after it move along.
    void Inserted(int32 at, int32 count);
    // [at, at + count) went: the items anchored there are deleted, later ones move back.
    void Deleted(int32 at, int32 count);
    // The ranges went at once: the same as each going alone, the last first.
    void Deleted(const RemovedRanges& ranges);

    void ReadWrite(IPMStream* stream, ImplementationID impl);

    // The strand of `story` (any interface of the story boss), or null.
    static ItemStrand* Of(const IPMUnknown* story);
    // The items of class `cls` anchored in `story`, in text order.
    static UIDList ItemsOfClass(const ITextModel* story, ClassID cls);
    // Whether an item of another class than `cls` is anchored in the story.
    bool HoldsItemsOtherThan(ClassID cls) const;

private:
    class Edit;
    class ShiftEdit;
    // Every change is journaled as an edit: one left out could not be taken back.
    void PreDirty() const = delete;
    void PreDirty(std::unique_ptr<JournalEdit> edit) const { CPMUnknown::PreDirty(std::move(edit)); }
    // The index of the first item anchored at or after `at`.
    size_t FirstAtOrAfter(int32 at) const;
    void ItemsChanged(int32 at, int32 length) const;

    std::vector<OwnedItemData> fItems;  // in text order
    // Where GetTextIndex found items in fItems; checked before it is believed.
    mutable std::unordered_map<UID, size_t> fPlaces;
};
