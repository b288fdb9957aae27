#pragma once
// A widget's tool tip. TipUtils finds the widget under the mouse that has one.

#include "base/PMPoint.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ITip : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITIP;

    // The tip at `mouseLocation` (window coordinates); empty for none.
    virtual PMString GetTipText(const PMPoint& mouseLocation) = 0;
    // Whether the tip follows the mouse as it moves over the widget.
    virtual bool16 UpdateToolTipOnMouseMove() = 0;
    // The tip went away.
    virtual void ToolTipHidden() = 0;
};
