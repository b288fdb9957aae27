#pragma once
// A story's owned items: objects held by a character of its text (inline and anchored page
// items, tables, notes), each at the text index of its anchor character, at most one per
// index. Reached through ITextModel::QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND).
// Items move with their characters as text is inserted and deleted; deleting the character
// deletes the item (a page item with everything inside it).

#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// The character that holds an inline or anchored page item (kChangeILGCmdBoss).
constexpr char16_t kTextChar_ObjectReplacement = 0xFFFC;

struct OwnedItemData {
    int32 fAt = -1;  // text index of the anchor character
    UID fUID;
    ClassID fClassID;
    bool operator==(const OwnedItemData&) const = default;
};
using OwnedItemDataList = K2Vector<OwnedItemData>;

class IItemStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IITEMSTRAND;

    virtual int32 GetOwnedItemCount() const = 0;
    // Appends the items anchored in [start, start + length), in text order.
    virtual void CollectOwnedItems(int32 start, int32 length, OwnedItemDataList* list) const = 0;
    // The item anchored at `at`, when it is of class `cls` (any class for kInvalidClass);
    // kInvalidUID otherwise.
    virtual UID GetOwnedUID(int32 at, ClassID cls = kInvalidClass) const = 0;
    // The text index of `item`; -1 when the story holds no such item.
    virtual int32 GetTextIndex(UID item) const = 0;

    // Changes, for the commands of the items' owners (journaled for undo). kFalse when `at`
    // lies outside the story, already holds an item, or `item` is held already.
    virtual bool16 AddOwnedItem(int32 at, UID item, ClassID cls) = 0;
    // The story lets go of the item; the item stays in the database.
    virtual void RemoveOwnedItem(UID item) = 0;
};
