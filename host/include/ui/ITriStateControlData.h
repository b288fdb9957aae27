#pragma once
// The state of a check box or radio button: unselected, mixed or selected. A change is
// told on IID_ITRISTATECONTROLDATA: kTrueStateMessage when it becomes selected,
// kFalseStateMessage unselected, kMixedStateMessage mixed. Setting the state it already
// has tells nothing.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ITriStateControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRISTATECONTROLDATA;

    enum TriState : int32 { kUnselected = 0, kUnknown = 1, kSelected = 2 };

    virtual TriState GetState() const = 0;
    virtual void SetState(TriState state, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    bool16 IsSelected() const { return GetState() == kSelected; }
    void Select(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue)
    {
        SetState(kSelected, invalidate, notifyOfChange);
    }
    void Deselect(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue)
    {
        SetState(kUnselected, invalidate, notifyOfChange);
    }
};
