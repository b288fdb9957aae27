#pragma once
// The items kGroupCmdBoss groups (the command's item list, when this holds none).

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IGroupCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGROUPCMDDATA;

    // Takes over `items` (allocated with new; null clears).
    virtual void Set(UIDList* items) = 0;
    virtual const UIDList* GetItemList() const = 0;  // null while nothing was set
};
