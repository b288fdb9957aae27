#pragma once
// Lays a collapsible panel out after its split or its state changed.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ICollapsibleAreaController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOLLAPSIBLEAREACONTROLLER;

    // Shows or hides the lower part as the state says and sizes the panel; `invalidate`
    // redraws it, `resizeParent` lets the holder follow the new height.
    virtual void Update(bool16 invalidate, bool16 resizeParent) = 0;
    virtual void SetSplitPosition(int32 position) = 0;
};
