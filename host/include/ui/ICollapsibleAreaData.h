#pragma once
// A panel that can collapse its lower part: the widgets whose frame starts at or below the
// split position (the height of the part above). Collapsing hides them and cuts the panel
// to the split; expanding shows them and gives the panel its height back. A change is
// told on IID_ICOLLAPSIBLEAREADATA with kCollapseChangedMessage.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ICollapsibleAreaData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOLLAPSIBLEAREADATA;

    virtual bool16 IsCollapsed() const = 0;
    virtual void SetCollapsed(bool16 collapsed, bool16 notifyOfChange = kTrue) = 0;
    virtual int32 GetSplitPosition() const = 0;
    // The smallest height of the lower part while expanded.
    virtual int32 GetMinimumCollapsibleHeight() const = 0;
    virtual void SetMinimumCollapsibleHeight(int32 height) = 0;
};
