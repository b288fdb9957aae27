#pragma once
// A page item's own hidden flag. Whether an item shows also depends on the groups around
// it and its layer: ask IPageItemVisibilityFacade.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemVisibility : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMVISIBILITY;

    virtual bool16 IsHidden() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetHidden(bool16 hidden) = 0;
};
