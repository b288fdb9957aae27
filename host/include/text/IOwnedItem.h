#pragma once
// An owned item's side of its anchor: the story that holds it and where. The index is the
// story's to tell (IItemStrand), so it is right after every edit.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextModel;

class IOwnedItem : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOWNEDITEM;

    virtual UID GetTextModelUID() const = 0;
    // One reference, or null.
    virtual ITextModel* QueryTextModel() const = 0;
    // The index of the anchor character; -1 when the story no longer holds the item.
    virtual int32 GetTextIndex() const = 0;
    // Characters the anchor takes: 1.
    virtual int32 GetSpan() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetTextModelUID(UID story) = 0;
};
