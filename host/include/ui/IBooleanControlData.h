#pragma once
// A button's state. Pressing a button selects it (kTrueStateMessage), reports the press
// (kPressedMessage) and lets it go again silently; both messages go out on
// IID_IBOOLEANCONTROLDATA.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IBooleanControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOLEANCONTROLDATA;

    virtual bool16 IsSelected() const = 0;
    // Notices only for a change: kTrueStateMessage, kFalseStateMessage.
    virtual void Select(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual void Deselect(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
};
