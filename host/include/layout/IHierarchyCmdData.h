#pragma once
// Where kAddToHierarchyCmdBoss puts its items: under `parent`, from child position
// `index` on (-1: after the last child), in the order of the command's item list.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchyCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHYCMDDATA;

    virtual void Set(const UIDRef& parent, int32 index = -1) = 0;
    virtual UIDRef GetParent() const = 0;
    virtual int32 GetIndex() const = 0;
};
