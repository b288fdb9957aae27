#pragma once
// A scroll bar's value within its limits, with its steps. A value set outside the limits
// is held at the nearer limit; a change of value is told on IID_ICOUNTERCONTROLDATA with
// kValueChangedMessage and a CounterChange (old and new value) as the changer's data.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ICounterControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOUNTERCONTROLDATA;

    struct CounterChange {
        int32 fOldValue;
        int32 fNewValue;
    };

    virtual int32 GetValue() const = 0;
    virtual void SetValue(int32 value, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual int32 GetMinimum() const = 0;
    virtual int32 GetMaximum() const = 0;
    // A maximum below the minimum is raised to it; the value is held inside the new limits
    // (and told when it moves).
    virtual void SetLimits(int32 minimum, int32 maximum, bool16 notifyOfChange = kTrue) = 0;
    // The step of an arrow, of a page, and the part of the range that shows at once.
    virtual int32 GetSmallIncrement() const = 0;
    virtual int32 GetLargeIncrement() const = 0;
    virtual void SetIncrements(int32 small, int32 large) = 0;
    virtual int32 GetVisibleSpan() const = 0;
    virtual void SetVisibleSpan(int32 span) = 0;
};
