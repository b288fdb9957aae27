#pragma once
// Where kAddToHierarchyCmdBoss puts its items: under `parent`, from child position
// `index` on (-1: after the last child), in the order of the command's item list. Or, item
// by item, a parent and a child position each (-1: after the last child), in list order.

#include "base/K2Vector.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchyCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHYCMDDATA;

    virtual void Set(const UIDRef& parent, int32 index = -1) = 0;
    virtual UIDRef GetParent() const = 0;
    virtual int32 GetIndex() const = 0;
    // One parent and one position per item of the command's item list (replaces the above).
    virtual void Set(const UIDList& parents, const K2Vector<int32>& indexes) = 0;
    // Empty unless set item by item.
    virtual const UIDList& GetParents() const = 0;
    virtual const K2Vector<int32>& GetIndexes() const = 0;
};
